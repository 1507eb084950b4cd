/*
 * Text helpers for XML and the conversion of node content into typed values. ObterConteudoTag is
 * the centre: it trims a node's content and picks a conversion by field type, handing dates and
 * times to the local functions above it. The other functions clean up, escape or strip text and
 * work on copies, so their arguments stay unchanged. No state is kept between calls.
 */
#include "dfe/core/xml/XmlBase.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/xml/CampoXML.h"
#include "dfe/core/xml/XmlDocument.h"
#include "shared/texto/Texto.h"

#include <QDateTime>

namespace pellurix::dfe {

namespace {
// Takes a slice to convert and the whole text for the message, so the exception shows the value as
// it was given.
int numeroOuErro(QStringView parte, const QString& texto)
{
    bool ok = false;
    const int n = parte.toInt(&ok);
    if (!ok)
        throw EDfxDFeException(QStringLiteral("'%1' não é uma hora válida").arg(texto));
    return n;
}

int numeroOuZero(QStringView parte)
{
    bool ok = false;
    const int n = parte.toInt(&ok);
    return ok ? n : 0;
}

// hh, mm at 1-2 and 4-5 (or 1-2 and 3-4 when compact); seconds 0 when they are not a number.
QTime horaDoTexto(const QString& texto, bool compacta)
{
    const QStringView t(texto);
    const int h = numeroOuErro(t.mid(0, 2), texto);
    const int m = numeroOuErro(t.mid(compacta ? 2 : 3, 2), texto);
    // "10:30" has nothing at the seconds position, which gives 10:30:00 rather than an exception.
    const int s = numeroOuZero(t.mid(compacta ? 4 : 6, 2));
    const QTime hora(h, m, s);
    if (!hora.isValid())
        throw EDfxDFeException(QStringLiteral("'%1' não é uma hora válida").arg(texto));
    return hora;
}

// Order of the parts in a date of three separated parts; the other forms are recognized by their
// length.
enum class Leiaute { AnoMesDia, DiaMesAno, MesDiaAno };

// Splits the text into date and time, strips what follows the seconds, and reads the date by its
// form. "2024-03-15T10:20:30-03:00" becomes "2024/03/15" and "10:20:30": the offset is dropped,
// not applied, so the result is the time as written.
QDateTime dataHoraDoTexto(const QString& original, Leiaute leiaute)
{
    QString texto = original.toUpper().trimmed();
    texto.remove(QLatin1Char('Z'));
    qsizetype corte = texto.indexOf(QLatin1Char('T'));
    if (corte < 0)
        corte = texto.indexOf(QLatin1Char(' '));
    QString data = corte < 0 ? texto : texto.left(corte);
    QString hora = corte < 0 ? QString() : texto.mid(corte + 1);
    // One separator for both styles, so the split below handles "-" and "/" alike.
    data = data.left(10).replace(QLatin1Char('-'), QLatin1Char('/'));
    for (const QChar fimHora : { QLatin1Char('-'), QLatin1Char('+'), QLatin1Char(' ') }) {
        const qsizetype p = hora.indexOf(fimHora);
        if (p >= 0)
            hora.truncate(p);
    }
    const qsizetype fracao = hora.indexOf(QLatin1Char('.'));
    if (fracao >= 0)
        hora.truncate(fracao);

    // The day stays 1 for forms that carry only year and month: "03/2024" is 1 March 2024.
    int ano = 0, mes = 0, dia = 1;
    const QStringList partes = data.split(QLatin1Char('/'));
    if (data.size() == 6 && Somente_Numeros(data)) { // YYYYMM
        ano = data.left(4).toInt();
        mes = data.mid(4, 2).toInt();
    } else if (data.size() == 7 && partes.size() == 2) { // MM/YYYY or YYYY/MM
        const bool anoPrimeiro = partes[0].size() == 4;
        ano = (anoPrimeiro ? partes[0] : partes[1]).toInt();
        mes = (anoPrimeiro ? partes[1] : partes[0]).toInt();
    } else if (data.size() == 8 && Somente_Numeros(data)) { // YYYYMMDD
        ano = data.left(4).toInt();
        mes = data.mid(4, 2).toInt();
        dia = data.mid(6, 2).toInt();
    } else if (partes.size() == 3) {
        const int a = partes[0].toInt(), b = partes[1].toInt(), c = partes[2].toInt();
        // The order comes from the caller and is not guessed: "2024-03-15" read as DiaMesAno has
        // day 2024 and raises below.
        switch (leiaute) {
        case Leiaute::AnoMesDia:
            ano = a, mes = b, dia = c;
            break;
        case Leiaute::DiaMesAno:
            dia = a, mes = b, ano = c;
            break;
        case Leiaute::MesDiaAno:
            mes = a, dia = b, ano = c;
            break;
        }
    } else {
        throw EDfxDFeException(QStringLiteral("'%1' não é uma data válida").arg(original));
    }
    // Must come before the validity check: a zero-filled date such as "0000-00-00" means no date
    // and gives a null value, where QDate would make it an error.
    if (ano == 0)
        return {};
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        throw EDfxDFeException(QStringLiteral("'%1' não é uma data válida").arg(original));
    // A date without a time is set to midnight, so the result is still a valid QDateTime.
    return QDateTime(d, hora.isEmpty() ? QTime(0, 0) : horaDoTexto(hora, false));
}
} // namespace

QString FiltrarTextoXML(
    bool retirarEspacos, const QString& texto, bool retirarAcentos, const QString& quebraLinha, bool substituirQuebras)
{
    return LimparTextoXML(retirarEspacos, texto, retirarAcentos, quebraLinha, substituirQuebras);
}

// Removes line breaks and the blanks next to tags. Blanks at the edges of a value go too: "<a> x
// </a>" becomes "<a>x</a>". Tabs are kept.
QString RemoverIdentacao(const QString& xml)
{
    QString r = xml;
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    QString anterior;
    // One pass takes only one blank from each side. Four blanks between two tags shrink to two,
    // then to none, and a third pass finds nothing to change and ends the loop.
    while (anterior != r) {
        anterior = r;
        r.replace(QLatin1String(" <"), QLatin1String("<"));
        r.replace(QLatin1String("> "), QLatin1String(">"));
    }
    return r;
}

// Ampersands and quotes are left alone, so entities already in the text are not escaped twice.
QString EscaparMenorMaior(const QString& texto)
{
    return QString(texto)
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

// Also turns "&quot;" back, which EscaparMenorMaior does not produce. "&amp;" stays, so "&amp;lt;"
// is unchanged.
QString ReverterEscapes(const QString& texto)
{
    return QString(texto)
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""));
}

