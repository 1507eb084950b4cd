/*
 * Plays the bank in the collection tests: it cuts a CNAB 400 remittance into titles and writes the
 * return file that answers them. On the way in, linhasRemessa splits the file and checks the line
 * widths before a bank's reader slices fields by position. On the way out, a builder joins header,
 * one detail per occurrence and trailer, numbering the records as it goes, and arquivoRetorno
 * turns the lines into bytes. Bradesco and Safra have separate record functions, because their
 * positions differ, but share the totals and the line handling. Nothing is kept between calls; a
 * read failure travels in RemessaLida::erro.
 */
#include "testsupport/mes/banco/RetornoBanco.h"

#include "finance/receivables_payables/boletos/CampoRemessa.h"
#include "finance/receivables_payables/boletos/CodigosBoleto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace pellurix::mes {

namespace {

using enum TipoCampoRemessa;

// Used on both sides: a remittance line of another width is refused, and Monta_Linha receives it
// as the width of each return record.
constexpr int kLarguraCnab400 = 400;

// Takes positions as the bank's layout gives them, counted from 1 with both ends included, and
// converts them to an offset and a length. Positions 127 to 139 become mid(126, 13).
QString trechoRemessa(const QString& linha, int de, int ate)
{
    return linha.mid(de - 1, ate - de + 1);
}

// An invalid date becomes six zeros, so the field keeps its width and stays numeric. 20 April 2026
// gives "200426".
QString dataRetorno(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
}

// The bank code is an argument of the formatter, so Bradesco records must use this function and
// Safra records centavosSafra.
QString centavos(const Decimal& valor)
{
    return Formata_Valor_Remessa(QStringLiteral("237"), QStringLiteral("R"), valor);
}

QString centavosSafra(const Decimal& valor)
{
    return Formata_Valor_Remessa(QStringLiteral("422"), QStringLiteral("R"), valor);
}

QString sequencia(int registro)
{
    return QString::number(registro);
}

// The company code and name come from fixed-width slices of the remittance, so their padding is
// trimmed before campo lays them out again. The header is record 1, which is why the details start
// at 2.
QString cabecalhoRetorno(const PedidoRetorno& p)
{
    return Monta_Linha(
        { campo(1, Num, QStringLiteral("0")), campo(2, Num, QStringLiteral("2")),
            campo(3, 9, Txt, QStringLiteral("RETORNO")), campo(10, 11, Num, QStringLiteral("01")),
            campo(12, 26, Txt, QStringLiteral("COBRANCA")), campo(27, 46, Num, p.cabecalho.codigoEmpresa.trimmed()),
            campo(47, 76, Txt, p.cabecalho.nomeEmpresa.trimmed()), campo(77, 79, Num, QStringLiteral("237")),
            campo(80, 94, Txt, QStringLiteral("BRADESCO")), campo(95, 100, Num, dataRetorno(p.gravacao)),
            campo(101, 108, Num, QStringLiteral("01600000")), campo(109, 113, Num, QString::number(p.avisoBancario)),
            campo(114, 379, Txt, {}), campo(380, 385, Num, dataRetorno(p.credito)), campo(386, 394, Txt, {}),
            campo(395, 400, Num, sequencia(1)) },
        kLarguraCnab400);
}

// Builds the answer to one slip by echoing its identification fields from the remittance. Four
// fields depend on o.pago: the occurrence code at 109-110, the paying agency at 169-173, the
// amount paid at 254-266 and the credit date at 296-301. For a confirmed entry the last three get
// an empty string.
QString detalheRetorno(const PedidoRetorno& p, const OcorrenciaTitulo& o, int registro)
{
    const TituloRemessa& t = o.titulo;
    // The offsets here count from 0 inside the 17-character identification. In "00090399500765432"
    // offset 3 gives wallet "9" and offsets 4 to 8 give agency "03995".
    const QString carteira = t.identificacaoEmpresa.mid(3, 1);
    const QString agencia = t.identificacaoEmpresa.mid(4, 5);
    return Monta_Linha(
        { campo(1, Num, QStringLiteral("1")), campo(2, 3, Num, t.tipoInscricao), campo(4, 17, Num, t.inscricao),
            campo(18, 20, Num, {}), campo(21, 37, Txt, t.identificacaoEmpresa),
            campo(38, 62, Txt, t.controleParticipante), campo(63, 70, Num, {}), campo(71, 81, Txt, t.nossoNumero),
            campo(82, Txt, t.digitoNossoNumero), campo(83, 92, Num, {}), campo(93, 104, Num, {}), campo(105, Txt, {}),
            campo(106, 107, Num, {}), campo(108, Num, carteira),
            campo(109, 110, Num, o.pago ? QStringLiteral("06") : QStringLiteral("02")),
            campo(111, 116, Num, dataRetorno(p.gravacao)), campo(117, 126, Txt, t.numeroDocumento),
            campo(127, 146, Txt, t.nossoNumero + t.digitoNossoNumero), campo(147, 152, Num, t.vencimento),
            campo(153, 165, Num, centavos(t.valor)), campo(166, 168, Num, QStringLiteral("237")),
            campo(169, 173, Num, o.pago ? agencia : QString()), campo(174, 175, Txt, {}), campo(176, 188, Num, {}),
            campo(189, 201, Num, {}), campo(202, 214, Num, {}), campo(215, 227, Num, {}), campo(228, 240, Num, {}),
            campo(241, 253, Num, {}), campo(254, 266, Num, o.pago ? centavos(o.pagoNoBanco()) : QString()),
            campo(267, 279, Num, {}), campo(280, 292, Num, {}), campo(293, 294, Txt, {}), campo(295, Txt, {}),
            campo(296, 301, Num, o.pago ? dataRetorno(p.credito) : QString()), campo(302, 304, Txt, {}),
            campo(305, 314, Txt, {}), campo(315, 318, Txt, {}), campo(319, 328, Num, QStringLiteral("0000000000")),
            campo(329, 368, Txt, {}), campo(369, 370, Txt, {}), campo(371, 380, Txt, {}), campo(381, 394, Txt, {}),
            campo(395, 400, Num, sequencia(registro)) },
        kLarguraCnab400);
}

// The paid slips' count and amount, the others' (entries confirmed).
struct TotaisRetornoBanco {
    // trailerRetorno unpacks this struct by position. The three amounts have the same type, so
    // changing their order would still compile and put sums in the wrong trailer fields.
    Decimal total, pagos, entradas;
    int quantosPagos = 0;
};

// The total uses face values, while the paid sum uses what the payer actually handed over, so the
// parts need not add up to it. With two slips of 100.00, one paid at 90.00 and one confirmed,
// total is 200.00, pagos 90.00 and entradas 100.00.
TotaisRetornoBanco totaisDe(const PedidoRetorno& p)
{
    TotaisRetornoBanco t;
    for (const OcorrenciaTitulo& o : p.ocorrencias) {
        t.total += o.titulo.valor;
        if (o.pago) {
            t.pagos += o.pagoNoBanco();
            ++t.quantosPagos;
        } else {
            t.entradas += o.titulo.valor;
        }
    }
    return t;
}

QString trailerRetorno(const PedidoRetorno& p, int registro)
{
    const auto [total, pagos, entradas, quantosPagos] = totaisDe(p);
    // Confirmed entries are whatever was not paid: ten occurrences with eight paid leave two.
    const int quantasEntradas = int(p.ocorrencias.size()) - quantosPagos;
    return Monta_Linha(
        { campo(1, Num, QStringLiteral("9")), campo(2, Num, QStringLiteral("2")),
            campo(3, 4, Num, QStringLiteral("01")), campo(5, 7, Num, QStringLiteral("237")), campo(8, 17, Txt, {}),
            campo(18, 25, Num, QString::number(p.ocorrencias.size())), campo(26, 39, Num, centavos(total)),
            campo(40, 47, Num, QString::number(p.avisoBancario)), campo(48, 57, Txt, {}),
            campo(58, 62, Num, QString::number(quantasEntradas)), campo(63, 74, Num, centavos(entradas)),
            campo(75, 86, Num, centavos(pagos)), campo(87, 91, Num, QString::number(quantosPagos)),
            campo(92, 103, Num, centavos(pagos)), campo(104, 108, Num, {}), campo(109, 120, Num, {}),
            campo(121, 125, Num, {}), campo(126, 137, Num, {}), campo(138, 142, Num, {}), campo(143, 154, Num, {}),
            campo(155, 159, Num, {}), campo(160, 171, Num, {}), campo(172, 176, Num, {}), campo(177, 188, Num, {}),
            campo(189, 362, Txt, {}), campo(363, 377, Num, {}), campo(378, 385, Num, {}), campo(386, 394, Txt, {}),
            campo(395, 400, Num, sequencia(registro)) },
        kLarguraCnab400);
}


// Safra's company code takes 14 positions, 27 to 40, against Bradesco's 20. This header leaves the
// company name blank and carries no credit date.
QString cabecalhoSafra(const PedidoRetorno& p)
{
    return Monta_Linha(
        { campo(1, Num, QStringLiteral("0")), campo(2, Num, QStringLiteral("2")),
            campo(3, 9, Txt, QStringLiteral("RETORNO")), campo(10, 11, Num, QStringLiteral("01")),
            campo(12, 26, Txt, QStringLiteral("COBRANCA")), campo(27, 40, Num, p.cabecalho.codigoEmpresa.trimmed()),
            campo(41, 76, Txt, {}), campo(77, 79, Num, QStringLiteral("422")),
            campo(80, 94, Txt, QStringLiteral("SAFRA")), campo(95, 100, Num, dataRetorno(p.gravacao)),
            campo(101, 108, Txt, {}), campo(109, 113, Num, QString::number(p.avisoBancario)), campo(114, 394, Txt, {}),
            campo(395, 400, Num, sequencia(1)) },
        kLarguraCnab400);
}

// Differs from the Bradesco detail in the identification at 18-31 and the bank number at 63-71.
// The shop's own slip number is not echoed, since Le_Remessa_Safra does not fill
// controleParticipante; the slip is recognised by its bank number and document number.
QString detalheSafra(const PedidoRetorno& p, const OcorrenciaTitulo& o, int registro)
{
    const TituloRemessa& t = o.titulo;
    // Safra's identification begins with the agency, with no wallet before it, so the first five
    // characters are enough.
    const QString agencia = t.identificacaoEmpresa.left(5);
    return Monta_Linha(
        { campo(1, Num, QStringLiteral("1")), campo(2, 3, Num, t.tipoInscricao), campo(4, 17, Num, t.inscricao),
            campo(18, 31, Num, t.identificacaoEmpresa), campo(32, 62, Txt, {}),
            campo(63, 70, Num, t.nossoNumero), campo(71, Num, t.digitoNossoNumero), campo(72, 108, Txt, {}),
            campo(109, 110, Num, o.pago ? QStringLiteral("06") : QStringLiteral("02")),
            campo(111, 116, Num, dataRetorno(p.gravacao)), campo(117, 126, Txt, t.numeroDocumento),
            campo(127, 146, Txt, {}), campo(147, 152, Num, t.vencimento),
            campo(153, 165, Num, centavosSafra(t.valor)), campo(166, 168, Num, QStringLiteral("422")),
            campo(169, 173, Num, o.pago ? agencia : QString()), campo(174, 175, Txt, {}), campo(176, 188, Num, {}),
            campo(189, 201, Num, {}), campo(202, 214, Num, {}), campo(215, 227, Num, {}), campo(228, 240, Num, {}),
            campo(241, 253, Num, {}), campo(254, 266, Num, o.pago ? centavosSafra(o.pagoNoBanco()) : QString()),
            campo(267, 279, Num, {}), campo(280, 295, Txt, {}),
            campo(296, 301, Num, o.pago ? dataRetorno(p.credito) : QString()), campo(302, 394, Txt, {}),
            campo(395, 400, Num, sequencia(registro)) },
        kLarguraCnab400);
}

// Carries the count and the face value of all occurrences. The split between paid and confirmed
// slips that the Bradesco trailer reports is not written here.
QString trailerSafra(const PedidoRetorno& p, int registro)
{
    const TotaisRetornoBanco t = totaisDe(p);
    return Monta_Linha(
        { campo(1, Num, QStringLiteral("9")), campo(2, Num, QStringLiteral("2")),
            campo(3, 4, Num, QStringLiteral("01")), campo(5, 7, Num, QStringLiteral("422")), campo(8, 17, Txt, {}),
            campo(18, 25, Num, QString::number(p.ocorrencias.size())), campo(26, 39, Num, centavosSafra(t.total)),
            campo(40, 47, Num, QString::number(p.avisoBancario)), campo(48, 394, Txt, {}),
            campo(395, 400, Num, sequencia(registro)) },
        kLarguraCnab400);
}

// The file's lines of 400 characters, or why the bank could not read it.
std::optional<QStringList> linhasRemessa(const QString& caminho, RemessaLida& lida)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        lida.erro = QStringLiteral("O banco não conseguiu ler o arquivo remessa ") + caminho;
        return std::nullopt;
    }
    // The remittance is printable ASCII only, so Latin-1 reads it as written.
    const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One line of the wrong width rejects the whole file, so the readers can slice up to position
    // 400 without running short. A file with bare LF endings is not split at all: two records
    // would arrive as one line of 802 characters and be refused. Empty lines are dropped first, so
    // the reported number counts the remaining lines.
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas.at(i).size() != kLarguraCnab400) {
            lida.erro
                = QStringLiteral("Linha %1 do arquivo remessa com %2 caracteres.").arg(i + 1).arg(linhas.at(i).size());
            return std::nullopt;
        }
    }
    // An empty file passes as an empty list with no error, and the reader then returns no titles.
    return linhas;
}

