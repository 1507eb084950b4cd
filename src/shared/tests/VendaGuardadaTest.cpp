#include "shared/vendas/VendaGuardada.h"

#include "shared/data/TransacaoAvulsa.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/OutraConexao.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

class VendaGuardadaBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VERSAO) VALUES "
                      "(8301, 'OS', 'OS01-1', 1, 'A', 0)" });
    }
};

// Another workstation holds the header past this one's lock wait, then saves it: the wait ends in the server's
// time-out, and the header is taken again as the other left it; the document is never told deleted.
TEST_F(VendaGuardadaBanco, CabecalhoPresoPorOutraEstacaoETomadoComoElaODeixou)
{
    const teste::OutraConexaoSegura outra(caminhoBanco(),
        QStringLiteral("UPDATE VEN_BASIC SET VERSAO = VERSAO + 1 WHERE CHAVE_TABELA = 8301"),
        std::chrono::milliseconds(1500));
    TransacaoAvulsa unidade(1);
    try {
        const VendaGuardada guardada = Trava_Venda_Guardada(unidade.transacao(), 8301, MudancaVenda::AlterarDados);
        EXPECT_EQ(guardada.versao, 1);
        EXPECT_EQ(guardada.numero, QStringLiteral("OS01-1"));
    } catch (const VendaRecusada& recusa) {
        ADD_FAILURE() << recusa.what();
    }
    EXPECT_TRUE(outra.erro().isEmpty()) << outra.erro().toStdString();
}

} // namespace
} // namespace pellurix
