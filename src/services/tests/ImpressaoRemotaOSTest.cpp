/*
 * Sends the remote copy of a service order to a web base on a real database server and reads the
 * stored row back with SQL. The fixture puts doubles only at the printer list and the output, so
 * the copy takes the real path. The single test prints once with the server running and once with
 * it stopped, and expects the output both times.
 */
#include "services/forms/ImpressaoGraficaOS.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/BancoBaseWebTeste.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

class RemUmaImpressora : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("Escritorio") }; }
    QString padrao() const override { return QStringLiteral("Escritorio"); }
};

// Preview and print share one counter, so the test sees how many outputs happened but not which
// kind. imprimir counts and reports success in the same expression, as the value after ++ is above
// 0.
struct RemSaidaGravada : SaidaRelatorioGrafico {
    int& saidas;
    explicit RemSaidaGravada(int& s)
        : saidas(s)
    {
    }
    void visualizar(const RelatorioBandas&) override { ++saidas; }
    bool imprimir(const RelatorioBandas&) override { return ++saidas > 0; }
};

// A remote installation printing remotely, its web base on the test's own MariaDB server.
class ImpressaoRemotaOS : public BancoBaseWebTeste {
protected:
    void SetUp() override
    {
        BancoBaseWebTeste::SetUp();
        // When the base fixture is not ready, nothing below is installed or inserted.
        if (!pronto())
            return;
        sessao().bImpressaoRemota = true;
        // Leaves no double in place, so the copy goes to the server that the test queries
        // afterwards.
        definirBaseImpressaoRemota(nullptr);
        definirFonteImpressoras(std::make_unique<RemUmaImpressora>());
        impressorasEmUso() = {};
        definirSaidaRelatorioGrafico(std::make_unique<RemSaidaGravada>(saidas));
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, DESCONTO_TOTAL_VR, MAO_OBRA, VR_TOTAL_LIQUIDO) VALUES (9701, 'OS', "
            "'OS01-7', 1, 1, 1, 1, '2026-03-05', '14:30:00', 0, 80, 80)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (9701, ' ANA MARIA ')",
            "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, TIPO_ITEM, CODIGO_PRODUTO, CODIGO_SERVICO, "
            "DESCRICAO, QTDE, VALOR_UNITARIO) VALUES (9701, 1, 1, 'S', '000000001.98', 1, 'REVISAO', 1, 80)",
        });
    }
    void TearDown() override
    {
        // The double holds a reference to saidas, so it is removed while the fixture still exists.
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        definirBaseImpressaoRemota(nullptr);
        sessao().bImpressaoRemota = false;
        sessao().sInstalacaoRemota.clear();
        BancoBaseWebTeste::TearDown();
    }
    int saidas = 0;
};

TEST_F(ImpressaoRemotaOS, CopiaChegaNaBaseWebEFalhaNaoImpedeASaida)
{
    mensagens().responder(RespOK);
    ASSERT_TRUE(Imprime_OS_Grafico(9701, QStringLiteral("IMPRESSORA")));
    EXPECT_EQ(saidas, 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Seu documento acaba de|ser enviado para o QuoPrint")));
    // The file itself is binary, so only its first 4 bytes are fetched; the row comes back as one
    // text with tabs between the columns.
    const QStringList linhas = servidor.consultar(
        QStringLiteral("SELECT TIPO_DOC, NR_DOC, CLIENTE, VALOR, LEFT(ARQUIVO, 4), NOME_ARQUIVO FROM QUO_IMPRESSAO"));
    ASSERT_EQ(linhas.size(), 1) << servidor.erro().toStdString();
    // The client was stored as ' ANA MARIA ' and must arrive without the outer blanks, both in its
    // own column and inside the file name.
    EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("OS\tOS01-7\tANA MARIA\t80,00\t%PDF\tOS01_7_ANA_MARIA_")))
        << linhas.first().toStdString();

    // The base down: the question ("Cancelar" gives up), and the printout still goes.
    servidor.parar();
    mensagens().responder(RespSim);
    EXPECT_TRUE(Imprime_OS_Grafico(9701, QStringLiteral("TELA")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja tentar se conectar mais 5 vezes?")));
    // One output from the printer call and one from the preview.
    EXPECT_EQ(saidas, 2);
}

} // namespace
} // namespace pellurix
