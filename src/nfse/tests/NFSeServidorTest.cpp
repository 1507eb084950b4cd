#include "nfse/tests/NFSeTeste.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/EstacoesServidor.h"

#include <QSet>

namespace pellurix::nfse::teste {
namespace {

using ::pellurix::teste::valorSql;

constexpr int kRpsPorEstacaoNFSe = 200;
constexpr int kDocumentosPorEstacaoNFSe = 100;
// What each workstation does, passed as its count.
constexpr int kEstacaoTomaRps = 1;
constexpr int kEstacaoGravaDocumentos = 2;

class NFSeServidor : public EstacoesServidor<NFSeBancoTeste> {
protected:
    // Two workstations doing the same thing at once; the numbers each wrote, one per line.
    QStringList rodada(int tarefa)
    {
        const QString largada = pasta(QStringLiteral("largada%1").arg(tarefa));
        std::vector<std::unique_ptr<QProcess>> estacoes;
        for (int i = 0; i < 2; ++i) {
            estacoes.push_back(estacao(QStringLiteral("DISABLED_Estacao"),
                pasta(QStringLiteral("saida%1_%2.txt").arg(tarefa).arg(i)), largada, tarefa));
            EXPECT_TRUE(estacoes.back()->waitForStarted(10000));
        }
        EXPECT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
        largar(largada);
        QStringList numeros;
        for (std::size_t i = 0; i < estacoes.size(); ++i) {
            EXPECT_TRUE(estacoes[i]->waitForFinished(240000)) << "a workstation did not finish";
            EXPECT_EQ(estacoes[i]->exitCode(), 0);
            QFile saida(pasta(QStringLiteral("saida%1_%2.txt").arg(tarefa).arg(i)));
            if (saida.open(QIODevice::ReadOnly))
                for (const QByteArray& linha : saida.readAll().split('\n'))
                    if (!linha.trimmed().isEmpty())
                        numeros << QString::fromLatin1(linha.trimmed());
        }
        return numeros;
    }
};

// Two workstations taking RPS numbers from a generator neither has created yet, then saving new
// documents: no number and no key is handed out twice, and every document is whole.
TEST_F(NFSeServidor, DuasEstacoesNaoRepetemNumeroNemChave)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    ASSERT_FALSE(HasFailure());
    configurarNFSe("NFSE_AMBIENTE", QStringLiteral("1"));
    configurarNFSe("NFSE_SERIE", QStringLiteral("8"));

    const QStringList rps = rodada(kEstacaoTomaRps);
    EXPECT_EQ(rps.size(), 2 * kRpsPorEstacaoNFSe);
    EXPECT_EQ(QSet<QString>(rps.cbegin(), rps.cend()).size(), 2 * kRpsPorEstacaoNFSe)
        << "an RPS number was taken twice";

    const QStringList chaves = rodada(kEstacaoGravaDocumentos);
    EXPECT_EQ(chaves.size(), 2 * kDocumentosPorEstacaoNFSe);
    EXPECT_EQ(QSet<QString>(chaves.cbegin(), chaves.cend()).size(), 2 * kDocumentosPorEstacaoNFSe)
        << "a key was handed out twice";
    EXPECT_EQ(valorSql(QStringLiteral(
                  "SELECT COUNT(*) FROM VEN_BASIC b WHERE b.TIPO_DOC = 'NFS' AND ((SELECT COUNT(*) FROM VEN_NFS_T1 n "
                  "WHERE n.CHAVE_TABELA_T1C1 = b.CHAVE_TABELA) <> 1 OR (SELECT COUNT(*) FROM VEN_PLANO p WHERE "
                  "p.CHAVE_TABELA = b.CHAVE_TABELA) <> 2 OR (SELECT COUNT(*) FROM DUP_REC d WHERE d.CHAVE_TABELA_VENDA "
                  "= b.CHAVE_TABELA) <> 1)")),
        QStringLiteral("0"));
    F_DadosCad()->fechar();
}

// One workstation of the test above, which starts it; disabled, so the suite never runs it on its own.
TEST_F(NFSeServidor, DISABLED_Estacao)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    const int tarefa = qEnvironmentVariable(kQuantos).toInt();
    if (tarefa == kEstacaoTomaRps) {
        for (int i = 0; i < kRpsPorEstacaoNFSe; ++i)
            saida.write(QByteArray::number(NFSe::getNrRPS(QStringLiteral("1"), true)) + '\n');
    } else {
        const RegistroNFSe registro = registroNFSeExemplo();
        for (int i = 0; i < kDocumentosPorEstacaoNFSe; ++i) {
            int chave = 0;
            ASSERT_TRUE(NFSe::Grava_NFSe(registro, chave));
            saida.write(QByteArray::number(chave) + '\n');
        }
    }
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

} // namespace
} // namespace pellurix::nfse::teste
