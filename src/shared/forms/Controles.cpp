/*
 * Small helpers that forms call on their controls: moving focus, enabling, finding combo items and
 * grid columns, filling and painting grids, loading button images, and editing memos. They keep no
 * state of their own; what they change is the control passed in, apart from an index in the shared
 * order arrays. The focus routines all end in focar, which refuses a control that cannot take
 * focus. The combo routines rest on the text made by Formata_Codigo_Descricao, whose leading
 * digits the searches compare. Many answer true even when there was nothing to do, so a true
 * result is not proof of a change.
 */
#include "shared/forms/Controles.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlTableModel>
#include <QTableView>
#include <QTableWidget>

namespace pellurix {

namespace {
// isVisible is false while any ancestor is hidden, so a control on a tab that is not showing is
// refused as well.
bool podeFocar(const QWidget* c)
{
    return c && c->isVisible() && c->isEnabled() && c->focusPolicy() != Qt::NoFocus;
}

bool focar(QWidget* c)
{
    if (!podeFocar(c))
        return false;
    // A true answer means that focus was requested; Qt gives it to the control once its window is
    // active.
    c->setFocus(Qt::OtherFocusReason);
    return true;
}

// Prefers the field name the model keeps under PapelNomeCampo and falls back to the visible
// heading, so a model without that role is searched by its captions. The caller must make sure the
// grid has a model.
QString nomeCampoColuna(const QTableView* grade, int coluna)
{
    const QAbstractItemModel* modelo = grade->model();
    const QVariant nome = modelo->headerData(coluna, Qt::Horizontal, PapelNomeCampo);
    return (nome.isValid() ? nome : modelo->headerData(coluna, Qt::Horizontal, Qt::DisplayRole)).toString();
}
} // namespace

bool SetaFoco(QWidget* controle)
{
    // An exception raised while focus moves, such as from a handler run by the change, becomes
    // false here. The grid, combo and numeric variants below call focar directly and let it
    // through.
    try {
        return focar(controle);
    } catch (...) {
        return false;
    }
}

bool SetaFoco_Edit(QWidget* edit)
{
    return SetaFoco(edit);
}

bool SetaFoco_Campo(QWidget* controleDoCampo)
{
    if (!controleDoCampo || !controleDoCampo->isVisible())
        return false;
    return SetaFoco(controleDoCampo);
}

bool SetaFoco_Grid(QWidget* grade)
{
    return focar(grade);
}
bool SetaFoco_Combo(QWidget* combo)
{
    return focar(combo);
}
bool SetaFoco_RealEdit(QWidget* edit)
{
    return focar(edit);
}
bool SetaFoco_NumEdit(QWidget* edit)
{
    return focar(edit);
}

bool Foca_Controle(QWidget* controle)
{
    // Nothing to focus counts as success, unlike in SetaFoco. The result of focar is ignored too,
    // so false here means that an exception was caught.
    if (!controle || !controle->isVisible() || !controle->isEnabled())
        return true;
    try {
        focar(controle);
        return true;
    } catch (...) {
        return false;
    }
}

bool Habilita_Edit(QWidget* controle, bool habilitar)
{
    // Other kinds of control are left unchanged, yet the answer is still true.
    if (qobject_cast<QLineEdit*>(controle) || qobject_cast<QAbstractSpinBox*>(controle))
        controle->setEnabled(habilitar);
    return true;
}

bool Habilita_Painel(QWidget* painel, bool habilitar)
{
    if (!painel)
        return true;
    painel->setEnabled(habilitar);
    // Labels directly on the panel get their own enabled state besides the inherited one. Qt keeps
    // a child disabled explicitly when its parent is enabled again, so a panel disabled here
    // should be enabled through this routine as well.
    for (QLabel* rotulo : painel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        rotulo->setEnabled(habilitar);
    return true;
}

bool Habilita_Botao(QAbstractButton* botao, bool habilitar)
{
    if (botao)
        botao->setEnabled(habilitar);
    return true;
}

// Compares the first three characters, so the code must come padded: "007" finds "007 - Centro",
// while "7" does not. The loop runs to the end, so the last of several matches wins; -1 means
// none.
int Indice_Combo_Por_Codigo(const QComboBox* combo, const QString& codigo)
{
    int indice = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).left(3) == codigo)
            indice = i;
    }
    return indice;
}

