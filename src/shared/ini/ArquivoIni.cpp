/*
 * Reads and edits INI files as a list of text lines, so comments, order and unknown lines survive
 * a change. An ArquivoIni loads the file when constructed, gravar alters only the lines in memory,
 * and salvar writes them out. The free functions run that cycle for one key per call and differ in
 * how they treat a missing or unreadable file. Lines of small files are shared between objects
 * through a store keyed by path and file state.
 */
#include "shared/ini/ArquivoIni.h"

#include "platform/Caminhos.h"
#include "platform/EstadoArquivo.h"
#include "platform/Sistema.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <mutex>

namespace pellurix {

namespace {
// An empty result means "not a header", and the loops below rely on that to find where a section
// ends. " [ GERAL ] " gives "GERAL".
QString nomeDaSecao(const QString& linha)
{
    const QString t = linha.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool comentarioOuVazia(const QString& linha)
{
    const QString t = linha.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// The lines of the settings files read in this run. The program reads a key at a time, and the workstation's files
// at every sale: one stat of an unchanged file stands for reading and parsing it again. Another instance's write (a
// new file put in its place, or the same file rewritten) changes the file's state, and the next read reads it.
constexpr qint64 kMaiorArquivoGuardado = 256 * 1024;

plataforma::LidosPorEstado<QStringList>& leiturasGuardadas()
{
    static plataforma::LidosPorEstado<QStringList> leituras(64);
    return leituras;
}
} // namespace

ArquivoIni::ArquivoIni(const QString& caminho)
    : m_caminho(plataforma::caminhoLocal(caminho))
{
    // The state is taken before the content is read. If another process writes in between, the
    // lines are stored under the older state and the next lookup misses; taken afterwards, old
    // lines could pass for the new file.
    const std::optional<plataforma::EstadoArquivo> estado = plataforma::estadoArquivo(m_caminho);
    if (estado && !estado->pasta) {
        if (std::optional<QStringList> linhas = leiturasGuardadas().procurar(m_caminho, *estado)) {
            m_existe = true;
            m_linhas = *std::move(linhas);
            return;
        }
    }
    QFile arquivo(m_caminho);
    // m_erro stays empty here, which is how callers tell a missing file from one that exists but
    // cannot be opened.
    if (!estado && !QFileInfo::exists(m_caminho))
        return;
    if (!arquivo.open(QIODevice::ReadOnly)) {
        m_erro = arquivo.errorString();
        return;
    }
    m_existe = true;
    QString texto = deWin1252(arquivo.readAll());
    // CRLF and LF files split alike once the carriage returns are gone; salvar puts them back.
    texto.remove(QLatin1Char('\r'));
    m_linhas = texto.split(QLatin1Char('\n'));
    // "a=1\n" splits into "a=1" and "". The extra item is dropped because salvar adds a final line
    // break itself, and the file would otherwise gain a blank line at each save.
    if (!m_linhas.isEmpty() && m_linhas.last().isEmpty())
        m_linhas.removeLast();
    if (estado && !estado->pasta && estado->tamanho <= kMaiorArquivoGuardado)
        leiturasGuardadas().guardar(m_caminho, *estado, m_linhas);
}

int ArquivoIni::linhaDaSecao(const QString& secao) const
{
    for (int i = 0; i < m_linhas.size(); ++i) {
        if (nomeDaSecao(m_linhas[i]).compare(secao, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Stops at the next header, so the same key in a later section is not seen. Names compare without
// case or outer spaces, and the first of duplicate keys wins.
int ArquivoIni::linhaDaChave(int linhaSecao, const QString& chave) const
{
    for (int i = linhaSecao + 1; i < m_linhas.size(); ++i) {
        const QString& linha = m_linhas[i];
        if (!nomeDaSecao(linha).isEmpty())
            break;
        if (comentarioOuVazia(linha))
            continue;
        const int igual = linha.indexOf(QLatin1Char('='));
        // The test above 0 skips lines without "=" (-1) as well as lines with nothing before it
        // (0).
        if (igual > 0 && linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> ArquivoIni::valor(const QString& secao, const QString& chave) const
{
    const int s = linhaDaSecao(secao);
    if (s < 0)
        return std::nullopt;
    const int k = linhaDaChave(s, chave);
    if (k < 0)
        return std::nullopt;
    const QString& linha = m_linhas[k];
    // Only the first "=" separates: "X=a=b" gives "a=b". Spaces in the value are kept, and "X="
    // gives an empty string, not nullopt.
    return linha.mid(linha.indexOf(QLatin1Char('=')) + 1);
}

QString ArquivoIni::valor(const QString& secao, const QString& chave, const QString& padrao) const
{
    return valor(secao, chave).value_or(padrao);
}

// Repeated keys all appear, in file order, whereas valor sees just the first.
QList<std::pair<QString, QString>> ArquivoIni::secao(const QString& secao) const
{
    QList<std::pair<QString, QString>> pares;
    const int s = linhaDaSecao(secao);
    if (s < 0)
        return pares;
    for (int i = s + 1; i < m_linhas.size() && nomeDaSecao(m_linhas[i]).isEmpty(); ++i) {
        const QString& linha = m_linhas[i];
        const int igual = linha.indexOf(QLatin1Char('='));
        if (!comentarioOuVazia(linha) && igual > 0)
            pares.append({ linha.left(igual).trimmed(), linha.mid(igual + 1) });
    }
    return pares;
}

void ArquivoIni::gravar(const QString& secao, const QString& chave, const QString& valor)
{
    const QString linhaNova = chave + QLatin1Char('=') + valor;
    int s = linhaDaSecao(secao);
    const int k = s < 0 ? -1 : linhaDaChave(s, chave);
    // The whole line is compared, so replacing "Porta = 1" with "Porta=1" counts as a change
    // although the number is the same. Grava_Valor_Ini decides from this flag whether to save.
    if (k < 0 || m_linhas[k] != linhaNova)
        m_alterado = true;
    if (s < 0) {
        // Sets the new section apart with a blank line, unless the file is empty or already ends
        // in one.
        if (!m_linhas.isEmpty() && !m_linhas.last().trimmed().isEmpty())
            m_linhas << QString();
        m_linhas << QLatin1Char('[') + secao + QLatin1Char(']') << linhaNova;
        return;
    }
    if (k >= 0) {
        m_linhas[k] = linhaNova;
        return;
    }
    // The key goes after the section's last non-blank line. With "[A]", "x=1", "" and "[B]" at 0
    // to 3, fim stops at 3, steps back to 2, and the blank line still separates the sections.
    int fim = s + 1;
    while (fim < m_linhas.size() && nomeDaSecao(m_linhas[fim]).isEmpty())
        ++fim;
    while (fim > s + 1 && m_linhas[fim - 1].trimmed().isEmpty())
        --fim;
    m_linhas.insert(fim, linhaNova);
}

bool ArquivoIni::salvar() const
{
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    // QSaveFile writes to a temporary file that commit puts in place of the target, so a failed
    // save leaves the former content intact.
    QSaveFile arquivo(m_caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        m_erro = arquivo.errorString();
        return false;
    }
    // Windows line ends: these files are also read and edited on the workstations' own tools.
    arquivo.write(paraWin1252(m_linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    if (!arquivo.commit()) {
        m_erro = arquivo.errorString();
        return false;
    }
    m_erro.clear();
    return true;
}

namespace {
const QString kIniMaquinaLocal = QStringLiteral("C:\\Pellu_ConfigLocal\\Config_Pellurix_MaqLocal.ini");

// "C:\Pasta\x.ini" -> "C:\Pasta"; "x.ini" -> "" (the program folder).
QString pastaDoArquivo(const QString& arquivo)
{
    const int barra = std::max(arquivo.lastIndexOf(QLatin1Char('\\')), arquivo.lastIndexOf(QLatin1Char('/')));
    return barra < 0 ? QString() : arquivo.left(barra);
}

QString nomeDoArquivo(const QString& arquivo)
{
    const int barra = std::max(arquivo.lastIndexOf(QLatin1Char('\\')), arquivo.lastIndexOf(QLatin1Char('/')));
    // Without a separator barra is -1, so mid(0) returns the whole name.
    return arquivo.mid(barra + 1);
}

// A remote installation shares one machine INI among its workstations, through "Matriz\".
QString redirecionado(const QString& arquivo)
{
    // The match is case-sensitive, so another spelling of the machine path is not redirected.
    if (sessao().sInstalacaoRemota == QLatin1String("OK") && arquivo.contains(kIniMaquinaLocal))
        return plataforma::pastaInstalacao() + QStringLiteral("Matriz\\Config_Pellurix_MaqLocal.ini");
    return arquivo;
}

void criarPastaDoArquivo(const QString& arquivo)
{
    const QString pasta = pastaDoArquivo(arquivo);
    if (pasta.isEmpty() || QFileInfo(plataforma::caminhoLocal(pasta)).isDir())
        return;
    if (!plataforma::criarPasta(pasta))
        throw Erro(QStringLiteral("Não foi possível criar a pasta ") + pasta);
}

void salvarOuFalhar(const ArquivoIni& ini, const QString& arquivo)
{
    if (!ini.salvar())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") + ini.erro());
}
} // namespace

QString Le_Valor_Ini(const QString& arquivo, const QString& secao, const QString& chave, const QString& atual)
{
    const ArquivoIni ini(arquivo);
    // A missing file hands back the caller's current value; an unreadable file, or a key absent
    // from an existing one, gives an empty string.
    if (!ini.existe())
        return ini.erro().isEmpty() ? atual : QString();
    return ini.valor(secao, chave, QString());
}

bool Grava_Valor_Ini(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    ArquivoIni ini(arquivo);
    ini.gravar(secao, chave, valor);
    // A value that is already there leaves the file as it is: no rewrite, no wait for the disk (the order save
    // writes the workstation's branch at every sale).
    if (ini.existe() && !ini.alterado())
        return true;
    if (ini.salvar())
        return true;
    ExibeMsg(ini.erro() + QStringLiteral("|Nao foi possível criar o arquivo: |(") + plataforma::caminhoExibido(arquivo)
            + QStringLiteral(")."),
        QStringLiteral("ARQUIVO DE PARAMETRIZAÇAO"), MsgErro);
    return false;
}

QString Arquivo_Ini_Maquina_Local()
{
    return kIniMaquinaLocal;
}

// Reading can write: a missing file is created with the section and an empty key. A key missing
// from an existing file is not added.
QString Le_Config_Ini(const QString& arquivoDado, const QString& secao, const QString& chave)
{
    const QString arquivo = redirecionado(arquivoDado);
    criarPastaDoArquivo(arquivo);
    ArquivoIni ini(arquivo);
    if (ini.existe())
        return ini.valor(secao, chave, QString());
    // Must come before the creation below, which would otherwise try to replace an unreadable file
    // with a single empty key.
    if (!ini.erro().isEmpty())
        return {};
    ini.gravar(secao, chave, QString());
    salvarOuFalhar(ini, arquivo);
    return {};
}

QString Grava_Config_Ini(const QString& arquivoDado, const QString& secao, const QString& chave, const QString& valor)
{
    const QString arquivo = redirecionado(arquivoDado);
    criarPastaDoArquivo(arquivo);
    ArquivoIni ini(arquivo);
    // Nothing was loaded from an unreadable file, so saving now would leave it with this one key;
    // it throws instead.
    if (!ini.erro().isEmpty())
        throw Erro(QStringLiteral("Não foi possível ler o arquivo ") + arquivo + QStringLiteral(": ") + ini.erro());
    ini.gravar(secao, chave, valor);
    salvarOuFalhar(ini, arquivo);
    return valor;
}

// Takes the path as given, without the remote redirection, and reports a missing file instead of
// creating it.
QString Le_Config_Ini_Obrigatorio(const QString& arquivo, const QString& secao, const QString& chave)
{
    criarPastaDoArquivo(arquivo);
    const ArquivoIni ini(arquivo);
    if (!ini.existe() && ini.erro().isEmpty()) {
        ExibeMsg(QStringLiteral("O Arquivo de configuraçao: ") + plataforma::caminhoExibido(arquivo)
                + QStringLiteral(" nao foi encontrado. Verifique se o mesmo existe."),
            QStringLiteral("Parâmetros de Configuraçao"), MsgInformacao);
        return {};
    }
    const QString valor = ini.valor(secao, chave, QString());
    // A key that is present but blank is reported like an absent one, and so is any key of an
    // unreadable file, which skips the message above.
    if (valor.isEmpty())
        ExibeMsg(QStringLiteral("O parâmetro de configuraçao: ") + chave
                + QStringLiteral(" nao foi encontrado no arquivo: ") + nomeDoArquivo(arquivo)
                + QStringLiteral(". Verifique se o arquivo de configuraçao está completo."),
            QStringLiteral("Parâmetros de Configuraçao"), MsgInformacao);
    return valor;
}

} // namespace pellurix
