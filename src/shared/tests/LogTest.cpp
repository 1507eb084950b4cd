/*
 * Checks the text logs: the daily log of each user, the log of sending an NF-e, the log of saving
 * an order, and the small file routines they sit beside. Tests fix the clock, write lines through
 * the log routines and read the file back from disk, comparing whole lines or counts. The routines
 * share state in estadoLogs and the session: preparing a log stores its folder and name there, and
 * once the order's log is the current one the daily routine writes into it too. Preparation
 * therefore has to come before the lines that rely on it. The order tests need the database,
 * because configuration switches decide whether anything is written.
 */
#include "platform/Caminhos.h"
#include "platform/LinhaComando.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/logs/EstadoLogs.h"
#include "shared/logs/LogDiversos.h"
#include "shared/logs/LogEnvioNFe.h"
#include "shared/logs/LogPedOrc.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/AmbienteTeste.h"
#ifdef Q_OS_LINUX
#include "testsupport/AberturasNaPasta.h"
#endif

#include <QDir>
#include <QFile>

namespace pellurix {
namespace {

// Month, day, hour, minute and second would show a missing zero: this moment gives
// Ano2024_Mes03_Dia07 in folders, 07/03/24 14:05:09:123 in lines and Hora14_Min05_Seg09_Ms123 in
// the order's file name.
const QDateTime kMomento(QDate(2024, 3, 7), QTime(14, 5, 9, 123));

// Reads a log as lines without their CR LF. A file that cannot be opened, or whose last line is
// not ended, comes back as a single marker text, so the comparison that follows fails with a
// readable reason instead of a wrong count.
QStringList linhasDe(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return { QStringLiteral("<sem arquivo>") };
    const QByteArray bytes = arquivo.readAll();
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        return { QStringLiteral("<sem CR LF no fim>") };
    // Decoded as Windows-1252, so accented text written in another encoding would not compare
    // equal.
    QStringList linhas = deWin1252(bytes).split(QStringLiteral("\r\n"));
    // Text ending in CR LF splits into one empty item too many: "a", "b" and "" for two lines. An
    // empty file gives just that item, hence an empty list.
    linhas.removeLast();
    return linhas;
}

// Warnings of the program, so a test can see that a failed write was reported.
QStringList& avisos()
{
    // A message handler is a plain function without captures, so the list has to live outside it.
    // It outlasts a single test and must be cleared before use.
    static QStringList lista;
    return lista;
}

// While installed it keeps warnings and drops every other kind of message.
void capturarAviso(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (tipo == QtWarningMsg)
        avisos() << texto;
}

class Log : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // Fixed after the base set-up, so the tests start from this moment whatever that set-up
        // did.
        plataforma::fixarRelogio(kMomento);
    }
    void TearDown() override
    {
        // The parameters belong to the whole process; clearing them here also covers a test that
        // stopped at an ASSERT before its own clean-up.
        plataforma::limparParametrosPrograma();
        AmbienteTeste::TearDown();
    }
    // Valid only for the day of kMomento: a test that moves the clock has to spell out its folder.
    QString diaDiversos() const { return pasta(QStringLiteral("LogPellu/Diversos/Ano2024_Mes03_Dia07/")); }
};

TEST_F(Log, DiversosDoDiaComCabecalhoEFormatos)
{
    sessao().iCodigoUsuario = 12;
    // Only the part of the id before the first bar reaches the line.
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("28042015145624a|ID_ZIDODAD1|"), QStringLiteral("Olá ação")), 1);
    EXPECT_EQ(Grava_Log_Diversos(QString(), QStringLiteral("sem id")), 1);

    const QStringList linhas = linhasDe(diaDiversos() + QStringLiteral("Local_User_0012.ini"));
    // A new file gets 21 header lines. The line with an id then adds two, a rule of dashes and the
    // text, while the one without an id adds only itself: no rule, no time, just a leading space.
    ASSERT_EQ(linhas.size(), 21 + 3);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(linhas[i],
            i == 10 ? QString(59, QLatin1Char('-')) + QStringLiteral("LOG") + QString(62, QLatin1Char('-')) : QString())
            << "header line " << i;
    EXPECT_EQ(linhas[21], QString(124, QLatin1Char('-')));
    EXPECT_EQ(linhas[22], QStringLiteral("07/03/24 14:05:09:123 linhaID 28042015145624a Olá ação"));
    EXPECT_EQ(linhas[23], QStringLiteral(" sem id"));

    // The user's file once known from the logon, and a new day, move the log to another file.
    sessao().sNomeArquivoIniLocal = QStringLiteral("Local_User_0003.ini");
    // One day later the folder is Dia08, and the name taken from the session wins over the one
    // made from user code 12.
    plataforma::fixarRelogio(kMomento.addDays(1));
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("x"), QStringLiteral("dia seguinte")), 1);
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("LogPellu/Diversos/Ano2024_Mes03_Dia08/Local_User_0003.ini"))));
}

