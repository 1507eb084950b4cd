/*
 * Text routines for padding, filtering, removing, replacing and extracting, built on a few small
 * helpers. Most take a text and return a new one, leaving the argument alone; several are other
 * names for the same routine. Case changes and letter tests cover only A to Z, so accented letters
 * pass through the case routines unchanged. Padding goes through one left and one right routine,
 * and most filters through a single loop that takes the test as a parameter.
 */
#include "shared/texto/Texto.h"

#include <algorithm>

namespace pellurix {

namespace {
const QChar kBrancoTexto = QLatin1Char(' ');

// Copy of Delphi's Copy(s, 1, n): a negative count gives an empty text.
QString primeiros(const QString& texto, int n)
{
    return n <= 0 ? QString() : texto.left(n);
}

QString repetido(const QString& texto, int vezes)
{
    return vezes <= 0 ? QString() : texto.repeated(vezes);
}

// Keeps the order of the characters the test accepts. The full length is reserved up front, so the
// text does not grow step by step.
template <typename Pred> QString filtrado(const QString& texto, Pred manter)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (manter(c))
            r.append(c);
    return r;
}

// Accented letters are not letters here, so the filter for letters drops them.
bool ehLetra(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}
} // namespace

// Cuts blanks and all control characters (codes up to 32) at both ends, tabs and line ends
// included. The result is a view into the caller's text and is valid only while that text lives.
// For an all-blank text the start reaches the end and the result is empty.
QStringView aparar(QStringView texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString aparar(const QString& texto)
{
    // Comparing sizes is enough, because the trimmed view is always a part of the same text.
    const QStringView aparado = aparar(QStringView(texto));
    // Nothing trimmed: the same shared text, no copy.
    return aparado.size() == texto.size() ? texto : aparado.toString();
}

// Changes one character for one, so positions in the result are valid in the original; the marker
// search below relies on that.
QString maiusculas(const QString& texto)
{
    // A text already in capitals is the same shared text, no copy (tags and codes mostly are).
    const auto primeira
        = std::find_if(texto.begin(), texto.end(), [](QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; });
    if (primeira == texto.end())
        return texto;
    QString r = texto;
    // The iterator found above belongs to the original text, so its place is carried over as an
    // offset: for "NFe" the work starts at index 2.
    for (auto c = r.begin() + (primeira - texto.begin()); c != r.end(); ++c)
        if (c->unicode() >= u'a' && c->unicode() <= u'z')
            *c = QChar(c->unicode() - 32);
    return r;
}

QString minusculas(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

// ---- Padding ----

QString Completa_Zeros_Esquerda(const QString& texto, int largura)
{
    return Completa_Esquerda(QStringLiteral("0"), texto, largura);
}

QString Completa_Espacos_Esquerda(const QString& texto, int largura)
{
    return Completa_Esquerda(QStringLiteral(" "), texto, largura);
}

QString Alinha_Direita(const QString& texto, int largura)
{
    return Completa_Espacos_Esquerda(texto, largura);
}

QString Completa_Espacos_Direita(const QString& texto, int largura)
{
    return Completa_Direita(QStringLiteral(" "), texto, largura);
}

QString Alinha_Esquerda(const QString& texto, int largura)
{
    return Completa_Espacos_Direita(texto, largura);
}

// The result has exactly the given width: "123" in 5 with "0" gives "00123", and "123456" in 5 is
// cut to "12345". The filler should be a single character, since the cut falls at the right end,
// where the text stands.
QString Completa_Esquerda(const QString& preenchimento, const QString& texto, int largura)
{
    return primeiros(repetido(preenchimento, largura - int(texto.size())) + texto, largura);
}

// A longer filler is cut at the width: "X" filled with "ab" to 4 gives "Xaba". A text wider than
// the field loses its end.
QString Completa_Direita(const QString& preenchimento, const QString& texto, int largura)
{
    return primeiros(texto + repetido(preenchimento, largura - int(texto.size())), largura);
}

QString Preenche_Direita(const QString& texto, const QString& preenchimento, int largura)
{
    return Completa_Direita(preenchimento, texto, largura);
}

// An odd blank goes to the right: "abc" in 6 gives one blank before and two after. Unlike the
// padding routines, a text that is too long is returned whole.
QString Centraliza_Espacos(const QString& texto, int largura)
{
    const int falta = largura - int(texto.size());
    if (falta <= 0)
        return texto;
    const QString metade(falta / 2, kBrancoTexto);
    return metade + texto + metade + (falta % 2 ? QStringLiteral(" ") : QString());
}

QString Centraliza_Texto(const QString& texto, int largura)
{
    return Centraliza_Espacos(texto, largura);
}

QString Repete_Texto(const QString& texto, int vezes)
{
    return repetido(texto, vezes);
}

// ---- Filters ----

QString Somente_Digitos(const QString& texto)
{
    return filtrado(texto, ehDigito);
}

QString Extrai_Digitos(const QString& texto)
{
    return Somente_Digitos(texto);
}

// A text without digits counts as "0": "abc" in 3 gives "000". A width of zero or less means no
// padding; with a width, extra digits are cut at the right, so "123456" in 4 gives "1234".
QString Somente_Numeros_Zeros(const QString& texto, int largura)
{
    QString r = Somente_Digitos(texto);
    if (r.isEmpty())
        r = QStringLiteral("0");
    return largura > 0 ? Completa_Zeros_Esquerda(r, largura) : r;
}

// Only a blank starts a new word, so "ana-maria SOUZA" becomes "Ana-maria Souza". An accented
// first letter stays as it is but still uses up the start of the word.
QString Primeiras_Maiusculas(const QString& texto)
{
    QString resultado = texto;
    bool inicioDePalavra = true;
    for (QChar& c : resultado) {
        const char16_t u = c.unicode();
        if (inicioDePalavra && u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - u'a' + u'A'));
        else if (!inicioDePalavra && u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u - u'A' + u'a'));
        inicioDePalavra = u == u' ';
    }
    return resultado;
}

