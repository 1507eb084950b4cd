/*
 * Checks that a Firebird backup can really be restored, by comparing the row counts the backup
 * reports with those of the live database and of a file rebuilt by gbak. The fixture describes the
 * target, runs gbak and counts rows, either through the program's own query function or in a
 * database file given by path. The tests begin with a file database, go on to a missing folder and
 * a truncated backup, then to a server database with uncommitted rows, and end with the reading of
 * gbak's log lines.
 */
#include "shared/backup/BackupBanco.h"

#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {
namespace {

// contarAqui gives the expected count and contar the count in a restored file, so the two sides of
// a comparison come from separate connections.
class BackupBanco : public BancoTeste {
protected:
    // Only the path and the user are filled in. The server test builds its target from the
    // configuration instead and requires a non-empty servidor.
    BancoServico alvo() const { return { QString(), caminhoBanco(), QStringLiteral("SYSDBA"), QString() }; }

    // Restores with the engine's own command-line tool, independently of the program.
    bool restaurarComGbak(const QString& arquivo, const QString& destino)
    {
        // With -c gbak creates the database and refuses a destination that already exists, so each
        // caller passes a file name not used before in its folder.
        QProcess gbak;
        gbak.start(QStringLiteral("gbak"),
            { QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), arquivo, destino });
        // The exit status and code mean something only once the process has ended, hence the order
        // of the three conditions. A gbak that cannot be started, or runs past two minutes,
        // already fails at the first.
        const bool ok
            = gbak.waitForFinished(120000) && gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << gbak.readAllStandardError().toStdString() << gbak.readAllStandardOutput().toStdString();
        return ok;
    }

    // Returns -1 when the file cannot be opened or the query fails, so a failure cannot be
    // mistaken for an empty table. The table name is joined into the SQL as it is and has to be a
    // plain identifier.
    qint64 contar(const QString& banco, const QString& tabela)
    {
        qint64 n = -1;
        {
            // The inner scope destroys the query and the connection object before removeDatabase
            // runs. Qt warns that the connection is still in use, and breaks its queries, if
            // either is alive at that point.
            QSqlDatabase db = adicionarConexaoBanco(QStringLiteral("contagem"));
            db.setDatabaseName(banco);
            db.setUserName(QStringLiteral("SYSDBA"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela) && q.next())
                    n = q.value(0).toLongLong();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("contagem"));
        return n;
    }
    // A result that does not convert to a number becomes 0 here, not -1 as in contar.
    qint64 contarAqui(const QString& tabela)
    {
        return Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong();
    }
};

TEST_F(BackupBanco, BackupProvadoERestauravelPeloGbakComAsMesmasContagens)
{
    const QString arquivo = pasta(QStringLiteral("copia.fbk"));
    const ResultadoBackup r = Backup_Provado(alvo(), arquivo);
    // Stops the test on failure, because the counts and the file used below mean nothing without a
    // proved backup.
    ASSERT_TRUE(r.provado) << r.erro.toStdString();
    EXPECT_EQ(r.registros.value(QStringLiteral("CONFIG")), contarAqui(QStringLiteral("CONFIG")));
    // Asks for the key and not the value: value() gives 0 for a missing table as well as for an
    // empty one.
    EXPECT_TRUE(r.registros.contains(QStringLiteral("VEN_BASIC")));
    // The database restored to prove the backup must not stay beside it.
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".prova.fdb")));

    const QString restaurado = pasta(QStringLiteral("gbak.fdb"));
    ASSERT_TRUE(restaurarComGbak(arquivo, restaurado));
    // Tables are compared one by one; a table gbak could not restore gives -1 in contar and so
    // cannot match.
    for (const char* tabela : { "CONFIG", "PRODUTOS", "FUNCIONA", "FILIAIS" })
        EXPECT_EQ(contar(restaurado, QString::fromLatin1(tabela)), contarAqui(QString::fromLatin1(tabela))) << tabela;
}

TEST_F(BackupBanco, DestinoSemEscritaEArquivoTruncadoNaoContam)
{
    // The parent folders do not exist, so the backup has nowhere to be written; the result must
    // carry an error text besides the false flag.
    const ResultadoBackup semPasta = Backup_Provado(alvo(), pasta(QStringLiteral("nao/existe/copia.fbk")));
    EXPECT_FALSE(semPasta.provado);
    EXPECT_FALSE(semPasta.erro.isEmpty());

    const QString arquivo = pasta(QStringLiteral("copia.fbk"));
    const ResultadoBackup r = Backup_Provado(alvo(), arquivo);
    ASSERT_TRUE(r.provado) << r.erro.toStdString();
    QFile f(arquivo);
    // The first half stays as it was written and the rest is lost, so the file still begins like a
    // good backup.
    ASSERT_TRUE(f.resize(f.size() / 2));
    // The counts of the intact backup go along as the expected ones. The function answers with a
    // text, and a non-empty one means the restore was refused.
    const QString erro = Restaura_Provado(alvo(), arquivo, pasta(QStringLiteral("truncado.fdb")), r.registros);
    EXPECT_FALSE(erro.isEmpty());
}

