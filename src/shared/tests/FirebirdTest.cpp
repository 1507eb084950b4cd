/*
 * Checks the Firebird driver against a real database: values must come back exactly as stored,
 * locks and refused commits must surface as errors, and prepared statements must be reusable. Most
 * tests share a fixture that creates one scratch table holding a single row and can open a second
 * connection to play another workstation. The main connection usually writes through a unit of
 * work while the second reads or competes for the same row, so the order of locking, failing,
 * rolling back and committing is what each of those tests is about. One test needs no server and
 * examines the bytes of a parameter message directly.
 */
#include "shared/core/Decimal.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/firebird/ValoresFirebird.h"
#include "testsupport/AmbienteTeste.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstring>
#include <ibase.h>

namespace pellurix {
namespace {

// The demo database with a scratch table of every column type the system stores, and a second
// connection to it, as another workstation would have.
class Firebird : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the table would be created on a connection that may not be open.
        if (HasFatalFailure())
            return;
        executarSql({ "CREATE TABLE TIPOS (CODIGO INTEGER NOT NULL PRIMARY KEY, GRANDE BIGINT, QUANT NUMERIC(18,4), "
                      "VALOR NUMERIC(15,2), NOME VARCHAR(60), SIGLA CHAR(3), DIA DATE, HORA TIME, MOMENTO TIMESTAMP, "
                      "TEXTO BLOB SUB_TYPE TEXT, DADOS BLOB SUB_TYPE BINARY, FATOR DOUBLE PRECISION)",
            "INSERT INTO TIPOS (CODIGO, NOME) VALUES (1, 'PRIMEIRA')" });
    }
    void TearDown() override
    {
        // Qt expects no live handle when a connection is removed. The member is therefore closed
        // and replaced by an empty one before the name is dropped, and the tests' own queries are
        // gone by then.
        outra.close();
        outra = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("OUTRA_ESTACAO"));
        BancoTeste::TearDown();
    }

    // Another connection to the same database, waiting `espera` seconds on a row lock.
    firebird::DriverFirebird& abrirOutra(int espera = 10)
    {
        // The name is fixed and there is a single member for it, so a test opens at most one such
        // connection.
        outra = adicionarConexaoBanco(QStringLiteral("OUTRA_ESTACAO"));
        outra.setDatabaseName(caminhoBanco());
        outra.setUserName(QStringLiteral("SYSDBA"));
        // LOCK_TIMEOUT is in seconds. Tests that expect a lock conflict pass 1 so that they do not
        // sit through the default 10.
        outra.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252;LOCK_TIMEOUT=%1").arg(espera));
        EXPECT_TRUE(outra.open()) << outra.lastError().text().toStdString();
        // The driver belongs to the connection, so the reference holds only until TearDown closes
        // it.
        return *firebird::driverFirebird(outra);
    }

    static QVariant valorEm(const QSqlDatabase& banco, const QString& sql)
    {
        QSqlQuery q(banco);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        // No row gives an invalid QVariant, which reads as 0 or an empty text. The query ends with
        // this function, so it leaves no cursor open on the connection.
        return q.next() ? q.value(0) : QVariant();
    }

    QSqlDatabase outra;
};

