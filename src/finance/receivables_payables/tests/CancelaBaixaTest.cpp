#include "finance/cash/ChequePre.h"
#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/ParcelamentoDuplicata.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/data/EscritaLogada.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "testsupport/OutraConexao.h"

#include <QSqlRecord>
#include <functional>

namespace pellurix {
namespace {

// Sale 90 with receivable P000090/01 of 100,00 and sale 91 with P000091/01 of 50,00, both open; account "100"
// holds a credit before the settlement day and a debit after it.
class CancelaBaixa : public teste::ReceberBase {
protected:
    void SetUp() override
    {
        ReceberBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (90, 'PED', 1, 'F')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS) VALUES (91, 'PED', 1, 'F')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, DEBITO_CREDITO, VALOR, "
            "SALDO, SITUACAO) VALUES (500, '100', 1, '2024-03-01', 'A', 'C', 50, 50, 'AB')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, DEBITO_CREDITO, VALOR, "
            "SALDO, SITUACAO) VALUES (501, '100', 1, '2024-03-10', 'B', 'D', 20, 30, 'AB')" });
        duplicata(1, "P000090/01", "100.00", 10, 90);
        duplicata(2, "P000091/01", "50.00", 10, 91);
        // As the register writes a new receivable: nothing received yet.
        executarSql({ "UPDATE DUP_REC SET VALOR_RECEBIDO = 0, ACRESCIMOS = 0, DESCONTOS = 0" });
        registrarRegistroChequePre({ [](const ChequePreDatado& c) -> std::optional<ChequePreDatado> { return c; },
            [](const ChequePreDatado& c, TDescTransacao& t) -> qint64 {
                InsereRegisto(QStringLiteral("CHEQ_PRE"),
                    { QStringLiteral("CHAVE_CHEQ_PRE"), QStringLiteral("VALOR_CHEQ"), QStringLiteral("OBS"),
                        QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("NUMERO_CHEQ"), QStringLiteral("SITUACAO") },
                    { 900, QVariant::fromValue(c.valor), c.observacao, c.codigoCliente.toInt(),
                        QStringLiteral("000777"), QStringLiteral("A") },
                    t);
                return 900;
            } });
        chequesPorBaixa(1);
    }
    // How many post-dated cheques the user says a settlement is paid with.
    static void chequesPorBaixa(int quantos)
    {
        JanelasDialogos janelas;
        janelas.dialogoBox = [quantos](const QString&, const QString&, const QString&, int, const QString&, bool, bool,
                                 const QString&, QString& resultado) {
            resultado = QString::number(quantos);
            return true;
        };
        registrarJanelasDialogos(janelas);
    }
    void TearDown() override
    {
        registrarRegistroChequePre({});
        ReceberBase::TearDown();
    }
    // Every row of the tables a settlement writes, column by column.
    QString tabelas()
    {
        QString texto;
        for (const char* tabela : { "DUP_REC", "MOV_BANC", "CHEQ_PRE", "VEN_BASIC" }) {
            QSqlQuery q(banco());
            EXPECT_TRUE(
                q.exec(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabela) + QStringLiteral(" ORDER BY 1")));
            texto += QString::fromLatin1(tabela) + QLatin1Char('\n');
            while (q.next()) {
                for (int c = 0; c < q.record().count(); ++c) {
                    // A sale's count of changes goes on counting: the settlement and its cancellation are two.
                    if (q.record().fieldName(c) == QLatin1String("VERSAO"))
                        continue;
                    texto += q.record().fieldName(c) + QLatin1Char('=') + q.value(c).toString() + QLatin1Char(' ');
                }
                texto += QLatin1Char('\n');
            }
        }
        return texto;
    }
    // P000092/01 to P000094/01, 100,00 each, open with nothing received; the tables as they then are.
    QString tresDuplicatasDe100()
    {
        duplicata(3, "P000092/01", "100.00");
        duplicata(4, "P000093/01", "100.00");
        duplicata(5, "P000094/01", "100.00");
        executarSql({ "UPDATE DUP_REC SET VALOR_RECEBIDO = 0, ACRESCIMOS = 0, DESCONTOS = 0" });
        return tabelas();
    }
    // The settlement of `numero` cancelled, the question having named the other two receivables of its batch.
    void cancelarOLote(const char* numero, const char* outros)
    {
        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(cancelar(numero));
        EXPECT_EQ(mensagens().registros().at(mensagens().registros().size() - 2).texto,
            QStringLiteral("O documento ") + QString::fromLatin1(numero)
                + QStringLiteral(" foi baixado junto com outros documentos, e a baixa é cancelada para todos eles:|")
                + QString::fromLatin1(outros) + QStringLiteral("||Confirma o cancelamento da baixa dos 3 documentos?"));
    }
    // P000090/01: 60,00 credited to account "100" (a balance receivable of 40,00 open); P000091/01: paid whole
    // with a post-dated cheque, which settles sale 91.
    void baixar()
    {
        PedidoBaixaDuplicata p;
        p.ordem = 1;
        p.dataBaixa = QStringLiteral("07/03/2024");
        p.documento = Decimal(100);
        p.valorRecebido = QStringLiteral("60,00");
        p.forma = QStringLiteral("04 - Crédito  on line");
        p.vencimentoSaldo = QStringLiteral("15/03/2024");
        p.contaBancaria = QStringLiteral("100");
        p.filialBancaria = QStringLiteral("001 - MATRIZ");
        p.documentoBancario = QStringLiteral("doc1");
        p.contaCaixa = QStringLiteral("1");
        mensagens().responder({ RespSim, RespOK });
        ASSERT_TRUE(Baixa_Duplicata_Receber(p).baixada);
        ASSERT_TRUE(baixar91ComCheque()) << mensagens().inesperadas().join(u'|').toStdString();
        ASSERT_EQ(valor(QStringLiteral("SELECT STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = 91")), QStringLiteral("Q"));
        ASSERT_EQ(valor(QStringLiteral("SELECT LIST(SALDO) FROM (SELECT SALDO FROM MOV_BANC ORDER BY DATA_LCTO)")),
            QStringLiteral("50.00,110.00,90.00"));
    }
    // P000091/01 paid whole with post-dated cheques, the questions answered.
    bool baixar91ComCheque()
    {
        PedidoBaixaDuplicata p;
        p.ordem = 2;
        p.dataBaixa = QStringLiteral("07/03/2024");
        p.documento = Decimal(50);
        p.valorRecebido = QStringLiteral("50,00");
        p.forma = QStringLiteral("02 - Carteira Cheq Pre");
        p.contaCaixa = QStringLiteral("1");
        p.favorecerFornecedor = false;
        mensagens().responder({ RespSim, RespSim, RespOK });
        return Baixa_Duplicata_Receber(p).baixada;
    }
    // P000090/01 and P000091/01 paid whole in one batch with post-dated cheques, the questions answered.
    bool baixarOsDoisComCheques()
    {
        PedidoBaixaMarcadas lote;
        lote.ordens = { 1, 2 };
        lote.valorRecebido = QStringLiteral("150,00");
        lote.dataPagamento = QStringLiteral("07/03/2024");
        lote.forma = QStringLiteral("02 - Carteira Cheq Pre");
        mensagens().responder({ RespSim, RespSim, RespOK });
        return Baixa_Duplicatas_Marcadas(lote);
    }
    bool cancelar(const char* numero)
    {
        return BaixarDocumento(QStringLiteral("Quitada"), QStringLiteral("07/03/2024"), QString::fromLatin1(numero));
    }
};

