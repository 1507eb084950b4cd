/*
 * Asks the user for one of three banks and reduces the answer to the three-digit code at the start
 * of the item's text. Seleciona_Portador drives a normal run: it builds the dialog, preselects,
 * executes it and reads the code only after acceptance. The pedido and escolherOpcao pair exposes
 * the same choice as data, so it can be answered by index instead of through the widgets.
 */
#include "finance/receivables_payables/boletos/forms/TF_SelecionaPortador.h"

#include "shared/dialogos/Botoes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_SelecionaPortador::TF_SelecionaPortador(QWidget* pai)
    : FormularioBase(QStringLiteral("F_SelecionaPortador"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Seleciona Banco (Portador)"));
    auto* grupo = new QGroupBox(QStringLiteral(" Banco (Portador) "), this);
    CB_Portador = new QComboBox(grupo);
    CB_Portador->setObjectName(QStringLiteral("CB_Portador"));
    // Each text must begin with its three-digit code, because preselection and result both cut it
    // with left(3). The order fixes the indices: 237 is 1.
    CB_Portador->addItems({ QStringLiteral("001 - Banco do Brasil"), QStringLiteral("237 - Banco Bradesco"),
        QStringLiteral("422 - Banco Safra") });
    (new QVBoxLayout(grupo))->addWidget(CB_Portador);

    BtnOK = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    Glifo_Se_Existir(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Se_Existir(BtnCancelar, QStringLiteral("Gen_Cancelar_ESC"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    CB_Portador->setFocus(Qt::OtherFocusReason);
}

void TF_SelecionaPortador::preseleciona(const QString& codigo)
{
    // Index 0 stands unless a code matches, so "999" or an empty code selects 001, while "422"
    // selects 2.
    int item = 0;
    for (int i = 0; i < CB_Portador->count(); ++i) {
        if (CB_Portador->itemText(i).left(3) == codigo) {
            item = i;
            break;
        }
    }
    CB_Portador->setCurrentIndex(item);
}

QString TF_SelecionaPortador::codigoEscolhido() const
{
    return CB_Portador->currentText().left(3);
}

PedidoEntrada TF_SelecionaPortador::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Escolha;
    p.formulario = objectName();
    p.titulo = windowTitle();
    // The combo's parent is the group box, whose title is read as a property because
    // parentWidget() returns a plain QWidget.
    p.rotulo = CB_Portador->parentWidget()->property("title").toString();
    for (int i = 0; i < CB_Portador->count(); ++i)
        p.opcoes << CB_Portador->itemText(i);
    p.indice = CB_Portador->currentIndex();
    return p;
}

void TF_SelecionaPortador::escolherOpcao(int indice)
{
    // The index counts in the order in which pedido lists the options.
    CB_Portador->setCurrentIndex(indice);
}

bool TF_SelecionaPortador::teclasProprias(QKeyEvent* evento)
{
    // F12 confirms, Esc cancels; Enter moves on to the next control.
    return teclasDeDialogo(evento, [this] { accept(); });
}

QString Seleciona_Portador(const QString& codigo)
{
    TF_SelecionaPortador dialogo;
    // The comparison is exact, so blanks around a stored code would otherwise select the first
    // bank.
    dialogo.preseleciona(codigo.trimmed());
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return {};
    return dialogo.codigoEscolhido();
}

} // namespace pellurix