TEST_F(Firebird, ValoresVaoEVoltamExatos)
{
    // The largest NUMERIC(18,4): it is stored as the 64-bit integer 9223372036854775807 with four
    // decimals, so one more unit in the last place overflows.
    const Decimal maiorQuant = Decimal::fromString(u"922337203685477.5807");
    // A leap day and a time with milliseconds, so that a lost day or a dropped fraction of a
    // second shows.
    const QDateTime momento(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // More than the 65535 bytes a single blob segment can carry, so writing and reading have to go
    // through several. The fill runs through every byte value, zero included, so a read that
    // stopped at a zero byte would come back short.
    QByteArray binario(70000, '\0');
    for (int i = 0; i < binario.size(); ++i)
        binario[i] = char(i * 7);
    // Each É is one byte in WIN1252 and two in UTF-8, so a length taken in the wrong encoding
    // would cut or garble the end of the text.
    const QString textoLongo = QString(40000, QChar(u'É')) + QStringLiteral("ÇÃ fim");
    {
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("TIPOS"),
            { QStringLiteral("CODIGO"), QStringLiteral("GRANDE"), QStringLiteral("QUANT"), QStringLiteral("VALOR"),
                QStringLiteral("NOME"), QStringLiteral("SIGLA"), QStringLiteral("DIA"), QStringLiteral("HORA"),
                QStringLiteral("MOMENTO"), QStringLiteral("TEXTO"), QStringLiteral("DADOS") },
            { 2, Q_INT64_C(9007199254740993), QVariant::fromValue(maiorQuant),
                QVariant::fromValue(Decimal::fromString(u"-0.01")), QStringLiteral("AÇÚCAR ÇÃÉ ñ €"),
                QStringLiteral("ÇÃÉ"), momento.date(), momento.time(), momento, textoLongo, binario },
            unidade);
        // An amount whose whole part is 0 keeps its minus sign only if the sign is not taken from
        // that whole part.
        InsereRegisto(QStringLiteral("TIPOS"), { QStringLiteral("CODIGO"), QStringLiteral("QUANT") },
            { 3, QVariant::fromValue(Decimal::fromString(u"-0.0001")) }, unidade);
        unidade.commit();
    }
    QSqlQuery q(banco());
    ASSERT_TRUE(q.exec(QStringLiteral("select GRANDE, QUANT, VALOR, NOME, SIGLA, DIA, HORA, MOMENTO, TEXTO, DADOS, "
                                      "octet_length(SIGLA) from TIPOS where CODIGO = 2")));
    ASSERT_TRUE(q.next());
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through one would
    // give ...992.
    EXPECT_EQ(q.value(0).toLongLong(), Q_INT64_C(9007199254740993));
    ASSERT_EQ(q.value(1).metaType(), QMetaType::fromType<Decimal>()) << "never through a double";
    EXPECT_EQ(q.value(1).value<Decimal>().toString(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("-0.01"));
    // The euro sign is in WIN1252 but not in Latin-1, so it tells the two encodings apart.
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("AÇÚCAR ÇÃÉ ñ €"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("ÇÃÉ"));
    EXPECT_EQ(q.value(5).toDate(), momento.date());
    EXPECT_EQ(q.value(6).toTime(), momento.time());
    EXPECT_EQ(q.value(7).toDateTime(), momento);
    EXPECT_EQ(q.value(8).toString(), textoLongo);
    EXPECT_EQ(q.value(9).toByteArray(), binario);
    // The same three letters would take six bytes in UTF-8.
    EXPECT_EQ(q.value(10).toInt(), 3) << "one byte per character: stored in WIN1252";
    EXPECT_EQ(MostraCampo_Txt(
                  QStringLiteral("TIPOS"), QStringLiteral("CODIGO"), QStringLiteral("3"), QStringLiteral("QUANT")),
        QStringLiteral("-0,0001"));
    // A filter by an exact amount finds its row; one beyond the column's range is refused, not rounded.
    EXPECT_EQ(Consulta_Valor_SQL(
                  QStringLiteral("select CODIGO from TIPOS where QUANT = ?"), { QVariant::fromValue(maiorQuant) })
                  .toInt(),
        2);
    // This unit is never committed: the update in it must throw, and leaving the scope undoes
    // whatever it opened.
    UnidadeDeTrabalho unidade;
    EXPECT_THROW(RodaSqlGenerico(QStringLiteral("update TIPOS set QUANT = ? where CODIGO = 1"), unidade,
                     { QVariant::fromValue(Decimal::fromString(u"922337203685477.5808")) }),
        ErroBanco);
}

// A bound text reaches the statement's message as WIN1252 bytes (one per UTF-16 unit, '?' outside the code page),
// in a field as wide as the parameter or grown in steps of 64; other values and numbers sent as text likewise.
TEST(ValoresFirebird, TextoVaiNaMensagemEmWin1252)
{
    // Stands for a VARCHAR(10) parameter as the server would describe it. Each case starts from
    // this description and gets a field of its own.
    firebird::CampoMensagem varchar10;
    varchar10.tipo = SQL_VARYING;
    varchar10.tamanho = 10;
    varchar10.conjunto = 53;
    // Widths worked out: 11 characters do not fit in 10 and go to 64; 64 letters plus an emoji,
    // which is two UTF-16 units, make 66 and go to 128. The decimal is 26 characters as text, so
    // it also takes 64.
    const struct {
        QVariant valor;
        QByteArray bytes;
        unsigned largura;
    } casos[] = {
        { QString(), QByteArray(), 10 },
        { QStringLiteral("ABC"), QByteArray("ABC"), 10 },
        { QStringLiteral("ÇÃ€Œ‰ž"), QByteArray("\xC7\xC3\x80\x8C\x89\x9E"), 10 },
        { QStringLiteral("日本😀"), QByteArray("????"), 10 },
        { QStringLiteral("ABCDEFGHIJ"), QByteArray("ABCDEFGHIJ"), 10 },
        { QStringLiteral("ABCDEFGHIJÉ"), QByteArray("ABCDEFGHIJ\xC9"), 64 },
        { QString(64, QChar(u'ñ')) + QStringLiteral("😀"), QByteArray(64, '\xF1') + "??", 128 },
        { QVariant(QChar(u'é')), QByteArray("\xE9"), 10 },
        { QVariant::fromValue(Decimal::fromString(u"123456789012345678901234.5")),
            QByteArray("123456789012345678901234.5"), 64 },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.bytes.toStdString());
        firebird::CampoMensagem campo = firebird::formatoDoValor(caso.valor, varchar10);
        ASSERT_EQ(campo.tipo, unsigned(SQL_VARYING));
        EXPECT_EQ(campo.tamanho, caso.largura);
        // Layout of the message: two bytes of null indicator, two bytes of length, then the text
        // from offset 4.
        campo.deslocamentoNulo = 0;
        campo.deslocamento = 2;
        // Filled with 0xEE so that an indicator or length that was never written cannot pass for
        // zero.
        std::vector<unsigned char> mensagem(2 + sizeof(unsigned short) + campo.tamanho, 0xEE);
        firebird::escreverCampo(caso.valor, campo, mensagem.data(), nullptr, nullptr);
        unsigned short tamanho = 0;
        // Copied out byte by byte because the buffer is plain bytes and not an object of this
        // type.
        std::memcpy(&tamanho, mensagem.data() + 2, sizeof tamanho);
        // A null QString must also arrive as an empty text, with the indicator at 0 and the length
        // at 0.
        EXPECT_EQ(mensagem[0] | mensagem[1], 0) << "not NULL";
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(mensagem.data()) + 4, tamanho), caso.bytes);
    }
}

