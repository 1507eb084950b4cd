/*
 * Asks what to do with a purchase that was just saved and returns the answer. Clicks and keys both
 * end in escolher, which stores the option and closes the dialog, and Escolhe_Visualizacao_Compra
 * reads it afterwards. The DialogoEntrada side works by index: pedido lists the captions, and
 * teclaConfirmar turns the chosen index into a key that teclasProprias understands.
 */
#include "purchases/forms/TF_OpcaoVisualizacaoCompras.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix::compras {

TF_OpcaoVisualizacaoCompras::TF_OpcaoVisualizacaoCompras(QWidget* pai)
    : FormularioBase(QStringLiteral("F_OpcaoVisualizacaoCompras"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Opção de Visualização"));
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Registro Gravado com sucesso!"), this));
    coluna->addWidget(new QLabel(QStringLiteral("O que deseja fazer agora?"), this));
    auto* linha = new QHBoxLayout;
    coluna->addLayout(linha);
    const auto botao = [&](const char* nome, const char* legenda, OpcaoVisualizacao opcao) {
        auto* b = new QPushButton(QString::fromUtf8(legenda), this);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [this, opcao] { escolher(opcao); });
        linha->addWidget(b);
        return b;
    };
    Btn_Espelho = botao("Btn_Espelho", "1- Espelho", OpcaoVisualizacao::Espelho);
    Btn_PDF = botao("Btn_PDF", "2- Exp. PDF", OpcaoVisualizacao::PDF);
    Btn_Excel = botao("Btn_Excel", "3- Exp. Excel", OpcaoVisualizacao::Excel);
    Btn_Fechar = botao("Btn_Fechar", "Fechar-Esc", OpcaoVisualizacao::Nenhuma);
}

void TF_OpcaoVisualizacaoCompras::escolher(OpcaoVisualizacao opcao)
{
    // Closing without an action also ends in accept(), so a caller must look at opcao() and not at
    // the dialog result.
    m_opcao = opcao;
    accept();
}

PedidoEntrada TF_OpcaoVisualizacaoCompras::pedido() const
{
    // The order of the captions fixes the indexes used in teclaConfirmar: 0 is Btn_Espelho and 3
    // is Btn_Fechar.
    return { TipoEntrada::Escolha, objectName(), windowTitle(), QStringLiteral("O que deseja fazer agora?"), QString(),
        { Btn_Espelho->text(), Btn_PDF->text(), Btn_Excel->text(), Btn_Fechar->text() }, 3 };
}

int TF_OpcaoVisualizacaoCompras::teclaConfirmar() const
{
    switch (m_indice) {
    case 0:
        return Qt::Key_1;
    case 1:
        return Qt::Key_2;
    case 2:
        return Qt::Key_3;
    default:
        // Index 3 and any unexpected index give Esc, which teclasProprias takes as no action.
        return Qt::Key_Escape;
    }
}

bool TF_OpcaoVisualizacaoCompras::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_1:
        escolher(OpcaoVisualizacao::Espelho);
        break;
    case Qt::Key_2:
        escolher(OpcaoVisualizacao::PDF);
        break;
    case Qt::Key_3:
        escolher(OpcaoVisualizacao::Excel);
        break;
    default:
        // Any other key closes it without an action.
        escolher(OpcaoVisualizacao::Nenhuma);
        break;
    }
    // Every key counts as handled, because each one has already closed the dialog.
    return true;
}

OpcaoVisualizacao Escolhe_Visualizacao_Compra()
{
    TF_OpcaoVisualizacaoCompras escolha;
    Executa_Dialogo(escolha);
    return escolha.opcao();
}

} // namespace pellurix::compras
