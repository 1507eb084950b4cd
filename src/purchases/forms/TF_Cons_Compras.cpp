/*
 * Lists purchases and purchase orders that match a filter, lets the user jump to one by typing a
 * number, and returns the chosen row to the caller. A filter run replaces the list held in memory
 * and redraws the main grid from it, row for row, so the current grid row is the index of the
 * selected purchase. Each change of row then refreshes the notes, the payments and, if open, the
 * text summary. Typing only moves the current row within the loaded list and does not run the
 * filter again. Accepting the dialog leaves the selection in place, to be read by column name.
 */
#include "purchases/forms/TF_Cons_Compras.h"

#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/forms/Controles.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/forms/Teclado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix::compras {

namespace {

// Callers may ask for a column with this prefix or without it; campo() removes it before comparing
// names.
const QString kPrefixoCampo = QStringLiteral("TabCom_BasicCons");

// Both grids are read-only and select one whole row at a time, because the screen works on records
// and not on cells. The parent widget owns the grid. An empty title list gives a grid without
// columns, to be set up later.
QTableWidget* grade(QWidget* pai, const QStringList& titulos)
{
    auto* g = new QTableWidget(pai);
    g->setColumnCount(int(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The table takes ownership of the new item and deletes the one it replaces, so callers keep no
// pointer to it.
void celula(QTableWidget* g, int linha, int coluna, const QString& texto, bool direita = false)
{
    auto* item = new QTableWidgetItem(texto);
    if (direita)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, coluna, item);
}

QString dinheiro(const Decimal& v)
{
    return formatarComMascara(v, Mascara_Moeda());
}

} // namespace

TF_Cons_Compras::TF_Cons_Compras(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_Compras"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Consulta de Compras (F_Cons_Compras)"));
    auto* filtros = new QGroupBox(this);
    auto* g = new QGridLayout(filtros);
    C_Filial_Filtro = new QComboBox(filtros);
    C_Filial_Filtro->setObjectName(QStringLiteral("C_Filial_Filtro"));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, C_Filial_Filtro, true);
    // The activated signal fires only when the user picks an entry, so filling the combo or
    // setting its index from code does not run the filter. The type combo below relies on the same
    // behaviour.
    connect(C_Filial_Filtro, &QComboBox::activated, this, [this] { Filtra_Compras(); });
    g->addWidget(new QLabel(QStringLiteral("Fi&lial"), filtros), 0, 0);
    g->addWidget(C_Filial_Filtro, 1, 0);

    // Creates a supplier code field with its name label beside it, and stores both in the members
    // passed by reference. The inner handler copies the two pointers, since it runs long after
    // this lambda's own parameters are gone. Leaving the field empty neither changes the name nor
    // runs the filter.
    const auto fornecedor = [&](QLineEdit*& campo, QLabel*& nome, const char* rotulo, int coluna) {
        campo = new QLineEdit(filtros);
        campo->setInputMask(QStringLiteral("999999;_"));
        campo->setFixedWidth(70);
        nome = new QLabel(filtros);
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), filtros), 0, coluna);
        auto* linha = new QHBoxLayout;
        linha->addWidget(campo);
        linha->addWidget(nome, 1);
        g->addLayout(linha, 1, coluna);
        connect(campo, &QLineEdit::editingFinished, this, [this, c = campo, n = nome] {
            if (!c->text().trimmed().isEmpty()) {
                nomeFornecedor(c, n);
                Filtra_Compras();
            }
        });
    };
    fornecedor(C_FornecIni, m_nomeIni, "Fornec. &inicial", 1);
    fornecedor(C_FornecFin, m_nomeFin, "Fornec. &final", 2);
    // The range starts as wide as the supplier table, from its lowest code to its highest. Setting
    // the text from code does not emit editingFinished, so the two names have to be looked up
    // explicitly afterwards.
    C_FornecIni->setText(MostraCampo_Min(QStringLiteral("FORNECE"), QStringLiteral("CODIGO")));
    C_FornecFin->setText(MostraCampo_Max(QStringLiteral("FORNECE"), QStringLiteral("CODIGO")));
    nomeFornecedor(C_FornecIni, m_nomeIni);
    nomeFornecedor(C_FornecFin, m_nomeFin);

    C_Tipo = new QComboBox(filtros);
    C_Tipo->setObjectName(QStringLiteral("C_Tipo"));
    C_Tipo->addItems({ QStringLiteral("Todas"), QStringLiteral("Ordem de Compra"), QStringLiteral("Compra") });
    // The order of the entries matters: Filtra_Compras translates the index, with 0 for all, 1 for
    // purchase orders and 2 for purchases. The screen opens on purchases.
    C_Tipo->setCurrentIndex(2);
    connect(C_Tipo, &QComboBox::activated, this, [this] { Filtra_Compras(); });
    g->addWidget(new QLabel(QStringLiteral("Tipo de Documento"), filtros), 0, 3);
    g->addWidget(C_Tipo, 1, 3);

    // Today is read once, so both ends of the default period, 30 days back and 30 days ahead, are
    // counted from the same day.
    const QDate hoje = plataforma::hoje();
    const auto data = [&](QLineEdit*& campo, const QDate& valor) {
        campo = new QLineEdit(valor.toString(QStringLiteral("dd/MM/yyyy")), filtros);
        Definir_Mascara(campo, QStringLiteral("99/99/9999;_"));
        campo->setFixedWidth(90);
        connect(campo, &QLineEdit::returnPressed, this, [this] { Filtra_Compras(); });
    };
    data(MaskEditDataInicial, hoje.addDays(-30));
    data(MaskEditDataFinal, hoje.addDays(30));
    g->addWidget(new QLabel(QStringLiteral("Digite a data Inicial e Final da compra para pesquisar - F11"), filtros), 0,
        4, 1, 3);
    g->addWidget(MaskEditDataInicial, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("até"), filtros), 1, 5);
    g->addWidget(MaskEditDataFinal, 1, 6);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar F7"), filtros);
    connect(filtrar, &QPushButton::clicked, this, [this] { Filtra_Compras(); });
    g->addWidget(filtrar, 1, 7);

    auto* opcoes = new QGroupBox(QStringLiteral("Opções de consulta"), this);
    auto* o = new QHBoxLayout(opcoes);
    CB_NrCompra = new QCheckBox(QStringLiteral("Por Nr Compra       - F6"), opcoes);
    CB_NrDocumento = new QCheckBox(QStringLiteral("Por Nr Documento - F5"), opcoes);
    CB_ChaveNFe = new QCheckBox(QStringLiteral("Por Chave NF-e "), opcoes);
    const std::pair<QCheckBox*, BuscaCompra> caixas[] = { { CB_NrCompra, BuscaCompra::NumeroCompra },
        { CB_NrDocumento, BuscaCompra::NumeroDoc }, { CB_ChaveNFe, BuscaCompra::ChaveNFe } };
    // The boxes act as one choice that can also be switched off: ticking one selects its search,
    // and unticking it selects Nenhuma. The handler listens to clicked, which setChecked does not
    // emit, so escolherBusca can update the boxes without calling itself again.
    for (const auto& [caixa, busca] : caixas) {
        o->addWidget(caixa);
        connect(caixa, &QCheckBox::clicked, this,
            [this, b = busca](bool marcada) { escolherBusca(marcada ? b : BuscaCompra::Nenhuma); });
    }
    LB_Pesquisar = new QLabel(opcoes);
    Edit_Consultar_Grid = new QLineEdit(this);
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    // Typed text is turned to upper case before the search. The setText call emits no textEdited,
    // so the handler does not run a second time, and buscar reads the converted text from the
    // field.
    connect(Edit_Consultar_Grid, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto.toUpper() != texto)
            Edit_Consultar_Grid->setText(texto.toUpper());
        buscar();
    });
    connect(Edit_Consultar_Grid, &QLineEdit::returnPressed, this, [this] {
        // Enter accepts only when there is a purchase to return, the same condition that enables
        // the OK button.
        if (!m_linhas.isEmpty())
            accept();
    });
    auto* busca = new QHBoxLayout;
    busca->addWidget(opcoes);
    busca->addWidget(LB_Pesquisar);
    busca->addWidget(Edit_Consultar_Grid, 1);

    Grid = grade(this,
        { QStringLiteral("Nr Compra"), QStringLiteral("Data"), QStringLiteral("Nr Doc."), QStringLiteral("Fornecedor"),
            QStringLiteral("Tipo de Compra"), QStringLiteral("Vr Produtos"), QStringLiteral("Vr Total NF"),
            QStringLiteral("Frete"), QStringLiteral("Seguro"), QStringLiteral("Desp. Acess."),
            QStringLiteral("Desconto"), QStringLiteral("Chave NF-e") });
    Grid->setObjectName(QStringLiteral("Grid"));
    // This connection keeps the details in step with mouse, keyboard and search moves.
    // Filtra_Compras blocks it while it rebuilds the grid.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { linhaAtualMudou(); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    // Created without columns because they depend on how the selected purchase is paid;
    // linhaAtualMudou sets them for each row.
    C_Pagamentos = grade(this, {});
    edtObs = new QPlainTextEdit(this);
    edtObs->setReadOnly(true);
    edtObs->setMaximumHeight(60);
    mResumoPedido = new QPlainTextEdit(this);
    mResumoPedido->setReadOnly(true);
    // The summary is plain text, so a monospaced font with wrapping off keeps its columns aligned.
    // The style hint makes Qt choose another monospaced font if Courier New is not installed.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(10);
    courier.setBold(true);
    mResumoPedido->setFont(courier);
    mResumoPedido->setLineWrapMode(QPlainTextEdit::NoWrap);
    mResumoPedido->hide();

    auto* rodape = new QHBoxLayout;
    BtnOK = new QPushButton(QStringLiteral("OK Enter"), this);
    connect(BtnOK, &QPushButton::clicked, this, [this] { accept(); });
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
    btnMostrarDetalhes = new QPushButton(QStringLiteral("Detalhes"), this);
    btnMostrarDetalhes->setToolTip(QStringLiteral("Mostra os detalhes\nda venda, como ítens, \nformas de pgto, ..."));
    connect(btnMostrarDetalhes, &QPushButton::clicked, this, [this] { btnMostrarDetalhesClick(); });
    rodape->addWidget(new QLabel(QStringLiteral("OBS: "), this));
    rodape->addWidget(edtObs, 1);
    rodape->addWidget(btnMostrarDetalhes);
    rodape->addWidget(BtnOK);
    rodape->addWidget(cancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filtros);
    layout->addLayout(busca);
    layout->addWidget(Grid, 3);
    // The summary shares the stretch factor of the grid but takes no room while hidden. Once
    // opened, the two split the height evenly.
    layout->addWidget(mResumoPedido, 3);
    layout->addWidget(C_Pagamentos, 1);
    layout->addLayout(rodape);
    resize(1200, 680);
    // Ticking the box from code emits no clicked signal, so the search mode is set by the explicit
    // call that follows. The first filter run comes last because it reads the filter fields and
    // writes to the grids, the notes and the OK button, which must all exist by then.
    CB_NrCompra->setChecked(true);
    escolherBusca(BuscaCompra::NumeroCompra);
    Filtra_Compras();
}