QString Somente_Letras(const QString& texto)
{
    return filtrado(texto, ehLetra);
}

QString Extrai_Numeros_e_Virgula(const QString& texto)
{
    return filtrado(texto, [](QChar c) { return ehDigito(c) || c == QLatin1Char(','); });
}

// Differs from the next routine only on an empty text, which is refused here and accepted there.
bool Somente_Numeros(const QString& texto)
{
    return !texto.isEmpty() && Todos_Digitos(texto);
}

bool Todos_Digitos(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), ehDigito);
}

// A text of blanks alone is trimmed to nothing and therefore accepted.
bool Texto_So_Digitos(const QString& texto)
{
    return Todos_Digitos(aparar(texto));
}

// Blanks are ignored wherever they stand, so "- 12" passes, while "1-2" fails because a sign may
// only come first. An empty text counts as valid, and that test must come before the first
// character is read.
bool E_Inteiro_Com_Sinal(const QString& texto)
{
    const QString s = Retira_Espacos(texto);
    if (s.isEmpty())
        return true;
    if (!ehDigito(s[0]) && s[0] != QLatin1Char('+') && s[0] != QLatin1Char('-'))
        return false;
    return std::all_of(s.begin() + 1, s.end(), ehDigito);
}

bool Somente_Digitos_Lista(const QString& texto)
{
    static const QString lista = QStringLiteral("|0|1|2|3|4|5|6|7|8|9|");
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return Esta_Na_Lista(QString(c), lista); });
}

// ---- Removers ----

QString Retira_Espacos(const QString& texto)
{
    // Removes only the blank itself; tabs and line ends stay.
    return filtrado(texto, [](QChar c) { return c != kBrancoTexto; });
}

QString Remove_Espacos_Esquerda(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == kBrancoTexto)
        ++i;
    return texto.mid(i);
}

QString Remove_Espacos_Direita(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == kBrancoTexto)
        --n;
    return texto.left(n);
}

// A text made only of zeros comes back empty.
QString Retira_Zeros_Esquerda(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == QLatin1Char('0'))
        ++i;
    return texto.mid(i);
}

// Trimming happens only when there was a point to remove: " 1.5 " gives "15", but " 15 " keeps its
// blanks.
QString Remove_Pontos(const QString& texto)
{
    if (!texto.contains(QLatin1Char('.')))
        return texto;
    return aparar(filtrado(texto, [](QChar c) { return c != QLatin1Char('.'); }));
}

QString Remove_Virgulas(const QString& texto)
{
    if (!texto.contains(QLatin1Char(',')))
        return texto;
    return aparar(filtrado(texto, [](QChar c) { return c != QLatin1Char(','); }));
}

QString Remove_Virgulas_Pontos_Barras(const QString& texto)
{
    return filtrado(
        texto, [](QChar c) { return c != QLatin1Char(',') && c != QLatin1Char('.') && c != QLatin1Char('/'); });
}

// Anything but exactly one character leaves the text unchanged.
QString Remove_Caractere(const QString& texto, const QString& caractere)
{
    if (caractere.size() != 1)
        return texto;
    const QChar alvo = caractere[0];
    return filtrado(texto, [alvo](QChar c) { return c != alvo; });
}

QString Remove_Texto(const QString& parte, const QString& texto)
{
    if (parte.isEmpty())
        return texto;
    QString r = texto;
    // Every occurrence has the length of the part, so the first one to start is also the first to end:
    // after a removal only an occurrence that crosses the cut can be new, and the search resumes there.
    qsizetype de = 0;
    qsizetype i;
    while ((i = r.indexOf(parte, de)) >= 0) {
        r.remove(i, parte.size());
        // Stepping back by the part's length less one catches a match formed by the cut: removing
        // "ab" from "aabb" cuts at 1, leaves "ab", resumes at 0 and ends empty.
        de = std::max<qsizetype>(0, i - parte.size() + 1);
    }
    return r;
}

