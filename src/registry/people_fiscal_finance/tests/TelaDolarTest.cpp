#include "registry/people_fiscal_finance/forms/TF_Dolar.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace pellurix {
namespace {

class TelaDolar : public BancoTeste { };

// A quotation typed on the register is stored; the look-up finds it; it is the latest, so it can be deleted.
TEST_F(TelaDolar, CotacaoIncluidaConsultadaEExcluida)
{
    TF_Dolar tela;
    EXPECT_TRUE(tela.BtnEditar->isHidden());
    tela.BtnNovoClick();
    tela.definirTexto(QStringLiteral("C_Cotacao"), QStringLiteral("5,1234"));
    tela.BtnGravarClick();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COTACAO FROM DOLAR")).toString(), QStringLiteral("5.1234"));
    EXPECT_EQ(tela.estado(), EstadoCadastro::Ocioso);
    TF_Cons_Dolar consulta;
    ASSERT_EQ(consulta.Grade->rowCount(), 1);
    EXPECT_EQ(consulta.Grade->item(0, 1)->text(), QStringLiteral("5,1234"));
    tela.carregar(consulta.chaveEscolhida());
    EXPECT_EQ(tela.texto(QStringLiteral("C_Cotacao")), QStringLiteral("5,1234"));
    mensagens().responder(RespSim);
    tela.BtnExcluirClick();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM DOLAR")).toString(), QStringLiteral("0"));
}

} // namespace
} // namespace pellurix