// Each settlement cancelled puts back every row as it was: the bank credit gone with the account's balances
// recomputed, the balance receivable gone, the cheque gone, the sale open again.
TEST_F(CancelaBaixa, DesfazExatamenteOQueABaixaEscreveu)
{
    const QString antes = tabelas();
    baixar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000090/01"));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O cancelamento da baixa do documento foi efetuado com sucesso."));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000091/01"));
    EXPECT_EQ(tabelas(), antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH ?"),
                  { QStringLiteral("CANCELOU A BAIXA DA DUPLICATA NRO. P0000") }),
        QStringLiteral("2"));
    // An open receivable has nothing to cancel (told, answered true).
    mensagens().responder(RespOK);
    EXPECT_TRUE(BaixarDocumento(QStringLiteral("Aberta"), {}, QStringLiteral("P000090/01")));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A duplicata ainda não foi baixada. Impossível cancelar baixa."));
}

// A compensated credit, a settled cheque or a settled balance receivable keeps the settlement whole.
TEST_F(CancelaBaixa, RecusaComMovimentoChequeOuDiferencaQuitados)
{
    baixar();
    const QString baixado = tabelas();
    struct Caso {
        const char* prepara;
        const char* numero;
        const char* trecho;
        const char* desfaz;
    };
    const Caso casos[] = {
        { "UPDATE MOV_BANC SET SITUACAO = 'OK' WHERE VALOR = 60", "P000090/01",
            "Documento vinculado com movimento bancário compensado. |Número documento: DOC1",
            "UPDATE MOV_BANC SET SITUACAO = 'AB' WHERE VALOR = 60" },
        { "UPDATE CHEQ_PRE SET SITUACAO = 'B' WHERE CHAVE_CHEQ_PRE = 900", "P000091/01",
            "Documento vinculado com cheque pré-datado baixado. |Nr. Cheque: 000777",
            "UPDATE CHEQ_PRE SET SITUACAO = 'A' WHERE CHAVE_CHEQ_PRE = 900" },
        { "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE NUMERO_DUPLIC = 'DIF0090/02'", "P000090/01",
            "Documento de diferença gerado nesta baixa já foi quitado. |Número documento: DIF0090/02",
            "UPDATE DUP_REC SET SITUACAO = 'A' WHERE NUMERO_DUPLIC = 'DIF0090/02'" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        QSqlQuery q(banco());
        ASSERT_TRUE(q.exec(QString::fromLatin1(c.prepara)));
        mensagens().responder(RespOK);
        EXPECT_FALSE(cancelar(c.numero));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO CANCELAR BAIXAR"));
        EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QString::fromUtf8(c.trecho)))
            << mensagens().registros().last().texto.toStdString();
        ASSERT_TRUE(q.exec(QString::fromLatin1(c.desfaz)));
        EXPECT_EQ(tabelas(), baixado);
    }
    // Declined: nothing changes either.
    mensagens().responder(RespNao);
    EXPECT_FALSE(cancelar("P000090/01"));
    EXPECT_EQ(tabelas(), baixado);
}