// The day folder is followed between lines: renamed to another case, the same file is found in it; removed,
// it is made again and the file starts over with its header.
TEST_F(Log, DiversosSegueAPastaDoDiaRenomeadaOuRemovida)
{
    sessao().iCodigoUsuario = 12;
    ASSERT_EQ(Grava_Log_Diversos(QStringLiteral("1"), QStringLiteral("primeira")), 1);
    // Renamed in the parent folder, so the writer has to find DIVERSOS by a search that ignores
    // case.
    ASSERT_TRUE(QDir().rename(pasta(QStringLiteral("LogPellu/Diversos")), pasta(QStringLiteral("LogPellu/DIVERSOS"))));
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("2"), QStringLiteral("segunda")), 1);
    const QString dia = pasta(QStringLiteral("LogPellu/DIVERSOS/Ano2024_Mes03_Dia07/"));
    QStringList linhas = linhasDe(dia + QStringLiteral("Local_User_0012.ini"));
    // One header and two lines of two rows each: the second line was appended, not started in a
    // new file.
    ASSERT_EQ(linhas.size(), 21 + 4);
    EXPECT_EQ(linhas.last(), QStringLiteral("07/03/24 14:05:09:123 linhaID 2 segunda"));
    // A folder under the old name would mean that the writer made its path again instead of
    // finding the renamed one.
    EXPECT_FALSE(QDir(pasta(QStringLiteral("LogPellu/Diversos"))).exists());

    ASSERT_TRUE(QDir(dia).removeRecursively());
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("3"), QStringLiteral("terceira")), 1);
    linhas = linhasDe(dia + QStringLiteral("Local_User_0012.ini"));
    ASSERT_EQ(linhas.size(), 21 + 2);
    EXPECT_EQ(linhas.last(), QStringLiteral("07/03/24 14:05:09:123 linhaID 3 terceira"));
}

// The file removed between lines while its folder stays: it starts over with its header.
TEST_F(Log, DiversosRemovidoEntreLinhasComecaComCabecalho)
{
    sessao().iCodigoUsuario = 12;
    const QString arquivo = diaDiversos() + QStringLiteral("Local_User_0012.ini");
    ASSERT_EQ(Grava_Log_Diversos(QStringLiteral("1"), QStringLiteral("primeira")), 1);
    ASSERT_TRUE(QFile::remove(arquivo));
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("2"), QStringLiteral("segunda")), 1);
    const QStringList linhas = linhasDe(arquivo);
    ASSERT_EQ(linhas.size(), 21 + 2);
    // The banner is the eleventh header line: 59 dashes, LOG and 62 dashes, 124 characters like
    // the rule between lines.
    EXPECT_EQ(linhas[10], QString(59, QLatin1Char('-')) + QStringLiteral("LOG") + QString(62, QLatin1Char('-')));
    EXPECT_EQ(linhas.last(), QStringLiteral("07/03/24 14:05:09:123 linhaID 2 segunda"));
}

