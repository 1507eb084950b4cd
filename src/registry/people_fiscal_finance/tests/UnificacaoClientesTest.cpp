/*
 * Tests the merging of clients that share a document number: their sales, receivables and
 * exchanges move to the client with the latest sale, each row keeps a note of its first client,
 * and the clients left over are listed or deleted. The fixture inserts the same small set of
 * clients and movements before each database test, and the expected strings are built on those
 * codes. The result of Executa_Unificacao then feeds the file writer and the final message.
 * Further tests cover a failure halfway, the window, a sale saved by a second connection during
 * the run, and empty document masks.
 */
#include "registry/people_fiscal_finance/UnificacaoClientes.h"

#include "registry/people_fiscal_finance/forms/TFAjusteCliente.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <thread>

namespace pellurix {
namespace {

// Clients 11, 12 and 13 share a CNPJ and 12 made the latest sale; 21 and 22 share a CPF with a receivable
// and no sale; 31 and 32 hold only the empty CPF mask (31 with a sale); 41 has a CNPJ and no movement.
// Client 13 has a post-dated cheque, 11 a complement and a discount.
class Unificacao : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal check inside the base SetUp returns from that function alone, so without this
        // test the inserts would go on against a database that was not set up.
        if (HasFatalFailure())
            return;
        // The order matters: clients come before the rows that refer to them, and sale 102, the
        // one of client 12, has the highest key of the three sales in its group. The semicolon in
        // the name of client 41 is there for the CSV check.
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF) "
            "VALUES (11, 1, 1, 'J', 'UM', 'UM', '11.222.333/0001-81')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF) "
            "VALUES (12, 1, 1, 'J', 'DOIS', 'DOIS', '11.222.333/0001-81')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF) "
            "VALUES (13, 1, 1, 'J', 'TRES', 'TRES', '11.222.333/0001-81')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF) "
            "VALUES (21, 1, 1, 'F', 'VINTE E UM', 'X', '123.456.789-09')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF) "
            "VALUES (22, 1, 1, 'F', 'VINTE E DOIS', 'X', '123.456.789-09')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF) "
            "VALUES (31, 1, 1, 'F', 'SEM CPF A', 'X', '   .   .   -  ')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF) "
            "VALUES (32, 1, 1, 'F', 'SEM CPF B', 'X', '   .   .   -  ')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, CGC_CPF) "
            "VALUES (41, 1, 1, 'J', 'QUATRO; LTDA', 'QUATRO', '55.666.777/0001-00')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (100, 'PED', 1, 11)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (101, 'PED', 1, 13)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (102, 'PED', 1, 12)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (103, 'PED', 1, 31)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE) VALUES ('D1', 9001, 11)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE) VALUES ('D2', 9002, 13)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE) VALUES ('D3', 9003, 13)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE) VALUES ('D4', 9004, 21)",
            "INSERT INTO TROCA (CHAVE_TROCA, CODIGO_CLIENTE) VALUES (1, 11)",
            "INSERT INTO TROCA (CHAVE_TROCA, CODIGO_CLIENTE) VALUES (2, 13)",
            "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE) VALUES (1, 13)",
            "INSERT INTO CLI_COMPLE (CODIGO_CLIENTE) VALUES (11)",
            "INSERT INTO DESCONTOS_GR_PR (CODIGO_CLIENTE, CODIGO_GRUPO, DESCONTO_PERC) VALUES (11, 1, 0)",
        });
    }
    // Returns a single value as text. Queries that need several rows join them in SQL with list(),
    // so that one string can be compared.
    static QString lista(const char* sql) { return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString(); }
    static QString clientes()
    {
        // The inner select sorts the codes before list() joins them, which keeps the expected
        // strings stable. Codes up to 1 are left out, so the result holds the clients of the
        // fixture.
        return lista("select list(CODIGO_CLIENTE, ',') from (select CODIGO_CLIENTE from CLIENTES where "
                     "CODIGO_CLIENTE > 1 order by CODIGO_CLIENTE)");
    }
    // "client/first original" of every moved row, in key order.
    static QString movidos()
    {
        // Each row becomes one word: V100:12/11 is sale 100, now with client 12 and first with
        // client 11. V, D and T tell sales, receivables and exchanges apart. Joining a null in SQL
        // gives null, and list() skips nulls, so without coalesce a row with no original code
        // would vanish from the result; with it the row shows '-'.
        return lista("select list(X, ' ') from (select 'V' || CHAVE_TABELA || ':' || CODIGO_CLIENTE || '/' || "
                     "coalesce(COD_CLI_WORK_OLD, '-') as X from VEN_BASIC where CHAVE_TABELA between 100 and 103 "
                     "union all select 'D' || ORDEM || ':' || CODIGO_CLIENTE || '/' || coalesce(COD_CLI_WORK_OLD, "
                     "'-') from DUP_REC where ORDEM > 9000 union all select 'T' || CHAVE_TROCA || ':' || "
                     "CODIGO_CLIENTE || '/' || coalesce(COD_CLI_WORK_OLD, '-') from TROCA)");
    }
};