// The balance of 40,00 that settling 100,00 with 60,00 made no longer stands as written: split in two, its amount
// edited or deleted. Cancelling the settlement would put 100,00 back beside what was made of the 40,00 (240,00
// owed where 200,00 was billed): it is refused naming the balance, and nothing changes.
TEST_F(CancelaBaixa, RecusaComDiferencaParceladaAlteradaOuExcluida)
{
    baixar();
    const qint64 diferenca
        = valor(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE NUMERO_DUPLIC = 'DIF0090/02'")).toLongLong();
    struct Caso {
        const char* nome;
        std::function<void()> muda;
    };
    const Caso casos[] = {
        // As a split made before the split refused a balance left it (the split now refuses it: see below).
        { "split",
            [&] {
                executarSql({ "DELETE FROM DUP_REC WHERE NUMERO_DUPLIC = 'DIF0090/02'",
                    "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, SITUACAO, FILIAL, FORMA_PG) "
                    "VALUES (70, 'DIF0090/02/01', 10, 20, 'A', 1, 1)",
                    "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, SITUACAO, FILIAL, FORMA_PG) "
                    "VALUES (71, 'DIF0090/02/02', 10, 20, 'A', 1, 1)" });
            } },
        { "edited", [&] { executarSql({ "UPDATE DUP_REC SET VALOR = 45 WHERE NUMERO_DUPLIC = 'DIF0090/02'" }); } },
        { "given to another client",
            [&] { executarSql({ "UPDATE DUP_REC SET CODIGO_CLIENTE = 11 WHERE NUMERO_DUPLIC = 'DIF0090/02'" }); } },
        // As a deletion made before the deletion refused a balance left it (now refused: see below).
        { "deleted", [&] { executarSql({ "DELETE FROM DUP_REC WHERE NUMERO_DUPLIC = 'DIF0090/02'" }); } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.muda();
        const QString mudado = tabelas();
        mensagens().responder(RespOK);
        EXPECT_FALSE(cancelar("P000090/01"));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO CANCELAR BAIXAR"));
        EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
            QStringLiteral("Documento de diferença gerado nesta baixa foi alterado, parcelado ou excluído. |Número "
                           "documento: DIF0090")))
            << mensagens().registros().last().texto.toStdString();
        EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("|Valor gerado: 40,00|")));
        EXPECT_EQ(tabelas(), mudado);
        // The balance put back as written for the next case.
        executarSql({ "DELETE FROM DUP_REC WHERE NUMERO_DUPLIC STARTING WITH 'DIF0090/02/'" });
        QSqlQuery q(banco());
        if (valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE ORDEM = ?"), { diferenca })
            == QLatin1String("0")) {
            q.prepare(
                QStringLiteral("INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, SITUACAO, FILIAL, "
                               "FORMA_PG, CHAVE_TABELA_VENDA) VALUES (?, 'DIF0090/02', 10, 40, 'A', 1, 1, 90)"));
            q.addBindValue(diferenca);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        executarSql({ "UPDATE DUP_REC SET VALOR = 40, CODIGO_CLIENTE = 10 WHERE NUMERO_DUPLIC = 'DIF0090/02'" });
    }
    // As written, the balance goes with the cancellation.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000090/01"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE NUMERO_DUPLIC STARTING WITH 'DIF'")),
        QStringLiteral("0"));
}

