/*
 * Loads fiscal XML, narrows it group by group and converts leaf values, all by searching text.
 * CarregarArquivo fills Arquivo, rExtrai cuts a group out of the level above it and makes it the
 * current group, and rCampo and rAtributo read from that group. Level n has to be extracted before
 * level n + 1, and newly loaded text is seen only once rExtrai runs again from level 1. Two caches
 * follow the text: the tag index, renewed at the first field read after a group change, and a
 * continuation per level for reading items in sequence.
 */
#include "dfe/core/xml/Leitor.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/xml/CampoXML.h"
#include "shared/core/Decimal.h"
#include "shared/texto/Texto.h"

#include <QDateTime>
#include <QFile>

namespace pellurix::dfe {

namespace {
// Number at 1-based positions [inicio, inicio + tamanho) of the text; raises when they are not digits.
int parte(const QString& texto, int inicio, int tamanho, const QString& tag, bool opcional = false)
{
    const QString p = texto.mid(inicio - 1, tamanho);
    bool ok = false;
    const int n = p.toInt(&ok);
    // toInt alone would accept a sign, so "-1" is refused by the digit test. A piece cut short by
    // the end of the text still counts: the day of "2024-03-5" is "5".
    if (ok && Todos_Digitos(p) && !p.isEmpty())
        return n;
    if (opcional)
        return 0;
    throw EDfxDFeException(QStringLiteral("'%1' não é uma data ou hora válida (tag <%2>)").arg(texto, tag));
}

// 1-based starts of the parts within one layout, each two digits long but the year, which has
// four. A layout with zeros for the date may go only to hora, and one with zeros for the time only
// to data.
struct Posicoes {
    int ano, mes, dia, hora, minuto, segundo; // 0: absent
};

QDate data(const QString& c, const Posicoes& p, const QString& tag)
{
    // The digits may still form no real day, such as 2024-02-30, which isValid turns into an
    // exception naming the tag.
    const QDate d(parte(c, p.ano, 4, tag), parte(c, p.mes, 2, tag), parte(c, p.dia, 2, tag));
    if (!d.isValid())
        throw EDfxDFeException(QStringLiteral("'%1' não é uma data válida (tag <%2>)").arg(c, tag));
    return d;
}

QTime hora(const QString& c, const Posicoes& p, const QString& tag, bool segundoOpcional)
{
    const QTime t(parte(c, p.hora, 2, tag), parte(c, p.minuto, 2, tag), parte(c, p.segundo, 2, tag, segundoOpcional));
    if (!t.isValid())
        throw EDfxDFeException(QStringLiteral("'%1' não é uma hora válida (tag <%2>)").arg(c, tag));
    return t;
}

// Implied decimal places of a decimal type, used when FloatIsIntString is set. The -1 is not
// reached from rCampo, which calls this only for the types listed here.
int casasDoTipo(TTipoCampoXML tipo)
{
    switch (tipo) {
    case TTipoCampoXML::tcDec2:
        return 2;
    case TTipoCampoXML::tcDec3:
        return 3;
    case TTipoCampoXML::tcDec4:
        return 4;
    case TTipoCampoXML::tcDec5:
        return 5;
    case TTipoCampoXML::tcDec6:
        return 6;
    case TTipoCampoXML::tcDec7:
        return 7;
    case TTipoCampoXML::tcDec8:
        return 8;
    case TTipoCampoXML::tcDec10:
        return 10;
    default:
        return -1;
    }
}
} // namespace

void TLeitor::setGrupo(const QString& grupo)
{
    // The index holds views into the old group text, so it must be marked stale whenever m_grupo
    // changes; tagsDoGrupo then restarts it before its next use.
    m_grupo = grupo;
    m_tagsEmDia = false;
}

IndiceTags& TLeitor::tagsDoGrupo()
{
    if (!m_tagsEmDia) {
        m_tags.reiniciar(m_grupo);
        m_tagsEmDia = true;
    }
    return m_tags;
}

bool TLeitor::CarregarArquivo(const QString& nomeArquivo)
{
    QFile arquivo(nomeArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(nomeArquivo, arquivo.errorString()));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    QString r;
    // The extra twentieth leaves room for the CR added to lines that ended in LF alone, to spare
    // reallocations.
    r.reserve(texto.size() + texto.size() / 20);
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        r += linha;
        r += QLatin1String("\r\n");
    }
    // For "a\nb\n" the split yields "a", "b" and an empty piece, whose CR LF is taken off here.
    // "a\nb" has no such piece, so both files load as "a\r\nb\r\n".
    if (texto.endsWith(QLatin1Char('\n'))) // the last break ended the last line, it opened none
        r.chop(2);
    Arquivo = r;
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString& abertura, const QString& fechamento, int ocorrencia)
{
    if (nivel < 1 || nivel > 10)
        throw EDfxDFeException(QStringLiteral("Nível de leitura fora dos limites: %1").arg(nivel));
    m_niveis[0] = Arquivo;
    const QString inicio = aparar(abertura);
    // Without a closing name the opening one serves for both.
    const QString fim = aparar(fechamento).isEmpty() ? inicio : aparar(fechamento);
    const QString fechaTag = QStringLiteral("</") + fim + QLatin1Char('>');
    const QString fechaPrefixo = QStringLiteral("</") + fim + QLatin1Char(':');
    const QString& fonte = m_niveis[nivel - 1];
    const QStringView s(fonte);
    // Emptied before the search, so that each return without a result leaves no group current
    // instead of the previous one.
    setGrupo(QString());

    // Skip the groups before the one asked for. Reading items one by one (occurrence 1, 2, 3 ...)
    // continues from where the previous call stopped instead of skipping them all again.
    Continuacao& cont = m_continuacao[nivel];
    // Same buffer and same size mean the same text, without comparing characters. This holds
    // because cont.fonte keeps a share of that buffer, which can then be neither changed in place
    // nor reused. An earlier occurrence than the last one read starts over from the top.
    const bool continua = cont.fonte.constData() == fonte.constData() && cont.fonte.size() == fonte.size()
        && cont.fechamento == fechaTag && cont.ocorrencia >= 1 && cont.ocorrencia <= ocorrencia;
    int pulados = 0;
    qsizetype desde = 0;
    // After occurrence 1, a call for 2 starts with pulados = 1 and the position after the first
    // closing tag, so the loop below has nothing to skip. Asking for the same occurrence again
    // takes the other branch and returns to its starting position.
    if (continua && cont.ocorrencia < ocorrencia && cont.seguinte >= 0) {
        pulados = cont.ocorrencia; // the previous call found where its occurrence closed
        desde = cont.seguinte;
    } else if (continua) {
        pulados = cont.ocorrencia - 1;
        desde = cont.posicao;
    }
    for (; pulados < ocorrencia - 1 && desde >= 0; ++pulados) {
        const qsizetype p = s.indexOf(fechaTag, desde);
        desde = p < 0 ? -1 : p + fechaTag.size();
    }
    // Stored before the group is looked for, so a miss is remembered too: with desde at -1, later
    // occurrences in the same text return at once.
    cont = { fonte, fechaTag, ocorrencia, desde, -1 };
    if (desde < 0)
        return {};

    // Up to the closing tag of this occurrence (and the character after it).
    QStringView resto = s.mid(desde);
    // The closing tag is sought in full first, then as a prefix followed by ":". With neither, the
    // group runs to the end of the source text.
    qsizetype pFim = resto.indexOf(fechaTag);
    if (pFim >= 0)
        cont.seguinte = desde + pFim + fechaTag.size();
    else
        pFim = resto.indexOf(fechaPrefixo);
    if (pFim >= 0)
        resto.truncate(std::min(resto.size(), pFim + fim.size() + 4));

    // The first "<name>"; failing that the first "<name " (attributes), then "<name:".
    const QString prefixo = QLatin1Char('<') + inicio;
    qsizetype pInicio = -1;
    qsizetype comAtributos = -1;
    qsizetype comDoisPontos = -1;
    for (qsizetype p = resto.indexOf(prefixo); p >= 0 && p + prefixo.size() < resto.size();
         p = resto.indexOf(prefixo, p + 1)) {
        // The character after the name tells whole names from longer ones: "<det" also hits
        // "<detPag>", but "P" is none of the three accepted characters. The loop condition keeps
        // this read inside the text.
        const QChar seguinte = resto[p + prefixo.size()];
        if (seguinte == u'>') {
            pInicio = p;
            break;
        }
        if (seguinte == u' ' && comAtributos < 0)
            comAtributos = p;
        if (seguinte == u':' && comDoisPontos < 0)
            comDoisPontos = p;
    }
    if (pInicio < 0)
        pInicio = comAtributos >= 0 ? comAtributos : comDoisPontos;
    if (pInicio < 0)
        return {};
    resto = resto.mid(pInicio);
    // The closing found above is the first one after the opening too (the opening cannot lie inside it).
    if (pFim >= 0)
        resto.truncate(pFim - pInicio + fim.size() + 3);
    while (!resto.isEmpty() && resto.back().unicode() <= 32)
        resto.chop(1);

    // A fresh buffer, so the continuation of the next level no longer matches and its count starts
    // again inside the new group.
    m_niveis[nivel] = resto.toString();
    setGrupo(m_niveis[nivel]);
    return m_grupo;
}

