/*
 * Reads post-dated cheques from CHEQ_PRE into rows, finds a row among them for the search box, and
 * keeps the marks of the cheques to be settled. Both queries extend one shared SELECT and pass
 * through one reader, so what is listed by filter and what is listed by number have the same
 * shape. Searches work on the rows already read and answer with an index into that list. The marks
 * hold keys and a running total apart from the rows: they are changed one cheque at a time, then
 * confirmed, then turned into a list of keys. Nothing here writes to the database.
 */
#include "finance/cash/ConsultaChequesPre.h"

#include "platform/Relogio.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QRegularExpression>
#include <functional>
#include <QSqlQuery>

namespace pellurix {

namespace {

// The order of the columns is tied to le, which reads them by position from 0 to 19; a column
// added in the middle shifts the ones after it. The left joins keep a cheque that has no client,
// supplier or bank row. The condition on the key gives the statement its WHERE, so callers can
// simply append " AND ...".
const QString kCabeca = QStringLiteral(
    "SELECT C.CHAVE_CHEQ_PRE, C.NUMERO_CHEQ, C.EMITENTE, C.VALOR_CHEQ, C.DATA_ENTRADA, C.BAIXA, C.DATA_DEPOSITO, "
    "C.SITUACAO, C.CPF_CGC, C.RG_INSC_EST, C.CODIGO_CLIENTE, CL.NOME, F.NOME, C.CODIGO_FORNEC, C.BARRA_CMC7, "
    "C.NUMERO_BANCO, C.AGENCIA, C.CONTA, C.OBS, C.FONE1 FROM CHEQ_PRE C LEFT OUTER JOIN BANCOS B ON C.NUMERO_BANCO = "
    "B.CODIGO LEFT OUTER JOIN CLIENTES CL ON C.CODIGO_CLIENTE = CL.CODIGO_CLIENTE LEFT OUTER JOIN FORNECE F ON "
    "C.CODIGO_FORNEC = F.CODIGO WHERE C.CHAVE_CHEQ_PRE IS NOT NULL");
const QString kTitulo = QStringLiteral("CHEQUE PRÉ-DATADO");
const QString kTituloBaixaConsultaChequesPre = QStringLiteral("BAIXA CHEQUE PRÉ-DATADO");

// The key as second column settles ties, so cheques of one issuer or one deposit day keep the same
// order at each reading.
QString ordem(bool porEmitente)
{
    return porEmitente ? QStringLiteral(" ORDER BY C.EMITENTE, C.CHAVE_CHEQ_PRE")
                       : QStringLiteral(" ORDER BY C.DATA_DEPOSITO, C.CHAVE_CHEQ_PRE");
}

QList<LinhaChequePre> le(const QString& sql, const QVariantList& valores)
{
    QList<LinhaChequePre> linhas;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next()) {
        LinhaChequePre l;
        l.chave = q.value(0).toLongLong();
        l.numero = textoDoCampo(q, 1);
        l.emitente = textoDoCampo(q, 2);
        l.valor = decimalDoCampo(q, 3);
        l.entrada = q.value(4).toDate();
        l.baixa = q.value(5).toDate();
        l.deposito = q.value(6).toDate();
        l.situacao = textoDoCampo(q, 7);
        l.cpfCnpj = textoDoCampo(q, 8);
        l.rgInscricao = textoDoCampo(q, 9);
        l.codigoCliente = textoDoCampo(q, 10);
        l.nomeCliente = textoDoCampo(q, 11);
        l.nomeFornecedor = textoDoCampo(q, 12);
        // A cheque without a supplier is read as supplier 1, the same default the row type has.
        l.fornecedor = q.value(13).isNull() ? 1 : q.value(13).toInt();
        l.cmc7 = textoDoCampo(q, 14);
        l.banco = textoDoCampo(q, 15);
        l.agencia = textoDoCampo(q, 16);
        l.conta = textoDoCampo(q, 17);
        l.observacao = textoDoCampo(q, 18);
        l.fone1 = textoDoCampo(q, 19);
        linhas << l;
    }
    return linhas;
}

} // namespace

FiltroChequesPre Filtro_Padrao_Cheques_Pre()
{
    FiltroChequesPre f;
    // Both ends count from the current day: on 31 March the period runs from 1 March to 30 April.
    // The situation and the order keep the defaults of the type.
    f.de = plataforma::hoje().addDays(-30);
    f.ate = plataforma::hoje().addDays(30);
    return f;
}

