/*
 * Specialises TF_Escolha for the goods origin and the ICMS situation, taking the options from the
 * fiscal tables. Each function empties its output, runs its dialog and turns the chosen index into
 * a code.
 */
#include "shared/dialogos/TF_SituacaoTributaria.h"

#include "shared/fiscal/SituacaoTributaria.h"
#include "shared/fiscal/TabelasFiscais.h"

#include <QGroupBox>
#include <QPushButton>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral(u"Situação Tributária");

// Runs after the TF_Escolha constructor, which creates the buttons and gives them its own
// captions.
void legendas(TF_Escolha& escolha)
{
    escolha.BtnOK->setText(QStringLiteral("&OK - F12"));
    escolha.BtnCancelar->setText(QStringLiteral("Cancelar ESC"));
}
} // namespace

TF_OrigemMerc::TF_OrigemMerc(QWidget* pai)
    : TF_Escolha(QStringLiteral("F_OrigemMerc"), kTitulo, QStringLiteral(" Origem da Mercadoria "),
        Itens_Origem_Mercadoria(), pai)
{
    Grupo->setObjectName(QStringLiteral("C_OrigMerc"));
    legendas(*this);
}

TF_TribPeloICMSMerc::TF_TribPeloICMSMerc(QWidget* pai)
    : TF_Escolha(QStringLiteral("F_TribPeloICMSMerc"), kTitulo, QStringLiteral(u" Tributação pelo ICMS "),
        Itens_Tributacao_ICMS(), pai)
{
    Grupo->setObjectName(QStringLiteral("C_TribICMS"));
    legendas(*this);
}

void Escolhe_Origem_Mercadoria(QString& origem)
{
    origem.clear();
    TF_OrigemMerc dialogo;
    // The index itself is the origin digit, item 3 giving "3". The test for >= 0 keeps the
    // "nothing checked" value from becoming "-1".
    if (Executa_Dialogo(dialogo) == QDialog::Accepted && dialogo.itemEscolhido() >= 0)
        origem = QString::number(dialogo.itemEscolhido());
}

void Escolhe_CST_ICMS(QString& cst)
{
    cst.clear();
    TF_TribPeloICMSMerc dialogo;
    // Here the index is not the code, so CST_ICMS_Por_Indice translates it; its order must agree
    // with that of Itens_Tributacao_ICMS.
    if (Executa_Dialogo(dialogo) == QDialog::Accepted)
        cst = CST_ICMS_Por_Indice(dialogo.itemEscolhido());
}

} // namespace pellurix
