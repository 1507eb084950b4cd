/*
 * Asks whether the document being entered is an order or a quote and hands back "PED", "ORC" or an
 * empty string. perguntar() sets the starting choice, runs the dialog and reads
 * sTipoDocConfirmado; clicks and the 1 and 2 keys all end in escolhe(), which stores the answer
 * before closing. The DialogoEntrada overrides expose the same question as data, with m_opcao as
 * the shared index: 0 for the order, 1 for the quote.
 */
#include "sales/orders/forms/TF_VenOrcaConfirma.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace pellurix {

TF_VenOrcaConfirma::TF_VenOrcaConfirma(QWidget* pai)
    : FormularioBase(QStringLiteral("F_VenOrcaConfirma"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Tipo documento  (F_VenOrcaConfirma)"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("TF_VenOrcaConfirma { background: white; }"));
    BtnPedido = new QPushButton(QStringLiteral("&1 - Pedido      "), this);
    BtnPedido->setObjectName(QStringLiteral("BtnPedido"));
    BtnOrcamento = new QPushButton(QStringLiteral("&2 - Orçamento"), this);
    BtnOrcamento->setObjectName(QStringLiteral("BtnOrcamento"));
    BtnOrcamento->setStyleSheet(QStringLiteral("color: red"));
    QFont f = BtnPedido->font();
    f.setPointSize(f.pointSize() + 6);
    for (QPushButton* b : { BtnPedido, BtnOrcamento }) {
        b->setFont(f);
        // Buttons in a QDialog are auto-default, so Enter would press one; switching that off
        // leaves Enter to the form's own key handling.
        b->setAutoDefault(false);
        b->setMinimumHeight(48);
    }
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Estou incluindo um pedido"), this), 0, 0);
    grade->addWidget(BtnPedido, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Estou incluindo um orçamento"), this), 0, 1);
    grade->addWidget(BtnOrcamento, 1, 1);
    connect(BtnPedido, &QPushButton::clicked, this, [this] { escolhe(QStringLiteral("PED")); });
    connect(BtnOrcamento, &QPushButton::clicked, this, [this] { escolhe(QStringLiteral("ORC")); });
}

void TF_VenOrcaConfirma::escolhe(const QString& tipo)
{
    sTipoDocConfirmado = tipo;
    accept();
}

bool TF_VenOrcaConfirma::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        sTipoDocConfirmado.clear();
        reject();
        return true;
    case Qt::Key_1:
        // The key counts as handled even while its button is disabled.
        if (BtnPedido->isEnabled())
            BtnPedido->click();
        return true;
    case Qt::Key_2:
        if (BtnOrcamento->isEnabled())
            BtnOrcamento->click();
        return true;
    default:
        return false;
    }
}

PedidoEntrada TF_VenOrcaConfirma::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Escolha;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.opcoes = { BtnPedido->text(), BtnOrcamento->text() };
    p.indice = m_opcao;
    return p;
}

void TF_VenOrcaConfirma::escolherOpcao(int indice)
{
    m_opcao = indice;
    (indice == 1 ? BtnOrcamento : BtnPedido)->setFocus(Qt::OtherFocusReason);
}

// Gives the key that teclasProprias() turns into the current option: m_opcao 1 gives Key_2, which
// clicks BtnOrcamento and answers "ORC"; other values give Key_1, the same fallback as
// escolherOpcao().
int TF_VenOrcaConfirma::teclaConfirmar() const
{
    return m_opcao == 1 ? Qt::Key_2 : Qt::Key_1;
}

QString TF_VenOrcaConfirma::perguntar(const QString& tipoAtual, QWidget* pai)
{
    TF_VenOrcaConfirma dialogo(pai);
    // The current type's button comes first in the tab order and takes the focus.
    dialogo.escolherOpcao(tipoAtual == QLatin1String("ORC") ? 1 : 0);
    // The constructor creates BtnPedido first, so the default tab order already suits an order and
    // only a quote needs the swap.
    if (tipoAtual == QLatin1String("ORC"))
        QWidget::setTabOrder(dialogo.BtnOrcamento, dialogo.BtnPedido);
    dialogo.sTipoDocConfirmado.clear();
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return {};
    return dialogo.sTipoDocConfirmado;
}

} // namespace pellurix