// The last line gets CR LF too. Latin-1 gives one byte per character, so a 400-character record
// takes 402 bytes in the file.
QByteArray arquivoRetorno(const QStringList& linhas)
{
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += l.toLatin1() + "\r\n";
    return bytes;
}

} // namespace

// When linhasRemessa fails, the loop condition stops at the empty optional and the result holds
// just the error. Records beginning with neither 0 nor 1, such as the trailer, are passed over.
RemessaLida Le_Remessa_Bradesco(const QString& caminho)
{
    RemessaLida lida;
    const std::optional<QStringList> linhas = linhasRemessa(caminho, lida);
    for (int i = 0; linhas && i < linhas->size(); ++i) {
        const QString& l = linhas->at(i);
        if (l.startsWith(QLatin1Char('0'))) {
            lida.cabecalho = { trechoRemessa(l, 27, 46), trechoRemessa(l, 47, 76) };
        } else if (l.startsWith(QLatin1Char('1'))) {
            TituloRemessa t;
            t.linha = i + 1;
            // The text slices keep their padding, so they go back into the return at the width
            // they were sent with.
            t.identificacaoEmpresa = trechoRemessa(l, 21, 37);
            t.controleParticipante = trechoRemessa(l, 38, 62);
            t.nossoNumero = trechoRemessa(l, 71, 81);
            t.digitoNossoNumero = trechoRemessa(l, 82, 82);
            t.numeroDocumento = trechoRemessa(l, 111, 120);
            t.vencimento = trechoRemessa(l, 121, 126);
            // The last two digits are cents: "0000000012345" becomes 12345 units and then 123.45.
            // Text that is not a number makes toLongLong return 0, so the slip gets a zero value.
            t.valor = Decimal::fromUnidades(trechoRemessa(l, 127, 139).toLongLong(), 2);
            t.tipoInscricao = trechoRemessa(l, 219, 220);
            t.inscricao = trechoRemessa(l, 221, 234);
            lida.titulos << t;
        }
    }
    return lida;
}