TEST_F(Firebird, OutraConexaoVeOQueFoiConfirmadoComSuaTransacaoAberta)
{
    firebird::DriverFirebird& estacao = abrirOutra();
    // Kept open across all three counts. Under snapshot isolation the last one would still be 1,
    // so the final 2 is what proves read committed.
    const quint64 aberta = estacao.iniciarTransacao();
    const QString contagem = QStringLiteral("select count(*) from TIPOS");
    EXPECT_EQ(valorEm(outra, contagem).toInt(), 1);
    {
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("TIPOS"), { QStringLiteral("CODIGO") }, { 10 }, unidade);
        // The second connection counts without waiting for the writer and gets the last committed
        // state.
        EXPECT_EQ(valorEm(outra, contagem).toInt(), 1) << "nothing uncommitted is seen";
        unidade.commit();
    }
    EXPECT_EQ(valorEm(outra, contagem).toInt(), 2) << "read committed: the same open transaction sees the commit";
    estacao.confirmarTransacao(aberta);
}

TEST_F(Firebird, LinhaPresaPorOutraEstacaoDaErroDeTempoEsgotadoSemTravar)
{
    firebird::DriverFirebird& estacao = abrirOutra(1);
    UnidadeDeTrabalho unidade;
    // The uncommitted update holds the row until the commit near the end, so it has to come before
    // the other station's attempt.
    RodaSqlGenerico(QStringLiteral("update TIPOS set NOME = 'MINHA' where CODIGO = 1"), unidade);

    // An explicit transaction keeps the failed update apart from the later read, and it is the
    // test that ends it.
    const quint64 dela = estacao.iniciarTransacao();
    QSqlQuery q(outra);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(q.exec(QStringLiteral("update TIPOS set NOME = 'DELA' where CODIGO = 1")));
    // The bound sits between the 1-second wait asked for and the 10-second default, so it also
    // shows that the option reached the server.
    EXPECT_LT(relogio.elapsed(), 5000);
    EXPECT_TRUE(firebird::erroFirebird(q.lastError()).conflitoDeBloqueio()) << q.lastError().text().toStdString();
    estacao.desfazerTransacao(dela);

    // The conflict must leave the first unit intact: its commit goes through and MINHA is what the
    // other station then reads.
    unidade.commit();
    EXPECT_EQ(
        valorEm(outra, QStringLiteral("select NOME from TIPOS where CODIGO = 1")).toString(), QStringLiteral("MINHA"));
}