#ifdef Q_OS_LINUX
// A log takes a line at each step of a save: its file is opened once for them, and still follows its path when
// another file takes the path's place between two lines.
TEST_F(Log, LinhasSeguidasAbremOArquivoUmaVez)
{
    sessao().iCodigoUsuario = 12;
    const QString arquivo = diaDiversos() + QStringLiteral("Local_User_0012.ini");
    // Written before the counter starts, so the one opening that is expected stays out of the
    // count.
    ASSERT_EQ(Grava_Log_Diversos(QStringLiteral("0"), QStringLiteral("primeira")), 1);
    teste::AberturasNaPasta aberturas(diaDiversos());
    for (int i = 1; i <= 20; ++i) {
        ASSERT_EQ(Grava_Log_Diversos(QString::number(i), QStringLiteral("linha")), 1);
        aberturas.contar();
    }
    EXPECT_EQ(aberturas.contar(), 0) << "20 lines";
    QStringList linhas = linhasDe(arquivo);
    // The two 21s are different things: 21 header lines, then ids 0 to 20, which are 21 entries of
    // two rows, 63 in all.
    ASSERT_EQ(linhas.size(), 21 + 2 * 21);
    EXPECT_EQ(linhas.last(), QStringLiteral("07/03/24 14:05:09:123 linhaID 20 linha"));

    // Another file moved over the log (a copy put back) gets the next line, the old one none.
    const QString copia = diaDiversos() + QStringLiteral("copia.ini");
    ASSERT_TRUE(QFile::copy(arquivo, copia));
    // On Linux an open file keeps following its content through a rename, so a writer that trusted
    // its handle would go on writing into antigo.ini. The name now leads to the copy, and the line
    // must go there.
    ASSERT_TRUE(QFile::rename(arquivo, diaDiversos() + QStringLiteral("antigo.ini")));
    ASSERT_TRUE(QFile::rename(copia, arquivo));
    ASSERT_EQ(Grava_Log_Diversos(QStringLiteral("21"), QStringLiteral("depois")), 1);
    EXPECT_EQ(linhasDe(arquivo).last(), QStringLiteral("07/03/24 14:05:09:123 linhaID 21 depois"));
    // Still 63 rows: nothing was added to the file that was moved away.
    EXPECT_EQ(linhasDe(diaDiversos() + QStringLiteral("antigo.ini")).size(), 21 + 2 * 21);

    // Emptied in place, it starts again with its header.
    QFile esvaziar(arquivo);
    // This time the path leads to the same file with its size back to zero, so a check of the
    // file's identity alone would miss it and the header would be lacking.
    ASSERT_TRUE(esvaziar.open(QIODevice::WriteOnly | QIODevice::Truncate));
    esvaziar.close();
    ASSERT_EQ(Grava_Log_Diversos(QStringLiteral("22"), QStringLiteral("vazio")), 1);
    linhas = linhasDe(arquivo);
    ASSERT_EQ(linhas.size(), 21 + 2);
    EXPECT_EQ(linhas.last(), QStringLiteral("07/03/24 14:05:09:123 linhaID 22 vazio"));
}
#endif

TEST_F(Log, AntesDoLogonOArquivoLevaONomeDoComputador)
{
    // No user code and no file name are set here, so the computer's name takes their place.
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("1"), QStringLiteral("inicio")), 1);
    EXPECT_TRUE(QFile::exists(
        diaDiversos() + QStringLiteral("Local_User_") + plataforma::nomeComputador() + QStringLiteral(".ini")));
}

