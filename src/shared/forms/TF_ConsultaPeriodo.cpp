/*
 * Lists the rows of a date period and gives the caller the key of the chosen one. A derived class
 * supplies the rows through linhas; Pesquisar stores them in m_linhas and writes them to the grid
 * in the same order, so a grid row number is also an index into m_linhas. Buscar and
 * chaveEscolhida depend on that match, so the grid must not be sorted or changed by itself.
 */
#include "shared/forms/TF_ConsultaPeriodo.h"

#include "platform/Relogio.h"
#include "shared/forms/GradeConsulta.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

// The grid starts empty: linhas is pure virtual and cannot be called from here, so Pesquisar has
// to be called once the object is complete.
TF_ConsultaPeriodo::TF_ConsultaPeriodo(
    const QString& nome, const QString& titulo, const QString& rotuloBusca, const QStringList& colunas, QWidget* pai)
    : QDialog(pai)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    const QDate hoje = plataforma::hoje();
    // On 15/06 the period runs from 16/05 to 15/07.
    C_DataIni = new QDateEdit(hoje.addDays(-30), this);
    C_DataFim = new QDateEdit(hoje.addDays(30), this);
    for (QDateEdit* d : { C_DataIni, C_DataFim })
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar F7"), this);
    connect(filtrar, &QPushButton::clicked, this, &TF_ConsultaPeriodo::Pesquisar);
    C_Consulta = new QLineEdit(this);
    // textEdited reports user typing and not setText, so writing the upper-case text back does not
    // call this handler again.
    connect(C_Consulta, &QLineEdit::textEdited, this, [this](const QString& texto) {
        C_Consulta->setText(texto.toUpper());
        Buscar(texto);
    });
    const GradeConsulta partes = Grade_Consulta(this, colunas);
    Grade = partes.grade;
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período"), this));
    periodo->addWidget(C_DataIni);
    periodo->addWidget(C_DataFim);
    periodo->addWidget(filtrar);
    periodo->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(rotuloBusca, this));
    rodape->addWidget(C_Consulta, 1);
    rodape->addWidget(partes.ok);
    rodape->addWidget(partes.cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(periodo);
    layout->addWidget(Grade);
    layout->addLayout(rodape);
    resize(900, 480);
}

// Returns 0 when no row is current, so a caller can take 0 as "nothing chosen".
qint64 TF_ConsultaPeriodo::chaveEscolhida() const
{
    const int i = Grade->currentRow();
    return i >= 0 && i < m_linhas.size() ? m_linhas[i].chave : 0;
}

void TF_ConsultaPeriodo::Pesquisar()
{
    if (!C_DataIni->date().isValid() || !C_DataFim->date().isValid()) {
        C_DataIni->setFocus();
        return;
    }
    m_linhas = linhas(C_DataIni->date(), C_DataFim->date());
    Grade->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        for (int col = 0; col < m_linhas[i].colunas.size(); ++col)
            Grade->setItem(i, col, new QTableWidgetItem(m_linhas[i].colunas[col]));
    }
    // The last row becomes current; an empty period leaves the grid without rows.
    if (!m_linhas.isEmpty())
        Grade->setCurrentCell(int(m_linhas.size()) - 1, 0);
    C_Consulta->setFocus();
}

void TF_ConsultaPeriodo::Buscar(const QString& texto)
{
    const QString procurado = texto.trimmed().toUpper();
    if (procurado.isEmpty())
        return;
    bool numero = false;
    const qint64 n = procurado.toLongLong(&numero);
    for (int i = 0; i < m_linhas.size(); ++i) {
        // A text that is entirely a whole number is compared through numeroCorresponde, and other
        // text as a prefix of busca: "123" looks for a number, "12A" for a row starting with
        // "12A". The first match wins, and without one the current row stays.
        if (numero ? numeroCorresponde(m_linhas[i], n) : m_linhas[i].busca.startsWith(procurado)) {
            Grade->setCurrentCell(i, 0);
            return;
        }
    }
}

void TF_ConsultaPeriodo::keyPressEvent(QKeyEvent* evento)
{
    // Modifiers are not looked at, so Ctrl+Enter acts as Enter. Esc reaches QDialog, which
    // rejects.
    switch (evento->key()) {
    case Qt::Key_F11:
        C_DataIni->setFocus();
        return;
    case Qt::Key_F7:
        Pesquisar();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the final date runs the search instead of closing the dialog.
        if (C_DataFim->hasFocus()) {
            Pesquisar();
            return;
        }
        accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The clamp keeps the move inside the grid; with no current row (-1), Up gives -2 and Down
        // 0, and both land on row 0.
        if (Grade->rowCount() > 0)
            Grade->setCurrentCell(
                std::clamp(Grade->currentRow() + (evento->key() == Qt::Key_Up ? -1 : 1), 0, Grade->rowCount() - 1), 0);
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

} // namespace pellurix