// The balance of 40,00 that settling 100,00 with 60,00 made is what that settlement left owed: split, the settlement
// no longer added up (60,00 received and nothing owed of 100,00) and its cancellation was refused. The split is
// refused before its question, naming the settled receivable, whether the settlement names its balance by ORDEM or,
// as older ones do, by number; nothing is written, and the settlement is then cancelled with its balance.
TEST_F(CancelaBaixa, SaldoDeBaixaParcialNaoEParcelado)
{
    baixar();
    const qint64 diferenca
        = valor(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE NUMERO_DUPLIC = 'DIF0090/02'")).toLongLong();
    const struct {
        const char* nome;
        const char* ligacao;
    } casos[] = {
        { "by ORDEM", "UPDATE DUP_REC SET DIF_GERADA = 'DIF0090' WHERE ORDEM = 1" },
        { "by number", "UPDATE DUP_REC SET DIF_GERADA = 'DIF0090/02', ORDEM_DIF_GERADA = NULL WHERE ORDEM = 1" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executarSql({ c.ligacao });
        const QString baixado = tabelas();
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(Parcela_Duplicata_Receber(diferenca,
            { QStringLiteral("0010 - JOAO"), QStringLiteral("40,00"), QStringLiteral("2"), QStringLiteral("10/04/2024"),
                QStringLiteral("DIF0090/02") }));
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GERAR PARCELAS"));
        EXPECT_EQ(mensagens().registros().last().texto,
            QStringLiteral("Duplicata não pode ser parcelada. |O documento DIF0090/02 é o saldo da baixa parcial do "
                           "documento P000090/01.|Cancele essa baixa antes de parcelá-lo."));
        EXPECT_EQ(tabelas(), baixado);
    }
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000090/01"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE NUMERO_DUPLIC STARTING WITH 'DIF'")),
        QStringLiteral("0"));
}

// A partial settlement made before the balance's ORDEM was kept names its balance DIF0090/02 by the start of its
// number, "DIF0090": cancelled, the balance goes with it (it could never be cancelled: the refusal blamed a balance
// "alterado, parcelado ou excluído" that stood untouched).
TEST_F(CancelaBaixa, SaldoAntigoNomeadoPeloInicioDoNumero)
{
    baixar();
    executarSql({ "UPDATE DUP_REC SET ORDEM_DIF_GERADA = NULL WHERE ORDEM = 1" });
    ASSERT_EQ(coluna(1, "DIF_GERADA"), QStringLiteral("DIF0090"));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000090/01")) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O cancelamento da baixa do documento foi efetuado com sucesso."));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO, ' ') FROM (SELECT * FROM DUP_REC "
                                   "ORDER BY ORDEM)")),
        QStringLiteral("P000090/01:A P000091/01:Q"));
}

// The split's siblings that take a receivable away: deleting the balance of 40,00, or joining it into a
// "Boleto/Fatura", left the settlement of 100,00 with 60,00 received and nothing owed, and its cancellation refused.
// Each is refused before its question, naming the settled receivable; nothing is written, and the settlement is then
// cancelled with its balance.
struct SaidaDoSaldo {
    const char* nome;
    bool (*tirar)(qint64 ordem);
    const char* titulo;
    const char* texto;
};

