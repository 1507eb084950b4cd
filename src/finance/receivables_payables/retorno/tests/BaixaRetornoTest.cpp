#include "finance/receivables_payables/retorno/BaixaRetorno.h"

#include "finance/receivables_payables/ParcelamentoDuplicata.h"
#include "finance/receivables_payables/boletos/CodigosBoleto.h"
#include "finance/receivables_payables/retorno/RelatorioRetorno.h"
#include "finance/receivables_payables/retorno/tests/RetornoTeste.h"
#include "shared/data/Transacao.h"
#include "shared/sistema/AndamentoTarefa.h"
#include "shared/sistema/EscolhaArquivo.h"

#include <QSqlRecord>

namespace pellurix {
namespace {

using teste::BoletaRetorno;

// The texts of the return report of the file, page after page; none when it could not be made.
QStringList textosDoRelatorio(const QString& banco, const QString& caminho)
{
    const std::optional<RelatorioTexto> relatorio = retorno::Compoe_Relatorio_Retorno(banco, caminho);
    EXPECT_TRUE(relatorio);
    QStringList textos;
    if (relatorio) {
        for (const QList<PecaTexto>& pagina : relatorio->paginas()) {
            for (const PecaTexto& p : pagina)
                textos << p.texto;
        }
    }
    return textos;
}

// Receivables P000101/01 to P000105/01 open, billed to bank 237; the company's accounts at banks 237
// ("0012345678") and 422 ("0007654321") registered as the files write them; account 4 of the plan, which the
// credits go to.
class BaixaRetorno : public teste::ReceberBase {
protected:
    void SetUp() override
    {
        ReceberBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 3, 'BRADESCO') MATCHING "
                      "(CODIGO)",
            "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('422', 4, 'SAFRA') MATCHING (CODIGO)",
            "UPDATE OR INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('0012345678', "
            "3, "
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
        cobradas("237", { 1, 2, 3, 4, 5 });
        definirEscolhaArquivo({});
    }
    // The receivables billed to the bank, as its remittance or a printed slip of it leaves them.
    void cobradas(const char* codigo, std::initializer_list<int> ordens)
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("UPDATE DUP_REC SET CODIGO_PORTADOR = ? WHERE ORDEM = ?"));
        for (const int ordem : ordens) {
            q.addBindValue(QString::fromLatin1(codigo));
            q.addBindValue(ordem);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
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
// confirmation and the unknown number change nothing, and the paid slip of the unknown number is listed: the bank
// credited it. Reading the same file again changes nothing, and lists every paid slip as settled already.
TEST_F(BaixaRetorno, ArquivoBradescoBaixaOsPagosUmaVez)
{
    const QString caminho = gravado(arquivoCinco());
    const retorno::ResultadoBaixaRetorno r = processa(caminho, { RespSim, RespOK });
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixadas, 3);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Foram baixados 3 documentos com sucesso!|Arquivo: ") + caminho
            + QStringLiteral(".||Boletas pagas que não baixaram nenhum documento (o banco creditou estes valores):|"
                             "Linha 6: P000999/01, nosso nº 00000000999-9, R$ 77,00 - documento não encontrado"));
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
            "MOV_BANC 3 AUDITOR 3"));
    // The credits of the run in one line of their account; each settlement names its document and amount.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE ACAO = 'I' AND HISTORICO STARTING WITH ?"),
                  { QStringLiteral("INCLUIU 3 MOVIMENTOS BANCÁRIOS NA CONTA 0012345678 - VALOR : 171,50") }),
        QStringLiteral("1"));
    // The credit of the 6th falls before the two of the 7th in the ledger: their balances carry it.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(SALDO, ' ') FROM (SELECT SALDO FROM MOV_BANC ORDER BY DATA_LCTO, "
                                   "CHAVE_MOV_BANC)")),
        QStringLiteral("20.00 121.50 171.50"));
    mensagens().limpar();

    // Read again: the file was settled already, and its slips' money is booked; only the slip that settled nothing
    // is told again (it was listed as credited money before, "já quitado" beside each of the three).
    const QString saldos = valor(QStringLiteral("SELECT LIST(SALDO, ' ') FROM MOV_BANC"));
    const retorno::ResultadoBaixaRetorno outra = processa(caminho, { RespSim, RespOK });
    EXPECT_EQ(outra.baixadas, 0);
    EXPECT_EQ(outra.jaBaixadas, 3);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Este arquivo de retorno já foi baixado: os 3 documentos pagos nele já estão baixados por "
                       "ele.|Arquivo: ")
            + caminho
            + QStringLiteral(".||Boletas pagas que não baixaram nenhum documento (o banco creditou estes valores):|"
                             "Linha 6: P000999/01, nosso nº 00000000999-9, R$ 77,00 - documento não encontrado"));
    EXPECT_EQ(estado(), depois);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(SALDO, ' ') FROM MOV_BANC")), saldos);
}

