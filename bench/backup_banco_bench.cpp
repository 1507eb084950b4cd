// The backup of a large database by the program (backup service, then the proving restore) against the
// engine's own tool on the same service: gbak -b -se service_mgr. Size in MB from PELLURIX_BENCH_MB
// (1024 by default).
#include "BancoBench.h"
#include "TamanhoBench.h"
#include "shared/backup/BackupBanco.h"
#include "shared/data/DadosCad.h"
#include "shared/firebird/ServicoFirebird.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

using namespace pellurix;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench ambiente;
    // The variable wins in the smoke run too. Text that is not a number reads as 0, which leaves
    // the table empty.
    const int mb = qEnvironmentVariableIsSet("PELLURIX_BENCH_MB") ? qEnvironmentVariableIntValue("PELLURIX_BENCH_MB")
                                                                  : bench::tamanho(1024, 1);
    {
        // The block ends the query's life before the connection is closed below.
        QSqlQuery q(banco());
        q.exec(QStringLiteral("CREATE TABLE BENCH_VOLUME (CHAVE INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(1000))"));
        // Firebird needs the new table committed before later statements can insert into it.
        banco().commit();
        // Rows of about 1 KB that do not compress: UUID texts.
        const int linhas = mb * 1000;
        // Blocks of 50,000 rows, each committed on its own. For 1024 MB there are 1,024,000 rows,
        // hence 21 blocks, the last one from 1,000,000 with 24,000 rows.
        for (int inicio = 0; inicio < linhas; inicio += 50000) {
            // Each text is 26 UUIDs of 36 characters, 936 in all, which fits VARCHAR(1000). The
            // upper bound is exclusive, so a block starts at the key where the one before stopped
            // and no key repeats.
            if (!q.exec(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE T VARCHAR(1000); DECLARE K INTEGER; "
                    "BEGIN WHILE (I < %2) DO BEGIN T = ''; K = 0; WHILE (K < 26) DO BEGIN "
                    "T = T || UUID_TO_CHAR(GEN_UUID()); K = K + 1; END "
                    "INSERT INTO BENCH_VOLUME VALUES (:I, :T); I = I + 1; END END")
                            .arg(inicio)
                            .arg(std::min(inicio + 50000, linhas)))) {
                std::fprintf(stderr, "carga falhou\n");
                return 1;
            }
            banco().commit();
        }
    }
    const BancoServico alvo = Banco_Servico_Configurado();
    // The backups are written next to the database. Through the service manager it is the server
    // that opens these paths, not the client.
    const QString pasta = QFileInfo(alvo.caminho).path() + QLatin1Char('/');
    F_DadosCad()->fechar();
    QTextStream saida(stdout);
    saida << "banco: " << QFileInfo(alvo.caminho).size() / (1024 * 1024) << " MB\n";

    QElapsedTimer relogio;
    relogio.start();
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"),
        { QStringLiteral("-b"), QStringLiteral("-se"), QStringLiteral("service_mgr"), QStringLiteral("-user"),
            QStringLiteral("SYSDBA"), alvo.caminho, pasta + QStringLiteral("gbak.fbk") });
    // -1 waits without a limit; the default of 30 seconds would stop the wait in the middle of a
    // large backup. The time includes starting the gbak process.
    gbak.waitForFinished(-1);
    const double bare = double(relogio.elapsed());

    relogio.restart();
    // The like-for-like case: a backup through the service with no restore, as gbak does above.
    firebird::Backup_Servico({ {}, alvo.usuario, alvo.senha }, alvo.caminho, pasta + QStringLiteral("servico.fbk"));
    const double nosso = double(relogio.elapsed());

    relogio.restart();
    // This time also covers the restore and the counts, so its ratio to gbak is the price of the
    // proof, not of the backup alone.
    const ResultadoBackup r = Backup_Provado(alvo, pasta + QStringLiteral("provado.fbk"));
    const double provado = double(relogio.elapsed());

    saida << bench::linhaComparacao("backup pelo serviço", nosso, 1, bare, 1);
    saida << bench::linhaComparacao(
        "backup provado (backup + restore + contagens)", provado, r.provado ? 1 : 0, bare, 1);
    if (!r.provado)
        saida << "falhou: " << r.erro << "\n";
    return r.provado ? 0 : 1;
}
