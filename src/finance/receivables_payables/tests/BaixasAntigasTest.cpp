#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/retorno/BaixaRetorno.h"
#include "finance/receivables_payables/retorno/tests/ArquivoRetornoTeste.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/atualizacao/PassosAtualizacao.h"
#include "shared/tests/estrutura/BancoVersao1.h"

#include <QFile>
#include <QSqlQuery>

// Settlements an earlier version of the program wrote, in a shop's database it upgraded: the database of version 1
// with rows as that version wrote them (no batch number, no balance's key, no bearer on a printed slip, one mark for
// every batch paid by a bank form), brought forward by the upgrade steps, then settled and cancelled as new ones.
namespace pellurix {
namespace {

class BaixasAntigas : public teste::ReceberBase {
protected:
    // The database of version 1 instead of the template's copy.
    void prepararCopia(const QString& arquivo) override
    {
        QFile::remove(arquivo);
        ASSERT_EQ(teste::Cria_Banco_Versao_1(arquivo, pasta()).toStdString(), "");
    }
    // A receivable as the earlier version wrote it, settled on 07/03/2024 (forms 01 cash, 02 post-dated cheque, 04 and
    // 05 bank credit) or open (`forma` 0): no batch number, no balance's key, no register day.
    void duplicataAntiga(int ordem, const char* numero, int cliente, const char* valor, const char* recebido, int forma,
        const QVariant& movimento = {}, const QVariant& cheque = {}, const QVariant& difGerada = {})
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral(
            "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, "
            "CODIGO_PORTADOR, DATA_EMISSAO, DATA_VENCIMENTO, HISTORICO, CHAVE_TABELA_VENDA, DATA_PAGAMENTO, "
            "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, NUMERO_LCTO_BANC, NUMERO_LCTO_CHEQ_PRE, DIF_GERADA, IMPRESSO, "
            "FATURADO) VALUES (?, ?, ?, ?, ?, ?, 1, ?, '999', '2024-02-01', '2024-03-01', 'VENDA ANTIGA', 0, ?, ?, 0, "
            "0, ?, ?, ?, 'N', 'N')"));
        const bool baixada = forma > 0;
        for (const QVariant& v : QVariantList { ordem, QString::fromLatin1(numero), cliente, QString::fromLatin1(valor),
                 QString::fromLatin1(valor), baixada ? QStringLiteral("Q") : QStringLiteral("A"), baixada ? forma : 1,
                 baixada ? QVariant(QDate(2024, 3, 7)) : QVariant(QMetaType(QMetaType::QDate)),
                 QString::fromLatin1(recebido), movimento.isValid() ? movimento : QVariant(QMetaType(QMetaType::Int)),
                 cheque.isValid() ? cheque : QVariant(QMetaType(QMetaType::QString)),
                 difGerada.isValid() ? difGerada : QVariant(QMetaType(QMetaType::QString)) })
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Every upgrade step over the rows as the earlier version left them, as the program runs them at its start.
    void atualizar()
    {
        const ResultadoAtualizacao r = Atualiza_Estrutura(Passos_Atualizacao());
        ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada)
            << r.arquivo.toStdString() << ": " << r.erro.toStdString();
    }
    // Each receivable's number, state and amount received, in ORDEM order.
    QString duplicatas()
    {
        return valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO || ':' || COALESCE(VALOR_RECEBIDO, "
                                    "0), ' ') FROM (SELECT * FROM DUP_REC ORDER BY ORDEM)"));
    }
    bool cancelar(const char* numero)
    {
        return BaixarDocumento(QStringLiteral("Quitada"), QStringLiteral("07/03/2024"), QString::fromLatin1(numero));
    }
    QString penultimaMensagem()
    {
        const auto& r = mensagens().registros();
        return r.size() < 2 ? QString() : r.at(r.size() - 2).texto;
    }
};