void TF_Cons_Compras::nomeFornecedor(QLineEdit* codigo, QLabel* nome)
{
    nome->setText(MostraCampo_Txt(
        QStringLiteral("FORNECE"), QStringLiteral("CODIGO"), codigo->text().trimmed(), QStringLiteral("NOME")));
}

// Reads the filter fields, loads the matching purchases into m_linhas and redraws the grid from
// them. It ends with the last row current, its details shown and the focus in the search field,
// ready for typing.
void TF_Cons_Compras::Filtra_Compras()
{
    const std::optional<QDate> de = lerData(MaskEditDataInicial->text());
    const std::optional<QDate> ate = lerData(MaskEditDataFinal->text());
    // If either date cannot be read, the focus goes to the initial date and the method stops
    // before touching m_linhas, so the previous result stays on the screen.
    if (!de || !ate) {
        MaskEditDataInicial->setFocus();
        return;
    }
    FiltroCompras f;
    f.de = *de;
    f.ate = *ate;
    // The first entry, or no selection, gives branch 0. For the others the branch code is taken
    // from the first three characters of the text, so an entry starting with "002" gives 2. A
    // change in how the entries are written must keep the code there.
    f.filial = C_Filial_Filtro->currentIndex() > 0 ? C_Filial_Filtro->currentText().left(3).toInt() : 0;
    f.fornecedorInicial = C_FornecIni->text();
    f.fornecedorFinal = C_FornecFin->text();
    f.tipo = C_Tipo->currentIndex() == 1 ? TipoConsultaCompra::OrdemCompra
        : C_Tipo->currentIndex() == 0    ? TipoConsultaCompra::Todas
                                         : TipoConsultaCompra::Compra;
    // The query reports through this flag whether the supplier range was usable. If it was not,
    // both codes and both names are cleared together, so no name stays beside an empty code.
    bool fornecedoresValidos = true;
    m_linhas = compras::Filtra_Compras(f, fornecedoresValidos);
    if (!fornecedoresValidos) {
        for (QLineEdit* e : { C_FornecIni, C_FornecFin })
            e->clear();
        m_nomeIni->clear();
        m_nomeFin->clear();
    }
    // Signals stay blocked until the method returns. Without this, resizing the grid and setting
    // the current cell could run linhaAtualMudou, and its payment query, while the rows are still
    // being replaced.
    const QSignalBlocker bloqueio(Grid);
    Grid->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaConsultaCompra& l = m_linhas[i];
        const QStringList textos { QString::number(l.chave), l.data.toString(QStringLiteral("dd/MM/yyyy")), l.numeroDoc,
            QString::number(l.codigoFornecedor) + QStringLiteral(" - ") + l.nomeFornecedor, l.tipo,
            dinheiro(l.totalProdutos), dinheiro(l.totalNF), dinheiro(l.frete), dinheiro(l.seguro), dinheiro(l.despesas),
            dinheiro(l.desconto), l.chaveNFe };
        // Columns 5 to 10, from the product total to the discount, hold money and are aligned
        // right. Adding or moving a column means changing the titles, this list of texts and the
        // range together.
        for (int c = 0; c < textos.size(); ++c)
            celula(Grid, i, c, textos[c], c >= 5 && c <= 10);
    }
    Grid->resizeColumnsToContents();
    // The last row becomes the current one: with 12 purchases, that is row 11.
    if (!m_linhas.isEmpty())
        Grid->setCurrentCell(int(m_linhas.size()) - 1, 0);
    BtnOK->setEnabled(!m_linhas.isEmpty());
    // Called by hand because the grid's signals are blocked here. It would be needed in one case
    // even without the block: if the new list is as long as the old one, the current row number
    // may not change although the purchase behind it does.
    linhaAtualMudou();
    Edit_Consultar_Grid->setFocus();
}

