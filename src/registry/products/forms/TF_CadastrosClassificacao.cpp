/*
 * Binds the product classification registers to their declarations and gives the main menu an
 * opener for each screen of the product registry. The classification forms add no behaviour: each
 * constructor passes its declaration to TF_CadastroPadrao, which does the work.
 * registrarTelasProdutos calls the given function with a target name and a callable, so no form is
 * built until the menu runs that callable.
 */
#include "registry/products/forms/TF_CadastrosClassificacao.h"

#include "registry/products/CadastrosClassificacao.h"
#include "registry/products/forms/TF_Etiquetas.h"
#include "registry/products/forms/TF_NCM.h"
#include "registry/products/forms/TF_NCM_CodBarras.h"
#include "registry/products/forms/TF_Produtos.h"
#include "registry/products/forms/TF_Produtos_CodigoBarras.h"
#include "registry/products/forms/TF_SubProduto.h"
#include "shared/forms/Formularios.h"
#include "shared/seguranca/Acesso.h"

#include <QPointer>

namespace pellurix {

TF_GruposDeProdutos::TF_GruposDeProdutos(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_GruposDeProdutos(), pai)
{
}

TF_SubGruposDeProd::TF_SubGruposDeProd(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_SubGruposDeProd(), pai)
{
}

TF_Medidas::TF_Medidas(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_Medidas(), pai)
{
}

TF_GrupoDeComissao::TF_GrupoDeComissao(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_GrupoDeComissao(), pai)
{
}

TF_GrupoDePrecos::TF_GrupoDePrecos(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_GrupoDePrecos(), pai)
{
}

void registrarTelasProdutos(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    // The text is the target by which the menu finds the screen, so it has to match the menu's own
    // entry; the template argument alone decides which form opens.
    registrar(QStringLiteral("TF_GruposDeProdutos"), Abridor_Formulario<TF_GruposDeProdutos>());
    registrar(QStringLiteral("TF_SubGruposDeProd"), Abridor_Formulario<TF_SubGruposDeProd>());
    registrar(QStringLiteral("TF_Medidas"), Abridor_Formulario<TF_Medidas>());
    registrar(QStringLiteral("TF_GrupoDeComissao"), Abridor_Formulario<TF_GrupoDeComissao>());
    registrar(QStringLiteral("TF_NCM"), Abridor_Formulario<TF_NCM>());
    registrar(QStringLiteral("TF_Produtos"), Abridor_Formulario<TF_Produtos>());
    registrar(QStringLiteral("TF_SubProduto"), Abridor_Formulario<TF_SubProduto>());
    registrar(QStringLiteral("TF_NCM_CodBarras"), Abridor_Formulario<TF_NCM_CodBarras>());
    // The plain opener is captured and wrapped, so the right is asked at each opening and not once
    // at registration. When it is refused, the form is not created.
    registrar(QStringLiteral("TF_Produtos_CodigoBarras"), [abrir = Abridor_Formulario<TF_Produtos_CodigoBarras>()] {
        if (Verifica_Acesso(QStringLiteral("PRO_BARRAS"), true))
            abrir();
    });
    // The menu opens this register without a right; nobody may browse price groups without GPC_CONS.
    registrar(QStringLiteral("TF_GrupoDePrecos"), [abrir = Abridor_Formulario<TF_GrupoDePrecos>()] {
        if (Verifica_Acesso(QStringLiteral("GPC_CONS"), true))
            abrir();
    });
}

} // namespace pellurix