// Three receivables of 100,00 of one client settled together, before batches were numbered, by one post-dated cheque
// of 300,00 (its key on the three rows): cancelling the second cancels the three and the cheque goes whole. Before,
// the second alone was owed again (100,00) while the cheque of 300,00 stayed, its settled receivables 200,00.
TEST_F(BaixasAntigas, LotePagoPorUmChequeCanceladoInteiro)
{
    executarSql({ "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, FILIAL, NUMERO_BANCO, AGENCIA, CONTA, "
                  "NUMERO_CHEQ, EMITENTE, VALOR_CHEQ, DATA_ENTRADA, DATA_DEPOSITO, SITUACAO, OBS) VALUES (900, 10, 1, "
                  "'001', '1234', '55555', '000310', 'JOAO', 300, '2024-03-07', '2024-04-07', 'A', 'CTA A REC DOC "
                  "NR.:P000092/01')" });
    duplicataAntiga(3, "P000092/01", 10, "100", "100", 2, {}, QStringLiteral("900"));
    duplicataAntiga(4, "P000093/01", 10, "100", "100", 2, {}, QStringLiteral("900"));
    duplicataAntiga(5, "P000094/01", 10, "100", "100", 2, {}, QStringLiteral("900"));
    ASSERT_NO_FATAL_FAILURE(atualizar());
    ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE LOTE_BAIXA IS NULL")), QStringLiteral("3"));

    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000093/01"));
    EXPECT_EQ(penultimaMensagem(),
        QStringLiteral("O documento P000093/01 foi baixado junto com outros documentos, e a baixa é cancelada para "
                       "todos eles:|P000092/01|P000094/01||Confirma o cancelamento da baixa dos 3 documentos?"));
    EXPECT_EQ(duplicatas(), QStringLiteral("P000092/01:A:0.00 P000093/01:A:0.00 P000094/01:A:0.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE")), QStringLiteral("0"));
}