// Finds the field's content between its tags, then converts it by type. A field that opens only
// after the stop tag reads as empty, which keeps a tag of the same name in a later sub-group from
// being taken for a missing one.
QVariant TLeitor::rCampo(TTipoCampoXML tipo, const QString& tag, const QString& tagParada)
{
    // Fields are matched without regard to letter case (a to z), by the index.
    const QStringView t = aparar(QStringView(tag));
    const QStringView parada = aparar(QStringView(tagParada));
    IndiceTags& tags = tagsDoGrupo();

    const qsizetype i = tags.abertura(t);
    qsizetype e = -1;
    if (!parada.isEmpty()) {
        e = tags.abertura(parada);
        if (e < 0)
            e = i;
    }
    if (e < 0) // no stop tag given, or neither it nor the plain opening tag found
        e = tags.fechamento(t);

    QStringView conteudo;
    // With neither opening nor closing tag both are -1 and the test passes, but the closing search
    // below fails and the content stays empty.
    if (e >= i) {
        qsizetype ini = 0;
        if (i >= 0)
            ini = i + t.size() + 2;
        else // the element carries attributes: its content follows the last ">" before the stop
            ini = e > 0 ? m_grupo.lastIndexOf(QLatin1Char('>'), e - 1) + 1 : 0;
        const qsizetype fimConteudo = tags.fechamento(t, ini);
        if (fimConteudo >= 0 && ini >= 0 && fimConteudo >= ini)
            conteudo = aparar(QStringView(m_grupo).mid(ini, fimConteudo - ini));
    }
    if (tipo == TTipoCampoXML::tcTexto)
        return DecodificarTextoXML(conteudo);
    const QString c = conteudo.toString();

    using T = TTipoCampoXML;
    switch (tipo) {
    case T::tcDigitos:
        return c;
    case T::tcInteiro:
    case T::tcInteiro64: {
        const QString digitos = Somente_Digitos(c); // a sign is lost, as the layouts have none
        // Empty content and numbers too large for the type both give 0: "3000000000" is 0 as
        // tcInteiro but is kept as tcInteiro64.
        return tipo == T::tcInteiro ? QVariant(digitos.toInt()) : QVariant(digitos.toLongLong());
    }
    case T::tcDec2:
    case T::tcDec3:
    case T::tcDec4:
    case T::tcDec5:
    case T::tcDec6:
    case T::tcDec7:
    case T::tcDec8:
    case T::tcDec10: {
        if (c.isEmpty())
            return QVariant::fromValue(Decimal());
        if (!FloatIsIntString)
            return QVariant::fromValue(campo::decimalDeTexto(c));
        const int casas = casasDoTipo(tipo);
        // Padding guarantees enough digits for the split. With two places "12345" becomes "123.45"
        // and "5" becomes "05", then ".05".
        const QString digitos = c.rightJustified(casas, QLatin1Char('0'));
        return QVariant::fromValue(
            campo::decimalDeTexto(digitos.left(digitos.size() - casas) + QLatin1Char('.') + digitos.right(casas)));
    }
    case T::tcData:
    case T::tcDataHora:
    case T::tcHora:
    case T::tcDataCompacta:
    case T::tcHoraCompacta:
    case T::tcDataBR:
    case T::tcDataHoraCompacta:
    case T::tcDataDDMMAAAA:
        break;
    default:
        // Raised for unsupported types even when the tag is absent.
        throw EDfxDFeException(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(maiusculas(t.toString()), c));
    }

    // Checked before any position is read, since parte would raise on empty text. The null value
    // has the type the caller expects for the field.
    if (c.isEmpty()) {
        if (tipo == T::tcHora || tipo == T::tcHoraCompacta)
            return QTime();
        if (tipo == T::tcDataHora || tipo == T::tcDataHoraCompacta)
            return QDateTime();
        return QDate();
    }
    const QString nome = maiusculas(t.toString()); // as the messages name the tag
    switch (tipo) {
    case T::tcData:
        // Only the digits are checked, not the separators, so "2024/03/15" reads like
        // "2024-03-15".
        return data(c, { 1, 6, 9, 0, 0, 0 }, nome);
    case T::tcDataCompacta:
        return data(c, { 1, 5, 7, 0, 0, 0 }, nome);
    case T::tcDataBR:
        return data(c, { 7, 4, 1, 0, 0, 0 }, nome);
    case T::tcDataDDMMAAAA:
        return data(c, { 5, 3, 1, 0, 0, 0 }, nome);
    case T::tcHora:
        return hora(c, { 0, 0, 0, 1, 4, 7 }, nome, false);
    case T::tcHoraCompacta:
        return hora(c, { 0, 0, 0, 1, 3, 5 }, nome, false);
    case T::tcDataHoraCompacta: {
        const Posicoes p { 1, 5, 7, 9, 11, 13 };
        return QDateTime(data(c, p, nome), hora(c, p, nome, false));
    }
    default:
        break;
    }
    // tcDataHora: ISO, or day first with "T", a blank or nothing between date and time. Anything after
    // the seconds (a fraction, an offset such as -03:00) is ignored: the value is the local time written.
    Posicoes p { 1, 6, 9, 12, 15, 18 };
    if (c.contains(QLatin1Char('/'))) {
        // "15/03/2024 10:20:30" has its separator at index 10 and the hour at position 12; with
        // nothing between them the hour is at 11. A date alone gives a null separator, and hora
        // then raises because the hour is missing.
        const QChar separador = c.size() > 10 ? c[10] : QChar();
        p = (separador == u'T' || separador == u' ') ? Posicoes { 7, 4, 1, 12, 15, 18 }
                                                     : Posicoes { 7, 4, 1, 11, 14, 17 };
    }
    // Only here may the seconds be missing; they then count as 0.
    return QDateTime(data(c, p, nome), hora(c, p, nome, true));
}