// The slip paid again, in another file of the same credit date (another bank notice): the receivable was settled by
// the first file, so the second payment settles nothing and is listed as credited money, in the closing box and in
// the return report; the first file read again is still "já foi baixado". A receivable an earlier version settled
// (no file recorded on it) is taken as settled by a record of its credit date and amount, as that version read it.
TEST_F(BaixaRetorno, MesmaBoletaPagaEmOutroArquivo)
{
    const auto arquivo = [](const QString& aviso) {
        return QStringList { teste::cabecalho237(QStringLiteral("070324"), aviso),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000102/01"), QStringLiteral("102"),
                QStringLiteral("3"), 5000 }),
            teste::trailer237({}) };
    };
    const QString primeiro = gravado(arquivo(QStringLiteral("00042")));
    EXPECT_EQ(processa(primeiro, { RespSim, RespOK }).baixadas, 1);
    const QString depois = estado();
    const QString quitado = QStringLiteral("documento P000102/01 já quitado em 07/03/2024");

    const QString segundo = gravado(arquivo(QStringLiteral("00043")), QStringLiteral("CB070302.RET"));
    const retorno::ResultadoBaixaRetorno r = processa(segundo, { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 0);
    EXPECT_EQ(r.jaBaixadas, 0);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Nenhum documento foi baixado pelo arquivo de retorno recebido.|Arquivo: ") + segundo
            + QStringLiteral(".||Boletas pagas que não baixaram nenhum documento (o banco creditou estes valores):|")
            + QStringLiteral("Linha 2: P000102/01, nosso nº 00000000102-3, R$ 50,00 - ") + quitado);
    EXPECT_EQ(estado(), depois);
    EXPECT_TRUE(textosDoRelatorio(QStringLiteral("237"), segundo).join(u'\n').contains(quitado));
    EXPECT_FALSE(textosDoRelatorio(QStringLiteral("237"), primeiro).join(u'\n').contains(quitado));

    EXPECT_EQ(processa(primeiro, { RespSim, RespOK }).jaBaixadas, 1);
    executarSql({ "UPDATE DUP_REC SET RETORNO_BAIXA = NULL WHERE ORDEM = 2" });
    EXPECT_EQ(processa(segundo, { RespSim, RespOK }).jaBaixadas, 1);
    EXPECT_EQ(estado(), depois);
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
    cobradas("422", { 4, 5 });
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

// A numeric field the settlement reads that is not all digits refuses the whole file, naming line and field,
// before anything is written (keeping its digits made "00000000O0000" a payment of 0,00). A field the settlement
// does not read, or a record that was not paid, does not stop it.
TEST_F(BaixaRetorno, CampoNumericoComLetraRecusaOArquivo)
{
    const QString antes = estado();
    struct Caso {
        int linha; // of the file, 1-based
        int posicao;
        const char* valor;
        const char* campo; // empty: the file is settled
    };
    const Caso casos[] = {
        { 2, 254, "00000000O0000", "valor pago (posições 254 a 266): \"00000000O0000\"" },
        { 2, 241, "0000000000 10", "desconto (posições 241 a 253): \"0000000000 10\"" },
        { 3, 228, "000000000001A", "abatimento (posições 228 a 240): \"000000000001A\"" },
        { 3, 296, "07O324", "data de crédito (posições 296 a 301): \"07O324\"" },
        { 4, 109, "O6", "ocorrência (posições 109 a 110): \"O6\"" },
        { 5, 109, "0-", "ocorrência (posições 109 a 110): \"0-\"" }, // any record's occurrence
        { 2, 30, "1234567X", "conta corrente (posições 30 a 37): \"1234567X\"" },
        { 2, 71, "0000000010I", "nosso número (posições 71 a 81): \"0000000010I\"" },
        { 2, 319, "1S", "motivo da ocorrência (posições 319 a 320): \"1S\"" },
        { 5, 254, "00000000O0000", "" }, // the entry confirmation is not paid
        { 2, 153, "0000000010O00", "" }, // the title's value is not read by the settlement
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        QStringList linhas = arquivoCinco();
        linhas[c.linha - 1].replace(c.posicao - 1, int(qstrlen(c.valor)), QString::fromLatin1(c.valor));
        const QString caminho = gravado(linhas);
        if (*c.campo == '\0') {
            EXPECT_EQ(processa(caminho, { RespSim, RespOK }).baixadas, 3);
            executarSql({ "DELETE FROM MOV_BANC", "DELETE FROM AUDITOR",
                "UPDATE DUP_REC SET SITUACAO = 'A', DATA_PAGAMENTO = NULL, VALOR_RECEBIDO = 0, FORMA_PG = 1, "
                "NUMERO_LCTO_BANC = NULL, DESCONTOS = NULL, ACRESCIMOS = NULL" });
            EXPECT_EQ(estado(), antes);
            mensagens().limpar();
            continue;
        }
        EXPECT_FALSE(processa(caminho, { RespSim, RespOK }).concluida);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO ARQUIVO RETORNO DO BANCO"));
        EXPECT_EQ(ultimaMensagem(),
            QStringLiteral("Arquivo de retorno do banco inválido: ") + caminho + QStringLiteral("|Linha ")
                + QString::number(c.linha) + QStringLiteral(": o campo ") + QString::fromUtf8(c.campo)
                + QStringLiteral(" não é um número.|Nenhum documento foi baixado."));
        EXPECT_EQ(estado(), antes);
        mensagens().limpar();
    }
}

