/*
 * Finds the access key of an NF-e from its number by searching the stored XML files. The
 * constructor lists the candidates by name and sorts them by write date; a lookup jumps to the
 * start of its date window and opens files in turn until the number matches. What each file said
 * is kept for the life of the object, so one object should serve a whole run of lookups.
 * Localiza_Chave_NFe_Por_Numero builds a new one, and lists the folders again, on each call.
 */
#include "shared/fiscal/ChavesNFePorNumero.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/texto/Texto.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace pellurix {

namespace {

// "<44-digit key>-nfe.xml": the stored form of a signed NF-e.
constexpr int kTamanhoNomeXmlNFe = 52;

// Lets "000123" match an nNF of "123". One digit is always left, so "000" gives "0"; text without
// digits gives an empty string.
QString semZerosAEsquerda(const QString& numero)
{
    QString n = Somente_Digitos(numero);
    while (n.size() > 1 && n.front() == QLatin1Char('0'))
        n.remove(0, 1);
    return n;
}

// The text of <interna> inside the first <externa ...> ... </externa>; empty when either is missing. Read on
// the bytes: thousands of stored files are searched in one generation.
QByteArray valorDentro(const QByteArray& xml, const QByteArray& externa, const QByteArray& interna)
{
    // The opening tag is sought without its ">" so that attributes such as Id or versao are
    // accepted. The end is found first, so that an element of the same name after the outer one is
    // not taken.
    const qsizetype inicio = xml.indexOf('<' + externa);
    const qsizetype fim = inicio < 0 ? -1 : xml.indexOf("</" + externa + '>', inicio);
    if (fim < 0)
        return {};
    const QByteArray abre = '<' + interna + '>';
    const qsizetype valor = xml.indexOf(abre, inicio);
    if (valor < 0 || valor > fim)
        return {};
    const qsizetype fecha = xml.indexOf("</" + interna + '>', valor);
    return fecha < 0 || fecha > fim ? QByteArray() : xml.mid(valor + abre.size(), fecha - valor - abre.size());
}

// Text in another form gives an invalid date, for which procura finds nothing; a bad emission date
// still leaves the search by period.
QDate dataChavesNFePorNumero(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

ChavesNFePorNumero::ChavesNFePorNumero(const QString& pastaNFeLog20, const QString& cnpjEmitente)
{
    const QString cnpj = Somente_Digitos(cnpjEmitente);
    // Without this return every file name would pass the filter below, since contains() is true
    // for an empty string.
    if (cnpj.isEmpty())
        return;
    QDirIterator it(plataforma::caminhoLocal(pastaNFeLog20), { QStringLiteral("*.xml"), QStringLiteral("*.XML") },
        QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // 44 characters of key and 8 of "-nfe.xml" make 52, so the cancellation events kept beside
        // the notes ("-caneve.xml", 55 in all) drop out by length.
        if (info.fileName().size() == kTamanhoNomeXmlNFe && info.fileName().contains(cnpj))
            m_arquivos.append({ info.filePath(), info.lastModified().date() });
    }
    // procura's binary search depends on this order. The stable sort keeps files of the same day
    // in the order they were listed.
    std::stable_sort(m_arquivos.begin(), m_arquivos.end(),
        [](const Arquivo& a, const Arquivo& b) { return a.gravacao < b.gravacao; });
}

// The reference points into m_lidos, and a later insertion may move the entries: use it before
// asking for another file.
const ChavesNFePorNumero::Conteudo& ChavesNFePorNumero::conteudo(const QString& caminho)
{
    auto it = m_lidos.find(caminho);
    if (it != m_lidos.end())
        return it.value();
    Conteudo c;
    QFile f(caminho);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray xml = f.readAll();
        const auto dentro = [&xml](const QByteArray& externa, const QByteArray& interna) {
            return QString::fromUtf8(valorDentro(xml, externa, interna)).trimmed();
        };
        const bool autorizada = dentro("infProt", "xMotivo").toUpper() == QLatin1String("AUTORIZADO O USO DA NF-E")
            && dentro("infProt", "tpAmb") == QLatin1String("1");
        if (autorizada) {
            c.numero = semZerosAEsquerda(dentro("infNFe", "nNF"));
            c.chave = dentro("infProt", "chNFe");
        }
    }
    // Unreadable and unauthorised files are stored too, with an empty number, so they are not
    // opened again.
    return m_lidos.insert(caminho, c).value();
}

ChavesNFePorNumero::Achada ChavesNFePorNumero::procura(const QDate& de, const QDate& ate, const QString& numero)
{
    if (!de.isValid() || !ate.isValid())
        return {};
    auto it = std::lower_bound(
        m_arquivos.cbegin(), m_arquivos.cend(), de, [](const Arquivo& a, const QDate& d) { return a.gravacao < d; });
    // Both ends of the window count, and the earliest written match wins.
    for (; it != m_arquivos.cend() && it->gravacao <= ate; ++it) {
        const Conteudo& c = conteudo(it->caminho);
        if (!c.numero.isEmpty() && c.numero == numero)
            return { c.chave, it->caminho };
    }
    return {};
}

ChavesNFePorNumero::Achada ChavesNFePorNumero::arquivo(
    const QDate& emissao, const QString& numero, const QDate& inicioPeriodo, const QDate& fimPeriodo)
{
    const QString procurado = semZerosAEsquerda(numero);
    if (procurado.isEmpty())
        return {};
    // A note issued on the 10th is sought in files written from the 10th to the 13th; the period
    // is searched only when those give no key.
    const Achada achada = procura(emissao, emissao.addDays(3), procurado);
    return achada.chave.isEmpty() ? procura(inicioPeriodo, fimPeriodo, procurado) : achada;
}

QString ChavesNFePorNumero::chave(
    const QDate& emissao, const QString& numero, const QDate& inicioPeriodo, const QDate& fimPeriodo)
{
    return arquivo(emissao, numero, inicioPeriodo, fimPeriodo).chave;
}

ChavesNFePorNumero ChavesNFePorNumero::daFilial(int filial)
{
    // Joined without a separator, so sPastaSistema has to end with its own.
    return ChavesNFePorNumero(sessao().sPastaSistema + QStringLiteral("NFe\\Log20"),
        Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), QString::number(filial)));
}

void Localiza_Chave_NFe_Por_Numero(const QString& dataEmissao, const QString& numero, const QString& inicioPeriodo,
    QString& chave, const QString& fimPeriodo, int filial)
{
    chave = ChavesNFePorNumero::daFilial(filial).chave(dataChavesNFePorNumero(dataEmissao), numero,
        dataChavesNFePorNumero(inicioPeriodo), dataChavesNFePorNumero(fimPeriodo));
}

} // namespace pellurix