TEST_F(Log, FalhaDeGravacaoEAvisadaENaoInterrompe)
{
    // A file where the log folder should be: nothing below it can be created.
    QFile bloqueio(pasta(QStringLiteral("LogPellu")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    avisos().clear();
    const QtMessageHandler anterior = qInstallMessageHandler(capturarAviso);
    // The starting values are ones that a failed write must not leave: a call that throws before
    // assigning is caught by the checks below as well.
    int diversos = -1;
    int envio = -1;
    bool linha = true;
    EXPECT_NO_THROW(diversos = Grava_Log_Diversos(QStringLiteral("1"), QStringLiteral("texto")));
    EXPECT_NO_THROW(envio
        = Grava_Log_Envio_NFe(QStringLiteral("LogPellu\\Envio_NFe\\x.txt"), QStringLiteral("1"), QStringLiteral("t")));
    EXPECT_NO_THROW(
        linha = Grava_Linha_Arquivo(QStringLiteral("LogPellu\\Estoque\\ESTOQUE_NEGATIVO_1.txt"), QStringLiteral("t")));
    // Put back before the first ASSERT, as leaving the test earlier would keep the capturing
    // handler in place for later tests.
    qInstallMessageHandler(anterior);
    EXPECT_EQ(diversos, 0);
    EXPECT_EQ(envio, 0);
    EXPECT_FALSE(linha);
    // Has to stop the test when the list is empty, since first() needs an element.
    ASSERT_FALSE(avisos().isEmpty());
    EXPECT_TRUE(avisos().first().startsWith(QStringLiteral("Não foi possível gravar o log ")));
}

TEST_F(Log, EnvioNFeComPrimeiraLetraLivre)
{
    // The preparation leaves folder and name in estadoLogs; the folder ends in a backslash, so the
    // two are simply joined.
    ASSERT_TRUE(Prepara_Arquivo_Log_Envio_NFe(QStringLiteral("PED01-55")));
    EXPECT_EQ(estadoLogs().sNomeLogEnvioNFe, QStringLiteral("PED01-55A.txt"));
    EXPECT_TRUE(estadoLogs().sPastaLogEnvioNFe.endsWith(QStringLiteral("LogPellu\\Envio_NFe\\Ano2024_Mes03_Dia07\\")));
    const QString caminho = estadoLogs().sPastaLogEnvioNFe + estadoLogs().sNomeLogEnvioNFe;
    EXPECT_EQ(Grava_Log_Envio_NFe(caminho, QStringLiteral("99a"), QStringLiteral("enviando")), 1);
    EXPECT_EQ(Grava_Log_Envio_NFe(caminho, QString(), QStringLiteral("resposta")), 1);
    // This log has no header and no time in its lines. Again only the line with an id is preceded
    // by the rule.
    EXPECT_EQ(linhasDe(plataforma::caminhoLocal(caminho)),
        (QStringList {
            QString(124, QLatin1Char('-')), QStringLiteral("linhaID 99a enviando"), QStringLiteral(" resposta") }));

    // PED01-55A.txt is now on disk, so the same document moves on to the letter B.
    ASSERT_TRUE(Prepara_Arquivo_Log_Envio_NFe(QStringLiteral("PED01-55")));
    EXPECT_EQ(estadoLogs().sNomeLogEnvioNFe, QStringLiteral("PED01-55B.txt"));
}

TEST_F(Log, ValoresDasVariaveisGlobaisPorFilialSemCriarPastas)
{
    plataforma::definirParametrosPrograma({ QStringLiteral("quoprint") });
    ASSERT_TRUE(Inicializa_Variaveis_Globais());
    // A reference, so the checks after the second initialisation see the new values.
    const Sessao& s = sessao();
    EXPECT_EQ(s.sPastaSistema, plataforma::pastaInstalacao());
    EXPECT_EQ(pastasFiscais().sPastaNFeLog20, s.sPastaSistema + QStringLiteral("NFe\\Log20"));
    EXPECT_EQ(pastasFiscais().sPastaNFCeLog20, s.sPastaSistema + QStringLiteral("NFCe\\Log20"));
    // The branch is written with two digits: 00 before one is chosen, 07 further down.
    EXPECT_EQ(pastasFiscais().sPastaXmlNFSe, s.sPastaSistema + QStringLiteral("NFSe\\Log20\\XmlDestinatario_Filial00"));
    EXPECT_EQ(estadoInterface().sImagensBotoes.size(), 212);
    EXPECT_EQ(estadoInterface().sImagensBotoes.value(QStringLiteral("Ven_ImpressaoG")),
        s.sPastaSistema + QStringLiteral("Imagens\\Ven_ImpressaoG.bmp"));
    EXPECT_EQ(estadoInterface().iCorPadraoFormulario, 0x00FFF8F2u);
    EXPECT_TRUE(s.bImpressaoRemota);

    // The branch is changed first and the initialisation run again, because that is what builds
    // the folder names. QUOPRINT moves to second place in the same step and must no longer switch
    // remote printing on.
    sessao().iCodigoFilial = 7;
    plataforma::definirParametrosPrograma({ QStringLiteral("X"), QStringLiteral("QUOPRINT") });
    Inicializa_Variaveis_Globais();
    plataforma::limparParametrosPrograma();
    EXPECT_EQ(pastasFiscais().sPastaXmlNFe, s.sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial07"));
    EXPECT_EQ(pastasFiscais().sPastaXmlNFCe, s.sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial07"));
    EXPECT_FALSE(s.bImpressaoRemota) << "only the first parameter counts";
    EXPECT_FALSE(QDir(pasta(QStringLiteral("NFe"))).exists()) << "folders are made by their writers";
    EXPECT_FALSE(QDir(pasta(QStringLiteral("NFCe"))).exists());
}

TEST_F(Log, RotinasPequenasDeArquivo)
{
    // Letters exist for 1 to 26; a number on either side gives empty text.
    EXPECT_EQ(Letra_Por_Numero(1), QStringLiteral("A"));
    EXPECT_EQ(Letra_Por_Numero(26), QStringLiteral("Z"));
    EXPECT_EQ(Letra_Por_Numero(0), QString());
    EXPECT_EQ(Letra_Por_Numero(27), QString());
    // Blank text means the installation folder itself, while a name is added to it with a closing
    // backslash.
    EXPECT_EQ(Pasta_Do_Executavel(QStringLiteral("  ")), plataforma::pastaInstalacao());
    EXPECT_EQ(Pasta_Do_Executavel(QStringLiteral("Dados")), plataforma::pastaInstalacao() + QStringLiteral("Dados\\"));
    EXPECT_TRUE(E_Access_Violation(QStringLiteral("Access violation at address 0040A1B2 in module 'x.exe'")));
    EXPECT_TRUE(E_Access_Violation(QStringLiteral("ACCESS VIOLATION")));
    // One word of the phrase is not enough: these two texts have "access" or "violation", but not
    // both together.
    EXPECT_FALSE(E_Access_Violation(QStringLiteral("Access denied")));
    EXPECT_FALSE(E_Access_Violation(QStringLiteral("violation of PRIMARY key")));
    EXPECT_TRUE(Log_Pedido_Aberto(QStringLiteral("C:\\x\\LogPellu\\Grava_PedOrc\\Dia\\ORC_1_Hora10.txt")));
    // PED_ appears here as a folder, which does not make the file an order's log.
    EXPECT_FALSE(Log_Pedido_Aberto(QStringLiteral("C:\\x\\PED_\\Local_User_0001.ini")));

    // Lines of a new file whose folder did not exist; the folder is made.
    EXPECT_TRUE(
        Grava_Linha_Arquivo(QStringLiteral("LogPellu\\Estoque\\ESTOQUE_NEGATIVO_9.txt"), QStringLiteral("linha 1")));
    EXPECT_TRUE(
        Grava_Linha_Arquivo(QStringLiteral("LogPellu\\Estoque\\ESTOQUE_NEGATIVO_9.txt"), QStringLiteral("linha 2")));
    EXPECT_EQ(linhasDe(pasta(QStringLiteral("LogPellu/Estoque/ESTOQUE_NEGATIVO_9.txt"))),
        (QStringList { QStringLiteral("linha 1"), QStringLiteral("linha 2") }));
    // A folder counts as existing too, and neither case nor backslashes matter.
    EXPECT_TRUE(Arquivo_Existe(QStringLiteral("LOGPELLU\\estoque")));

    QStringList memo;
    for (int i = 1; i <= 30; ++i)
        memo << QStringLiteral("Título %1").arg(i);
    const QString titulos = pasta(QStringLiteral("Titulos.txt"));
    // A limit of 0 writes the whole list, here all 30 titles.
    ASSERT_TRUE(Grava_Memo_Arquivo(titulos, memo, 0));
    EXPECT_EQ(linhasDe(titulos).size(), 30);
    // Shorter than the file already there, so rows 26 to 30 would still show if it were
    // overwritten without being emptied.
    ASSERT_TRUE(Grava_Memo_Arquivo(titulos, memo, 25));
    EXPECT_EQ(linhasDe(titulos), memo.mid(0, 25)) << "the old file is replaced";
    // Unlike Grava_Linha_Arquivo, which made the Estoque folder above, this one fails when the
    // folder is not there.
    EXPECT_FALSE(Grava_Memo_Arquivo(pasta(QStringLiteral("NaoExiste/x.txt")), memo, 0)) << "its folder is not made";
}

class LogPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be asked for
        // before going on.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(kMomento);
    }
    // What the order entry does at the start of a save.
    QString abrirLogPedido()
    {
        Prepara_Arquivo_Log_PedOrc(QStringLiteral("PED_01"));
        EstadoLogs& estado = estadoLogs();
        // This assignment is what turns the shared routines to the order's log; the preparation
        // sets only folder and name.
        estado.sArquivoLogAtual = estado.sPastaLogPedOrc + estado.sNomeLogPedOrc;
        return plataforma::caminhoLocal(estado.sArquivoLogAtual);
    }
};

TEST_F(LogPedido, NomePorMilissegundoELetraLivre)
{
    const QString primeiro = abrirLogPedido();
    EXPECT_EQ(estadoLogs().sNomeLogPedOrc, QStringLiteral("PED_01_Hora14_Min05_Seg09_Ms123A.txt"));
    EXPECT_TRUE(estadoLogs().sPastaLogPedOrc.endsWith(QStringLiteral("LogPellu\\Grava_PedOrc\\Ano2024_Mes03_Dia07\\")));
    EXPECT_TRUE(QDir(QFileInfo(primeiro).absolutePath()).exists()) << "the day folder is made by the preparation";

    ASSERT_TRUE(Grava_Log_PedOrc(QStringLiteral("PED_01"), QStringLiteral("10a"), QStringLiteral("gravando")));
    // From now on the shared routines write into the order's log, without a header.
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("11a"), QStringLiteral("diversos")), 1);
    const QStringList linhas = linhasDe(primeiro);
    // Two entries of two rows, one from each routine, with the texts at 1 and 3.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[1], QStringLiteral("07/03/24 14:05:09:123 linhaID 10a gravando"));
    EXPECT_EQ(linhas[3], QStringLiteral("07/03/24 14:05:09:123 linhaID 11a diversos"));

    // The clock stands still, so the second save falls in the same millisecond and only the letter
    // can tell the files apart.
    abrirLogPedido();
    EXPECT_EQ(estadoLogs().sNomeLogPedOrc, QStringLiteral("PED_01_Hora14_Min05_Seg09_Ms123B.txt"));
}

