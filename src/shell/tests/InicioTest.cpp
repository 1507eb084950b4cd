#include "platform/InstanciaUnica.h"
#include "platform/Lancador.h"
#include "platform/Relogio.h"
#include "shared/atualizacao/PassosAtualizacao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/forms/TF_Recon.h"
#include "shell/tests/UsuariosTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace pellurix {
namespace {

TEST(Inicio, TextoDaVersao)
{
    const struct {
        const char *arquivo, *texto;
    } casos[] = {
        { "20.24.1.5", "2024.001.005" },
        { "5.0.10.1234", "50.010.123" },
        { "1.0.0.1", "10.000.001" },
        { "2024.1.0.17", "20241.000.017" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto_Versao(QString::fromLatin1(c.arquivo)), QString::fromLatin1(c.texto)) << c.arquivo;
}

// The release carries the database structure the program brings: a program with one more upgrade step is a newer
// release, and the version checks of the start tell the two apart.
TEST(Inicio, LiberacaoAcompanhaAEstruturaDoBanco)
{
    const QString texto = Texto_Versao(QCoreApplication::applicationVersion());
    EXPECT_EQ(texto.section(QLatin1Char('.'), 1, 1).toInt(), Versao_Estrutura_Programa()) << texto.toStdString();
}

TEST(Inicio, VersoesDoFirebird)
{
    for (const char* v : { "2.1.7", "3.0.10", "3.0.11.33703" })
        EXPECT_TRUE(Versao_Servidor_Firebird_Aceita(QString::fromLatin1(v))) << v;
    for (const char* v : { "2.5.9", "2.1.7.18553", "4.0.1", "", "2.1.6" })
        EXPECT_FALSE(Versao_Servidor_Firebird_Aceita(QString::fromLatin1(v))) << v;
    for (const char* v : { "2.1.7.18553", "3.0.10.33601", "3.0.11.0" })
        EXPECT_TRUE(Versao_Cliente_Firebird_Aceita(QString::fromLatin1(v))) << v;
    for (const char* v : { "2.1.6.18547", "2.5.9.27139", "4.0.0.2496", "" })
        EXPECT_FALSE(Versao_Cliente_Firebird_Aceita(QString::fromLatin1(v))) << v;
}

TEST(Inicio, SegundaInstanciaTrazAPrimeira)
{
    QTemporaryDir pasta;
    plataforma::InstanciaUnica primeira(QStringLiteral("Quorvane.exe"), pasta.path());
    plataforma::InstanciaUnica segunda(QStringLiteral("Quorvane.exe"), pasta.path());
    int pedidos = 0;
    primeira.aoPedirAtivacao([&] { ++pedidos; });
    ASSERT_TRUE(primeira.adquirir());
    EXPECT_FALSE(segunda.adquirir());
    QElapsedTimer relogio;
    relogio.start();
    while (pedidos == 0 && relogio.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(pedidos, 1);
    primeira.liberar();
    EXPECT_TRUE(segunda.adquirir());
}

class InicioBanco : public UsuariosTeste {
protected:
    void SetUp() override
    {
        UsuariosTeste::SetUp();
        sessao().iCodigoUsuario = 1;
        sessao().iCodigoFilial = 1;
        plataforma::definirLancador([this](const QString& programa, const QStringList& parametros, QString* erro) {
            lancados << programa + QLatin1Char(' ') + parametros.join(QLatin1Char(' '));
            if (!lancadorFunciona && erro)
                *erro = QStringLiteral("Arquivo não encontrado: ") + programa;
            return lancadorFunciona;
        });
    }
    void TearDown() override
    {
        plataforma::definirLancador(nullptr);
        UsuariosTeste::TearDown();
    }
    void backupEm(const QString& data)
    {
        ASSERT_TRUE(ConfigGrava_Filial(QStringLiteral("GERAL-BLOQUEIA_SISTEMA_BACKUP"), QStringLiteral("S"),
            QStringLiteral("N"), QStringLiteral("1")));
        ASSERT_TRUE(
            ConfigGrava_Filial(QStringLiteral("DATA_ULTIMO_BACKUP"), data, QStringLiteral("N"), QStringLiteral("1")));
    }
    QStringList lancados;
    bool lancadorFunciona = true;
};

TEST_F(InicioBanco, BackupObrigatorioEmDiaOuIlegivelNaoPara)
{
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    for (const char* data : { "09/03/2024", "10/03/2024", "31/02/2024", "", "ontem" }) {
        backupEm(QString::fromLatin1(data));
        EXPECT_FALSE(Backup_Obrigatorio_Vencido()) << data;
        EXPECT_TRUE(Backup_Obrigatorio());
    }
    backupEm(QStringLiteral("08/03/2024"));
    EXPECT_TRUE(Backup_Obrigatorio_Vencido());
    // Not demanded when the switch is off.
    ConfigGrava_Filial(
        QStringLiteral("GERAL-BLOQUEIA_SISTEMA_BACKUP"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("1"));
    EXPECT_FALSE(Backup_Obrigatorio_Vencido());
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(InicioBanco, BackupObrigatorioRecusadoAbreAFerramentaEEncerra)
{
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    backupEm(QStringLiteral("01/03/2024"));
    mensagens().responder(RespNao);
    EXPECT_THROW(Backup_Obrigatorio(), ProgramaEncerrado);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("BACKUP OBRIGATÓRIO"));
    ASSERT_EQ(lancados.size(), 1);
    EXPECT_TRUE(lancados[0].startsWith(QDir(pasta()).filePath(QStringLiteral("Backup.exe"))))
        << lancados[0].toStdString();

    // Ends also when the tool cannot be started (told first); a wrong technician password is a refusal.
    lancadorFunciona = false;
    mensagens().limpar();
    mensagens().responder({ RespSim, RespSim, RespOK, RespOK });
    entradas().digitar(QStringLiteral("ANA"));
    EXPECT_THROW(Backup_Obrigatorio(), ProgramaEncerrado);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("PROGRAMA EXTERNO"));
}

TEST_F(InicioBanco, BackupObrigatorioComSenhaTecnicaVoltaAmanha)
{
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    backupEm(QStringLiteral("01/03/2024"));
    mensagens().responder({ RespSim, RespSim });
    entradas().digitar(QStringLiteral("REV9")); // the reseller's, a support technician
    EXPECT_TRUE(Backup_Obrigatorio());
    EXPECT_TRUE(lancados.isEmpty());
    EXPECT_EQ(Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("DATA_ULTIMO_BACKUP"), QStringLiteral("1")),
        QStringLiteral("09/03/2024"));
    EXPECT_FALSE(Backup_Obrigatorio_Vencido());
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    EXPECT_TRUE(Backup_Obrigatorio_Vencido());
}

TEST_F(InicioBanco, SegundaCopiaAvisaEPara)
{
    QTemporaryDir travas;
    plataforma::InstanciaUnica primeira(QStringLiteral("Quorvane.exe"), travas.path());
    plataforma::InstanciaUnica segunda(QStringLiteral("Quorvane.exe"), travas.path());
    EXPECT_TRUE(Verifica_Instancia_Unica(primeira));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Instancia_Unica(segunda));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("O sistema já está aberto, verifique!"));
    // Allowed several copies (setting of branch 1): no lock at all.
    ConfigGrava_Filial(QStringLiteral("GERAL-PERMITE_MULTIPLO_SISTEMAS"), QStringLiteral("S"), QStringLiteral("N"),
        QStringLiteral("1"));
    EXPECT_TRUE(Verifica_Instancia_Unica(segunda));
    EXPECT_FALSE(segunda.adquirida());
}

