/*
 * Reads, checks and saves a quick adjustment: one product's stock in one branch, with its name,
 * price 1, NCM and barcode. Verifica_Ajuste_Rapido tests the typed texts and
 * Direitos_Ajuste_Rapido derives the rights from the same request; both belong before
 * Grava_Ajuste_Rapido, which does not repeat them. The save hands gravaAjusteRapidoUmaVez to
 * Repete_Se_Conflito, and everything it writes goes through one unit of work. The request keeps
 * its figures as text, and each step converts them with the same helpers.
 */
#include "stock/AjusteRapido.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/Gtin.h"
#include "shared/estoque/Estoque.h"
#include "shared/numeros/Numeros.h"
#include "stock/ProdutosEstoque.h"

#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

// "SEM GTIN" is how the register stores a product without a barcode, and the window takes the blanks out of the
// field ("SEMGTIN"): nothing to validate, and the register's spelling kept.
constexpr auto kSemGtin = "SEM GTIN";
// Blanks are removed only on a copy, for the comparison: "sem gtin" and "SEMGTIN" both become "SEM
// GTIN", while any other code loses just its outer blanks.
QString codigoBarrasDoPedido(const PedidoAjusteRapido& p)
{
    const QString barras = p.codigoBarras.trimmed();
    return QString(barras).remove(QLatin1Char(' ')).compare(QLatin1String("SEMGTIN"), Qt::CaseInsensitive) == 0
        ? QString::fromLatin1(kSemGtin)
        : barras;
}

const QString kMensagemNCM
    = QStringLiteral("O código do NCM não foi encontrado na tabela de NCM. Informe um código válido.");

// A code whose DESCRICAO is null counts as not registered, and an empty code is refused without a
// query.
bool ncmCadastrado(const QString& ncm)
{
    if (ncm.isEmpty())
        return false;
    QSqlQuery q = Executa_Select(
        QStringLiteral("select DESCRICAO from NCM where COD_NCM = ? and DESCRICAO is not null"), { ncm });
    return q.next();
}

// The price condition of a branch: its own rows when it keeps its own prices, else the general ones.
Condicao precoDaFilial(const QString& codigo, int filial)
{
    if (Filial_Com_Preco_Proprio(filial))
        return Condicao(
            QStringLiteral(" where CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1 and FILIAL = ?"), { codigo, filial });
    return Condicao(QStringLiteral(" where CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1 and FILIAL is null"), { codigo });
}

// The lenient conversion turns unreadable text into 0, so Verifica_Ajuste_Rapido has to reject
// such text first.
Decimal quantidadeDe(const PedidoAjusteRapido& p)
{
    return Valor_Texto_Para_Float(p.quantidade);
}
Decimal precoDe(const PedidoAjusteRapido& p)
{
    return Valor_Texto_Para_Float(p.preco);
}

// Declared here because Grava_Ajuste_Rapido, outside the unnamed namespace, calls it before its
// definition further down.
std::variant<ResultadoAjusteRapido, FalhaAjusteRapido> gravaAjusteRapidoUmaVez(const PedidoAjusteRapido& p);

} // namespace

// For an unknown code the text fields stay empty, while stock and price are still asked for.
ProdutoAjusteRapido Le_Produto_Ajuste_Rapido(const QString& codigo, int filial)
{
    ProdutoAjusteRapido p;
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "select NOME, CODIGO_MERCOSUL, CODIGO_BARRA, CFOP_PADRAO_PARA_DENTRO from PRODUTOS where CODIGO = ?"),
        { codigo });
    if (q.next()) {
        p.nome = q.value(0).toString();
        p.ncm = q.value(1).toString();
        p.codigoBarras = q.value(2).toString();
        p.cfopDentro = textoDoCampo(q, 3);
    }
    p.estoque = Estoque_Filial(codigo, filial);
    p.preco = Preco_1_Produto_Filial(codigo, filial);
    return p;
}

