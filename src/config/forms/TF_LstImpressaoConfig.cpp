/*
 * Lets the user split the print layouts between a visible and a hidden list, and stores the split
 * for the section given to the constructor. Entries move by drag and drop, by double click, or all
 * together with the arrow buttons. The lists themselves hold the state: nothing is written until
 * BtnGravarClick reads their texts and passes both to Grava_Layouts_Visiveis, so cancelling leaves
 * the settings as they were.
 */
#include "config/forms/TF_LstImpressaoConfig.h"

#include "config/LayoutsImpressao.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace pellurix {

namespace {

QListWidget* criaLista(const QString& nome, QWidget* pai)
{
    auto* lista = new QListWidget(pai);
    lista->setObjectName(nome);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The lists sort themselves by text, so a row number says nothing about a layout's position in
    // Layouts_Impressao().
    lista->setSortingEnabled(true);
    lista->setDragDropMode(QAbstractItemView::DragDrop);
    // Dragging moves the entry; a copy would leave the same layout in both lists.
    lista->setDefaultDropAction(Qt::MoveAction);
    return lista;
}

// takeItem hands the item over to the caller and addItem gives it to the other list, so nothing is
// copied or leaked. Each pass shortens the source, which is why row 0 is taken every time.
void moverTodos(QListWidget* de, QListWidget* para)
{
    while (de->count() > 0)
        para->addItem(de->takeItem(0));
}

// The displayed text is all that identifies a layout when saving, so the items must keep exactly
// what nomeExibido() returned.
QStringList textos(const QListWidget* lista)
{
    QStringList nomes;
    for (int i = 0; i < lista->count(); ++i)
        nomes << lista->item(i)->text();
    return nomes;
}

} // namespace

TF_LstImpressaoConfig::TF_LstImpressaoConfig(const QString& secao, QWidget* pai)
    : FormularioBase(QStringLiteral("F_LstImpressaoConfig"), QStringLiteral("CADASTRO"), pai)
    , m_secao(secao)
{
    setWindowTitle(QStringLiteral("(F_LstImpressaoConfig) Configurar"));
    auto* grade = new QGridLayout(this);
    lstVisiveis = criaLista(QStringLiteral("lstVisiveis"), this);
    lstOcultos = criaLista(QStringLiteral("lstOcultos"), this);
    auto* btnOcultar = new QPushButton(QStringLiteral(">>"), this);
    auto* btnMostrar = new QPushButton(QStringLiteral("<<"), this);
    btnOcultar->setObjectName(QStringLiteral("btnOcultar"));
    btnMostrar->setObjectName(QStringLiteral("btnMostrar"));
    auto* meio = new QVBoxLayout;
    meio->addStretch();
    meio->addWidget(btnOcultar);
    meio->addWidget(btnMostrar);
    meio->addStretch();
    grade->addWidget(new QLabel(QStringLiteral("Layouts Visíveis"), this), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Layouts Ocultos"), this), 0, 2);
    grade->addWidget(lstVisiveis, 1, 0);
    grade->addLayout(meio, 1, 1);
    grade->addWidget(lstOcultos, 1, 2);
    grade->addWidget(
        new QLabel(QStringLiteral("* Clique e arraste ou duplo clique no item(s) para mover entre as listas"), this), 2,
        0, 1, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botoes->addWidget(gravar);
    botoes->addWidget(cancelar);
    grade->addLayout(botoes, 3, 0, 1, 3);

    // Both lists of layouts run in parallel: oferecidos[2] == false sends the layout at position 2
    // to lstOcultos. Each layout therefore starts in exactly one of the two widgets.
    const QList<bool> oferecidos = Layouts_Oferecidos(secao);
    for (int i = 0; i < Layouts_Impressao().size(); ++i)
        (oferecidos[i] ? lstVisiveis : lstOcultos)->addItem(Layouts_Impressao()[i].nomeExibido());

    connect(btnOcultar, &QPushButton::clicked, this, &TF_LstImpressaoConfig::btnOcultarClick);
    connect(btnMostrar, &QPushButton::clicked, this, &TF_LstImpressaoConfig::btnMostrarClick);
    connect(gravar, &QPushButton::clicked, this, &TF_LstImpressaoConfig::BtnGravarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click moves the first selected item to the other list.
    const auto duploClique = [](QListWidget* de, QListWidget* para) {
        const QList<QListWidgetItem*> selecionados = de->selectedItems();
        if (!selecionados.isEmpty())
            para->addItem(de->takeItem(de->row(selecionados.first())));
    };
    // The lambda keeps its own copy of duploClique, which is a local of the constructor and is
    // gone by the time a double click arrives.
    connect(lstVisiveis, &QListWidget::itemDoubleClicked, this, [=, this] { duploClique(lstVisiveis, lstOcultos); });
    connect(lstOcultos, &QListWidget::itemDoubleClicked, this, [=, this] { duploClique(lstOcultos, lstVisiveis); });
}

void TF_LstImpressaoConfig::btnOcultarClick()
{
    // Moves the whole list whatever is selected; single entries move by dragging or double click.
    moverTodos(lstVisiveis, lstOcultos);
}

void TF_LstImpressaoConfig::btnMostrarClick()
{
    moverTodos(lstOcultos, lstVisiveis);
}

// Returns whether the split was stored. On failure the error is shown and the form stays open with
// both lists intact, so the user can try again; on success it closes after the message.
bool TF_LstImpressaoConfig::BtnGravarClick()
{
    try {
        Grava_Layouts_Visiveis(m_secao, textos(lstVisiveis), textos(lstOcultos));
    } catch (const std::exception& erro) {
        ExibeMsg(QStringLiteral("Houve um erro na configuração das impressões de pedido. Contate o suporte técnico "
                                "com o código de erro: MSG: 17071096250215.|Descrição técnica do erro: ")
                + textoDoErro(erro),
            QStringLiteral("Erro na Configuração"), MsgErro);
        return false;
    }
    ExibeMsg(QStringLiteral("A configuração das impressões de pedido foi realizada com sucesso para este terminal."),
        QStringLiteral("Configuração de Impressão de Pedido"), MsgInformacao);
    accept();
    return true;
}

// F12 saves just as the button does, and Escape closes without writing; other keys are answered
// with false.
bool TF_LstImpressaoConfig::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12) {
        BtnGravarClick();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace pellurix