// The row is checked against m_linhas and not against the grid, so the result is either a valid
// index into the list or -1. Callers must test for -1 before indexing.
int TF_Cons_Compras::linhaAtual() const
{
    const int l = Grid->currentRow();
    return l >= 0 && l < m_linhas.size() ? l : -1;
}

// Clears and hides the details before looking at the new row, so that nothing of the previous
// purchase remains when the list is empty or the purchase has no payments to show.
void TF_Cons_Compras::linhaAtualMudou()
{
    const int i = linhaAtual();
    C_Pagamentos->clear();
    C_Pagamentos->setRowCount(0);
    C_Pagamentos->hide();
    edtObs->clear();
    if (i < 0)
        return;
    const LinhaConsultaCompra& l = m_linhas[i];
    edtObs->setPlainText(l.obs);
    // The payment type decides the source: "P" reads payables from DUP_PAG and "C" reads cheques
    // from MOV_BANC, both by the purchase key. With another value the payment grid stays hidden.
    if (l.tipoPgto == QLatin1String("P")) {
        C_Pagamentos->setColumnCount(6);
        C_Pagamentos->setHorizontalHeaderLabels(
            { QStringLiteral("Nr. Doc."), QStringLiteral("Vencim."), QStringLiteral("Valor"), QStringLiteral("Pagto."),
                QStringLiteral("Vr. Pago"), QStringLiteral("Histórico") });
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_DOC, DATA_VENCIMENTO, VALOR, DATA_PAGAMENTO, "
                                                    "VALOR_PAGO, HISTORICO, SITUACAO FROM DUP_PAG WHERE NUMERO_COMPRA "
                                                    "= ? ORDER BY CHAVE_DUP_PAG"),
            { l.chave });
        // A null date converts to an invalid QDate, whose text is empty, so a payable without a
        // payment date shows a blank cell.
        while (q.next()) {
            const int r = C_Pagamentos->rowCount();
            C_Pagamentos->insertRow(r);
            celula(C_Pagamentos, r, 0, q.value(0).toString());
            celula(C_Pagamentos, r, 1, q.value(1).toDate().toString(QStringLiteral("dd/MM/yy")));
            celula(C_Pagamentos, r, 2, dinheiro(decimalDoCampo(q, 2)), true);
            celula(C_Pagamentos, r, 3, q.value(3).toDate().toString(QStringLiteral("dd/MM/yy")));
            celula(C_Pagamentos, r, 4, dinheiro(decimalDoCampo(q, 4)), true);
            celula(C_Pagamentos, r, 5, q.value(5).toString());
            // The status is trimmed before the comparison, so spaces that pad the column do not
            // matter. The colour loop must come after the six cells are set, because item()
            // returns null for a cell that has none.
            if (q.value(6).toString().trimmed() == QLatin1String("Q")) {
                // A settled payable stands out.
                for (int c = 0; c < 6; ++c)
                    C_Pagamentos->item(r, c)->setForeground(Qt::darkGreen);
            }
        }
        C_Pagamentos->show();
    } else if (l.tipoPgto == QLatin1String("C")) {
        C_Pagamentos->setColumnCount(6);
        C_Pagamentos->setHorizontalHeaderLabels(
            { QStringLiteral("Conta Caixa"), QStringLiteral("Conta Bancária"), QStringLiteral("Nr. Cheque"),
                QStringLiteral("Valor"), QStringLiteral("Vencim. Chq"), QStringLiteral("Histórico") });
        // The columns are read by position, so the order of the SELECT list must match the cell
        // numbers used in the loop below.
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT CONTA_PLANO, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, "
                                                    "HISTORICO FROM MOV_BANC WHERE NUMERO_COMPRA = ? ORDER BY "
                                                    "CHAVE_MOV_BANC"),
            { l.chave });
        while (q.next()) {
            const int r = C_Pagamentos->rowCount();
            C_Pagamentos->insertRow(r);
            celula(C_Pagamentos, r, 0, q.value(0).toString());
            celula(C_Pagamentos, r, 1, q.value(1).toString());
            celula(C_Pagamentos, r, 2, q.value(2).toString());
            celula(C_Pagamentos, r, 3, dinheiro(decimalDoCampo(q, 3)), true);
            celula(C_Pagamentos, r, 4, q.value(4).toDate().toString(QStringLiteral("dd/MM/yy")));
            celula(C_Pagamentos, r, 5, q.value(5).toString());
        }
        C_Pagamentos->show();
    }
    // The summary is rebuilt on a row change only while it is visible. When hidden it is left
    // alone, and btnMostrarDetalhesClick fills it on opening.
    if (mResumoPedido->isVisible())
        mResumoPedido->setPlainText(Monta_Resumo_Compra(l.chave));
}

