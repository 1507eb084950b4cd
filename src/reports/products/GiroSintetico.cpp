/*
 * Sums purchases, sales, adjustments and transfers of the filtered products into one row per
 * product. The filter is checked first, and four statements with a common column layout are built
 * from it. They are then run one after the other into the same hash, keyed by product code, with a
 * small callback adding each statement's own values. The sums are finally put in name order and
 * laid out as columns, after the empty test and the audit step.
 */
#include "reports/products/GiroSintetico.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "reports/products/FiltrosProdutos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/estoque/Estoque.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <functional>

namespace pellurix::relatorios {
namespace {

// Used both to refuse a branch and to word the box, so the limit and its message change together.
constexpr int kUltimaFilialComEstoque = 20;

// A product found by just one statement keeps the other sums at their defaults.
struct LinhaSintetica {
    Decimal qtdeCompra, totalCompra, qtdeVenda, totalVenda, qtdeAjustes, qtdeTransf;
};

struct ProdutoSintetico {
    QString nome;
    Decimal estoque;
    LinhaSintetica somas;
};

// Column 0 is the name, 1 the code, 2 the stock, from 3 the statement's own values.
using AcumulaItem = std::function<void(LinhaSintetica&, const QSqlQuery&)>;

// One statement's item lines summed per product code: a hash look-up per line, the name and stock read once per
// product.
void somaItensSinteticos(
    const ConsultaRelatorio& consulta, QHash<QString, ProdutoSintetico>& porCodigo, const AcumulaItem& acumula)
{
    // The four calls share `porCodigo`: a product bought and sold gets one entry, made by the
    // first statement that meets it and added to by the later ones.
    QSqlQuery q = Executa_Select(consulta.sql, consulta.valores);
    while (q.next()) {
        const QString codigo = q.value(1).toString();
        auto it = porCodigo.find(codigo);
        if (it == porCodigo.end())
            it = porCodigo.insert(codigo, { q.value(0).toString(), decimalDoValor(q.value(2)), {} });
        acumula(it->somas, q);
    }
}

// The conditions every statement puts on the products, with their values.
struct CondicoesSinteticas {
    // Text and values grow together; a condition added to one without the other shifts the values
    // bound after it.
    QString sql;
    QVariantList valores;
};

// Checks the three ranges one at a time and stops at the first refused. They are applied without a
// test for blank edits, unlike the branch range of the analytic report.
std::optional<CondicoesSinteticas> condicoesDosProdutos(const FiltroGiroSintetico& f)
{
    const auto grupos = Confere_Faixa_Inteira(
        { f.grupoInicial, f.grupoFinal }, QStringLiteral("Grupo Inicial"), QStringLiteral("Grupo Final"));
    if (!grupos)
        return std::nullopt;
    const auto subGrupos = Confere_Faixa_Inteira(
        { f.subGrupoInicial, f.subGrupoFinal }, QStringLiteral("Sub-grupo Inicial"), QStringLiteral("Sub-grupo Final"));
    if (!subGrupos)
        return std::nullopt;
    const auto fornecedores = Confere_Faixa_Inteira({ f.fornecedorInicial, f.fornecedorFinal },
        QStringLiteral("Fornecedor Inicial"), QStringLiteral("Fornecedor Final"));
    if (!fornecedores)
        return std::nullopt;
    CondicoesSinteticas c;
    // As the screen always was: ticked lists the products whose mark is set at all, unticked only the 'N' ones.
    c.sql = f.desativados ? QStringLiteral(" and P.DESATIVADO is not null") : QStringLiteral(" and P.DESATIVADO = 'N'");
    c.sql += QStringLiteral(" and P.TIPO = ?");
    c.valores << (f.servicos ? QStringLiteral("S") : QStringLiteral("P"));
    // The product narrows the ranges and does not replace them: a product outside the chosen
    // groups or supplier range gives no rows.
    if (!f.produto.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" and P.CODIGO = ?");
        c.valores << f.produto.trimmed();
    }
    c.sql += QStringLiteral(" and P.CODIGO_GRUPO between ? and ? and P.CODIGO_SUB_GRUPO between ? and ?"
                            " and P.CODIGO_FORNECEDOR between ? and ?");
    // Six values for six marks, in the order the columns are named just above.
    c.valores << grupos->inicial << grupos->final << subGrupos->inicial << subGrupos->final << fornecedores->inicial
              << fornecedores->final;
    return c;
}

// The item statement of one kind of movement: the product's name, code and stock first, then `colunas`;
// `condicaoData` is the kind's own condition ending in its date column.
ConsultaRelatorio consultaSintetica(const QString& colunas, const QString& origem, const QString& condicaoData,
    const QString& colunaFilial, const Periodo& periodo, int filialInicial, int filialFinal,
    const CondicoesSinteticas& condicoes, const QString& colunaEstoque)
{
    ConsultaRelatorio q;
    // The date marks are glued right after `condicaoData`, so that text has to end in the date
    // column. The stock column goes in as text because a column name cannot be bound.
    q.sql = QStringLiteral("select P.NOME, P.CODIGO, P.") + colunaEstoque + QStringLiteral(" as ESTOQUE, ") + colunas
        + QStringLiteral(" from ") + origem + QStringLiteral(" where ") + condicaoData
        + QStringLiteral(" between ? and ?");
    q.valores << periodo.inicial << periodo.final;
    // An empty column leaves the branch range out, as the transfers do. Values follow the text:
    // dates, branches, then product conditions.
    if (!colunaFilial.isEmpty())
        Acrescenta_Entre(q, colunaFilial, filialInicial, filialFinal);
    q.sql += condicoes.sql;
    q.valores << condicoes.valores;
    return q;
}

// Purchases, sales, adjustments and transfers, after the checks of the filter (nothing after a box).
std::optional<QList<ConsultaRelatorio>> consultasSinteticas(const FiltroGiroSintetico& f, QString* filialRecusada)
{
    // The order of checks decides which box the user sees: period, first branch, last branch, then
    // the product ranges.
    const auto periodo = Confere_Periodo(f.dataInicial, f.dataFinal, QStringLiteral("ERRO INTERVALO DATAS"));
    if (!periodo)
        return std::nullopt;
    // Reports which branch edit was refused. The caller may pass null, and a refusal of the period
    // or of a product range leaves the text untouched.
    const auto recusa = [filialRecusada](const char* edit) {
        if (filialRecusada)
            *filialRecusada = QString::fromLatin1(edit);
        return std::nullopt;
    };
    const auto filialInicial = Confere_Filial_Giro(f.filialInicial);
    if (!filialInicial)
        return recusa("C_FilialIni");
    const auto filialFinal = Confere_Filial_Giro(f.filialFinal);
    if (!filialFinal)
        return recusa("C_FilialFin");
    const auto condicoes = condicoesDosProdutos(f);
    if (!condicoes)
        return std::nullopt;
    // The stock shown is that of the initial branch, even when the range takes in more: branches 1
    // to 3 show the stock of branch 1.
    const QString estoque = colunaEstoqueDaFilial(*filialInicial);
    const auto consulta
        = [&](const char* colunas, const char* origem, const QString& condicaoData, const char* filial) {
              return consultaSintetica(QString::fromLatin1(colunas), QString::fromLatin1(origem), condicaoData,
                  QString::fromLatin1(filial), *periodo, *filialInicial, *filialFinal, *condicoes, estoque);
          };
    // The caller picks these by index: 0 purchases, 1 sales, 2 adjustments, 3 transfers. Their own
    // columns start at position 3, so a column added to the common part would move what the
    // callbacks read.
    return QList<ConsultaRelatorio> {
        consulta("CI.QTDE, CI.VR_UNITARIO_NF",
            "COM_BASIC CB join COM_ITENS CI on CI.CHAVE_COMPRA = CB.CHAVE_COMPRA "
            "join PRODUTOS P on P.CODIGO = CI.CODIGO_PRODUTO",
            QStringLiteral("CB.DATA"), "CB.FILIAL"),
        // Every sale, once: a note made from an order repeats the order's lines.
        consulta("I.QTDE, I.VALOR_TOTAL_COM_DESCONTO",
            "VEN_BASIC VB join VEN_ITENS I on I.CHAVE_TABELA = VB.CHAVE_TABELA "
            "join PRODUTOS P on P.CODIGO = I.CODIGO_PRODUTO",
            Sql_Venda_Unica(QStringLiteral("VB")) + QStringLiteral(" and VB.DATA_EMISSAO"), "VB.FILIAL"),
        consulta("A.QTDE", "AJUST_EST A join PRODUTOS P on P.CODIGO = A.CODIGO_PRODUTO",
            QStringLiteral("A.DATA_AJUSTE"), "A.FILIAL"),
        // Every transfer of the product in the period, whatever its branches or state.
        consulta("I.QTDE",
            "TRF_BASIC T join TRF_ITENS I on I.CHAVE_TRANSF = T.CHAVE_TRANSF "
            "join PRODUTOS P on P.CODIGO = I.CODIGO_PRODUTO",
            QStringLiteral("T.DATA"), ""),
    };
}

} // namespace

