/*
 * Tests the unattended backup made at set times, the file groups copied with it, the backup
 * required before stock is zeroed, and the launching of external programs. Most tests of the timed
 * backup pin the clock, call it with a time and a first-of-day flag, and then read the state key
 * in silent_bkp.log and the files under the day's folder. A state of S means the backup was made;
 * after a failure the key holds something else. File groups are copied on the global thread pool,
 * so results that depend on them are read after waiting for the pool.
 */
#include "shared/backup/BackupSilencioso.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/backup/CopiaGrupos.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/ExecutaPrograma.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

namespace pellurix {
namespace {

class BackupSilencioso : public BancoTeste {
protected:
    void TearDown() override
    {
        // The file groups are copied on workers: let them end before the folders go.
        QThreadPool::globalInstance()->waitForDone();
        // The pinned time is not part of the fixture object and would otherwise carry over into
        // the next test.
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    // Keys are the date, as in 14_12_2026, for the first backup of the day, and the date plus the
    // time, as in 14_12_2026_12:00, for the others.
    QString estado(const QString& chave)
    {
        return Le_Valor_Ini(pasta(QStringLiteral("silent_bkp.log")), QStringLiteral("SILENT_BACKUP_LOG"), chave);
    }
    // Creates the parent folders first. Given the path of a folder the program expects, it puts a
    // plain file there, which two tests use to make a backup impossible. A failed ASSERT leaves
    // only this helper, not the calling test.
    static void escrever(const QString& arquivo, const QByteArray& conteudo = "x")
    {
        QDir().mkpath(QFileInfo(arquivo).path());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
};

TEST_F(BackupSilencioso, PrimeiroDoDiaLimpaAPastaEDepoisCadaHorarioUmaVez)
{
    // Two leftovers in the day's folder: an old backup, which the first run of the day must
    // delete, and a file of another kind, which it must keep.
    escrever(pasta(QStringLiteral("silent_bkp/Dia_14/Backup_18hs.BancoGDB")));
    escrever(pasta(QStringLiteral("silent_bkp/Dia_14/leia-me.txt")));
    // Five seconds past the hour still counts as the 08:00 backup, and the file is named after the
    // hour, Backup_08hs.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(8, 0, 5)));
    Backup_Silencioso(QStringLiteral("08:00"), true);
    EXPECT_EQ(estado(QStringLiteral("14_12_2026")), QStringLiteral("S"));
    EXPECT_FALSE(QFile::exists(pasta(QStringLiteral("silent_bkp/Dia_14/Backup_18hs.BancoGDB"))));
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("silent_bkp/Dia_14/leia-me.txt"))));
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("silent_bkp/Dia_14/Backup_08hs.BancoGDB"))));

    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0, 1)));
    Backup_Silencioso(QStringLiteral("12:00"), false);
    EXPECT_EQ(estado(QStringLiteral("14_12_2026_12:00")), QStringLiteral("S"));
    const QString copia = pasta(QStringLiteral("silent_bkp/Dia_14/Backup_12hs.BancoGDB"));
    ASSERT_TRUE(QFile::exists(copia));
    // Deleting the copy makes a second run visible: at 12:00:40 the key for 12:00 already says S,
    // so the file must not come back.
    QFile::remove(copia);
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0, 40)));
    Backup_Silencioso(QStringLiteral("12:00"), false);
    EXPECT_FALSE(QFile::exists(copia));
}

TEST_F(BackupSilencioso, RedundanciaRecebeASegundaCopiaOndeORegraManda)
{
    // A configured path that already ends in the backup folder's name, in whatever case, is used
    // as it stands; otherwise silent_bkp is appended. The trailing slash of the second example is
    // not doubled.
    const DestinoRedundancia comNome = Destino_Redundancia(
        QStringLiteral("/e/Copias/SILENT_BKP"), QStringLiteral("Dia_14"), QStringLiteral("Backup_12hs"));
    EXPECT_EQ(comNome.arquivo, QStringLiteral("/e/Copias/SILENT_BKP/Dia_14/Backup_12hs.Banco.EXE"));
    EXPECT_EQ(comNome.pastaGrupos, QStringLiteral("/e/Copias/SILENT_BKP/"));
    const DestinoRedundancia semNome
        = Destino_Redundancia(QStringLiteral("/e/Copias/"), QStringLiteral("Dia_14"), QStringLiteral("Backup_12hs"));
    EXPECT_EQ(semNome.arquivo, QStringLiteral("/e/Copias/silent_bkp/Dia_14/Backup_12hs.Banco.EXE"));
    EXPECT_EQ(semNome.pastaGrupos, QStringLiteral("/e/Copias/silent_bkp/"));

    // From here a real second folder is used. It has to be in the INI before the backup runs,
    // since that is where the backup finds it.
    QTemporaryDir outro;
    Grava_Valor_Ini(pasta(QStringLiteral("SILENT_BACKUP.INI")), QStringLiteral("SILENT_BACKUP"),
        QStringLiteral("CAMINHO_REDUNDANCIA"), outro.path());
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(18, 0)));
    Backup_Silencioso(QStringLiteral("18:00"), false);
    EXPECT_EQ(estado(QStringLiteral("14_12_2026_18:00")), QStringLiteral("S"));
    // The database copy is expected as soon as the call returns, before any wait, unlike the INI
    // group below.
    EXPECT_TRUE(QFile::exists(outro.path() + QStringLiteral("/silent_bkp/Dia_14/Backup_18hs.Banco.EXE")));
    // The group copies run on pool workers, so ConfigIB.ini may not have arrived until the pool is
    // idle.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(QFile::exists(outro.path() + QStringLiteral("/silent_bkp/INIs/ConfigIB.ini")));
    // "Silent_BKP" and "silent_bkp" are one folder, as on the system the names come from.
    EXPECT_TRUE(QFile::exists(plataforma::caminhoLocal(pasta(QStringLiteral("Silent_BKP/INIs/ConfigIB.ini")))));
}

