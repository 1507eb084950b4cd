/*
 * Builds and takes down the surroundings of the e-mail tests: the base fixture's database, a faked
 * internet probe, a CA file named in the ini and a local SMTP peer. Name resolution, the time
 * limit and the two send hooks are set through free functions rather than members, so TearDown
 * clears them before the next test. A test starts the peer before it stores an account, because
 * the account needs the peer's port.
 */
#include "email/tests/EmailTeste.h"

#include "email/ContaEmail.h"
#include "email/EnvioEmail.h"
#include "email/TransporteSmtp.h"
#include "platform/Internet.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/ini/ArquivoIni.h"

#include <QDir>
#include <QFile>

namespace pellurix::email::teste {

QString u(const char* texto)
{
    return QString::fromUtf8(texto);
}

void EmailTeste::SetUp()
{
    BancoTeste::SetUp();
    plataforma::definirSondaInternet([] {
        plataforma::EstadoInternet e;
        e.conectado = true;
        e.redeLocal = true;
        return e;
    });
    Grava_Valor_Ini(
        arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsEmail, ServidorSmtpTeste::arquivoCA());
}

void EmailTeste::TearDown()
{
    m_peer.reset();
    definirResolucaoSmtp({});
    definirTempoLimiteSmtp(0);
    definirJanelaEnvioEmail({});
    definirEnvioEmailDocumento({});
    BancoTeste::TearDown();
}

// A failed ASSERT_TRUE leaves only this function; the calling test is marked as failed but runs on
// with a half-written account.
void EmailTeste::gravarConta(int conta, const QString& host, int porta, const QString& tls, const QString& usuario,
    const QString& senha, const QString& nome)
{
    const QString n = QString::number(conta);
    const QString naoLinha = QStringLiteral("N");
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveEmailEmpresa, n), usuario, naoLinha));
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveNomeExibicao, n), nome, naoLinha));
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveSmtpHost, n), host, naoLinha));
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveSmtpUsuario, n), usuario, naoLinha));
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveSmtpSenha, n), senha, naoLinha));
    // As the screen's mask stores it: six positions, the unfilled ones blank.
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveSmtpPorta, n), QString::number(porta).leftJustified(6), naoLinha));
    ASSERT_TRUE(ConfigGrava(Chave_Conta(kChaveSmtpTls, n), tls, naoLinha));
}

// Replacing m_peer destroys the previous peer, so a reference from an earlier call dangles once
// this returns.
ServidorSmtpTeste& EmailTeste::iniciarPeer(ServidorSmtpTeste::Opcoes opcoes)
{
    m_peer = std::make_unique<ServidorSmtpTeste>(std::move(opcoes));
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(m_peer->iniciar()) << m_peer->erro().toStdString();
    definirResolucaoSmtp(m_peer->resolucaoNomes());
    return *m_peer;
}

QString EmailTeste::criarArquivo(const QString& nome, const QByteArray& dados)
{
    const QString caminho = pasta(QStringLiteral("Enviados/") + nome);
    // QFile creates the file but not its folders.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
    return caminho;
}

void EmailTeste::contarEscritasConfig()
{
    // A Firebird generator is not undone by a rollback, so writes of a transaction that is later
    // rolled back count too.
    executarSql({ "create sequence TESTE_ESCRITAS_CONFIG",
        "create trigger TESTE_CONTA_ESCRITAS for CONFIG after insert or update as declare n bigint; begin n = "
        "gen_id(TESTE_ESCRITAS_CONFIG, 1); end" });
}

qint64 EmailTeste::escritasConfig() const
{
    // A step of 0 reads the generator without moving it, and RDB$DATABASE has a single row.
    return Consulta_Valor_SQL(QStringLiteral("select gen_id(TESTE_ESCRITAS_CONFIG, 0) from RDB$DATABASE")).toLongLong();
}

void EmailTeste::semInternet()
{
    // Lasts until the next SetUp puts the connected probe back.
    plataforma::definirSondaInternet([] { return plataforma::EstadoInternet {}; });
}

} // namespace pellurix::email::teste
