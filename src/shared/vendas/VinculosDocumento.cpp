/*
 * Answers questions about a sales document from its rows in VEN_BASIC and VEN_NF, which share the
 * key CHAVE_TABELA. Small helpers read one column as text, and the public functions compare that
 * text with fixed codes. Documents refer to each other by texts such as "NFC01-123", so following
 * a link means splitting the text or searching for it before a status can be read. Some functions
 * also show a warning as part of their answer, so calling them twice warns twice.
 */
#include "shared/vendas/VinculosDocumento.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {
const QString kVenBasicVinculosDocumento = QStringLiteral("VEN_BASIC");
const QString kChaveTabelaVinculosDocumento = QStringLiteral("CHAVE_TABELA");

// Reads one VEN_BASIC column by key. `extra` narrows the match beyond the key, as when
// NFCe_Pedido_Concluida wants VINCULO_DOC only if the link is to an NFC.
QString campoDaChave(qint64 chave, const QString& coluna, const Condicao& extra = {})
{
    return MostraCampo_Txt(kVenBasicVinculosDocumento, kChaveTabelaVinculosDocumento, QString::number(chave), coluna, extra);
}

// Trimmed because callers compare the code exactly, for example with "100".
QString statusNF(qint64 chave)
{
    return MostraCampo_Txt(QStringLiteral("VEN_NF"), kChaveTabelaVinculosDocumento, QString::number(chave), QStringLiteral("STATUS_NF"))
        .trimmed();
}

// ORC and OSO share a label, and a type not listed gets the neutral one. Each label ends in a
// space because the number is appended straight after it.
QString rotuloCancelado(const QString& tipo)
{
    if (tipo == QLatin1String("PED"))
        return QStringLiteral("Pedido Nr: ");
    if (tipo == QLatin1String("ORC") || tipo == QLatin1String("OSO"))
        return QStringLiteral("Orçamento Nr: ");
    if (tipo == QLatin1String("OS"))
        return QStringLiteral("O.S. Nr: ");
    if (tipo == QLatin1String("ECF"))
        return QStringLiteral("Cupom Fiscal Nr: ");
    if (tipo == QLatin1String("NF"))
        return QStringLiteral("Nota Fiscal Nr: ");
    return QStringLiteral("Documento Nr: ");
}

// The fiscal document a link text names: "NF01-45" or "NFC01-123".
struct DocumentoFiscal {
    QString tipo;
    // Held as a number, so the text "01" becomes 1 and can be compared with FILIAL.
    int filial = 0;
    QString numero;
};

// Cuts the text at fixed positions: "NFC01-123" gives branch 1 and number "123", "NF01-45" gives
// branch 1 and number "45". The branch must therefore take exactly two digits. Text without "NFC"
// is taken as an NF whatever it starts with, so the caller has to check that the number converts.
DocumentoFiscal documentoFiscal(const QString& texto)
{
    if (!texto.contains(QStringLiteral("NFC")))
        return { QStringLiteral("NF"), texto.mid(2, 2).toInt(), texto.mid(5) };
    return { QStringLiteral("NFC"), texto.mid(3, 2).toInt(), texto.mid(6) };
}

// Statuses of an NFC-e that is settled one way or another (authorised, voided, event registered) or
// was never sent.
const QString kStatusResolvidos = QStringLiteral("('100','102','563','135','206','150','')");
} // namespace

// TIPO_DOC is read only once the document is known to be cancelled, so a live one costs a single
// read.
bool Documento_Cancelado(int chave, const QString& numero)
{
    const QString cancelado = campoDaChave(chave, QStringLiteral("CANCELADO"));
    if (cancelado != QLatin1String("S"))
        return false;
    return Avisa_Documento_Cancelado(cancelado, campoDaChave(chave, QStringLiteral("TIPO_DOC")), numero);
}

// Only an exact "S" counts as cancelled; an empty flag does not. With type "PED" and number
// "PED01-8" the user sees "Pedido Nr: PED01-8 cancelado."
bool Avisa_Documento_Cancelado(const QString& cancelado, const QString& tipo, const QString& numero)
{
    if (cancelado != QLatin1String("S"))
        return false;
    ExibeMsg(rotuloCancelado(tipo) + numero + QStringLiteral(" cancelado."), QStringLiteral("DOCUMENTO CANCELADO"),
        MsgAviso);
    return true;
}

bool E_Cupom_Fiscal(int chave)
{
    if (campoDaChave(chave, QStringLiteral("TIPO_DOC")) != QLatin1String("ECF"))
        return false;
    ExibeMsg(QStringLiteral("Nao é possível alterar Cupom Fiscal"), QStringLiteral("DOCUMENTO FISCAL"), MsgAviso);
    return true;
}

int Ultima_Chave_Cupom_ECF()
{
    return MostraCampo_Max(kVenBasicVinculosDocumento, kChaveTabelaVinculosDocumento, Condicao(QStringLiteral("and TIPO_DOC = 'ECF'"))).toInt();
}

