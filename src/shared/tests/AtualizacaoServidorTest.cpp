#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/AvisoAguarde.h"
#include "testsupport/EstacoesServidor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace pellurix {
namespace {

inline constexpr AmbienteEstacao kAmbienteAtualizacao { "PELLURIX_ATUALIZACAO_ENDERECO", "PELLURIX_ATUALIZACAO_SENHA",
    "PELLURIX_ATUALIZACAO_LARGADA", "PELLURIX_ATUALIZACAO_SAIDA", "PELLURIX_ATUALIZACAO_BASE" };

class AtualizacaoServidor : public EstacoesServidor<BancoTeste, kAmbienteAtualizacao> {
protected:
    // Three steps after version `base`: two workstations applying them both would add a column twice.
    static std::vector<PassoAtualizacao> passos(int base)
    {
        const char* textos[] = {
            "ALTER TABLE FILIAIS ADD TESTE_ESTACAO INTEGER;",
            "UPDATE FILIAIS SET TESTE_ESTACAO = CODIGO;",
            "CREATE SEQUENCE GEN_TESTE_ESTACAO;",
        };
        std::vector<PassoAtualizacao> lista;
        for (const char* t : textos) {
            ++base;
            lista.push_back({ base, QStringLiteral("%1_teste.sql").arg(base), QString::fromLatin1(t) });
        }
        return lista;
    }
    static bool esperarArquivo(const QString& caminho)
    {
        QElapsedTimer espera;
        espera.start();
        while (!QFile::exists(caminho)) {
            if (espera.elapsed() > 120000)
                return false;
            QThread::msleep(20);
        }
        return true;
    }
};

// The first workstation holds the upgrade from its first step on; the second, started then, waits (its wait
// window says so, and is kept painted: the second's events go on being handled) and, once the first is done,
// finds the database upgraded and applies nothing.
TEST_F(AtualizacaoServidor, SegundaEstacaoAguardaAPrimeira)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    ASSERT_NO_FATAL_FAILURE(iniciarServidor());
    const int base = Versao_Estrutura_Banco();
    const QString saida = pasta(QStringLiteral("segunda.txt"));
    const QString aguardando = saida + QStringLiteral(".aguardando");
    std::unique_ptr<QProcess> segunda;
    bool segundaAguardou = false;
    const ResultadoAtualizacao r = Atualiza_Estrutura(passos(base), {}, [&](int versao) {
        if (versao != base + 1)
            return;
        segunda = estacao(QStringLiteral("DISABLED_Segunda"), saida, QString(), base);
        segundaAguardou = esperarArquivo(aguardando);
        QThread::msleep(1500); // the second waits this long at least
    });
    ASSERT_TRUE(segunda);
    EXPECT_TRUE(segundaAguardou) << "the second workstation never waited";
    EXPECT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.erro.toStdString();
    EXPECT_EQ(r.aplicados, 3);
    ASSERT_TRUE(segunda->waitForFinished(120000));
    EXPECT_EQ(segunda->exitCode(), 0);
    QFile resultado(saida);
    ASSERT_TRUE(resultado.open(QIODevice::ReadOnly));
    // situation, steps applied, waited, version seen; then how many turns of a 10 ms timer ran during the wait
    const QStringList campos = QString::fromLatin1(resultado.readAll()).split(QLatin1Char(' '));
    ASSERT_EQ(campos.size(), 5);
    EXPECT_EQ(campos.mid(0, 4).join(QLatin1Char(' ')),
        QStringLiteral("%1 0 1 %2").arg(int(ResultadoAtualizacao::EmDia)).arg(base + 3));
    EXPECT_GE(campos.at(4).toInt(), 20) << "the waiting workstation handled no events: its wait window was a black box";
    EXPECT_EQ(Versao_Estrutura_Banco(), base + 3);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT MIN(TESTE_ESTACAO) FROM FILIAIS")).toInt(), 1);
}

TEST_F(AtualizacaoServidor, DISABLED_Segunda)
{
    if (!conectarComoEstacao())
        GTEST_SKIP();
    const QString saida = qEnvironmentVariable(kAmbienteAtualizacao.saida);
    bool aguardando = false;
    definirAvisoAguarde(
        [&](const QString& texto) {
            if (!texto.startsWith(QStringLiteral("Outra estação está atualizando")))
                return;
            aguardando = true;
            QFile sinal(saida + QStringLiteral(".aguardando"));
            sinal.open(QIODevice::WriteOnly);
        },
        [&] { aguardando = false; });
    // What would repaint the wait window runs only when events are handled during the wait.
    int eventosNaEspera = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { eventosNaEspera += aguardando ? 1 : 0; });
    relogio.start(10);
    const ResultadoAtualizacao r
        = Atualiza_Estrutura(passos(qEnvironmentVariableIntValue(kAmbienteAtualizacao.quantos)));
    QFile resultado(saida);
    ASSERT_TRUE(resultado.open(QIODevice::WriteOnly));
    resultado.write(QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(int(r.situacao))
                        .arg(r.aplicados)
                        .arg(int(r.aguardou))
                        .arg(r.versaoBanco)
                        .arg(eventosNaEspera)
                        .toLatin1());
}

} // namespace
} // namespace pellurix
