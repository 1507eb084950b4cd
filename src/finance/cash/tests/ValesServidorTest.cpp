/*
 * Checks on a Firebird server that two processes issuing vouchers at once cannot carry an employee
 * past the limit. The parent test starts both on DISABLED_Estacao, waits until they are connected
 * and releases them together. Each writes the number of vouchers it issued to its own file, and
 * the parent adds these up and compares them with the table.
 */
#include "finance/cash/ValesFuncionarios.h"
#include "finance/cash/tests/EstacoesServidor.h"
#include "shared/core/Sessao.h"

#include <QThread>

namespace pellurix {
namespace {

// More than the limit allows even to one station: 12 x 10,00 is 120,00. With 24 attempts in all,
// the ten vouchers that fit can be reached and some requests must be refused.
constexpr int kValesPorEstacao = 12;

class ValesServidor : public teste::EstacoesServidor {
protected:
    void emiteVales()
    {
        if (!conectarComoEstacao())
            GTEST_SKIP();
        // The excess boxes answered: how many a station meets depends on the other one.
        trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespNao));
        sessao().iCodigoUsuario = 5;
        int gravados = 0;
        for (int i = 0; i < kValesPorEstacao; ++i) {
            ValeFuncionario v;
            v.funcionario = QStringLiteral("20");
            v.valor = QStringLiteral("10,00");
            v.emissao = dia(7);
            if (Grava_Vale(v).numero > 0)
                ++gravados;
        }
        // A refusal for the limit is the one message a station may meet; a box with any other text
        // fails it.
        for (const auto& m : mensagens().registros())
            EXPECT_TRUE(m.texto.startsWith(QStringLiteral("O limite de vales foi excedido"))) << m.texto.toStdString();
        mensagens().limpar();
        QFile saida(qEnvironmentVariable(teste::kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(QByteArray::number(gravados));
    }
};

// Two stations issuing vouchers of 10,00 to one employee with a limit of 100,00: together they never pass it.
TEST_F(ValesServidor, DuasEstacoesNuncaPassamOLimite)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    executarSql(
        { "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, LIMITE_VALE) VALUES (20, 'ANA', 1, 'N', 100)",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (5, 'CAIXA', 1, 'N')" });
    configurar("Geral-Data_Caixa", "N");
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(
            estacao(QStringLiteral("DISABLED_Estacao"), pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    // Releasing them before both are ready would let one finish alone, and the two would not
    // compete.
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    int gravados = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(estacoes[i]->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        gravados += saida.readAll().toInt();
    }
    // 100,00 / 10,00, whichever way the stations shared them.
    EXPECT_EQ(gravados, 10);
    // Ten distinct numbers show that the stations did not give out the same one twice.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || '|' || SUM(VALOR) || '|' || COUNT(DISTINCT NUMERO_VALE) FROM "
                                   "VALES_FUN")),
        QStringLiteral("10|100.00|10"));
}

// The prefix keeps it out of an ordinary run; the parent asks for it by name.
TEST_F(ValesServidor, DISABLED_Estacao)
{
    emiteVales();
}

} // namespace
} // namespace pellurix
