/*
 * Cuts single values out of XML text by searching for marker strings. Every extraction ends in
 * `entre`, and the public functions differ in case sensitivity, in where the search for the
 * closing marker starts and in how many characters they skip. The nested forms run it twice, the
 * second time on the part cut out by the first, so a missing outer marker gives an empty result
 * too. Only the first occurrence is looked at, so repeated elements need the text to be narrowed
 * beforehand.
 */
#include "shared/fiscal/LeitoresXml.h"

#include "platform/Caminhos.h"

#include <QFile>

namespace pellurix {

namespace {

// The text after the first opening marker up to the first closing marker, sought from the start of the
// text or after the opening marker; `pular` characters after the opening marker are left out.
QString entre(const QString& abertura, const QString& fechamento, const QString& texto, Qt::CaseSensitivity caso,
    bool fechamentoAposAbertura, int pular = 0)
{
    if (abertura.isEmpty() || fechamento.isEmpty())
        return {};
    const qsizetype a = texto.indexOf(abertura, 0, caso);
    if (a < 0)
        return {};
    const qsizetype inicio = a + abertura.size() + pular;
    // The starting point matters when a closing marker precedes the opening one: in "</a><a>x</a>"
    // a search from the start finds position 0 and the result is empty, while a search after the
    // opening marker gives "x".
    const qsizetype f = texto.indexOf(fechamento, fechamentoAposAbertura ? a + abertura.size() : 0, caso);
    // Also keeps a negative length away from mid(), where -1 means everything up to the end.
    if (f < 0 || f < inicio)
        return {};
    return texto.mid(inicio, f - inicio);
}

QString leArquivo(const QString& arquivo)
{
    QFile f(plataforma::caminhoLocal(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

int Posicao_Texto(const QString& procurado, const QString& texto)
{
    // indexOf finds an empty text at 0, which would be reported as position 1.
    if (procurado.isEmpty())
        return 0;
    // The added 1 turns indexOf's -1 for "not found" into 0.
    return static_cast<int>(texto.indexOf(procurado)) + 1;
}

// The opening tag is sought with its ">", so an element with attributes is not found.
void Le_Tag_XML(const QString& tag, const QString& xml, QString& valor)
{
    valor = entre(QLatin1Char('<') + tag + QLatin1Char('>'), QStringLiteral("</") + tag + QLatin1Char('>'), xml,
        Qt::CaseInsensitive, false);
}

void Le_Tag_XML_Aninhada(const QString& externa, const QString& interna, const QString& xml, QString& valor)
{
    QString parte;
    Le_Tag_XML(externa, xml, parte);
    Le_Tag_XML(interna, parte, valor);
}

void Extrai_Texto_Entre(const QString& abertura, const QString& fechamento, const QString& texto, QString& valor)
{
    valor = entre(abertura, fechamento, texto, Qt::CaseInsensitive, false);
}

void Extrai_Texto_Entre_PosEx(const QString& abertura, const QString& fechamento, const QString& texto, QString& valor)
{
    valor = entre(abertura, fechamento, texto, Qt::CaseInsensitive, true);
}

void Extrai_Texto_Entre_Duplo(const QString& aberturaExterna, const QString& fechamentoExterno,
    const QString& aberturaInterna, const QString& fechamentoInterno, const QString& texto, QString& valor)
{
    QString parte;
    Extrai_Texto_Entre(aberturaExterna, fechamentoExterno, texto, parte);
    Extrai_Texto_Entre(aberturaInterna, fechamentoInterno, parte, valor);
}

void Extrai_Texto_Entre_Duplo_PosEx(const QString& aberturaExterna, const QString& fechamentoExterno,
    const QString& aberturaInterna, const QString& fechamentoInterno, const QString& texto, QString& valor)
{
    QString parte;
    Extrai_Texto_Entre_PosEx(aberturaExterna, fechamentoExterno, texto, parte);
    Extrai_Texto_Entre_PosEx(aberturaInterna, fechamentoInterno, parte, valor);
}

void Extrai_Texto_Entre_Duplo_Arquivo(const QString& arquivo, const QString& aberturaExterna,
    const QString& fechamentoExterno, const QString& aberturaInterna, const QString& fechamentoInterno, QString& valor)
{
    // An unreadable file arrives as empty text, in which no marker is found.
    Extrai_Texto_Entre_Duplo(
        aberturaExterna, fechamentoExterno, aberturaInterna, fechamentoInterno, leArquivo(arquivo), valor);
}

void Le_cStat_Evento(const QString& xml, QString& status)
{
    // The opening marker is left without ">" because infEvento carries attributes. Narrowing to
    // this part first keeps a cStat that stands outside the event, such as that of the enclosing
    // reply, from being taken.
    const QString evento
        = entre(QStringLiteral("<infEvento"), QStringLiteral("</infEvento>"), xml, Qt::CaseSensitive, false);
    status = entre(QStringLiteral("<cStat>"), QStringLiteral("</cStat>"), evento, Qt::CaseSensitive, false);
}

void Le_nProt(const QString& xml, QString& protocolo)
{
    Extrai_Texto_Tag_Aberta(xml, QStringLiteral("<nProt"), QStringLiteral("</nProt"), protocolo);
}

void Extrai_Texto_Tag_Aberta(const QString& texto, const QString& abertura, const QString& fechamento, QString& valor)
{
    // The 1 skips the ">" that the open marker leaves behind: "<nProt>123</nProt>" gives "123".
    // Just one character is skipped, so the tag must have no attributes.
    valor = entre(abertura, fechamento, texto, Qt::CaseSensitive, false, 1);
}

} // namespace pellurix