QString Remove_Pontuacao(const QString& texto)
{
    static const QString lista = QStringLiteral("./\\,; :()-+^~");
    return filtrado(texto, [](QChar c) { return !lista.contains(c); });
}

QString Remove_Textos(const QString& texto, const QStringList& lista)
{
    if (texto.isEmpty())
        return texto;
    QStringList ordem = lista;
    // The list is sorted by rising length and walked backwards, so longer parts go first. With "A"
    // and "AB", the text "ABC" becomes "C"; taking "A" first would leave "BC".
    std::stable_sort(
        ordem.begin(), ordem.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    QString r = texto;
    for (auto it = ordem.crbegin(); it != ordem.crend(); ++it) {
        if (it->isEmpty())
            continue;
        // The search resumes at the cut without stepping back, so a match formed by the removal
        // itself stays: "aabb" without "ab" gives "ab".
        qsizetype i = 0;
        while ((i = r.indexOf(*it, i)) >= 0)
            r.remove(i, it->size());
    }
    return r;
}

QString Troca_Texto(const QString& texto, const QString& antigo, const QString& novo)
{
    // An empty search text would match at every position and scatter the new text through the
    // whole string.
    if (antigo.isEmpty())
        return texto;
    QString r = texto;
    return r.replace(antigo, novo, Qt::CaseSensitive);
}

QString Troca_Barras_Por_Hifen(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('-');
    return r;
}

QString Troca_Especiais_Por_Ponto(const QString& texto)
{
    static const QString lista = QStringLiteral(u"/\\;:()+ªº^~");
    QString r = texto;
    for (QChar& c : r)
        if (lista.contains(c))
            c = QLatin1Char('.');
    return r;
}

// The trimmed copy serves only for the test; a text with content comes back with its outer blanks.
QString Zero_Se_Vazio(const QString& texto)
{
    return aparar(texto).isEmpty() ? QStringLiteral("0") : texto;
}

QString Vazio_Para_Zero(const QString& texto)
{
    return Zero_Se_Vazio(texto);
}

// ---- Extraction and lists ----

QString Copia_Apos_Marcador(const QString& texto, const QString& marcadorInicio, const QString& marcadorFim)
{
    if (marcadorInicio.isEmpty())
        return {};
    // The search runs on the capitalised copy and the result is cut from the original, which keeps
    // its own case.
    const QString alto = maiusculas(texto);
    const qsizetype achado = alto.indexOf(maiusculas(marcadorInicio));
    if (achado < 0 || marcadorFim.isEmpty())
        return {};
    const QString fim = maiusculas(marcadorFim);
    const qsizetype inicio = achado + marcadorInicio.size();
    qsizetype i = inicio;
    // Without an end marker the copy runs to the end of the text. For "<cod>12</COD>" with "<COD>"
    // and "</cod>", the start is 5, the loop stops at 7 and the result is "12".
    while (i < texto.size() && QStringView(alto).mid(i, fim.size()) != fim)
        ++i;
    return texto.mid(inicio, i - inicio);
}

QString Texto_Apos_Ultimo_Ponto(const QString& texto)
{
    // "a.tar.gz" gives "gz"; a text ending in a point gives an empty one.
    const qsizetype i = texto.lastIndexOf(QLatin1Char('.'));
    return i < 0 ? texto : texto.mid(i + 1);
}

void Concatena_Com_Separador(const QString& item, QString& lista, const QString& separador)
{
    // An empty list takes the item without a separator, so no separator stands in front.
    lista = lista.isEmpty() ? item : lista + separador + item;
}

QString Texto_Entre_Pipes(const QString& texto)
{
    // Only the first two bars count: "a|b|c|d" gives "b". Fewer than two give an empty text.
    const qsizetype a = texto.indexOf(QLatin1Char('|'));
    if (a < 0)
        return {};
    const qsizetype b = texto.indexOf(QLatin1Char('|'), a + 1);
    return b < 0 ? QString() : texto.mid(a + 1, b - a - 1);
}

bool Esta_Na_Lista(const QString& item, const QString& lista)
{
    // Each occurrence of the item is looked at for the same bar on both sides, without building "|item|":
    // the NF-e filling asks this several times per item.
    const QChar quebrada(0x00A6);
    const QChar barra = QLatin1Char('|');
    // For "1" in "|10|1|", the match at 1 is followed by "0" and rejected, and the one at 4 has a
    // bar on both sides. Going on from the next character is what reaches it.
    for (qsizetype i = lista.indexOf(item); i >= 0; i = lista.indexOf(item, i + 1)) {
        const qsizetype fim = i + item.size();
        // An item at either edge of the list lacks a bar on that side and does not count; the test
        // also keeps the two reads below within the text.
        if (i == 0 || fim >= lista.size())
            continue;
        const QChar antes = lista.at(i - 1);
        if ((antes == barra || antes == quebrada) && lista.at(fim) == antes)
            return true;
    }
    return false;
}

} // namespace pellurix
