/*
 * Offers the layouts left out of the main chooser as a grid of buttons, and holds the helpers that
 * build a layout button and turn a key into a layout position. A click or a shortcut key ends in
 * escolher, which records the position and accepts the dialog. The caller reads escolhido() after
 * exec; Escape or the cancel button leaves it at -1.
 */
#include "config/forms/TF_ListaImpressao_MaisConfig.h"

#include "config/LayoutsImpressao.h"
#include "shared/core/Sessao.h"

#include <QDir>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
constexpr int kColunas = 3;
constexpr int kLugaresMaisOpcoes = 12;
}

// The layout is a position in Layouts_Impressao(). The button's object name also serves as the
// file name of its picture under Imagens.
QToolButton* Cria_Botao_Layout(int layout, QWidget* pai)
{
    const LayoutImpressao& l = Layouts_Impressao().at(layout);
    auto* botao = new QToolButton(pai);
    botao->setObjectName(l.botao());
    botao->setText(l.legenda);
    botao->setFixedSize(220, 97);
    botao->setCheckable(true);
    // Buttons with the same parent then behave like radio buttons: checking one unchecks the
    // others.
    botao->setAutoExclusive(true);
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setIcon(QIcon(QDir(sessao().sPastaSistema).filePath(QStringLiteral("Imagens/") + l.botao() + QStringLiteral(".bmp"))));
    botao->setIconSize(QSize(48, 48));
    const QChar atalho = l.atalho();
    botao->setToolTip(atalho.isDigit() ? QStringLiteral("Pressione %1 ou clique aqui.").arg(atalho)
                                       : QStringLiteral("Pressione a letra %1 ou clique aqui.").arg(atalho));
    return botao;
}

// Key_7 gives '5' + 2 = '7' and Key_C gives 'A' + 2 = 'C', which Posicao_Layout looks up. Letters
// with Ctrl or Alt are refused, which leaves combinations such as Alt+E to the button
// accelerators.
int Layout_Da_Tecla(const QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (tecla >= Qt::Key_5 && tecla <= Qt::Key_9)
        return Posicao_Layout(QChar(u'5' + (tecla - Qt::Key_5)));
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_F && !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return Posicao_Layout(QChar(u'A' + (tecla - Qt::Key_A)));
    return -1;
}

TF_ListaImpressao_MaisConfig::TF_ListaImpressao_MaisConfig(const QList<bool>& oferecidos, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ListaImpressao_MaisConfig"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , m_layouts(Layouts_Mais_Opcoes(oferecidos))
{
    setWindowTitle(QStringLiteral("Mais opções"));
    auto* raiz = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    for (int i = 0; i < m_layouts.size() && i < kLugaresMaisOpcoes; ++i) {
        const int layout = m_layouts[i];
        QToolButton* botao = Cria_Botao_Layout(layout, this);
        botao->setAutoExclusive(false);
        // Fills row by row: i = 4 lands in row 1, column 1, and twelve places make four rows.
        grade->addWidget(botao, i / kColunas, i % kColunas);
        connect(botao, &QToolButton::clicked, this, [this, layout] { escolher(layout); });
        m_botoes << botao;
    }
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    raiz->addWidget(cancelar, 0, Qt::AlignRight);
}

void TF_ListaImpressao_MaisConfig::escolher(int layout)
{
    m_escolhido = layout;
    accept();
}

bool TF_ListaImpressao_MaisConfig::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    const int layout = Layout_Da_Tecla(evento);
    // A key works only for a layout that has a button here, so positions from the thirteenth on
    // are refused just as the constructor leaves them out.
    if (layout >= 0 && m_layouts.indexOf(layout) >= 0 && m_layouts.indexOf(layout) < kLugaresMaisOpcoes) {
        escolher(layout);
        return true;
    }
    return false;
}

} // namespace pellurix