// A paid slip finds its receivable by the nosso número stored on it, else by the number as the remittance wrote
// it: leading zeros kept ("000123/01"), upper case ("p000902/01"), 20 characters whole; Safra's ten characters
// of "PED01-1234/0n" name two receivables, the nosso número tells them apart. Two receivables the field cannot
// tell apart settle nothing, and the slip is listed.
TEST_F(BaixaRetorno, CadaBancoAchaADuplicataComoARemessaEscreveu)
{
    duplicata(11, "000123/01", "10.00");
    duplicata(12, "p000902/01", "10.00");
    duplicata(13, "ABCDEFGHIJ0123456789", "10.00");
    duplicata(14, "PED01-1234/01", "10.00");
    duplicata(15, "PED01-1234/02", "10.00");
    duplicata(16, "77-01", "10.00");
    duplicata(17, "000888/01", "10.00");
    duplicata(18, "888/01", "10.00");
    executarSql({ "UPDATE DUP_REC SET VALOR_RECEBIDO = 0",
        // As the Safra remittance and a printed Bradesco slip leave them.
        "UPDATE DUP_REC SET NOSSO_NUMERO = '00000041-7', CODIGO_PORTADOR = '422', FATURADO = 'S' WHERE ORDEM = 14",
        "UPDATE DUP_REC SET NOSSO_NUMERO = '00000042-5', CODIGO_PORTADOR = '422', FATURADO = 'S' WHERE ORDEM = 15",
        "UPDATE DUP_REC SET NOSSO_NUMERO = '555-P' WHERE ORDEM = 16" });
    cobradas("237", { 11, 12, 13, 16, 17, 18 });
    const auto paga = [](const char* documento, const char* nosso, const char* digito) {
        BoletaRetorno b { QStringLiteral("06"), QString::fromLatin1(documento), QString::fromLatin1(nosso),
            QString::fromLatin1(digito), 1000 };
        return b;
    };
    const QString bradesco = gravado({ teste::cabecalho237(), teste::detalhe237(paga("000123/01", "900001", "1")),
        teste::detalhe237(paga("P000902/01", "900002", "1")),
        teste::detalhe237(paga("ABCDEFGHIJ0123456789", "900003", "1")), teste::detalhe237(paga("OUTRO", "555", "P")),
        teste::detalhe237(paga("888/01", "900004", "1")), teste::trailer237({}) });
    const retorno::ResultadoBaixaRetorno r = processa(bradesco, { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 4);
    ASSERT_EQ(r.naoBaixados.size(), 1);
    EXPECT_EQ(retorno::Descreve_Pago_Nao_Baixado(r.naoBaixados.first()),
        QStringLiteral("Linha 6: 888/01, nosso nº 00000900004-1, R$ 10,00 - mais de um documento com este número"));

    BoletaRetorno safra = paga("PED01-1234", "00000042", "5");
    safra.credito = QStringLiteral("080324");
    EXPECT_EQ(processa(gravado({ teste::cabecalho422(), teste::detalhe422(safra),
                                   teste::trailer422(1, 1000, QStringLiteral("7")) },
                           QStringLiteral("SAFRA.RET")),
                  { RespSim, RespOK })
                  .baixadas,
        1);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ORDEM || SITUACAO, ' ') FROM (SELECT * FROM DUP_REC WHERE ORDEM > 10 "
                                   "ORDER BY ORDEM)")),
        QStringLiteral("11Q 12Q 13Q 14A 15Q 16Q 17A 18A"));
}

// Bradesco's wallet 03 and Safra give number 6 the same check digit: "00000000006-0" and "00000006-0" are one key
// once their zeros go. A slip pays only a receivable billed to its own bank, by either key: JOAO's Bradesco
// receivable split (its slip stays payable at the bank), the Bradesco return paying that slip leaves MARIA's Safra
// receivable of the same number open and lists the slip; a document number only a Safra receivable holds settles
// nothing from a Bradesco file either, listed as billed to that bank. The Safra return of her slip settles hers.
TEST_F(BaixaRetorno, BoletaDeUmBancoSoBaixaDuplicataDoBanco)
{
    ConfiguracaoBoleto bradesco;
    bradesco.banco = kBradesco;
    bradesco.emissorPapeleta = QStringLiteral("2");
    bradesco.responsavelNossoNumero = QStringLiteral("2");
    bradesco.carteira = QStringLiteral("03");
    ConfiguracaoBoleto safra;
    safra.banco = kSafra;
    safra.contadorNossoNumero = QStringLiteral("5");
    safra.nossoNumeroInicial = QStringLiteral("1");
    safra.nossoNumeroFinal = QStringLiteral("99999999");
    const QString nosso237 = Nosso_Numero_Com_Digito(bradesco, 6, QLatin1Char('-'));
    const QString nosso422 = Nosso_Numero_Com_Digito(safra, 6, QLatin1Char('-'));
    ASSERT_EQ(nosso237, QStringLiteral("00000000006-0"));
    ASSERT_EQ(nosso422, QStringLiteral("00000006-0"));
    duplicata(6, "P000006/01", "100.00");
    duplicata(7, "P000007/01", "80.00", 11);
    duplicata(8, "NP9/01", "25.00", 11);
    executarSql({ "UPDATE DUP_REC SET VALOR_RECEBIDO = 0, FATURADO = 'S' WHERE ORDEM IN (6, 7, 8)" });
    QSqlQuery q(banco());
    q.prepare(QStringLiteral("UPDATE DUP_REC SET NOSSO_NUMERO = ? WHERE ORDEM = ?"));
    for (const auto& [ordem, nosso] : { std::pair { 6, nosso237 }, std::pair { 7, nosso422 } }) {
        q.addBindValue(nosso);
        q.addBindValue(ordem);
        ASSERT_TRUE(q.exec());
    }
    cobradas("237", { 6 });
    cobradas("422", { 7, 8 });

    mensagens().responder({ RespSim, RespSim });
    ASSERT_TRUE(Parcela_Duplicata_Receber(6,
        { QStringLiteral("0010 - JOAO"), QStringLiteral("100,00"), QStringLiteral("2"), QStringLiteral("10/04/2024"),
            QStringLiteral("P000006/01") }));
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("BOLETA REGISTRADA NO BANCO"));

    const retorno::ResultadoBaixaRetorno r
        = processa(gravado({ teste::cabecalho237(),
                       teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000006/01"), QStringLiteral("6"),
                           QStringLiteral("0"), 10000 }),
                       teste::detalhe237({ QStringLiteral("06"), QStringLiteral("NP9/01"), QStringLiteral("900009"),
                           QStringLiteral("1"), 2500 }),
                       teste::trailer237({}) }),
            { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 0);
    QStringList naoBaixados;
    for (const retorno::PagoNaoBaixado& p : r.naoBaixados)
        naoBaixados << retorno::Descreve_Pago_Nao_Baixado(p);
    EXPECT_EQ(naoBaixados,
        QStringList(
            { QStringLiteral("Linha 2: P000006/01, nosso nº 00000000006-0, R$ 100,00 - documento não encontrado"),
                QStringLiteral("Linha 3: NP9/01, nosso nº 00000900009-1, R$ 25,00 - documento NP9/01 cobrado pelo "
                               "portador 422, não por este banco") }));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO, ' ') FROM (SELECT * FROM DUP_REC "
                                   "WHERE ORDEM > 5 ORDER BY ORDEM)")),
        QStringLiteral("P000007/01:A NP9/01:A P000006/01/01:A P000006/01/02:A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));

    BoletaRetorno dela { QStringLiteral("06"), QStringLiteral("P000007/01"), QStringLiteral("00000006"),
        QStringLiteral("0"), 8000, QStringLiteral("080324") };
    EXPECT_EQ(processa(gravado({ teste::cabecalho422(), teste::detalhe422(dela),
                                   teste::trailer422(1, 8000, QStringLiteral("7")) },
                           QStringLiteral("SAFRA.RET")),
                  { RespSim, RespOK })
                  .baixadas,
        1);
    EXPECT_EQ(coluna(7, "SITUACAO"), QStringLiteral("Q"));
}