QString IncluirCDATA(const QString& texto)
{
    return QStringLiteral("<![CDATA[") + texto + QStringLiteral("]]>");
}

// Only the markers go; what they enclosed is not escaped.
QString RemoverCDATA(const QString& texto)
{
    return QString(texto).remove(QLatin1String("<![CDATA[")).remove(QLatin1String("]]>"));
}

// Each prefix must include its colon: "tc" alone would also cut "<tcValor>" down to "<Valor>".
// Only element names change; xmlns declarations and attribute prefixes remain.
QString RemoverPrefixos(const QString& xml, const QStringList& prefixos)
{
    QString r = xml;
    for (const QString& p : prefixos) {
        r.replace(QLatin1Char('<') + p, QStringLiteral("<"));
        r.replace(QStringLiteral("</") + p, QStringLiteral("</"));
    }
    return r;
}

QString RemoverPrefixosDesnecessarios(const QString& xml)
{
    static const QStringList prefixos = { QStringLiteral("ns1:"), QStringLiteral("ns2:"), QStringLiteral("ns3:"),
        QStringLiteral("ns4:"), QStringLiteral("ns5:"), QStringLiteral("tc:"), QStringLiteral("ii:"),
        QStringLiteral("p1:"), QStringLiteral("nfse:"), QStringLiteral("m:") };
    return RemoverPrefixos(xml, prefixos);
}