// The order's log is kept between lines: removed, or its day folder removed, the next line makes it again.
TEST_F(LogPedido, LogRemovidoEntreLinhasEFeitoDeNovo)
{
    const QString arquivo = abrirLogPedido();
    ASSERT_TRUE(Grava_Log_PedOrc(QStringLiteral("PED_01"), QStringLiteral("1"), QStringLiteral("primeira")));
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(Grava_Log_PedOrc(QStringLiteral("PED_01"), QStringLiteral("2"), QStringLiteral("segunda")));
    EXPECT_EQ(linhasDe(arquivo).size(), 2) << "a line and its separator, no header";
    // Removes the folder as well, so the next line has to make both again.
    ASSERT_TRUE(QDir(QFileInfo(arquivo).absolutePath()).removeRecursively());
    ASSERT_TRUE(Grava_Log_PedOrc(QStringLiteral("PED_01"), QStringLiteral("3"), QStringLiteral("terceira")));
    const QStringList linhas = linhasDe(arquivo);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.last(), QStringLiteral("07/03/24 14:05:09:123 linhaID 3 terceira"));
}

TEST_F(LogPedido, ChaveDesligadaNaoGravaNada)
{
    // Switched off before the log is prepared, as a save would find it.
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC"), QStringLiteral("N"), QStringLiteral("N")));
    const QString caminho = abrirLogPedido();
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("1"), QStringLiteral("x")), 0);
    // True here means that nothing failed, not that a line was written; Grava_Log_Diversos tells
    // the two apart by returning 0.
    EXPECT_TRUE(Grava_Log_PedOrc(QStringLiteral("PED_01"), QStringLiteral("1"), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(caminho));
    // With the switch off the line is dropped, not sent to the daily log instead.
    EXPECT_FALSE(QDir(pasta(QStringLiteral("LogPellu/Diversos"))).exists());
}