TEST_F(InicioBanco, ConexaoVersoesEInterruptores)
{
    const auto conectar = [](TF_Recon& recon, std::function<bool()> outraCopia = {}) {
        const bool ok = Inicia_Conexao_Sistema(recon, outraCopia);
        definirVerificadorConexao(nullptr);
        return ok;
    };
    TF_Recon recon(true);
    ASSERT_TRUE(conectar(recon));
    EXPECT_TRUE(recon.testes.ping); // no row: on
    sessao().iCodigoFilial = 2; // the switches are read from branch 1 whatever branch is logged
    ASSERT_TRUE(ConfigGrava_Filial(
        QStringLiteral("GERAL-RECON_PING"), QStringLiteral("n"), QStringLiteral("N"), QStringLiteral("1")));
    ASSERT_TRUE(ConfigGrava_Filial(
        QStringLiteral("GERAL-RECON_LER_INI"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("1")));
    ASSERT_TRUE(conectar(recon));
    EXPECT_TRUE(recon.testes.ping); // only "N" turns a switch off
    EXPECT_FALSE(recon.testes.leitura);
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // The database held by the copy already running: this start is the second copy, not a lost connection.
    escreverConfigIB({ QStringLiteral("Database=") + pasta(QStringLiteral("nao_existe.fdb")) });
    F_DadosCad()->fechar();
    mensagens().responder(RespOK);
    EXPECT_THROW(conectar(recon, [] { return true; }), ProgramaEncerrado);
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("O sistema já está aberto, verifique!"));
}