const SaidaDoSaldo kSaidasDoSaldo[] = {
    { "Excluido", [](qint64 ordem) { return Exclui_Duplicata_Receber(ordem); }, "ERRO EXCLUIR DOC.",
        "Documento não pode ser excluido. |O documento DIF0090/02 é o saldo da baixa parcial do documento "
        "P000090/01.|Cancele essa baixa antes de excluí-lo." },
    { "JuntadoNoBoletoFatura",
        [](qint64 ordem) {
            PedidoBaixaMarcadas p;
            p.ordens = { ordem };
            return Gera_Boleto_Fatura(p, QStringLiteral("30/04/2024"));
        },
        "ERRO GERAR BOLETO/FATURA",
        "Documento não pode ser juntado no Boleto/Fatura. |O documento DIF0090/02 é o saldo da baixa parcial do "
        "documento P000090/01.|Cancele essa baixa antes de juntá-lo." },
};

void PrintTo(const SaidaDoSaldo& saida, std::ostream* os)
{
    *os << saida.nome;
}

class SaldoDeBaixaParcial : public CancelaBaixa, public testing::WithParamInterface<SaidaDoSaldo> { };

TEST_P(SaldoDeBaixaParcial, NaoSaiDeContasAReceber)
{
    const SaidaDoSaldo& caso = GetParam();
    baixar();
    const qint64 diferenca
        = valor(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE NUMERO_DUPLIC = 'DIF0090/02'")).toLongLong();
    const QString baixado = tabelas();
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(caso.tirar(diferenca));
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().first().titulo, QString::fromUtf8(caso.titulo));
    EXPECT_EQ(mensagens().registros().first().texto, QString::fromUtf8(caso.texto));
    EXPECT_EQ(tabelas(), baixado);
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000090/01"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE NUMERO_DUPLIC STARTING WITH 'DIF'")),
        QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(CancelaBaixa, SaldoDeBaixaParcial, testing::ValuesIn(kSaidasDoSaldo),
    [](const testing::TestParamInfo<SaidaDoSaldo>& info) { return std::string(info.param.nome); });

// Three receivables of 100,00 settled together with 250,00: a balance of 50,00 linked from the first only.
// Cancelling through any of the three cancels the batch as one, after naming the other two: every receivable
// open again and the balance gone (cancelling only the first deleted the whole balance, 33,33 of debt gone;
// only the second reopened it beside the balance, 16,67 owed twice).
TEST_F(CancelaBaixa, LoteCanceladoComoUmSo)
{
    const QString antes = tresDuplicatasDe100();
    struct Caso {
        const char* cancelado;
        const char* outros;
    };
    const Caso casos[] = {
        { "P000092/01", "P000093/01|P000094/01" },
        { "P000093/01", "P000092/01|P000094/01" },
        { "P000094/01", "P000092/01|P000093/01" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cancelado);
        PedidoBaixaMarcadas lote;
        lote.ordens = { 3, 4, 5 };
        lote.valorRecebido = QStringLiteral("250,00");
        lote.dataPagamento = QStringLiteral("07/03/2024");
        lote.forma = QStringLiteral("01 - Carteira Dinheiro");
        lote.vencimentoSaldo = QStringLiteral("20/03/2024");
        mensagens().responder({ RespSim, RespOK, RespOK });
        ASSERT_TRUE(Baixa_Duplicatas_Marcadas(lote));
        ASSERT_EQ(valor(QStringLiteral("SELECT SUM(VALOR) FROM DUP_REC WHERE SITUACAO = 'A'")), QStringLiteral("200"));

        cancelarOLote(c.cancelado, c.outros);
        EXPECT_EQ(tabelas(), antes);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH "
                                       "'CANCELOU A BAIXA DA DUPLICATA NRO. P00009'")),
            QStringLiteral("3"));
        executarSql({ "DELETE FROM AUDITOR" });
    }
}

