#include "shared/forms/Componentes.h"
#include "shared/forms/PaginaRolavel.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QVariant>

namespace pellurix {

int tagDe(const QObject* objeto)
{
    return objeto ? objeto->property("tag").toInt() : 0;
}

void definirTag(QObject* objeto, int tag)
{
    if (objeto)
        objeto->setProperty("tag", tag);
}

TCheckListBox::TCheckListBox(QWidget* pai)
    : QListWidget(pai)
{
}

QListWidgetItem* TCheckListBox::adicionar(const QString& texto, bool marcado)
{
    auto* item = new QListWidgetItem(texto, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return item;
}

TGrade3D::TGrade3D(QWidget* pai)
    : QTableView(pai)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

namespace {
QString textoMemo(const QWidget* memo)
{
    if (auto* p = qobject_cast<const QPlainTextEdit*>(memo))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(memo))
        return t->toPlainText();
    return {};
}
} // namespace

bool eMemo(const QWidget* controle)
{
    return qobject_cast<const QPlainTextEdit*>(controle) || qobject_cast<const QTextEdit*>(controle);
}

int linhasMemo(const QWidget* memo)
{
    const QString texto = textoMemo(memo);
    if (texto.isEmpty())
        return 0;
    const int quebras = int(texto.count(QLatin1Char('\n')));
    return texto.endsWith(QLatin1Char('\n')) ? quebras : quebras + 1;
}

int linhaCursorMemo(const QWidget* memo)
{
    if (auto* p = qobject_cast<const QPlainTextEdit*>(memo))
        return p->textCursor().blockNumber();
    if (auto* t = qobject_cast<const QTextEdit*>(memo))
        return t->textCursor().blockNumber();
    return 0;
}

namespace {
// A page's scroll area asks for the whole page: Qt's asks for at most 36 x 24 lines, so a window sized by its
// contents opened smaller than its pages and scrolled even on a screen that had room for them. The opening rule
// of the forms then bounds the window by the screen.
struct RolagemPagina : QScrollArea {
    QSize sizeHint() const override
    {
        const int moldura = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(moldura, moldura) : QScrollArea::sizeHint();
    }
};
} // namespace

QScrollArea* Pagina_Rolavel(QWidget* pagina)
{
    auto* rolagem = new RolagemPagina;
    rolagem->setObjectName(pagina->objectName() + QStringLiteral("_Rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setFocusPolicy(Qt::NoFocus);
    rolagem->setWidget(pagina);
    return rolagem;
}

int Adiciona_Pagina_Rolavel(QTabWidget* abas, QWidget* pagina, const QString& legenda)
{
    return abas->addTab(Pagina_Rolavel(pagina), legenda);
}

} // namespace pellurix