// The first match wins, and 0 is also the answer when nothing matches, so callers cannot tell a
// miss from the first item. The text must be as long as the prefix compared: with tamanho 3, "12"
// does not match "123 - X".
int Indice_Combo_Por_Prefixo(const QComboBox* combo, int tamanho, const QString& texto)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).left(tamanho) == texto)
            return i;
    }
    return 0;
}

// Unlike Indice_Combo_Por_Prefixo, a miss or an empty text answers -1, which can be told from the
// first item.
int Localiza_Item_ComboBox(const QComboBox* combo, const QString& texto, int tamanho)
{
    if (texto.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).left(tamanho) == texto)
            return i;
    }
    return -1;
}

int Primeiro_Item_Marcado(const QListWidget* lista)
{
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->checkState() == Qt::Checked)
            return i;
    }
    return -1;
}

int Retorna_Indice_Coluna_DBGrid(const QTableView* grade, const QString& campo)
{
    // Column 0 doubles as the answer for no grid, no model and no such field.
    int indice = 0;
    if (!grade || !grade->model())
        return indice;
    const QString procurado = campo.toUpper();
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        // Case is ignored and the search does not stop, so with a repeated field name the
        // rightmost column is answered.
        if (nomeCampoColuna(grade, c).toUpper() == procurado)
            indice = c;
    }
    return indice;
}

int Retorna_Indice_Coluna_EvDBGrid3D(const QTableView* grade, const QString& campo)
{
    return Retorna_Indice_Coluna_DBGrid(grade, campo);
}

bool Linha_Grid_Vazia(const QTableWidget* grade, int linha)
{
    for (int c = 0; c < grade->columnCount(); ++c) {
        const QTableWidgetItem* item = grade->item(linha, c);
        // A cell never filled has no item, and one holding just spaces counts as empty too.
        if (item && !item->text().trimmed().isEmpty())
            return false;
    }
    return true;
}

bool Grid_Nova_Linha(QTableWidget* grade)
{
    // Guarantees a last row to examine, since the index below would be -1 in a grid without rows.
    if (grade->rowCount() == 0)
        grade->setRowCount(1);
    int ultima = grade->rowCount() - 1;
    // An empty last row is reused, so repeated calls do not pile up blank rows. With three rows
    // and text in the third, the count becomes 4 and the cursor goes to row index 3.
    if (!Linha_Grid_Vazia(grade, ultima)) {
        grade->setRowCount(grade->rowCount() + 1);
        ++ultima;
    }
    // currentColumn is -1 when no cell is current; qMax then picks the first column.
    grade->setCurrentCell(ultima, qMax(grade->currentColumn(), 0));
    return true;
}

QString Formata_Codigo_Descricao(qint64 codigo, const QString& texto)
{
    // Three digits is a minimum width: 7 becomes "007" and 1234 stays whole. The combo searches
    // depend on this prefix, so changing the width means changing them too.
    return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0')) + QStringLiteral(" - ") + texto;
}

bool Preenche_Combo_Filiais(int codigoFilial, QComboBox* combo, bool todasFiliais)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral(" select * from FILIAIS where ATIVA = 'S' ") + QStringLiteral(" order by CODIGO "));
    combo->clear();
    // This entry shifts the branches by one position, which is why the selection below is taken
    // from the combo's count and not from the row number.
    if (todasFiliais)
        combo->addItem(QStringLiteral("Todas Filiais"));
    int escolhido = -1;
    while (q.next()) {
        const int codigo = q.value(QStringLiteral("CODIGO")).toInt();
        combo->addItem(Formata_Codigo_Descricao(codigo, q.value(QStringLiteral("NOME")).toString()));
        // 0 means no particular branch, so it selects nothing even if a branch has that code.
        if (codigo == codigoFilial && codigoFilial != 0)
            escolhido = combo->count() - 1;
    }
    // Without a match the first entry is chosen: "Todas Filiais" when it was added, otherwise the
    // lowest active code.
    combo->setCurrentIndex(escolhido >= 0 ? escolhido : 0);
    return true;
}