// Three receivables of 100,00 settled together receiving 250,00 before batches were numbered, as the earlier program
// wrote them: no batch number, the balance of 50,00 named by the first row only (by its ORDEM, or, before that was
// kept, by its number), the three rows alike in client, day and form. Cancelling any of them cancels the three and
// the balance (the second alone reopened 100,00 beside the balance, 316,67 owed against 300,00 billed; the first
// was refused, its balance said to be "alterado, parcelado ou excluído"). With another settlement of that client,
// day and form beside them the batch cannot be told apart: refused, saying so, while that settlement, which adds up
// by itself, is cancelled alone; then the batch is certain again.
TEST_F(CancelaBaixa, LoteDeAntesDoNumeroDoLote)
{
    const QString antes = tresDuplicatasDe100();
    const auto loteAntigo = [&](bool comOrdem) {
        executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = '2024-03-07', FORMA_PG = 1, VALOR_RECEBIDO "
                      "= "
                      "83.34 WHERE ORDEM = 3",
            "UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = '2024-03-07', FORMA_PG = 1, VALOR_RECEBIDO = 83.33 "
            "WHERE ORDEM IN (4, 5)",
            "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, "
            "CODIGO_PORTADOR, DATA_EMISSAO, DATA_VENCIMENTO, HISTORICO, NR_NF_OU_PEDIDO, PARCELA, CHAVE_TABELA_VENDA, "
            "IMPRESSO, FATURADO) VALUES (60, 'DIF_60', 10, 50, 100, 'A', 1, 1, '999', '2024-03-07', '2024-03-20', "
            "'VENDA', '123', '01/03', 0, 'N', 'N')",
            comOrdem ? "UPDATE DUP_REC SET DIF_GERADA = 'DIF_60', ORDEM_DIF_GERADA = 60 WHERE ORDEM = 3"
                     : "UPDATE DUP_REC SET DIF_GERADA = 'DIF_60' WHERE ORDEM = 3" });
    };
    const struct {
        bool comOrdem;
        const char* cancelado;
        const char* outros;
    } casos[] = {
        { true, "P000093/01", "P000092/01|P000094/01" },
        { true, "P000092/01", "P000093/01|P000094/01" },
        { false, "P000094/01", "P000092/01|P000093/01" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cancelado);
        loteAntigo(c.comOrdem);
        cancelarOLote(c.cancelado, c.outros);
        EXPECT_EQ(tabelas(), antes);
    }

    loteAntigo(true);
    PedidoBaixaDuplicata sozinha;
    sozinha.ordem = 1;
    sozinha.dataBaixa = QStringLiteral("07/03/2024");
    sozinha.documento = Decimal(100);
    sozinha.valorRecebido = QStringLiteral("100,00");
    sozinha.forma = QStringLiteral("01 - Carteira Dinheiro");
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicata_Receber(sozinha).baixada);
    const QString baixado = tabelas();
    mensagens().responder(RespOK);
    EXPECT_FALSE(cancelar("P000093/01"));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO CANCELAR BAIXAR"));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O documento P000093/01 foi baixado junto com outros documentos antes de as baixas em lote "
                       "serem numeradas, e não é possível saber com certeza quais foram.|Baixados no mesmo dia, para o "
                       "mesmo cliente e na mesma forma de pagamento:|P000090/01|P000092/01|P000094/01||Impossível "
                       "cancelar baixa."));
    EXPECT_EQ(tabelas(), baixado);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000090/01"));
    EXPECT_EQ(mensagens().registros().at(mensagens().registros().size() - 2).texto,
        QStringLiteral("Confirma o cancelamento da baixa?"));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000093/01"));
    EXPECT_EQ(tabelas(), antes);
}

// Three receivables of 100,00 settled together, before batches were numbered, by one post-dated cheque of 300,00 that
// every row names: one settlement. Cancelling any of them cancels the three and the cheque goes back (the second alone
// was open again, 100,00 owed, while the cheque of 300,00 stayed with its rows now worth 200,00).
TEST_F(CancelaBaixa, LoteAntigoPagoPorUmCheque)
{
    const QString antes = tresDuplicatasDe100();
    for (const char* cancelado : { "P000093/01", "P000094/01" }) {
        SCOPED_TRACE(cancelado);
        executarSql({ "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, VALOR_CHEQ, NUMERO_CHEQ, SITUACAO, OBS) "
                      "VALUES (900, 10, 300, '000310', 'A', 'CTA A REC DOC NR.:P000092/01')",
            "UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = '2024-03-07', FORMA_PG = 2, VALOR_RECEBIDO = 100, "
            "NUMERO_LCTO_CHEQ_PRE = '900' WHERE ORDEM IN (3, 4, 5)" });
        const QString outros = QString::fromLatin1(cancelado) == QLatin1String("P000093/01")
            ? QStringLiteral("P000092/01|P000094/01")
            : QStringLiteral("P000092/01|P000093/01");
        cancelarOLote(cancelado, outros.toLatin1().constData());
        EXPECT_EQ(tabelas(), antes);
    }
}