// Only a preview: 10 with "3" on an exit gives 7. The result may be negative, and the quantity
// does not go through Quantidade_Estoque_Produto as it does in the save.
Decimal Estoque_Atualizado(const Decimal& anterior, const QString& quantidade, bool entrada)
{
    const Decimal q = Valor_Texto_Para_Float(quantidade);
    return entrada ? anterior + q : anterior - q;
}

// What is compared is the way of pricing, not the branch number: two different branches that both
// keep their own prices pass, and so do two on general prices.
std::optional<QString> Recusa_Filial_Preco(int filialLogada, int filialEscolhida)
{
    const bool logadaPropria = Filial_Com_Preco_Proprio(filialLogada);
    const bool escolhidaPropria = Filial_Com_Preco_Proprio(filialEscolhida);
    if (logadaPropria && !escolhidaPropria)
        return QStringLiteral(
            "Esta filial usa Preço Personalizado.|Não é possível ajustar o preço de filiais com Preço "
            "Geral.||Para isso, é preciso logar na filial desejada antes de realizar o ajuste.");
    if (!logadaPropria && escolhidaPropria)
        return QStringLiteral(
            "Esta filial usa Preço Geral.|Não é possível ajustar o preço de filiais com Preço "
            "Personalizado.||Para isso, é preciso logar na filial desejada antes de realizar o ajuste.");
    return std::nullopt;
}

// Stops at the first failure, in the order quantity, price, NCM, barcode, and names the field at
// fault in campo.
std::optional<FalhaAjusteRapido> Verifica_Ajuste_Rapido(const PedidoAjusteRapido& p)
{
    const QString qtde = p.quantidade.trimmed();
    // At most 11 characters pass: "1234567890,5" has 12 and is refused. lerNumero must be asked as
    // well, since the lenient conversion alone would take unreadable text for 0. Zero is accepted,
    // which lets a request change only the name, price or codes.
    if (qtde.size() >= 12 || !lerNumero(Limpa_Valor_Monetario(qtde)) || Valor_Texto_Para_Float(qtde).negativo())
        return FalhaAjusteRapido { QStringLiteral("Informe uma quantidade válida."), QStringLiteral("ERRO QTD"),
            CampoAjusteRapido::Quantidade };
    const QString preco = p.preco.trimmed();
    if (preco.size() >= 12 || !lerNumero(Limpa_Valor_Monetario(preco)) || Valor_Texto_Para_Float(preco).negativo())
        return FalhaAjusteRapido { QStringLiteral("Informe um Preço válido."), QStringLiteral("ERRO PREÇO"),
            CampoAjusteRapido::Preco };
    if (!ncmCadastrado(p.ncm.trimmed()))
        return FalhaAjusteRapido { kMensagemNCM, QStringLiteral("ERRO NCM"), CampoAjusteRapido::NCM };
    // Tested in the form the save will store, so an empty code and any spelling of "SEM GTIN" skip
    // both the GTIN check and the search for duplicates.
    const QString barras = codigoBarrasDoPedido(p);
    if (!barras.isEmpty() && barras != QLatin1String(kSemGtin)) {
        QString mensagem, digito;
        if (!Valida_GTIN(barras, mensagem, digito))
            return FalhaAjusteRapido { QStringLiteral("Código de Barras inválido"), QStringLiteral("CÓDIGO DE BARRAS"),
                CampoAjusteRapido::CodigoBarras };
        // The product's own code is left out, or saving it with its barcode unchanged would be
        // refused. A deactivated product does not block the reuse of its barcode.
        QSqlQuery q
            = Executa_Select(QStringLiteral("select first 1 CODIGO from PRODUTOS where CODIGO_BARRA = ? and "
                                            "upper(CODIGO_BARRA) <> 'SEM GTIN' and coalesce(DESATIVADO, 'N') = 'N' "
                                            "and CODIGO <> ?"),
                { barras, p.codigo });
        if (q.next())
            return FalhaAjusteRapido { QStringLiteral("O código de barras informado já está cadastrado no sistema."),
                QStringLiteral("CÓDIGO DE BARRAS EXISTENTE"), CampoAjusteRapido::CodigoBarras };
    }
    return std::nullopt;
}