// A slip an earlier version printed with Bradesco's nosso número while the receivable stayed in the shop's portfolio
// (bearer "999", no remittance): Bradesco's return paying it settles it (it was listed "documento não encontrado"
// while the receivable existed). Two such receivables of one nosso número are told as what they are.
TEST_F(BaixaRetorno, BoletoImpressoAntesDoPortadorBaixa)
{
    duplicata(6, "ANT-BL/1", "150.37");
    executarSql({ "UPDATE DUP_REC SET VALOR_RECEBIDO = 0, NOSSO_NUMERO = '00000090001-0', IMPRESSO = 'S' WHERE ORDEM = "
                  "6" });
    const auto arquivo = [&] {
        return gravado({ teste::cabecalho237(),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("ANT-BL/1"), QStringLiteral("90001"),
                QStringLiteral("0"), 15037 }),
            teste::trailer237({}) });
    };
    const retorno::ResultadoBaixaRetorno r = processa(arquivo(), { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 1);
    EXPECT_TRUE(r.naoBaixados.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || ':' || VALOR_RECEBIDO FROM DUP_REC WHERE ORDEM = 6")),
        QStringLiteral("Q:150.37"));

    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'A', VALOR_RECEBIDO = 0, DATA_PAGAMENTO = NULL, NUMERO_LCTO_BANC = "
                  "NULL WHERE ORDEM = 6",
        "DELETE FROM MOV_BANC" });
    duplicata(7, "ANT-BL/2", "150.37");
    executarSql({ "UPDATE DUP_REC SET VALOR_RECEBIDO = 0, NOSSO_NUMERO = '00000090001-0' WHERE ORDEM = 7" });
    const retorno::ResultadoBaixaRetorno dois = processa(arquivo(), { RespSim, RespOK });
    EXPECT_EQ(dois.baixadas, 0);
    ASSERT_EQ(dois.naoBaixados.size(), 1);
    EXPECT_EQ(retorno::Descreve_Pago_Nao_Baixado(dois.naoBaixados.first()),
        QStringLiteral("Linha 2: ANT-BL/1, nosso nº 00000090001-0, R$ 150,37 - mais de um documento com este número"));
}

// A slip liquidated with nothing paid, its rebate the whole value: the receivable is settled by the rebate and no
// credit of 0,00 goes into the bank's ledger (one went in, named by the receivable); the other slip's credit is booked.
TEST_F(BaixaRetorno, LiquidadaSemValorPagoNaoLancaCreditoDeZero)
{
    BoletaRetorno abatida { QStringLiteral("06"), QStringLiteral("P000103/01"), QStringLiteral("103"),
        QStringLiteral("0"), 0 };
    abatida.abatimento = 2000;
    const QString caminho = gravado({ teste::cabecalho237(),
        teste::detalhe237(
            { QStringLiteral("06"), QStringLiteral("P000102/01"), QStringLiteral("102"), QStringLiteral("3"), 5000 }),
        teste::detalhe237(abatida), teste::trailer237({}) });
    const retorno::ResultadoBaixaRetorno r = processa(caminho, { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 2);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO || ':' || VALOR_RECEBIDO || ':' || "
                             "DESCONTOS || ':' || COALESCE(NUMERO_LCTO_BANC, 0), ' ') FROM (SELECT * FROM DUP_REC "
                             "WHERE ORDEM IN (2, 3) ORDER BY ORDEM)")),
        QStringLiteral("P000102/01:Q:50.00:0.00:") + valor(QStringLiteral("SELECT MIN(CHAVE_MOV_BANC) FROM MOV_BANC"))
            + QStringLiteral(" P000103/01:Q:0.00:20.00:0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ':' || SUM(VALOR) FROM MOV_BANC")), QStringLiteral("1:50.00"));
    // Read again, the file settles nothing twice.
    const retorno::ResultadoBaixaRetorno deNovo = processa(caminho, { RespSim, RespOK });
    EXPECT_EQ(deNovo.baixadas, 0);
    EXPECT_EQ(deNovo.jaBaixadas, 2);
}

