#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/cash/tests/EstacoesServidor.h"
#include "shared/core/Sessao.h"

// Several workstations typing cash movements into one open register day, one of them closing it meanwhile, on a
// server of the test's own: every save is either written or refused in words, and the closing counts what it holds.
namespace pellurix {
namespace {

constexpr int kMovimentosPorEstacao = 30;
constexpr int kFechaDepoisDe = 10; // the closing workstation's movements before it closes the day

class MovimentosServidor : public teste::EstacoesServidor {
protected:
    // One workstation: its movements of 1,00 into LOJA shift 01 of 07/03; the one told to close does so after
    // its first ones. What it saw goes to its answer file: "saved|refused|closed" and each box that was no refusal.
    void digitaMovimentos()
    {
        if (!conectarComoEstacao())
            GTEST_SKIP();
        trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
        sessao().iCodigoUsuario = 1;
        const bool fecha = qEnvironmentVariableIntValue(teste::kQuantos) == 1;
        int gravados = 0;
        int recusados = 0;
        bool fechou = false;
        QStringList outras;
        for (int i = 0; i < kMovimentosPorEstacao; ++i) {
            if (fecha && i == kFechaDepoisDe)
                fechou = Fecha_Caixa(diaLoja(7)) == ResultadoFechamento::Fechado;
            mensagens().limpar();
            if (Grava_Lancamento_Caixa(diaLoja(7), lancamento("1,00")).chave) {
                ++gravados;
                continue;
            }
            ++recusados;
            for (const auto& m : mensagens().registros()) {
                if (!m.texto.contains(QStringLiteral("não está mais aberto"))
                    && !m.texto.contains(QStringLiteral("foi fechado")))
                    outras << m.texto;
            }
        }
        QFile saida(qEnvironmentVariable(teste::kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(QStringLiteral("%1|%2|%3\n").arg(gravados).arg(recusados).arg(fechou ? 1 : 0).toUtf8()
            + outras.join(u'\n').toUtf8());
    }

    struct Totais {
        int gravados = 0;
        int recusados = 0;
        int fechamentos = 0;
        QStringList caixas;
    };
    // Runs `quantas` workstations at once (the first one closing when `comFechamento`) and adds up their answers.
    Totais correr(int quantas, bool comFechamento)
    {
        Totais t;
        const QString largada = pasta(QStringLiteral("largada"));
        std::vector<std::unique_ptr<QProcess>> estacoes;
        for (int i = 0; i < quantas; ++i) {
            estacoes.push_back(estacao(QStringLiteral("DISABLED_Estacao"),
                pasta(QStringLiteral("estacao%1.txt").arg(i)), largada, comFechamento && i == 0 ? 1 : 0));
            EXPECT_TRUE(estacoes.back()->waitForStarted(10000));
        }
        EXPECT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
        largar(largada);
        for (int i = 0; i < quantas; ++i) {
            EXPECT_TRUE(estacoes[i]->waitForFinished(240000)) << "a workstation did not finish";
            EXPECT_EQ(estacoes[i]->exitCode(), 0);
            QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
            EXPECT_TRUE(saida.open(QIODevice::ReadOnly));
            QStringList linhas = QString::fromUtf8(saida.readAll()).split(u'\n', Qt::SkipEmptyParts);
            const QStringList contas = linhas.isEmpty() ? QStringList() : linhas.takeFirst().split(u'|');
            if (contas.size() == 3) {
                t.gravados += contas.at(0).toInt();
                t.recusados += contas.at(1).toInt();
                t.fechamentos += contas.at(2).toInt();
            }
            t.caixas << linhas;
        }
        return t;
    }
    void diaAberto()
    {
        executarSql({ "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-07', "
                      "'01', 'LOJA', 'A')" });
    }
};

// Four workstations typing 30 movements each into the open day: every one is saved, no box.
TEST_F(MovimentosServidor, QuatroEstacoesGravamTodosOsMovimentos)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    diaAberto();
    const Totais t = correr(4, false);
    EXPECT_EQ(t.gravados, 4 * kMovimentosPorEstacao);
    EXPECT_EQ(t.recusados, 0);
    EXPECT_EQ(t.caixas, QStringList());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || '|' || SUM(VALOR) FROM CAIXA WHERE NUMERO_CONTA = ?"),
                  { contas_caixa::Suprimento }),
        QStringLiteral("%1|%1.00").arg(4 * kMovimentosPorEstacao));
}

// Three workstations typing while the first one closes the day: the closing goes through, each later movement is
// refused in words, none is shown a database error, and the stored closing is what was written before it.
TEST_F(MovimentosServidor, FechamentoNoMeioDosMovimentos)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    diaAberto();
    const Totais t = correr(3, true);
    EXPECT_EQ(t.fechamentos, 1);
    EXPECT_EQ(t.gravados + t.recusados, 3 * kMovimentosPorEstacao);
    EXPECT_EQ(t.caixas, QStringList());
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM AB_CAIX WHERE DATA = '2024-03-07'")), QStringLiteral("F"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(VALOR AS INTEGER) FROM CAIXA WHERE NUMERO_CONTA = ?"),
                  { contas_caixa::SaldoDeCaixa }),
        valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE NUMERO_CONTA = ? AND CHAVE_CAIXA < (SELECT "
                             "CHAVE_CAIXA FROM CAIXA WHERE NUMERO_CONTA = ?)"),
            { contas_caixa::Suprimento, contas_caixa::SaldoDeCaixa }));
}

TEST_F(MovimentosServidor, DISABLED_Estacao)
{
    digitaMovimentos();
}

} // namespace
} // namespace pellurix