// A batch of two sales' receivables leaves a balance for each sale and one bank credit named by both: cancelled as
// one, every balance and the credit go with it.
TEST_F(CancelaBaixa, LoteComSaldoDeCadaVendaECredito)
{
    const QString antes = tabelas();
    PedidoBaixaMarcadas lote;
    lote.ordens = { 1, 2 };
    lote.valorRecebido = QStringLiteral("90,00");
    lote.dataPagamento = QStringLiteral("07/03/2024");
    lote.forma = QStringLiteral("05 - Crédito  por Doc");
    lote.vencimentoSaldo = QStringLiteral("20/03/2024");
    lote.lancamentoBancario
        = { QStringLiteral("100"), QStringLiteral("001 - MATRIZ"), QStringLiteral("L1"), QStringLiteral("1"), {} };
    mensagens().responder({ RespSim, RespOK, RespOK });
    ASSERT_TRUE(Baixa_Duplicatas_Marcadas(lote)) << mensagens().inesperadas().join(u'|').toStdString();
    ASSERT_EQ(valor(QStringLiteral("SELECT LIST(CHAVE_TABELA_VENDA || ':' || VALOR, ' ') FROM (SELECT * FROM DUP_REC "
                                   "WHERE SITUACAO = 'A' ORDER BY ORDEM)")),
        QStringLiteral("90:40.00 91:20.00"));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000091/01"));
    EXPECT_EQ(tabelas(), antes);
}

// A failure at any write of the cancellation undoes all of it (the audit line is the system's best effort: a
// failed one is logged and the change goes on).
TEST_F(CancelaBaixa, FalhaEmQualquerEscritaNaoMudaNada)
{
    baixar();
    const QString baixado = tabelas();
    executarSql({ "CREATE EXCEPTION E_TESTE_CANCELA 'escrita recusada'" });
    struct Caso {
        const char* gatilho;
        const char* numero;
    };
    const Caso casos[] = {
        { "FOR MOV_BANC BEFORE DELETE", "P000090/01" },
        { "FOR MOV_BANC BEFORE UPDATE", "P000090/01" },
        { "FOR DUP_REC BEFORE DELETE", "P000090/01" },
        { "FOR DUP_REC BEFORE UPDATE", "P000090/01" },
        { "FOR CHEQ_PRE BEFORE DELETE", "P000091/01" },
        { "FOR VEN_BASIC BEFORE UPDATE", "P000091/01" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gatilho);
        QSqlQuery q(banco());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER T_TESTE_CANCELA ") + QString::fromLatin1(c.gatilho)
            + QStringLiteral(" AS BEGIN EXCEPTION E_TESTE_CANCELA; END")))
            << q.lastError().text().toStdString();
        mensagens().responder({ RespSim, RespOK });
        EXPECT_FALSE(cancelar(c.numero));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO AO CANCELAR BAIXA DE DOC"));
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TRIGGER T_TESTE_CANCELA"))) << q.lastError().text().toStdString();
        EXPECT_EQ(tabelas(), baixado);
    }
}

