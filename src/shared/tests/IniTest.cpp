/*
 * Checks how settings files are read, cached, written and created, from single values up to the
 * configuration of the workstation and of each user. Most tests write through the program's own
 * routines and then read the file directly, so a value that is right only in memory is caught.
 * Paths in Windows form are resolved inside the test folder, where "C:" becomes Windows/C. The
 * fixture collects the texts of the waiting notice, and message boxes take answers queued
 * beforehand. Session fields steer several routines, so they are set before the call that reads
 * them.
 */
#include "platform/LinhaComando.h"
#include "platform/Registro.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/DebugRegistro.h"
#include "shared/ini/IniLocal.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/AmbienteTeste.h"
#ifdef Q_OS_LINUX
#include "testsupport/AberturasNaPasta.h"

#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <vector>

namespace pellurix {
namespace {

// Returns the whole file decoded from Windows-1252, without going through the settings routines. A
// file that can't be opened gives a marker text, so a comparison tells it apart from an empty
// file.
QString conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? deWin1252(arquivo.readAll()) : QStringLiteral("<sem arquivo>");
}

// Creates the folder if needed and replaces the content with Windows-1252 bytes. A failed
// assertion here leaves only this helper, and the calling test goes on.
void escrever(const QString& caminho, const QString& texto)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(paraWin1252(texto));
}

// Redirects the waiting notice into a list, so the tests can check which texts appeared, in what
// order, and that the notice was closed.
class Ini : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        definirAvisoAguarde(
            [this](const QString& texto) { avisos << texto; }, [this] { avisos << QStringLiteral("<fechou>"); });
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture, so they are removed before it is
        // destroyed. The program parameters are cleared too, since one test sets them and they
        // would otherwise reach the next.
        definirAvisoAguarde({}, {});
        plataforma::limparParametrosPrograma();
        AmbienteTeste::TearDown();
    }
    QStringList avisos;
};