// A save reads the switch once, at its start: a change made meanwhile reaches the next save, not the lines of this one.
TEST_F(LogPedido, ChaveLidaUmaVezPorGravacao)
{
    const QString caminho = abrirLogPedido();
    // Writes the same text through both routines. With the switch off the first still returns
    // true, so it is the count from the second that makes the result false.
    const auto gravar = [](const char* linha) {
        return Grava_Log_PedOrc(QStringLiteral("PED_01"), QStringLiteral("1"), QString::fromLatin1(linha))
            && Grava_Log_Diversos(QStringLiteral("2"), QString::fromLatin1(linha)) == 1;
    };
    // Stores whatever value it is given: "N" turns the log off, and "S" further down turns it on
    // again.
    const auto desligar = [](const char* valor) {
        return ConfigGrava(
            QStringLiteral("PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC"), QString::fromLatin1(valor), QStringLiteral("N"));
    };
    {
        // Keeps the value read when it is made until the block ends, so the lines inside ignore
        // the change stored two steps later.
        const Log_Pedido_Fixado fixado;
        EXPECT_TRUE(fixado.ligado());
        ASSERT_TRUE(desligar("N"));
        EXPECT_TRUE(gravar("ainda na mesma gravacao"));
    }
    // Outside the block the stored "N" is seen at once.
    EXPECT_FALSE(Log_Pedido_Ligado());
    EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("3"), QStringLiteral("depois")), 0);
    {
        // The opposite direction: fixed while off, it keeps the log off even though "S" is stored
        // inside the block.
        const Log_Pedido_Fixado fixado;
        EXPECT_FALSE(fixado.ligado());
        ASSERT_TRUE(desligar("S"));
        EXPECT_EQ(Grava_Log_Diversos(QStringLiteral("4"), QStringLiteral("gravacao seguinte")), 0);
    }
    EXPECT_TRUE(gravar("outra gravacao"));
    const QStringList linhas = linhasDe(caminho);
    // Two matches, because gravar wrote the text once through each routine.
    EXPECT_EQ(linhas.filter(QStringLiteral("ainda na mesma gravacao")).size(), 2)
        << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.filter(QStringLiteral("depois")).isEmpty());
    EXPECT_TRUE(linhas.filter(QStringLiteral("gravacao seguinte")).isEmpty());
    EXPECT_EQ(linhas.filter(QStringLiteral("outra gravacao")).size(), 2);
}