// Rows that did not change client carry an original code too: V102 stays with 12 and is marked 12,
// and the same goes for V103 with 31 and D9004 with 21.
const char* const kMovidos = "V100:12/11 V101:12/13 V102:12/12 V103:31/31 D9001:12/11 D9002:12/13 D9003:12/13 "
                             "D9004:21/21 T1:12/11 T2:12/13";

TEST_F(Unificacao, ListarMoveParaQuemComprouPorUltimoEGuardaOCodigoOriginal)
{
    // The first argument adds the clients that have a document but no movement, and the second
    // turns deletion on. With both false the rows are moved and the emptied clients are just
    // reported.
    const ResultadoUnificacao r = Executa_Unificacao(false, false);
    ASSERT_TRUE(r.concluida) << r.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(movidos().toStdString(), kMovidos);
    // Clients 11 and 13 lost their movements to 12, so they are the ones marked; 12 stays as the
    // survivor.
    EXPECT_EQ(r.marcados, QList<qint64>({ 11, 13 }));
    EXPECT_EQ(clientes(), QStringLiteral("11,12,13,21,22,31,32,41")) << "Listar deletes nothing";

    // A rerun keeps the first original codes; the check box adds the clients with a document and no sale or
    // receivable (22, 41), never those of an empty mask (32).
    const ResultadoUnificacao again = Executa_Unificacao(true, false);
    ASSERT_TRUE(again.concluida);
    // After the first run the moved rows already belong to 12. If the rerun wrote the original
    // code again, V100 would read 12/12 and the link back to 11 would be lost.
    EXPECT_EQ(movidos().toStdString(), kMovidos);
    EXPECT_EQ(again.marcados, QList<qint64>({ 11, 13, 22, 41 }));
    // One header line plus one line for each of the four marked clients.
    ASSERT_EQ(again.csv.size(), 5);
    EXPECT_TRUE(again.csv[0].startsWith(QStringLiteral("NOME;NOME_FANTASIA;CGC_CPF;INSC_EST_RG;")));
    EXPECT_TRUE(again.csv[0].endsWith(QStringLiteral(";OBS;NOME_CONTATO;")));
    // The header ends with a semicolon, so 48 semicolons mean 48 columns. A data line puts the
    // semicolon before each value instead, and has as many: 3 + 18 + 4 + 4 + 1 + 18 = 48.
    EXPECT_EQ(again.csv[0].count(QLatin1Char(';')), 48);
    // The name is stored as 'QUATRO; LTDA' and comes out as QUATRO LTDA: the separator is dropped
    // from the value even though values stand between bars. Empty columns are written as two bars,
    // never left out.
    const QString esperada = QStringLiteral(";|QUATRO LTDA|;|QUATRO|;|55.666.777/0001-00|")
        + QStringLiteral(";||").repeated(18) + QStringLiteral(";|41|;||;|1|;|J|") + QStringLiteral(";||").repeated(4)
        + QStringLiteral(";|1|") + QStringLiteral(";||").repeated(18);
    EXPECT_EQ(again.csv[4].toStdString(), esperada.toStdString());

    // A fixed date makes the file names predictable: 5 March 2024 becomes 05_03_2024. The folder
    // is passed with its closing slash.
    Grava_Arquivos_Unificacao(again, pasta() + QLatin1Char('/'), QDate(2024, 3, 5));
    QFile csv(pasta(QStringLiteral("CLIENTES_PARA_EXCLUIR05_03_2024.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Lines end in CR LF, the last one included, and the bytes are Latin-1, so the comparison is
    // made on bytes and not on text.
    EXPECT_EQ(csv.readAll(), (again.csv.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("ClienteDuplicado_05_03_2024.txt"))));
    // The error file is expected even though the run completed.
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("ERROS_ClienteDuplicado_05_03_2024.txt"))));
}

