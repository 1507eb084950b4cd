/*
 * Asks which document of an order to print and hands the choice back as the code the modal dialog
 * ends with. The button clicks end in done() with a value of Resultado, and the digit keys handled
 * here go through those same clicks. The free function sets the buttons from the caller's flags
 * before exec(), so a choice the order does not allow is already off when the window appears.
 */
#include "sales/consultation/forms/TF_OpcaoImpressaoPedido.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_OpcaoImpressaoPedido::TF_OpcaoImpressaoPedido(QWidget* pai)
    : FormularioBase(QStringLiteral("F_OpcaoImpressaoPedido"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("F_OpcaoImpressaoPedido"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Escolha uma opção de impressão abaixo"), this));
    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    // The result is captured by copy, so each button keeps its own code after this helper returns.
    const auto botao = [this, botoes](const QString& legenda, int resultado) {
        auto* b = new QPushButton(legenda, this);
        b->setMinimumSize(110, 60);
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        return b;
    };
    BtnPedido = botao(QStringLiteral("1- Pedido"), Pedido);
    btnNFCe = botao(QStringLiteral("2- NFC-e"), NFCe);
    btnNFe = botao(QStringLiteral("3- NF-e"), NFe);
    btnOS = botao(QStringLiteral("4- O.S."), OS);
    BtnFechar = botao(QStringLiteral("Fechar-Esc"), Fechar);
}

bool TF_OpcaoImpressaoPedido::teclasProprias(QKeyEvent* evento)
{
    const auto aciona = [](QPushButton* b) {
        // A digit whose button is disabled does nothing but still counts as handled.
        if (b->isEnabled())
            b->click();
        return true;
    };
    switch (evento->key()) {
    // QDialog's own Escape would reject with 0, which is not Fechar (2).
    case Qt::Key_Escape:
        done(Fechar);
        return true;
    case Qt::Key_1:
        return aciona(BtnPedido);
    case Qt::Key_2:
        return aciona(btnNFCe);
    case Qt::Key_3:
        return aciona(btnNFe);
    default:
        return false;
    }
}

int Escolhe_Opcao_Impressao_Pedido(const BotoesOpcaoImpressao& botoes)
{
    TF_OpcaoImpressaoPedido dialogo(QApplication::activeWindow());
    dialogo.BtnPedido->setEnabled(botoes.pedido);
    dialogo.btnNFCe->setEnabled(botoes.nfce);
    dialogo.btnNFe->setEnabled(botoes.nfe);
    dialogo.btnOS->setEnabled(botoes.os);
    return dialogo.exec();
}

} // namespace pellurix
