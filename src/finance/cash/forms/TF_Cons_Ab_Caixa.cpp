/*
 * Lists the register days between two dates and gives back the selected one, whole through
 * escolhido or by field name through campo. filtrar fills m_lista and Grid in the same order, so
 * the current row number is also the index into m_lista. Accepting only closes the window; the
 * choice is read from the grid afterwards.
 */
#include "finance/cash/forms/TF_Cons_Ab_Caixa.h"

#include "platform/Relogio.h"
#include "shared/datas/Datas.h"
#include "shared/forms/MascaraCampo.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pellurix {

namespace {
// The field is a masked text box and not a date editor, so its content may be incomplete or no
// real date; filtrar has to parse it.
QLineEdit* campoData(QWidget* pai, const QString& nome)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    Definir_Mascara(campo, QStringLiteral("99/99/9999;_"));
    return campo;
}
} // namespace

TF_Cons_Ab_Caixa::TF_Cons_Ab_Caixa(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_Ab_Caixa"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Consultar Caixa (F_Cons_Ab_Caixa)"));
    auto* grade = new QGridLayout(this);
    MEdDataInicial = campoData(this, QStringLiteral("MEdDataInicial"));
    MEdDataFinal = campoData(this, QStringLiteral("MEdDataFinal"));
    const QDate hoje = plataforma::hoje();
    MEdDataInicial->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    MEdDataFinal->setText(hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    auto* filtrarBotao = new QPushButton(QStringLiteral("Filtrar - F7"), this);
    grade->addWidget(new QLabel(QStringLiteral("Período:"), this), 0, 0);
    grade->addWidget(MEdDataInicial, 0, 1);
    grade->addWidget(MEdDataFinal, 0, 2);
    grade->addWidget(filtrarBotao, 0, 3);
    // The five headings follow the order of celulas in filtrar; a column must be added or moved in
    // both places.
    Grid = new QTableWidget(0, 5, this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setHorizontalHeaderLabels({ QStringLiteral("Data de abertura"), QStringLiteral("Turno"),
        QStringLiteral("Departamento"), QStringLiteral("Situação"), QStringLiteral("Operador") });
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Read-only cells keep what is shown equal to m_lista, from which the answer is taken.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    grade->addWidget(Grid, 1, 0, 1, 4);
    auto* ok = new QPushButton(QStringLiteral("OK - Enter"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    grade->addWidget(ok, 2, 2);
    grade->addWidget(cancelar, 2, 3);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(filtrarBotao, &QPushButton::clicked, this, &TF_Cons_Ab_Caixa::filtrar);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    resize(620, 420);
    // Comes last because it reads both date fields and fills Grid, which must exist by then.
    filtrar();
}

void TF_Cons_Ab_Caixa::filtrar()
{
    const auto inicio = lerData(MEdDataInicial->text());
    const auto fim = lerData(MEdDataFinal->text());
    // Both dates must parse before anything is replaced, so a bad date keeps the previous list.
    // The focus goes to the field at fault, and to the initial date when both are bad.
    if (!inicio || !fim) {
        (inicio ? MEdDataFinal : MEdDataInicial)->setFocus();
        return;
    }
    m_lista = Consulta_Dias_Caixa(*inicio, *fim);
    Grid->setRowCount(static_cast<int>(m_lista.size()));
    for (int i = 0; i < m_lista.size(); ++i) {
        const DiaCaixaListado& d = m_lista[i];
        const QStringList celulas { d.data.toString(QStringLiteral("dd/MM/yy")), d.turno, d.departamento, d.situacao,
            d.operadorTexto };
        for (int c = 0; c < celulas.size(); ++c)
            Grid->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    // The last row starts out selected, so the window can be confirmed at once; an empty list has
    // no row to select.
    if (!m_lista.isEmpty())
        Grid->selectRow(static_cast<int>(m_lista.size()) - 1);
}

std::optional<DiaCaixaListado> TF_Cons_Ab_Caixa::escolhido() const
{
    const int linha = Grid->currentRow();
    // currentRow is -1 when nothing is selected, so callers must be ready for no value even after
    // an OK, for example on an empty period.
    if (linha < 0 || linha >= m_lista.size())
        return std::nullopt;
    return m_lista[linha];
}

// Gives an invalid QVariant both when no row is chosen and when the name is unknown. Names must
// match in upper case; OPERADOR is the operator value itself, OPERADOR2 the text shown in the
// grid.
QVariant TF_Cons_Ab_Caixa::campo(const QString& nome) const
{
    const std::optional<DiaCaixaListado> d = escolhido();
    if (!d)
        return {};
    const QHash<QString, QVariant> campos { { QStringLiteral("DATA"), d->data }, { QStringLiteral("TURNO"), d->turno },
        { QStringLiteral("DEPARTAMENTO"), d->departamento }, { QStringLiteral("SITUACAO"), d->situacao },
        { QStringLiteral("OPERADOR"), d->operador }, { QStringLiteral("OPERADOR2"), d->operadorTexto } };
    return campos.value(nome);
}

// Returns true for a key dealt with here and false for one left to the caller.
bool TF_Cons_Ab_Caixa::teclasProprias(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers().testFlag(Qt::ControlModifier);
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F7:
        filtrar();
        return true;
    case Qt::Key_Space:
        // Only Ctrl+Space filters; a plain space is passed on.
        if (!ctrl)
            return false;
        filtrar();
        return true;
    case Qt::Key_F11:
        MEdDataInicial->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms from the grid, or from anywhere with Ctrl. In a date field plain Enter is
        // passed on, so typing a period doesn't close the window.
        if (ctrl || Grid->hasFocus()) {
            accept();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace pellurix