// Settings that name no database are told as such, with the file, the key and the driver's words; the
// reconnection window (which blames the network) is not opened and the program stops.
TEST_F(InicioBanco, ConfiguracaoRuimDizACausaSemJanelaDeReconexao)
{
    QFile naoBanco(pasta(QStringLiteral("TEXTO.FDB")));
    ASSERT_TRUE(naoBanco.open(QIODevice::WriteOnly));
    naoBanco.write(QByteArray(20000, 'x'));
    naoBanco.close();
    const QString arquivoIni = pasta(QStringLiteral("ConfigIB.ini"));
    const struct {
        QByteArray conteudo; // nothing: ConfigIB.ini is a folder, which cannot be read
        const char* causa;
    } casos[] = {
        { "[OUTRA]\r\nDatabase=/x.fdb\r\n", "não tem a seção [ibConnection]" },
        { "[ibConnection]\r\nDatabase=@@ lixo ##\r\n", "@@ lixo ##" },
        { "[ibConnection]\r\nDatabase=" + naoBanco.fileName().toUtf8() + "\r\n", "not a valid database" },
        { {}, "Não foi possível ler o arquivo" },
    };
    for (const auto& c : casos) {
        F_DadosCad()->fechar();
        QFile::remove(arquivoIni);
        QDir(arquivoIni).removeRecursively();
        if (c.conteudo.isEmpty()) {
            QDir().mkdir(arquivoIni);
        } else {
            QFile ini(arquivoIni);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.conteudo);
        }
        TF_Recon recon(true);
        bool reconexao = false;
        definirVerificadorConexao([&reconexao] { return reconexao = true; });
        mensagens().responder(RespOK);
        EXPECT_THROW(Inicia_Conexao_Sistema(recon, {}), ProgramaEncerrado) << c.causa;
        definirVerificadorConexao(nullptr);
        EXPECT_FALSE(reconexao) << c.causa;
        ASSERT_FALSE(mensagens().registros().isEmpty());
        const auto& caixa = mensagens().registros().last();
        EXPECT_EQ(caixa.titulo, QStringLiteral("ERRO DE CONEXAO COM BANCO DE DADOS")) << c.causa;
        EXPECT_TRUE(caixa.texto.contains(QString::fromUtf8(c.causa))) << caixa.texto.toStdString();
    }
    // A server that does not answer stays the reconnection window's case.
    QDir(arquivoIni).removeRecursively();
    escreverConfigIB({ QStringLiteral("Database=127.0.0.1/1:/dados/base.fdb"), QStringLiteral("User_Name=SYSDBA") });
    EXPECT_FALSE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    EXPECT_FALSE(F_DadosCad()->ultimaFalha().daConfiguracao) << F_DadosCad()->ultimaFalha().texto.toStdString();
}

// The settings name a database user with no rights on the tables (the embedded database lets any name in): the start
// says who lacks what and ends, offering no "continue" that would end the program later without a word.
TEST_F(InicioBanco, UsuarioSemPermissaoDizQuemEOQueFaltaEEncerra)
{
    F_DadosCad()->fechar();
    escreverConfigIB({ QStringLiteral("Database=") + caminhoBanco(), QStringLiteral("User_Name=LOJA") });
    TF_Recon recon(true);
    mensagens().responder(RespOK);
    EXPECT_THROW(Inicia_Conexao_Sistema(recon, {}), ProgramaEncerrado);
    definirVerificadorConexao(nullptr);
    ASSERT_EQ(mensagens().registros().size(), 1);
    const auto& caixa = mensagens().registros().last();
    EXPECT_EQ(caixa.tipo, MsgErro) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("O usuário LOJA do banco de dados"))) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("no permission for SELECT access"))) << caixa.texto.toStdString();
    EXPECT_FALSE(caixa.texto.contains(QStringLiteral("Deseja continuar"))) << caixa.texto.toStdString();
    F_DadosCad()->fechar();
    escreverConfigIB({ QStringLiteral("Database=") + caminhoBanco(), QStringLiteral("User_Name=SYSDBA") });
    ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
}

