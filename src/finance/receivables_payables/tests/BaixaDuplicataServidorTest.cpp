#include "finance/cash/tests/EstacoesServidor.h"
#include "finance/receivables_payables/BaixaDuplicata.h"

#include <QThread>

namespace pellurix {
namespace {

constexpr int kDuplicatas = 100;

class BaixaDuplicataServidor : public teste::EstacoesServidor {
protected:
    void baixaTudo()
    {
        if (!conectarComoEstacao())
            GTEST_SKIP();
        // Every question answered Sim: what each settlement meets depends on the other station.
        trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
        int baixadas = 0;
        for (int ordem = 1; ordem <= kDuplicatas; ++ordem) {
            PedidoBaixaDuplicata p;
            p.ordem = ordem;
            p.dataBaixa = QStringLiteral("07/03/2024");
            p.documento = Decimal(ordem);
            p.valorRecebido = QString::number(ordem);
            p.forma = QStringLiteral("04 - Crédito  on line");
            p.contaBancaria = QStringLiteral("100");
            p.filialBancaria = QStringLiteral("001 - MATRIZ");
            p.documentoBancario = QStringLiteral("R%1").arg(ordem);
            p.contaCaixa = QStringLiteral("1");
            p.historicoBancario = QStringLiteral("RECEBIMENTO");
            if (Baixa_Duplicata_Receber(p).baixada)
                ++baixadas;
        }
        int recusas = 0;
        for (const auto& m : mensagens().registros())
            recusas += m.texto.contains(QStringLiteral("já foi baixado")) ? 1 : 0;
        // Each receivable this station did not settle was refused with a box, none failed otherwise.
        EXPECT_EQ(baixadas + recusas, kDuplicatas);
        mensagens().limpar();
        QFile saida(qEnvironmentVariable(teste::kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(QByteArray::number(baixadas));
    }
};

// Two stations settling the same 100 receivables into one bank account at once: each receivable settled
// once, with one credit of its own, and the account's running balances right.
TEST_F(BaixaDuplicataServidor, DuasEstacoesBaixandoAsMesmasDuplicatas)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
        "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100) DO BEGIN INSERT INTO DUP_REC (ORDEM, "
        "NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, CHAVE_TABELA_VENDA) VALUES (:I, "
        "'P' || LPAD(:I, 6, '0') || '/01', 10, :I, :I, 'A', 1, 1, 0); I = I + 1; END END" });
    configurar("Geral-Data_Caixa", "N");
    configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "N");
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(
            estacao(QStringLiteral("DISABLED_Estacao"), pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    int baixadas = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(estacoes[i]->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        baixadas += saida.readAll().toInt();
    }
    EXPECT_EQ(baixadas, kDuplicatas);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q' AND VALOR_RECEBIDO = VALOR")),
        QString::number(kDuplicatas));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT COUNT(*) || '|' || COUNT(DISTINCT NUMERO_DOC) || '|' || SUM(VALOR) FROM MOV_BANC")),
        QStringLiteral("100|100|5050.00"));
    // Each receivable names its own credit.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC D JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                   "D.NUMERO_LCTO_BANC AND M.NUMERO_DOC = 'R' || D.ORDEM AND M.VALOR = D.VALOR")),
        QString::number(kDuplicatas));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT SALDO, SUM(VALOR) OVER (ORDER BY DATA_LCTO, "
                                   "CHAVE_MOV_BANC) AS S FROM MOV_BANC) WHERE SALDO IS DISTINCT FROM S")),
        QStringLiteral("0"));
}

TEST_F(BaixaDuplicataServidor, DISABLED_Estacao)
{
    baixaTudo();
}

} // namespace
} // namespace pellurix
