/*
 * Turns Enter and the arrow keys into focus moves on forms and into row moves in look-ups. The two
 * focus routines first ask controleQueNavega whether the key may move anything, then apply their
 * own rules for combos, memos and spin boxes, and let Move_Foco walk the window's focus chain.
 * They report through `tecla`, which turns neutral only after the focus has moved.
 * Teclas_Navegacao_Consulta works on the grid's model and answers the key instead. Shared state is
 * the set of held keys, filled by an application event filter, and bSuprimeEnterComoTab, which
 * Enter_Como_Tab_Consulta may raise for one call.
 */
#include "shared/forms/Teclado.h"

#include "shared/core/Sessao.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/TComboBox.h"
#include "shared/mensagens/EstadoInterface.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QTableView>

namespace pellurix {

namespace {
// Common base of both public lists, each of which builds it once into a static. Entries stay in
// upper case because controleQueNavega upper-cases the window's object name before the lookup; a
// mixed-case entry would never match.
QStringList listaA()
{
    return {
        QStringLiteral("F_CONS_AB_CAIXA"),
        QStringLiteral("F_CONS_AD_CART"),
        QStringLiteral("F_CONS_AJUSTEST"),
        QStringLiteral("F_CONS_ALIQICMS"),
        QStringLiteral("F_CONS_ANDAOS"),
        QStringLiteral("F_CONS_BANCOS"),
        QStringLiteral("F_CONS_CAIXA"),
        QStringLiteral("F_CONS_CENTRODECUSTOS"),
        QStringLiteral("F_CONS_CHEQDEV"),
        QStringLiteral("F_CONS_CHEQPRE"),
        QStringLiteral("F_CONS_CHEQUESPARAEMITIR"),
        QStringLiteral("F_CONS_CIDADES"),
        QStringLiteral("F_CONS_COMPRAS"),
        QStringLiteral("F_CONS_CONTASBANCARIAS"),
        QStringLiteral("F_CONS_CONTASCAIXA"),
        QStringLiteral("F_CONS_COPIACHQ"),
        QStringLiteral("F_CONS_DUPPAGAR"),
        QStringLiteral("F_CONS_DUPRECEB"),
        QStringLiteral("F_CONS_ENTREGADOR"),
        QStringLiteral("F_CONS_FILIAIS"),
        QStringLiteral("F_CONS_FORNECE"),
        QStringLiteral("F_CONS_FUNCIONARIOS"),
        QStringLiteral("F_CONS_GRDECOMISSAO"),
        QStringLiteral("F_CONS_GRUPOSDECLIENTES"),
        QStringLiteral("F_CONS_GRUPOSDECONTASCAIXA"),
        QStringLiteral("F_CONS_GRUPOSDEPRECO"),
        QStringLiteral("F_CONS_GRUPOSDEPRODUTOS"),
        QStringLiteral("F_CONS_GRUPOSDESERVICOS"),
        QStringLiteral("F_CONS_GRUPOSDESGDECONTASCAIXA"),
        QStringLiteral("F_CONS_INSTRUCOES_BOLETA"),
        QStringLiteral("F_CONS_LOTESDECARTOES"),
        QStringLiteral("F_CONS_MEDIDAS"),
        QStringLiteral("F_CONS_NATOPER"),
        QStringLiteral("F_CONS_NCM"),
        QStringLiteral("F_CONS_PLANOSDEPAGAMENTOS"),
        QStringLiteral("F_CONS_PRODUTOS_PC"),
        QStringLiteral("F_CONS_SERVICOS"),
        QStringLiteral("F_CONS_SUBGRUPOSDECONTASCAIXA"),
        QStringLiteral("F_CONS_SUBGRUPOSDEPROD"),
        QStringLiteral("F_CONS_SUBPRODUTO"),
        QStringLiteral("F_CONS_TECNICO"),
        QStringLiteral("F_CONS_TRANSFERENCIADEPRODUTOS"),
        QStringLiteral("F_CONS_TRANSPORTADORA"),
        QStringLiteral("F_CONS_TRIBUTOS"),
        QStringLiteral("F_CONS_TROCA"),
        QStringLiteral("F_CONS_VALESFUN"),
        QStringLiteral("F_CONS_VENDEDOR"),
        QStringLiteral("F_CONS_VENORCA"),
        QStringLiteral("F_CONS_VENOS"),
        QStringLiteral("F_VENNF310_ANTIGA_CONS"),
    };
}

// Keys held down, as the program's windows saw them.
QSet<int>& teclasPressionadas()
{
    static QSet<int> teclas;
    return teclas;
}

bool eEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

Qt::KeyboardModifiers modificadores(Qt::KeyboardModifiers shift)
{
    // Drops flags such as KeypadModifier, which Qt sets for keys of the numeric pad, so the exact
    // comparisons made on the result see only Shift, Ctrl, Alt and Meta.
    return shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool podeReceberFoco(QWidget* w, QWidget* janela)
{
    // Visibility is asked relative to the window, so controls on a hidden page are passed over. A
    // control with a focus proxy is skipped because its focus would land on another one.
    return w && w->window() == janela && w != janela && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
        && w->isVisibleTo(janela) && !w->focusProxy();
}

bool comboAberto(QWidget* controle)
{
    auto* combo = qobject_cast<QComboBox*>(controle);
    return combo && combo->view() && combo->view()->isVisible();
}

// Controls that keep Enter and the arrows for themselves.
bool ignoraNavegacao(QWidget* controle)
{
    return qobject_cast<QAbstractButton*>(controle) || qobject_cast<QTableView*>(controle)
        || qobject_cast<TCheckListBox*>(controle);
}

// Enter and Down in a memo go on only from the line after the last one (or in a one-line memo).
bool memoSaiAdiante(QWidget* memo, bool regraUmaLinha)
{
    // With 3 lines the cursor line must read 3; at 2 the key stays in the memo. A one-line memo
    // needs no such extra line when `regraUmaLinha` is set.
    const int linhas = linhasMemo(memo);
    return linhaCursorMemo(memo) == linhas || (regraUmaLinha && linhas == 1);
}

struct Filtro : QObject {
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (!tecla->isAutoRepeat())
                teclasPressionadas().insert(tecla->key());
        } else if (evento->type() == QEvent::KeyRelease) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // A held key can produce automatic release events on some platforms; taking them at
            // face value would drop a key that is still down.
            if (!tecla->isAutoRepeat())
                teclasPressionadas().remove(tecla->key());
        } else if (evento->type() == QEvent::ApplicationDeactivate) {
            // Once another program is active the releases go there, so keys held at that moment
            // would otherwise go on counting as pressed.
            teclasPressionadas().clear();
        }
        return QObject::eventFilter(alvo, evento);
    }
};