// Accepts a code that is a whole number, exists in FILIAIS and has a stock column, testing in that
// order.
std::optional<int> Confere_Filial_Giro(const QString& codigo)
{
    const auto numero = Codigo_Inteiro(codigo);
    // The && keeps the look-up from running on a code that is not a number; a look-up result of
    // "0" is taken as no such branch.
    const bool existe = numero
        && MostraCampo_Num(
               QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(*numero), QStringLiteral("CODIGO"))
            != QLatin1String("0");
    if (!existe) {
        ExibeMsg(QStringLiteral("Filial deve ser informada.|Campo obrigatório."), QStringLiteral("ERRO CÓD. FILIAL"),
            MsgErro);
        return std::nullopt;
    }
    // Comes after the existence test so that a real branch beyond the limit, such as 21, gets the
    // box about the stock column and not the one about a missing branch.
    if (*numero < 1 || *numero > kUltimaFilialComEstoque) {
        ExibeMsg(QStringLiteral("A filial %1 não tem coluna de estoque (filiais de 1 a %2).")
                     .arg(*numero)
                     .arg(kUltimaFilialComEstoque),
            QStringLiteral("ERRO CÓD. FILIAL"), MsgErro);
        return std::nullopt;
    }
    // The code lies between 1 and 20 here, so narrowing it to int loses nothing.
    return int(*numero);
}