// Paid below the receivable's value, discount and rebate counted: settled as a partial payment by hand is, a
// balance receivable of the rest (60,00 of 100,00 closed it whole, 40,00 gone). Discount and rebate that make up
// the value close it; paid above it, the rest is interest. Every settled row adds up with its balance.
TEST_F(BaixaRetorno, PagamentoParcialGeraDiferenca)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (95, 'PED', 1, 'A')",
        "UPDATE DUP_REC SET CHAVE_TABELA_VENDA = 95 WHERE ORDEM = 1" });
    BoletaRetorno parcial { QStringLiteral("06"), QStringLiteral("P000101/01"), QStringLiteral("101"),
        QStringLiteral("P"), 6000 };
    BoletaRetorno comDescontos { QStringLiteral("06"), QStringLiteral("P000102/01"), QStringLiteral("102"),
        QStringLiteral("3"), 4000 };
    comDescontos.desconto = 500;
    comDescontos.abatimento = 500;
    BoletaRetorno comJuros { QStringLiteral("06"), QStringLiteral("P000103/01"), QStringLiteral("103"),
        QStringLiteral("0"), 2050 };
    const QString caminho = gravado({ teste::cabecalho237(), teste::detalhe237(parcial),
        teste::detalhe237(comDescontos), teste::detalhe237(comJuros), teste::trailer237({}) });
    const retorno::ResultadoBaixaRetorno r = processa(caminho, { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 3);
    EXPECT_EQ(r.diferencas, QStringList { QStringLiteral("DIF0101/02 - R$ 40,00 (P000101/01)") });
    EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("||Pago menos que o valor do documento; documento de "
                                                         "diferença gerado para o que falta receber:|DIF0101/02 - R$ "
                                                         "40,00 (P000101/01)")));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO || ':' || VALOR_RECEBIDO || ':' || "
                                   "DESCONTOS || ':' || ACRESCIMOS || ':' || COALESCE(DIF_GERADA, '-'), ' ') FROM "
                                   "(SELECT * FROM DUP_REC WHERE ORDEM <= 3 ORDER BY ORDEM)")),
        QStringLiteral("P000101/01:Q:60.00:0.00:0.00:DIF0101 P000102/01:Q:40.00:10.00:0.00:- "
                       "P000103/01:Q:20.50:0.00:0.50:-"));
    EXPECT_EQ(valor(QStringLiteral("SELECT D.VALOR || ':' || D.SITUACAO || ':' || D.CODIGO_CLIENTE || ':' || "
                                   "D.CHAVE_TABELA_VENDA || ':' || D.DATA_VENCIMENTO FROM DUP_REC D JOIN DUP_REC O ON "
                                   "O.ORDEM_DIF_GERADA = D.ORDEM WHERE O.ORDEM = 1")),
        QStringLiteral("40.00:A:10:95:2024-03-01"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC D LEFT JOIN DUP_REC S ON S.ORDEM = "
                                   "D.ORDEM_DIF_GERADA WHERE D.SITUACAO = 'Q' AND D.VALOR + D.ACRESCIMOS - D.DESCONTOS "
                                   "- D.VALOR_RECEBIDO <> COALESCE(S.VALOR, 0)")),
        QStringLiteral("0"));
    // The sale still has the balance to receive.
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = 95")), QStringLiteral("A"));
}

