/*
 * Loads the database connection settings from an INI section and takes apart the database path.
 * ConfigConexao::ler records the state of the file beside the values, and problema() later turns
 * the first obstacle into a text for the user. CaminhoBanco keeps the trimmed text in valor and
 * its parts in servidor, porta and caminho; the other methods work from these, so ler has to fill
 * them first.
 */
#include "shared/data/ConfigConexao.h"

#include "platform/Caminhos.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Cifra.h"


namespace pellurix {

namespace {
const QString kSecao = QStringLiteral("ibConnection");

bool unidadeWindows(const QString& texto)
{
    // The size is tested first because indexing past the end of the text is not allowed.
    return texto.size() >= 2 && texto[0].isLetter() && texto[1] == QLatin1Char(':');
}
} // namespace

CaminhoBanco CaminhoBanco::ler(const QString& valor)
{
    CaminhoBanco c;
    c.valor = valor.trimmed();
    const int doisPontos = c.valor.indexOf(QLatin1Char(':'));
    // "C:\Dados\BASE.FDB" names a drive, not a server; a path without ":" is a file of this machine.
    if (doisPontos < 0 || unidadeWindows(c.valor)) {
        c.caminho = c.valor;
        return c;
    }
    // Only the first ":" separates the server: "srv/3051:C:\Dados\BASE.FDB" gives servidor "srv",
    // porta "3051" and caminho "C:\Dados\BASE.FDB".
    const QString antes = c.valor.left(doisPontos);
    const int barra = antes.indexOf(QLatin1Char('/'));
    c.servidor = barra >= 0 ? antes.left(barra) : antes;
    c.porta = barra >= 0 ? antes.mid(barra + 1) : QString();
    c.caminho = c.valor.mid(doisPontos + 1);
    return c;
}

bool CaminhoBanco::local() const
{
    // This test is needed because a value such as "localhost:C:\Dados\BASE.FDB" has a server part
    // and would fail the checks below.
    const QString maiusculo = valor.toUpper();
    if (maiusculo.contains(QStringLiteral("LOCALHOST")) || maiusculo.contains(QStringLiteral("127.0.0.1")))
        return true;
    if (unidadeWindows(valor))
        return true;
    // A plain path of this machine's file system is the embedded engine: the database is local.
    return !valor.isEmpty() && servidor.isEmpty();
}

QString CaminhoBanco::paraCliente() const
{
    // A path behind a server name belongs to that machine, so only a path without a server is
    // translated for this one.
    return servidor.isEmpty() ? plataforma::caminhoLocal(valor) : valor;
}

QString CaminhoBanco::pastaNaRede() const
{
    QString pasta;
    const QString maiusculo = valor.toUpper();
    if (maiusculo.contains(QStringLiteral("LOCALHOST:"))) {
        // The removal is done on the uppercase copy so that "localhost:" matches in any case; the
        // result is uppercase anyway.
        pasta = QString(maiusculo).remove(QStringLiteral("LOCALHOST:"));
    } else {
        // host:C:\folder\file becomes \\host\folder\file: the text ":C:" goes.
        const int primeiro = valor.indexOf(QLatin1Char(':'));
        const int segundo = primeiro >= 0 ? valor.indexOf(QLatin1Char(':'), primeiro + 1) : -1;
        // For "srv:C:\Dados\BASE.FDB" the text between the two colons is "C"; removing ":C:" and
        // adding the prefix gives "\\srv\Dados\BASE.FDB", and the folder returned is
        // "\\SRV\DADOS\".
        const QString letra = segundo > primeiro ? valor.mid(primeiro + 1, segundo - primeiro - 1) : QString();
        pasta = QStringLiteral("\\\\") + QString(valor).remove(QLatin1Char(':') + letra + QLatin1Char(':'));
    }
    if (pasta.trimmed().isEmpty() || pasta == QStringLiteral("\\\\"))
        return {};
    pasta = pasta.toUpper();
    // The final backslash is kept. With no backslash, lastIndexOf gives -1 and the folder comes
    // out empty.
    return pasta.left(pasta.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString CaminhoBanco::nomeArquivo() const
{
    // Either separator may end the folder part; with neither, -1 + 1 starts at 0 and the whole
    // value is returned.
    const int barra = std::max(valor.lastIndexOf(QLatin1Char('\\')), valor.lastIndexOf(QLatin1Char('/')));
    return valor.mid(barra + 1);
}

ConfigConexao ConfigConexao::ler(const QString& arquivo)
{
    ConfigConexao c;
    c.arquivo = arquivo;
    const ArquivoIni ini(arquivo);
    c.existe = ini.existe();
    c.erroLeitura = ini.erro();
    c.chaves = ini.secao(kSecao);
    c.usuario = c.valor(QStringLiteral("User_Name"));
    c.senha = Decifra_Segredo(c.valor(QStringLiteral("Password")));
    const QString papel = c.valor(QStringLiteral("RoleName")).trimmed();
    // "RoleName" is the placeholder an installation leaves when no role is used.
    if (papel.compare(QStringLiteral("RoleName"), Qt::CaseInsensitive) != 0)
        c.papel = papel;
    bool numero = false;
    // toInt gives 0 for text that is no number, so without the flag a bad LockTimeout would set
    // the wait to 0. Bad or negative values leave the default.
    const int espera = c.valor(QStringLiteral("LockTimeout")).trimmed().toInt(&numero);
    if (numero && espera >= 0)
        c.esperaBloqueio = espera;
    // Tested after LockTimeout so that it wins: LockTimeout=30 with WaitOnLocks=False ends as 0.
    if (c.valor(QStringLiteral("WaitOnLocks")).trimmed().compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        c.esperaBloqueio = 0;
    return c;
}

QString ConfigConexao::valor(const QString& chave) const
{
    // The first of repeated keys wins, and a missing key looks the same as an empty one.
    for (const auto& [nome, conteudo] : chaves) {
        if (nome.compare(chave, Qt::CaseInsensitive) == 0)
            return conteudo;
    }
    return {};
}

QString ConfigConexao::problema(const QString& chave) const
{
    // Causes are tested from the file inward, since a file that is missing or unreadable would
    // otherwise be reported as lacking the section or the key. An empty result means no problem
    // was found.
    if (!erroLeitura.isEmpty())
        return QStringLiteral("Não foi possível ler o arquivo ") + arquivo + QStringLiteral(": ") + erroLeitura;
    if (!existe)
        return QStringLiteral("Arquivo não encontrado: ") + arquivo;
    if (chaves.isEmpty())
        return QStringLiteral("O arquivo ") + arquivo + QStringLiteral(" não tem a seção [") + kSecao
            + QStringLiteral("].");
    if (valor(chave).trimmed().isEmpty())
        return QStringLiteral("A chave ") + chave + QStringLiteral(" da seção [") + kSecao
            + QStringLiteral("] de ") + arquivo + QStringLiteral(" está vazia ou não existe.");
    // The password is checked whichever key was asked for, but only once that key has a value.
    if (!senha)
        return QStringLiteral("A senha do banco de dados em ") + arquivo
            + QStringLiteral(" não pôde ser lida com a chave desta instalação.");
    return {};
}

} // namespace pellurix
