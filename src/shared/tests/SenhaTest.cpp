#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/seguranca/Cifra.h"
#include "shared/seguranca/Senhas.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <QSqlQuery>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace pellurix {
namespace {

QString senhaArmazenada(int usuario)
{
    return Consulta_Valor_SQL(QStringLiteral("select SENHA from FUNCIONA where CODIGO = ?"), { usuario }).toString();
}

QVariant indiceArmazenado(int usuario)
{
    return Consulta_Valor_SQL(QStringLiteral("select SENHA_INDICE from FUNCIONA where CODIGO = ?"), { usuario });
}

class Senhas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        QSqlQuery q(banco());
        ASSERT_TRUE(q.exec(QStringLiteral("insert into FUNCIONA (CODIGO, NOME, FILIAL) values (2, 'ANA MARIA', 1)")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into FUNCIONA (CODIGO, NOME, FILIAL) values (3, 'BRUNO', 1)")));
    }

    void gravar(int usuario, const QString& senha)
    {
        UnidadeDeTrabalho unidade;
        Grava_Senha_Usuario(usuario, senha, unidade);
        unidade.commit();
    }
};

TEST(SenhaTransformacao, AntigaFormaReversivel)
{
    // n = 3: each code goes up by 9; the inverse gives the text back; the empty text stays empty.
    EXPECT_EQ(Codifica_Senha(QStringLiteral("ABC")), QStringLiteral("JKL"));
    EXPECT_EQ(Decodifica_Senha(QStringLiteral("JKL")), QStringLiteral("ABC"));
    EXPECT_EQ(Codifica_Senha(QStringLiteral("1")), QStringLiteral("2"));
    EXPECT_EQ(Codifica_Senha(QString()), QString());
    // Past 255 the codes wrap: ten characters add 100.
    const QString dez = QStringLiteral("ÇÇÇÇÇÇÇÇÇÇ");
    EXPECT_EQ(Decodifica_Senha(Codifica_Senha(dez)), dez);
}

TEST_F(Senhas, HashGuardadoConfereELocalizaOUsuario)
{
    gravar(2, QStringLiteral("segredo9"));
    const QString armazenada = senhaArmazenada(2);
    EXPECT_TRUE(armazenada.startsWith(QStringLiteral("PBKDF2-SHA256$%1$").arg(kIteracoesTeste)));
    EXPECT_FALSE(armazenada.contains(QStringLiteral("SEGREDO9")));
    EXPECT_NE(armazenada, Codifica_Senha(QStringLiteral("SEGREDO9")));
    EXPECT_TRUE(Confere_Hash_Senha(QStringLiteral("SEGREDO9"), armazenada));
    EXPECT_FALSE(Confere_Hash_Senha(QStringLiteral("SEGREDO8"), armazenada));
    // Same password, fresh salt: a different stored value.
    EXPECT_NE(Gera_Hash_Senha(QStringLiteral("SEGREDO9")), armazenada);

    // Typed in lower case as in upper case: the password fields turn letters to upper case.
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("segredo9")), 2);
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("SEGREDO9")), 2);
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("SEGREDO")), std::nullopt);
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QString()), std::nullopt);
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// Older versions stored the transform with its ASCII letters in upper case ("SENHAX" -> "WIRLEÜ" ...).
TEST_F(Senhas, ValorAntigoComLetrasEmMaiusculas)
{
    QString antiga = Codifica_Senha(QStringLiteral("SENHAX"));
    for (QChar& c : antiga) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    }
    ASSERT_NE(antiga, Codifica_Senha(QStringLiteral("SENHAX"))) << "the transform holds lower-case letters";
    executarSql({ "update FUNCIONA set SENHA = NULL where CODIGO = 2" });
    {
        UnidadeDeTrabalho unidade;
        AlteraRegistro(QStringLiteral("FUNCIONA"), QStringLiteral("SENHA"), antiga,
            Condicao(QStringLiteral(" where CODIGO = ?"), { 2 }), unidade);
        unidade.commit();
    }
    mensagens().responder(RespOK);
    EXPECT_THROW(Verifica_Senha_Unica(QStringLiteral("senhax"), 3), AbortoSilencioso)
        << "a new password equal to an old stored one is refused";
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("senhax")), 2);
    EXPECT_TRUE(E_Hash_Senha(senhaArmazenada(2)));
}

TEST_F(Senhas, ValorAntigoAceitoUmaVezESubstituido)
{
    // The demo user 1 comes with "1" in the old form.
    EXPECT_EQ(senhaArmazenada(1), QStringLiteral("2"));
    EXPECT_TRUE(indiceArmazenado(1).toString().isEmpty());
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("1")), 1);
    const QString depois = senhaArmazenada(1);
    EXPECT_TRUE(E_Hash_Senha(depois));
    EXPECT_FALSE(indiceArmazenado(1).toString().isEmpty());
    // The second logon goes through the hash; the old form no longer exists anywhere.
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("1")), 1);
    EXPECT_EQ(senhaArmazenada(1), depois);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from FUNCIONA where SENHA = '2'")).toInt(), 0);
}

