#include "finance/cash/tests/EstacoesServidor.h"
#include "finance/receivables_payables/retorno/BaixaRetorno.h"
#include "finance/receivables_payables/retorno/tests/RetornoTeste.h"

#include <QFileInfo>

namespace pellurix {
namespace {

constexpr int kBoletasServidor = 60;

QString arquivoServidor(const QString& largada)
{
    return QFileInfo(largada).dir().filePath(QStringLiteral("SERVIDOR.RET"));
}

class BaixaRetornoServidor : public teste::EstacoesServidor {
protected:
    void baixaArquivo()
    {
        if (!conectarComoEstacao())
            GTEST_SKIP();
        // Every question answered Sim: what each run meets depends on the other station.
        trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
        const retorno::ResultadoBaixaRetorno r
            = retorno::Processa_Arquivo_Retorno(1, arquivoServidor(qEnvironmentVariable(teste::kLargada)));
        EXPECT_TRUE(r.concluida);
        mensagens().limpar();
        QFile saida(qEnvironmentVariable(teste::kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(QByteArray::number(r.baixadas));
    }
};

// Two stations reading the same return file at once: each receivable settled once, by one of them, with one
// credit; the account's running balances right.
TEST_F(BaixaRetornoServidor, DuasEstacoesLendoOMesmoArquivo)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 3, 'BRADESCO') MATCHING (CODIGO)",
        "UPDATE OR INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('0012345678', 3, "
        "'237', 0, 0) MATCHING (NUMERO_CONTA)",
        "UPDATE OR INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, DESPESA, "
        "RECEITA) VALUES (4, 'BOLETAS RECEBIDAS', 1, 1, 1, 'E', 'N', 'N', 'S') MATCHING (CONTA)",
        "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 60) DO BEGIN INSERT INTO DUP_REC (ORDEM, "
        "NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, CHAVE_TABELA_VENDA, CODIGO_PORTADOR) "
        "VALUES (:I, 'P' || LPAD(:I, 6, '0') || '/01', 10, :I, :I, 'A', 1, 1, 0, '237'); I = I + 1; END END" });
    const QString largada = pasta(QStringLiteral("largada"));
    QStringList linhas { teste::cabecalho237() };
    for (int n = 1; n <= kBoletasServidor; ++n)
        linhas << teste::detalhe237({ QStringLiteral("06"), QStringLiteral("P%1/01").arg(n, 6, 10, QLatin1Char('0')),
            QString::number(n), QStringLiteral("1"), n * 100,
            QString::number(1 + n % 7).rightJustified(2, QLatin1Char('0')) + QStringLiteral("0324") });
    linhas << teste::trailer237({});
    teste::gravaRetorno(arquivoServidor(largada), linhas);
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
    EXPECT_EQ(baixadas, kBoletasServidor);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q' AND VALOR_RECEBIDO = VALOR")),
        QString::number(kBoletasServidor));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || '|' || COUNT(DISTINCT NUMERO_DOC) || '|' || SUM(VALOR) FROM "
                                   "MOV_BANC")),
        QStringLiteral("60|60|1830.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC D JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                   "D.NUMERO_LCTO_BANC AND M.NUMERO_DOC = D.NUMERO_DUPLIC")),
        QString::number(kBoletasServidor));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT SALDO, SUM(VALOR) OVER (ORDER BY DATA_LCTO, "
                                   "CHAVE_MOV_BANC) AS S FROM MOV_BANC) WHERE SALDO IS DISTINCT FROM S")),
        QStringLiteral("0"));
}

TEST_F(BaixaRetornoServidor, DISABLED_Estacao)
{
    baixaArquivo();
}

} // namespace
} // namespace pellurix
