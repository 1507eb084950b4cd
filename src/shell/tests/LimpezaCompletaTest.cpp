/*
 * Runs the complete purge against a test database, once to the end and once with a deletion made
 * to fail. The fixture seeds orders, receivables and products so that what goes and what stays up
 * to 31/12/2015 can be told apart by key. The first test checks the copies, the remaining rows,
 * the audit entry and the log; the second expects the seeded rows untouched and no audit entry.
 * Message answers have to be queued before the purge is called, since it asks and reports through
 * boxes.
 */
#include "shell/limpeza/LimpezaCompleta.h"

#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {
namespace {

class LimpezaCompleta : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Auditing is switched on because both tests count the audit rows of the purge.
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Registrar_Auditoria"), QStringLiteral("S"), QStringLiteral("N")));
        // Order 911 is plainly old and goes; 912 is just as old but an exchange of 2016 refers to
        // it, and 913 is of 2016, so both stay. PX_SOLTO is sold only in 911 and is left without
        // use once that order goes, while 913 keeps PX_VENDIDO. The two receivables share their
        // date, so the situation alone decides: T-Q goes, T-A stays.
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, NOME) VALUES ('PX_SOLTO', 'SEM MOVIMENTO')",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO) VALUES (99901, 'PX_SOLTO', NULL)",
            "INSERT INTO PRODUTOS (CODIGO, NOME) VALUES ('PX_VENDIDO', 'VENDIDO EM 2016')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO) VALUES (911, 'PED', 1, '2015-05-01')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO) VALUES (911, 1, 'PX_SOLTO')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO) VALUES (912, 'PED', 1, '2015-05-01')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO) VALUES (913, 'PED', 1, '2016-03-01')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO) VALUES (913, 1, 'PX_VENDIDO')",
            "INSERT INTO TROCA (CHAVE_TROCA, DATA) VALUES (1, '2016-02-01')",
            "INSERT INTO TROCA_PEDIDO (CHAVE, CHAVE_TROCA, CHAVE_VENBASIC) VALUES (1, 1, 912)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, DATA_EMISSAO, SITUACAO, FILIAL) VALUES ('T-Q', 99901, "
            "'2015-06-15', 'Q', 1)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, DATA_EMISSAO, SITUACAO, FILIAL) VALUES ('T-A', 99902, "
            "'2015-06-15', 'A', 1)",
        });
    }
    void TearDown() override
    {
        // A copy that failed says why only in its message box.
        if (HasFailure()) {
            for (const auto& r : mensagens().registros())
                ADD_FAILURE() << "mensagem exibida: " << (r.titulo + QStringLiteral(": ") + r.texto).toStdString();
        }
        BancoTeste::TearDown();
    }
    // First column of each row, trimmed and joined by commas; no rows give an empty string. The
    // order is the query's, so a list of several needs an ORDER BY.
    QString lista(const QString& sql)
    {
        QSqlQuery q = Executa_Select(sql);
        QStringList r;
        while (q.next())
            r << q.value(0).toString().trimmed();
        return r.join(QLatin1Char(','));
    }
    qint64 contarEm(const QString& banco, const QString& sql)
    {
        // Stays -1 when the copy cannot be opened or read, so that a failure is not taken for a
        // count of zero.
        qint64 n = -1;
        {
            QSqlDatabase db = adicionarConexaoBanco(QStringLiteral("copia"));
            db.setDatabaseName(banco);
            db.setUserName(QStringLiteral("SYSDBA"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    n = q.value(0).toLongLong();
            }
            db.close();
        }
        // Done after the inner block because Qt wants no QSqlDatabase or QSqlQuery still using the
        // connection when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("copia"));
        return n;
    }
    static OpcoesLimpezaCompleta ate2015()
    {
        OpcoesLimpezaCompleta o;
        o.modo = 4;
        o.dataFim = QStringLiteral("31/12/2015");
        o.limparProdutos = true;
        return o;
    }
};

TEST_F(LimpezaCompleta, CopiasProvadasDepoisOMovimentoEOsProdutosSemUso)
{
    const QString vendasAntes = QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC");
    // Counted before the purge: both copies must still hold the sales it deletes.
    const qint64 antes = Consulta_Valor_SQL(vendasAntes).toLongLong();
    mensagens().responder({ RespSim, RespOK });
    QStringList log;
    EXPECT_TRUE(Limpeza_Completa(ate2015(), [&log](const QString& l) { log << l; }));
    const QString pastaBanco = QFileInfo(caminhoBanco()).path() + QLatin1Char('/');
    for (const char* nome : { "BD_ORIGINAL_MORTO.GDB", "BD_Ate_A2015M12D31_MORTO.GDB" })
        EXPECT_EQ(contarEm(pastaBanco + QString::fromLatin1(nome), vendasAntes), antes) << nome;

    EXPECT_EQ(lista(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE CHAVE_TABELA > 900 ORDER BY 1")),
        QStringLiteral("912,913"));
    EXPECT_EQ(lista(QStringLiteral("SELECT NUMERO_DUPLIC FROM DUP_REC WHERE NUMERO_DUPLIC STARTING 'T-'")),
        QStringLiteral("T-A"));
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT CODIGO FROM PRODUTOS WHERE CODIGO IN ('PX_SOLTO', 'PX_VENDIDO', '000000001.98') ORDER BY 1")),
        QStringLiteral("000000001.98,PX_VENDIDO"));
    EXPECT_EQ(
        lista(QStringLiteral("SELECT COUNT(*) FROM PCO_PROD WHERE CODIGO_PRODUTO = 'PX_SOLTO'")), QStringLiteral("0"));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO CONTAINING 'LIMPEZA COMPLETA'")),
        QStringLiteral("1"));
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("MSG-27112016194612 - Gravou as transações")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("PRONTO. Banco de dados foi limpo.")));
}

TEST_F(LimpezaCompleta, FalhaNoPasso12NaoApagaNadaNemAudita)
{
    banco().commit();
    {
        QSqlQuery ddl(banco());
        ASSERT_TRUE(ddl.exec(QStringLiteral("CREATE EXCEPTION E_TESTE_COMPLETA 'recusada'")));
        // Raises for each row deleted, so the purge breaks off when it reaches DUP_PAG.
        ASSERT_TRUE(ddl.exec(QStringLiteral("CREATE TRIGGER TR_TESTE_COMPLETA FOR DUP_PAG BEFORE DELETE AS BEGIN "
                                            "EXCEPTION E_TESTE_COMPLETA; END")))
            << ddl.lastError().text().toStdString();
    }
    // A settled payable of the period gives the trigger a row to fire on; with nothing to delete
    // it would stay silent.
    executarSql(
        { "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, DATA_EMISSAO, SITUACAO, FILIAL) VALUES (901, '2015-01-01', 'Q', 1)" });
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Limpeza_Completa(ate2015(), [](const QString&) {}));
    // 911 goes in a successful run, as the test above shows; finding it here means no deletion was
    // kept.
    EXPECT_EQ(lista(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE CHAVE_TABELA > 900 ORDER BY 1")),
        QStringLiteral("911,912,913"));
    EXPECT_EQ(
        lista(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE NUMERO_DUPLIC STARTING 'T-'")), QStringLiteral("2"));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'PX_SOLTO'")), QStringLiteral("1"));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO CONTAINING 'LIMPEZA COMPLETA'")),
        QStringLiteral("0"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A Transação será cancelada")));
}

} // namespace
} // namespace pellurix