QString TLeitor::rCampoCNPJCPF(const QString& tagParada)
{
    // CNPJ wins when both are present; CPF is read only when CNPJ is absent or blank, under the
    // same stop tag.
    const QString cnpj = rCampo(TTipoCampoXML::tcTexto, QStringLiteral("CNPJ"), tagParada).toString();
    if (!aparar(cnpj).isEmpty())
        return cnpj;
    return rCampo(TTipoCampoXML::tcTexto, QStringLiteral("CPF"), tagParada).toString();
}

QString TLeitor::rAtributo(const QString& atributo, const QString& elemento)
{
    const QString a = aparar(atributo);
    const QString e = aparar(elemento);
    if (a.isEmpty())
        return {};
    // Finds the attribute from a position on, with exact letter case: "name=" first, then "name "
    // for a blank before the equals sign. The length is the same for each search, so a repeated
    // search needs only the new position.
    const auto procurar = [&](qsizetype desde) -> std::pair<qsizetype, qsizetype> {
        if (a.endsWith(QLatin1Char('=')))
            return { m_grupo.indexOf(a, desde), a.size() };
        qsizetype p = m_grupo.indexOf(a + QLatin1Char('='), desde);
        if (p < 0)
            p = m_grupo.indexOf(a + QLatin1Char(' '), desde);
        return { p, a.size() };
    };
    auto [pos, tamanho] = procurar(0);
    if (!e.isEmpty()) {
        const qsizetype pElemento = m_grupo.indexOf(e);
        // The match lies before the element, so it belongs to something earlier and the search is
        // repeated from the element on.
        if (pElemento >= 0 && pElemento > pos)
            pos = procurar(pElemento).first;
    }
    if (pos < 0)
        return {};
    const QString resto = aparar(m_grupo.mid(pos + tamanho));
    const qsizetype dupla = resto.indexOf(QLatin1Char('"'));
    const qsizetype simples = resto.indexOf(QLatin1Char('\''));
    QChar aspa = QLatin1Char('"');
    // The quote that comes first opens the value, so the other kind may appear inside it.
    if (dupla < 0 || (simples >= 0 && simples < dupla))
        aspa = QLatin1Char('\'');
    const qsizetype abre = resto.indexOf(aspa);
    if (abre < 0)
        return {};
    const QString depois = aparar(resto.mid(abre + 1));
    const qsizetype fecha = depois.indexOf(aspa);
    // No closing quote and an empty value both give an empty text.
    if (fecha <= 0)
        return {};
    return DecodificarTextoXML(depois.left(fecha));
}

} // namespace pellurix::dfe