// Separates the cases of a failed read: a missing file returns the caller's current value, while a
// file that lacks the key, or can't be opened, returns an empty string.
TEST_F(Ini, LeituraEGravacaoSimples)
{
    const QString arquivo = QStringLiteral("Dados\\Teste.ini");
    EXPECT_EQ(Le_Valor_Ini(arquivo, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("atual")),
        QStringLiteral("atual"))
        << "a missing file leaves the value alone";
    ASSERT_TRUE(Grava_Valor_Ini(arquivo, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("Olá")));
    // File name, section and key are all found regardless of case, which the path lookup has to
    // provide itself on a file system that tells cases apart.
    EXPECT_EQ(Le_Valor_Ini(QStringLiteral("DADOS\\teste.INI"), QStringLiteral("s"), QStringLiteral("k")),
        QStringLiteral("Olá"));
    EXPECT_EQ(Le_Valor_Ini(arquivo, QStringLiteral("S"), QStringLiteral("OUTRA"), QStringLiteral("atual")), QString());

    // A folder where the file should be: it can be neither read nor written.
    QDir().mkpath(pasta(QStringLiteral("Dados/Pasta.ini")));
    EXPECT_EQ(Le_Valor_Ini(QStringLiteral("Dados\\Pasta.ini"), QStringLiteral("S"), QStringLiteral("K"),
                  QStringLiteral("atual")),
        QString());
    // Only the failed write opens a box. The failed read above is silent, which the count of one
    // record confirms.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Grava_Valor_Ini(
        QStringLiteral("Dados\\Pasta.ini"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ARQUIVO DE PARAMETRIZAÇAO"));
    // The box names the file where it is, as the system writes it.
    EXPECT_TRUE(mensagens().registros()[0].texto.endsWith(QStringLiteral("|Nao foi possível criar o arquivo: |(")
        + QDir::toNativeSeparators(pasta(QStringLiteral("Dados/Pasta.ini"))) + QStringLiteral(").")))
        << mensagens().registros()[0].texto.toStdString();
}

#ifdef Q_OS_LINUX
// The workstation's settings file is read a key at a time at every sale: an unchanged file is read once, and what
// another program instance writes into it (a new file put in its place, or the same file rewritten) is seen by
// the next read.
TEST_F(Ini, ArquivoInalteradoLidoUmaVez)
{
    const QString arquivo = QStringLiteral("Dados\\Estacao.ini");
    const QString local = pasta(QStringLiteral("Dados/Estacao.ini"));
    // Writes straight to the disk, as another program would, so the settings code gets no notice
    // of the change. It hides the helper of the same name and reports success, which lets it serve
    // as a case below.
    const auto escrever = [&](const QByteArray& texto) {
        QFile f(local);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size();
    };
    // Sets the access and modification times one hour back. A write made afterwards then gets a
    // clearly different time, even when the size stays the same.
    const auto envelhecer = [&] {
        const timespec uma_hora_atras[2] = { { time(nullptr) - 3600, 0 }, { time(nullptr) - 3600, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(local).constData(), uma_hora_atras, 0), 0);
    };
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Dados"))));
    ASSERT_TRUE(escrever("[NFCe]\r\nSerie=1\r\nCSC=abc\r\n"));
    envelhecer();
    // Created after the file is written, so the test's own opening is not counted.
    teste::AberturasNaPasta aberturas(pasta(QStringLiteral("Dados")));
    // Ten rounds of two keys make 20 reads, yet at most one opening is allowed. The count is also
    // taken after each read, so openings are collected as they happen.
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(Le_Valor_Ini(arquivo, QStringLiteral("NFCe"), QStringLiteral("Serie")), QStringLiteral("1"));
        aberturas.contar();
        ASSERT_EQ(Le_Valor_Ini(arquivo, QStringLiteral("nfce"), QStringLiteral("csc")), QStringLiteral("abc"));
        aberturas.contar();
    }
    EXPECT_LE(aberturas.contar(), 1) << "20 keys read";

    struct Caso {
        const char* escrita;
        std::function<bool()> fazer;
    };
    // The order of the cases matters: the loop expects i + 2, so they must write 2, 3 and 4 in
    // turn. The second keeps the same number of bytes, so comparing sizes alone would miss it.
    const std::vector<Caso> casos = {
        { "written by the program",
            [&] {
                return Grava_Valor_Ini(arquivo, QStringLiteral("NFCe"), QStringLiteral("Serie"), QStringLiteral("2"));
            } },
        { "rewritten in place, same size", [&] { return escrever("[NFCe]\r\nSerie=3\r\nCSC=abc\r\n"); } },
        { "another file put in its place",
            [&] {
                // The new content is flushed before the rename because the file is still open and
                // its buffer might not have reached the disk. The rename then puts a different
                // file under the old name.
                QFile novo(local + QStringLiteral(".novo"));
                return novo.open(QIODevice::WriteOnly) && novo.write("[NFCe]\r\nSerie=4\r\n") > 0 && novo.flush()
                    && ::rename(QFile::encodeName(novo.fileName()).constData(), QFile::encodeName(local).constData())
                    == 0;
            } },
    };
    for (int i = 0; i < int(casos.size()); ++i) {
        // An old file whose lines are kept, as when the program has run for a while; then the other write.
        envelhecer();
        // This read makes the program hold the current lines, so the next one fails if it answers
        // from them without noticing the write.
        ASSERT_FALSE(Le_Valor_Ini(arquivo, QStringLiteral("NFCe"), QStringLiteral("Serie")).isEmpty());
        ASSERT_TRUE(casos[i].fazer()) << casos[i].escrita;
        EXPECT_EQ(Le_Valor_Ini(arquivo, QStringLiteral("NFCe"), QStringLiteral("Serie")), QString::number(i + 2))
            << casos[i].escrita;
    }
    // After removal the caller's default must come back, not the last value held in memory.
    QFile::remove(local);
    EXPECT_EQ(Le_Valor_Ini(arquivo, QStringLiteral("NFCe"), QStringLiteral("Serie"), QStringLiteral("atual")),
        QStringLiteral("atual"))
        << "removed";
}
#endif