// A slip the client paid twice, on two days: the second file settles nothing and books no second credit, and says
// so, naming the receivable settled already; a slip of a receivable whose sale was cancelled is not settled
// either. The return report lists both.
TEST_F(BaixaRetorno, PagoQueNaoBaixaNadaEListado)
{
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS, CANCELADO) VALUES (96, 'PED', 1, "
                  "'A', 'S')",
        "UPDATE DUP_REC SET CHAVE_TABELA_VENDA = 96 WHERE ORDEM = 4" });
    BoletaRetorno primeira { QStringLiteral("06"), QStringLiteral("P000101/01"), QStringLiteral("101"),
        QStringLiteral("P"), 10000 };
    ASSERT_EQ(processa(gravado({ teste::cabecalho237(), teste::detalhe237(primeira), teste::trailer237({}) }),
                  { RespSim, RespOK })
                  .baixadas,
        1);
    BoletaRetorno segunda = primeira;
    segunda.credito = QStringLiteral("080324");
    BoletaRetorno cancelada { QStringLiteral("06"), QStringLiteral("P000104/01"), QStringLiteral("104"),
        QStringLiteral("1"), 3000, QStringLiteral("080324") };
    const QString caminho = gravado({ teste::cabecalho237(QStringLiteral("080324")), teste::detalhe237(segunda),
                                        teste::detalhe237(cancelada), teste::trailer237({}) },
        QStringLiteral("CB080301.RET"));
    const retorno::ResultadoBaixaRetorno r = processa(caminho, { RespSim, RespOK });
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixadas, 0);
    EXPECT_EQ(mensagens().registros().last().tipo, MsgAviso);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Nenhum documento foi baixado pelo arquivo de retorno recebido.|Arquivo: ") + caminho
            + QStringLiteral(".||Boletas pagas que não baixaram nenhum documento (o banco creditou estes valores):|"
                             "Linha 2: P000101/01, nosso nº 00000000101-P, R$ 100,00 - documento P000101/01 já "
                             "quitado em 07/03/2024|"
                             "Linha 3: P000104/01, nosso nº 00000000104-1, R$ 30,00 - documento P000104/01 de venda "
                             "cancelada"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ':' || SUM(VALOR) FROM MOV_BANC")), QStringLiteral("1:100.00"));
    EXPECT_EQ(coluna(4, "SITUACAO"), QStringLiteral("A"));

    const QStringList textos = textosDoRelatorio(QStringLiteral("237"), caminho);
    const qsizetype titulo = textos.indexOf(
        QStringLiteral("BOLETAS PAGAS QUE NAO BAIXARAM NENHUM DOCUMENTO (O BANCO CREDITOU ESTES VALORES):"));
    ASSERT_GE(titulo, 0);
    EXPECT_EQ(textos.at(titulo + 1),
        QStringLiteral("00000000101-P  P000101/01              100,00  documento P000101/01 já quitado em 07/03/2024"));
    EXPECT_EQ(textos.at(titulo + 2),
        QStringLiteral("00000000104-1  P000104/01               30,00  documento P000104/01 de venda cancelada"));
    // The first file's report: its slip settled its receivable, nothing to list.
    for (const QString& texto : textosDoRelatorio(QStringLiteral("237"), pasta(QStringLiteral("CB070301.RET"))))
        EXPECT_FALSE(texto.startsWith(QStringLiteral("BOLETAS PAGAS QUE NAO BAIXARAM")));
}

// The end-of-file byte some systems leave is read as the end; a paid record with a credit date that is no date
// settles nothing and is listed with its line, with no box of its own, while the others settle; a sale whose last
// open receivable the file settles is marked settled on the credit date, one with another still open is not.
TEST_F(BaixaRetorno, FimDeArquivoDataRuimEVendaQuitada)
{
    duplicata(6, "P000106/01", "40.00");
    cobradas("237", { 6 });
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (97, 'PED', 1, 'A')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (98, 'PED', 1, 'A')",
        "UPDATE DUP_REC SET VALOR_RECEBIDO = 0", "UPDATE DUP_REC SET CHAVE_TABELA_VENDA = 97 WHERE ORDEM IN (1, 5)",
        "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE ORDEM = 5",
        "UPDATE DUP_REC SET CHAVE_TABELA_VENDA = 98 WHERE ORDEM IN (3, 4)" });
    // The end-of-file byte, and lines that carry nothing (a line end too many after the trailer, blanks between
    // records): no records, passed over.
    const struct {
        int vazia; // where an empty line goes among the records, -1 none
        QByteArray fim; // written after the last line end
    } finais[] = { { -1, "\x1a" }, { -1, "\x1a\r\n" }, { -1, "\r\n" }, { -1, "\r\n  \r\n\r\n" }, { 3, "" } };
    for (const auto& f : finais) {
        SCOPED_TRACE(f.fim.toHex().toStdString() + " " + std::to_string(f.vazia));
        QStringList linhas = arquivoCinco();
        if (f.vazia >= 0)
            linhas.insert(f.vazia, QString());
        const QString caminho = gravado(linhas);
        {
            QFile arquivo(caminho);
            ASSERT_TRUE(arquivo.open(QIODevice::Append));
            arquivo.write(f.fim);
        }
        EXPECT_EQ(processa(caminho, { RespSim, RespOK }).baixadas, 3);
        executarSql({ "DELETE FROM MOV_BANC", "UPDATE DUP_REC SET SITUACAO = 'A' WHERE ORDEM IN (1, 2, 3)",
            "UPDATE VEN_BASIC SET STATUS = 'A', DATA_QUITACAO = NULL" });
    }
    mensagens().limpar();
    BoletaRetorno ruim { QStringLiteral("06"), QStringLiteral("P000106/01"), QStringLiteral("106"), QStringLiteral("2"),
        4000, QStringLiteral("310224") };
    QStringList linhas = arquivoCinco();
    linhas.insert(5, teste::detalhe237(ruim));
    const retorno::ResultadoBaixaRetorno r = processa(gravado(linhas), { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 3);
    EXPECT_EQ(mensagens().registros().size(), 2) << "the question and the closing box only";
    EXPECT_TRUE(ultimaMensagem().contains(
        QStringLiteral("|Linha 6: P000106/01, nosso nº 00000000106-2, R$ 40,00 - data de crédito inválida|")));
    EXPECT_EQ(coluna(6, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(CHAVE_TABELA || STATUS || COALESCE(DATA_QUITACAO, '-'), ' ') FROM "
                                   "(SELECT * FROM VEN_BASIC ORDER BY CHAVE_TABELA)")),
        QStringLiteral("97Q2024-03-07 98A-"));
}

