/*
 * Builds the desktop list's statement from the filters, reads its rows, and derives from them the
 * texts and fields the screen shows. The statement is a fixed head, the conditions of the chosen
 * filters and a fixed tail; the head opens a derived table that the tail closes, so conditions
 * belong between them. Consulta_Local reads the result by column position into LinhaConsultaVenda,
 * whose methods then combine the row's own link and status with those of the linked fiscal
 * document. The payment text comes from a separate query by document key.
 */
#include "sales/consultation/ConsultaVendas.h"

#include "shared/consultas/BuscaConsulta.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <stdexcept>

namespace pellurix {

namespace {

// The fiscal document made from each listed document (the latest authorised one, else the latest one) is
// found through ORIGEM_DOC for the listed rows only, one indexed probe a row, instead of grouping every
// NF/NFC row of the database at each listing.
const QString kSelecao = QStringLiteral(
    "SELECT X.CHAVE_TABELA, X.NR_PED_ORC_OS, X.TIPO_DOC, X.DATA_EMISSAO, X.HORA, X.FILIAL, X.CODIGO_CLIENTE, "
    "X.CODIGO_VENDEDOR, X.ENTREGADOR, X.VR_TOTAL_LIQUIDO, X.DATA_QUITACAO, X.CANCELADO, X.DF, X.TRANSF_AUTO, "
    "X.STATUS, X.REF_ORCAM_NR, X.NR_CUPOM_FISCAL, X.CLIENTEORCA, X.NR_NF, X.VINCULO_DOC, X.CHAVE_VINCULADA, "
    "L.VINCULO_DOC, L.NR_NF, LF.CHAVE_TABELA, LF.STATUS_NF, LF.CHAVE_NFE FROM (SELECT VB.CHAVE_TABELA, "
    "VB.NR_PED_ORC_OS, VB.TIPO_DOC, VB.DATA_EMISSAO, VB.HORA, VB.FILIAL, VB.CODIGO_CLIENTE, VB.CODIGO_VENDEDOR, "
    "VB.ENTREGADOR, VB.VR_TOTAL_LIQUIDO, VB.DATA_QUITACAO, VB.CANCELADO, VB.DF, VB.TRANSF_AUTO, VB.STATUS, "
    "VB.REF_ORCAM_NR, VB.NR_CUPOM_FISCAL, VO.CLIENTE AS CLIENTEORCA, VB.NR_NF, VB.VINCULO_DOC, "
    "(SELECT FIRST 1 N.CHAVE_TABELA FROM VEN_BASIC N LEFT JOIN VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA "
    "WHERE N.ORIGEM_DOC = VB.NR_PED_ORC_OS AND N.TIPO_DOC IN ('NF', 'NFC') ORDER BY "
    "IIF(F.STATUS_NF = '100', 0, 1), N.CHAVE_TABELA DESC) AS CHAVE_VINCULADA "
    "FROM VEN_BASIC VB LEFT JOIN VEN_ORCA VO ON VO.CHAVE_TABELA = VB.CHAVE_TABELA "
    "WHERE VB.CHAVE_TABELA IS NOT NULL");

// The linked document and its VEN_NF row are joined outside X, by the key the subquery found.
// Conditions added before this text can therefore name VB and VO, but not L or LF. Both joins are
// LEFT so that documents without a fiscal one stay listed.
const QString kFimSelecao = QStringLiteral(
    ") X LEFT JOIN VEN_BASIC L ON L.CHAVE_TABELA = X.CHAVE_VINCULADA LEFT JOIN VEN_NF LF ON LF.CHAVE_TABELA = "
    "X.CHAVE_VINCULADA ORDER BY X.DATA_EMISSAO, X.CHAVE_TABELA");

// The document-type conditions, as the system has always written them.
QString condicaoTipo(const QString& tipo)
{
    // AND binds tighter than OR here, so every PED and ORC passes by the first test alone. The
    // rest only adds NFC rows whose VINCULO_TIPO_DOC is 'INC'.
    if (tipo == QLatin1String("PED_E_ORC"))
        return QStringLiteral(
            " and ((VB.TIPO_DOC in ('PED', 'ORC') ) or (VB.VINCULO_TIPO_DOC = 'NFC' OR VINCULO_TIPO_DOC = 'INC' OR "
            "VINCULO_TIPO_DOC IS NULL OR VINCULO_TIPO_DOC = 'NF' ) AND ( TIPO_DOC = 'PED' OR (TIPO_DOC='NFC' AND "
            "VINCULO_TIPO_DOC='INC') ) ) ");
    if (tipo == QLatin1String("ECF"))
        return QStringLiteral(" and (VB.TIPO_DOC in ('ECF') )");
    // Lists the orders that carry a link, not the NFC documents themselves; a link with no type
    // recorded passes too.
    if (tipo == QLatin1String("NFC"))
        return QStringLiteral(
            " and (VB.VINCULO_TIPO_DOC = 'NFC' OR VINCULO_TIPO_DOC IS NULL ) AND ( TIPO_DOC = 'PED' ) "
            "AND( VINCULO_DOC IS NOT NULL) ");
    if (tipo == QLatin1String("NFE"))
        return QStringLiteral(
            " and (VB.VINCULO_TIPO_DOC = 'NF' OR VINCULO_TIPO_DOC = 'INF' ) AND ( TIPO_DOC = 'PED' OR "
            "(TIPO_DOC='NF' AND VINCULO_TIPO_DOC='INC') ) ");
    if (tipo == QLatin1String("ALL"))
        return {};
    if (tipo == QLatin1String("ORC"))
        return QStringLiteral(" and (VB.TIPO_DOC in ('ORC') )");
    // NULL passes the first test but fails the second, so this comes down to VINCULO_TIPO_DOC =
    // 'INC' with any TIPO_DOC.
    if (tipo == QLatin1String("INU"))
        return QStringLiteral(
            " and (VB.VINCULO_TIPO_DOC = 'INC' OR VINCULO_TIPO_DOC IS NULL ) AND ( VINCULO_TIPO_DOC = "
            "'INC') ");
    if (tipo == QLatin1String("OS"))
        return QStringLiteral(" and (VB.TIPO_DOC in ('OS') )");
    // Covers "PED" and any unknown type, so an unexpected value lists orders rather than
    // everything.
    return QStringLiteral(" and (VB.TIPO_DOC in ('PED') )");
}

} // namespace

SqlConsulta Monta_Consulta_Local(const FiltroConsultaVendas& f)
{
    SqlConsulta c;
    // A reference into c, so each append lands in the statement returned. Values are pushed in the
    // order their "?" appear in the text.
    QString& sql = c.sql;
    sql = kSelecao;
    if (f.somenteDoVendedor > 0) {
        sql += QStringLiteral(" and VB.CODIGO_VENDEDOR = ?");
        c.valores << f.somenteDoVendedor;
    }
    if (f.filial > 0) {
        sql += QStringLiteral(" And VB.FILIAL = ?");
        c.valores << f.filial;
    }
    // The type conditions are fixed texts without "?", so they leave the list of values untouched.
    sql += condicaoTipo(f.tipoDoc);
    if (f.despacho != FiltroDespacho::Todos) {
        sql += QStringLiteral(" and (VB.DESPACHADO = ?)");
        c.valores << (f.despacho == FiltroDespacho::Despachados ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // Dates are checked only when the period is used. BETWEEN takes in both ends, so equal dates
    // list that one day.
    if (!f.todosPeriodos) {
        if (!f.inicio.isValid() || !f.fim.isValid())
            throw std::invalid_argument("período sem data");
        sql += QStringLiteral(" and ( VB.DATA_EMISSAO between ? and ?)");
        c.valores << f.inicio << f.fim;
    }
    // Added to the somenteDoVendedor limit, not in place of it: a user limited to 5 who picks 7
    // gets an empty list.
    if (f.vendedor >= 1) {
        sql += QStringLiteral(" AND VB.CODIGO_VENDEDOR = ?");
        c.valores << f.vendedor;
    }
    if (f.naoQuitados)
        sql += QStringLiteral(" and (VB.STATUS <> 'Q') ");
    if (!f.pesquisa.isEmpty()) {
        // The typed text is taken literally: its "%" and "_" are no wildcards.
        sql += QStringLiteral(" and ((VB.NR_PED_ORC_OS LIKE ? ESCAPE '\\' OR VO.CLIENTE LIKE ? ESCAPE '\\')) ");
        // One pattern serves number and client, hence the two pushes. Without a VEN_ORCA row the
        // client is NULL and cannot match, but the number still can.
        const QString padrao = QLatin1Char('%') + Escapa_Like(f.pesquisa) + QLatin1Char('%');
        c.valores << padrao << padrao;
    }
    sql += kFimSelecao;
    return c;
}

QString LinhaConsultaVenda::vinculoDoc() const
{
    // Tested first because such a link is a marker, not a number to show. Branch 2 with own NR_NF
    // 7 gives "INU02-7".
    if (vinculoDocProprio.contains(QLatin1String("INUT")))
        return QStringLiteral("INU") + Completa_Zeros_Esquerda(QString::number(filial), 2) + QLatin1Char('-')
            + QString::number(nrNFProprio);
    // The linked document only fills a gap: a link of the row's own, when not empty, is what the
    // column shows.
    if (vinculoDocProprio.isEmpty() && chaveVinculada != 0)
        return vinculoDocVinculado;
    return vinculoDocProprio;
}

QVariant Campo_Consulta_Venda(const LinhaConsultaVenda& l, const QString& nome)
{
    if (nome == QLatin1String("CHAVE_TABELA"))
        return l.chave;
    if (nome == QLatin1String("NR_PED_ORC_OS"))
        return l.numero;
    if (nome == QLatin1String("TIPO_DOC"))
        return l.tipoDoc;
    // Hands over the composed text of the column, which can differ from the stored VINCULO_DOC.
    if (nome == QLatin1String("VINCULO_DOC"))
        return l.vinculoDoc();
    if (nome == QLatin1String("FILIAL"))
        return l.filial;
    if (nome == QLatin1String("CODIGO_CLIENTE"))
        return l.codigoCliente;
    if (nome == QLatin1String("CHAVE_NFE"))
        return l.chaveNFe;
    // Both names answer with the one linked key, whether it is an NF or an NFC. No linked document
    // gives an empty string, which is still a valid QVariant, unlike the answer for an unknown
    // name.
    if (nome == QLatin1String("CHAVE_TABELA_NFC") || nome == QLatin1String("CHAVE_TABELA_NFE"))
        return l.chaveVinculada == 0 ? QVariant(QString()) : QVariant(l.chaveVinculada);
    if (nome == QLatin1String("CLIENTEORCA"))
        return l.clienteOrca;
    if (nome == QLatin1String("STATUS_NF"))
        return l.statusNF;
    // This is the number of the linked document; the row's own NR_NF stays in nrNFProprio.
    if (nome == QLatin1String("NR_NF"))
        return l.nrNF;
    return {};
}

QString Texto_Status_NF(const QString& s)
{
    // Several codes share one text, so the code shown may differ from the stored one: "150" reads
    // "100-Enviada".
    if (s == QLatin1String("100") || s == QLatin1String("150"))
        return QStringLiteral("100-Enviada");
    if (s == QLatin1String("102") || s == QLatin1String("256") || s == QLatin1String("563"))
        return QStringLiteral("102-Inutilizada");
    if (s == QLatin1String("101") || s == QLatin1String("135"))
        return QStringLiteral("135-Cancelada");
    if (s == QLatin1String("-50"))
        return QStringLiteral("Contingência");
    if (s.isEmpty())
        return QStringLiteral("Não Enviada");
    // Cor_Linha looks for "Rejei" in this text to colour the row, so a change of wording here must
    // be carried there.
    return s + QStringLiteral("-Rejeitada");
}

QString LinhaConsultaVenda::statusNFTexto() const
{
    if (chaveVinculada == 0)
        return {};
    // A linked document without a VEN_NF row is treated as having an empty status and reads "Não
    // Enviada", whereas a row with no linked document shows nothing.
    return Texto_Status_NF(temVenNF ? statusNF : QString());
}

std::vector<LinhaConsultaVenda> Consulta_Local(const FiltroConsultaVendas& filtro)
{
    const SqlConsulta c = Monta_Consulta_Local(filtro);
    QSqlQuery q = Executa_Select(c.sql, c.valores);
    std::vector<LinhaConsultaVenda> linhas;
    const auto txt = [&q](int i) { return aparar(q.value(i).toString()); };
    // The indexes follow the outer SELECT of kSelecao; a column inserted in the middle shifts
    // every later one.
    while (q.next()) {
        LinhaConsultaVenda l;
        l.chave = q.value(0).toInt();
        l.numero = txt(1);
        l.tipoDoc = txt(2);
        l.emissao = q.value(3).toDate();
        l.hora = q.value(4).toTime();
        l.filial = q.value(5).toInt();
        l.codigoCliente = q.value(6).toInt();
        l.codigoVendedor = q.value(7).toInt();
        l.entregador = txt(8);
        l.vrTotalLiquido = decimalDoCampo(q, 9);
        l.quitacao = q.value(10).toDate();
        l.cancelado = txt(11);
        l.df = txt(12);
        l.transfAuto = q.value(13).toInt();
        l.status = txt(14);
        l.refOrcamNr = txt(15);
        l.nrCupomFiscal = txt(16);
        l.clienteOrca = txt(17);
        l.nrNFProprio = q.value(18).toInt();
        l.vinculoDocProprio = txt(19);
        // NULL converts to 0, the value that means no linked document throughout the row's
        // methods.
        l.chaveVinculada = q.value(20).toInt();
        l.vinculoDocVinculado = txt(21);
        // Column 22 is L.NR_NF, from the linked document; column 18 above is the listed row's own.
        l.nrNF = q.value(22).toInt();
        // Column 23 is the key of the joined VEN_NF row, so NULL means that row does not exist,
        // which an empty STATUS_NF alone could not tell.
        l.temVenNF = !q.value(23).isNull();
        l.statusNF = txt(24);
        l.chaveNFe = txt(25);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

QString Descricao_Pagamento(int chave)
{
    // The inner JOIN leaves out payment rows whose plan is not in PLANOS_PG, as their abbreviation
    // and nature come from there.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT PP.ABREVIATURA, VP.VALOR, VP.VENCIMENTO, PP.NATUREZA FROM VEN_PLANO VP JOIN PLANOS_PG PP "
            "ON PP.CODIGO_PLANO = VP.CODIGO_PLANO WHERE VP.CHAVE_TABELA = ? ORDER BY VP.ORDEM"),
        { chave });
    // Payment natures whose due date is not shown; the comparison is exact, so any other spelling
    // in NATUREZA gets a date.
    static const QStringList kSemVencimento = { QStringLiteral("DINHEIRO"), QStringLiteral("CARTAO DEB"),
        QStringLiteral("CARTAO CRE"), QStringLiteral("PIX") };
    QStringList partes;
    while (q.next()) {
        // The amount is rounded half up to two places and written with a comma: 89.995 becomes
        // "90,00".
        QString parte = aparar(q.value(0).toString()) + QStringLiteral(": ")
            + decimalDoCampo(q, 1)
                  .toString(2, Arredondamento::MeioParaCima)
                  .replace(QLatin1Char('.'), QLatin1Char(','));
        if (!kSemVencimento.contains(aparar(q.value(3).toString())))
            parte += QLatin1Char(' ') + q.value(2).toDate().toString(QStringLiteral("dd/MM/yy"));
        partes << parte;
    }
    return partes.join(QStringLiteral(" | "));
}

} // namespace pellurix