// A value written as the file already holds it leaves the file alone (the order save writes the workstation's
// branch at every sale); anything else in the line is written.
TEST_F(Ini, GravarOMesmoValorNaoReescreveOArquivo)
{
    const QString arquivo = QStringLiteral("Matriz\\DadosDo_IP.ini");
    const QString caminho = pasta(QStringLiteral("Matriz/DadosDo_IP.ini"));
    const QString original = QStringLiteral("[VENDAS]\r\nCOD_FILIAL=1\r\n");
    // A date far in the past, so any rewrite shows as a changed modification time without the test
    // having to wait.
    const QDateTime antigo(QDate(2020, 1, 2), QTime(3, 4, 5));
    struct Caso {
        const char* chave;
        const char* valor;
        bool reescrito;
    };
    // Only the same key with the same value leaves the file alone. "cod_filial" names the same
    // entry and value, but the line would read differently, so it is written.
    for (const Caso& c : { Caso { "COD_FILIAL", "1", false }, Caso { "COD_FILIAL", "2", true },
             Caso { "cod_filial", "1", true }, Caso { "OUTRA", "1", true } }) {
        SCOPED_TRACE(std::string(c.chave) + "=" + c.valor);
        escrever(caminho, original);
        {
            // The time can be set only on an open file. The inner block closes it again before the
            // program writes to it.
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(antigo, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(Grava_Valor_Ini(arquivo, QStringLiteral("VENDAS"), QString::fromLatin1(c.chave),
            QString::fromLatin1(c.valor)));
        EXPECT_EQ(QFileInfo(caminho).lastModified() != antigo, c.reescrito);
        EXPECT_EQ(Le_Valor_Ini(arquivo, QStringLiteral("VENDAS"), QString::fromLatin1(c.chave)),
            QString::fromLatin1(c.valor));
    }
}

// An ordinary read of a missing setting creates the file and the key with an empty value. The
// mandatory read treats that empty key as absent and tells the user, as it does for a file that
// does not exist.
TEST_F(Ini, ConfigIniCriaArquivoEObrigatorioAvisa)
{
    const QString maquina = Arquivo_Ini_Maquina_Local();
    EXPECT_EQ(Le_Config_Ini(maquina, QStringLiteral("GERAL"), QStringLiteral("TIPO_EMISSAO_NFCE")), QString());
    const QString local = pasta(QStringLiteral("Windows/C/Pellu_ConfigLocal/Config_Pellurix_MaqLocal.ini"));
    EXPECT_EQ(conteudo(local), QStringLiteral("[GERAL]\r\nTIPO_EMISSAO_NFCE=\r\n"))
        << "created with the key present and empty";
    // The write returns the value it stored, not a success flag.
    EXPECT_EQ(
        Grava_Config_Ini(maquina, QStringLiteral("GERAL"), QStringLiteral("SSLTYPE"), QStringLiteral("LT_TLSv1_2")),
        QStringLiteral("LT_TLSv1_2"));
    EXPECT_EQ(Le_Config_Ini(maquina, QStringLiteral("geral"), QStringLiteral("ssltype")), QStringLiteral("LT_TLSv1_2"));

    // Two answers are queued because each mandatory read below opens one box: the first for the
    // empty key, the second for the missing file.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_EQ(
        Le_Config_Ini_Obrigatorio(maquina, QStringLiteral("GERAL"), QStringLiteral("TIPO_EMISSAO_NFCE")), QString());
    EXPECT_EQ(Le_Config_Ini_Obrigatorio(QStringLiteral("InterfaceX.ini"), QStringLiteral("A"), QStringLiteral("B")),
        QString());
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].tipo, MsgInformacao);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("Parâmetros de Configuraçao"));
    EXPECT_EQ(mensagens().registros()[0].texto,
        QStringLiteral("O parâmetro de configuraçao: TIPO_EMISSAO_NFCE nao foi encontrado no arquivo: "
                       "Config_Pellurix_MaqLocal.ini. Verifique se o arquivo de configuraçao está completo."));
    EXPECT_EQ(mensagens().registros()[1].texto,
        QStringLiteral("O Arquivo de configuraçao: ")
            + QDir::toNativeSeparators(pasta(QStringLiteral("InterfaceX.ini")))
            + QStringLiteral(" nao foi encontrado. Verifique se o mesmo existe."));

    // The folder is made one level only: a deeper missing folder is the caller's error.
    EXPECT_THROW(
        Le_Config_Ini(QStringLiteral("C:\\Nao\\Existe\\x.ini"), QStringLiteral("A"), QStringLiteral("B")), Erro);
}

