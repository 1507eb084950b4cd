#include "finance/receivables_payables/retorno/BaixaRetorno.h"

#include "finance/receivables_payables/retorno/tests/RetornoTeste.h"
#include "shared/sistema/EscolhaArquivo.h"

#include <QSqlRecord>

namespace pellurix {
namespace {

using teste::BoletaRetorno;

// Receivables P000101/01 to P000105/01 open; the company's accounts at banks 237 ("0012345678") and 422
// ("0007654321") registered as the files write them; account 4 of the plan, which the credits go to.
class BaixaRetorno : public teste::ReceberBase {
protected:
    void SetUp() override
    {
        ReceberBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 3, 'BRADESCO') MATCHING (CODIGO)",
            "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('422', 4, 'SAFRA') MATCHING (CODIGO)",
            "UPDATE OR INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('0012345678', 3, "
            "'237', 0, 0) MATCHING (NUMERO_CONTA)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('0007654321', 4, '422', "
            "0, 0)",
            "UPDATE OR INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, "
            "DESPESA, RECEITA) VALUES (4, 'BOLETAS RECEBIDAS', 1, 1, 1, 'E', 'N', 'N', 'S') MATCHING (CONTA)" });
        duplicata(1, "P000101/01", "100.00");
        duplicata(2, "P000102/01", "50.00");
        duplicata(3, "P000103/01", "20.00");
        duplicata(4, "P000104/01", "30.00");
        duplicata(5, "P000105/01", "40.00");
        executarSql({ "UPDATE DUP_REC SET VALOR_RECEBIDO = 0" });
        definirEscolhaArquivo({});
    }

    // 06 paid by cheque, 06 in cash, 06 with another reason, 02 entry confirmed, 06 of a number not registered.
    QStringList arquivoCinco()
    {
        return { teste::cabecalho237(),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000101/01"), QStringLiteral("101"),
                QStringLiteral("P"), 10150, QStringLiteral("070324"), QStringLiteral("15") }),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000102/01"), QStringLiteral("102"),
                QStringLiteral("3"), 5000, QStringLiteral("070324"), QStringLiteral("00") }),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000103/01"), QStringLiteral("103"),
                QStringLiteral("0"), 2000, QStringLiteral("060324"), QStringLiteral("09") }),
            teste::detalhe237({ QStringLiteral("02"), QStringLiteral("P000104/01"), QStringLiteral("104"),
                QStringLiteral("1"), 0, QStringLiteral("000000") }),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000999/01"), QStringLiteral("999"),
                QStringLiteral("9"), 7700 }),
            teste::trailer237({}) };
    }
    QString gravado(const QStringList& linhas, const QString& nome = QStringLiteral("CB070301.RET"))
    {
        const QString caminho = pasta(nome);
        teste::gravaRetorno(caminho, linhas);
        return caminho;
    }
    retorno::ResultadoBaixaRetorno processa(const QString& caminho, std::initializer_list<int> respostas)
    {
        mensagens().responder(respostas);
        return retorno::Processa_Arquivo_Retorno(1, caminho);
    }
    // What a settlement writes: the settlement columns of every receivable, every bank movement (its key as
    // the receivable names it) and the audit lines of the run.
    QString estado()
    {
        QString texto;
        QSqlQuery q(banco());
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT D.NUMERO_DUPLIC, D.SITUACAO, D.DATA_PAGAMENTO, D.VALOR_RECEBIDO, D.FORMA_PG, M.NUMERO_CONTA, "
            "M.FILIAL, M.DATA_LCTO, M.DATA_CAIXA, M.NUMERO_DOC, M.HISTORICO, M.DEBITO_CREDITO, M.VALOR, M.SALDO, "
            "M.SITUACAO, M.TIPO_LANCAMENTO, M.CONTA_PLANO FROM DUP_REC D LEFT JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
            "D.NUMERO_LCTO_BANC ORDER BY D.ORDEM")));
        while (q.next()) {
            QStringList campos;
            for (int c = 0; c < q.record().count(); ++c)
                campos << q.value(c).toString();
            texto += campos.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
        texto += QStringLiteral("MOV_BANC ") + valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC"));
        texto += QStringLiteral(" AUDITOR ")
            + valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO LIKE 'BAIXOU DUPL. A REC. ATRAVES%' "
                                   "OR HISTORICO LIKE 'INCLUIU MOVIMENTO BANC%'"));
        return texto;
    }
};