// A statement run on its own commits at once. A commit the server refuses leaves its transaction open with the row it
// wrote: rolled back, it does not keep the row from every other save for the rest of the session.
TEST_F(Firebird, ComandoAvulsoComCommitRecusadoNaoFicaSegurandoALinha)
{
    // The exception has to exist before the trigger that names it. The trigger refuses a commit
    // only when that same transaction has set RECUSAR to 1, so all other commits in the test pass.
    executarSql({ "CREATE EXCEPTION E_COMMIT_RECUSADO 'commit recusado'",
        "CREATE TRIGGER T_COMMIT_RECUSADO ON TRANSACTION COMMIT AS BEGIN IF (RDB$GET_CONTEXT('USER_TRANSACTION', "
        "'RECUSAR') = '1') THEN EXCEPTION E_COMMIT_RECUSADO; END" });
    abrirOutra(1);
    QSqlQuery q(outra);
    // The flag and the update sit in one block so that they share a transaction. The block itself
    // succeeds; exec() returns false because of the commit that follows it.
    EXPECT_FALSE(q.exec(QStringLiteral("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'RECUSAR', '1'); "
                                       "UPDATE TIPOS SET NOME = 'DELA' WHERE CODIGO = 1; END")));
    EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("commit recusado"))) << q.lastError().text().toStdString();
    UnidadeDeTrabalho unidade;
    // The same row is updated from the main connection. If the refused transaction were still
    // open, this would meet its lock and throw.
    EXPECT_NO_THROW(RodaSqlGenerico(QStringLiteral("update TIPOS set NOME = 'MINHA' where CODIGO = 1"), unidade));
    unidade.commit();
    EXPECT_EQ(
        valorEm(outra, QStringLiteral("select NOME from TIPOS where CODIGO = 1")).toString(), QStringLiteral("MINHA"));
}

// A row lock is taken when the row is fetched: a lock another workstation holds must fail the read, never read as
// "no such row" (a caller would then tell the user the document was deleted elsewhere).
TEST_F(Firebird, LeituraComTravaDeLinhaPresaFalhaEmVezDeVoltarVazia)
{
    firebird::DriverFirebird& estacao = abrirOutra(1);
    UnidadeDeTrabalho unidade;
    // Takes the lock on row 1 and holds it until the unit commits at the end of the test.
    RodaSqlGenerico(QStringLiteral("update TIPOS set NOME = 'MINHA' where CODIGO = 1"), unidade);

    const quint64 dela = estacao.iniciarTransacao();
    QSqlQuery q(outra);
    const bool executou = q.exec(QStringLiteral("select NOME from TIPOS where CODIGO = 1 with lock"));
    // Worked out before the check so that a failure can say whether the row was returned or
    // silently missing.
    const bool leu = executou && q.next();
    EXPECT_FALSE(executou) << "read " << (leu ? "the row" : "no row") << " past another's lock";
    // Failing is not enough: the error must be recognised as a lock conflict, so that a caller can
    // tell a busy row from a broken statement.
    EXPECT_TRUE(firebird::erroFirebird(q.lastError()).conflitoDeBloqueio()) << q.lastError().text().toStdString();
    estacao.desfazerTransacao(dela);

    // A new transaction, because the one that met the conflict has been rolled back. Row 2 does
    // not exist, which must give a successful statement with no rows even though row 1 is still
    // locked.
    const quint64 livre = estacao.iniciarTransacao();
    ASSERT_TRUE(q.exec(QStringLiteral("select NOME from TIPOS where CODIGO = 2 with lock")));
    EXPECT_FALSE(q.next()) << "a row that is not there is still no row";
    estacao.desfazerTransacao(livre);
    unidade.commit();
}