void DelegadoCelulaGrid::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    QStyleOptionViewItem o(opcao);
    // Fills the copy with the cell's data first; the state and palette changes below are made on
    // top of it.
    initStyleOption(&o, indice);
    // Painted before the base class draws, so the text lands on top of the selection colour.
    if (o.state & QStyle::State_Selected)
        pintor->fillRect(o.rect, iCorSelecaoGrid);
    o.state &= ~QStyle::State_Selected; // the brush above stands for the selection
    o.palette.setColor(QPalette::Text, iCorFonteGrid);
    o.palette.setColor(QPalette::HighlightedText, iCorFonteGrid);
    // Removing the focus state keeps the style from drawing a focus frame around the current cell.
    if (o.state & QStyle::State_HasFocus)
        o.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(pintor, o, indice);
}

void Desenha_Celula_Grid(QTableView* grade)
{
    // A view does not own its delegate, so the grid is made its parent and destroys it along with
    // itself.
    if (grade)
        grade->setItemDelegate(new DelegadoCelulaGrid(grade));
}

void Carrega_Glifo_Botao(QAbstractButton* botao, const QString& arquivo)
{
    const QString caminho = plataforma::caminhoLocal(arquivo);
    QPixmap imagem;
    // The load is checked before the button is touched, so a failure throws and leaves the old
    // icon in place.
    if (!imagem.load(caminho))
        throw Erro(QStringLiteral("Não foi possível carregar a imagem ") + caminho);
    QIcon icone;
    const int meia = imagem.width() / 2;
    // An image about twice as wide as high holds two pictures side by side: the left for the
    // normal state, the right for the disabled one. A 32 x 16 image passes (32 >= 31) and gives
    // two of 16 x 16. The -1 admits a width one pixel short.
    if (meia > 0 && imagem.width() >= 2 * imagem.height() - 1) {
        icone.addPixmap(imagem.copy(0, 0, meia, imagem.height()), QIcon::Normal);
        icone.addPixmap(imagem.copy(meia, 0, meia, imagem.height()), QIcon::Disabled);
    } else {
        icone.addPixmap(imagem);
    }
    botao->setIcon(icone);
    botao->setIconSize(QSize(meia > 0 ? meia : imagem.width(), imagem.height()));
}

bool Configura_Hints_Navegador(QWidget* formulario)
{
    if (!formulario)
        return false;
    // The order is that of the navigator's buttons: each tip goes to the button at the same
    // position, so an entry cannot be removed without shifting those after it.
    static const QStringList dicas = {
        QStringLiteral("<< Primeiro Registro (Ctrl Home)"),
        QStringLiteral("< Registro Anterior (Page Up)"),
        QStringLiteral("> Proximo registro (Page Down)"),
        QStringLiteral(">> Último Registro (Ctrl End)"),
        QStringLiteral("Nao usado1"),
        QStringLiteral("Nao usado2"),
        QStringLiteral("Nao usado3"),
        QStringLiteral("Nao usado4"),
        QStringLiteral("Nao usado5"),
        QStringLiteral("> Atualiza dados"),
    };
    for (QWidget* filho : formulario->findChildren<QWidget*>()) {
        if (filho->objectName().compare(QStringLiteral("navegador"), Qt::CaseInsensitive) != 0)
            continue;
        const QList<QAbstractButton*> botoes = filho->findChildren<QAbstractButton*>();
        // Stops at the shorter of the two lists, so extra buttons keep the tip they had.
        for (int i = 0; i < botoes.size() && i < dicas.size(); ++i)
            botoes[i]->setToolTip(dicas[i]);
        // The first navigator found ends the search; others on the same form are not changed.
        return true;
    }
    return false;
}

bool Configura_Hints_Navegador()
{
    // With no active window the pointer is null and the answer is false.
    return Configura_Hints_Navegador(QApplication::activeWindow());
}