// Follows the same path as the Bradesco reader with Safra's positions, and also takes the
// company's own registration from 2-17. The payer's registration stays apart in tipoInscricao and
// inscricao.
RemessaLida Le_Remessa_Safra(const QString& caminho)
{
    RemessaLida lida;
    const std::optional<QStringList> linhas = linhasRemessa(caminho, lida);
    for (int i = 0; linhas && i < linhas->size(); ++i) {
        const QString& l = linhas->at(i);
        if (l.startsWith(QLatin1Char('0'))) {
            lida.cabecalho = { trechoRemessa(l, 27, 40), trechoRemessa(l, 47, 76) };
        } else if (l.startsWith(QLatin1Char('1'))) {
            TituloRemessa t;
            t.linha = i + 1;
            t.tipoInscricaoEmpresa = trechoRemessa(l, 2, 3);
            t.inscricaoEmpresa = trechoRemessa(l, 4, 17);
            t.identificacaoEmpresa = trechoRemessa(l, 18, 31);
            t.nossoNumero = trechoRemessa(l, 63, 70);
            t.digitoNossoNumero = trechoRemessa(l, 71, 71);
            t.numeroDocumento = trechoRemessa(l, 111, 120);
            t.vencimento = trechoRemessa(l, 121, 126);
            t.valor = Decimal::fromUnidades(trechoRemessa(l, 127, 139).toLongLong(), 2);
            // The client's CPF is written with three blanks after its 11 digits.
            t.tipoInscricao = trechoRemessa(l, 219, 220);
            // Trimming matters because the return writes this text into a numeric field.
            t.inscricao = trechoRemessa(l, 221, 234).trimmed();
            lida.titulos << t;
        }
    }
    return lida;
}

