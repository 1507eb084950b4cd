/*
 * Asks for an amount in a single large field and hands it back as the text typed, without
 * converting it to a number. Digita_Valor creates the dialog, replaces the constructor's title,
 * sets the prompt and position, runs it and reads C_Valor directly. Confirming by button or
 * through teclasProprias ends in accept().
 */
#include "shared/dialogos/TF_Valor.h"

#include "shared/dialogos/Botoes.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/forms/Aparencia.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_Valor::TF_Valor(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Valor"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Sangria (F_Valor)"));
    resize(449, 229);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    C_Valor = new TEditRegras(this);
    C_Valor->setObjectName(QStringLiteral("C_Valor"));
    // The limit counts the sign and the comma too: "-12345,67" already fills all nine places.
    C_Valor->setMaxLength(9);
    C_Valor->definirFiltro(&Filtro_Caractere_Valor);
    QFont fonte(QStringLiteral("AvantGarde Bk BT"));
    // The size is in pixels, so it does not follow the screen's DPI as a point size would.
    fonte.setPixelSize(60);
    fonte.setBold(true);
    C_Valor->setFont(fonte);
    C_Valor->setStyleSheet(QStringLiteral("background-color: black; color: lime;"));

    BtnOK = new QPushButton(QStringLiteral("Confirmar F12"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    Glifo_Se_Existir(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Se_Existir(BtnCancelar, QStringLiteral("Gen_Cancelar_ESC"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(C_Valor);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
}

// The field's content is not reported: inicial keeps its default, and the prompt goes out as
// rotulo.
PedidoEntrada TF_Valor::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Valor;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = Label1->text();
    return p;
}

QWidget* TF_Valor::campoDigitacao()
{
    return C_Valor;
}

bool TF_Valor::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { accept(); });
}

// The base class handles the event first; focus is then put on the field so that typing can start
// at once.
void TF_Valor::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    C_Valor->setFocus(Qt::OtherFocusReason);
}

void Digita_Valor(const QString& titulo, const QString& rotulo, int esquerda, int topo, QString& resultado)
{
    // Emptied before the dialog runs, so an empty result means either a cancel or a confirmation
    // with nothing typed.
    resultado.clear();
    TF_Valor dialogo;
    // One coordinate other than 0 is enough: 0 and 120 place the window at the left edge, 120
    // down. The position 0, 0 cannot be requested, as it stands for "not given".
    if (esquerda != 0 || topo != 0)
        dialogo.move(esquerda, topo);
    dialogo.setWindowTitle(titulo);
    dialogo.Label1->setText(rotulo);
    if (Executa_Dialogo(dialogo) == QDialog::Accepted)
        resultado = dialogo.C_Valor->text();
}

} // namespace pellurix
