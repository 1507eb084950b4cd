/*
 * Shows the slip instructions in a grid and hands the chosen one back to the form that opened the
 * look-up. The constructor reads the instructions once into m_instrucoes and copies them row by
 * row into the grid's model, so a grid row number is also an index into that list. Typing moves
 * the grid's current row, OK or a double click accepts, and campo then reads the fields from that
 * row.
 */
#include "finance/receivables_payables/boletos/forms/TF_Cons_Instrucoes_Boleta.h"

#include "shared/forms/Componentes.h"
#include "shared/forms/Controles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace pellurix {

TF_Cons_Instrucoes_Boleta::TF_Cons_Instrucoes_Boleta(QWidget* pai)
    : TF_ConsultaBase(QStringLiteral("F_Cons_Instrucoes_Boleta"), true, pai)
{
    setWindowTitle(QStringLiteral("Consultar Instruções de boleta (F_Cons_Instrucoes_Boleta)"));
    resize(640, 420);
    Edit_Consultar_Grid = new QLineEdit(this);
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    Edit_Consultar_Grid->installEventFilter(this);
    // textEdited comes only from the user's typing, so the setText below does not call this
    // handler again. setText moves the cursor to the end, hence the position saved and restored: a
    // letter typed in the middle leaves the cursor there.
    connect(Edit_Consultar_Grid, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Upper-case entry, as the registered texts are.
        if (texto != texto.toUpper()) {
            const int cursor = Edit_Consultar_Grid->cursorPosition();
            Edit_Consultar_Grid->setText(texto.toUpper());
            Edit_Consultar_Grid->setCursorPosition(cursor);
        }
    });
    // textChanged also fires for the setText above, so the search sees the upper-case text too. A
    // negative result leaves the current row alone.
    connect(Edit_Consultar_Grid, &QLineEdit::textChanged, this, [this](const QString& texto) {
        const int atual = DBGridConsultar->currentIndex().row();
        const int linha = Posicao_Instrucao(m_instrucoes, texto, atual);
        if (linha >= 0 && linha != atual)
            DBGridConsultar->setCurrentIndex(m_linhas->index(linha, 0));
    });

    DBGridConsultar = new TGrade3D(this);
    DBGridConsultar->setObjectName(QStringLiteral("DBGridConsultar"));
    DBGridConsultar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridConsultar->setSelectionBehavior(QAbstractItemView::SelectRows);
    Desenha_Celula_Grid(DBGridConsultar);
    m_linhas = new QStandardItemModel(0, 2, this);
    m_linhas->setHorizontalHeaderLabels({ QStringLiteral("Código"), QStringLiteral("Descrição") });
    m_instrucoes = Le_Instrucoes_Boleta();
    // Rows go in the list's own order; sorting or filtering only the model would make campo return
    // another instruction.
    for (const InstrucaoBoleto& i : std::as_const(m_instrucoes))
        m_linhas->appendRow({ new QStandardItem(QString::number(i.codigo)), new QStandardItem(i.descricao) });
    DBGridConsultar->setModel(m_linhas);
    DBGridConsultar->horizontalHeader()->setStretchLastSection(true);
    if (!m_instrucoes.isEmpty())
        DBGridConsultar->setCurrentIndex(m_linhas->index(0, 0));
    connect(DBGridConsultar, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    B_Ok = new QPushButton(QStringLiteral("OK Enter"), this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    // Without this QDialog could let a plain Enter press one of these buttons by itself.
    B_Ok->setAutoDefault(false);
    B_Cancelar->setAutoDefault(false);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancelar, &QPushButton::clicked, this, &TF_Cons_Instrucoes_Boleta::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit_Consultar_Grid);
    layout->addWidget(DBGridConsultar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(B_Ok);
    botoes->addWidget(B_Cancelar);
    layout->addLayout(botoes);
}

// Without a current row both known fields give an empty string, the code included; an unknown name
// gives an invalid QVariant.
QVariant TF_Cons_Instrucoes_Boleta::campo(const QString& nome) const
{
    const int linha = DBGridConsultar->currentIndex().row();
    const bool temLinha = linha >= 0 && linha < m_instrucoes.size();
    if (nome == QLatin1String("TabInstrBoletaConsCODIGO"))
        return temLinha ? QVariant(m_instrucoes.at(linha).codigo) : QVariant(QString());
    if (nome == QLatin1String("TabInstrBoletaConsDESCRICAO"))
        return temLinha ? m_instrucoes.at(linha).descricao : QString();
    return {};
}

bool TF_Cons_Instrucoes_Boleta::teclasProprias(QKeyEvent* evento)
{
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        && modificadores(evento) == Qt::ControlModifier) {
        B_Ok->click();
        return true;
    }
    return TF_ConsultaBase::teclasProprias(evento);
}

void TF_Cons_Instrucoes_Boleta::showEvent(QShowEvent* evento)
{
    TF_ConsultaBase::showEvent(evento);
    // The search box takes the focus at each showing, so typing searches at once.
    if (Edit_Consultar_Grid->isEnabled())
        Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
}

void registrarConsultasBoletos()
{
    // The name is the key Abre_Consulta is called with by the slip form; each opening builds a new
    // form.
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_Instrucoes_Boleta"), [] { return std::make_unique<TF_Cons_Instrucoes_Boleta>(); });
}

} // namespace pellurix