// Compares the request with what is stored at the time of the call. The price is compared as a
// number, and the name without outer blanks but with its case.
QStringList Direitos_Ajuste_Rapido(const PedidoAjusteRapido& p)
{
    QStringList direitos { p.entrada ? QStringLiteral("AJU_ENTRADA") : QStringLiteral("AJU_SAIDA") };
    if (precoDe(p) != Preco_1_Produto_Filial(p.codigo, p.filial))
        direitos << QStringLiteral("PRO_REAJ");
    if (p.nome.trimmed() != Nome_Produto(p.codigo).trimmed())
        direitos << QStringLiteral("PRO_EDIT");
    return direitos;
}

// The lambda takes nothing from an earlier attempt: each run reads stock, price and name again, so
// a repeated save works on current figures.
std::variant<ResultadoAjusteRapido, FalhaAjusteRapido> Grava_Ajuste_Rapido(const PedidoAjusteRapido& p)
{
    return Repete_Se_Conflito([&] { return gravaAjusteRapidoUmaVez(p); });
}

namespace {

std::variant<ResultadoAjusteRapido, FalhaAjusteRapido> gravaAjusteRapidoUmaVez(const PedidoAjusteRapido& p)
{
    const Sessao& s = sessao();
    const QString codigo = p.codigo.trimmed();
    // Converted once, so the check, the audit line, the AJUST_EST row and the stock movement all
    // carry the same quantity.
    const Decimal qtde = Quantidade_Estoque_Produto(quantidadeDe(p));
    const Decimal preco = precoDe(p);
    const QString tipo = p.entrada ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA");
    ResultadoAjusteRapido resultado;
    {
        UnidadeDeTrabalho unidade;
        // Has to precede the reads below: they take no unit as an argument, yet must see this
        // unit's data. Being declared after the unit, it is also destroyed before it.
        const TransacaoEmUso emUso(unidade);
        // The figure is computed from the column as this unit reads it, so a movement another workstation
        // recorded since the window was shown is kept.
        const Decimal anterior = Estoque_Filial(codigo, p.filial);
        const Decimal novo = p.entrada ? anterior + qtde : anterior - qtde;
        // The direction is not tested: an entry of 3 on a stock of -5 gives -2 and is refused like
        // an exit. A quantity of 0 passes even when the stock is already negative, so the
        // product's other data can still be saved. Nothing has been written at this point.
        if (novo.negativo() && qtde > Decimal())
            return FalhaAjusteRapido { QStringLiteral("Estoque não pode ficar negativo."),
                QStringLiteral("ERRO AO GRAVAR QUICK AJUSTE"), CampoAjusteRapido::Quantidade };
        // The old price and name must be read before the updates below, because the audit lines
        // and VALOR_UNITARIO need them.
        const Decimal precoAnterior = Preco_1_Produto_Filial(codigo, p.filial);
        const QString nomeAnterior = Nome_Produto(codigo).trimmed();
        // Audit lines are written through the same unit as the change they describe, and each text
        // is cut to 200 characters.
        Auditoria_Sistema(QStringLiteral("A"),
            (QStringLiteral("FEZ QUICK AJUSTE DE ") + tipo + QStringLiteral(" DE ") + textoCurto(qtde)
                + QStringLiteral(" NO ESTOQ DO PROD ") + codigo + QStringLiteral(", ESTOQ_ANT=") + textoCurto(anterior)
                + QStringLiteral(", ESTOQ_ATUALIZADO=") + textoCurto(novo))
                .left(200),
            unidade);
        if (p.nome.trimmed() != nomeAnterior)
            Auditoria_Sistema(QStringLiteral("A"),
                (QStringLiteral("ALTEROU CAD PROD, PROD ") + codigo + QStringLiteral(", NOVO NOME=") + p.nome.trimmed())
                    .left(200),
                unidade);
        if (preco != precoAnterior)
            Auditoria_Sistema(QStringLiteral("A"),
                (QStringLiteral("REAJUSTOU PCO 1 DE VENDA PROD, PROD ") + codigo + QStringLiteral(", PRECO1_ANT=")
                    + textoCurto(precoAnterior) + QStringLiteral(" NOVO PRECO1=") + p.preco.trimmed())
                    .left(200),
                unidade);
        // Both numbers go into the AJUST_EST row and into the reference passed with the stock
        // movement, which ties the two together.
        const qint64 numero = MostraCampo_Gen(QStringLiteral("GEN_AJUST_EST_NUMERO")).toLongLong();
        const qint64 ordem = MostraCampo_Gen(QStringLiteral("GEN_AJUST_EST_ORDEM")).toLongLong();
        // VALOR_UNITARIO holds the price from before this adjustment, rounded half up to 2 places:
        // 10.005 is stored as 10.01.
        InsereRegisto(QStringLiteral("AJUST_EST"),
            { QStringLiteral("NUMERO_AJUSTE"), QStringLiteral("ORDEM"), QStringLiteral("DATA_AJUSTE"),
                QStringLiteral("VALOR_UNITARIO"), QStringLiteral("MOTIVO_AJUSTE"), QStringLiteral("CODIGO_PRODUTO"),
                QStringLiteral("CODIGO_USUARIO"), QStringLiteral("FILIAL"), QStringLiteral("TIPO_AJUSTE"),
                QStringLiteral("QTDE") },
            { numero, ordem, plataforma::hoje(),
                QVariant::fromValue(precoAnterior.arredondado(2, Arredondamento::MeioParaCima)),
                QStringLiteral("AJUSTE"), codigo, s.iCodigoUsuario, p.filial,
                p.entrada ? QStringLiteral("E") : QStringLiteral("S"), QVariant::fromValue(qtde) },
            unidade);
        // Takes the signed difference, not the computed total: an exit of 4 passes -4. The figure
        // in novo serves only the check and the audit text.
        Move_Estoque_Filial(codigo, p.filial, p.entrada ? qtde : -qtde, unidade,
            { { TipoDocEstoque::Ajuste, numero }, int(ordem), MotivoEstoque::Ajuste });
        const Condicao doProduto(QStringLiteral(" where CODIGO = ?"), { codigo });
        AlteraRegistro(
            QStringLiteral("PRODUTOS"), QStringLiteral("NOME"), p.nome.trimmed().toUpper(), doProduto, unidade);
        // For a branch on general prices this changes the row with FILIAL null, which is the row
        // of every other branch on general prices too.
        AlteraRegistro(QStringLiteral("PCO_PROD"), QStringLiteral("PRECO_VENDA"), QVariant::fromValue(preco),
            precoDaFilial(codigo, p.filial), unidade);
        AlteraRegistro(
            QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO_MERCOSUL"), p.ncm.trimmed(), doProduto, unidade);
        AlteraRegistro(
            QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO_BARRA"), codigoBarrasDoPedido(p), doProduto, unidade);
        // Read inside the unit after the movement, so it already includes this adjustment.
        resultado.estoque = Estoque_Filial(codigo, p.filial);
        unidade.commit();
    }
    resultado.filial = p.filial;
    // The price is that of the logged branch, not of the adjusted one: logged in branch 1 and
    // adjusting branch 2, filial and estoque speak of 2 and preco of 1.
    resultado.preco = Preco_1_Produto_Filial(codigo, s.iCodigoFilial);
    resultado.nome = p.nome.trimmed().toUpper();
    return resultado;
}

} // namespace

} // namespace pellurix::estoque
