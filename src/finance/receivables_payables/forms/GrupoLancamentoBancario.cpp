/*
 * Builds the bank entry group of a settlement and hands its contents over as one
 * LancamentoBancarioBaixa. The combos are filled from the database once, at construction. Leaving
 * the cash account field looks up the account's name, which also becomes the history text.
 */
#include "finance/receivables_payables/forms/GrupoLancamentoBancario.h"

#include "finance/receivables_payables/forms/CamposBaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlQuery>

namespace pellurix {

GrupoLancamentoBancario::GrupoLancamentoBancario(QWidget* pai)
    : QGroupBox(QStringLiteral("Lançamento Bancário"), pai)
{
    setObjectName(QStringLiteral("GB_LactoBancario"));
    C_Conta_Banc = new QComboBox(this);
    C_Conta_Banc->setObjectName(QStringLiteral("C_Conta_Banc"));
    QSqlQuery contas = Executa_Select(QStringLiteral(" select * from cta_ban "));
    while (contas.next())
        C_Conta_Banc->addItem(contas.value(QStringLiteral("NUMERO_CONTA")).toString().trimmed());
    // Clears the selection Qt makes when the first item is added, so the account has to be chosen.
    C_Conta_Banc->setCurrentIndex(-1);
    cbFilial = new QComboBox(this);
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, cbFilial, false);
    C_NrDocBanc = Campo_Baixa("C_NrDocBanc", this);
    C_NrDocBanc->setMaxLength(12);
    Maiusculas_Ao_Digitar(C_NrDocBanc);
    C_Conta_Caixa = Campo_Baixa("C_Conta_Caixa", this);
    C_NomeConta = Campo_Baixa("C_NomeConta", this, true);
    C_Historico = Campo_Baixa("C_Historico", this);
    C_Historico->setMaxLength(60);
    Maiusculas_Ao_Digitar(C_Historico);
    auto* campos = new QFormLayout(this);
    campos->addRow(QStringLiteral("Conta bancária"), C_Conta_Banc);
    campos->addRow(QStringLiteral("Filial"), cbFilial);
    campos->addRow(QStringLiteral("Nr. documento"), C_NrDocBanc);
    auto* linhaConta = new QHBoxLayout;
    linhaConta->addWidget(C_Conta_Caixa);
    linhaConta->addWidget(C_NomeConta);
    campos->addRow(QStringLiteral("Conta caixa"), linhaConta);
    campos->addRow(QStringLiteral("Histórico"), C_Historico);
    connect(C_Conta_Caixa, &QLineEdit::editingFinished, this, &GrupoLancamentoBancario::C_Conta_CaixaExit);
}

// Returns the texts as they stand in the fields, neither trimmed nor checked.
LancamentoBancarioBaixa GrupoLancamentoBancario::lancamento() const
{
    return { C_Conta_Banc->currentText(), cbFilial->currentText(), C_NrDocBanc->text(), C_Conta_Caixa->text(),
        C_Historico->text() };
}

void GrupoLancamentoBancario::C_Conta_CaixaExit()
{
    C_NomeConta->setText(Nome_Da_Conta_Caixa(C_Conta_Caixa->text()));
    // The history is replaced each time, even if the user had typed one; an account without a name
    // empties both fields.
    C_Historico->setText(C_NomeConta->text());
}

// Opens the account consultation only when the number present has no name. A result of 0 keeps the
// typed number.
void GrupoLancamentoBancario::C_Conta_CaixaEnter()
{
    C_Conta_CaixaExit();
    if (!C_NomeConta->text().isEmpty())
        return;
    const int conta = Consulta_Conta_Caixa(0);
    if (conta != 0)
        C_Conta_Caixa->setText(QString::number(conta));
    // setText does not emit editingFinished, so the name and history of the chosen account are
    // filled by this explicit call.
    C_Conta_CaixaExit();
}

} // namespace pellurix