// The three paid slips of registered receivables settle them and book one compensated credit each; the entry
// confirmation and the unknown number change nothing. Reading the same file again changes nothing either.
TEST_F(BaixaRetorno, ArquivoBradescoBaixaOsPagosUmaVez)
{
    const QString caminho = gravado(arquivoCinco());
    const retorno::ResultadoBaixaRetorno r = processa(caminho, { RespSim, RespOK });
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixadas, 3);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Foram baixados 3 documentos com sucesso!|Arquivo: ") + caminho + QStringLiteral("."));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("DUPLICATA(S) BAIXADA(S)"));
    const QString depois = estado();
    EXPECT_EQ(depois,
        QStringLiteral(
            "P000101/01|Q|2024-03-07|101.5|5|0012345678|1|2024-03-07|2024-03-07|P000101/01|BOLETA COMPENSADA. NOSSO "
            "NR: 00000000101-P / PG COM CHEQUE|C|101.5|121.5|OK|OU|4\n"
            "P000102/01|Q|2024-03-07|50|5|0012345678|1|2024-03-07|2024-03-07|P000102/01|BOLETA COMPENSADA. NOSSO NR: "
            "00000000102-3 / PG COM DINHEIRO|C|50|171.5|OK|OU|4\n"
            "P000103/01|Q|2024-03-06|20|5|0012345678|1|2024-03-06|2024-03-06|P000103/01|BOLETA COMPENSADA. NOSSO NR: "
            "00000000103-0 / PG COM DINHEIRO|C|20|20|OK|OU|4\n"
            "P000104/01|A||0|1||0||||||0|0|||0\n"
            "P000105/01|A||0|1||0||||||0|0|||0\n"
            "MOV_BANC 3 AUDITOR 6"));
    // The credit of the 6th falls before the two of the 7th in the ledger: their balances carry it.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(SALDO, ' ') FROM (SELECT SALDO FROM MOV_BANC ORDER BY DATA_LCTO, "
                                   "CHAVE_MOV_BANC)")),
        QStringLiteral("20.00 121.50 171.50"));
    mensagens().limpar();

    const QString saldos = valor(QStringLiteral("SELECT LIST(SALDO, ' ') FROM MOV_BANC"));
    const retorno::ResultadoBaixaRetorno outra = processa(caminho, { RespSim, RespOK });
    EXPECT_EQ(outra.baixadas, 0);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Nenhum documento foi pago no arquivo de retorno recebido.|Arquivo: ") + caminho
            + QStringLiteral("."));
    EXPECT_EQ(estado(), depois);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(SALDO, ' ') FROM MOV_BANC")), saldos);
}

// A receivable settled by hand before the file arrives keeps its settlement; the others of the file settle.
TEST_F(BaixaRetorno, DuplicataBaixadaAntesFicaComoEsta)
{
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = '2024-03-05', VALOR_RECEBIDO = 100, FORMA_PG = "
                  "1 WHERE ORDEM = 1" });
    const QString caminho = gravado(arquivoCinco());
    EXPECT_EQ(processa(caminho, { RespSim, RespOK }).baixadas, 2);
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT SITUACAO || DATA_PAGAMENTO || VALOR_RECEBIDO || FORMA_PG || COALESCE(NUMERO_LCTO_BANC, "
                  "'-') FROM DUP_REC WHERE ORDEM = 1")),
        QStringLiteral("Q2024-03-05100.001-"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC WHERE NUMERO_DOC = 'P000101/01'")), QStringLiteral("0"));
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Foram baixados 2 documentos com sucesso!")));
}

// Bank 422 reads its own positions: the document at 117-126, the nosso número at 63-71, the account from the
// company's identification at 18-31.
TEST_F(BaixaRetorno, ArquivoSafraBaixaPeloDocumentoDoSeuLayout)
{
    executarSql({ "UPDATE DUP_REC SET NUMERO_DUPLIC = 'NP' || ORDEM || '/01' WHERE ORDEM IN (4, 5)" });
    const QString caminho = gravado({ teste::cabecalho422(),
        teste::detalhe422({ QStringLiteral("06"), QStringLiteral("NP4/01"), QStringLiteral("00000044"),
            QStringLiteral("7"), 3000, QStringLiteral("080324") }),
        teste::detalhe422({ QStringLiteral("06"), QStringLiteral("NP5/01"), QStringLiteral("00000045"),
            QStringLiteral("2"), 4010, QStringLiteral("080324") }),
        teste::trailer422(2, 7010, QStringLiteral("7")) });
    EXPECT_EQ(processa(caminho, { RespSim, RespOK }).baixadas, 2);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Foram baixados 2 documentos com sucesso!|Arquivo: ") + caminho + QStringLiteral("."));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(D.NUMERO_DUPLIC || ' ' || D.VALOR_RECEBIDO || ' ' || M.NUMERO_CONTA "
                                   "|| ' ' || M.HISTORICO, '; ') FROM DUP_REC D JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                   "D.NUMERO_LCTO_BANC WHERE D.SITUACAO = 'Q'")),
        QStringLiteral("NP4/01 30.00 0007654321 BOLETA COMPENSADA. NOSSO NR: 00000044-7 / PG COM DINHEIRO; NP5/01 "
                       "40.10 0007654321 BOLETA COMPENSADA. NOSSO NR: 00000045-2 / PG COM DINHEIRO"));
}

