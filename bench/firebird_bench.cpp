// The database access against Firebird's bare client interface: 1,000 inserts in one transaction and
// reading 100,000 rows of 10 columns, on a fresh copy of the demo database (embedded engine). Qt's
// QIBASE plugin is measured too when it is installed. Run by hand: build/bench/firebird_bench
#include "TamanhoBench.h"
#include "shared/core/Decimal.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/ComandoPreparado.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/firebird/ValoresFirebird.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <ibase.h>

using namespace pellurix;
using namespace pellurix::firebird;

namespace {
// Times the same inserts and reads through two or three routes into one database file: Firebird's
// own interface (inserirNu, lerNu), the project's Qt driver and, if available, QIBASE (both
// through inserirQt and lerQt). Each route is run repeatedly by media, which returns a median in
// milliseconds, and the ratios printed are against the bare interface. The insert phase comes
// first and leaves rows with scattered ids; the table is then emptied and refilled to exactly
// kLinhas rows before any read is timed. The read functions add what they fetch to a shared sum
// that the exit code depends on.
const int kInsercoes = bench::tamanho(1000, 5);
const int kLinhas = bench::tamanho(100000, 10); // a multiple of kInsercoes
// Both values are odd, so the middle element of the sorted times is a true median.
const int kRodadas = bench::tamanho(7, 1);

// ID is the primary key, so each insert run needs ids of its own. The declared sizes also bound
// what inserirNu may copy into its message.
const char* const kTabela = "CREATE TABLE BENCH10 (ID INTEGER NOT NULL PRIMARY KEY, CODIGO VARCHAR(14), "
                            "NOME VARCHAR(60), QUANT NUMERIC(18,4), VALOR NUMERIC(15,2), DATA DATE, MOMENTO TIMESTAMP, "
                            "GRANDE BIGINT, SIGLA CHAR(3), OBS VARCHAR(100))";
// Processor time of the process (the embedded engine works in it): the commit's wait for the disk,
// which other work on the machine makes vary tenfold, is left out.
class Cronometro {
public:
    void start() { m_inicio = agora(); }
    qint64 nsecsElapsed() const { return agora() - m_inicio; }

private:
    static qint64 agora()
    {
        // This clock adds up the processor time of all threads of the process, so work the engine
        // does on its own threads is counted as well.
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        // The seconds are widened before multiplying, so the product is computed in 64 bits: 2 s
        // and 5 ns give 2000000005.
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    qint64 m_inicio = 0;
};

// The column order here fixes the positions 0 to 9 used by both vincular and inserirNu; moving a
// column means changing all three.
const QString kInsert = QStringLiteral("insert into BENCH10 (ID, CODIGO, NOME, QUANT, VALOR, DATA, MOMENTO, GRANDE, "
                                       "SIGLA, OBS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kSelect
    = QStringLiteral("select ID, CODIGO, NOME, QUANT, VALOR, DATA, MOMENTO, GRANDE, SIGLA, OBS from BENCH10");

QString nome(int i)
{
    // The accented letters make the character conversion part of the cost. They have the same
    // codes in Latin-1 and WIN1252, which is why toLatin1 suits the bare route.
    return QStringLiteral("PRODUTO DE TESTE NÚMERO %1 AÇÚCAR").arg(i);
}

// Bare interface: one prepared statement, values written straight into its own input message.
qint64 inserirNu(ConexaoFirebird& c, int base)
{
    // The clock covers starting the transaction, preparing, all the executions and the commit, the
    // same span that inserirQt measures.
    Cronometro relogio;
    relogio.start();
    Status st;
    // Read committed with record versions: a reader gets the latest committed version of a row
    // rather than waiting on an uncommitted one. Wait makes conflicting writes queue instead of
    // failing at once.
    const unsigned char tpb[]
        = { isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait };
    Referencia<Firebird::ITransaction> t(c.anexo()->startTransaction(&st, sizeof tpb, tpb));
    st.verificar();
    const QByteArray sql = kInsert.toLatin1();
    Referencia<Firebird::IStatement> comando(c.anexo()->prepare(
        &st, t.get(), 0, sql.constData(), SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.verificar();
    Referencia<Firebird::IMessageMetadata> meta(comando->getInputMetadata(&st));
    const std::vector<CampoMensagem> campos = camposDa(meta.get());
    // One buffer serves every row. Each field is overwritten at its own offset on each pass, so
    // nothing is left over from the row before.
    std::vector<unsigned char> msg(meta->getMessageLength(&st));
    const auto texto = [&](int i, const QByteArray& b) {
        // A VARCHAR travels as a two-byte length followed by the bytes, so "10000" is stored as 5
        // and then five characters. The length is not compared with the column's size, so callers
        // must pass text that fits.
        const auto n = static_cast<unsigned short>(b.size());
        std::memcpy(&msg[campos[i].deslocamento], &n, 2);
        std::memcpy(&msg[campos[i].deslocamento + 2], b.constData(), n);
    };
    for (int i = 0; i < kInsercoes; ++i) {
        // The two-byte null indicator of each field is set to 0, meaning not null; without it the
        // engine could ignore the value written beside it.
        for (const CampoMensagem& cm : campos)
            std::memset(&msg[cm.deslocamentoNulo], 0, 2);
        const int id = base + i;
        std::memcpy(&msg[campos[0].deslocamento], &id, 4);
        texto(1, QByteArray::number(id));
        texto(2, nome(i).toLatin1());
        // Exact numerics are sent as unscaled integers: for i = 2 this is 24690, which
        // NUMERIC(18,4) reads as 2.4690.
        const qint64 quant = qint64(i) * 12345;
        std::memcpy(&msg[campos[3].deslocamento], &quant, 8);
        const qint64 valor = qint64(i) * 137;
        std::memcpy(&msg[campos[4].deslocamento], &valor, 8); // NUMERIC(15,2) is a 64-bit integer
        // The remainder keeps the day between 1 and 28, so the date is valid for any i; i = 30
        // gives day 3.
        const ISC_DATE d = util()->encodeDate(2024, 5, 1 + i % 28);
        std::memcpy(&msg[campos[5].deslocamento], &d, 4);
        // A timestamp is a four-byte date followed by a four-byte time, hence the eight bytes
        // copied below.
        const ISC_TIMESTAMP ts { d, util()->encodeTime(10, 20, 30, 0) };
        std::memcpy(&msg[campos[6].deslocamento], &ts, 8);
        // Widened first because the product does not fit 32 bits: id 10000 already gives
        // 10000030000.
        const qint64 grande = qint64(id) * 1000003;
        std::memcpy(&msg[campos[7].deslocamento], &grande, 8);
        // CHAR has no length prefix; the three bytes fill the column exactly, so no padding is
        // needed.
        std::memcpy(&msg[campos[8].deslocamento], "ABC", 3);
        texto(9, QByteArray("OBSERVACAO"));
        comando->execute(&st, t.get(), meta.get(), msg.data(), nullptr, nullptr);
        st.verificar();
    }
    // In Firebird's interface a successful commit also releases the transaction object, so the
    // holder gives up its pointer only after the status has been checked.
    t->commit(&st);
    st.verificar();
    t.soltar();
    return relogio.nsecsElapsed();
}

// The dates of the rows, built before the clock runs (a local QDateTime asks the C library for the time
// zone, which is the caller's cost, not the access's).
const std::vector<QDateTime>& momentos()
{
    // Built on the first call and kept for the life of the process; main makes that first call
    // before any timing. Entry d - 1 holds day d.
    static const std::vector<QDateTime> m = [] {
        std::vector<QDateTime> v;
        for (int d = 1; d <= 28; ++d)
            v.emplace_back(QDate(2024, 5, d), QTime(10, 20, 30));
        return v;
    }();
    return m;
}

// Binds the same values that inserirNu writes by hand, so the routes store equal rows. The id only
// has to be unique, while i selects the contents: momentos()[i % 28] is the day 1 + i % 28 of the
// bare route, and fromUnidades(24690, 4) is its 2.4690.
void vincular(QSqlQuery& q, int id, int i)
{
    q.bindValue(0, id);
    q.bindValue(1, QString::number(id));
    q.bindValue(2, nome(i));
    q.bindValue(3, QVariant::fromValue(Decimal::fromUnidades(qint64(i) * 12345, 4)));
    q.bindValue(4, QVariant::fromValue(Decimal::fromUnidades(qint64(i) * 137, 2)));
    const QDateTime& momento = momentos()[size_t(i % 28)];
    q.bindValue(5, momento.date());
    q.bindValue(6, momento);
    q.bindValue(7, qint64(id) * 1000003);
    q.bindValue(8, QStringLiteral("ABC"));
    q.bindValue(9, QStringLiteral("OBSERVACAO"));
}

// Through Qt's SQL interface: one QSqlQuery prepared once, or a new one per insert (the data layer's
// habit, where the statement cache serves it).
qint64 inserirQt(QSqlDatabase& db, int base, bool umaVez, bool textoDecimal)
{
    Cronometro relogio;
    relogio.start();
    db.transaction();
    QSqlQuery unica(db);
    if (umaVez)
        unica.prepare(kInsert);
    for (int i = 0; i < kInsercoes; ++i) {
        QSqlQuery nova(db);
        // Picks the query prepared before the loop or the one that lives for this iteration only;
        // in the second case the prepare is paid, or served from the cache, on every insert.
        QSqlQuery& q = umaVez ? unica : nova;
        if (!umaVez)
            q.prepare(kInsert);
        vincular(q, base + i, i);
        // Must come after vincular, since it replaces the two decimal values bound there.
        if (textoDecimal) { // QIBASE takes exact amounts only as text
            q.bindValue(3, Decimal::fromUnidades(qint64(i) * 12345, 4).toString());
            q.bindValue(4, Decimal::fromUnidades(qint64(i) * 137, 2).toString());
        }
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    db.commit();
    return relogio.nsecsElapsed();
}

// Bare interface: fetch every row and read each field, into plain C++ values or (comoQt) into the
// same Qt values the driver hands out, so the difference is the driver's own plumbing.
qint64 lerNu(ConexaoFirebird& c, qint64& soma, bool comoQt)
{
    Cronometro relogio;
    relogio.start();
    Status st;
    // The isolation the program's transactions have (read committed, record version).
    const unsigned char tpb[]
        = { isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait };
    Referencia<Firebird::ITransaction> t(c.anexo()->startTransaction(&st, sizeof tpb, tpb));
    st.verificar();
    const QByteArray sql = kSelect.toLatin1();
    Referencia<Firebird::IStatement> comando(c.anexo()->prepare(
        &st, t.get(), 0, sql.constData(), SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.verificar();
    Referencia<Firebird::IMessageMetadata> meta(comando->getOutputMetadata(&st));
    const std::vector<CampoMensagem> campos = camposDa(meta.get());
    std::vector<unsigned char> msg(meta->getMessageLength(&st));
    Referencia<Firebird::IResultSet> cursor(comando->openCursor(&st, t.get(), nullptr, nullptr, meta.get(), 0));
    st.verificar();
    // The loop stops both at the end of the rows and on an error; the status check after it tells
    // the two apart.
    while (cursor->fetchNext(&st, msg.data()) == Firebird::IStatus::RESULT_OK) {
        if (comoQt) {
            // Building the value is the work being measured; adding its type id merely uses the
            // result.
            for (const CampoMensagem& cm : campos)
                soma += lerCampo(cm, msg.data(), LeituraNumerica::Exata, c.anexo(), t.get()).metaType().id();
            continue;
        }
        // Null indicators are not examined, because every row was inserted with a value in each
        // column.
        for (const CampoMensagem& cm : campos) {
            const unsigned char* p = &msg[cm.deslocamento];
            switch (cm.tipo) {
            case SQL_VARYING: {
                // memcpy reads the number from the byte buffer without requiring alignment or
                // breaking the aliasing rules.
                unsigned short n = 0;
                std::memcpy(&n, p, 2);
                soma += QString::fromLatin1(reinterpret_cast<const char*>(p + 2), n).size();
                break;
            }
            case SQL_TEXT:
                soma += QString::fromLatin1(reinterpret_cast<const char*>(p), cm.tamanho).size();
                break;
            case SQL_LONG: {
                int v = 0;
                std::memcpy(&v, p, 4);
                soma += v;
                break;
            }
            case SQL_INT64: {
                qint64 v = 0;
                std::memcpy(&v, p, 8);
                // The raw unscaled integer is summed, so 2.4690 counts as 24690; the scale is not
                // applied on this route.
                soma += v;
                break;
            }
            case SQL_TYPE_DATE:
            // Both cases share the code because a timestamp begins with its date; the time half is
            // not decoded.
            case SQL_TIMESTAMP: {
                ISC_DATE d = 0;
                std::memcpy(&d, p, 4);
                unsigned a = 0, m = 0, dia = 0;
                util()->decodeDate(d, &a, &m, &dia);
                soma += dia;
                break;
            }
            default:
                break;
            }
        }
    }
    st.verificar();
    // The cursor belongs to the transaction, so it is closed before the commit.
    cursor->close(&st);
    cursor.soltar();
    t->commit(&st);
    t.soltar();
    return relogio.nsecsElapsed();
}

qint64 lerQt(QSqlDatabase& db, qint64& soma)
{
    Cronometro relogio;
    relogio.start();
    db.transaction();
    {
        // The inner block destroys the query before the commit, so no result set is still open
        // when the transaction ends.
        QSqlQuery q(db);
        // Rows are read once in order, so the result need not keep earlier ones for going back.
        q.setForwardOnly(true);
        if (!q.exec(kSelect))
            qFatal("%s", qPrintable(q.lastError().text()));
        while (q.next()) {
            for (int i = 0; i < 10; ++i) {
                const QVariant v = q.value(i);
                soma += v.metaType().id();
            }
        }
    }
    db.commit();
    return relogio.nsecsElapsed();
}

// Median of a few runs after a warm-up: the machine's disk and other work make single runs noisy.
double media(const std::function<qint64(int)>& medir)
{
    // Untimed in effect: this first result is discarded, so filling caches does not weigh on the
    // median.
    medir(0);
    std::vector<qint64> tempos;
    for (int r = 0; r < kRodadas; ++r)
        tempos.push_back(medir(r));
    std::sort(tempos.begin(), tempos.end());
    // With 7 rounds this takes index 3, the fourth smallest, and turns nanoseconds into
    // milliseconds.
    return double(tempos[tempos.size() / 2]) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("BENCH.FDB"));
    QFile::copy(QStringLiteral(PELLURIX_BANCO_MODELO), arquivo);
    // QFile::copy carries over the permissions of the source, so a read-only model would otherwise
    // give a database that cannot be written.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    ConexaoFirebird nua({ arquivo, QStringLiteral("SYSDBA"), {}, {}, "WIN1252" });
    QSqlDatabase nossa = adicionarConexaoFirebird(QStringLiteral("NOSSA"));
    nossa.setDatabaseName(arquivo);
    nossa.setUserName(QStringLiteral("SYSDBA"));
    if (!nossa.open())
        qFatal("%s", qPrintable(nossa.lastError().text()));
    QSqlQuery(nossa).exec(QString::fromLatin1(kTabela));
    const bool comQibase = QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"));
    QSqlDatabase qibase;
    if (comQibase) {
        qibase = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("QIBASE"));
        qibase.setDatabaseName(arquivo);
        qibase.setUserName(QStringLiteral("SYSDBA"));
        qibase.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
        // High precision makes Qt hand out exact numerics as text instead of rounding them to
        // double.
        qibase.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!qibase.open())
            qFatal("%s", qPrintable(qibase.lastError().text()));
    }

    QTextStream saida(stdout);
    momentos();
    // Shared by every insert run so that no id repeats: the runs start at 10000, 20000 and so on,
    // and each uses at most 1000 ids. Resetting it between variants would violate the primary key.
    int lote = 0;
    const double insNua = media([&](int) { return inserirNu(nua, 10000 * ++lote); });
    const double insQt = media([&](int) { return inserirQt(nossa, 10000 * ++lote, true, false); });
    const double insQtNova = media([&](int) { return inserirQt(nossa, 10000 * ++lote, false, false); });
    saida << QStringLiteral(
        "1.000 inserções numa transação (ms de processador): interface nua %1 | driver próprio, comando preparado "
        "uma vez %2 (%3x) | uma QSqlQuery por inserção %4 (%5x)")
                 .arg(insNua, 0, 'f', 1)
                 .arg(insQt, 0, 'f', 1)
                 .arg(insQt / insNua, 0, 'f', 2)
                 .arg(insQtNova, 0, 'f', 1)
                 .arg(insQtNova / insNua, 0, 'f', 2)
          << Qt::endl;
    if (comQibase) {
        const double insIb = media([&](int) { return inserirQt(qibase, 10000 * ++lote, true, true); });
        saida << QStringLiteral("   QIBASE, comando preparado uma vez: %1 (%2x)")
                     .arg(insIb, 0, 'f', 1)
                     .arg(insIb / insNua, 0, 'f', 2)
              << Qt::endl;
    }

    // Exactly 100,000 rows for the reads.
    QSqlQuery(QStringLiteral("delete from BENCH10"), nossa);
    // The table must be empty here, as the ids now restart at 1. With the full sizes the batches
    // start at 1, 1001, ..., 99001, which ends at id 100000; this is why kLinhas must be a
    // multiple of kInsercoes.
    for (int base = 1; base <= kLinhas; base += kInsercoes)
        inserirNu(nua, base);
    qint64 soma = 0;
    const double leNua = media([&](int) { return lerNu(nua, soma, false); });
    // Same cursor as the run above but producing Qt values, which separates the cost of building
    // them from the cost of the driver.
    const double leNuaQt = media([&](int) { return lerNu(nua, soma, true); });
    const double leQt = media([&](int) { return lerQt(nossa, soma); });
    saida << QStringLiteral(
        "leitura de %1 linhas x 10 colunas (ms de processador): interface nua %2 | nua com os mesmos valores Qt "
        "%3 | driver próprio %4 (%5x da nua, %6x da nua com valores Qt)")
                 .arg(kLinhas)
                 .arg(leNua, 0, 'f', 1)
                 .arg(leNuaQt, 0, 'f', 1)
                 .arg(leQt, 0, 'f', 1)
                 .arg(leQt / leNua, 0, 'f', 2)
                 .arg(leQt / leNuaQt, 0, 'f', 2)
          << Qt::endl;
    if (comQibase) {
        const double leIb = media([&](int) { return lerQt(qibase, soma); });
        saida << QStringLiteral("   QIBASE: %1 (%2x)").arg(leIb, 0, 'f', 1).arg(leIb / leNua, 0, 'f', 2) << Qt::endl;
    }
    return soma == 42 ? 1 : 0;
}
