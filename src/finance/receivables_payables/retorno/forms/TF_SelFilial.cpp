/*
 * Asks for a branch in a modal dialog and returns its code as a number. The combo is filled in the
 * constructor and is the only place the choice is held: the user, or code working through the
 * input-dialog interface, changes its current item, and the code is parsed from that item's text
 * after the dialog is accepted.
 */
#include "finance/receivables_payables/retorno/forms/TF_SelFilial.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/Botoes.h"
#include "shared/forms/Controles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_SelFilial::TF_SelFilial(QWidget* pai)
    : FormularioBase(QStringLiteral("F_SelFilial"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Selecionar Filial"));
    cbFilial = new QComboBox(this);
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, cbFilial, false);

    BtnOK = new QPushButton(QStringLiteral("OK Enter"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    Glifo_Se_Existir(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Se_Existir(BtnCancelar, QStringLiteral("Gen_Cancelar_ESC"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Filial"), this));
    layout->addWidget(cbFilial);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    cbFilial->setFocus(Qt::OtherFocusReason);
}

std::optional<int> TF_SelFilial::filialEscolhida() const
{
    bool ok = false;
    // "001 - MATRIZ" gives "001" and so 1. A text without the separator is tried whole, and one
    // that is no number, as with an empty combo, gives nothing rather than branch 0.
    const int codigo = cbFilial->currentText().section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

PedidoEntrada TF_SelFilial::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Escolha;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = QStringLiteral("Filial");
    // The options keep the combo's order, so an index picked from this list can go straight to
    // escolherOpcao.
    for (int i = 0; i < cbFilial->count(); ++i)
        p.opcoes << cbFilial->itemText(i);
    p.indice = cbFilial->currentIndex();
    return p;
}

void TF_SelFilial::escolherOpcao(int indice)
{
    cbFilial->setCurrentIndex(indice);
}

bool TF_SelFilial::teclasProprias(QKeyEvent* evento)
{
    // F12 confirms as in every dialog, Esc cancels; Enter moves on to the next control and presses a button.
    return teclasDeDialogo(evento, [this] { accept(); });
}

std::optional<int> Seleciona_Filial_Retorno()
{
    TF_SelFilial dialogo;
    // Accepting does not guarantee a branch: with no readable item the caller gets the same empty
    // result as after a cancel.
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return std::nullopt;
    return dialogo.filialEscolhida();
}

} // namespace pellurix