int Chave_Cupom_ECF(const QString& cupom, const QString& serie, int filial)
{
    // COALESCE is needed on both columns because a comparison with NULL is never true: a NULL
    // CANCELADO counts as live, and a NULL SERIE_ECF becomes '' and matches the first entry of the
    // IN list. The descending key with FIRST 1 picks the newest row.
    return Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'ECF' AND "
                                             "NR_CUPOM_FISCAL = ? AND FILIAL = ? AND COALESCE(CANCELADO, 'N') <> 'S' "
                                             "AND COALESCE(SERIE_ECF, '') IN ('', ?) ORDER BY CHAVE_TABELA DESC"),
        { cupom, filial, serie.trimmed() })
        .toInt();
}

void Pedido_Recuperado_NF(const QString& chaveNF, QString& pedido)
{
    // Set first, so a document of another type or a failed read leaves "0" and not the caller's
    // old text.
    pedido = QStringLiteral("0");
    try {
        const qint64 chavePedido = MostraCampo_Num(
            QStringLiteral("VEN_NF"), kChaveTabelaVinculosDocumento, chaveNF.trimmed(), QStringLiteral("PEDIDO_RECUPERADO"))
                                       .trimmed()
                                       .toLongLong();
        // A fiscal coupon lowered the stock at its sale as an order does: an NF made from it must not again.
        const QString tipo = campoDaChave(chavePedido, QStringLiteral("TIPO_DOC"));
        if (tipo == QLatin1String("PED") || tipo == QLatin1String("ECF"))
            pedido = campoDaChave(chavePedido, QStringLiteral("NR_PED_ORC_OS"));
    } catch (const std::exception&) {
        pedido = QStringLiteral("0");
    }
}

// Narrows the answer of Pedido_Recuperado_NF by the stock setting. With the setting off, an NF
// made from order PED01-8 gives "0", while one made from a coupon keeps its number.
void Pedido_Baixou_Estoque_NF(const QString& chaveNF, QString& pedido)
{
    Pedido_Recuperado_NF(chaveNF, pedido);
    if (pedido.trimmed() == QLatin1String("0"))
        return;
    // The key is read again because the call above hands back only the document's number, and
    // TIPO_DOC is looked up by key.
    const qint64 chavePedido = MostraCampo_Num(
        QStringLiteral("VEN_NF"), kChaveTabelaVinculosDocumento, chaveNF.trimmed(), QStringLiteral("PEDIDO_RECUPERADO"))
                                   .trimmed()
                                   .toLongLong();
    if (!Tipos_Doc_Que_Baixaram_Estoque_Da_NF().contains(campoDaChave(chavePedido, QStringLiteral("TIPO_DOC"))))
        pedido = QStringLiteral("0");
}

QStringList Tipos_Doc_Que_Baixaram_Estoque_Da_NF()
{
    // An order lowers its stock only under the setting; a coupon always did at its sale.
    QStringList tipos { QStringLiteral("ECF") };
    // Any value other than "S", an empty one included, leaves orders out of the list.
    if (Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("Pedido-Bx_Estoque_Pedido"), false).trimmed()
        == QLatin1String("S"))
        tipos << QStringLiteral("PED");
    return tipos;
}

// Decides in steps: a link of type NF or INC settles it at once; otherwise the link must be an
// NFC, and the status of the highest-keyed document whose NR_PED_ORC_OS starts with that link text
// decides.
bool NFCe_Pedido_Concluida(int chavePedido)
{
    const QString tipo = campoDaChave(chavePedido, QStringLiteral("VINCULO_TIPO_DOC"));
    if (tipo == QLatin1String("NF") || tipo == QLatin1String("INC"))
        return true;
    const QString vinculo = campoDaChave(
        chavePedido, QStringLiteral("VINCULO_DOC"), Condicao(QStringLiteral("AND VINCULO_TIPO_DOC = 'NFC'")));
    if (vinculo.isEmpty())
        return false;
    QSqlQuery ultima = Abre_Query(
        QStringLiteral("SELECT MAX(CHAVE_TABELA)AS CHAVE_TABELA FROM VEN_BASIC WHERE NR_PED_ORC_OS LIKE ?"),
        { vinculo + QLatin1Char('%') });
    // MAX over no rows still returns one row, holding NULL, so next() alone would not show that
    // nothing matched.
    if (!ultima.isActive() || !ultima.next() || ultima.isNull(0))
        return false;
    const QString status = statusNF(ultima.value(0).toLongLong());
    return status == QLatin1String("100") || status == QLatin1String("-50");
}

void Ultimo_Documento_Gerado_Pedido(const QString& numeroPedido, QString& chave)
{
    // Cleared before the query, so a query that fails leaves an empty key and not the one passed
    // in.
    chave.clear();
    QSqlQuery ultimo = Abre_Query(
        QStringLiteral("SELECT Max(CHAVE_TABELA)AS CHAVE_TABELA FROM VEN_BASIC WHERE ORIGEM_DOC = ? AND FILIAL = ?"),
        { numeroPedido, sessao().iCodigoFilial });
    if (ultimo.isActive() && ultimo.next())
        chave = textoDoCampo(ultimo, 0);
}