TEST_F(Firebird, ComandoPreparadoServeOutrosValoresENulos)
{
    UnidadeDeTrabalho unidade;
    QSqlQuery q(banco());
    ASSERT_TRUE(q.prepare(QStringLiteral("insert into TIPOS (CODIGO, NOME, VALOR, DIA) values (?, ?, ?, ?)")));
    // The three rows change the type bound at each position: the amount comes as a Decimal, a text
    // and a double, the date as a QDate, a typed null and an ISO text. One prepared statement must
    // convert them all.
    const QVariantList linhas[] = {
        { 20, QStringLiteral("CURTO"), QVariant::fromValue(Decimal(5)), QDate(2020, 1, 1) },
        { 21, QString(60, QLatin1Char('X')), QStringLiteral("12.34"), QVariant(QMetaType::fromType<QDate>()) },
        { 22, QVariant(QMetaType::fromType<QString>()), 7.25, QStringLiteral("2021-03-04") },
    };
    for (const QVariantList& valores : linhas) {
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores[i]);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    q.bindValue(0, 23);
    // One character over VARCHAR(60); row 21 above, with exactly 60, is accepted.
    q.bindValue(1, QString(61, QLatin1Char('X')));
    EXPECT_FALSE(q.exec()) << "a text longer than its column is refused";
    // The refused insert does not spoil the unit: rows 20 to 22 are committed, and the final
    // next() confirms that there is no row 23.
    unidade.commit();
    QSqlQuery l(banco());
    ASSERT_TRUE(l.exec(QStringLiteral("select NOME, VALOR, DIA from TIPOS where CODIGO >= 20 order by CODIGO")));
    ASSERT_TRUE(l.next());
    // As a Decimal the amount carries the column's two places, 5.00, while the variant turned to
    // text gives 5. Code that compares texts must know which of the two it has.
    EXPECT_EQ(l.value(1).value<Decimal>().toString(), QStringLiteral("5.00"));
    EXPECT_EQ(l.value(1).toString(), QStringLiteral("5"));
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString().size(), 60);
    EXPECT_EQ(l.value(1).toString(), QStringLiteral("12.34"));
    // A null must read back as null even though the row before it filled the same field.
    EXPECT_TRUE(l.isNull(2));
    ASSERT_TRUE(l.next());
    EXPECT_TRUE(l.isNull(0));
    EXPECT_EQ(l.value(1).toString(), QStringLiteral("7.25"));
    EXPECT_EQ(l.value(2).toDate(), QDate(2021, 3, 4));
    EXPECT_FALSE(l.next());
}

// One query prepared again and again: the values bound for the text before do not reach the next one,
// a ":name" still stands for a value bound by position, and each text keeps the columns of its own.
TEST_F(Firebird, QueryPreparadaDeNovoComecaDoZero)
{
    executarSql({ "INSERT INTO TIPOS (CODIGO, NOME, VALOR) VALUES (2, 'SEGUNDA', 9.5)" });
    QSqlQuery q(banco());
    ASSERT_TRUE(q.prepare(QStringLiteral("select NOME, VALOR from TIPOS where CODIGO = ? and NOME = ?")));
    q.bindValue(0, 2);
    q.bindValue(1, QStringLiteral("SEGUNDA"));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    // Two columns here against one below, so a column list kept from this statement would show in
    // the next count.
    EXPECT_EQ(q.record().count(), 2);
    // The second round starts from the statement with named markers, so the change is tested in
    // both directions and not only from the first query.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(q.prepare(QStringLiteral("select CODIGO from TIPOS where CODIGO = ?")));
        // Checked before anything is bound: the two values of the previous text must be gone, or a
        // one-marker statement would be sent too many.
        EXPECT_TRUE(q.boundValues().isEmpty());
        q.bindValue(0, 1);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.record().count(), 1);
        EXPECT_EQ(q.lastQuery(), QStringLiteral("select CODIGO from TIPOS where CODIGO = ?"));
        // The names are only markers here; positions 0 and 1 follow their order in the text.
        ASSERT_TRUE(q.prepare(QStringLiteral("select NOME from TIPOS where CODIGO = :CODIGO and NOME <> :NOME")));
        q.bindValue(0, 2);
        q.bindValue(1, QStringLiteral("X"));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("SEGUNDA"));
    }
}

