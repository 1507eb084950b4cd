/*
 * Asks whether a document becomes a service order or stays a quote. The buttons and the keys 1 and
 * 2 both end in escolhe, which stores the type before accepting, and the static escolher turns the
 * dialog's outcome into an optional. The DialogoEntrada overrides offer the same choice by index,
 * 0 for BtnOS and 1 for BtnOrcamento.
 */
#include "services/forms/TF_VenOS2Confirma.h"

#include "services/DocumentoOS.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace pellurix {

TF_VenOS2Confirma::TF_VenOS2Confirma(bool orcamentoPermitido, QWidget* pai)
    : FormularioBase(QStringLiteral("F_VenOS2Confirma"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("(F_VenOS2Confirma)"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    BtnOS = new QPushButton(QStringLiteral("&1 - Transformar em O.S."), this);
    BtnOS->setObjectName(QStringLiteral("BtnOS"));
    BtnOrcamento = new QPushButton(QStringLiteral("&2 - Apenas orçamento"), this);
    BtnOrcamento->setObjectName(QStringLiteral("BtnOrcamento"));
    BtnOrcamento->setEnabled(orcamentoPermitido);
    QFont f = BtnOS->font();
    f.setPointSize(f.pointSize() + 4);
    auto* linha = new QHBoxLayout(this);
    for (QPushButton* b : { BtnOS, BtnOrcamento }) {
        b->setFont(f);
        // Keeps QDialog from making the focused button its default one.
        b->setAutoDefault(false);
        b->setMinimumHeight(48);
        b->setCursor(Qt::PointingHandCursor);
        linha->addWidget(b);
    }
    connect(BtnOS, &QPushButton::clicked, this, [this] { escolhe(kTipoOS); });
    connect(BtnOrcamento, &QPushButton::clicked, this, [this] { escolhe(kTipoOrcamentoOS); });
}

void TF_VenOS2Confirma::escolhe(const QString& tipo)
{
    tipoEscolhido = tipo;
    accept();
}

bool TF_VenOS2Confirma::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        // Cleared so that a dialog used again cannot report an earlier choice after Esc.
        tipoEscolhido.clear();
        reject();
        return true;
    case Qt::Key_1:
        BtnOS->click();
        return true;
    case Qt::Key_2:
        // The locked quote button does nothing, from the keyboard either.
        if (BtnOrcamento->isEnabled())
            BtnOrcamento->click();
        return true;
    default:
        return false;
    }
}

PedidoEntrada TF_VenOS2Confirma::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Escolha;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.opcoes = { BtnOS->text(), BtnOrcamento->text() };
    p.indice = m_opcao;
    return p;
}

void TF_VenOS2Confirma::escolherOpcao(int indice)
{
    // Only remembers and focuses the option; the choice itself comes from the key teclaConfirmar
    // returns, so index 1 leads to Key_2 and another value to Key_1.
    m_opcao = indice;
    (indice == 1 ? BtnOrcamento : BtnOS)->setFocus(Qt::OtherFocusReason);
}

int TF_VenOS2Confirma::teclaConfirmar() const
{
    return m_opcao == 1 ? Qt::Key_2 : Qt::Key_1;
}

std::optional<QString> TF_VenOS2Confirma::escolher(bool orcamentoPermitido)
{
    TF_VenOS2Confirma dialogo(orcamentoPermitido);
    // An accept that did not pass through escolhe leaves the type empty and counts as no choice.
    if (Executa_Dialogo(dialogo) != QDialog::Accepted || dialogo.tipoEscolhido.isEmpty())
        return std::nullopt;
    return dialogo.tipoEscolhido;
}

} // namespace pellurix
