#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/EstacoesServidor.h"

#include <QSet>
#include <csignal>

namespace pellurix::nfe {
namespace {

constexpr int kNFsPorHospede = 50;
constexpr int kEstoqueHospedes = 1000;

// One workstation on the current NF-e screen's services, the other on the previous screen's: both save through
// their own "Gravar F12" road into one series.
class GravacaoDuasFamilias : public EstacoesServidor<BaseGravacaoNF> {
protected:
    void prepararServidorFamilias()
    {
        iniciarServidor();
        prepararDadosEntrada();
        prepararDadosGravacao();
        executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 1000 WHERE CODIGO = 'PR'" });
        ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("90"), QStringLiteral("N"));
    }
    // The saves of one workstation, each from the number the form showed when it opened (1); the keys and
    // numbers stored go to the output file.
    void gravarComo(ServicosEntradaNF& servicos)
    {
        ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas famílias";
        trocarMensagens(std::make_unique<BalconistaDuasFamilias>());
        plataforma::fixarRelogio(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
        QFile saida(qEnvironmentVariable(kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        for (int i = 0; i < 2 * kNFsPorHospede * kNFsPorHospede; ++i)
            mensagens().responder(RespOK); // the notices of numbers taken meanwhile
        for (int i = 0; i < kNFsPorHospede; ++i) {
            NotaEntrada nota = notaExemplo();
            nota.politica = servicos.politica();
            nota.cab.numeroNF = QStringLiteral("1");
            ASSERT_TRUE(servicos.gravarNF(nota));
            saida.write(QStringLiteral("%1 %2\n")
                            .arg(nota.chaveVendaNFe)
                            .arg(valor("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?", { nota.chaveVendaNFe }))
                            .toLatin1());
            saida.flush();
        }
        mensagens().limpar();
        plataforma::fixarRelogio({});
        F_DadosCad()->fechar();
    }

    // The clerk: yes to waiting for the other workstation and to trying again; the queued answers for the rest.
    class BalconistaDuasFamilias : public MensagensRoteirizadas {
    public:
        int exibir(const PedidoMensagem& pedido) override
        {
            if (pedido.texto.contains(QStringLiteral("Tentar novamente gravar a NF"))
                || pedido.texto.contains(QStringLiteral("Continuar aguardando")))
                return RespSim;
            return MensagensRoteirizadas::exibir(pedido);
        }
    };
};

TEST_F(GravacaoDuasFamilias, CadaTelaGravaCinquentaNFs)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidorFamilias();
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (const char* caso : { "DISABLED_EstacaoAtual", "DISABLED_EstacaoLegada" }) {
        estacoes.push_back(estacao(QLatin1String(caso), pasta(QLatin1String(caso) + QStringLiteral(".txt")), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(300000)) << "a workstation did not finish";
        EXPECT_EQ(e->exitCode(), 0);
    }
    QSet<QString> chaves;
    QSet<QString> numeros;
    for (const char* caso : { "DISABLED_EstacaoAtual", "DISABLED_EstacaoLegada" }) {
        QFile saida(pasta(QLatin1String(caso) + QStringLiteral(".txt")));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : saida.readAll().split('\n'))
            if (!linha.trimmed().isEmpty()) {
                chaves.insert(QString::fromLatin1(linha.split(' ').value(0)));
                numeros.insert(QString::fromLatin1(linha.trimmed().split(' ').value(1)));
            }
    }
    EXPECT_EQ(chaves.size(), 2 * kNFsPorHospede) << "a key was stored twice";
    EXPECT_EQ(numeros.size(), 2 * kNFsPorHospede) << "a number was stored twice";
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT NR_NF) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"),
        QString::number(2 * kNFsPorHospede));
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT NUMERO_DUPLIC) FROM DUP_REC"), QString::number(2 * 2 * kNFsPorHospede));
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"),
        QString::number(kEstoqueHospedes - 2 * 2 * kNFsPorHospede));
    EXPECT_EQ(valor("SELECT ANDA_GRAVACAO_PEDORC_HIST FROM FLAGS WHERE ORDEM = 1"), QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

// The previous screen's workstation killed at an arbitrary moment of its saves: every NF stored is whole, the
// stock moved for those alone, and the next save goes through.
TEST_F(GravacaoDuasFamilias, TelaAnteriorMortaNoMeioNaoDeixaMeiaNF)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidorFamilias();
    const QString saida = pasta(QStringLiteral("sem_fim.txt"));
    auto morta = estacao(QStringLiteral("DISABLED_EstacaoLegada"), saida, {});
    ASSERT_TRUE(morta->waitForStarted(10000));
    QElapsedTimer espera;
    espera.start();
    const auto gravadas = [&] {
        QFile f(saida);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    };
    while (gravadas() < 3 && espera.elapsed() < 60000 && morta->state() == QProcess::Running)
        QThread::msleep(5);
    ASSERT_GE(gravadas(), 3) << "the workstation saved nothing";
    QThread::msleep(40); // inside the next save
    ASSERT_EQ(::kill(pid_t(morta->processId()), SIGKILL), 0);
    ASSERT_TRUE(morta->waitForFinished(10000));
    // A fresh connection, and first the next save: it waits for the lock until the server has finished with the
    // dead workstation's work (a commit it had already sent may still land).
    F_DadosCad()->fechar();
    conectar(servidor.endereco(arquivo), servidor.senha());
    plataforma::fixarRelogio(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
    ServicosEntradaLegado servicos;
    NotaEntrada nota = notaExemplo();
    nota.politica = servicos.politica();
    nota.cab.numeroNF = QStringLiteral("1000");
    EXPECT_TRUE(servicos.gravarNF(nota));
    plataforma::fixarRelogio({});
    EXPECT_EQ(valor("SELECT ANDA_GRAVACAO_PEDORC_HIST FROM FLAGS WHERE ORDEM = 1"), QStringLiteral("LIBERADO"));

    const int notas = valor("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'").toInt();
    EXPECT_GE(notas, 4);
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM VEN_BASIC B WHERE B.TIPO_DOC = 'NF' AND ((SELECT COUNT(*) FROM VEN_NF N WHERE "
              "N.CHAVE_TABELA = B.CHAVE_TABELA) <> 1 OR (SELECT COUNT(*) FROM VEN_ITENS I WHERE I.CHAVE_TABELA = "
              "B.CHAVE_TABELA) <> 2 OR (SELECT COUNT(*) FROM VEN_PLANO P WHERE P.CHAVE_TABELA = B.CHAVE_TABELA) "
              "<> 3 OR (SELECT COUNT(*) FROM DUP_REC D WHERE D.CHAVE_TABELA_VENDA = B.CHAVE_TABELA) <> 2)"),
        QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_ITENS"), QString::number(2 * notas));
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"),
        QString::number(kEstoqueHospedes - 2 * notas));
    F_DadosCad()->fechar();
}

TEST_F(GravacaoDuasFamilias, DISABLED_EstacaoAtual)
{
    ServicosEmissaoNF servicos;
    gravarComo(servicos);
}

TEST_F(GravacaoDuasFamilias, DISABLED_EstacaoLegada)
{
    ServicosEntradaLegado servicos;
    gravarComo(servicos);
}

} // namespace
} // namespace pellurix::nfe
