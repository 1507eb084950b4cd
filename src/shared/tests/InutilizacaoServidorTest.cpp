#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/vendas/Inutilizacao.h"
#include "testsupport/EstacoesServidor.h"

namespace pellurix {
namespace {

inline constexpr AmbienteEstacao kAmbienteInutilizacao { "PELLURIX_INUTILIZACAO_ENDERECO",
    "PELLURIX_INUTILIZACAO_SENHA", "PELLURIX_INUTILIZACAO_LARGADA", "PELLURIX_INUTILIZACAO_SAIDA",
    "PELLURIX_INUTILIZACAO_NUMERO" };

class InutilizacaoServidor : public EstacoesServidor<BancoTeste, kAmbienteInutilizacao> {
protected:
    static constexpr int kRodadas = 6;
    static constexpr int kEstacoes = 3;

    // The documents of branch 1, series 1 that hold the number of that type.
    static QString documentos(const QString& tipo, int numero)
    {
        return Consulta_Valor_SQL(QStringLiteral("SELECT LIST(NR_PED_ORC_OS, ', ') FROM VEN_BASIC WHERE TIPO_DOC = ? "
                                                 "AND FILIAL = 1 AND SERIE_NF = 1 AND NR_NF = ?"),
            { tipo, numero })
            .toString();
    }
};

// The authority grants the same voiding to several workstations (a voiding sent again after a lost answer is answered
// "already voided" and recorded as granted): each records it at the same moment, and the number ends with one record.
// NF-e and NFC-e numbers alike, each number on its own series' row from its first voiding on.
TEST_F(InutilizacaoServidor, MesmoNumeroInutilizadoAoMesmoTempoTemUmRegistro)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    ASSERT_NO_FATAL_FAILURE(iniciarServidor());
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        const int numero = 40 + rodada;
        const QString tipo = rodada % 2 ? QStringLiteral("NFC") : QStringLiteral("NF");
        const QString largada = pasta(QStringLiteral("largada_%1").arg(rodada));
        std::vector<std::unique_ptr<QProcess>> estacoes;
        for (int e = 0; e < kEstacoes; ++e)
            estacoes.push_back(estacao(QStringLiteral("DISABLED_Estacao") + tipo,
                pasta(QStringLiteral("saida_%1_%2.txt").arg(rodada).arg(e)), largada, numero));
        for (auto& e : estacoes)
            ASSERT_TRUE(e->waitForStarted(10000));
        ASSERT_TRUE(esperarProntas(largada, kEstacoes)) << "the workstations did not connect";
        largar(largada);
        for (auto& e : estacoes) {
            ASSERT_TRUE(e->waitForFinished(120000));
            EXPECT_EQ(e->exitCode(), 0);
        }
        EXPECT_EQ(documentos(tipo, numero), QStringLiteral("INUTILIZAR01-%1").arg(numero)) << tipo.toStdString();
    }
    F_DadosCad()->fechar();
}

// One workstation of the race: the number the test names recorded as voided, as each voiding screen records it (the
// NF-e's in a unit of its own with the range's other writes, the NFC-e's number by number).
TEST_F(InutilizacaoServidor, DISABLED_EstacaoNF)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da inutilização";
    const QString numero = qEnvironmentVariable(kAmbienteInutilizacao.quantos);
    EXPECT_NO_THROW(Repete_Se_Conflito([&] {
        UnidadeDeTrabalho unidade;
        Registra_Inutilizacao_NF(numero, numero, QStringLiteral("NF"), QStringLiteral("INF"), 1, 1, unidade);
        unidade.commit();
    }));
    F_DadosCad()->fechar();
}

TEST_F(InutilizacaoServidor, DISABLED_EstacaoNFC)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da inutilização";
    const QString numero = qEnvironmentVariable(kAmbienteInutilizacao.quantos);
    EXPECT_TRUE(Registra_Inutilizacao_NF(numero, numero, QStringLiteral("NFC"), QStringLiteral("INC"), 1, 1));
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
