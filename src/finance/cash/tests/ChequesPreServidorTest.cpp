/*
 * Lets two workstation processes settle the same post-dated cheques at once against one Firebird
 * server, and checks that exactly one of them succeeds. The main test seeds the database, starts
 * the two DISABLED_ cases as processes of their own, waits until both are ready and then releases
 * them together. Each station settles through estacaoBaixa and leaves its outcome in a result
 * file. The main test reads those files back, and the winner they name decides which database
 * state it expects.
 */
#include "finance/cash/BaixaChequesPre.h"
#include "finance/cash/tests/EstacoesServidor.h"

#include <QThread>

namespace pellurix {
namespace {

// The seeding block below carries the same 50 as a literal in its WHILE loop, so both must change
// together.
constexpr int kCheques = 50;

class ChequesPreServidor : public teste::EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (HasFatalFailure())
            return;
        configurar("Geral-Data_Caixa", "N");
    }
    // The station settles every cheque, into the bank account or to the supplier.
    void estacaoBaixa(bool deposito)
    {
        // GTEST_SKIP returns from this function, so a station that did not connect settles nothing
        // and writes no result file.
        if (!conectarComoEstacao())
            GTEST_SKIP();
        // Every cheque is taken, whatever its situation, and in key order, so both stations ask
        // for the same rows.
        QList<qint64> chaves;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT CHAVE_CHEQ_PRE FROM CHEQ_PRE ORDER BY 1"));
        while (q.next())
            chaves << q.value(0).toLongLong();
        DestinoBaixaCheques d;
        d.deposito = deposito;
        d.contaBancaria = QStringLiteral("100");
        d.contaCaixa = QStringLiteral("1");
        d.fornecedor = QStringLiteral("2");
        d.data = dia(7);
        d.filial = 1;
        mensagens().responder(RespOK);
        const bool baixou = Baixa_Cheques_Marcados(chaves, Decimal(kCheques), d);
        // The loser is told and writes nothing; the winner is told of its success.
        EXPECT_EQ(mensagens().registros().size(), 1);
        QFile saida(qEnvironmentVariable(teste::kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        // The first character is the outcome, 1 or 0; the messages follow on lines of their own
        // and are printed by the main test if the station's exit code is not 0.
        saida.write(baixou ? "1" : "0");
        for (const auto& m : mensagens().registros())
            saida.write(("\n" + m.titulo + QStringLiteral(": ") + m.texto).toUtf8());
    }
};

// A deposit and a hand-over of the same 50 cheques at once: each cheque is settled once, by one of them.
TEST_F(ChequesPreServidor, DuasEstacoesBaixandoOsMesmosCheques)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
        "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
        "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'PAPELARIA', 'PAP', 'SP')",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN INSERT INTO CHEQ_PRE "
        "(CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, AGENCIA, CONTA, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, "
        "CODIGO_FORNEC, OBS) VALUES (:I, 10, '001', '1', '2', LPAD(:I, 6, '0'), :I, 'A', 1, 'CONC'); I = I + 1; END "
        "END" });
    configurar("Geral-Data_Caixa", "N");
    const QString largada = pasta(QStringLiteral("largada"));
    const QStringList casos { QStringLiteral("DISABLED_EstacaoDeposita"), QStringLiteral("DISABLED_EstacaoFornecedor") };
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(estacao(casos[i], pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    // Both must be ready before the release; otherwise the first could finish before the second
    // had begun, and nothing would be contended.
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    QString venceu;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(estacoes[i]->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(saida.readAll());
        // The characters are joined in station order, the depositing one first: "10" means the
        // deposit won and "01" the supplier, while "11" or "00" fails below.
        venceu += texto.left(1);
        if (estacoes[i]->exitCode() != 0)
            ADD_FAILURE() << texto.toStdString();
    }
    EXPECT_TRUE(venceu == QLatin1String("10") || venceu == QLatin1String("01")) << venceu.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE WHERE SITUACAO = 'B'")), QString::number(kCheques));
    const QString creditos = valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC"));
    const QString aoFornecedor = valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE WHERE CODIGO_FORNEC = 2"));
    if (venceu == QLatin1String("10")) {
        EXPECT_EQ(creditos, QString::number(kCheques));
        EXPECT_EQ(aoFornecedor, QStringLiteral("0"));
        // As many distinct document numbers as credits means that no cheque was credited twice.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT NUMERO_DOC) FROM MOV_BANC")), QString::number(kCheques));
    } else {
        EXPECT_EQ(creditos, QStringLiteral("0"));
        EXPECT_EQ(aoFornecedor, QString::number(kCheques));
    }
}

// The DISABLED_ prefix keeps this case out of an ordinary run; it is the depositing station,
// started by name from the main test.
TEST_F(ChequesPreServidor, DISABLED_EstacaoDeposita)
{
    estacaoBaixa(true);
}

TEST_F(ChequesPreServidor, DISABLED_EstacaoFornecedor)
{
    estacaoBaixa(false);
}

} // namespace
} // namespace pellurix