// In a remote installation the path of the workstation's file is redirected to a copy in "Matriz"
// for reading and writing. The remote flag and the folder must be in place before the start-up
// routine runs, since it is what makes the copy.
TEST_F(Ini, InstalacaoRemotaUsaACopiaDaMatriz)
{
    const QString maquina = Arquivo_Ini_Maquina_Local();
    Grava_Config_Ini(
        maquina, QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_PADRAO_NFCE"), QStringLiteral("LOCAL"));
    QDir().mkpath(pasta(QStringLiteral("Matriz")));
    sessao().sInstalacaoRemota = QStringLiteral("OK");
    // The start-up copies the workstation's file into "Matriz" once, without overwriting.
    Inicializa_Variaveis_Globais();
    const QString copia = pasta(QStringLiteral("Matriz/Config_Pellurix_MaqLocal.ini"));
    EXPECT_EQ(Le_Valor_Ini(copia, QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_PADRAO_NFCE")),
        QStringLiteral("LOCAL"));

    // The same path as before now reaches the copy: it changes to "REMOTA", while the original
    // read directly below still holds "LOCAL".
    Grava_Config_Ini(
        maquina, QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_PADRAO_NFCE"), QStringLiteral("REMOTA"));
    EXPECT_EQ(Le_Config_Ini(maquina, QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_PADRAO_NFCE")),
        QStringLiteral("REMOTA"));
    EXPECT_EQ(Le_Valor_Ini(copia, QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_PADRAO_NFCE")),
        QStringLiteral("REMOTA"));
    const QString original = pasta(QStringLiteral("Windows/C/Pellu_ConfigLocal/Config_Pellurix_MaqLocal.ini"));
    EXPECT_EQ(Le_Valor_Ini(original, QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_PADRAO_NFCE")),
        QStringLiteral("LOCAL"));

    // Another path, even in the same folder, is not redirected.
    Grava_Config_Ini(QStringLiteral("C:\\Pellu_ConfigLocal\\Outro.ini"), QStringLiteral("A"), QStringLiteral("B"),
        QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("Windows/C/Pellu_ConfigLocal/Outro.ini"))));
    // A second start-up must not copy again: that would bring "LOCAL" back from the original and
    // lose what was written since.
    Inicializa_Variaveis_Globais();
    EXPECT_EQ(Le_Valor_Ini(copia, QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_PADRAO_NFCE")),
        QStringLiteral("REMOTA"))
        << "an existing copy is kept";
}

// The first logon writes the user's file with its defaults and then loads it into the session. The
// file is compared whole, so the order of sections, the blank lines and the single space after
// Porta_Leitor are all part of what is kept.
TEST_F(Ini, PrimeiroLogonCriaOIniDoUsuarioComOsPadroes)
{
    sessao().iCodigoUsuario = 7;
    // The user's code is filled with zeros to four digits, so 7 gives Local_User_0007.ini.
    Define_Ini_Local(7);
    EXPECT_EQ(sessao().sNomeArquivoIniLocal, QStringLiteral("Local_User_0007.ini"));
    // Values that differ from the defaults are put in the session first. Finding N and branch 1
    // afterwards proves that the load replaced them.
    sessao().ConfigLocalMaq.bTEFHabilitado = true;
    sessao().ConfigLocalMaq.iUltimaFilialLogada = 9;
    ASSERT_TRUE(Carrega_Config_Local());
    EXPECT_EQ(conteudo(pasta(QStringLiteral("Matriz/Local_User_0007.ini"))),
        QStringLiteral(
            "[Imp_Fiscal]\r\nImp_Fiscal-ECFTEF=N\r\nImp_Fiscal-Porta_Leitor= \r\nImp_Fiscal-Tipo_Leitor=0\r\n"
            "Imp_Fiscal-Foco_Leitor=0\r\nImp_Fiscal-Impressora=0\r\nImp_Fiscal-Porta=0\r\nImp_Fiscal-Termica=0\r\n"
            "Checar_Papel_ECF=N\r\n\r\n[BACKUP]\r\nServidor=\r\n\r\n[VisualInterface]\r\nEvXPStyle=S\r\n"
            "Usar_PapelDeParede=S\r\nMostrar_ImagemMenu=S\r\n\r\n[Interface]\r\nInterface-UltimaFilialLogada=1\r\n\r\n"
            "[FilialEcf]\r\nFilial=1\r\n"));
    // A reference and not a copy, so the checks after the second load see the new values through
    // it.
    const TConfigLocalMaq& c = sessao().ConfigLocalMaq;
    EXPECT_FALSE(c.bTEFHabilitado);
    EXPECT_EQ(c.iTipoImpressoraFiscal, 0);
    EXPECT_EQ(c.iUltimaFilialLogada, 1);
    EXPECT_EQ(c.sPortaLeitor, QStringLiteral(" "));
    EXPECT_EQ(c.sFilialEcf, QStringLiteral("1"));
    EXPECT_EQ(avisos,
        (QStringList { QStringLiteral("Criando configuraçoes locais LocaLIniFile pela primeira vez"),
            QStringLiteral("Carregando configuraçoes locais LocaLIniFile"), QStringLiteral("<fechou>") }));

    ASSERT_TRUE(Grava_Ultima_Filial_Logada(3));
    Grava_Valor_Ini(
        Caminho_Ini_Local(), QStringLiteral("Imp_Fiscal"), QStringLiteral("Imp_Fiscal-ECFTEF"), QStringLiteral("S"));
    Grava_Valor_Ini(
        Caminho_Ini_Local(), QStringLiteral("Imp_Fiscal"), QStringLiteral("Imp_Fiscal-Porta"), QStringLiteral("x"));
    // Cleared so that only the second load is counted: the loading text and the closing make two
    // entries, against three when the file was also created.
    avisos.clear();
    ASSERT_TRUE(Carrega_Config_Local());
    EXPECT_EQ(c.iUltimaFilialLogada, 3);
    EXPECT_TRUE(c.bTEFHabilitado);
    EXPECT_EQ(c.iPortaImpressoraFiscal, 0) << "a value that is no number reads 0";
    EXPECT_EQ(avisos.size(), 2) << "an existing file is only loaded";
}

TEST_F(Ini, IniLocalIlegivelDeixaOsPadroesDeEmergencia)
{
    Define_Ini_Local(2);
    // A folder with the file's name makes opening fail although the path exists, which is a
    // different case from a missing file.
    QDir().mkpath(pasta(QStringLiteral("Matriz/Local_User_0002.ini")));
    // Both fields are set away from their defaults, so the checks below show that a failed load
    // resets them and does not keep the settings of an earlier user.
    sessao().ConfigLocalMaq.bTEFHabilitado = true;
    sessao().ConfigLocalMaq.sChecarPapelECF = QStringLiteral("S");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Carrega_Config_Local());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CONFIGURAÇAO DO TERMINAL"));
    const TConfigLocalMaq& c = sessao().ConfigLocalMaq;
    EXPECT_FALSE(c.bTEFHabilitado);
    EXPECT_EQ(c.sChecarPapelECF, QStringLiteral("N"));
    EXPECT_EQ(c.iUltimaFilialLogada, 1);
    // The notice has to be closed on the failing path too, or it would stay on the screen after
    // the error.
    EXPECT_EQ(avisos.last(), QStringLiteral("<fechou>"));
}

// The "Matriz" folder does not exist at first. The first call waits, creates the folder and a
// minimal file, warns the user and still returns false with no object, so a caller has to call
// again to get the settings.
TEST_F(Ini, PastaDoIniLocalAusenteEsperaCriaEAvisa)
{
    Define_Ini_Local(5);
    // This session value sets the length of the wait. With 30, the check below expects at least 5
    // * 30 - 5 = 145 milliseconds, where the 5 taken off leaves room for timer rounding.
    sessao().ConfigLocalMaq.iTempoTefMsVendaMySQL = 30;
    plataforma::definirParametrosPrograma(
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("linux") });
    mensagens().responder(RespOK);
    QElapsedTimer relogio;
    relogio.start();
    std::unique_ptr<ArquivoIni> ini;
    EXPECT_FALSE(Abre_Ini_Local(ini));
    EXPECT_GE(relogio.elapsed(), 5 * 30 - 5);
    EXPECT_FALSE(ini);
    EXPECT_EQ(
        conteudo(pasta(QStringLiteral("Matriz/Local_User_0005.ini"))), QStringLiteral("[FilialEcf]\r\nFilial=1\r\n"));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("DIRETÓRIO LOCAL"));
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(
        QStringLiteral("|Consulte o seu Administrador Linux!|O sistema ira funcionar")));

    EXPECT_TRUE(Abre_Ini_Local(ini)) << "the folder is there now";
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->valor(QStringLiteral("FilialEcf"), QStringLiteral("Filial"), QString()), QStringLiteral("1"));
}

