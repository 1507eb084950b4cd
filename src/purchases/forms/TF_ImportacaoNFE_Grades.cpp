/*
 * Keeps the two item grids in step, so that moving in one selects the matching row in the other,
 * and gives them a name search and row-by-row wheel movement. eventFilter notes in two flags which
 * grid was last touched, and the handlers connected in ligarGrades read those flags, so that only
 * the grid in use drives the other. A search hides the rows whose name lacks the text, after which
 * the buttons and the wheel step over visible rows only. Item numbers, not row positions, link the
 * grids, as the two may list different rows.
 */
#include "purchases/forms/TF_ImportacaoNFE.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

// The two grids of the import screen: their search boxes, the links between them and the wheel.
namespace pellurix::compras {

namespace {

constexpr int kColunaNomeImportacao = 3;

// The nearest row shown from `linha` in the direction of `passo`; -1 when none.
int linhaVisivelImportacao(const QTableWidget* grade, int linha, int passo)
{
    // The starting row itself is not tested: from -1 with a step of 1, row 0 is looked at first.
    // The step must not be 0, or the loop would stay on one hidden row.
    for (int l = linha + passo; l >= 0 && l < grade->rowCount(); l += passo)
        if (!grade->isRowHidden(l))
            return l;
    return -1;
}

void vaiParaLinhaImportacao(QTableWidget* grade, int linha)
{
    // A negative row means nothing was found, so the selection stays where it is. The column is
    // raised to 0 because currentColumn() is -1 when the grid has no current cell.
    if (linha >= 0)
        grade->setCurrentCell(linha, std::max(0, grade->currentColumn()));
}

} // namespace

// The lambdas below keep a reference to the search record, so it must live as long as these
// widgets. The layout is returned without a parent, for the caller to place.
QLayout* TF_ImportacaoNFE::montarPesquisa(
    PesquisaGrade& pesquisa, const QString& titulo, const QString& rotulo, const QString& sufixo)
{
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(titulo, this));
    linha->addStretch();
    linha->addWidget(new QLabel(rotulo, this));
    pesquisa.texto = new QLineEdit(this);
    pesquisa.texto->setObjectName(QStringLiteral("edtPesquisaItem") + sufixo);
    pesquisa.texto->setMaxLength(50);
    pesquisa.texto->setMinimumWidth(220);
    linha->addWidget(pesquisa.texto);
    const auto botao = [&](const QString& texto, const QString& nome, const QString& dica, int passo) {
        auto* b = new QToolButton(this);
        b->setText(texto);
        b->setObjectName(nome + sufixo);
        b->setToolTip(dica);
        connect(b, &QToolButton::clicked, this, [this, &pesquisa, passo] { pesquisar(pesquisa, passo); });
        linha->addWidget(b);
    };
    botao(QStringLiteral("<"), QStringLiteral("btnItemAnterior"), QStringLiteral("Item Anterior"), -1);
    botao(QStringLiteral(">"), QStringLiteral("btnProximoItem"), QStringLiteral("Próximo Item"), 1);
    // Typed in capitals; another text lifts the filter.
    connect(pesquisa.texto, &QLineEdit::textChanged, this, [this, &pesquisa](const QString& texto) {
        // Setting the capitals fires textChanged again, and that nested call lifts the filter, so
        // this one returns. The cursor is put back because setText moves it to the end, which
        // would disturb typing in the middle.
        if (texto != texto.toUpper()) {
            const int cursor = pesquisa.texto->cursorPosition();
            pesquisa.texto->setText(texto.toUpper());
            pesquisa.texto->setCursorPosition(cursor);
            return;
        }
        if (!pesquisa.filtro.isEmpty()) {
            pesquisa.filtro.clear();
            aplicaFiltro(pesquisa);
        }
    });
    return linha;
}

void TF_ImportacaoNFE::aplicaFiltro(const PesquisaGrade& pesquisa)
{
    // A plain "contains" over the names shown: the text is data, never a pattern.
    for (int linha = 0; linha < pesquisa.grade->rowCount(); ++linha) {
        const QTableWidgetItem* nome = pesquisa.grade->item(linha, kColunaNomeImportacao);
        // With a filter on, a row without a name cell is hidden too; an empty filter shows every
        // row again.
        pesquisa.grade->setRowHidden(
            linha, !pesquisa.filtro.isEmpty() && !(nome && nome->text().toUpper().contains(pesquisa.filtro)));
    }
}

