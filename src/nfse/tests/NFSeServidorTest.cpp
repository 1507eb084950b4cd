#include "dfe/nfse/componente/DfxNFSeX.h"
#include "nfse/tests/NFSeTeste.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "testsupport/OutraEstacao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/EstacoesServidor.h"

#include <QFileInfo>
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

// Where workstation A of the test below stops with the municipality's answer in hand, before storing it.
::pellurix::teste::Encontro comResposta(const QString& saida)
{
    return ::pellurix::teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("com-resposta")));
}

// The municipality cancelled the NFS-e; while workstation A stores its answer another workstation writes the same
// record and commits: A's unit loses the conflict, runs again and stores the cancellation; no database text reaches
// its user (the note is cancelled there whatever the database did).
TEST_F(NFSeServidor, CancelamentoGuardadoMesmoQuandoPerdeUmConflito)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    ASSERT_FALSE(HasFailure());
    configurarNFSe("NFSE_AMBIENTE", QStringLiteral("1"));
    configurarNFSe("NFSE_SERIE", QStringLiteral("8"));
    const int chave = gravarNFSe(registroNFSeExemplo());
    ASSERT_GT(chave, 0);

    const QString saida = pasta(QStringLiteral("a.txt"));
    auto a = estacao(QStringLiteral("DISABLED_EstacaoGuardaCancelamento"), saida, {}, chave);
    ASSERT_TRUE(comResposta(saida).esperarChegada(*a)) << "workstation A never had its answer";
    std::optional<UnidadeDeTrabalho> outra(std::in_place);
    AlteraRegistro(QStringLiteral("VEN_NFS_T1"), QStringLiteral("RET_LOG_T1C50"), QStringLiteral("outra estação"),
        Condicao(QStringLiteral("where CHAVE_TABELA_T1C1 = ?"), { chave }), *outra);
    comResposta(saida).liberar();
    QThread::msleep(1500); // A writes the record and waits on the held row
    outra->commit();
    ASSERT_TRUE(a->waitForFinished(60000));

    const QString resposta = ::pellurix::teste::lerResposta(saida);
    EXPECT_TRUE(resposta.startsWith(QStringLiteral("1"))) << resposta.toStdString();
    for (const char* bruto : { "deadlock", "update conflicts", "lock conflict" })
        EXPECT_FALSE(resposta.contains(QLatin1String(bruto), Qt::CaseInsensitive)) << resposta.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT STATUS_T1C44 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { chave }),
        QStringLiteral("C"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }),
        QStringLiteral("S"));
    F_DadosCad()->fechar();
}

// Workstation A of the test above: the municipality's answer that the note is cancelled, then stored.
TEST_F(NFSeServidor, DISABLED_EstacaoGuardaCancelamento)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste do cancelamento";
    trocarMensagens(std::make_unique<::pellurix::teste::MensagensRespondidas>(RespOK));
    const QString saida = qEnvironmentVariable(kSaida);
    const int chave = qEnvironmentVariableIntValue(kQuantos);
    dfe::nfse::TDfxNFSeX componente;
    componente.WebService().CancelaNFSe.Erros.New().Codigo = QStringLiteral("E079"); // already cancelled there
    comResposta(saida).chegarEEsperar();
    QString codigo;
    const bool gravado = NFSe::Trata_Retorno(componente, chave, QStringLiteral("CANCELAMENTO"), codigo);
    ::pellurix::teste::gravarResposta(saida, gravado ? QStringLiteral("1") : QStringLiteral("0"), mensagens());
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix::nfse::teste