// The file pays P000102/01 (50,00) and P000103/01 (20,00); once the first is settled, before the second is, another
// workstation's return of its sale lowers P000103/01 to 15,00 and commits. The second is settled on the value stored:
// the 20,00 the bank paid is 15,00 and 5,00 of interest (settled on the value read, 20,00 received stood against a
// receivable of 15,00, 5,00 that no row accounted for).
TEST_F(BaixaRetorno, DuplicataBaixadaPorDevolucaoDuranteABaixa)
{
    std::optional<UnidadeDeTrabalho> devolucao;
    definirJanelaAndamento({ [](const QString&, int) {},
        [&](const QString&, int posicao) {
            if (posicao != 1 || devolucao)
                return;
            devolucao.emplace();
            Executa_SQL_Comando(QStringLiteral("UPDATE DUP_REC SET VALOR = (VALOR - 5) WHERE ORDEM = 3"), *devolucao);
            devolucao->commit();
        },
        {}, {} });
    const retorno::ResultadoBaixaRetorno r
        = processa(gravado({ teste::cabecalho237(),
                       teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000102/01"), QStringLiteral("102"),
                           QStringLiteral("3"), 5000 }),
                       teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P000103/01"), QStringLiteral("103"),
                           QStringLiteral("0"), 2000 }),
                       teste::trailer237({}) }),
            { RespSim, RespOK });
    definirJanelaAndamento({});
    ASSERT_TRUE(devolucao);
    EXPECT_EQ(r.baixadas, 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO || ':' || VALOR || ':' || "
                                   "VALOR_RECEBIDO || ':' || ACRESCIMOS, ' ') FROM (SELECT * FROM DUP_REC WHERE ORDEM "
                                   "IN (2, 3) ORDER BY ORDEM)")),
        QStringLiteral("P000102/01:Q:50.00:50.00:0.00 P000103/01:Q:15.00:20.00:5.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ':' || SUM(VALOR) FROM MOV_BANC")), QStringLiteral("2:70.00"));
}

// The run shows the progress window over its paid slips, moved on to the end and closed; the credits take their
// places in the ledger before a movement already there after them, whose balance carries them.
TEST_F(BaixaRetorno, AndamentoESaldoDoQueVemDepois)
{
    executarSql({ "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, DEBITO_CREDITO, "
                  "VALOR, SALDO, SITUACAO) VALUES (900, '0012345678', 1, '2024-03-10', 'TARIFA', 'D', 5, -5, 'OK')" });
    QStringList chamadas;
    definirJanelaAndamento({ [&](const QString& texto, int maximo) {
                                chamadas << texto + QStringLiteral(" / ") + QString::number(maximo);
                            },
        [&](const QString&, int posicao) { chamadas << QString::number(posicao); },
        [&] { chamadas << QStringLiteral("fechada"); }, {} });
    EXPECT_EQ(processa(gravado(arquivoCinco()), { RespSim, RespOK }).baixadas, 3);
    definirJanelaAndamento({});
    ASSERT_GE(chamadas.size(), 3);
    EXPECT_EQ(chamadas.first(), QStringLiteral("Baixando as boletas pagas do arquivo de retorno / 4"));
    EXPECT_EQ(chamadas.at(chamadas.size() - 2), QStringLiteral("4"));
    EXPECT_EQ(chamadas.last(), QStringLiteral("fechada"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(SALDO, ' ') FROM (SELECT SALDO FROM MOV_BANC ORDER BY DATA_LCTO, "
                                   "CHAVE_MOV_BANC)")),
        QStringLiteral("20.00 121.50 171.50 166.50"));
}

