/*
 * Search dialog for saved returns: the user picks a search field, types a text, runs the query and
 * closes on a row. Select_Clientes stores the result in m_linhas and paints it into the grid,
 * where row i stands for m_linhas[i]; the positioning while typing and escolhida both depend on
 * that match. Enter in the text field searches while there is no result and confirms once there is
 * one. The caller reads escolhida after an accepted close, while the dialog object still exists.
 */
#include "sales/returns/forms/TF_Cons_Troca.h"

#include "shared/numeros/FormatoNumero.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

using namespace trocas;

TF_Cons_Troca::TF_Cons_Troca(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_Troca"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Consulta Devolução de mercadorias."));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("&Digite as iniciais do nome do produto ou código a pesquisar :"), this));
    Edit_Consultar_Grid = new QLineEdit(this);
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    raiz->addWidget(Edit_Consultar_Grid);
    auto* opcoes = new QGroupBox(QStringLiteral(" Consultar pelo campo "), this);
    auto* linhaOpcoes = new QHBoxLayout(opcoes);
    rbCliente = new QRadioButton(QStringLiteral("Cliente - F2"), opcoes);
    rbPedido = new QRadioButton(QStringLiteral("Nº Pedido - F3"), opcoes);
    rbNumero = new QRadioButton(QStringLiteral("Nº Troca - F4"), opcoes);
    for (QRadioButton* r : { rbCliente, rbPedido, rbNumero })
        linhaOpcoes->addWidget(r);
    // Radio buttons of one parent exclude each other, so one search field is in force at a time
    // and the code can test two of them and take the third for granted.
    rbCliente->setChecked(true);
    C_Parcial = new QCheckBox(QStringLiteral("F6 - Consulta parcial"), this);
    C_Parcial->setChecked(true);
    auto* linha = new QHBoxLayout;
    linha->addWidget(opcoes, 1);
    linha->addWidget(C_Parcial);
    raiz->addLayout(linha);
    grid = new QTableWidget(0, 6, this);
    grid->setHorizontalHeaderLabels({ QStringLiteral("Data"), QStringLiteral("Nr Dev."), QStringLiteral("Pedido"),
        QStringLiteral("Cód. Cli."), QStringLiteral("Nome Cliente"), QStringLiteral("Valor Total") });
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(grid, 1);
    auto* botoes = new QHBoxLayout;
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar F7"), this);
    auto* ok = new QPushButton(QStringLiteral("OK Enter"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    for (QPushButton* b : { filtrar, ok, cancelar })
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_Troca::Select_Clientes);
    connect(ok, &QPushButton::clicked, this, &TF_Cons_Troca::confirma);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &TF_Cons_Troca::confirma);
    // Runs on typing alone: textEdited is not raised by setText, so writing the capitals back does
    // not call this again.
    connect(Edit_Consultar_Grid, &QLineEdit::textEdited, this, [this](const QString& texto) {
        Edit_Consultar_Grid->setText(texto.toUpper());
        // Positions the result on the first row the text names.
        for (int i = 0; i < m_linhas.size(); ++i) {
            const LinhaConsultaTroca& l = m_linhas[i];
            // A client matches by the start of the name, the two numbers by the whole text: typing
            // 12 does not stop at return 123, but it does stop at return 12.
            const bool acha = rbCliente->isChecked() ? l.nome.startsWith(texto.toUpper())
                : rbPedido->isChecked()              ? l.pedido == texto.toUpper()
                                                     : QString::number(l.chaveTroca) == texto.trimmed();
            if (acha) {
                // Stops at the first match; without a match the current row stays where it was.
                grid->selectRow(i);
                break;
            }
        }
    });
    // The first Enter fills an empty result and the next one accepts the current row, so a search
    // can be finished from the keyboard.
    aoEnterNoCampo(Edit_Consultar_Grid, [this] {
        if (m_linhas.isEmpty())
            Select_Clientes();
        else
            confirma();
    });
    resize(720, 460);
}

void TF_Cons_Troca::Select_Clientes()
{
    // No radio button but the first two is tested, so the return number is what remains.
    const CampoConsultaTroca campo = rbCliente->isChecked() ? CampoConsultaTroca::Cliente
        : rbPedido->isChecked()                              ? CampoConsultaTroca::Pedido
                                                             : CampoConsultaTroca::NumeroTroca;
    m_linhas = trocas::Select_Clientes(Edit_Consultar_Grid->text(), campo, C_Parcial->isChecked());
    // Setting the count first drops the surplus rows of an earlier, longer result and makes the
    // rows that setItem needs. The cells below follow the order of the header labels.
    grid->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaConsultaTroca& l = m_linhas[i];
        const QStringList celulas { l.data.toString(QStringLiteral("dd/MM/yyyy")), QString::number(l.chaveTroca), l.pedido,
            QString::number(l.cliente), l.nome, formatarComMascara(l.valorDevolvido, QStringLiteral(",0.00")) };
        for (int c = 0; c < celulas.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    // The last row becomes current, so Enter right after a search confirms that one unless the
    // user moves.
    if (!m_linhas.isEmpty())
        grid->selectRow(int(m_linhas.size()) - 1);
}

std::optional<LinhaConsultaTroca> TF_Cons_Troca::escolhida() const
{
    // The current row is -1 in a grid without a selection, and both ends are checked before the
    // list is indexed.
    const int linha = grid->currentRow();
    if (linha < 0 || linha >= m_linhas.size())
        return std::nullopt;
    return m_linhas[linha];
}

// Accepts just when a row can be read, so an accepted close comes with a value in escolhida;
// without a row it closes as a cancel.
void TF_Cons_Troca::confirma()
{
    if (escolhida())
        accept();
    else
        reject();
}

// Clearing the text from code does not raise textEdited, so the current row is not moved by the
// change of field.
void TF_Cons_Troca::escolhe(QRadioButton* opcao)
{
    opcao->setChecked(true);
    Edit_Consultar_Grid->clear();
    Edit_Consultar_Grid->setFocus();
}

// True tells the caller that the key was used here; other keys return false and are left to it.
bool TF_Cons_Troca::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F2:
        escolhe(rbCliente);
        return true;
    case Qt::Key_F3:
        escolhe(rbPedido);
        return true;
    case Qt::Key_F4:
        escolhe(rbNumero);
        return true;
    case Qt::Key_F7:
        Select_Clientes();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