void TF_ImportacaoNFE::pesquisar(PesquisaGrade& pesquisa, int passo)
{
    const QString texto = pesquisa.texto->text().trimmed().toUpper();
    if (texto.isEmpty())
        return;
    QTableWidget* grade = pesquisa.grade;
    // The first press with a new text filters and leaves the current row alone if it is still
    // visible, whichever button was pressed. With CAFE, ACUCAR, CAFE MOIDO and row 1 current,
    // "CAFE" goes to row 0, the next ">" to row 2, and another stays there.
    if (pesquisa.filtro != texto) {
        pesquisa.filtro = texto;
        aplicaFiltro(pesquisa);
        if (grade->currentRow() < 0 || grade->isRowHidden(grade->currentRow()))
            vaiParaLinhaImportacao(grade, linhaVisivelImportacao(grade, -1, 1));
        return;
    }
    vaiParaLinhaImportacao(grade, linhaVisivelImportacao(grade, grade->currentRow(), passo));
}

void TF_ImportacaoNFE::ligarGrades()
{
    // Both objects are watched because the viewport receives the mouse events while the grid
    // itself takes the focus. Without tracking, moves would arrive only with a button held down.
    for (QTableWidget* grade : { dbgrd, dbgrdC_Itens }) {
        grade->installEventFilter(this);
        grade->viewport()->installEventFilter(this);
        grade->viewport()->setMouseTracking(true);
    }
    connect(dbgrd, &QTableWidget::currentCellChanged, this, [this] {
        const int indice = itemAtual();
        pnSemConciliacao->setVisible(indice >= 0 && !m_importacao.itens().at(indice).conciliado());
        // A row change caused by the other grid stops here, since its flag is the one set;
        // otherwise the two links would call each other.
        if (m_carregado && m_gradeNFeAtiva && indice >= 0)
            localizaConciliado(m_importacao.itens().at(indice).item);
    });
    const auto doConciliado = [this] {
        if (m_carregado && m_gradeConciliadosAtiva)
            localizaItemDoConciliado();
    };
    connect(dbgrdC_Itens, &QTableWidget::currentCellChanged, this, doConciliado);
    // Clicking the cell that is already current raises no currentCellChanged, so the click is
    // connected as well.
    connect(dbgrdC_Itens, &QTableWidget::cellClicked, this, doConciliado);
}

void TF_ImportacaoNFE::localizaConciliado(int item)
{
    // Blocked so that moving the current row here does not run the link back to the invoice grid.
    const QSignalBlocker bloqueio(dbgrdC_Itens);
    for (int linha = 0; linha < dbgrdC_Itens->rowCount(); ++linha) {
        if (dbgrdC_Itens->item(linha, 0)->data(Qt::UserRole).toInt() == item) {
            dbgrdC_Itens->setCurrentCell(linha, 0);
            dbgrdC_Itens->selectRow(linha);
            return;
        }
    }
    // An unmatched item: no matched row is highlighted.
    dbgrdC_Itens->clearSelection();
    dbgrdC_Itens->setCurrentItem(nullptr);
}

void TF_ImportacaoNFE::localizaItemDoConciliado()
{
    const int linha = dbgrdC_Itens->currentRow();
    if (linha < 0)
        return;
    selecionaItem(m_importacao.indiceDoItem(dbgrdC_Itens->item(linha, 0)->data(Qt::UserRole).toInt()));
    dbgrdC_Itens->selectRow(linha);
}

bool TF_ImportacaoNFE::eventFilter(QObject* objeto, QEvent* evento)
{
    const bool naGradeNFe = objeto == dbgrd || objeto == dbgrd->viewport();
    const bool naGradeConciliados = objeto == dbgrdC_Itens || objeto == dbgrdC_Itens->viewport();
    if (!naGradeNFe && !naGradeConciliados)
        return FormularioBase::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
        // The flags keep their last value when the pointer leaves, and the event still goes on to
        // the grid.
        m_gradeNFeAtiva = naGradeNFe;
        m_gradeConciliadosAtiva = naGradeConciliados;
        break;
    case QEvent::Wheel: {
        // One row per notch, as the arrow keys move, instead of scrolling the view past the current row.
        QTableWidget* grade = naGradeNFe ? dbgrd : dbgrdC_Itens;
        const int giro = static_cast<QWheelEvent*>(evento)->angleDelta().y();
        if (giro != 0) {
            m_gradeNFeAtiva = naGradeNFe;
            m_gradeConciliadosAtiva = naGradeConciliados;
            // A turn of 120 from row 4 goes to row 3, and -120 to row 5, when those rows are
            // visible.
            vaiParaLinhaImportacao(grade, linhaVisivelImportacao(grade, grade->currentRow(), giro > 0 ? -1 : 1));
        }
        return true;
    }
    default:
        break;
    }
    return FormularioBase::eventFilter(objeto, evento);
}

} // namespace pellurix::compras