// Traced with "NF01-45": the row sought has FILIAL 1, TIPO_DOC "NF" and NR_NF 45, and its
// STATUS_NF gives the answer. No such row, or a database error, answers false.
bool Documento_Vinculado_Autorizado(const QString& documento)
{
    if (documento.isEmpty())
        return false;
    const DocumentoFiscal fiscal = documentoFiscal(documento);
    bool numerico = false;
    // The whole text must be a number: "45" passes, while "45A" or an empty number is refused
    // before the query runs.
    const qint64 numero = fiscal.numero.trimmed().toLongLong(&numerico);
    if (!numerico)
        return false;
    try {
        QSqlQuery linha = Executa_Select(
            QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC VB WHERE FILIAL = ? AND TIPO_DOC = ? AND NR_NF = ?"),
            { fiscal.filial, fiscal.tipo, numero });
        if (!linha.next())
            return false;
        const QString status = statusNF(linha.value(0).toLongLong());
        // A note in offline contingency ("-50") does not count here, though it does for
        // NFCe_Pedido_Concluida.
        return status == QLatin1String("100") || status == QLatin1String("150");
    } catch (const std::exception&) {
        return false;
    }
}

// Takes the links of the order itself and of documents made from it, keeps the authorised ones and
// shortens the branch in each. `resumo` is assigned last, which is why an error on the way leaves
// it untouched.
void Resume_Documentos_Vinculados(const QString& numeroPedido, QString& resumo)
{
    try {
        QSqlQuery vinculos = Executa_Select(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE ((NR_PED_ORC_OS = "
                                                           "?)OR(ORIGEM_DOC = ?))group by vinculo_doc"),
            { numeroPedido, numeroPedido });
        // Positions 3 and 4 hold the branch in a number such as "PED01-77": `filial` is "01" and
        // `curta` is "1".
        const QString filial = numeroPedido.mid(3, 2);
        const QString curta = QString::number(filial.toInt());
        QString lista;
        while (vinculos.next()) {
            QString vinculo = textoDoCampo(vinculos, 0);
            if (!Documento_Vinculado_Autorizado(vinculo))
                continue;
            // With branch "01", "NFC01-123" becomes "NFC1-123"; the next line does the same for
            // "NF01-45". A link to a different branch keeps its two digits.
            vinculo.replace(QStringLiteral("NFC") + filial, QStringLiteral("NFC") + curta);
            vinculo.replace(QStringLiteral("NF") + filial, QStringLiteral("NF") + curta);
            lista += QLatin1Char(' ') + vinculo;
        }
        QString pedido = numeroPedido;
        pedido.replace(QStringLiteral("PED") + filial, QStringLiteral("P") + curta);
        // Each entry of `lista` already starts with a space, so two spaces separate the order from
        // the first document.
        resumo = pedido + QLatin1Char(' ') + lista;
    } catch (const std::exception&) {
        // the caller's text stays as it was
    }
}

// The join to the order is an inner one, so an NFC-e whose ORIGEM_DOC matches no NR_PED_ORC_OS is
// not listed. A NULL STATUS_NF is not listed either, because NOT IN gives no true result for it.
// The same status list fills both %1 marks.
bool Lista_NFCe_Contingencia_Pendentes(QSqlQuery& consulta)
{
    // An NR_NF that another document of the branch already settled is not pending. Documents without a
    // number are left out of that list: one NULL in a NOT IN list would hide every pending NFC-e.
    const QString sql = QStringLiteral(
        "SELECT VN.CHAVE_TABELA, VB.VINCULO_DOC, VB.VINCULO_TIPO_DOC, VB.ORIGEM_DOC, VB.ORIGEM_TIPO_DOC, "
        "VB_PED.CHAVE_TABELA AS CHAVE_PEDIDO, VN.CHAVE_NFE, VB.NR_NF, VB.VR_TOTAL_LIQUIDO, VB.DATA_EMISSAO, VB.HORA, "
        "VN.STATUS_NF, VB_PED.STATUS FROM VEN_NF VN JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = VN.CHAVE_TABELA JOIN "
        "VEN_BASIC VB_PED ON VB_PED.NR_PED_ORC_OS = VB.ORIGEM_DOC WHERE VN.TP_EMISS = '9'"
        " AND (VN.STATUS_NF = '-50' OR VN.STATUS_NF NOT IN %1)"
        " AND VB.NR_NF NOT IN (SELECT VB2.NR_NF FROM VEN_BASIC VB2 JOIN VEN_NF VN2 ON VN2.CHAVE_TABELA = "
        "VB2.CHAVE_TABELA WHERE VB2.FILIAL = ? AND VB2.vinculo_tipo_doc = 'NFC' AND VB2.NR_NF IS NOT NULL"
        " AND VN2.STATUS_NF IN %1)"
        " AND VB.FILIAL = ? AND VB.STATUS <> 'A'")
                            .arg(kStatusResolvidos);
    try {
        const int filial = sessao().iCodigoFilial;
        // The branch is bound twice, first for the subquery of settled numbers and then for the
        // outer rows. `consulta` is replaced only if the query succeeds.
        consulta = Executa_Select(sql, { filial, filial });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix
