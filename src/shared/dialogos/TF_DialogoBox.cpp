/*
 * Builds and runs a one-field text dialog whose editing rules are chosen per call.
 * Executa_DialogoBox creates the dialog on the stack, configurar turns its arguments into length,
 * case, mask and echo settings, and texto() is read after the dialog closes but before it is
 * destroyed. The field C_TextoDig is the state they share: the CPF/CNPJ radio group replaces its
 * mask, and pedido() reports its text with the captions.
 */
#include "shared/dialogos/TF_DialogoBox.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/Botoes.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/documentos/CpfCnpj.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pellurix {

TF_DialogoBox::TF_DialogoBox(QWidget* pai)
    : FormularioBase(QStringLiteral("F_DialogoBox"), QStringLiteral("CADASTRO"), pai)
{
    resize(790, 307);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(230, 230, 255));
    setPalette(p);
    setAutoFillBackground(true);

    Lcaption = new QLabel(this);
    Lcaption->setObjectName(QStringLiteral("Lcaption"));
    Lcaption->setAlignment(Qt::AlignCenter);
    QFont fonteTitulo(QStringLiteral("Arial"));
    fonteTitulo.setPixelSize(20);
    Lcaption->setFont(fonteTitulo);
    Lcaption->setStyleSheet(QStringLiteral("color: blue;"));

    LDinamico = new QLabel(this);
    LDinamico->setObjectName(QStringLiteral("LDinamico"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(15);
    LDinamico->setFont(fonte);

    C_TextoDig = new TEditRegras(this);
    C_TextoDig->setObjectName(QStringLiteral("C_TextoDig"));
    C_TextoDig->setFont(fonte);

    rg1 = new QGroupBox(QStringLiteral("O que deseja informar?"), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1Cpf = new QRadioButton(QStringLiteral("CPF"), rg1);
    rg1Cnpj = new QRadioButton(QStringLiteral("CNPJ"), rg1);
    rg1Cpf->setChecked(true);
    // The ids 0 and 1 are what rg1Click receives, and pedido() reports the same numbers as the
    // index.
    auto* grupo = new QButtonGroup(rg1);
    grupo->addButton(rg1Cpf, 0);
    grupo->addButton(rg1Cnpj, 1);
    auto* linhaRadio = new QHBoxLayout(rg1);
    linhaRadio->addWidget(rg1Cpf);
    linhaRadio->addWidget(rg1Cnpj);
    // idClicked comes from a click, by the user or through click(), not from setChecked. The
    // initial check on CPF therefore sets no mask; the mask at opening is the one configurar is
    // given.
    connect(grupo, &QButtonGroup::idClicked, this, [this](int id) { rg1Click(id); });
    rg1->setVisible(false);

    BtnOK = new QPushButton(QStringLiteral("&Confirmar F12"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // With autoDefault on, QDialog would press one of these buttons on Enter by itself; off, Enter
    // is left to the dialog's own key handling.
    BtnOK->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    Glifo_Se_Existir(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Se_Existir(BtnCancelar, QStringLiteral("Gen_Cancelar_ESC"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lcaption);
    layout->addWidget(LDinamico);
    layout->addWidget(C_TextoDig);
    layout->addWidget(rg1);
    layout->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
}

// Meant to be called once, before the dialog runs: a rule that does not apply is skipped, not
// reset. A maximo of 0 or less leaves the field's length limit as it was.
void TF_DialogoBox::configurar(const QString& titulo, const QString& prompt, const QString& inicial, int maximo,
    const QString& mascara, bool cpfCnpj, bool restringe, const QString& permitidos)
{
    setWindowTitle(titulo);
    Lcaption->setText(titulo);
    LDinamico->setText(prompt);
    rg1->setVisible(cpfCnpj);
    if (restringe)
        C_TextoDig->restringirA(permitidos);
    if (maximo > 0)
        C_TextoDig->setMaxLength(maximo);
    // "SENHA" must match exactly, while "MINUSCULO" is accepted in either case. Other non-blank
    // text is taken as an edit mask, so "senha" would go to definirMascara.
    if (mascara == QLatin1String("SENHA")) {
        C_TextoDig->setEchoMode(QLineEdit::Password);
        // Character code 42 is the asterisk, shown in place of the style's own password character.
        C_TextoDig->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    } else if (mascara.toUpper() == QLatin1String("MINUSCULO")) {
        C_TextoDig->definirCaixa(CaixaEdit::Minusculas);
    } else if (!mascara.trimmed().isEmpty()) {
        C_TextoDig->definirMascara(mascara);
    }
    if (mascara.trimmed().isEmpty())
        C_TextoDig->definirCaixa(CaixaEdit::Maiusculas);
    // The initial text goes in last, once length, case and mask are set.
    C_TextoDig->setText(inicial);
}

QString TF_DialogoBox::texto() const
{
    return C_TextoDig->textoSistema();
}

PedidoEntrada TF_DialogoBox::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Texto;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = LDinamico->text();
    p.inicial = C_TextoDig->text();
    // isVisibleTo tells whether the group would show once the dialog does. isVisible would be
    // false for as long as the dialog itself is hidden, and the options would be left out.
    if (rg1->isVisibleTo(this)) {
        p.opcoes = { rg1Cpf->text(), rg1Cnpj->text() };
        p.indice = rg1Cnpj->isChecked() ? 1 : 0;
    }
    return p;
}

QWidget* TF_DialogoBox::campoDigitacao()
{
    return C_TextoDig;
}

// Uses click() rather than setChecked so that idClicked fires and the mask changes as it does for
// a user. An index other than 1 picks CPF. Focus then returns to the field, ready for typing.
void TF_DialogoBox::escolherOpcao(int indice)
{
    (indice == 1 ? rg1Cnpj : rg1Cpf)->click();
    C_TextoDig->setFocus(Qt::OtherFocusReason);
}

void TF_DialogoBox::rg1Click(int item)
{
    C_TextoDig->definirMascara(item == 0 ? Mascara_Edicao_CPF() : Mascara_Edicao_CNPJ());
}

bool TF_DialogoBox::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, C_TextoDig);
}

void TF_DialogoBox::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    C_TextoDig->setFocus(Qt::OtherFocusReason);
}

bool Executa_DialogoBox(const QString& titulo, const QString& prompt, const QString& inicial, int maximo,
    const QString& mascara, bool cpfCnpj, bool restringe, const QString& permitidos, QString& resultado)
{
    TF_DialogoBox dialogo;
    dialogo.configurar(titulo, prompt, inicial, maximo, mascara, cpfCnpj, restringe, permitidos);
    // On cancel resultado keeps the caller's value, so the return value must be checked.
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return false;
    resultado = dialogo.texto();
    return true;
}

} // namespace pellurix
