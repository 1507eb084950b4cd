#include "registry/products/forms/TF_LeituraCodBarras.h"
#include "registry/products/forms/TF_MudaFrete.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/documentos/Gtin.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QLineEdit>
#include <functional>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

class EnterNosCampos : public BancoTeste {
protected:
    // The field its window would give the keys to (windows are not activated offscreen).
    static bool temFoco(const QWidget* campo) { return campo->window()->focusWidget() == campo; }
    // Types into the field as the user does and presses Enter there.
    static void enter(QLineEdit* campo, const QString& texto)
    {
        ASSERT_NE(campo, nullptr);
        campo->setText(texto);
        campo->setFocus();
        ASSERT_TRUE(temFoco(campo));
        EntradasRoteirizadas::enviarTecla(campo, Qt::Key_Return);
    }
    // The look-ups opened since the last call.
    QStringList consultasAbertas()
    {
        QStringList abertas;
        for (const auto& r : consultas().registros())
            abertas << r.pedido.formulario;
        consultas().limpar();
        return abertas;
    }
};

// Enter in a code field of the product register runs its look-up, then moves on.
TEST_F(EnterNosCampos, ProdutosAbreAConsultaDoCampo)
{
    const struct {
        const char* campo;
        bool editando;
        const char* digitado;
        const char* consulta; // nullptr: none
    } casos[] = {
        { "C_Cod", false, "", "TF_Cons_Produtos_PC" },
        { "C_Cod", true, "", nullptr }, // while editing the code is typed, not looked up
        { "C_CodigoMercosul", true, "", "TF_Cons_NCM" },
        { "C_CodigoMercosul", true, "96081000", nullptr },
        { "C_Grupo", true, "99", "TF_Cons_GruposDeProdutos" },
        { "C_Grupo", true, "1", nullptr },
        { "C_Forn", true, "99999", "TF_Cons_Fornece" },
    };
    executarSql({ "UPDATE OR INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('96081000', 1, 'CANETAS') MATCHING (COD_NCM)" });
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " '" + c.digitado + "'");
        TF_Produtos tela;
        tela.show();
        if (c.editando)
            tela.BtnNovoClick();
        auto* campo = tela.findChild<QLineEdit*>(t(c.campo));
        if (c.consulta)
            consultas().cancelar();
        enter(campo, t(c.digitado));
        EXPECT_EQ(consultasAbertas(), c.consulta ? QStringList { t(c.consulta) } : QStringList {});
        EXPECT_FALSE(temFoco(campo)) << "Enter moves on";
    }
}

// Enter in the quick search edits the product listed; a bad barcode keeps Enter in its field.
TEST_F(EnterNosCampos, ProdutosBuscaRapidaECodigoDeBarras)
{
    TF_Produtos tela;
    tela.show();
    tela.carregar(t("000000002.75"));
    const QString nome = tela.findChild<QLineEdit*>(t("C_Nome"))->text();
    ASSERT_FALSE(nome.isEmpty());
    enter(tela.C_ConsultarRapido, nome);
    EXPECT_FALSE(tela.sModoEdicao().isEmpty());
    EXPECT_TRUE(temFoco(tela.findChild<QLineEdit*>(t("C_Nome"))));
    tela.BtnCancelarClick();

    tela.BtnNovoClick();
    auto* barras = tela.findChild<QLineEdit*>(t("C_CodBarra"));
    const QString valido = Calcula_Digito_GTIN13(t("789100000001"));
    QString invalido = valido;
    invalido.back() = QLatin1Char(invalido.back() == QLatin1Char('0') ? '1' : '0');
    mensagens().responder(RespOK);
    enter(barras, invalido);
    EXPECT_TRUE(mensagens().exibiu(t("Código de Barras inválido")));
    EXPECT_TRUE(temFoco(barras));
    mensagens().limpar();
    enter(barras, valido);
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_FALSE(temFoco(barras));
}

// The freight change: Enter on a code that is none opens its look-up (the name of the code before does not
// count), on a known code it moves on.
TEST_F(EnterNosCampos, MudaFreteConsultaCodigoDesconhecido)
{
    TF_MudaFrete tela;
    tela.show();
    const struct {
        QLineEdit* campo;
        const char* consulta;
    } casos[] = { { tela.C_Grupo, "TF_Cons_GruposDeProdutos" }, { tela.C_ForFinal, "TF_Cons_Fornece" },
        { tela.C_Preco, "TF_Cons_GruposDePreco" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.consulta);
        const QString conhecido = c.campo->text();
        ASSERT_FALSE(conhecido.isEmpty());
        consultas().cancelar();
        enter(c.campo, t("99999"));
        EXPECT_EQ(consultasAbertas(), QStringList { t(c.consulta) });
        enter(c.campo, conhecido);
        EXPECT_EQ(consultasAbertas(), QStringList {});
        EXPECT_FALSE(temFoco(c.campo));
    }
}

// The reader sends the digits and Enter: that confirms; Enter on a blank box waits.
TEST_F(EnterNosCampos, LeituraDeCodigoDeBarrasConfirmaComLeitura)
{
    TF_LeituraCodBarras dialogo;
    dialogo.show();
    enter(dialogo.C_CodigoBarras, {});
    EXPECT_TRUE(dialogo.isVisible());
    enter(dialogo.C_CodigoBarras, t("7891000000011"));
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

} // namespace
} // namespace pellurix