QList<LinhaChequePre> Consulta_Cheques_Pre(const FiltroChequesPre& f)
{
    QString sql = kCabeca;
    QVariantList valores;
    // A blank client still narrows the list, to cheques that have some client; a blank supplier
    // below adds no condition at all.
    if (f.cliente.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND C.CODIGO_CLIENTE IS NOT NULL");
    } else {
        sql += QStringLiteral(" AND C.CODIGO_CLIENTE = ?");
        // Text that is not a number converts to 0, so the query then looks for client 0. The
        // supplier is treated the same way.
        valores << f.cliente.trimmed().toInt();
    }
    if (!f.fornecedor.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND C.CODIGO_FORNEC = ?");
        valores << f.fornecedor.trimmed().toInt();
    }
    if (f.situacao == QLatin1Char('T')) {
        sql += QStringLiteral(" AND C.SITUACAO IS NOT NULL");
    } else {
        sql += QStringLiteral(" AND C.SITUACAO = ?");
        valores << QString(f.situacao);
    }
    // Both days are included. A cheque with no deposit date fails this comparison and stays out of
    // the list. The two dates are bound last because their placeholders come last.
    sql += QStringLiteral(" AND C.DATA_DEPOSITO BETWEEN ? AND ?");
    valores << f.de << f.ate;
    return le(sql + ordem(f.ordemPorEmitente), valores);
}

QList<LinhaChequePre> Consulta_Cheques_Pre_Numero(const QString& texto, bool ordemPorEmitente)
{
    // The character named in ESCAPE must be the one Escapa_Like puts before the wildcards, or a
    // typed % would match anything. Typing 12 finds 000123 as well as 120; blank text leaves only
    // wildcards and lists each cheque that has a number.
    return le(kCabeca + QStringLiteral(" AND (C.NUMERO_CHEQ LIKE ? ESCAPE '\\')") + ordem(ordemPorEmitente),
        { QLatin1Char('%') + Escapa_Like(texto.trimmed()) + QLatin1Char('%') });
}

QString Formata_Data_Digitada(const QString& texto)
{
    static const QRegularExpression seisDigitos(QStringLiteral("^\\d{6}$"));
    // Only the count of digits is tested, not the calendar: "320199" becomes "32/01/99", and the
    // refusal is left to lerData.
    if (seisDigitos.match(texto).hasMatch())
        return texto.left(2) + QLatin1Char('/') + texto.mid(2, 2) + QLatin1Char('/') + texto.mid(4, 2);
    // Here too only the length and the two slashes are checked.
    if (texto.size() == 8 && texto[2] == QLatin1Char('/') && texto[5] == QLatin1Char('/'))
        return texto;
    return {};
}

int Busca_Linha_Cheque_Pre(const QList<LinhaChequePre>& linhas, int opcao, const QString& texto)
{
    // Exact searches stop at the first row that fits, so among duplicates the one highest in the
    // list wins.
    const auto primeira = [&](const std::function<bool(const LinhaChequePre&)>& casa) {
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (casa(linhas[i]))
                return static_cast<int>(i);
        }
        return -1;
    };
    // The closest match: the first row at or after the text in that column's order.
    const auto maisProxima = [&](QString LinhaChequePre::*coluna) {
        // The rows need not be sorted by this column, so all are scanned for the smallest value
        // not below the text. With ANA, CARLOS, BRUNO and the text "B", CARLOS is taken first and
        // then replaced by BRUNO, index 2. The strict comparison keeps the first of equal values.
        // Case counts, as in any plain QString comparison.
        int melhor = -1;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const QString& v = linhas[i].*coluna;
            if (v >= texto && (melhor < 0 || v < linhas[melhor].*coluna))
                melhor = static_cast<int>(i);
        }
        return melhor;
    };
    const auto data = [&](QDate LinhaChequePre::*coluna) {
        const QString digitada = Formata_Data_Digitada(texto);
        // Text that gives no date ends in -1 without looking at the rows.
        const std::optional<QDate> d = digitada.isEmpty() ? std::nullopt : lerData(digitada);
        return d ? primeira([&](const LinhaChequePre& l) { return l.*coluna == *d; }) : -1;
    };
    switch (opcao) {
    case 1:
        return primeira([&](const LinhaChequePre& l) { return l.numero == texto; });
    case 2:
        return maisProxima(&LinhaChequePre::emitente);
    case 3:
        return data(&LinhaChequePre::entrada);
    case 4:
        return data(&LinhaChequePre::baixa);
    case 5:
        return primeira([&](const LinhaChequePre& l) { return l.codigoCliente == texto; });
    case 6:
        return primeira([&](const LinhaChequePre& l) { return l.cpfCnpj == texto; });
    case 7:
        return primeira([&](const LinhaChequePre& l) { return l.rgInscricao == texto; });
    case 8:
        return maisProxima(&LinhaChequePre::nomeCliente);
    default:
        return -1;
    }
}