// Each failure leaves the database as it was, with the box that says why; the file's own faults are told
// before the question of a unit of work is reached.
TEST_F(BaixaRetorno, FalhasNaoGravamNada)
{
    const QString antes = estado();
    {
        SCOPED_TRACE("the account as the file writes it is not registered");
        executarSql({ "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('1234567', 5, "
                      "'237', 0, 0)" });
        const QString caminho = gravado({ teste::cabecalho237(),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000101/01"), QStringLiteral("101"),
                                  QStringLiteral("P"), 10000 },
                QStringLiteral("01234567")),
            teste::trailer237({}) });
        EXPECT_FALSE(processa(caminho, { RespSim, RespOK }).concluida);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO NR. CONTA"));
        EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Conta bancária \"0001234567\" não encontrada!|")));
        EXPECT_EQ(estado(), antes);
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("the third credit fails: the two before it are undone");
        executarSql({ "CREATE EXCEPTION E_RETORNO_TESTE 'falha no terceiro'",
            "CREATE TRIGGER T_RETORNO_TESTE FOR MOV_BANC BEFORE INSERT AS BEGIN IF (NEW.NUMERO_DOC = 'P000103/01') "
            "THEN EXCEPTION E_RETORNO_TESTE; END" });
        EXPECT_FALSE(processa(gravado(arquivoCinco()), { RespSim, RespOK }).concluida);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR MOV. BANCÁRIO"));
        EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("falha no terceiro")));
        EXPECT_TRUE(ultimaMensagem().endsWith(QStringLiteral("|A Transação será cancelada")));
        EXPECT_EQ(estado(), antes);
        executarSql({ "DROP TRIGGER T_RETORNO_TESTE" });
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("a short line");
        QStringList linhas = arquivoCinco();
        linhas[3].chop(1);
        const QString caminho = gravado(linhas);
        EXPECT_FALSE(processa(caminho, { RespSim, RespOK }).concluida);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO ARQUIVO RETORNO DO BANCO"));
        EXPECT_EQ(ultimaMensagem(),
            QStringLiteral("Arquivo de retorno do banco inválido: ") + caminho
                + QStringLiteral("|Linha 4: o registro tem 399 caracteres; o arquivo de retorno CNAB 400 tem 400 em "
                                 "cada linha."));
        EXPECT_EQ(estado(), antes);
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("a bank whose files are not read");
        QStringList linhas = arquivoCinco();
        linhas[0].replace(76, 3, QStringLiteral("341"));
        EXPECT_FALSE(processa(gravado(linhas), { RespSim, RespOK }).concluida);
        EXPECT_TRUE(ultimaMensagem().endsWith(
            QStringLiteral("|Linha 1: o banco 341 do cabeçalho não é lido pelo sistema (bancos 237 e 422).")));
        EXPECT_EQ(estado(), antes);
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("the question answered No");
        EXPECT_FALSE(processa(gravado(arquivoCinco()), { RespNao }).concluida);
        EXPECT_EQ(estado(), antes);
        mensagens().limpar();
    }
    {
        SCOPED_TRACE("no plan account for the credits");
        executarSql({ "DELETE FROM CONTAS WHERE CONTA = 4" });
        EXPECT_FALSE(processa(gravado(arquivoCinco()), { RespSim, RespOK }).concluida);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO PLANO DE CONTAS"));
        EXPECT_EQ(estado(), antes);
    }
}

// The open dialog's choice reaches the run; cancelling it ends the run without a question.
TEST_F(BaixaRetorno, EscolhaDoArquivo)
{
    const QString caminho = gravado(arquivoCinco());
    QString titulo;
    definirEscolhaArquivo([&](const PedidoEscolhaArquivo& p) {
        titulo = p.titulo + QLatin1Char(' ') + p.filtro;
        return QString();
    });
    EXPECT_FALSE(retorno::Baixa_Arquivo_Retorno(1).concluida);
    EXPECT_EQ(titulo, QStringLiteral("Selecionar arquivo retorno do banco *.RET (Retorno do banco)|*.RET"));
    definirEscolhaArquivo([&](const PedidoEscolhaArquivo&) { return caminho; });
    mensagens().responder({ RespSim, RespOK });
    EXPECT_EQ(retorno::Baixa_Arquivo_Retorno(1).baixadas, 3);
}

} // namespace
} // namespace pellurix
