/*
 * Looks up a customer's orders, quotes or fiscal coupons in a remote MySQL database and returns
 * them as the same row type the local consultation uses. Monta_Consulta_Remota turns the filter
 * into SQL with bound values, Consulta_Remota runs it with retries, and linhaDaBase converts each
 * row read. Passo_Pesquisa_Remota is separate and touches no database: it only decides how a typed
 * search text is to be located.
 */
#include "sales/consultation/ConsultaRemotaVendas.h"

#include "shared/remoto/BaseRemota.h"
#include "shared/remoto/Remoto.h"
#include "shared/remoto/RepeticaoMySQL.h"

#include <stdexcept>

namespace pellurix {

namespace {

Decimal decimalRemoto(const remoto::LinhaRemota& l, const QString& coluna)
{
    // Text that Decimal::parse rejects becomes a default Decimal, so one bad total does not fail
    // the whole list.
    const std::optional<Decimal> valor = Decimal::parse(l.texto(coluna).trimmed());
    return valor.value_or(Decimal());
}

LinhaConsultaVenda linhaDaBase(const remoto::LinhaRemota& r)
{
    LinhaConsultaVenda l;
    l.chave = r.valor(QStringLiteral("CHAVE_TABELA")).toInt();
    l.numero = r.texto(QStringLiteral("NR_PED_ORC_OS")).trimmed();
    l.tipoDoc = r.texto(QStringLiteral("TIPO_DOC")).trimmed();
    l.emissao = r.valor(QStringLiteral("DATA_EMISSAO")).toDate();
    l.hora = r.valor(QStringLiteral("HORA")).toTime();
    l.filial = r.valor(QStringLiteral("FILIAL")).toInt();
    l.codigoCliente = r.valor(QStringLiteral("CODIGO_CLIENTE")).toInt();
    // Read as text and then converted: "007" gives 7, and a blank or non-numeric code gives 0.
    l.codigoVendedor = r.texto(QStringLiteral("COD_VENDEDOR")).trimmed().toInt();
    l.vrTotalLiquido = decimalRemoto(r, QStringLiteral("VR_TOTAL_LIQUIDO"));
    l.cancelado = r.texto(QStringLiteral("CANCELADO")).trimmed();
    l.df = r.texto(QStringLiteral("DF")).trimmed();
    l.nrCupomFiscal = r.texto(QStringLiteral("NR_CUPOM_FISCAL")).trimmed();
    l.clienteOrca = r.texto(QStringLiteral("CLIENTEORCA")).trimmed();
    return l;
}

bool soDigitos(const QString& texto)
{
    // The empty test is needed because all_of is true for an empty range.
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

SqlConsulta Monta_Consulta_Remota(const FiltroConsultaRemota& filtro)
{
    SqlConsulta c;
    c.sql = QStringLiteral("SELECT VEN_BASIC.*, VEN_BASIC.CLIENTE_NOME AS CLIENTEORCA, CASE VEN_BASIC.DF WHEN 'S' THEN "
                           "'Sim' ELSE 'Não' END AS PEDIDO_CONCRETIZADO, ' ' AS SELECAO FROM VEN_BASIC VEN_BASIC "
                           "WHERE VEN_BASIC.CHAVE_TABELA IS NOT NULL AND (COD_NORVADESK = ?) AND (FILIAL = ?)");
    c.sql += filtro.apenasCupomFiscal ? QStringLiteral(" AND (VEN_BASIC.TIPO_DOC IN ('ECF'))")
                                      : QStringLiteral(" AND (VEN_BASIC.TIPO_DOC IN ('PED', 'ORC'))");
    // Values must follow the order of the question marks: customer, branch, then the two dates if
    // a period is added below.
    c.valores = { filtro.codigoCliente.trimmed(), filtro.filialEcf };
    if (!filtro.todosPeriodos) {
        if (!filtro.inicio.isValid() || !filtro.fim.isValid())
            throw std::invalid_argument("período sem datas");
        // BETWEEN includes both end dates.
        c.sql += QStringLiteral(" AND (VEN_BASIC.DATA_EMISSAO BETWEEN ? AND ?)");
        c.valores << filtro.inicio << filtro.fim;
    }
    c.sql += QStringLiteral(" ORDER BY VEN_BASIC.DATA_EMISSAO, VEN_BASIC.HORA");
    return c;
}

bool Consulta_Remota(const FiltroConsultaRemota& filtro, std::vector<LinhaConsultaVenda>& linhas)
{
    // Built before linhas is cleared, so the exception for a period without dates leaves the
    // caller's rows untouched.
    const SqlConsulta consulta = Monta_Consulta_Remota(filtro);
    remoto::LinhasRemotas lidas;
    linhas.clear();
    const bool lido = remoto::Repete_MySQL(
        [&](QString& erro) {
            // The block may run more than once; clearing here keeps rows of a failed attempt from
            // being doubled by the next.
            lidas.clear();
            return remoto::baseRemota().conectar(erro)
                && remoto::Executa_Select_MySQL(consulta.sql, consulta.valores, lidas, erro);
        },
        remoto::Tempo_Repeticao_MySQL(remoto::TempoRepeticao::Padrao), QStringLiteral("MSG-13052015203752x"),
        QStringLiteral("MYSQL"));
    // On failure linhas is already empty, so no rows of an earlier search remain.
    if (!lido)
        return false;
    linhas.reserve(lidas.size());
    for (const remoto::LinhaRemota& r : lidas)
        linhas.push_back(linhaDaBase(r));
    return true;
}

PassoPesquisaVenda Passo_Pesquisa_Remota(const QString& texto)
{
    PassoPesquisaVenda passo;
    if (texto.isEmpty())
        return passo;
    passo.acao = PassoPesquisaVenda::Localizar;
    // "1234" is searched as a number, while "ORC12" or "12 " with its space goes by customer. The
    // text is stored in numero either way.
    passo.porCliente = !soDigitos(texto);
    passo.numero = texto;
    return passo;
}

} // namespace pellurix