// A search typed longer than its column, or a code with more figures than its column holds, finds nothing
// instead of failing; an update or insert of such a value still fails, and what a marker inside a literal,
// a quoted name or a comment looks like is no marker.
TEST_F(Firebird, ValorMaisLargoQueAColunaNaoDerrubaABusca)
{
    executarSql({ "INSERT INTO TIPOS (CODIGO, NOME, SIGLA) VALUES (30, 'CAMISETA POLO', 'ABC')" });
    // 319 characters for a column of 60, beginning like a real name so that a silent cut would
    // still look plausible.
    const QString longo = QStringLiteral("CAMISETA POLO AZUL ") + QString(300, QChar(u'É'));
    const struct {
        const char* sql;
        // One value for each real marker. The longest statement has five question marks outside
        // its two markers: in the comments and in the literal. Codes of 9999999999 exceed the
        // INTEGER limit of 2147483647, and the 18-digit amount overflows 64 bits once scaled by
        // 100.
        QVariantList valores;
        // A value that is too wide makes only its own comparison fail: with ABC in the other half
        // of the OR, row 30 is still found. Trailing blanks on a text and blanks around a code do
        // not prevent a match, so those cases give 1.
        int linhas;
    } casos[] = {
        { "select CODIGO from TIPOS where SIGLA = ?", { QStringLiteral("ABCD") }, 0 },
        { "select CODIGO from TIPOS where SIGLA = ? or NOME = ?", { QStringLiteral("ABC"), longo }, 1 },
        { "select CODIGO from TIPOS where NOME like ? escape '\\'",
            { QStringLiteral("%") + longo + QStringLiteral("%") }, 0 },
        { "select CODIGO /* ? */ from TIPOS where NOME <> '?''?' -- ?\n and SIGLA starting with ? and CODIGO = ?",
            { QStringLiteral("ABC") + QString(70, QLatin1Char('%')), 30 }, 0 },
        { "select CODIGO from TIPOS where SIGLA = ?", { QStringLiteral("ABC   ") }, 1 },
        { "select CODIGO from TIPOS where NOME = ?", { QString(40000, QLatin1Char('X')) }, 0 }, // pasted
        { "select CODIGO from TIPOS where CODIGO = ? or SIGLA = ?",
            { QStringLiteral("9999999999"), QStringLiteral("X") }, 0 },
        { "select CODIGO from TIPOS where CODIGO = ? or SIGLA = ?", { qlonglong(9999999999LL), QStringLiteral("X") },
            0 },
        { "select CODIGO from TIPOS where CODIGO = ? or SIGLA = ?",
            { QStringLiteral("12345678901234567890123456789"), QStringLiteral("X") }, 0 },
        { "select CODIGO from TIPOS where VALOR = ? or SIGLA = ?",
            { QStringLiteral("123456789012345678"), QStringLiteral("X") }, 0 },
        { "select CODIGO from TIPOS where CODIGO = ? or SIGLA = ?", { QStringLiteral(" 30 "), QStringLiteral("X") },
            1 },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        QSqlQuery q(banco());
        ASSERT_TRUE(q.prepare(QString::fromLatin1(caso.sql)));
        for (int i = 0; i < caso.valores.size(); ++i)
            q.bindValue(i, caso.valores[i]);
        // The point of the loop: the statement must run, with the result decided by the row count
        // and not by an error.
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        int linhas = 0;
        while (q.next())
            ++linhas;
        EXPECT_EQ(linhas, caso.linhas);
        // The same statement serves a value that fits afterwards.
        q.bindValue(0,
            QString::fromLatin1(caso.sql).contains(QLatin1String(" or SIGLA")) ? QVariant(30)
                                                                               : QVariant(QStringLiteral("ABC")));
        // Position 0 takes a number in the statements that contain " or SIGLA" and a text in the
        // rest, hence the choice between 30 and ABC. Only success is checked, not the row count.
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QSqlQuery escrita(banco());
    ASSERT_TRUE(escrita.prepare(QStringLiteral("update TIPOS set SIGLA = ? where NOME = ?")));
    // Four characters for CHAR(3). The same value in a search above finds nothing; in SET it must
    // be refused, or the code would be stored cut.
    escrita.bindValue(0, QStringLiteral("ABCD"));
    escrita.bindValue(1, QStringLiteral("CAMISETA POLO"));
    EXPECT_FALSE(escrita.exec()) << "the column's length still holds for what is written";
    QSqlQuery codigo(banco());
    ASSERT_TRUE(codigo.prepare(QStringLiteral("update TIPOS set CODIGO = ? where CODIGO = 30")));
    // The same number that merely finds nothing in a search must fail here, since wrapping or
    // clipping it to INTEGER would give the row another code.
    codigo.bindValue(0, qlonglong(9999999999LL));
    EXPECT_FALSE(codigo.exec()) << "nor a code wider than the column";
    // Found under its old code with its old SIGLA, the row shows that neither refused update left
    // anything behind.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select SIGLA from TIPOS where CODIGO = 30")).toString(),
        QStringLiteral("ABC"));
}

} // namespace
} // namespace pellurix