TEST_F(LogPedido, AndamentoNoMemo)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("PEDIDO-EXIBIR_MSG_DETALHADAS_DO_ANDAMENTO_GRAVACAO_PED_ORC"),
        QStringLiteral("N"), QStringLiteral("N")));
    // With detailed messages off, an ordinary line gives no value at all, which is not the same as
    // an empty line.
    EXPECT_EQ(Linha_Andamento_Gravacao(QStringLiteral("oculta")), std::nullopt);
    // The mark lets a line through in spite of the switch; it is cut off and no time is added.
    EXPECT_EQ(Linha_Andamento_Gravacao(QStringLiteral("|FORCADO|Gravando itens")), QStringLiteral("Gravando itens"));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("PEDIDO-EXIBIR_MSG_DETALHADAS_DO_ANDAMENTO_GRAVACAO_PED_ORC"),
        QStringLiteral("S"), QStringLiteral("N")));
    // With the switch on, the time goes in front without milliseconds, even when the text starts
    // with dashes.
    EXPECT_EQ(Linha_Andamento_Gravacao(QString(35, QLatin1Char('-')) + QStringLiteral(" fim")),
        QStringLiteral("14:05:09 ") + QString(35, QLatin1Char('-')) + QStringLiteral(" fim"));
}

TEST_F(LogPedido, EnvioNFeSemCaminhoUsaONumeroDoDocumento)
{
    {
        // Committed and closed before the log is written, so that the document number can be found
        // by its key.
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("VEN_BASIC"), { QStringLiteral("CHAVE_TABELA"), QStringLiteral("NR_PED_ORC_OS") },
            { 4321, QStringLiteral("PED01-77") }, unidade);
        unidade.commit();
    }
    // With no path given, this key leads to PED01-77, which names the file.
    estadoLogs()._iChaveVenda_NFe = 4321;
    EXPECT_EQ(Grava_Log_Envio_NFe(QString(), QStringLiteral("1"), QStringLiteral("a")), 1);
    // A.txt exists by now, so this line goes to B.txt instead of joining the first one.
    EXPECT_EQ(Grava_Log_Envio_NFe(QString(), QStringLiteral("2"), QStringLiteral("b")), 1);
    const QString dia = pasta(QStringLiteral("LogPellu/Envio_NFe/Ano2024_Mes03_Dia07/"));
    EXPECT_EQ(linhasDe(dia + QStringLiteral("PED01-77A.txt")).last(), QStringLiteral("linhaID 1 a"));
    EXPECT_EQ(linhasDe(dia + QStringLiteral("PED01-77B.txt")).last(), QStringLiteral("linhaID 2 b"))
        << "a fresh file at every call";
}

} // namespace
} // namespace pellurix
