/*
 * Finds opening and closing tags by name, indexing the text as it goes so that later searches need
 * not read it again. procurar follows the chain of occurrences already known and, failing that,
 * walks on from m_lido, handing each tag it meets to registrar. m_tags holds the tags in text
 * order, and m_baldes leads from a name to the first of its chain. The text is held as a view, so
 * it must stay alive and unchanged until the next reiniciar.
 */
#include "dfe/core/xml/IndiceTags.h"

#include "shared/texto/Texto.h"

#include <QString>
#include <algorithm>

namespace pellurix::dfe {

namespace {
char16_t maiuscula(char16_t c)
{
    // Only a to z are folded; accented letters must match exactly.
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

bool mesmoNome(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (maiuscula(a[i].unicode()) != maiuscula(b[i].unicode()))
            return false;
    return true;
}

std::size_t espalhar(bool fecha, QStringView nome)
{
    // FNV-1a over the UTF-16 units in capitals: tag names are short, a plain hash is the cheapest here.
    std::size_t h = fecha ? 0x9e3779b97f4a7c15ULL : 0xcbf29ce484222325ULL;
    for (const QChar c : nome) {
        h ^= maiuscula(c.unicode());
        h *= 0x100000001b3ULL;
    }
    // balde uses only the low bits of the hash, so the high ones are mixed into them.
    return h ^ (h >> 29);
}
} // namespace

void IndiceTags::reiniciar(QStringView texto)
{
    m_texto = texto;
    m_lido = 0;
    m_tags.clear();
    // The buckets hold indices into m_tags and must be emptied along with it. Their number is kept
    // for the next text.
    std::fill(m_baldes.begin(), m_baldes.end(), -1);
    m_nomes = 0;
}

qsizetype IndiceTags::abertura(QStringView nome, qsizetype desde)
{
    // "<" + "/x" + ">" is a closing tag, kept by its name after "/".
    if (nome.startsWith(u'/'))
        return procurar(true, nome.mid(1), desde);
    return procurar(false, nome, desde);
}

qsizetype IndiceTags::fechamento(QStringView nome, qsizetype desde)
{
    return procurar(true, nome, desde);
}

// Gives the bucket of the name, or the free one where it belongs. The size is a power of two, so
// the mask acts as a remainder, and the probing ends because registrar keeps at least half of the
// buckets free. The reference dies when the table grows.
int32_t& IndiceTags::balde(bool fecha, QStringView nome)
{
    if (m_baldes.empty())
        m_baldes.assign(64, -1);
    const std::size_t mascara = m_baldes.size() - 1;
    for (std::size_t i = espalhar(fecha, nome) & mascara;; i = (i + 1) & mascara) {
        int32_t& b = m_baldes[i];
        if (b < 0)
            return b;
        const Tag& t = m_tags[std::size_t(b)];
        if (t.fecha == fecha && mesmoNome(t.nome, nome))
            return b;
    }
}

void IndiceTags::ampliarBaldes()
{
    std::vector<int32_t> antigos(m_baldes.size() * 2, -1);
    // After the swap balde probes the new, empty table, while the old indices are read from
    // antigos. The chains in m_tags are untouched.
    antigos.swap(m_baldes);
    for (const int32_t b : antigos)
        if (b >= 0)
            balde(m_tags[std::size_t(b)].fecha, m_tags[std::size_t(b)].nome) = b;
}

void IndiceTags::registrar(bool fecha, QStringView nome, qsizetype posicao)
{
    const auto indice = int32_t(m_tags.size());
    // Added before a reference into m_tags is taken, since growth may move the elements.
    m_tags.push_back({ nome, fecha, posicao, -1, indice });
    int32_t& primeira = balde(fecha, nome);
    if (primeira >= 0) {
        Tag& cabeca = m_tags[std::size_t(primeira)];
        // Only the head of a chain keeps ultima up to date, which lets a repeated tag be added
        // without walking the chain.
        m_tags[std::size_t(cabeca.ultima)].proxima = indice;
        cabeca.ultima = indice;
        return;
    }
    primeira = indice;
    // With 64 buckets the 33rd distinct name doubles the table.
    if (++m_nomes * 2 > m_baldes.size())
        ampliarBaldes();
}

qsizetype IndiceTags::procurar(bool fecha, QStringView nome, qsizetype desde)
{
    // A name holding an angle bracket can match no indexed tag, so the whole text is searched
    // instead, at the cost of copying it in capitals.
    if (nome.contains(u'<') || nome.contains(u'>')) {
        QString tag = fecha ? QStringLiteral("</") : QStringLiteral("<");
        tag += nome;
        tag += QLatin1Char('>');
        return maiusculas(m_texto.toString()).indexOf(maiusculas(tag), desde);
    }
    // The chain runs in text order, so the first position not before desde is the nearest.
    for (int32_t i = balde(fecha, nome); i >= 0; i = m_tags[std::size_t(i)].proxima)
        if (m_tags[std::size_t(i)].posicao >= desde)
            return m_tags[std::size_t(i)].posicao;
    // Not in the part walked so far: walk on, indexing every tag met, until it turns up.
    const qsizetype tamanho = m_texto.size();
    const QChar* const t = m_texto.data();
    while (m_lido < tamanho) {
        const qsizetype inicio = m_texto.indexOf(u'<', m_lido);
        if (inicio < 0) {
            m_lido = tamanho;
            break;
        }
        qsizetype fim = inicio + 1;
        while (fim < tamanho && t[fim] != u'<' && t[fim] != u'>')
            ++fim;
        if (fim == tamanho) {
            m_lido = tamanho;
            break;
        }
        if (t[fim] == u'<') { // "<" with no ">" before the next "<": not a tag
            m_lido = fim;
            continue;
        }
        m_lido = fim + 1;
        const bool deFechamento = inicio + 1 < fim && t[inicio + 1] == u'/';
        const qsizetype de = inicio + (deFechamento ? 2 : 1);
        // The name is everything up to ">", attributes included: <det nItem="1"> is indexed as det
        // nItem="1" and is not found under det.
        const QStringView conteudo = m_texto.mid(de, fim - de);
        // Recorded even when it is the tag sought, because m_lido has already moved past it.
        registrar(deFechamento, conteudo, inicio);
        if (deFechamento == fecha && inicio >= desde && mesmoNome(conteudo, nome))
            return inicio;
    }
    return -1;
}

} // namespace pellurix::dfe