TEST_F(Senhas, DoisUsuariosNuncaCompartilhamUmaSenha)
{
    gravar(2, QStringLiteral("CAFE"));
    // Another user cannot take it: asked before the save, the box; inside the save, an error and nothing
    // stored (no box while the transaction is open).
    mensagens().responder(RespOK);
    EXPECT_THROW(Verifica_Senha_Unica(QStringLiteral("cafe"), 3), AbortoSilencioso);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("SENHA"));
    EXPECT_EQ(mensagens().registros()[0].texto, QStringLiteral("Senha inválida. Entre com outra senha."));
    try {
        gravar(3, QStringLiteral("cafe"));
        ADD_FAILURE() << "stored another user's password";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.mensagem(), QStringLiteral("Senha inválida. Entre com outra senha."));
    }
    EXPECT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(senhaArmazenada(3).isEmpty());
    // The user himself may store it again; an old-form value of another user counts as taken too.
    EXPECT_TRUE(Verifica_Senha_Unica(QStringLiteral("CAFE"), 2));
    mensagens().responder(RespOK);
    EXPECT_THROW(Verifica_Senha_Unica(QStringLiteral("1"), 3), AbortoSilencioso);
    EXPECT_TRUE(Verifica_Senha_Unica(QStringLiteral("1"), 1));
}

TEST_F(Senhas, ChaveDaInstalacaoTrocadaNaoTrancaOsUsuarios)
{
    gravar(2, QStringLiteral("LIMAO"));
    const QString indiceAntigo = indiceArmazenado(2).toString();
    // Another key file (the installation's was lost and made anew): the tags no longer match, the slow path finds the
    // user once and re-tags him.
    sessao().sPastaSistema = pasta(QStringLiteral("outra/"));
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("LIMAO")), 2);
    EXPECT_NE(indiceArmazenado(2).toString(), indiceAntigo);
    EXPECT_EQ(indiceArmazenado(2).toString(), Indice_Senha(QStringLiteral("LIMAO")));
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("LARANJA")), std::nullopt);
}

// The tag is itself a slow hash: PBKDF2 of the password, salted with a value derived from the
// installation's key, with its iteration count in the tag. A guess against a copy of the database
// costs as much as a logon.
TEST_F(Senhas, OIndiceEUmHashLentoComSalDaInstalacao)
{
    const QString indice = Indice_Senha(QStringLiteral("MORANGO"));
    const QStringList partes = indice.split(QLatin1Char(':'));
    ASSERT_EQ(partes.size(), 3) << indice.toStdString();
    EXPECT_EQ(partes[1].toInt(), kIteracoesTeste);
    const QByteArray sal = Chave_Derivada_Instalacao(QByteArrayLiteral("PELLURIX-SAL-INDICE-SENHA-2"));
    QByteArray esperado(32, Qt::Uninitialized);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC("MORANGO", 7, reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()),
                  kIteracoesTeste, EVP_sha256(), 32, reinterpret_cast<unsigned char*>(esperado.data())),
        1);
    EXPECT_EQ(partes[2], QString::fromLatin1(esperado.toHex()));
    // The program's own count is the slow one; a tag made with another count is another tag.
    definirIteracoesHashSenha(0);
    EXPECT_EQ(Iteracoes_Hash_Senha(), 600000);
    definirIteracoesHashSenha(kIteracoesTeste * 2);
    EXPECT_NE(Indice_Senha(QStringLiteral("MORANGO")), indice);
    definirIteracoesHashSenha(kIteracoesTeste);
}

// Installations keep logging on: the quick tags of the first version and tags of an earlier count are
// found once and replaced by the current tag.
TEST_F(Senhas, IndicesAntigosSaoEncontradosESubstituidos)
{
    gravar(2, QStringLiteral("PERA"));
    gravar(3, QStringLiteral("KIWI"));
    const QByteArray chave = Chave_Derivada_Instalacao(QByteArrayLiteral("PELLURIX-INDICE-SENHA-1"));
    const auto hmac = [&](const QByteArray& dados) {
        unsigned char saida[32];
        unsigned int tamanho = 0;
        HMAC(EVP_sha256(), chave.constData(), int(chave.size()),
            reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()), saida, &tamanho);
        return QByteArray(reinterpret_cast<const char*>(saida), int(tamanho));
    };
    const QString primeiraVersao = QString::fromLatin1(hmac("ID").left(8).toHex()) + QLatin1Char(':')
        + QString::fromLatin1(hmac("PERA").toHex());
    {
        UnidadeDeTrabalho unidade;
        AlteraRegistro(QStringLiteral("FUNCIONA"), QStringLiteral("SENHA_INDICE"), primeiraVersao,
            Condicao(QStringLiteral(" where CODIGO = ?"), { 2 }), unidade);
        unidade.commit();
    }
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("PERA")), 2);
    EXPECT_EQ(indiceArmazenado(2).toString(), Indice_Senha(QStringLiteral("PERA")));

    // A later version raised the count: the tag of the old count still finds the user, then is replaced.
    definirIteracoesHashSenha(kIteracoesTeste + 1);
    EXPECT_TRUE(Senha_De_Outro_Usuario(QStringLiteral("KIWI"), 2)) << "the uniqueness check sees it too";
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("KIWI")), 3);
    EXPECT_TRUE(indiceArmazenado(3).toString().contains(QStringLiteral(":%1:").arg(kIteracoesTeste + 1)));
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("UVA")), std::nullopt);
    definirIteracoesHashSenha(kIteracoesTeste);
}

TEST_F(Senhas, SenhaVaziaApagaESenhaDeContaVoltaEmClaro)
{
    gravar(2, QStringLiteral("UVA"));
    gravar(2, QString());
    EXPECT_TRUE(senhaArmazenada(2).isEmpty());
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("UVA")), std::nullopt);

    QString claro;
    Senha_Decodificada(Cifra_Segredo(QStringLiteral("smtp-Secreta")), claro);
    EXPECT_EQ(claro, QStringLiteral("smtp-Secreta"));
    Senha_Decodificada(Codifica_Senha(QStringLiteral("antiga")), claro);
    EXPECT_EQ(claro, QStringLiteral("antiga"));
}

} // namespace
} // namespace pellurix