void observarTeclas()
{
    static Filtro* filtro = nullptr;
    // Does nothing until the application object exists, and the next call tries again. The filter
    // is installed only once and the application owns it.
    if (!filtro && QCoreApplication::instance()) {
        filtro = new Filtro;
        filtro->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filtro);
    }
}

QAbstractItemView* gradeConsultar(QWidget* formulario)
{
    if (!formulario)
        return nullptr;
    for (QAbstractItemView* grade : formulario->findChildren<QAbstractItemView*>()) {
        if (grade->objectName().compare(QStringLiteral("DBgridConsultar"), Qt::CaseInsensitive) == 0)
            return grade;
    }
    return nullptr;
}

void irParaLinha(QAbstractItemView* dados, int linha)
{
    QAbstractItemModel* modelo = dados->model();
    // Keeps the current column while the row changes, or takes column 0 without a current cell.
    // The caller has already limited the row to the model.
    const int coluna = dados->currentIndex().isValid() ? dados->currentIndex().column() : 0;
    dados->setCurrentIndex(modelo->index(linha, coluna));
}
} // namespace

const QStringList& Lista_Consultas_Sem_Enter_Como_Tab()
{
    static const QStringList lista = listaA();
    return lista;
}

const QStringList& Lista_Consultas_Sem_Navegacao_Formulario()
{
    static const QStringList lista = listaA() << QStringLiteral("F_CONS_VENNF");
    return lista;
}

bool Teclado_Liberado()
{
    return true;
}

