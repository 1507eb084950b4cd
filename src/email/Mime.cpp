/*
 * Turns a MensagemEmail into the bytes of one SMTP message. Gera_Mime first refuses line breaks in
 * the texts bound for headers, then writes the headers and the body, which becomes the first of
 * several parts when there are attachments. Cabecalho_Codificado encodes the subject and non-ASCII
 * display names, parametroNome the file names, and base64EmLinhas the body and attachment data.
 */
#include "email/Mime.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QUuid>

namespace pellurix::email {

namespace {
constexpr int kLinhaBase64 = 76;
// Longest UTF-8 run in one encoded word: "=?UTF-8?B?" + base64 of 45 bytes (60) + "?=" = 72.
constexpr int kBytesPorPalavra = 45;
// Longest percent-encoded piece of a file name on one parameter line.
constexpr int kPedacoNome = 60;

// Control characters and DEL count as not plain, so a tab is enough to force encoding. An empty
// text passes.
bool asciiSimples(const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray base64EmLinhas(const QByteArray& dados)
{
    const QByteArray b64 = dados.toBase64();
    QByteArray saida;
    // Room for the CRLFs: 100 base64 characters give 100 + 2 + 2 = 104, the exact size of two
    // lines.
    saida.reserve(b64.size() + b64.size() / kLinhaBase64 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += kLinhaBase64)
        saida += b64.mid(i, kLinhaBase64) + "\r\n";
    return saida;
}

QByteArray listaEnderecos(const QStringList& enderecos)
{
    QByteArrayList itens;
    for (const QString& e : enderecos)
        itens << e.toUtf8();
    // The space after each CRLF marks a folded header line; without it the next address would
    // start a new header.
    return itens.join(",\r\n ");
}

// The value of a file-name parameter: quoted when plain ASCII, else RFC 2231 (UTF-8, percent-encoded),
// continued over several numbered parameters when long.
QByteArray parametroNome(const QByteArray& parametro, const QString& nome)
{
    if (asciiSimples(nome) && nome.size() <= kPedacoNome) {
        QString escapado = nome;
        // Backslashes are doubled first; in the other order, those added before the quotes would
        // be doubled too.
        escapado.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return parametro + "=\"" + escapado.toLatin1() + '"';
    }
    const QByteArray codificado = nome.toUtf8().toPercentEncoding("!#$&+^`|");
    if (codificado.size() <= kPedacoNome)
        return parametro + "*=UTF-8''" + codificado;
    QByteArrayList pedacos;
    qsizetype i = 0;
    while (i < codificado.size()) {
        qsizetype fim = std::min(i + kPedacoNome, codificado.size());
        // Never cut a "%XX" in two.
        if (fim < codificado.size()) {
            // With a full piece of 60, a "%" at its last position cuts it to 59 and one just
            // before that to 58, so the whole "%XX" opens the next piece.
            if (codificado[fim - 1] == '%')
                fim -= 1;
            else if (fim >= 2 && codificado[fim - 2] == '%')
                fim -= 2;
        }
        pedacos << codificado.mid(i, fim - i);
        i = fim;
    }
    QByteArrayList linhas;
    // Only piece 0 names the charset; the reader joins the pieces by number before decoding them.
    for (int n = 0; n < pedacos.size(); ++n)
        linhas << parametro + '*' + QByteArray::number(n) + "*=" + (n == 0 ? "UTF-8''" : "") + pedacos[n];
    return linhas.join(";\r\n ");
}

QByteArray tipoDoArquivo(const QString& nome)
{
    static const QMimeDatabase base;
    // Goes by the extension alone, since the attachment's bytes are in memory and the name is not
    // a path to open.
    const QMimeType tipo = base.mimeTypeForFile(nome, QMimeDatabase::MatchExtension);
    return tipo.isValid() && !tipo.isDefault() ? tipo.name().toLatin1() : QByteArray("application/octet-stream");
}

QByteArray dominio(const QString& endereco)
{
    const qsizetype arroba = endereco.lastIndexOf(QLatin1Char('@'));
    const QString d = arroba < 0 ? QString() : endereco.mid(arroba + 1).trimmed();
    // The Message-ID needs something after its "@", so a missing or non-ASCII domain gets a fixed
    // one.
    return d.isEmpty() || !asciiSimples(d) ? QByteArray("pellurix.local") : d.toLatin1();
}

void exigirCabecalhosSeguros(const MensagemEmail& m)
{
    Exige_Linha_Unica(m.assunto, QStringLiteral("assunto"));
    Exige_Linha_Unica(m.nomeRemetente, QStringLiteral("nome do remetente"));
    Exige_Linha_Unica(m.remetente, QStringLiteral("remetente"));
    for (const QStringList* lista : { &m.destinatarios, &m.copias, &m.copiasOcultas, &m.responderPara }) {
        for (const QString& e : *lista)
            Exige_Linha_Unica(e, QStringLiteral("destinatário"));
    }
    for (const AnexoEmail& a : m.anexos)
        Exige_Linha_Unica(a.nome, QStringLiteral("nome do anexo"));
}
} // namespace

QByteArray Cabecalho_Codificado(const QString& texto)
{
    // The 900 limit keeps an unfolded header under the 998 characters RFC 5322 allows in a line;
    // longer ASCII text is encoded so that it can be folded.
    if (asciiSimples(texto) && texto.size() <= 900)
        return texto.toLatin1();
    QByteArrayList palavras;
    QByteArray atual;
    for (qsizetype i = 0; i < texto.size();) {
        // One code point at a time, so no UTF-8 sequence is split between words.
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray utf8 = texto.mid(i, n).toUtf8();
        // Twenty-three "ã" take 46 bytes: 22 of them fill a word with 44, and the last one starts
        // a second word.
        if (atual.size() + utf8.size() > kBytesPorPalavra) {
            palavras << "=?UTF-8?B?" + atual.toBase64() + "?=";
            atual.clear();
        }
        atual += utf8;
        i += n;
    }
    if (!atual.isEmpty() || palavras.isEmpty())
        palavras << "=?UTF-8?B?" + atual.toBase64() + "?=";
    return palavras.join("\r\n ");
}

QByteArray Endereco_Com_Nome(const QString& nome, const QString& endereco)
{
    const QByteArray end = endereco.trimmed().toUtf8();
    if (nome.trimmed().isEmpty())
        return end;
    QByteArray exibido;
    // Plain names go in quotes, but an encoded name must stay outside them, because readers do not
    // decode encoded words inside a quoted string.
    if (asciiSimples(nome)) {
        QString escapado = nome;
        escapado.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        exibido = '"' + escapado.toLatin1() + '"';
    } else {
        exibido = Cabecalho_Codificado(nome);
    }
    return exibido + " <" + end + '>';
}

QByteArray Data_Rfc5322(const QDateTime& momento)
{
    // The C locale keeps day and month names in English, as the header requires, whatever the
    // system language.
    const QLocale c = QLocale::c();
    // For -10800 seconds this is -180 minutes, written as sign "-", hours "03" and minutes "00".
    const int deslocamento = momento.offsetFromUtc() / 60;
    const int absoluto = std::abs(deslocamento);
    return c.toString(momento, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + (deslocamento < 0 ? '-' : '+')
        + QByteArray::number(absoluto / 60).rightJustified(2, '0')
        + QByteArray::number(absoluto % 60).rightJustified(2, '0');
}

QByteArray Gera_Mime(const MensagemEmail& m, const QDateTime& momento)
{
    // Runs before any output, so a refused message yields no partial bytes.
    exigirCabecalhosSeguros(m);
    QByteArray saida;
    const auto cabecalho = [&saida](const char* nome, const QByteArray& valor) {
        saida += nome;
        saida += ": ";
        saida += valor;
        saida += "\r\n";
    };
    cabecalho("Date", Data_Rfc5322(momento));
    cabecalho("From", Endereco_Com_Nome(m.nomeRemetente, m.remetente));
    if (!m.responderPara.isEmpty())
        cabecalho("Reply-To", listaEnderecos(m.responderPara));
    cabecalho("To", listaEnderecos(m.destinatarios));
    // Blind copies get no header here; they reach the server only if the caller puts them in the
    // envelope's recipients.
    if (!m.copias.isEmpty())
        cabecalho("Cc", listaEnderecos(m.copias));
    cabecalho("Subject", Cabecalho_Codificado(m.assunto));
    cabecalho(
        "Message-ID", '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + dominio(m.remetente) + '>');
    if (m.prioridadeAlta) {
        cabecalho("X-Priority", "1 (Highest)");
        cabecalho("Importance", "High");
    }
    cabecalho("MIME-Version", "1.0");

    // Carries its own headers and blank line, so the same block can end the main headers or open
    // the first part. Base64 also keeps long body lines within the SMTP limit.
    const QByteArray texto = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
        + base64EmLinhas(m.corpo.toUtf8());
    if (m.anexos.isEmpty()) {
        saida += texto;
        return saida;
    }
    // The "_" is outside the base64 alphabet, so no encoded line can be mistaken for this
    // boundary.
    const QByteArray limite = "=_Pellurix_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    cabecalho("Content-Type", "multipart/mixed;\r\n boundary=\"" + limite + '"');
    // The leading CRLF is the blank line that ends the main headers. The sentence is a preamble,
    // which MIME readers skip.
    saida += "\r\nThis is a multi-part message in MIME format.\r\n";
    saida += "--" + limite + "\r\n" + texto;
    for (const AnexoEmail& a : m.anexos) {
        saida += "--" + limite + "\r\n";
        cabecalho("Content-Type", tipoDoArquivo(a.nome) + ";\r\n " + parametroNome("name", a.nome));
        cabecalho("Content-Transfer-Encoding", "base64");
        cabecalho("Content-Disposition", "attachment;\r\n " + parametroNome("filename", a.nome));
        saida += "\r\n" + base64EmLinhas(a.dados);
    }
    // The trailing "--" marks the end of the last part.
    saida += "--" + limite + "--\r\n";
    return saida;
}

} // namespace pellurix::email
