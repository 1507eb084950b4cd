#include "app/VerificacaoChave.h"

#include "shared/core/Sessao.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace pellurix {
namespace {

class ChaveInstalacao : public AmbienteTeste {
protected:
    QString arquivoChave() { return pasta(QStringLiteral("Pellurix.chave")); }
    void gravar(const QString& nome, const QByteArray& conteudo)
    {
        QFile arquivo(pasta(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(conteudo);
    }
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

class ChaveInstalacaoBanco : public BancoTeste { };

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
