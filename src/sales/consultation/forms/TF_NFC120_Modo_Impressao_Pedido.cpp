/*
 * Asks whether an order too long for half a page is printed on half pages or on a full page.
 * Buttons, keys and closing the window end in done() with one of two codes, so the caller of
 * exec() gets a usable answer in each case.
 */
#include "sales/consultation/forms/TF_NFC120_Modo_Impressao_Pedido.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// The codes are returned by exec(). 1 equals QDialog::Accepted but 2 matches no standard result,
// so callers must compare the number.
constexpr int kMeiaPagina = 1;
constexpr int kPaginaInteira = 2;
} // namespace

TF_NFC120_Modo_Impressao_Pedido::TF_NFC120_Modo_Impressao_Pedido(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NFC120_Modo_Impressao_Pedido"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("Modo de Impressão de Pedido(F_NFC120_Modo_Impressao_Pedido)"));
    // Replaces the default flags, leaving a close button but none to minimise or maximise. The
    // fixed-size hint has an effect only on Windows.
    setWindowFlags(
        Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* titulo
        = new QLabel(QStringLiteral("A quantidade de itens deste pedido excede o tamanho de meia página. Escolha "
                                    "abaixo a opção desejada"),
            this);
    titulo->setWordWrap(true);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 23px; color: blue;"));
    layout->addWidget(titulo);
    const auto botao = [this, layout](const QString& legenda, const QString& dica, int resultado) {
        auto* b = new QPushButton(legenda, this);
        b->setToolTip(dica);
        b->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 28px;"));
        b->setMinimumHeight(80);
        layout->addWidget(b);
        // The code is captured by value, so each button keeps its own after the constructor ends.
        connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        return b;
    };
    btnMeiaPagina = botao(
        QStringLiteral("1-Imprimir em MEIA PÁGINA"), QStringLiteral("Imprimir pedido em meia página"), kMeiaPagina);
    btnPaginaInteira = botao(QStringLiteral("2-Imprimir em PÁGINA INTEIRA"),
        QStringLiteral("Imprimir pedido em página inteira"), kPaginaInteira);
}

bool TF_NFC120_Modo_Impressao_Pedido::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    // Enter and F12 choose the half page, making it the keyboard default.
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_1:
        done(kMeiaPagina);
        return true;
    case Qt::Key_F9:
    case Qt::Key_2:
        done(kPaginaInteira);
        return true;
    default:
        return false;
    }
}

// Closing the window prints the full page.
void TF_NFC120_Modo_Impressao_Pedido::reject()
{
    // The inherited reject() would return 0, which is neither of the two answers.
    done(kPaginaInteira);
}

} // namespace pellurix
