#pragma once

#include "shared/core/Sessao.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

class QAbstractButton;
class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSqlTableModel;
class QTableView;
class QTableWidget;
class QWidget;

// Small routines that every screen uses on its controls: safe focusing, enabling, finding items in combo
// boxes, lists and grid columns, string-grid rows, the branch combo box, look-up grid cells, button
// pictures, navigator hints, memos and row lists. What matters is the exact result at the edges.
namespace pellurix {

// Index of the parallel field-name and field-value arrays that the order saving fills before it builds
// an INSERT.
struct ArraysCamposPedido {
    int iIndiceArraysCampos = 0;
};
inline ArraysCamposPedido& arraysCamposPedido()
{
    return estadoDaSessao<ArraysCamposPedido>();
}

inline const QColor iCorSelecaoGrid = QColor(136, 136, 255); // $00FF8888
inline const QColor iCorFonteGrid = QColor(Qt::black);

// Focus and enabling.
bool SetaFoco(QWidget* controle); // false when it cannot take the focus
bool SetaFoco_Edit(QWidget* edit);
bool SetaFoco_Campo(QWidget* controleDoCampo); // the control bound to a field; false when hidden
bool SetaFoco_Grid(QWidget* grade);
bool SetaFoco_Combo(QWidget* combo);
bool SetaFoco_RealEdit(QWidget* edit);
bool SetaFoco_NumEdit(QWidget* edit);
// True when the control is absent, invisible or disabled (nothing done) or took the focus.
bool Foca_Controle(QWidget* controle);
// Enables an edit (QLineEdit) or a numeric edit (QAbstractSpinBox); other classes are left as they are.
bool Habilita_Edit(QWidget* controle, bool habilitar);
// Enables the panel and the labels and pictures directly on it.
bool Habilita_Painel(QWidget* painel, bool habilitar);
bool Habilita_Botao(QAbstractButton* botao, bool habilitar);
// A named button of a keyboard-driven screen: a click works, but Enter and Tab never land on it.
QPushButton* Botao_Sem_Foco(const char* nome, const QString& legenda, QWidget* pai);
// A label with an object name, by which the screen and its tests find it.
QLabel* Rotulo_Nomeado(const QString& nome, const QString& texto, QWidget* pai);
// The colour of a label's text, by name ("red", "blue").
void Cor_Do_Texto(QLabel* rotulo, const char* cor);
// What is typed goes upper case as it is typed; the caret stays where it was.
void Maiusculas_Ao_Digitar(QLineEdit* edit);

// Lists, grids and combo boxes.
int Indice_Combo_Por_Codigo(const QComboBox* combo, const QString& codigo); // last match; -1
int Indice_Combo_Por_Prefixo(const QComboBox* combo, int tamanho, const QString& texto); // first; 0
int Localiza_Item_ComboBox(const QComboBox* combo, const QString& texto, int tamanho); // first; -1
int Primeiro_Item_Marcado(const QListWidget* lista); // -1 when none
// Index of the last column of the grid whose field name (header role PapelNomeCampo, else the header
// text) equals the name in upper case; 0 when none.
inline constexpr int PapelNomeCampo = Qt::UserRole + 100;
int Retorna_Indice_Coluna_DBGrid(const QTableView* grade, const QString& campo);
int Retorna_Indice_Coluna_EvDBGrid3D(const QTableView* grade, const QString& campo);
bool Linha_Grid_Vazia(const QTableWidget* grade, int linha);
bool Grid_Nova_Linha(QTableWidget* grade);
// Fills the combo with the active branches ("001 - NAME"), with "Todas Filiais" first when asked, and
// selects the given branch (item 0 when the code is 0 or not found).
bool Preenche_Combo_Filiais(int codigoFilial, QComboBox* combo, bool todasFiliais);
QString Formata_Codigo_Descricao(qint64 codigo, const QString& texto);

// Cells of the look-up grids: a selected cell on the selection brush, black text on every cell.
class DelegadoCelulaGrid : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
};
// Installs that drawing on a grid (Desenha_Celula_Grid / Desenha_Celula_Grid3D as one delegate).
void Desenha_Celula_Grid(QTableView* grade);

// Loads a two-state glyph (two images side by side: normal, disabled). A missing or unreadable file
// raises Erro.
void Carrega_Glifo_Botao(QAbstractButton* botao, const QString& arquivo);
// The hints of the navigator of the active form (a child named "navegador"; its buttons in order).
bool Configura_Hints_Navegador();
bool Configura_Hints_Navegador(QWidget* formulario);

// Memos.
bool Adiciona_Linhas_Memo(QPlainTextEdit* memo, const QString& texto);
void Rola_Memo(QPlainTextEdit* memo, int codigo);

// Row lists (the client datasets of the screens are item models here).
bool Esvazia_ClientDataSet(QAbstractItemModel* dados);
bool Em_Edicao(const QSqlTableModel* dados);
bool Libera_Objeto(QObject* objeto);
void Incrementa_Indice_Arrays_Campos();
// The text after the first "|" up to the next one (or the end); empty without "|".
QString Campo_Entre_Pipes(const QString& texto);

} // namespace pellurix