bool Adiciona_Linhas_Memo(QPlainTextEdit* memo, const QString& texto)
{
    if (!memo || texto.isEmpty())
        return true;
    // Each "|" separates two lines: "A|B|" splits into "A", "B" and "", the empty end is dropped,
    // and "\nA\nB" is appended.
    QStringList pecas = texto.split(QLatin1Char('|'));
    if (pecas.size() > 1 && pecas.last().isEmpty())
        pecas.removeLast(); // a final "|" adds no further line
    QString acrescimo;
    for (const QString& peca : pecas)
        acrescimo += QLatin1Char('\n') + peca;
    // Replacing the whole text also resets the memo's undo history and caret position.
    memo->setPlainText(memo->toPlainText() + acrescimo);
    return true;
}

void Rola_Memo(QPlainTextEdit* memo, int codigo)
{
    if (!memo)
        return;
    QScrollBar* barra = memo->verticalScrollBar();
    // Codes outside this list map to SliderNoAction and leave the memo where it is.
    const QScrollBar::SliderAction acao = codigo == 0 ? QScrollBar::SliderSingleStepSub
        : codigo == 1                                 ? QScrollBar::SliderSingleStepAdd
        : codigo == 2                                 ? QScrollBar::SliderPageStepSub
        : codigo == 3                                 ? QScrollBar::SliderPageStepAdd
        : codigo == 6                                 ? QScrollBar::SliderToMinimum
        : codigo == 7                                 ? QScrollBar::SliderToMaximum
                                                      : QScrollBar::SliderNoAction;
    memo->setUpdatesEnabled(false);
    // The action is repeated once per paragraph plus one, so a single-step code travels far beyond
    // one line: a memo of 10 paragraphs gets 11 steps. Updates are off meanwhile to avoid painting
    // the positions in between.
    const int vezes = memo->document()->blockCount() + 1;
    for (int i = 0; i < vezes; ++i)
        barra->triggerAction(acao);
    memo->setUpdatesEnabled(true);
}

bool Esvazia_ClientDataSet(QAbstractItemModel* dados)
{
    if (!dados)
        return true;
    try {
        if (dados->rowCount() > 0)
            dados->removeRows(0, dados->rowCount());
        // Rows left after the block removal are taken one by one; the loop ends when the model
        // refuses a row.
        while (dados->rowCount() > 0 && dados->removeRow(0)) { }
    } catch (...) {
    }
    return true;
}

bool Em_Edicao(const QSqlTableModel* dados)
{
    // Dirty means that the model holds changes not yet submitted; a null model counts as not being
    // edited.
    return dados && dados->isDirty();
}

bool Libera_Objeto(QObject* objeto)
{
    try {
        // Deleting null does nothing. The pointer arrives by value, so the caller's copy is not
        // cleared and must not be used afterwards.
        delete objeto;
    } catch (...) {
    }
    return true;
}

void Incrementa_Indice_Arrays_Campos()
{
    ++arraysCamposPedido().iIndiceArraysCampos;
}

QString Campo_Entre_Pipes(const QString& texto)
{
    const qsizetype primeiro = texto.indexOf(QLatin1Char('|'));
    if (primeiro < 0)
        return {};
    const qsizetype segundo = texto.indexOf(QLatin1Char('|'), primeiro + 1);
    // "a|b|c" gives "b": the pipes are at 1 and 3, so one character is taken from position 2.
    // Without a second pipe the rest of the text is answered, and without any pipe an empty
    // string.
    return segundo < 0 ? texto.mid(primeiro + 1) : texto.mid(primeiro + 1, segundo - primeiro - 1);
}

QPushButton* Botao_Sem_Foco(const char* nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Stops Enter in a dialog from pressing this button as an automatic default, while NoFocus
    // leaves the focus in the current field when it is clicked.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* Rotulo_Nomeado(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

void Cor_Do_Texto(QLabel* rotulo, const char* cor)
{
    // Replaces the label's whole style sheet, so any other rule set on it before is lost.
    rotulo->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(cor)));
}

void Maiusculas_Ao_Digitar(QLineEdit* edit)
{
    // textEdited fires for the user's typing and not for setText, so the correction below does not
    // call this handler again and text set by the program keeps its case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        if (texto == texto.toUpper())
            return;
        // setText moves the cursor to the end; restoring it lets the user go on typing in the
        // middle of a word.
        const int cursor = edit->cursorPosition();
        edit->setText(texto.toUpper());
        edit->setCursorPosition(cursor);
    });
}

} // namespace pellurix
