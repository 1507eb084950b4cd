/*
 * Asks which type a new purchase document has and returns its code. A button or a digit key goes
 * through escolher, which stores the type and accepts, while Esc rejects and leaves the type
 * empty. pedido and teclaConfirmar offer the same two options by index.
 */
#include "purchases/forms/TF_TipoDocCompras.h"

#include "purchases/DocumentoCompra.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace pellurix::compras {

TF_TipoDocCompras::TF_TipoDocCompras(QWidget* pai)
    : FormularioBase(QStringLiteral("F_TipoDocCompras"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Tipo de Documento (F_TipoDocCompras)"));
    // With CustomizeWindowHint only the listed hints apply, so the title bar has no close button
    // and the user leaves by an option or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grade = new QGridLayout(this);
    const auto opcao = [&](int coluna, const char* nome, const char* legenda, const char* rotulo, const QString& tipo) {
        auto* botao = new QPushButton(QString::fromUtf8(legenda), this);
        botao->setObjectName(QString::fromLatin1(nome));
        botao->setMinimumSize(190, 60);
        connect(botao, &QPushButton::clicked, this, [this, tipo] { escolher(tipo); });
        grade->addWidget(botao, 0, coluna);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 1, coluna, Qt::AlignHCenter);
        return botao;
    };
    Btn_OrdemCompra
        = opcao(0, "Btn_OrdemCompra", "&1 - Ordem de Compra", "Estou incluindo um pedido de compra", kTipoOrdemCompra);
    Btn_Compra = opcao(1, "Btn_Compra", "&2 - Compra", "Estou incluindo uma compra", kTipoCompra);
    Btn_OrdemCompra->setFocus();
}

void TF_TipoDocCompras::escolher(const QString& tipo)
{
    m_tipo = tipo;
    accept();
}

PedidoEntrada TF_TipoDocCompras::pedido() const
{
    // The captions stand in the order of the indexes: 0 for the order, 1 for the purchase.
    return { TipoEntrada::Escolha, objectName(), windowTitle(), QString(), QString(),
        { Btn_OrdemCompra->text(), Btn_Compra->text() }, 0 };
}

int TF_TipoDocCompras::teclaConfirmar() const
{
    // Any index but 1 falls to the order, which is also the initial value of m_opcao.
    return m_opcao == 1 ? Qt::Key_2 : Qt::Key_1;
}

bool TF_TipoDocCompras::teclasProprias(QKeyEvent* evento)
{
    // The main keyboard's digits and the numeric pad's alike.
    switch (evento->key()) {
    case Qt::Key_1:
        escolher(kTipoOrdemCompra);
        return true;
    case Qt::Key_2:
        escolher(kTipoCompra);
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        // Keys not listed are reported as unhandled, so they do not close the dialog.
        return false;
    }
}

QString Escolhe_Tipo_Documento_Compra()
{
    TF_TipoDocCompras escolha;
    Executa_Dialogo(escolha);
    return escolha.tipoEscolhido();
}

} // namespace pellurix::compras
