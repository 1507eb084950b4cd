#include "finance/cash/tests/EstacoesServidor.h"
#include "finance/receivables_payables/BaixaPagar.h"
#include "finance/receivables_payables/BaixaPagarMarcadas.h"

namespace pellurix {
namespace {

constexpr int kDuplicatasPagar = 50;
constexpr int kLotePagar = 5;

FormaPagamentoPagar debitoServidor(const char* forma, int valor, const QString& documento)
{
    FormaPagamentoPagar f;
    f.forma = QString::fromUtf8(forma);
    f.valor = Decimal(valor);
    f.contaBancaria = QStringLiteral("100");
    f.documentoBancario = documento;
    f.historico = QStringLiteral("FORNECEDOR");
    f.contaCaixa = 1;
    return f;
}

class BaixaPagarServidor : public teste::EstacoesServidor {
protected:
    // Every question answered Sim: what each settlement meets depends on the other station.
    bool prepararEstacao()
    {
        if (!conectarComoEstacao())
            return false;
        trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
        return true;
    }
    void responder(int baixadas)
    {
        mensagens().limpar();
        QFile saida(qEnvironmentVariable(teste::kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(QByteArray::number(baixadas));
    }
};

// Two stations settle the same 50 payables at once, one by one and in batches of five paid by one cheque each:
// each payable is paid once, linked to one debit, no debit is left without its payables, and the account's running
// balances add up.
TEST_F(BaixaPagarServidor, UmaAUmaEEmLotesAoMesmoTempo)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
        "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'PAPELARIA', 'PAP', 'SP')",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN INSERT INTO DUP_PAG (CHAVE_DUP_PAG, "
        "NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, VALOR, CONTA_PLANO, CCUSTO, NUMERO_BANCO, SITUACAO, "
        "ACRESCIMOS, DESCONTOS) VALUES (:I, 'NF' || :I, 'D', 2, 1, :I, -13, 1, '999', 'A', 0, 0); I = I + 1; END "
        "END" });
    configurar("Geral-Data_Caixa", "N");
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    const QStringList casos { QStringLiteral("DISABLED_EstacaoUmaAUma"), QStringLiteral("DISABLED_EstacaoEmLotes") };
    for (int i = 0; i < casos.size(); ++i) {
        estacoes.push_back(estacao(casos[i], pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    int baixadas = 0;
    for (int i = 0; i < casos.size(); ++i) {
        ASSERT_TRUE(estacoes[i]->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        baixadas += saida.readAll().toInt();
    }
    EXPECT_EQ(baixadas, kDuplicatasPagar);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG WHERE SITUACAO = 'Q' AND VALOR_PAGO = VALOR")),
        QString::number(kDuplicatasPagar));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) || '|' || COUNT(DISTINCT F.CHAVE_DUP_PAG) || '|' || SUM(F.VALOR_PAGO) "
                             "FROM DUP_PAG_TIPO_PGTO F JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = F.CHAVE_MOV_BANC")),
        QStringLiteral("50|50|1275.00"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC M WHERE NOT EXISTS (SELECT 1 FROM DUP_PAG_TIPO_PGTO F "
                             "WHERE F.CHAVE_MOV_BANC = M.CHAVE_MOV_BANC)")),
        QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT '' || SUM(VALOR) FROM MOV_BANC WHERE DEBITO_CREDITO = 'D'")),
        QStringLiteral("1275.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT SALDO, SUM(-VALOR) OVER (ORDER BY DATA_LCTO, "
                                   "CHAVE_MOV_BANC) AS S FROM MOV_BANC) WHERE SALDO IS DISTINCT FROM S")),
        QStringLiteral("0"));
}

TEST_F(BaixaPagarServidor, DISABLED_EstacaoUmaAUma)
{
    if (!prepararEstacao())
        GTEST_SKIP();
    int baixadas = 0;
    for (int chave = 1; chave <= kDuplicatasPagar; ++chave) {
        PedidoBaixaPagar p;
        p.chave = chave;
        p.data = QStringLiteral("07/03/2024");
        p.contaCaixa = QStringLiteral("1");
        p.filialBancaria = QStringLiteral("001 - MATRIZ");
        p.formas = { debitoServidor("05 - Transação Bancária", chave, QStringLiteral("U%1").arg(chave)) };
        if (Baixa_Duplicata_Pagar(p).dados)
            ++baixadas;
    }
    responder(baixadas);
}

TEST_F(BaixaPagarServidor, DISABLED_EstacaoEmLotes)
{
    if (!prepararEstacao())
        GTEST_SKIP();
    int baixadas = 0;
    // From the last payables back, so the two stations meet in the middle.
    for (int ultima = kDuplicatasPagar; ultima > 0; ultima -= kLotePagar) {
        PedidoBaixaPagarMarcadas p;
        int total = 0;
        for (int chave = ultima - kLotePagar + 1; chave <= ultima; ++chave) {
            p.chaves << chave;
            total += chave;
        }
        p.data = QStringLiteral("07/03/2024");
        p.contaCaixa = QStringLiteral("1");
        p.filialBancaria = QStringLiteral("001 - MATRIZ");
        p.formas = { debitoServidor("02 - Cheque Emitido", total, QStringLiteral("L%1").arg(ultima)) };
        if (Baixa_Duplicatas_Pagar_Marcadas(p).baixadas)
            baixadas += kLotePagar;
    }
    responder(baixadas);
}

} // namespace
} // namespace pellurix