// Any code other than "422" is read as Bradesco; the code itself is not validated.
RemessaLida Le_Remessa_Do_Banco(const QString& banco, const QString& caminho)
{
    return banco == QLatin1String("422") ? Le_Remessa_Safra(caminho) : Le_Remessa_Bradesco(caminho);
}

// Each record number is the current line count plus one, taken before the line is appended. With
// ten occurrences the header is 1, the details run from 2 to 11 and the trailer is 12. Details
// follow the order of pedido.ocorrencias, and an empty list gives a header and a trailer numbered
// 2.
QByteArray Monta_Retorno_Bradesco(const PedidoRetorno& pedido)
{
    QStringList linhas { cabecalhoRetorno(pedido) };
    for (const OcorrenciaTitulo& o : pedido.ocorrencias)
        linhas << detalheRetorno(pedido, o, int(linhas.size()) + 1);
    linhas << trailerRetorno(pedido, int(linhas.size()) + 1);
    return arquivoRetorno(linhas);
}

// Uses the same numbering as Monta_Retorno_Bradesco, with Safra's record functions.
QByteArray Monta_Retorno_Safra(const PedidoRetorno& pedido)
{
    QStringList linhas { cabecalhoSafra(pedido) };
    for (const OcorrenciaTitulo& o : pedido.ocorrencias)
        linhas << detalheSafra(pedido, o, int(linhas.size()) + 1);
    linhas << trailerSafra(pedido, int(linhas.size()) + 1);
    return arquivoRetorno(linhas);
}

// Must receive the same bank code as Le_Remessa_Do_Banco, because the identification text read for
// one bank is cut at different offsets by the other's details.
QByteArray Monta_Retorno_Do_Banco(const QString& banco, const PedidoRetorno& pedido)
{
    return banco == QLatin1String("422") ? Monta_Retorno_Safra(pedido) : Monta_Retorno_Bradesco(pedido);
}

// The steps are chained in order: the folder must exist before the open, and the write is tried
// after a successful open. An earlier file at the path is replaced, and a short write counts as
// failure.
bool Grava_Arquivo_Banco(const QString& caminho, const QByteArray& bytes)
{
    QFile arquivo(caminho);
    return QDir().mkpath(QFileInfo(caminho).path()) && arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && arquivo.write(bytes) == bytes.size();
}

} // namespace pellurix::mes