// Set and total change together here and in desmarca. Neither checks the present state, so the
// caller must: marking a key twice would leave one key in the set but add its value twice.
void MarcacaoChequesPre::marca(const LinhaChequePre& linha)
{
    m_chaves.insert(linha.chave);
    m_total = m_total + linha.valor;
}

void MarcacaoChequesPre::desmarca(const LinhaChequePre& linha)
{
    m_chaves.remove(linha.chave);
    m_total = m_total - linha.valor;
}

bool MarcacaoChequesPre::alterna(const LinhaChequePre& linha)
{
    // The mark is tested before the situation, so a marked row can be unmarked whatever its
    // situation. The situation is the one in the row as it was listed.
    if (marcado(linha.chave)) {
        desmarca(linha);
        return true;
    }
    if (linha.situacao == QLatin1String("B")) {
        ExibeMsg(QStringLiteral("Este cheque pré-datado já se encontra baixado !"), kTituloBaixaConsultaChequesPre, MsgErro);
        return false;
    }
    marca(linha);
    return true;
}

int MarcacaoChequesPre::marcaPorCMC7(const QList<LinhaChequePre>& linhas, const QString& cmc7)
{
    if (linhas.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhum registro foi encontrado !"), kTitulo, MsgAviso);
        return -1;
    }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaChequePre& l = linhas[i];
        // Rows without a stored CMC7 line are passed over, otherwise a blank reading would match
        // the first of them.
        if (l.cmc7.isEmpty() || l.cmc7 != cmc7.trimmed())
            continue;
        if (marcado(l.chave)) {
            if (ExibeMsg(QStringLiteral("Este cheque pré-datado já se encontra marcado!|Deseja desmarcar ?"), kTitulo,
                    MsgPergunta)
                == RespSim)
                desmarca(l);
        } else {
            alterna(l);
        }
        // The index says that the cheque was found, not that it is marked: it is also returned
        // when the question is declined or alterna refuses a settled one.
        return static_cast<int>(i);
    }
    ExibeMsg(QStringLiteral("O cheque especificado via tarja CMC7 não foi encontrado! |Cheque pré-datado não "
                            "encontrado pelos parametros de filtros especificados. |Solicitamos o período de data do "
                            "filtro maior. "),
        kTitulo, MsgAviso);
    return -1;
}

bool MarcacaoChequesPre::confirmaBaixa()
{
    if (m_total.negativo() || m_total.isZero()) {
        ExibeMsg(QStringLiteral("Erro ! Primeiro você deve marcar pelo menos um cheque!"), kTituloBaixaConsultaChequesPre, MsgErro);
        m_total = Decimal();
        return false;
    }
    // A single cheque goes on without a question. From two on the user is asked, and a refusal
    // drops keys and total together.
    if (quantidade() > 1
        && ExibeMsg(QStringLiteral("Deseja realmente baixar o(s) cheque(s) pre-datado(s) ?"), kTituloBaixaConsultaChequesPre, MsgPergunta)
            != RespSim) {
        limpa();
        return false;
    }
    return true;
}

QList<qint64> MarcacaoChequesPre::chaves(const QList<LinhaChequePre>& linhas) const
{
    QList<qint64> marcadas;
    // The set has no order of its own, so the rows are walked instead. A marked key that is not
    // among the rows given is left out.
    for (const LinhaChequePre& l : linhas) {
        if (marcado(l.chave))
            marcadas << l.chave;
    }
    return marcadas;
}

void MarcacaoChequesPre::limpa()
{
    m_chaves.clear();
    m_total = Decimal();
}

} // namespace pellurix
