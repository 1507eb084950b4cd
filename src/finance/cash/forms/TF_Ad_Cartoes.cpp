/*
 * Adapts the generic record screen to card administrators, giving the fee and days fields starting
 * values and filtering the days when the field is left. It also describes the matching look-up,
 * with its query, columns and search rule, and registers it under a name.
 */
#include "finance/cash/forms/TF_Ad_Cartoes.h"

#include "finance/cash/LotesCartao.h"
#include "shared/forms/TF_ConsultaCadastro.h"

#include <QLineEdit>

namespace pellurix {

TF_Ad_Cartoes::TF_Ad_Cartoes(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_Administradoras_Cartao(), pai)
{
    // The cast gives null if the control is absent or not a line edit, and the connection is then
    // skipped.
    if (auto* dias = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_Dias"))))
        connect(dias, &QLineEdit::editingFinished, this, &TF_Ad_Cartoes::C_DiasExit);
    // The base constructor cannot reach this class's override, so the starting values are set by
    // this call.
    LimpaCampos();
}

void TF_Ad_Cartoes::LimpaCampos()
{
    // The base runs first so that its clearing does not wipe the two values set below.
    TF_CadastroPadrao::LimpaCampos();
    definirTexto(QStringLiteral("C_Taxa"), QStringLiteral("0,00"));
    definirTexto(QStringLiteral("C_Dias"), QStringLiteral("0"));
}

void TF_Ad_Cartoes::C_DiasExit()
{
    definirTexto(QStringLiteral("C_Dias"), Somente_Digitos_Dias(texto(QStringLiteral("C_Dias"))));
}

void registrarConsultaAdministradoras()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_Ad_Cart");
    d.titulo = QStringLiteral("Consultar administradoras de cartões (F_Cons_Ad_Cart)");
    d.sql = QStringLiteral("select * from AD_CART order by NOME");
    d.prefixo = QStringLiteral("TabAd_CartCons");
    d.colunas
        = { { QStringLiteral("CODIGO"), QStringLiteral("Código") }, { QStringLiteral("NOME"), QStringLiteral("Nome") },
              { QStringLiteral("TAXA_ADM"), QStringLiteral("Taxa Administ."), 2 },
              { QStringLiteral("DIAS_PARA_REPASSE"), QStringLiteral("Dias p/ Repasse") } };
    d.busca.regra = RegraBusca::CodigoOuNome;
    d.busca.colunaCodigo = QStringLiteral("CODIGO");
    d.busca.colunaNome = QStringLiteral("NOME");
    d.rotuloBusca = QStringLiteral("Consultar administradoras :");
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_Ad_Cart"), d);
}

} // namespace pellurix
