#pragma once

#include <QListWidget>
#include <QTableView>

class QTabWidget;
class QWidget;

// The control kinds the shared form routines tell apart, in Qt terms: an edit is a QLineEdit (with or
// without a mask), a numeric edit a QAbstractSpinBox, a memo a QPlainTextEdit or QTextEdit, a data grid a
// QTableView, a string grid a QTableWidget, a speed button a QToolButton. Two kinds have classes of
// their own because the routines treat them apart: the check list box and the look-up grid.
namespace pellurix {

// A control's tag (the routines exempt some tags: 10 and 4958 from Enter-as-Tab, 9999 from the
// appearance, -55 marks a speed button). Kept as the dynamic property "tag"; 0 when unset.
int tagDe(const QObject* objeto);
void definirTag(QObject* objeto, int tag);

// A list whose items carry check boxes.
class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* pai = nullptr);
    // Adds an item with a check box.
    QListWidgetItem* adicionar(const QString& texto, bool marcado = false);
};

// The look-up grid: whole rows selected, odd rows tinted, styled by the appearance routine.
class TGrade3D : public QTableView {
    Q_OBJECT
public:
    explicit TGrade3D(QWidget* pai = nullptr);
};

// Memo helpers: lines as a memo counts them (a final line break does not open another line) and the
// line of the caret.
bool eMemo(const QWidget* controle);
int linhasMemo(const QWidget* memo);
int linhaCursorMemo(const QWidget* memo);

// Adds a page to a page control inside a frameless scroll area: a page taller than a 1366 x 768 screen
// scrolls instead of growing its window past the screen's edge. Answers the page's index.
int Adiciona_Pagina_Rolavel(QTabWidget* abas, QWidget* pagina, const QString& legenda);

} // namespace pellurix