std::optional<QList<ConsultaRelatorio>> Consultas_Giro_Sintetico(const FiltroGiroSintetico& filtro)
{
    // Null because this caller has no edit to point at; the boxes are still shown.
    return consultasSinteticas(filtro, nullptr);
}

std::optional<LinhasRelatorio> AtualizaGiroSintetico(const FiltroGiroSintetico& f, QString* filialRecusada)
{
    const auto consultas = consultasSinteticas(f, filialRecusada);
    if (!consultas)
        return std::nullopt;
    QHash<QString, ProdutoSintetico> porCodigo;
    // The purchase total is worked out per item from quantity and unit price and rounded before it
    // is added, so the sum is one of whole cents.
    somaItensSinteticos((*consultas)[0], porCodigo, [](LinhaSintetica& l, const QSqlQuery& q) {
        const Decimal qtde = decimalDoValor(q.value(3));
        l.qtdeCompra += qtde;
        l.totalCompra += Centavos(qtde * decimalDoValor(q.value(4)));
    });
    // Column 4 already holds the line total here, so it is rounded without multiplying by the
    // quantity.
    somaItensSinteticos((*consultas)[1], porCodigo, [](LinhaSintetica& l, const QSqlQuery& q) {
        l.qtdeVenda += decimalDoValor(q.value(3));
        l.totalVenda += Centavos(decimalDoValor(q.value(4)));
    });
    // Entries and exits alike: the column sums what was adjusted, not the balance of the adjustments.
    somaItensSinteticos((*consultas)[2], porCodigo,
        [](LinhaSintetica& l, const QSqlQuery& q) { l.qtdeAjustes += decimalDoValor(q.value(3)); });
    somaItensSinteticos((*consultas)[3], porCodigo,
        [](LinhaSintetica& l, const QSqlQuery& q) { l.qtdeTransf += decimalDoValor(q.value(3)); });

    // One row per product, in name order (two products of one name are two rows, each with its own stock).
    QMap<std::pair<QString, QString>, const ProdutoSintetico*> porNome;
    for (auto it = porCodigo.cbegin(); it != porCodigo.cend(); ++it)
        porNome.insert({ it->nome, it.key() }, &it.value());
    // Tested before the audit, so a filter that finds nothing leaves no audit entry.
    if (porNome.isEmpty()) {
        ExibeMsg(QStringLiteral("Nada foi encontrado."), QStringLiteral("ERRO FILTRO"), MsgErro);
        return std::nullopt;
    }
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE GIRO ANALÍTICO DE PRODUTO")))
        return std::nullopt;
    LinhasRelatorio r;
    r.colunas = { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("NOME_PRODUTO"), QStringLiteral("QTDE_COMPRA"),
        QStringLiteral("TOTAL_COMPRA"), QStringLiteral("QTDE_VENDA"), QStringLiteral("TOTAL_VENDA"),
        QStringLiteral("QTDE_AJUSTES"), QStringLiteral("QTDE_TRANSF"), QStringLiteral("SALDO") };
    const auto dec = [](const Decimal& v) { return QVariant::fromValue(v); };
    // Code and name come back from the key in swapped places, since the columns start with the
    // code. SALDO is the stock read from the product, not a balance of the sums beside it.
    for (auto it = porNome.cbegin(); it != porNome.cend(); ++it) {
        const LinhaSintetica& l = (*it)->somas;
        r.adiciona({ it.key().second, it.key().first, dec(l.qtdeCompra), dec(l.totalCompra), dec(l.qtdeVenda),
            dec(l.totalVenda), dec(l.qtdeAjustes), dec(l.qtdeTransf), dec((*it)->estoque) });
    }
    return r;
}

QString Periodo_Giro_Sintetico(const FiltroGiroSintetico& f)
{
    // Repeats the dates as typed; they are not parsed or checked again here.
    return QStringLiteral("Periodo : ") + f.dataInicial + QStringLiteral(" á ") + f.dataFinal;
}

} // namespace pellurix::relatorios
