#include "platform/Caminhos.h"

#include "platform/EstadoArquivo.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace pellurix::plataforma {

namespace {
QString& raizDefinida()
{
    static QString raiz;
    return raiz;
}

// The length of the drive a path starts with ("C:" or "C:/"), its letter first; 0 when it starts with none. Every
// path of every log line and document passes here: a plain look at three characters, not a pattern match.
qsizetype tamanhoDaUnidade(const QString& texto)
{
    const auto letra = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    if (texto.size() < 2 || texto[1] != QLatin1Char(':') || !letra(texto[0]))
        return 0;
    return texto.size() > 2 && texto[2] == QLatin1Char('/') ? 3 : 2;
}

constexpr QDir::Filters kTodasAsEntradas = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

#ifdef Q_OS_UNIX
using PastaAberta = std::unique_ptr<DIR, int (*)(DIR*)>;

PastaAberta abrirPasta(const QString& pasta)
{
    return PastaAberta(opendir(QFile::encodeName(pasta).constData()), closedir);
}

bool pontoOuPontoPonto(const char* nome)
{
    return nome[0] == '.' && (nome[1] == 0 || (nome[1] == '.' && nome[2] == 0));
}

bool linkParaNada(const PastaAberta& pastaAberta, const dirent* entrada)
{
    if (entrada->d_type != DT_LNK && entrada->d_type != DT_UNKNOWN)
        return false;
    const int descritor = dirfd(pastaAberta.get());
    struct stat dados {};
    const bool link = entrada->d_type == DT_LNK
        || (fstatat(descritor, entrada->d_name, &dados, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(dados.st_mode));
    return link && fstatat(descritor, entrada->d_name, &dados, 0) != 0;
}
#endif

// The names of every entry of pasta but "." and ".." (none when there is no such folder), unsorted; a link to
// nothing is left out when asked. The folders that keep every document and exchange hold thousands of entries: read
// straight from the system, such a folder costs a small part of what a file information per entry (QDirIterator) did.
QStringList entradasDaPasta(const QString& pasta, bool semLinksParaNada)
{
    QStringList nomes;
#ifdef Q_OS_UNIX
    const PastaAberta pastaAberta = abrirPasta(pasta);
    if (!pastaAberta)
        return nomes;
    while (const dirent* entrada = readdir(pastaAberta.get())) {
        if (pontoOuPontoPonto(entrada->d_name) || (semLinksParaNada && linkParaNada(pastaAberta, entrada)))
            continue;
        nomes << QFile::decodeName(entrada->d_name);
    }
#else
    for (QDirIterator entradas(pasta, kTodasAsEntradas); entradas.hasNext();) {
        entradas.next();
        if (!semLinksParaNada || !entradas.fileInfo().isSymLink() || entradas.fileInfo().exists())
            nomes << entradas.fileName();
    }
#endif
    return nomes;
}

// The names in pasta, as entradasDaPasta reads them. A name that is not in a folder as spelled is looked for in its
// listing, and the program asks for the same missing files (switch files, optional images) at every order: the
// listing of a small folder is kept, and one stat of the folder, unchanged, stands for reading it again (any entry
// made, removed or renamed in it moves its times). The folders that keep every document change all the time.
QStringList nomesDaPasta(const QString& pasta)
{
    constexpr qsizetype kMaisEntradas = 1024;
    static LidosPorEstado<QStringList> guardadas(64);
    const std::optional<EstadoArquivo> estado = estadoArquivo(pasta);
    if (!estado || !estado->pasta)
        return entradasDaPasta(pasta, false);
    if (std::optional<QStringList> nomes = guardadas.procurar(pasta, *estado))
        return *std::move(nomes);
    const QStringList nomes = entradasDaPasta(pasta, false);
    if (nomes.size() <= kMaisEntradas)
        guardadas.guardar(pasta, *estado, nomes);
    return nomes;
}

// The entry of pasta whose name equals nome without regard to case, from the folder's listing; empty when there
// is none (or no such folder). The listing is read unsorted: sorting the names of a folder that keeps every
// document cost far more than reading them. Only two entries of one name in two spellings need the sorted
// listing, whose first one has always been the answer.
QString entradaListadaSemCaixa(const QString& pasta, const QString& nome, bool& pastaVazia)
{
    QStringList achadas;
    const QStringList entradas = nomesDaPasta(pasta);
    pastaVazia = entradas.isEmpty();
    for (const QString& entrada : entradas) {
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            achadas << entrada;
    }
    if (achadas.size() < 2)
        return achadas.value(0);
    for (const QString& entrada : QDir(pasta).entryList(kTodasAsEntradas)) {
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            return entrada;
    }
    return {};
}

// Finds the entry of pasta whose name equals nome without regard to case; empty when there is none.
QString entradaSemCaixa(const QString& pasta, const QString& nome)
{
    if (nome == QLatin1String(".") || nome == QLatin1String("..") || QFileInfo::exists(pasta + nome))
        return nome;
    bool pastaVazia = false;
    return entradaListadaSemCaixa(pasta, nome, pastaVazia);
}

// Appends partes to atual (left with a final '/'), each level in the spelling found there; below a level that
// does not exist nothing exists either, so the rest keeps its spelling. True when every level was found.
bool descerSemCaixa(QString& atual, const QStringList& partes)
{
    bool existe = true;
    for (const QString& parte : partes) {
        if (!atual.endsWith(QLatin1Char('/')))
            atual += QLatin1Char('/');
        const QString achada = existe ? entradaSemCaixa(atual, parte) : QString();
        existe = !achada.isEmpty();
        atual += existe ? achada : parte;
    }
    if (!atual.endsWith(QLatin1Char('/')))
        atual += QLatin1Char('/');
    return existe;
}

// The local spelling of the folders resolved in this run, by the folder as given under its root. Resolving reads
// every level of a path, and the same few folders take every log line and document; so a folder found is kept
// while it is still there, and resolved again once it is gone.
class PastasResolvidas {
public:
    std::optional<QString> procurar(const QString& chave)
    {
        const std::lock_guard<std::mutex> guarda(m_trava);
        const auto achada = m_locais.constFind(chave);
        return achada == m_locais.cend() ? std::nullopt : std::optional<QString>(*achada);
    }
    void guardar(const QString& chave, const QString& local)
    {
        const std::lock_guard<std::mutex> guarda(m_trava);
        m_locais.insert(chave, local);
    }
    void esquecer(const QString& chave)
    {
        const std::lock_guard<std::mutex> guarda(m_trava);
        m_locais.remove(chave);
    }

private:
    std::mutex m_trava;
    QHash<QString, QString> m_locais;
};

PastasResolvidas& pastasResolvidas()
{
    static PastasResolvidas pastas;
    return pastas;
}

// The last level of a path inside its kept folder: found there as it is (which proves the folder), or by the
// folder's listing. Empty when the folder is gone, so the whole path is resolved again.
std::optional<QString> nomeNaPastaGuardada(const QString& pasta, const QString& nome)
{
    if (nome == QLatin1String(".") || nome == QLatin1String("..") || QFileInfo::exists(pasta + nome))
        return nome;
    bool pastaVazia = false;
    const QString achada = entradaListadaSemCaixa(pasta, nome, pastaVazia);
    if (!achada.isEmpty() || !pastaVazia || QFileInfo(pasta).isDir())
        return achada.isEmpty() ? nome : achada;
    return std::nullopt;
}

QString resolverSemCaixa(const QString& base, const QString& resto)
{
    QStringList partes = resto.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const bool barraFinal = resto.endsWith(QLatin1Char('/'));
    if (partes.isEmpty())
        return barraFinal && !base.endsWith(QLatin1Char('/')) ? base + QLatin1Char('/') : base;
    const QString nome = partes.takeLast();
    const QString chave = base + QChar(0) + partes.join(QLatin1Char('/'));
    PastasResolvidas& guardadas = pastasResolvidas();
    QString atual;
    if (const std::optional<QString> pasta = guardadas.procurar(chave)) {
        if (const std::optional<QString> achado = nomeNaPastaGuardada(*pasta, nome))
            atual = *pasta + *achado;
        else
            guardadas.esquecer(chave);
    }
    if (atual.isEmpty()) {
        atual = base;
        const bool existe = descerSemCaixa(atual, partes);
        if (existe)
            guardadas.guardar(chave, atual);
        const QString achado = existe ? entradaSemCaixa(atual, nome) : QString();
        atual += achado.isEmpty() ? nome : achado;
    }
    if (barraFinal)
        atual += QLatin1Char('/');
    return atual;
}

bool raizNativa()
{
#ifdef Q_OS_WIN
    return raizDefinida().isEmpty() && qEnvironmentVariableIsEmpty("PELLURIX_RAIZ_WINDOWS");
#else
    return false;
#endif
}
} // namespace

QString raizWindows()
{
    if (!raizDefinida().isEmpty())
        return raizDefinida();
    if (raizNativa())
        return {};
    const QString ambiente = qEnvironmentVariable("PELLURIX_RAIZ_WINDOWS");
    return ambiente.isEmpty() ? pastaInstalacao() + QStringLiteral("Windows") : ambiente;
}

QString caminhoLocal(const QString& caminho)
{
    QString texto = caminho;
    texto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (const qsizetype unidade = tamanhoDaUnidade(texto)) {
        if (raizNativa())
            return texto;
        const QString raiz = QDir(raizWindows()).absolutePath() + QLatin1Char('/') + texto.left(1).toUpper();
        return resolverSemCaixa(raiz, texto.mid(unidade));
    }
    if (texto.startsWith(QLatin1Char('/')))
        return resolverSemCaixa(QStringLiteral("/"), texto);
    return resolverSemCaixa(pastaInstalacao(), texto);
}

QString caminhoExibido(const QString& caminho)
{
    return caminho.isEmpty() ? caminho : QDir::toNativeSeparators(caminhoLocal(caminho));
}

void definirRaizWindows(const QString& raiz)
{
    raizDefinida() = raiz;
}

namespace {

// A name with folders of its own, or a folder without its final bar (whose last level the name continues), is not
// one entry of this folder: each such name is looked up on its own.
bool nomeDaPasta(const QString& pasta, const QString& nome)
{
    const auto barra = [](const QString& t) { return t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('\\')); };
    return !barra(nome) && (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')));
}

// Whether the folder has an entry (a link to nothing is none) whose name equals nome without regard to case. The
// names the program gives are plain ASCII: such an entry is compared as the system gives it, without making a text
// of it, and only an entry of the name is looked at further. The folders asked about keep every exchange and grow
// without bound.
bool temEntradaSemCaixa(const QString& pasta, const QString& nome)
{
#ifdef Q_OS_UNIX
    const PastaAberta pastaAberta = abrirPasta(pasta);
    if (!pastaAberta)
        return false;
    while (const dirent* entrada = readdir(pastaAberta.get())) {
        const char* bytes = entrada->d_name;
        if (pontoOuPontoPonto(bytes))
            continue;
        const qsizetype tamanho = qsizetype(std::strlen(bytes));
        const bool ascii = std::all_of(bytes, bytes + tamanho, [](char c) { return uchar(c) < 0x80; });
        const bool mesmoNome = ascii
            ? tamanho == nome.size() && nome.compare(QLatin1StringView(bytes, tamanho), Qt::CaseInsensitive) == 0
            : QFile::decodeName(bytes).compare(nome, Qt::CaseInsensitive) == 0;
        if (mesmoNome && !linkParaNada(pastaAberta, entrada))
            return true;
    }
    return false;
#else
    const QStringList entradas = entradasDaPasta(pasta, true);
    return std::any_of(entradas.cbegin(), entradas.cend(),
        [&](const QString& entrada) { return entrada.compare(nome, Qt::CaseInsensitive) == 0; });
#endif
}

int primeiroNumeroLivre(const QString& pasta, const std::function<QString(int)>& nome, int desde)
{
    int n = desde;
    if (!nomeDaPasta(pasta, nome(desde))) {
        while (QFileInfo::exists(caminhoLocal(pasta + nome(n))))
            ++n;
        return n;
    }
    // Taken is what caminhoLocal would find there, in any spelling, and what exists once found (a link to nothing
    // is not). The first name asked for is mostly free: one pass over the names as the system gives them settles
    // that; only when it is taken are the names read and folded.
    const QString local = caminhoLocal(pasta);
    if (!temEntradaSemCaixa(local, nome(n)))
        return n;
    const QStringList entradas = entradasDaPasta(local, true);
    QSet<QString> tomados;
    for (const QString& entrada : entradas)
        tomados.insert(entrada.toCaseFolded());
    while (tomados.contains(nome(n).toCaseFolded()))
        ++n;
    return n;
}

} // namespace

QString primeiroNomeLivre(const QString& pasta, const std::function<QString(int)>& nome)
{
    return nome(primeiroNumeroLivre(pasta, nome, 1));
}

QString reservarNomeLivre(const QString& pasta, const std::function<QString(int)>& nome)
{
    // A free name of the folder's own is no entry in any spelling: it stands in the folder as it is, without
    // reading the folder once more.
    QString local = caminhoLocal(pasta);
    if (!local.isEmpty() && !local.endsWith(QLatin1Char('/')))
        local += QLatin1Char('/');
    const auto caminho
        = [&](int n) { return nomeDaPasta(pasta, nome(n)) ? local + nome(n) : caminhoLocal(pasta + nome(n)); };
    for (int n = primeiroNumeroLivre(pasta, nome, 1);; n = primeiroNumeroLivre(pasta, nome, n + 1)) {
        QFile arquivo(caminho(n));
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !arquivo.exists())
            return nome(n);
    }
}

bool criarPastas(const QString& pasta)
{
    const QString local = caminhoLocal(pasta);
    return QFileInfo(local).isDir() || (QDir().mkpath(local) && QFileInfo(local).isDir());
}

bool criarPasta(const QString& pasta)
{
    QString texto = pasta;
    texto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (tamanhoDaUnidade(texto) > 0 && !raizNativa())
        QDir().mkpath(caminhoLocal(texto.left(2) + QLatin1Char('/')));
    const QString local = caminhoLocal(texto);
    if (QFileInfo(local).isDir())
        return true;
    return QDir().mkdir(local) && QFileInfo(local).isDir();
}

} // namespace pellurix::plataforma