// Brings the three boxes, the prompt and m_busca to the same search mode, whether the change came
// from a click or a key. With Nenhuma, all boxes are cleared and the prompt is empty. Text already
// typed is not searched again until it is next edited.
void TF_Cons_Compras::escolherBusca(BuscaCompra busca)
{
    m_busca = busca;
    CB_NrCompra->setChecked(busca == BuscaCompra::NumeroCompra);
    CB_NrDocumento->setChecked(busca == BuscaCompra::NumeroDoc);
    CB_ChaveNFe->setChecked(busca == BuscaCompra::ChaveNFe);
    LB_Pesquisar->setText(busca == BuscaCompra::NumeroCompra ? QStringLiteral("Digite Nr da Compra para pesquisar :")
            : busca == BuscaCompra::NumeroDoc                ? QStringLiteral("Digite Nr Documento para pesquisar :")
            : busca == BuscaCompra::ChaveNFe                 ? QStringLiteral("Digite Nr da Chave para pesquisar :")
                                                             : QString());
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_Compras::buscar()
{
    // Looks only through the purchases already loaded, so one outside the current filter is not
    // found. A negative result leaves the current row where it was; a match moves it, and the
    // grid's signal then refreshes the details.
    const int i = Busca_Compra(m_linhas, m_busca, Edit_Consultar_Grid->text());
    if (i >= 0)
        Grid->setCurrentCell(i, 0);
}

void TF_Cons_Compras::btnMostrarDetalhesClick()
{
    if (m_linhas.isEmpty()) {
        ExibeMsg(QStringLiteral("Não será possível mostrar detalhes, pois não existe nenhum registro na grade de "
                                "consulta."),
            QStringLiteral("DETALHES DA COMPRA"), MsgInformacao);
        return;
    }
    // Works as a toggle. The text is built after the panel is shown, and only if a row is
    // selected, because the row may have changed while the panel was hidden.
    mResumoPedido->setVisible(!mResumoPedido->isVisible());
    if (mResumoPedido->isVisible() && linhaAtual() >= 0)
        mResumoPedido->setPlainText(Monta_Resumo_Compra(m_linhas[linhaAtual()].chave));
}

// Gives the caller a value of the selected purchase by column name, so "TabCom_BasicConsFILIAL"
// and "FILIAL" return the same branch. An invalid QVariant comes back when no row is selected or
// the name is not one of the four handled here, so a new column needs its own test.
QVariant TF_Cons_Compras::campo(const QString& nome) const
{
    const int i = linhaAtual();
    if (i < 0)
        return {};
    const LinhaConsultaCompra& l = m_linhas[i];
    const QString coluna = nome.startsWith(kPrefixoCampo) ? nome.mid(kPrefixoCampo.size()) : nome;
    if (coluna == QLatin1String("CHAVE_COMPRA"))
        return l.chave;
    if (coluna == QLatin1String("CODIGO_FORNECEDOR"))
        return l.codigoFornecedor;
    if (coluna == QLatin1String("FILIAL"))
        return l.filial;
    if (coluna == QLatin1String("CHAVE_NF_E"))
        return l.chaveNFe;
    return {};
}

bool TF_Cons_Compras::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    // Ctrl must be the only modifier held. The key counts as handled even when the list is empty
    // and nothing is accepted.
    if (tecla == Qt::Key_Return && evento->modifiers() == Qt::ControlModifier) {
        if (!m_linhas.isEmpty())
            accept();
        return true;
    }
    switch (tecla) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F5:
        escolherBusca(BuscaCompra::NumeroDoc);
        return true;
    case Qt::Key_F6:
        escolherBusca(BuscaCompra::NumeroCompra);
        return true;
    case Qt::Key_F7:
        Filtra_Compras();
        return true;
    case Qt::Key_F11:
        MaskEditDataInicial->setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // While the focus is in the search field, these keys move through the grid, so the user
        // can type and browse without leaving it. With the focus elsewhere they are reported as
        // not handled.
        if (Edit_Consultar_Grid->hasFocus()) {
            int t = tecla;
            Teclas_Navegacao_Consulta(QStringLiteral("CONS"), t, evento->modifiers(), Grid);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace pellurix::compras