TEST_F(InicioBanco, ModoRemotoPeloCodigoDaInstalacao)
{
    ConfigGrava(QStringLiteral("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto"),
        QStringLiteral("CAMPO_VIZINHOS947"), QStringLiteral("N"));
    ASSERT_TRUE(Prepara_Sessao_Logada());
    EXPECT_EQ(sessao().sInstalacaoRemota, QStringLiteral("OK"));
    ConfigGrava(QStringLiteral("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto"),
        QStringLiteral("CAMPO_VIZINHOS948"), QStringLiteral("N"));
    ASSERT_TRUE(Prepara_Sessao_Logada());
    EXPECT_EQ(sessao().sInstalacaoRemota, QString());
}

// The copy of the running program kept per version lies beside the program, once; the installation folder carries
// none (a new installation held a second program of many megabytes).
TEST_F(InicioBanco, CopiaDoProgramaAoLadoDoExecutavel)
{
    QTemporaryDir programas;
    ASSERT_TRUE(programas.isValid());
    const QString executavel = QDir(programas.path()).filePath(QStringLiteral("pellurix"));
    QFile arquivo(executavel);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("programa");
    arquivo.close();
    versaoPrograma().sVersaoSistema = QStringLiteral("2024.001.005");
    Copia_Executavel_Versao(executavel);
    const QString copia = QDir(programas.path()).filePath(QStringLiteral("Quorvane_OLD_Lib_2024.001.005.OLD"));
    EXPECT_TRUE(QFile::exists(copia));
    QStringList naInstalacao;
    for (QDirIterator it(pasta(), { QStringLiteral("*.OLD") }, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        naInstalacao << it.next();
    EXPECT_TRUE(naInstalacao.isEmpty()) << naInstalacao.join(QLatin1Char(' ')).toStdString();
    // Once per version: a copy already there is left as it is.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("programa novo");
    arquivo.close();
    Copia_Executavel_Versao(executavel);
    QFile guardada(copia);
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    EXPECT_EQ(guardada.readAll(), QByteArray("programa"));
}

TEST_F(InicioBanco, ProgramaExternoDoConfigIB)
{
    EXPECT_EQ(Programa_Externo(QStringLiteral("Backup.exe")), QDir(pasta()).filePath(QStringLiteral("Backup.exe")));
    ASSERT_TRUE(Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("PROGRAMAS_EXTERNOS"), QStringLiteral("Backup.exe"),
        QStringLiteral("/opt/backup/pellurix-backup")));
    EXPECT_TRUE(Executa_Programa_Externo(QStringLiteral("Backup.exe"), { QStringLiteral("3") }));
    EXPECT_EQ(lancados, QStringList({ QStringLiteral("/opt/backup/pellurix-backup 3") }));
}

// The contingency manager at start, on a branch that uses the automatic contingency: a branch without the
// workstation key gets it with its default (none), with no missing-key notice; the workstation named there starts
// the manager, and a manager that is not installed is a line in the log, not a box at every start.
TEST_F(InicioBanco, GerenciadorContingenciaSemAvisosNoInicio)
{
    ASSERT_TRUE(ConfigGrava(
        QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA"), QStringLiteral("S"), QString()));
    ASSERT_FALSE(Existe_Chave_Config(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), QStringLiteral("1")));
    Inicia_Gerenciador_Contingencia();
    EXPECT_TRUE(Existe_Chave_Config(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), QStringLiteral("1")));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA")), QString());
    EXPECT_TRUE(lancados.isEmpty());

    ASSERT_TRUE(ConfigGrava(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), Nome_Computador(), QString()));
    lancadorFunciona = false;
    for (int inicio = 0; inicio < 2; ++inicio)
        Inicia_Gerenciador_Contingencia();
    EXPECT_EQ(lancados.size(), 2);
    EXPECT_TRUE(lancados.first().endsWith(QStringLiteral("GerenciadorContingencia.exe 1")))
        << lancados.first().toStdString();
    EXPECT_TRUE(mensagens().registros().isEmpty());
    QString log;
    for (QDirIterator it(QDir(pasta()).filePath(QStringLiteral("LogPellu")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            log += deWin1252(f.readAll());
    }
    EXPECT_EQ(log.count(QStringLiteral("Não foi possível iniciar o programa \"GerenciadorContingencia.exe\"")), 2)
        << log.toStdString();
}

} // namespace
} // namespace pellurix