TEST_F(Unificacao, ExcluirDeixaQuemAindaEReferidoEContaOsErros)
{
    const ResultadoUnificacao r = Executa_Unificacao(true, true);
    ASSERT_TRUE(r.concluida) << r.erros.join(QLatin1Char('\n')).toStdString();
    // Four clients are marked: 11, 13, 22 and 41. Three are deleted and 13 is refused, which
    // leaves five of the eight.
    EXPECT_EQ(clientes(), QStringLiteral("12,13,21,31,32")) << "13 still has a post-dated cheque";
    EXPECT_EQ(r.excluidos, 3);
    ASSERT_EQ(r.naoExcluidos.size(), 1);
    EXPECT_EQ(r.naoExcluidos[0].codigo, 13);
    // The reason has to name the table that still refers to the client. Letter case is ignored in
    // the comparison.
    EXPECT_TRUE(r.naoExcluidos[0].motivo.contains(QStringLiteral("CHEQ"), Qt::CaseInsensitive))
        << r.naoExcluidos[0].motivo.toStdString();
    // The complement and the discount of client 11 are removed along with it, whereas a cheque
    // keeps its client from being deleted.
    EXPECT_EQ(lista("select count(*) from CLI_COMPLE where CODIGO_CLIENTE = 11"), QStringLiteral("0"));
    EXPECT_EQ(lista("select count(*) from DESCONTOS_GR_PR where CODIGO_CLIENTE = 11"), QStringLiteral("0"));
    // The refused deletion of 13 does not undo the moves: its sale and receivables stay with
    // client 12.
    EXPECT_EQ(movidos().toStdString(), kMovidos);
    EXPECT_EQ(Mensagem_Final_Unificacao(r),
        QStringLiteral("Processo Finalizado\n\r3 Clientes Deletados\n\r1Clientes com Erro ao Deletar"));
}

TEST_F(Unificacao, FalhaNoMeioNaoDeixaNada)
{
    // The trigger refuses a change of client on D3 alone, so the run fails partway through its
    // updates and not at the start.
    executarSql({ "create exception RECUSA_TESTE 'recusado pelo teste'",
        "create trigger DUP_REC_RECUSA for DUP_REC before update as begin if (old.NUMERO_DUPLIC = 'D3' and "
        "new.CODIGO_CLIENTE <> old.CODIGO_CLIENTE) then exception RECUSA_TESTE; end" });
    const ResultadoUnificacao r = Executa_Unificacao(true, true);
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(clientes(), QStringLiteral("11,12,13,21,22,31,32,41"));
    // Each sale is back with its own client and has no original code, so both columns were
    // restored, not just the client.
    EXPECT_EQ(lista("select list(CODIGO_CLIENTE || '/' || coalesce(COD_CLI_WORK_OLD, '-'), ' ') from (select "
                    "CODIGO_CLIENTE, COD_CLI_WORK_OLD from VEN_BASIC where CHAVE_TABELA between 100 and 102 order "
                    "by CHAVE_TABELA)"),
        QStringLiteral("11/- 13/- 12/-"));
    // The first entry carries the database's message and the second the statement that failed. The
    // size check is fatal because both are read by index.
    ASSERT_EQ(r.erros.size(), 3);
    EXPECT_TRUE(r.erros[0].contains(QStringLiteral("recusado pelo teste")));
    EXPECT_TRUE(r.erros[1].startsWith(QStringLiteral("update DUP_REC set CODIGO_CLIENTE = 12")));

    Grava_Arquivos_Unificacao(r, pasta() + QLatin1Char('/'), QDate(2024, 3, 5));
    // A run that did not finish leaves no list of clients to delete, but its errors are still
    // written.
    EXPECT_FALSE(QFile::exists(pasta(QStringLiteral("CLIENTES_PARA_EXCLUIR05_03_2024.csv"))));
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("ERROS_ClienteDuplicado_05_03_2024.txt"))));
}