bool Tecla_Pressionada(int tecla)
{
    // The first call installs the filter, so a key already down before it goes unseen until
    // pressed again; modifiers do not depend on it.
    observarTeclas();
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (tecla) {
    case Qt::Key_Shift:
        return mods & Qt::ShiftModifier;
    case Qt::Key_Control:
        return mods & Qt::ControlModifier;
    case Qt::Key_Alt:
        return mods & Qt::AltModifier;
    default:
        return teclasPressionadas().contains(tecla);
    }
}

bool Move_Foco(QWidget* janela, bool avancar)
{
    observarTeclas();
    if (!janela)
        return false;
    janela = janela->window();
    QWidget* atual = janela->focusWidget() ? janela->focusWidget() : janela;
    QWidget* w = atual;
    // The focus chain is a ring, so coming back to the start means no other control can take the
    // focus. The step limit ends the walk even if the chain never returns there.
    for (int passos = 0; passos < 10000; ++passos) {
        w = avancar ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == atual)
            return false;
        if (podeReceberFoco(w, janela)) {
            w->setFocus(avancar ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

// The control whose Enter and arrows move the focus, or nothing when the form, the control or the
// modifiers leave the key alone (both focus routines start with these rules).
static QWidget* controleQueNavega(
    QWidget* formulario, const QStringList& formulariosIsentos, int tecla, Qt::KeyboardModifiers shift)
{
    if (!Teclado_Liberado() || !formulario)
        return nullptr;
    QWidget* janela = formulario->window();
    if (formulariosIsentos.contains(janela->objectName().toUpper()))
        return nullptr;
    QWidget* ativo = janela->focusWidget();
    if (!ativo || tagDe(ativo) == 10 || tagDe(ativo) == 4958 || estadoInterface().bSuprimeEnterComoTab)
        return nullptr;
    const Qt::KeyboardModifiers mods = modificadores(shift);
    // Equality, not a bit test: one of these alone blocks the move, while Ctrl+Shift equals none
    // of them and passes.
    if (mods == Qt::ShiftModifier || mods == Qt::AltModifier || mods == Qt::ControlModifier)
        return nullptr;
    if (tecla == Qt::Key_Left || tecla == Qt::Key_Right || ignoraNavegacao(ativo))
        return nullptr;
    return ativo;
}

// Always answers true, so callers learn the outcome from `tecla`: neutral when the focus moved,
// unchanged when a rule held it back or no other control could take it.
bool Enter_Como_Tab(QWidget* formulario, int& tecla, Qt::KeyboardModifiers shift)
{
    QWidget* ativo = controleQueNavega(formulario, Lista_Consultas_Sem_Enter_Como_Tab(), tecla, shift);
    if (!ativo)
        return true;
    QWidget* janela = formulario->window();

    if (eEnter(tecla) || tecla == Qt::Key_Down) {
        if (comboAberto(ativo))
            return true;
        // Plain controls move by default; memos decide by cursor line, and a TComboBox holds the
        // key while bMouseSobreCombo is set.
        bool mover = true;
        if (eMemo(ativo))
            mover = memoSaiAdiante(ativo, true);
        else if (qobject_cast<TComboBox*>(ativo))
            mover = !estadoInterface().bMouseSobreCombo;
        if (mover && Move_Foco(janela, true))
            tecla = TeclaNeutra;
    } else if (tecla == Qt::Key_Up) {
        if (eMemo(ativo) && linhaCursorMemo(ativo) != 0)
            return true;
        if (Move_Foco(janela, false))
            tecla = TeclaNeutra;
    }
    return true;
}

// Differs from Enter_Como_Tab in three ways: these keys never move out of a TComboBox, a one-line
// memo gets no exception, and `semTab` holds Enter and Down in ordinary controls and Up in all of
// them. Spin boxes and memos ignore `semTab` for Enter and Down.
bool Trata_Teclas_Navegacao_Formulario(QWidget* formulario, int& tecla, Qt::KeyboardModifiers shift, bool semTab)
{
    QWidget* ativo = controleQueNavega(formulario, Lista_Consultas_Sem_Navegacao_Formulario(), tecla, shift);
    if (!ativo || qobject_cast<TComboBox*>(ativo))
        return true;
    QWidget* janela = formulario->window();

    if (eEnter(tecla) || tecla == Qt::Key_Down) {
        if (comboAberto(ativo))
            return true;
        bool mover = !semTab;
        if (qobject_cast<QAbstractSpinBox*>(ativo))
            mover = true;
        else if (eMemo(ativo))
            mover = memoSaiAdiante(ativo, false);
        if (mover && Move_Foco(janela, true))
            tecla = TeclaNeutra;
    } else if (tecla == Qt::Key_Up && !semTab) {
        if (eMemo(ativo) && linhaCursorMemo(ativo) != 0)
            return true;
        if (Move_Foco(janela, false))
            tecla = TeclaNeutra;
    }
    return true;
}

int Teclas_Navegacao_Consulta(const QString& tipo, int tecla, Qt::KeyboardModifiers shift, QAbstractItemView* dataset)
{
    Q_UNUSED(tipo) // every caller passes "CONS"
    if (!dataset || !dataset->model() || dataset->model()->rowCount() == 0)
        return tecla;
    QAbstractItemModel* modelo = dataset->model();
    // The look-up whose search edit passed the key: the window of its rows.
    QWidget* formulario = dataset->window();
    // Home, End, Left and Right need Ctrl alone, while Up and Down refuse Ctrl in any combination;
    // Shift+Down still moves a row.
    const bool soCtrl = modificadores(shift) == Qt::ControlModifier;
    const bool comCtrl = shift & Qt::ControlModifier;
    // No current row counts as row 0, so the first Down then goes to row 1 if there is one.
    const int linha = dataset->currentIndex().isValid() ? dataset->currentIndex().row() : 0;

    if (eEnter(tecla)) {
        if (auto* dialogo = qobject_cast<QDialog*>(formulario))
            dialogo->accept();
        return TeclaNeutra;
    }
    if ((tecla == Qt::Key_Down || tecla == Qt::Key_Up) && !comCtrl) {
        // Clamped at both ends: with 5 rows, Down on row 4 stays on 4 and the key is still
        // consumed.
        const int destino = tecla == Qt::Key_Down ? qMin(linha + 1, modelo->rowCount() - 1) : qMax(linha - 1, 0);
        irParaLinha(dataset, destino);
        return TeclaNeutra;
    }
    if ((tecla == Qt::Key_Home || tecla == Qt::Key_End) && soCtrl) {
        irParaLinha(dataset, tecla == Qt::Key_Home ? 0 : modelo->rowCount() - 1);
        return TeclaNeutra;
    }
    if (tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown) {
        if (QAbstractItemView* grade = gradeConsultar(formulario)) {
            // The grid gets a press of its own, without modifiers. sendEvent delivers before
            // returning, so the event may live on the stack. The original key is answered, not the
            // neutral one.
            QKeyEvent pagina(QEvent::KeyPress, tecla, Qt::NoModifier);
            QCoreApplication::sendEvent(grade, &pagina);
        }
        return tecla;
    }
    if ((tecla == Qt::Key_Right || tecla == Qt::Key_Left) && soCtrl) {
        QAbstractItemView* grade = gradeConsultar(formulario);
        if (!grade)
            grade = dataset;
        QScrollBar* barra = grade->horizontalScrollBar();
        barra->setValue(tecla == Qt::Key_Right ? barra->maximum() : barra->minimum());
        return TeclaNeutra;
    }
    return tecla;
}

bool Enter_Como_Tab_Consulta(QWidget* formulario, const QWidget* editBusca, int& tecla, Qt::KeyboardModifiers shift)
{
    bool& suprime = estadoInterface().bSuprimeEnterComoTab;
    const bool antes = suprime;
    // A flag that was already raised stays raised; otherwise it goes up only while the search edit
    // has the focus, which makes controleQueNavega leave the key alone. `formulario` must not be
    // null, since it is used here before Enter_Como_Tab tests it.
    suprime = antes || formulario->focusWidget() == editBusca;
    const bool moveu = Enter_Como_Tab(formulario, tecla, shift);
    // The flag is shared between forms; left raised, it would stop Enter from moving the focus in
    // the others too.
    suprime = antes;
    return moveu;
}

} // namespace pellurix
