// Cash movements saved per second by 1, 2, 4 and 8 workstations at once into one open register day, on a Firebird
// server of its own, each workstation a process typing supplies of 1,00 back to back as the cash-movement screen
// saves them. Every movement must be saved: a failed save (a box, a movement missing from the day) is counted and
// fails the run. Run by hand: build/bench/caixa_estacoes_bench
#include "EstacoesBench.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/cash/tests/EstacoesServidor.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"

namespace pellurix {
namespace {

class CaixaEstacoes : public bench::VazaoEstacoes<teste::EstacoesServidor> {
protected:
    int movimentosNoDia()
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE NUMERO_CONTA = ?"), { contas_caixa::Suprimento })
            .toInt();
    }
};

TEST_F(CaixaEstacoes, VazaoPorNumeroDeEstacoes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    executarSql({ "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-07', '01', "
                  "'LOJA', 'A')" });
    const int porEstacao = bench::tamanho(60, 3);
    int antes = 0;
    ASSERT_NO_FATAL_FAILURE(medirVazao(porEstacao, "movimentos", [&](int estacoes) {
        const int gravados = movimentosNoDia() - antes;
        antes += gravados;
        const int falhas = estacoes * porEstacao - gravados;
        std::printf("    gravações que falharam: %d de %d\n", falhas, estacoes * porEstacao);
        bench::confere(falhas == 0, QStringLiteral("%1 gravações falharam com %2 estações").arg(falhas).arg(estacoes));
    }));
    EXPECT_EQ(movimentosNoDia(), feitos);
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(SUM(VALOR) AS INTEGER) FROM CAIXA WHERE NUMERO_CONTA = ?"),
                  { contas_caixa::Suprimento }),
        QString::number(feitos));
    EXPECT_FALSE(bench::conferenciaFalhou());
    F_DadosCad()->fechar();
}

// One workstation of the bench: its movements back to back into LOJA shift 01 of 07/03/2024. A save that fails is
// told on stderr with the boxes it showed, and the workstation goes on with the next.
TEST_F(CaixaEstacoes, DISABLED_EstacaoDoBench)
{
    ASSERT_TRUE(conectarComoEstacao());
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
    sessao().iCodigoUsuario = 1;
    const int quantos = qEnvironmentVariableIntValue(teste::kQuantos);
    int falhas = 0;
    for (int i = 0; i < quantos; ++i) {
        mensagens().limpar();
        if (Grava_Lancamento_Caixa(diaLoja(7), lancamento("1,00")).chave)
            continue;
        ++falhas;
        for (const auto& m : mensagens().registros())
            std::fprintf(stderr, "gravação falhou: %s\n", qPrintable(m.titulo + QStringLiteral(": ") + m.texto));
    }
    EXPECT_EQ(falhas, 0);
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