// The window runs "Listar e Excluir", shows the CSV and ends with the counts.
TEST_F(Unificacao, JanelaListarEExcluir)
{
    TFAjusteCliente tela;
    // The answer is set up before the click because the click itself brings up the message.
    mensagens().responder(RespOK);
    tela.btn1Click();
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QString::fromUtf8("Informação do Sistema"));
    // The button runs without the extra clients, so 22 and 41 stay. Of the two marked, 11 is
    // deleted and 13 is refused, hence one and one.
    EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(
        QStringLiteral("Processo Finalizado\n\r1 Clientes Deletados\n\r1Clientes")));
    EXPECT_TRUE(tela.Memo1->toPlainText().startsWith(QStringLiteral("NOME;NOME_FANTASIA;")));
    EXPECT_TRUE(
        tela.mmoErros->toPlainText().contains(QStringLiteral("delete from CLIENTES where CODIGO_CLIENTE = 13;")));
    EXPECT_EQ(clientes(), QStringLiteral("12,13,21,22,31,32,41"));
}

// Another workstation saves a sale for a client being merged while the run goes on: the client it
// refers to is not deleted, so no document is left without its client.
TEST_F(Unificacao, VendaDeOutraEstacaoDuranteAExecucao)
{
    // The path is taken before the thread starts, so the thread works on its own copy of the value
    // and does not call the fixture.
    const QString arquivo = caminhoBanco();
    std::atomic<int> passo { 0 }; // 1: the other station's sale inserted, not committed; 2: ended
    QString erroOutra;
    // The other station lives in its own thread, as a connection must.
    std::thread outra([&] {
        {
            QSqlDatabase db = adicionarConexaoBanco(QStringLiteral("OUTRA_ESTACAO"));
            db.setDatabaseName(arquivo);
            db.setUserName(QStringLiteral("SYSDBA"));
            if (!db.open()) {
                erroOutra = db.lastError().text();
            } else {
                // The insert stays uncommitted for half a second, so that the merge starts while
                // this sale is still pending.
                db.transaction();
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) "
                                           "values (200, 'PED', 1, 11)")))
                    erroOutra = q.lastError().text();
                // Set even when the insert failed. If the open failed, the value goes straight to
                // 2. Either way the waiting loop in the main thread ends.
                passo = 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                db.commit();
                db.close();
            }
        }
        // The inner block has already destroyed the connection and query objects. Qt requires that
        // before a connection is removed by name.
        QSqlDatabase::removeDatabase(QStringLiteral("OUTRA_ESTACAO"));
        passo = 2;
    });
    while (passo == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const ResultadoUnificacao r = Executa_Unificacao(false, true);
    // The join comes before any fatal check: leaving the function with a thread still joinable
    // would end the program. It also makes erroOutra, a plain string written by the other thread,
    // ready to be read here.
    outra.join();
    ASSERT_TRUE(erroOutra.isEmpty()) << erroOutra.toStdString();
    EXPECT_TRUE(r.concluida) << r.erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(r.naoExcluidos.isEmpty());
    // Client 11 has to be the first one refused, as the other station's sale still refers to it.
    // Later entries are not checked.
    EXPECT_EQ(r.naoExcluidos[0].codigo, 11);
    // Counts sales whose client no longer exists; sales without a client code are left out.
    EXPECT_EQ(lista("select count(*) from VEN_BASIC V where not exists (select 1 from CLIENTES C where "
                    "C.CODIGO_CLIENTE = V.CODIGO_CLIENTE) and V.CODIGO_CLIENTE is not null"),
        QStringLiteral("0"));
    EXPECT_EQ(lista("select CODIGO_CLIENTE from CLIENTES where CODIGO_CLIENTE = 11"), QStringLiteral("11"));
}

TEST(DocumentoPreenchido, MascarasVaziasNaoContam)
{
    // A null string and the CPF and CNPJ masks with nothing but blanks between the punctuation
    // count as not filled in.
    EXPECT_FALSE(Documento_Preenchido(QString()));
    EXPECT_FALSE(Documento_Preenchido(QStringLiteral("   .   .   -  ")));
    EXPECT_FALSE(Documento_Preenchido(QStringLiteral("  .   .   /    -  ")));
    EXPECT_TRUE(Documento_Preenchido(QStringLiteral("123.456.789-09")));
}

} // namespace
} // namespace pellurix