QString NormatizarXmlRetorno(const QString& xml)
{
    QString r = xml;
    // Line feeds go first, so a "<br>" broken across lines is whole again when it is replaced by
    // ";".
    r.remove(QLatin1Char('\n'));
    r.replace(QLatin1String("<br >"), QLatin1String(";"));
    r.replace(QLatin1String("<br>"), QLatin1String(";"));
    // The doubly escaped "&amp;lt;" and "&amp;gt;" are deleted, not decoded.
    for (const char* removido : { "&#xD;", "&#xd;", "&amp;lt;", "&amp;gt;", "&#13;", "\t", "\r" })
        r.remove(QLatin1String(removido));
    return r;
}

QString AjustarTextoBooleano(const QString& texto)
{
    // Whatever is not "true" in some letter case gives "False", including "1" and empty text.
    return texto.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? QStringLiteral("True")
                                                                          : QStringLiteral("False");
}

QString ObterConteudoAtributo(const TDfxXmlAttribute* atributo)
{
    return atributo ? atributo->Content().trimmed() : QString();
}

// A null element counts as empty content: texts are empty, integers 0, dates and times null, and
// the logical type false.
QVariant ObterConteudoTag(const TDfxXmlNode* elemento, TDfxTipoCampo tipo)
{
    const QString texto = elemento ? elemento->Content().trimmed() : QString();
    using T = TDfxTipoCampo;
    switch (tipo) {
    case T::txTexto:
    case T::txDigitos:
    case T::txTextoBruto:
    case T::txNumeroTexto:
        return texto;
    case T::txInteiro:
        // Only the digits are converted, so a sign is lost, and a number beyond the range of int
        // gives 0.
        return int(Somente_Digitos(texto).toInt());
    case T::txInteiro64:
        return Somente_Digitos(texto).toLongLong();
    case T::txDec2:
    case T::txDec3:
    case T::txDec4:
    case T::txDec5:
    case T::txDec6:
    case T::txDec7:
    case T::txDec8:
    case T::txDec10:
        // The number of places in the type plays no part in reading; the text decides.
        return QVariant::fromValue(campo::decimalDeTexto(texto));
    case T::txHora:
        return texto.isEmpty() ? QTime() : horaDoTexto(texto, false);
    case T::txHoraCompacta:
        return texto.isEmpty() ? QTime() : horaDoTexto(texto, true);
    case T::txDataBR:
        return texto.isEmpty() ? QDateTime() : dataHoraDoTexto(texto, Leiaute::DiaMesAno);
    case T::txDataMesDiaAno:
        return texto.isEmpty() ? QDateTime() : dataHoraDoTexto(texto, Leiaute::MesDiaAno);
    // These types share one reader, since it tells compact from separated dates by itself. The
    // result is a QDateTime even for a pure date, unlike TLeitor::rCampo, which gives a QDate.
    case T::txData:
    case T::txDataHora:
    case T::txDataCompacta:
    case T::txDataLeitura:
        return texto.isEmpty() ? QDateTime() : dataHoraDoTexto(texto, Leiaute::AnoMesDia);
    case T::txLogico:
        return texto.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    // Reached only by a type without a case above.
    throw EDfxDFeException(
        QStringLiteral("Node <%1> com conteúdo inválido. %2").arg(elemento ? elemento->Name() : QString(), texto));
}

QString TipoAmbienteToStr(TDfxTipoAmbiente ambiente)
{
    // Any value other than taProducao is written as "2".
    return ambiente == TDfxTipoAmbiente::taProducao ? QStringLiteral("1") : QStringLiteral("2");
}

// Exact match without trimming: empty text or " 1" raises instead of falling back to an
// environment.
TDfxTipoAmbiente StrToTipoAmbiente(const QString& texto)
{
    if (texto == QLatin1String("1"))
        return TDfxTipoAmbiente::taProducao;
    if (texto == QLatin1String("2"))
        return TDfxTipoAmbiente::taHomologacao;
    throw EDfxDFeException(QStringLiteral("Valor string inválido para TDfxTipoAmbiente: %1").arg(texto));
}

} // namespace pellurix::dfe