// A server database is backed up by the server while another connection writes: the backup holds what was
// committed when it started, and the engine's own tool restores it with those counts.
TEST_F(BackupBanco, ServidorFazOBackupEnquantoOutraConexaoGrava)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    ServidorFirebirdTeste servidor;
    ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
    const QString arquivo = pasta(QStringLiteral("SERVIDOR.FDB"));
    ASSERT_TRUE(QFile::copy(bancoModelo(), arquivo));
    // QFile::copy carries over the permissions of the model; the copy must be writable by its
    // owner for the inserts below.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The target is read back from a written configuration, with the password passed through
    // Cifra_Segredo, so the splitting of the address into server and path is tested too.
    escreverConfigIB({ QStringLiteral("Database=") + servidor.endereco(arquivo), QStringLiteral("User_Name=SYSDBA"),
        QStringLiteral("Password=") + Cifra_Segredo(servidor.senha()) });
    const BancoServico alvo = Banco_Servico_Configurado();
    ASSERT_FALSE(alvo.servidor.isEmpty());
    EXPECT_EQ(alvo.caminho, arquivo);

    qint64 confirmados = -1;
    {
        // This connection stays open across the backup. The scope ends its life before
        // removeDatabase at the end of the test.
        QSqlDatabase escritor = adicionarConexaoBanco(QStringLiteral("escritor"));
        escritor.setDatabaseName(servidor.endereco(arquivo));
        escritor.setUserName(QStringLiteral("SYSDBA"));
        escritor.setPassword(servidor.senha());
        ASSERT_TRUE(escritor.open()) << escritor.lastError().text().toStdString();
        QSqlQuery q(escritor);
        ASSERT_TRUE(escritor.transaction());
        for (int i = 1; i <= 10; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO DOLAR (CHAVE, COTACAO) VALUES (%1, 5)").arg(900000 + i)));
        // Keys 900001 to 900010 are committed before the count is taken, so confirmados holds
        // these ten plus whatever the model already had.
        ASSERT_TRUE(escritor.commit());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM DOLAR")) && q.next());
        confirmados = q.value(0).toLongLong();
        // Rows still being written while the backup runs.
        ASSERT_TRUE(escritor.transaction());
        // Another 100 rows, keys 900011 to 900110, stay uncommitted until the backup has returned.
        // A backup that saw them would report confirmados + 100.
        for (int i = 11; i <= 110; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO DOLAR (CHAVE, COTACAO) VALUES (%1, 5)").arg(900000 + i)));

        const QString copia = pasta(QStringLiteral("servidor.fbk"));
        const ResultadoBackup r = Backup_Provado(alvo, copia);
        ASSERT_TRUE(r.provado) << r.erro.toStdString();
        EXPECT_EQ(r.registros.value(QStringLiteral("DOLAR")), confirmados);
        // Committing only now leaves the live table 100 rows ahead of the backup, and the restored
        // file must still show confirmados.
        ASSERT_TRUE(escritor.commit());
        escritor.close();

        const QString restaurado = pasta(QStringLiteral("gbak_servidor.fdb"));
        ASSERT_TRUE(restaurarComGbak(copia, restaurado));
        EXPECT_EQ(contar(restaurado, QStringLiteral("DOLAR")), confirmados);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("escritor"));
}

TEST_F(BackupBanco, ContagensLidasDoLogDoBackup)
{
    // A count belongs to the table named last. The index line ends VEN_BASIC, so the 20000 after
    // it is dropped and VEN_BASIC keeps 12. For GRANDE the figures are running totals: the last
    // one, 20500, replaces 10000 and 20000 instead of being added to them.
    const QMap<QString, qint64> r = Registros_Do_Log(
        { QStringLiteral("gbak:    writing data for table VEN_BASIC"), QStringLiteral("gbak:12 records written"),
            QStringLiteral("gbak:    writing index PK_X"), QStringLiteral("gbak:20000 records written"),
            QStringLiteral("gbak:    writing data for table GRANDE"), QStringLiteral("gbak:10000 records written"),
            QStringLiteral("gbak:20000 records written"), QStringLiteral("gbak:20500 records written"),
            QStringLiteral("gbak:    writing data for table CONFIG"), QStringLiteral("gbak:0 records written") });
    EXPECT_EQ(r.value(QStringLiteral("VEN_BASIC")), 12);
    // The default of -1 separates a table recorded with 0 rows from one that was not recorded.
    EXPECT_EQ(r.value(QStringLiteral("CONFIG"), -1), 0);
    EXPECT_EQ(r.value(QStringLiteral("GRANDE")), 20500);
    EXPECT_EQ(r.size(), 3);
}

} // namespace
} // namespace pellurix
