#include "app/VerificacaoChave.h"

#include "shared/core/Sessao.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellurix {
namespace {

// A value encrypted by another installation (another key).
QString cifradoPorOutraChave(const QString& claro)
{
    QTemporaryDir outra;
    const QString propria = sessao().sPastaSistema;
    sessao().sPastaSistema = outra.path() + QLatin1Char('/');
    const QString cifrado = Cifra_Segredo(claro);
    sessao().sPastaSistema = propria;
    return cifrado;
}

// Another valid key, as a file copied from another installation holds one.
const QByteArray kOutraChave = QByteArray(32, 'x').toBase64();

class ChaveInstalacao : public AmbienteTeste {
protected:
    QString arquivoChave() { return pasta(QStringLiteral("Pellurix.chave")); }
    void gravar(const QString& nome, const QByteArray& conteudo)
    {
        QFile arquivo(pasta(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(conteudo);
    }
};

// A key file that cannot serve stops the start with a message naming it; nothing replaces it.
TEST_F(ChaveInstalacao, ArquivoVazioOuTruncadoPara)
{
    const QByteArray valida = QByteArray(32, 'k').toBase64();
    const struct {
        QByteArray conteudo;
        const char* problema;
    } casos[] = { { QByteArray(), "está vazio" }, { "\r\n", "está vazio" }, { valida.left(20), "corrompido" },
        { valida + "AAAA", "corrompido" }, { "isto não é base64!", "corrompido" } };
    for (const auto& c : casos) {
        gravar(QStringLiteral("Pellurix.chave"), c.conteudo);
        const QString problema = Verifica_Chave_Instalacao();
        EXPECT_TRUE(problema.contains(QString::fromUtf8(c.problema))) << problema.toStdString();
        EXPECT_TRUE(problema.contains(arquivoChave())) << problema.toStdString();
        EXPECT_NE(Estado_Chave_Instalacao(), EstadoChave::Valida);
        QFile arquivo(arquivoChave());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(arquivo.readAll(), c.conteudo) << "the file is left as it was";
    }
}

// Missing key with encrypted values in the INI files: a new key would read nothing, so none is made.
TEST_F(ChaveInstalacao, AusenteComValoresCifradosPara)
{
    const QString cifrado = Cifra_Segredo(QStringLiteral("segredo"));
    gravar(QStringLiteral("ConfigIB.ini"),
        ("[ibConnection]\r\nDatabase=/x/PELLURIX.FDB\r\nPassword=" + cifrado + "\r\n").toLatin1());
    EXPECT_TRUE(Verifica_Chave_Instalacao().isEmpty());
    ASSERT_TRUE(QFile::remove(arquivoChave()));
    // The check value written with the key says a key existed.
    const QString semChave = Verifica_Chave_Instalacao();
    EXPECT_TRUE(semChave.contains(QStringLiteral("não foi encontrado"))) << semChave.toStdString();
    EXPECT_TRUE(semChave.contains(pasta(QStringLiteral("Pellurix.chave.verificacao")))) << semChave.toStdString();
    ASSERT_TRUE(QFile::remove(pasta(QStringLiteral("Pellurix.chave.verificacao"))));

    const QString problema = Verifica_Chave_Instalacao();
    EXPECT_TRUE(problema.contains(QStringLiteral("não foi encontrado"))) << problema.toStdString();
    EXPECT_TRUE(problema.contains(arquivoChave()));
    EXPECT_TRUE(problema.contains(pasta(QStringLiteral("ConfigIB.ini"))));
    EXPECT_FALSE(QFileInfo::exists(arquivoChave()));
}

// A new installation has no key and nothing encrypted yet: the start goes on and the first secret
// stored creates the key.
TEST_F(ChaveInstalacao, NovaInstalacaoSegue)
{
    gravar(QStringLiteral("ConfigIB.ini"), "[ibConnection]\r\nDatabase=/x/PELLURIX.FDB\r\nPassword=masterkey\r\n");
    EXPECT_TRUE(Verifica_Chave_Instalacao().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(arquivoChave()));
    EXPECT_EQ(Decifra_Segredo(QStringLiteral("ENC1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")), std::nullopt)
        << "reading creates no key";
    EXPECT_FALSE(QFileInfo::exists(arquivoChave()));
    Cifra_Segredo(QStringLiteral("novo"));
    EXPECT_EQ(Estado_Chave_Instalacao(), EstadoChave::Valida);
}

// A password the key cannot decrypt stops the start instead of connecting with an empty password.
TEST_F(ChaveInstalacao, SenhaQueNaoDecifraPara)
{
    Cifra_Segredo(QStringLiteral("cria a chave"));
    for (const char* ini : { "ConfigIB.ini", "ConfigMySQL.Ini" }) {
        const QString nome = QString::fromLatin1(ini);
        gravar(nome, ("[s]\r\nPassword=" + cifradoPorOutraChave(QStringLiteral("outra")) + "\r\n").toLatin1());
        const QString problema = Verifica_Chave_Instalacao();
        EXPECT_TRUE(problema.contains(QStringLiteral("Password em ") + pasta(nome))) << problema.toStdString();
        EXPECT_TRUE(problema.contains(QStringLiteral("não pôde ser lido"))) << problema.toStdString();
        QFile::remove(pasta(nome));
    }
    EXPECT_TRUE(Verifica_Chave_Instalacao().isEmpty());
}

// The key and its check value are owner-only from creation, whatever the process's umask allows: their
// mode is given when they are made, never changed afterwards (no attribute change is seen on them).
TEST_F(ChaveInstalacao, CriadaSoParaODono)
{
    const int vigia = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(vigia, 0);
    ASSERT_GE(inotify_add_watch(vigia, QFile::encodeName(pasta()).constData(), IN_CREATE | IN_ATTRIB), 0);
    const mode_t anterior = umask(0);
    Cifra_Segredo(QStringLiteral("cria a chave"));
    umask(anterior);
    alignas(inotify_event) char eventos[4096];
    const ssize_t lidos = read(vigia, eventos, sizeof eventos);
    close(vigia);
    QStringList criados;
    for (ssize_t i = 0; i < lidos;) {
        const auto* evento = reinterpret_cast<const inotify_event*>(eventos + i);
        const QString nome = QString::fromUtf8(evento->len ? evento->name : "");
        if (evento->mask & IN_CREATE)
            criados << nome;
        EXPECT_FALSE(evento->mask & IN_ATTRIB) << "mode changed after creation: " << nome.toStdString();
        i += ssize_t(sizeof(inotify_event) + evento->len);
    }
    EXPECT_TRUE(criados.contains(QStringLiteral("Pellurix.chave"))) << criados.join(QLatin1Char(' ')).toStdString();
    for (const QString& nome : { QStringLiteral("Pellurix.chave"), QStringLiteral("Pellurix.chave.verificacao") }) {
        struct stat info { };
        ASSERT_EQ(stat(QFile::encodeName(pasta(nome)).constData(), &info), 0) << nome.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0600u) << nome.toStdString();
    }
    EXPECT_EQ(Estado_Verificacao_Chave(), EstadoVerificacao::Confere);
}

// Another valid key in place of the one that stored the secrets stops the start even when the INI files
// hold nothing encrypted (a password written by hand): the database's settings would read back empty.
TEST_F(ChaveInstalacao, OutraChaveParaMesmoSemValoresCifradosNosIni)
{
    Cifra_Segredo(QStringLiteral("cria a chave"));
    gravar(QStringLiteral("ConfigIB.ini"), "[ibConnection]\r\nDatabase=/x/PELLURIX.FDB\r\nPassword=masterkey\r\n");
    EXPECT_TRUE(Verifica_Chave_Instalacao().isEmpty());

    const auto ler = [&](const char* nome) {
        QFile f(pasta(QLatin1String(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray chave = ler("Pellurix.chave");
    const QByteArray verificacao = ler("Pellurix.chave.verificacao");
    // Another key beside the check value; the right key beside a damaged check value.
    for (const auto& [outraChave, outraVerificacao] :
        { std::pair { kOutraChave, verificacao }, std::pair { chave, QByteArray("danificada") } }) {
        gravar(QStringLiteral("Pellurix.chave"), outraChave);
        gravar(QStringLiteral("Pellurix.chave.verificacao"), outraVerificacao);
        const QString problema = Verifica_Chave_Instalacao();
        EXPECT_TRUE(problema.contains(QStringLiteral("não é o que cifrou"))) << problema.toStdString();
        EXPECT_TRUE(problema.contains(arquivoChave())) << problema.toStdString();
    }
    gravar(QStringLiteral("Pellurix.chave.verificacao"), verificacao);
    EXPECT_TRUE(Verifica_Chave_Instalacao().isEmpty());
}

class ChaveInstalacaoBanco : public BancoTeste {
protected:
    void gravar(const QString& nome, const QByteArray& conteudo)
    {
        QFile arquivo(pasta(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(conteudo);
    }
    void configuracaoCifrada(int chave, const char* secao, const QString& valor)
    {
        const QString sql = QStringLiteral("insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values "
                                           "(%1, '%2', '%3', 1)")
                                .arg(chave)
                                .arg(QLatin1String(secao), valor);
        executarSql({ sql.toUtf8().constData() });
    }
    QString verificacao() { return pasta(QStringLiteral("Pellurix.chave.verificacao")); }
};

// An installation older than the check value gets one at its first start only when the database's
// encrypted settings decrypt with its key; then another key is caught at the next start.
TEST_F(ChaveInstalacaoBanco, VerificacaoMigradaSoQuandoOsValoresDecifram)
{
    configuracaoCifrada(999991, "GERAL-EMAILSMTP_SENHA", Cifra_Segredo(QStringLiteral("smtp")));
    ASSERT_TRUE(QFile::remove(verificacao())); // as an older version left it
    EXPECT_TRUE(Verifica_Chave_Instalacao().isEmpty());
    EXPECT_EQ(Estado_Verificacao_Chave(), EstadoVerificacao::Ausente);

    configuracaoCifrada(999992, "NFE_CSC_TOKEN", cifradoPorOutraChave(QStringLiteral("token")));
    const QString problema = Verifica_Chave_Banco();
    EXPECT_TRUE(problema.contains(QStringLiteral("NFE_CSC_TOKEN"))) << problema.toStdString();
    EXPECT_TRUE(problema.contains(pasta(QStringLiteral("Pellurix.chave")))) << problema.toStdString();
    EXPECT_FALSE(QFileInfo::exists(verificacao())) << "no check value for a key that does not read everything";

    executarSql({ "delete from CONFIG where CHAVE_CONFIG = 999992" });
    EXPECT_TRUE(Verifica_Chave_Banco().isEmpty());
    EXPECT_EQ(Estado_Verificacao_Chave(), EstadoVerificacao::Confere);

    gravar(QStringLiteral("Pellurix.chave"), kOutraChave);
    EXPECT_FALSE(Verifica_Chave_Instalacao().isEmpty());
}

// Nothing encrypted anywhere: the key gets its check value at once.
TEST_F(ChaveInstalacaoBanco, VerificacaoMigradaSemValoresCifrados)
{
    gravar(QStringLiteral("Pellurix.chave"), kOutraChave);
    EXPECT_TRUE(Verifica_Chave_Instalacao().isEmpty());
    EXPECT_TRUE(Verifica_Chave_Banco().isEmpty());
    EXPECT_EQ(Estado_Verificacao_Chave(), EstadoVerificacao::Confere);
}

// The key went missing and the database holds encrypted settings: stop after connecting.
TEST_F(ChaveInstalacaoBanco, AusenteComConfiguracoesCifradasPara)
{
    const QString arquivoChave = pasta(QStringLiteral("Pellurix.chave"));
    EXPECT_TRUE(Verifica_Chave_Banco().isEmpty()) << "nothing encrypted yet";
    ASSERT_FALSE(QFileInfo::exists(arquivoChave));
    executarSql({ "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values "
                  "(999999, 'GERAL-EMAILSMTP_SENHA', 'ENC1:QUJDREVGR0hJSktMTU5PUFFSU1RVVldY', 1)" });
    const QString problema = Verifica_Chave_Banco();
    EXPECT_TRUE(problema.contains(arquivoChave)) << problema.toStdString();
    EXPECT_TRUE(problema.contains(QStringLiteral("GERAL-EMAILSMTP_SENHA"))) << problema.toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivoChave));
}

} // namespace
} // namespace pellurix