// The debug switch is kept in the machine's registry. Reading it while it is empty writes "N", so
// the entry exists afterwards for someone to change.
TEST_F(Ini, RegistroDeDepuracao)
{
    // Queued early but not used by the first two calls, which open no box. It answers the one
    // shown for user 2 once debugging is on.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Debug_Registro(2));
    EXPECT_EQ(
        plataforma::lerRegistroMaquina(QStringLiteral("\\Software\\Pellurix"), QStringLiteral("DEBUGAR_PELLURIX")),
        QStringLiteral("N"))
        << "an empty value is written as N";
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // The blanks around the letter must be ignored for the switch to count as on.
    ASSERT_TRUE(plataforma::gravarRegistroMaquina(
        QStringLiteral("\\Software\\Pellurix"), QStringLiteral("DEBUGAR_PELLURIX"), QStringLiteral(" S ")));
    EXPECT_TRUE(Verifica_Debug_Registro(1));
    EXPECT_TRUE(mensagens().registros().isEmpty()) << "the technician may debug";
    // The result is still true for a user who is not the technician: the box only warns, and the
    // function reports the state of the switch.
    EXPECT_TRUE(Verifica_Debug_Registro(2));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("LOG DEBUG"));
    EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(
        QStringLiteral("Somente o usuário técnico do pellurix tem permissao")));
}

TEST_F(Ini, FiliaisCompartilhadasEGuardaDeLancamento)
{
    // Without the configuration file, branches count as not shared. The setting is read again
    // after the file is written, so the first answer must not be remembered.
    EXPECT_FALSE(Filiais_Compartilhadas());
    escrever(pasta(QStringLiteral("Config_bk.ini")),
        QStringLiteral("[CONFIG_MONITOR]\r\nFILIAL-COMPARTILHAR_FILIAIS=S\r\n"));
    EXPECT_TRUE(Filiais_Compartilhadas());
    sessao().iCodigoFilial = 1;
    EXPECT_TRUE(Valida_Filial_Lancamento(1));
    // The session is on branch 1, so an entry for branch 4 is accepted here because sharing is on.
    EXPECT_TRUE(Valida_Filial_Lancamento(4));
    EXPECT_TRUE(Cria_Pasta_Matriz());
    EXPECT_TRUE(QDir(pasta(QStringLiteral("Matriz"))).exists());
}

} // namespace
} // namespace pellurix
