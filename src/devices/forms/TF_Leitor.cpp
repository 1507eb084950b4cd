/*
 * Collects a barcode and an optional quantity in a modal dialog. Typed text goes straight into the
 * barcode field, while a timer polls the serial port and puts what it reads into the same field,
 * whose change then confirms the dialog. The quantity field adapts its format while it changes and
 * its text when it is left. instalarDialogoLeitor gives the shared reading code a function that
 * runs the dialog and returns both texts, or nothing when it is cancelled.
 */
#include "devices/forms/TF_Leitor.h"

#include "shared/data/DadosCad.h"
#include "shared/dialogos/Botoes.h"
#include "shared/documentos/LeitorSerial.h"
#include "shared/forms/TRealEdit.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/LeituraCodigoBarras.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// The reader type that turns on both the port polling and the immediate confirmation; with another
// type the timer's ticks do nothing.
constexpr int kLeitorSerial = 1;
}

TF_Leitor::TF_Leitor(bool quantidadeHabilitada, QWidget* pai)
    : FormularioBase(QStringLiteral("F_Leitor"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Fazer leitura (F_Leitor)"));
    resize(491, 219);
    setStyleSheet(QStringLiteral("QDialog { background-color: #E6E6FF; }"));

    LabelQuantidade = new QLabel(QStringLiteral("Quantidade"), this);
    C_Outra_quant = new TRealEdit(this);
    C_Outra_quant->setObjectName(QStringLiteral("C_Outra_quant"));
    C_Outra_quant->setDisplayFormat(QStringLiteral("10.3"));
    // Set before textChanged is connected, so quantidadeAlterada does not run for this starting
    // value and the 10.3 format stays until the text changes.
    C_Outra_quant->setText(QStringLiteral("1"));
    C_Outra_quant->setToolTip(QStringLiteral("Digite a quantidade e pressione enter"));
    C_Outra_quant->installEventFilter(this);
    LabelCodigo = new QLabel(QStringLiteral("Código de barras"), this);
    C_CodigoBarras = new QLineEdit(this);
    C_CodigoBarras->setObjectName(QStringLiteral("C_CodigoBarras"));
    C_CodigoBarras->setToolTip(QStringLiteral("Após digitar o código, pressione enter ou F12"));
    BtnOK = new QPushButton(QStringLiteral("OK F12"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("Cacelar ESC"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : { BtnOK, BtnCancelar })
        b->setAutoDefault(false);
    Glifo_Se_Existir(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Se_Existir(BtnCancelar, QStringLiteral("Gen_Cancelar_ESC"));
    auto* barra = new QStatusBar(this);
    barra->showMessage(QStringLiteral("F11 - Para informar quantidade maior que 1 (um)"));

    auto* campos = new QGridLayout;
    campos->addWidget(LabelQuantidade, 0, 0);
    campos->addWidget(C_Outra_quant, 1, 0);
    campos->addWidget(LabelCodigo, 0, 1);
    campos->addWidget(C_CodigoBarras, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->addWidget(barra);

    LabelQuantidade->setEnabled(quantidadeHabilitada);
    C_Outra_quant->setEnabled(quantidadeHabilitada);

    connect(BtnOK, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(C_Outra_quant, &QLineEdit::textChanged, this, [this](const QString& t) { quantidadeAlterada(t); });
    // A serial scanner's code confirms at once; a keyboard scanner waits for Enter or F12.
    connect(C_CodigoBarras, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // The first text that is not blank closes the dialog, so a serial code has to be placed in
        // the field whole, as lerLeitorSerial does with a single setText.
        if (!texto.trimmed().isEmpty() && Retorna_Tipo_Leitor() == kLeitorSerial)
            confirmar();
    });

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { lerLeitorSerial(); });
    Timer1->start();
}

void TF_Leitor::lerLeitorSerial()
{
    // The port is left alone while the data module reports a reconnection; the pointer is tested
    // first because it may be null.
    if (Retorna_Tipo_Leitor() != kLeitorSerial || (F_DadosCad() && F_DadosCad()->EmReconexao))
        return;
    const QString lido = Le_Porta_Serial(Porta_Leitor_Serial());
    // A blank reading leaves the field as it is; any other one fires textChanged, which confirms.
    if (!lido.trimmed().isEmpty())
        C_CodigoBarras->setText(lido);
}

void TF_Leitor::confirmar()
{
    // Moving the focus first makes a quantity still being edited lose it, so quantidadeDeixada can
    // put its text in the document mask before the dialog closes and the text is read.
    C_CodigoBarras->setFocus();
    accept();
}

void TF_Leitor::aoAtivar()
{
    FormularioBase::aoAtivar();
    // Done after the base's own activation, so that a keyboard scanner's characters land in the
    // barcode field and not in the quantity.
    C_CodigoBarras->setFocus();
}

bool TF_Leitor::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F11) {
        if (C_Outra_quant->isEnabled())
            C_Outra_quant->setFocus();
        // F11 counts as handled even when the quantity is disabled, so it goes no further.
        return true;
    }
    return teclasDeDialogo(evento, C_CodigoBarras);
}

bool TF_Leitor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == C_Outra_quant) {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->text() == QLatin1String(".")) {
            // The point of the numeric keypad is the decimal comma.
            C_Outra_quant->insert(QStringLiteral(","));
            // Returning true swallows the key; otherwise the point would be typed as well.
            // Pressing 1, point, 5 gives "1,5".
            return true;
        }
        // The event is not consumed: it goes on to the base's filter after the quantity has been
        // rewritten.
        if (evento->type() == QEvent::FocusOut)
            quantidadeDeixada();
    }
    return FormularioBase::eventFilter(objeto, evento);
}

void TF_Leitor::quantidadeAlterada(const QString& texto)
{
    // An emptied field counts as 0. A whole value such as 2 has scale 0 and gets the format 10.0,
    // while 2,5 has one decimal and gets 10.3.
    const Decimal quantidade = Converte_Texto_Float(texto.trimmed().isEmpty() ? QStringLiteral("0") : texto);
    C_Outra_quant->setDisplayFormat(
        quantidade.normalizado().escala() == 0 ? QStringLiteral("10.0") : QStringLiteral("10.3"));
}

void TF_Leitor::quantidadeDeixada()
{
    const Decimal quantidade = C_Outra_quant->Value();
    if (quantidade.normalizado().escala() != 0) {
        // Without the blocker, setText would fire textChanged and run quantidadeAlterada again in
        // the middle of the rewrite. Whole quantities skip this step and keep their text.
        const QSignalBlocker bloqueio(C_Outra_quant);
        C_Outra_quant->setText(formatarComMascara(quantidade, Mascara_Qtde_Documento(QStringLiteral("PED"))));
    }
}

void instalarDialogoLeitor()
{
    definirDialogoLeitor([](bool quantidadeHabilitada, int esquerda, int topo) -> std::optional<LeituraDoLeitor> {
        TF_Leitor dialogo(quantidadeHabilitada, QApplication::activeWindow());
        // A coordinate of 0 means "not given": with esquerda 0 and topo 200 only the vertical
        // position changes.
        if (esquerda != 0 || topo != 0)
            dialogo.move(esquerda != 0 ? esquerda : dialogo.x(), topo != 0 ? topo : dialogo.y());
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        return LeituraDoLeitor { dialogo.C_Outra_quant->text(), dialogo.C_CodigoBarras->text() };
    });
}

} // namespace pellurix