// Two receivables of client 11 settled in one batch by a bank credit form, which booked no credit and wrote movement 1
// on both; movement 1 is the credit of 50,00 of client 10's receivable settled alone. Cancelling one of the batch
// reopens it alone, as a batch of that time without a balance is cancelled, and the other client's credit stays in the
// bank. Before, movement 1 made one settlement of the three: the three reopened and the credit of 50,00 was taken out.
TEST_F(BaixasAntigas, LoteBancarioSemCreditoNaoLevaOCreditoDeOutraBaixa)
{
    executarSql({ "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DATA_CAIXA, NUMERO_DOC, "
                  "HISTORICO, DEBITO_CREDITO, VALOR, SALDO, SITUACAO, TIPO_LANCAMENTO, CONTA_PLANO) VALUES (1, '100', "
                  "1, '2024-03-07', '2024-03-07', 'DEP95', 'RECEBIMENTO', 'C', 50, 50, 'AB', 'OU', 1)" });
    duplicataAntiga(6, "P000095/01", 10, "50", "50", 4, 1);
    duplicataAntiga(7, "P000096/01", 11, "40", "40", 5, 1);
    duplicataAntiga(8, "P000097/01", 11, "60", "60", 5, 1);
    ASSERT_NO_FATAL_FAILURE(atualizar());
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || COALESCE(NUMERO_LCTO_BANC, '-'), ' ') FROM "
                                   "(SELECT * FROM DUP_REC ORDER BY ORDEM)")),
        QStringLiteral("P000095/01:1 P000096/01:- P000097/01:-"));

    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000096/01"));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O cancelamento da baixa do documento foi efetuado com sucesso."));
    EXPECT_EQ(duplicatas(), QStringLiteral("P000095/01:Q:50.00 P000096/01:A:0.00 P000097/01:Q:60.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR || ':' || SALDO FROM MOV_BANC WHERE CHAVE_MOV_BANC = 1")),
        QStringLiteral("50.00:50.00"));

    // The receivable the credit is of takes it with its own cancellation, alone.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000095/01"));
    EXPECT_EQ(duplicatas(), QStringLiteral("P000095/01:A:0.00 P000096/01:A:0.00 P000097/01:Q:60.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
}

// 120,00 of 200,00 received in cash, the balance of 80,00 named by the start of its number ("DIF0123"): the
// cancellation finds it and deletes it. Before, it could never be cancelled, refused for a balance "alterado,
// parcelado ou excluído" that was untouched.
TEST_F(BaixasAntigas, BaixaParcialComSaldoPeloInicioDoNumero)
{
    duplicataAntiga(9, "P000123/01", 10, "200", "120", 1, {}, {}, QStringLiteral("DIF0123"));
    duplicataAntiga(10, "DIF0123/02", 10, "80", "0", 0);
    ASSERT_NO_FATAL_FAILURE(atualizar());
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(cancelar("P000123/01")) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O cancelamento da baixa do documento foi efetuado com sucesso."));
    EXPECT_EQ(duplicatas(), QStringLiteral("P000123/01:A:0.00"));
}

// Slips printed by bank 237's layout before the upgrade, never remitted: the print stored the nosso número only, the
// receivables kept bearer "999". The bank's return settles the one whose nosso número is its own alone; a slip whose
// receivable is another bank's is listed saying so. Before, both were "documento não encontrado" while the
// receivables existed.
TEST_F(BaixasAntigas, BoletoImpressoAntesDaAtualizacaoBaixadoPeloRetorno)
{
    duplicataAntiga(11, "ANT-BL/1", 10, "150.37", "0", 0);
    duplicataAntiga(12, "ANT-BB/1", 11, "80", "0", 0);
    // What the print stored: the nosso número without its zeros, and on the second the bank it was billed to.
    executarSql({ "UPDATE DUP_REC SET NOSSO_NUMERO = '90001-0', IMPRESSO = 'S' WHERE ORDEM = 11",
        "UPDATE DUP_REC SET NOSSO_NUMERO = '90002-0', IMPRESSO = 'S', CODIGO_PORTADOR = '001' WHERE ORDEM = 12" });
    ASSERT_NO_FATAL_FAILURE(atualizar());
    executarSql({ "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('0012345678', 3, "
                  "'237', 0, 0)",
        "UPDATE OR INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, DESPESA, "
        "RECEITA) VALUES (4, 'BOLETAS RECEBIDAS', 1, 1, 1, 'E', 'N', 'N', 'S') MATCHING (CONTA)" });
    const QString arquivo = pasta(QStringLiteral("CB070301.RET"));
    teste::gravaRetorno(arquivo,
        { teste::cabecalho237(),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("ANT-BL/1"), QStringLiteral("90001"),
                QStringLiteral("0"), 15037 }),
            teste::detalhe237({ QStringLiteral("06"), QStringLiteral("ANT-BB/1"), QStringLiteral("90002"),
                QStringLiteral("0"), 8000 }),
            teste::trailer237({}) });
    mensagens().responder({ RespSim, RespOK });
    const retorno::ResultadoBaixaRetorno r = retorno::Processa_Arquivo_Retorno(1, arquivo);
    EXPECT_EQ(r.baixadas, 1);
    ASSERT_EQ(r.naoBaixados.size(), 1);
    EXPECT_EQ(retorno::Descreve_Pago_Nao_Baixado(r.naoBaixados.first()),
        QStringLiteral("Linha 3: ANT-BB/1, nosso nº 00000090002-0, R$ 80,00 - documento ANT-BB/1 cobrado pelo "
                       "portador 001, não por este banco"));
    EXPECT_EQ(valor(QStringLiteral("SELECT D.SITUACAO || ':' || D.VALOR_RECEBIDO || ':' || M.VALOR || ':' || "
                                   "M.NUMERO_CONTA FROM DUP_REC D JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                   "D.NUMERO_LCTO_BANC WHERE D.ORDEM = 11")),
        QStringLiteral("Q:150.37:150.37:0012345678"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM DUP_REC WHERE ORDEM = 12")), QStringLiteral("A"));
}

} // namespace
} // namespace pellurix