// The other occurrences the banks' tables call liquidations (237: 15 in a notary's office, 17 after the slip was
// written off; 422: 07 partial, 15, 41 after written off) settle nothing, and were told nowhere: "Nenhum documento foi
// pago" beside money the bank credited. Each is listed with its occurrence and the receivable to settle by hand; its
// numeric fields are checked as a paid record's are.
TEST_F(BaixaRetorno, OutrasLiquidacoesListadasParaBaixaManual)
{
    const QString bradesco = gravado({ teste::cabecalho237(),
        teste::detalhe237(
            { QStringLiteral("15"), QStringLiteral("P000101/01"), QStringLiteral("101"), QStringLiteral("P"), 10000 }),
        teste::detalhe237(
            { QStringLiteral("17"), QStringLiteral("P000888/01"), QStringLiteral("888"), QStringLiteral("1"), 4000 }),
        teste::detalhe237(
            { QStringLiteral("06"), QStringLiteral("P000103/01"), QStringLiteral("103"), QStringLiteral("0"), 2000 }),
        teste::trailer237({}) });
    const retorno::ResultadoBaixaRetorno r = processa(bradesco, { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 1);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Foi baixado 1 documento com sucesso!|Arquivo: ") + bradesco
            + QStringLiteral(".||Boletas pagas que não baixaram nenhum documento (o banco creditou estes valores):|"
                             "Linha 2: P000101/01, nosso nº 00000000101-P, R$ 100,00 - ocorrência 15 LIQUIDACAO EM "
                             "CARTORIO (SEM MOTIVO) - baixa manual do documento P000101/01|"
                             "Linha 3: P000888/01, nosso nº 00000000888-1, R$ 40,00 - ocorrência 17 LIQUIDACAO APOS "
                             "BAIXA OU TITULO NAO REGISTRADO (SEM MOTIVO) - documento não encontrado"));
    EXPECT_EQ(coluna(1, "SITUACAO"), QStringLiteral("A"));

    cobradas("422", { 4, 5 });
    executarSql({ "UPDATE DUP_REC SET NUMERO_DUPLIC = 'NP' || ORDEM || '/01' WHERE ORDEM IN (4, 5)" });
    QStringList safra { teste::cabecalho422() };
    for (const auto& [ocorrencia, documento] :
        { std::pair { "07", "NP4/01" }, std::pair { "41", "NP5/01" }, std::pair { "15", "NP9/01" } })
        safra << teste::detalhe422({ QString::fromLatin1(ocorrencia), QString::fromLatin1(documento),
            QStringLiteral("00000077"), QStringLiteral("1"), 1500, QStringLiteral("080324") });
    safra << teste::trailer422(3, 4500, QStringLiteral("7"));
    const QString caminhoSafra = gravado(safra, QStringLiteral("SAFRA.RET"));
    const retorno::ResultadoBaixaRetorno s = processa(caminhoSafra, { RespSim, RespOK });
    EXPECT_EQ(s.baixadas, 0);
    QStringList listadas;
    for (const retorno::PagoNaoBaixado& p : s.naoBaixados)
        listadas << retorno::Descreve_Pago_Nao_Baixado(p);
    EXPECT_EQ(listadas,
        QStringList({ QStringLiteral("Linha 2: NP4/01, nosso nº 00000077-1, R$ 15,00 - ocorrência 07 LIQUIDAÇÃO "
                                     "PARCIAL - baixa manual do documento NP4/01"),
            QStringLiteral("Linha 3: NP5/01, nosso nº 00000077-1, R$ 15,00 - ocorrência 41 LIQUIDAÇÃO DE TÍTULO "
                           "BAIXADO - baixa manual do documento NP5/01"),
            QStringLiteral("Linha 4: NP9/01, nosso nº 00000077-1, R$ 15,00 - ocorrência 15 LIQUIDAÇÃO EM CARTÓRIO - "
                           "documento não encontrado") }));
    EXPECT_TRUE(ultimaMensagem().startsWith(
        QStringLiteral("Nenhum documento foi baixado pelo arquivo de retorno recebido.|Arquivo: ")));
    // The report lists them as well.
    const QStringList textos = textosDoRelatorio(QStringLiteral("422"), caminhoSafra);
    const qsizetype titulo = textos.indexOf(
        QStringLiteral("BOLETAS PAGAS QUE NAO BAIXARAM NENHUM DOCUMENTO (O BANCO CREDITOU ESTES VALORES):"));
    ASSERT_GE(titulo, 0);
    ASSERT_GT(textos.size(), titulo + 3);
    EXPECT_TRUE(textos.at(titulo + 1).endsWith(QStringLiteral("baixa manual do documento NP4/01")));
    EXPECT_TRUE(textos.at(titulo + 2).endsWith(QStringLiteral("baixa manual do documento NP5/01")));
    EXPECT_TRUE(textos.at(titulo + 3).endsWith(QStringLiteral("documento não encontrado")));

    // An amount that is no number refuses the file, as a paid record's does.
    QStringList ruim = safra;
    ruim[1].replace(253, 13, QStringLiteral("00000000O1500"));
    EXPECT_FALSE(processa(gravado(ruim, QStringLiteral("RUIM.RET")), { RespSim, RespOK }).concluida);
    EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("|Linha 2: o campo valor pago (posições 254 a 266)")));
}

// A file read again says it was settled already, with no list of its slips; a list of the closing box shows its first
// 20 lines and the count of the rest (5,000 slips made one box of 533,885 characters).
TEST_F(BaixaRetorno, ArquivoLidoDeNovoEListasCurtas)
{
    QStringList linhas { teste::cabecalho237() };
    for (int n = 1; n <= 5; ++n)
        linhas << teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P00010%1/01").arg(n),
            QStringLiteral("10%1").arg(n), QStringLiteral("1"), 1000 });
    for (int n = 900; n < 925; ++n)
        linhas << teste::detalhe237(
            { QStringLiteral("06"), QStringLiteral("P000%1/01").arg(n), QString::number(n), QStringLiteral("1"), 500 });
    linhas << teste::trailer237({});
    const QString caminho = gravado(linhas);
    const retorno::ResultadoBaixaRetorno r = processa(caminho, { RespSim, RespOK });
    EXPECT_EQ(r.baixadas, 5);
    EXPECT_EQ(r.naoBaixados.size(), 25);
    QStringList esperadas;
    for (int n = 900; n < 920; ++n)
        esperadas << QStringLiteral("Linha %1: P000%2/01, nosso nº 00000000%2-1, R$ 5,00 - documento não encontrado")
                         .arg(n - 893)
                         .arg(n);
    const QString lista = QStringLiteral("||Pago menos que o valor do documento; documento de diferença gerado para o "
                                         "que falta receber:|");
    EXPECT_TRUE(ultimaMensagem().endsWith(
        QStringLiteral("Boletas pagas que não baixaram nenhum documento (o banco creditou estes valores):|")
        + esperadas.join(QLatin1Char('|'))
        + QStringLiteral("|... e mais 5 não mostradas aqui (o relatório de retorno lista todas).")))
        << ultimaMensagem().toStdString();
    EXPECT_TRUE(ultimaMensagem().contains(lista + QStringLiteral("DIF0101/02 - R$ 90,00 (P000101/01)|")));

    mensagens().limpar();
    const retorno::ResultadoBaixaRetorno outra = processa(caminho, { RespSim, RespOK });
    EXPECT_EQ(outra.baixadas, 0);
    EXPECT_EQ(outra.jaBaixadas, 5);
    EXPECT_TRUE(ultimaMensagem().startsWith(
        QStringLiteral("Este arquivo de retorno já foi baixado: os 5 documentos pagos nele já estão baixados por "
                       "ele.|Arquivo: ")
        + caminho + QStringLiteral(".||Boletas pagas que não baixaram nenhum documento")));
    EXPECT_LT(ultimaMensagem().size(), 3000);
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
