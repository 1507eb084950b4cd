/*
 * Turns the tablet's filters into one bound SELECT over VEN_BASIC, runs it and copies each result
 * into LinhaConsultaVenda, the row type the desktop list also uses. Building the statement is kept
 * apart from running it, so the filter rules can be exercised without a database. Select list and
 * reading loop are tied by column position alone, so they change together. The search step works
 * on the typed text only, and two lookups by CHAVE_TABELA give a document's origin label and its
 * payment rows.
 */
#include "sales/consultation/ConsultaTabletVendas.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace pellurix {

namespace {

// An empty text has to be refused explicitly, since std::all_of is true for an empty range.
bool soDigitosConsultaTabletVendas(QStringView texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

// "NF" gets its label only with comNota, which the link passes and the origin does not. A type
// without a label yields an empty prefix, so the number then stands alone.
QString prefixoDoTipo(const QString& tipo, bool comNota)
{
    if (tipo == QLatin1String("ORC"))
        return QStringLiteral("Orçamento Nr: ");
    if (tipo == QLatin1String("PED"))
        return QStringLiteral("Pedido Nr: ");
    if (tipo == QLatin1String("ECF"))
        return QStringLiteral("Cupom Fiscal Nr: ");
    if (comNota && tipo == QLatin1String("NF"))
        return QStringLiteral("Nota Fiscal Nr: ");
    return {};
}

} // namespace

SqlConsulta Monta_Consulta_Tablet(const FiltroConsultaTablet& filtro)
{
    SqlConsulta c;
    // The condition on CHAVE_TABELA gives the statement a WHERE, so each later piece can start
    // with AND. Every "?" appended needs its value pushed at the same point, because binding goes
    // by position.
    c.sql
        = QStringLiteral("SELECT '.' AS SELECAO, VB.CODIGO_CLIENTE, VB.NR_PED_ORC_OS, VB.NR_CUPOM_FISCAL, VB.TIPO_DOC, "
                         "VB.DATA_EMISSAO, VO.CLIENTE AS CLIENTEORCA, VB.CODIGO_VENDEDOR, VB.ENTREGADOR, "
                         "VB.VR_TOTAL_LIQUIDO, VB.DATA_QUITACAO, VB.CANCELADO, VB.CHAVE_TABELA, VB.DF, VB.HORA, "
                         "VB.FILIAL, VB.VINCULO_DOC FROM VEN_BASIC VB LEFT OUTER JOIN VEN_ORCA VO ON "
                         "VO.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.CHAVE_TABELA IS NOT NULL");
    // Applied ahead of the search's early return, so a user limited to own orders stays limited
    // while searching too.
    if (filtro.somenteDoVendedor > 0) {
        c.sql += QStringLiteral(" AND VB.CODIGO_VENDEDOR = ?");
        c.valores << filtro.somenteDoVendedor;
    }
    // A search skips branch, type, dispatch and period, and therefore accepts missing dates. It
    // also brings its own ORDER BY, so nothing may be appended after it.
    if (!filtro.pesquisa.isEmpty()) {
        c.sql
            += QStringLiteral(" AND VB.NR_PED_ORC_OS LIKE '%' || ? || '%' ORDER BY VB.NR_PED_ORC_OS, VB.DATA_EMISSAO");
        c.valores << filtro.pesquisa;
        return c;
    }
    if (!filtro.todosPeriodos && (!filtro.inicio.isValid() || !filtro.fim.isValid()))
        throw std::invalid_argument("período sem datas");
    if (filtro.filial > 0) {
        c.sql += QStringLiteral(" AND VB.FILIAL = ?");
        c.valores << filtro.filial;
    }
    // The coupon-only flag wins over tipoDocConsulta: with the flag set and "PED_E_ORC" chosen,
    // only ECF rows are listed.
    if (filtro.apenasCupomFiscal || filtro.tipoDocConsulta == QLatin1String("ECF"))
        c.sql += QStringLiteral(" AND (VB.TIPO_DOC IN ('ECF'))");
    else if (filtro.tipoDocConsulta == QLatin1String("PED_E_ORC"))
        c.sql += QStringLiteral(" AND (VB.TIPO_DOC IN ('PED', 'ORC'))");
    else
        c.sql += QStringLiteral(" AND (VB.TIPO_DOC IN ('PED'))");
    if (filtro.despacho != FiltroDespacho::Todos) {
        c.sql += QStringLiteral(" AND (VB.DESPACHADO = ?)");
        c.valores << (filtro.despacho == FiltroDespacho::Despachados ? QStringLiteral("S") : QStringLiteral("N"));
    }
    if (!filtro.todosPeriodos) {
        c.sql += QStringLiteral(" AND (VB.DATA_EMISSAO BETWEEN ? AND ?)");
        c.valores << filtro.inicio << filtro.fim;
    }
    // CHAVE_TABELA settles the order of documents issued on the same date.
    c.sql += QStringLiteral(" ORDER BY VB.DATA_EMISSAO, VB.CHAVE_TABELA");
    return c;
}

std::vector<LinhaConsultaVenda> Consulta_Tablet(const FiltroConsultaTablet& filtro)
{
    const SqlConsulta c = Monta_Consulta_Tablet(filtro);
    QSqlQuery q = Executa_Select(c.sql, c.valores);
    const auto txt = [&q](int i) { return aparar(q.value(i).toString()); };
    std::vector<LinhaConsultaVenda> linhas;
    // Column 0 is the constant '.', so reading starts at 1. Fields this SELECT lacks, status and
    // chaveVinculada among them, keep their defaults, so quitado() is false for these rows.
    while (q.next()) {
        LinhaConsultaVenda l;
        l.codigoCliente = q.value(1).toInt();
        l.numero = txt(2);
        l.nrCupomFiscal = txt(3);
        l.tipoDoc = txt(4);
        l.emissao = q.value(5).toDate();
        l.clienteOrca = txt(6);
        l.codigoVendedor = q.value(7).toInt();
        l.entregador = txt(8);
        l.vrTotalLiquido = decimalDoCampo(q, 9);
        l.quitacao = q.value(10).toDate();
        l.cancelado = txt(11);
        l.chave = q.value(12).toInt();
        l.df = txt(13);
        l.hora = q.value(14).toTime();
        l.filial = q.value(15).toInt();
        l.vinculoDocProprio = txt(16);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

PassoPesquisaVenda Passo_Pesquisa_Tablet(const QString& texto, int filial, bool remoto)
{
    PassoPesquisaVenda passo;
    if (texto.isEmpty())
        return passo;
    const bool digitos = soDigitosConsultaTabletVendas(texto);
    // The first six characters are taken as type, branch and hyphen: "PED01-5" has seven and
    // leaves "5", so it counts as a full number.
    const bool numeroCompleto = texto.size() >= 7 && soDigitosConsultaTabletVendas(QStringView(texto).mid(6));
    passo.porCliente = !digitos && !numeroCompleto;
    passo.acao = PassoPesquisaVenda::Localizar;
    passo.numero = texto;
    // In a local list with branch 1, "5" becomes "PED01-5"; a remote list keeps the digits as
    // typed.
    if (!remoto && digitos)
        passo.numero = QStringLiteral("PED%1-").arg(filial, 2, 10, QLatin1Char('0')) + texto;
    return passo;
}

OrigemDocumento Texto_Origem_Documento(int chave)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT ORIGEM_DOC, ORIGEM_TIPO_DOC, VINCULO_DOC, VINCULO_TIPO_DOC FROM "
                                        "VEN_BASIC WHERE CHAVE_TABELA = ?"),
            { chave });
    if (!q.next())
        return {};
    // The origin takes precedence: the link is looked at only when ORIGEM_DOC is empty.
    const QString origem = aparar(q.value(0).toString());
    if (!origem.isEmpty())
        return { QStringLiteral("Origem Doc."), prefixoDoTipo(aparar(q.value(1).toString()), false) + origem };
    const QString vinculo = aparar(q.value(2).toString());
    if (!vinculo.isEmpty())
        return { QStringLiteral("Vinculo Doc."), prefixoDoTipo(aparar(q.value(3).toString()), true) + vinculo };
    return {};
}

std::vector<PlanoPedidoTablet> Mostra_Planos_Pedido(int chave)
{
    std::vector<PlanoPedidoTablet> planos;
    if (chave <= 0)
        return planos;
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT VP.ORDEM, VP.CODIGO_PLANO, P.NOME, VP.VENCIMENTO, VP.VALOR FROM "
                                        "VEN_PLANO VP LEFT JOIN PLANOS_PG P ON P.CODIGO_PLANO = "
                                        "VP.CODIGO_PLANO WHERE VP.CHAVE_TABELA = ? ORDER BY VP.ORDEM"),
            { chave });
    // The LEFT JOIN keeps a payment row whose plan code has no match in PLANOS_PG. The braces fill
    // PlanoPedidoTablet in its member order.
    while (q.next())
        planos.push_back({ q.value(0).toInt(), q.value(1).toInt(), aparar(q.value(2).toString()), q.value(3).toDate(),
            decimalDoCampo(q, 4) });
    return planos;
}

} // namespace pellurix