TEST_F(BackupSilencioso, DestinoImpossivelDeixaOErroNaChave)
{
    // A plain file takes the name of the backup folder, so the folder cannot be created.
    escrever(pasta(QStringLiteral("silent_bkp")));
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    Backup_Silencioso(QStringLiteral("12:00"), false);
    const QString e = estado(QStringLiteral("14_12_2026_12:00"));
    EXPECT_FALSE(e.isEmpty());
    // After the failure the key must hold neither S nor A, or the slot would not show that the
    // backup went wrong.
    EXPECT_NE(e, QStringLiteral("S"));
    EXPECT_NE(e, QStringLiteral("A"));
}

TEST_F(BackupSilencioso, GruposCopiamSoOQueENovo)
{
    // Of these five files three qualify; together with ConfigIB.ini that makes the 4 expected
    // below. 123-outro.xml lacks the -nfe ending and sub/nao.ini is not directly in the system
    // folder.
    escrever(pasta(QStringLiteral("NFe/Log20/2026/12/123-nfe.xml")));
    escrever(pasta(QStringLiteral("NFe/Log20/2026/12/123-outro.xml")));
    escrever(pasta(QStringLiteral("Certificados/empresa.pfx")));
    escrever(pasta(QStringLiteral("pellurix.ini")));
    escrever(pasta(QStringLiteral("sub/nao.ini")));
    const QString destino = pasta(QStringLiteral("Silent_BKP"));
    const QString log = pasta(QStringLiteral("xCopy_Log_Silent_Bkp.txt"));
    // The fixture's own ConfigIB.ini is one of the INI files.
    EXPECT_EQ(Copia_Grupos_Arquivos(pasta(), destino, log), 4);
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/INIs/ConfigIB.ini")));
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/XMLs/NFe/Log20/2026/12/123-nfe.xml")));
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/XMLs/NFe/Log20/2026/12/123-outro.xml")));
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/Certificados/empresa.pfx")));
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/INIs/pellurix.ini")));
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/INIs/nao.ini")));
    // Nothing has changed since the first pass, so the count is 0.
    EXPECT_EQ(Copia_Grupos_Arquivos(pasta(), destino, log), 0);

    QFile nova(pasta(QStringLiteral("NFe/Log20/2026/12/123-nfe.xml")));
    ASSERT_TRUE(nova.open(QIODevice::ReadWrite));
    // Puts the source a minute ahead of the copy just made, so it counts as newer without the test
    // having to wait. The file must be open for its time to be set, and ReadWrite keeps its
    // contents.
    ASSERT_TRUE(nova.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    nova.close();
    EXPECT_EQ(Copia_Grupos_Arquivos(pasta(), destino, log), 1);
    QFile registro(log);
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registro.readAll().contains("1 arquivo(s) copiado(s)"));
}

TEST_F(BackupSilencioso, ZerarEstoqueSoAposBackupProvadoOuCopiaManualConfirmada)
{
    // Answers are queued before the call, because the boxes appear while it runs.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_TRUE(Backup_Banco_Zerar_Estoque());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Cópia realizado com sucesso.")));
    // A backup that worked leaves at least one subfolder under Matriz/OLD.
    EXPECT_FALSE(QDir(pasta(QStringLiteral("Matriz/OLD"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // Replacing the Matriz folder with a file makes the backup fail, which leads to the question
    // about a manual copy. The answer to it then decides the result: No gives false, Yes gives
    // true.
    QDir(pasta(QStringLiteral("Matriz"))).removeRecursively();
    escrever(pasta(QStringLiteral("Matriz")));
    mensagens().responder({ RespOK, RespNao });
    EXPECT_FALSE(Backup_Banco_Zerar_Estoque());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("CONFIRMA A CÓPIA MANUAL?")));
    mensagens().responder({ RespOK, RespSim });
    EXPECT_TRUE(Backup_Banco_Zerar_Estoque());
}

TEST_F(BackupSilencioso, ProgramaRecebeOsArgumentosComoEstao)
{
    // The shell script writes its first argument to the file named by the second; the extra "sh"
    // fills $0. The semicolon, && and quotes must arrive as plain text, and exit 3 must come back
    // as the result.
    const QString saida = pasta(QStringLiteral("saida.txt"));
    EXPECT_EQ(Executa_Programa_Espera(QStringLiteral("/bin/sh"),
                  { QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\"; exit 3"), QStringLiteral("sh"),
                      QStringLiteral("a; rm -rf x && \"b\""), saida },
                  pasta(), true),
        3);
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a; rm -rf x && \"b\""));
    // A program that cannot be started gives -1, distinct from the exit code 3 above.
    EXPECT_EQ(Executa_Programa_Espera(QStringLiteral("/nao/existe"), {}, pasta(), true), -1);
}

} // namespace
} // namespace pellurix