// A settlement paid with two post-dated cheques, alone and in a batch, while another workstation registers a cheque of
// another client between the two: the settlement's cheques keep consecutive keys (the rows name only the first, and
// the rest are found after it), and cancelling the settlement takes both away, the other workstation's cheque staying.
// The second cheque stayed in the drawer as received, for receivables open again.
TEST_F(CancelaBaixa, ChequesDaBaixaSaemTodosComOutraEstacaoLancandoOutroCheque)
{
    chequesPorBaixa(2);
    int numero = 0;
    std::optional<teste::OutraConexaoSegura> outra;
    registrarRegistroChequePre({ [&](const ChequePreDatado& c) -> std::optional<ChequePreDatado> {
                                    ChequePreDatado digitado = c;
                                    digitado.campos = { { QStringLiteral("NUMERO_BANCO"), QStringLiteral("001") },
                                        { QStringLiteral("AGENCIA"), QStringLiteral("1234") },
                                        { QStringLiteral("CONTA"), QStringLiteral("55555") },
                                        { QStringLiteral("NUMERO_CHEQ"), QString::number(++numero) },
                                        { QStringLiteral("DATA_DEPOSITO"), QDate(2024, 4, 7) } };
                                    return digitado;
                                },
        [&](const ChequePreDatado& c, TDescTransacao& t) -> qint64 {
            const qint64 chave = Escreve_Cheque_Pre(Cheque_Pre_Do_Recebido(c), t, c.chave);
            if (!outra)
                outra.emplace(caminhoBanco(),
                    QStringLiteral("INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, VALOR_CHEQ, NUMERO_CHEQ, "
                                   "SITUACAO, OBS) VALUES (NEXT VALUE FOR GEN_CHEQ_PRE_CHAVE, 11, 9, '900900', 'A', "
                                   "'DA OUTRA ESTACAO')"),
                    std::chrono::milliseconds(0));
            return chave;
        } });
    const auto cheques = [this] {
        return valor(QStringLiteral("SELECT LIST(CODIGO_CLIENTE || ':' || VALOR_CHEQ, ' ') FROM (SELECT * FROM "
                                    "CHEQ_PRE ORDER BY CHAVE_CHEQ_PRE)"));
    };
    const struct {
        const char* nome;
        const char* baixados;
    } casos[] = { { "sozinha", "10:25.00 10:25.00 11:9.00" }, { "em lote", "10:75.00 10:75.00 11:9.00" } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        outra.reset();
        executarSql({ "DELETE FROM CHEQ_PRE" });
        numero = 0;
        if (QString::fromLatin1(caso.nome) == QLatin1String("sozinha")) {
            ASSERT_TRUE(baixar91ComCheque()) << mensagens().inesperadas().join(u'|').toStdString();
        } else {
            ASSERT_TRUE(baixarOsDoisComCheques()) << mensagens().inesperadas().join(u'|').toStdString();
        }
        outra.reset();
        ASSERT_EQ(cheques(), QString::fromLatin1(caso.baixados));
        EXPECT_EQ(valor(QStringLiteral("SELECT MAX(CHAVE_CHEQ_PRE) - MIN(CHAVE_CHEQ_PRE) FROM CHEQ_PRE WHERE "
                                       "CODIGO_CLIENTE = 10")),
            QStringLiteral("1"))
            << "the settlement's cheques side by side";
        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(cancelar("P000091/01")) << mensagens().inesperadas().join(u'|').toStdString();
        EXPECT_EQ(cheques(), QStringLiteral("11:9.00"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q'")), QStringLiteral("0"));
    }
}

// A settlement paid with two post-dated cheques whose registers do not hold what it receives: the second register
// closed without saving, or a cheque typed for another value. Alone and in a batch, the settlement is refused in words
// before anything is written (it booked the whole value as received by the one cheque written).
TEST_F(CancelaBaixa, ChequesQueNaoSomamORecebidoRecusamABaixa)
{
    chequesPorBaixa(2);
    const QString antes = tabelas();
    const struct {
        const char* registro;
        std::function<std::optional<ChequePreDatado>(const ChequePreDatado&, int)> digitar;
        const char* lancados;
    } registros[] = {
        { "o segundo fechado sem gravar",
            [](const ChequePreDatado& c, int i) { return i == 1 ? std::optional(c) : std::nullopt; }, "1 de 2" },
        { "um de outro valor",
            [](const ChequePreDatado& c, int i) {
                ChequePreDatado digitado = c;
                if (i == 2)
                    digitado.valor += Decimal(1);
                return std::optional(digitado);
            },
            "2 de 2" },
    };
    for (const auto& r : registros) {
        for (const bool emLote : { false, true }) {
            SCOPED_TRACE(std::string(r.registro) + (emLote ? ", em lote" : ", sozinha"));
            int digitados = 0;
            qint64 chave = 900;
            registrarRegistroChequePre({ [&](const ChequePreDatado& c) { return r.digitar(c, ++digitados); },
                [&](const ChequePreDatado& c, TDescTransacao& t) -> qint64 {
                    InsereRegisto(QStringLiteral("CHEQ_PRE"),
                        { QStringLiteral("CHAVE_CHEQ_PRE"), QStringLiteral("VALOR_CHEQ"), QStringLiteral("OBS"),
                            QStringLiteral("CODIGO_CLIENTE") },
                        { ++chave, QVariant::fromValue(c.valor), c.observacao, c.codigoCliente.toInt() }, t);
                    return chave;
                } });
            EXPECT_FALSE(emLote ? baixarOsDoisComCheques() : baixar91ComCheque());
            EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Foram lançados ") + QString::fromLatin1(r.lancados)))
                << mensagens().inesperadas().join(u'|').toStdString();
            EXPECT_EQ(tabelas(), antes);
        }
    }
}

} // namespace
} // namespace pellurix
