#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>

namespace pellurix {
namespace {

QString t(const char* s)
{
    return QString::fromUtf8(s);
}

class TelaClientes : public BancoTeste { };

TEST_F(TelaClientes, NovoClienteCnpjPainelDeEnderecoEGravacao)
{
    // Demo rights: the logged user may do everything.
    TF_Clientes tela;
    tela.show();
    tela.BtnNovoClick();
    ASSERT_EQ(tela.estado(), EstadoCadastro::Editando);
    EXPECT_EQ(tela.modo(), t("INSERCAO"));
    tela.edit(t("C_CPF_CGC"))->setText(t("12abc34501de35"));
    tela.C_CPF_CGCExit();
    EXPECT_EQ(tela.sTipoPessoa, t("J"));
    EXPECT_TRUE(tela.cbIsentoIE->isVisible());
    EXPECT_EQ(tela.edit(t("C_CPF_CGC"))->text(), t("12.ABC.345/01DE-35"));
    tela.edit(t("C_CPF_CGC"))->setText(t("52998224725"));
    tela.C_CPF_CGCExit();
    EXPECT_EQ(tela.sTipoPessoa, t("F"));
    EXPECT_FALSE(tela.cbIsentoIE->isVisible());

    // Choosing resale without a state registration falls back to the final consumer.
    mensagens().responder(RespOK);
    tela.cbIndFinal->setCurrentIndex(0);
    emit tela.cbIndFinal->activated(0);
    EXPECT_EQ(tela.cbIndFinal->currentIndex(), 1);

    tela.edit(t("C_Nome"))->setText(t("FULANO DE TAL"));
    tela.edit(t("C_Endereco"))->setText(t("RUA 1"));
    tela.edit(t("C_CodigoCidade"))->setText(t("5300108"));
    tela.BtnGravarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
    const QString codigo = tela.texto(t("C_Codigo"));
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_EQ(Codigo_Cliente_Retorno(), codigo);
    // The delivery address followed the main one without a question.
    EXPECT_EQ(Consulta_Valor_SQL(t("select ENTR_ENDERECO from CLIENTES where CODIGO_CLIENTE = ?"), { codigo.toInt() })
                  .toString(),
        t("RUA 1"));

    // Code 1 is refused before any right is asked.
    tela.Navegar(1);
    mensagens().responder({ RespOK, RespOK });
    tela.BtnEditarClick();
    tela.BtnExcluirClick();
    EXPECT_TRUE(mensagens().exibiu(t("é default (padrão) do sistema")));
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
}

} // namespace
} // namespace pellurix
