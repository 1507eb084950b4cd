/*
 * Main window for returns and exchanges: a client and a sale are chosen, sold lines are moved to
 * the return list, exchange goods may be added, and the whole is saved and printed. m_devolucao
 * holds the working state; the grids are a picture of it, repainted by mostraListas, and their row
 * numbers are indexes into its lists. The rules for moving, adding and saving lines sit in the
 * functions of Troca.h, which answer with a refusal that this window shows. Which step is open is
 * expressed by enabled widgets: FormularioInicial is the idle state, BtnNovoClick opens a return,
 * and btnCancelarClick leads back to idle.
 */
#include "sales/returns/forms/TF_Troca.h"

#include "reports/frame/forms/CatalogoLayouts.h"
#include "sales/returns/ConsultaTroca.h"
#include "sales/returns/forms/LayoutTroca.h"
#include "sales/returns/forms/TF_Cons_Troca.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "stock/ProdutosEstoque.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

using namespace trocas;

namespace {

// Cells cannot be edited and one whole row is selected at a time, because the lists are changed
// through the actions of the window and each action works on the current row.
QTableWidget* gradeTroca(const QStringList& titulos, QWidget* pai)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QPushButton* botaoTroca(const QString& legenda, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QLineEdit* campoTroca(const char* nome, QWidget* pai, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

// Display text only; the amounts used in sums stay as Decimal in m_devolucao and are not read back
// from the grids.
QString dinheiroTroca(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

// Repaints a grid from ready texts and keeps the user's place as far as the new length allows.
void preencheLinhas(QTableWidget* grade, const QList<QStringList>& linhas)
{
    // Has to be read before the row count changes, since shrinking the grid may move the current
    // row. With row 4 current and three rows left, row 2 is selected; with no current row, -1
    // becomes row 0.
    const int atual = grade->currentRow();
    grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int c = 0; c < linhas[i].size(); ++c)
            grade->setItem(i, c, new QTableWidgetItem(linhas[i][c]));
    if (!linhas.isEmpty())
        grade->selectRow(std::clamp(atual, 0, int(linhas.size()) - 1));
}

// Serves the sold grid and the return grid, which share one set of column titles; the values must
// keep that order. The total shown is the net one.
QList<QStringList> linhasVendidas(const QList<LinhaVendida>& linhas)
{
    QList<QStringList> r;
    for (const LinhaVendida& l : linhas)
        r << QStringList { l.numeroPedido, l.codigo, l.descricao, FormatNumAuto(QStringLiteral("QTDE"), l.qtde),
            dinheiroTroca(l.valorUnitario), dinheiroTroca(l.valorTotalComDesconto) };
    return r;
}

void avisa(const Recusa& r)
{
    ExibeMsg(r.texto, r.titulo, MsgErro);
}

} // namespace

// Builds the widgets, connects them and ends in the idle state. The order matters at the end: the
// event filter and FormularioInicial use widgets created further up.
TF_Troca::TF_Troca(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Troca"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Gerenciador de Devoluções de Mercadorias e Haver do Cliente"));
    auto* raiz = new QVBoxLayout(this);
    auto* cliente = new QHBoxLayout;
    C_Cliente = campoTroca("C_Cliente", this);
    C_Cliente->setToolTip(QStringLiteral("Clique aqui e pressione F5 para abrir pesquisa"));
    BtnCliente = botaoTroca(QStringLiteral("..."), "BtnCliente", this);
    BtnCliente->setToolTip(QStringLiteral("Consultar Cliente"));
    C_NomeCliente = campoTroca("C_NomeCliente", this, true);
    BtnPedido = botaoTroca(QStringLiteral("&Pedido"), "BtnPedido", this);
    edNomeFilial = campoTroca("edNomeFilial", this, true);
    cliente->addWidget(new QLabel(QStringLiteral("Cliente F5"), this));
    cliente->addWidget(C_Cliente);
    cliente->addWidget(BtnCliente);
    cliente->addWidget(C_NomeCliente, 1);
    cliente->addWidget(BtnPedido);
    cliente->addWidget(new QLabel(QStringLiteral("Filial:"), this));
    cliente->addWidget(edNomeFilial);
    raiz->addLayout(cliente);
    const QStringList colunas { QStringLiteral("Pedido"), QStringLiteral("Código"), QStringLiteral("Descrição"),
        QStringLiteral("Qtde"), QStringLiteral("Vr. Unit."), QStringLiteral("Valor Total") };
    raiz->addWidget(new QLabel(QStringLiteral("ITENS DO PEDIDO - Para devolver, clique e arraste o item, use o botão "
                                              "Devolver ou tecle F9 ou ENTER"),
        this));
    GridItensVendidos = gradeTroca(colunas, this);
    raiz->addWidget(GridItensVendidos, 1);

    // The quantity dialog, shown over the page while a line is being returned.
    pnQtde = new QWidget(this);
    auto* qtde = new QHBoxLayout(pnQtde);
    lbItemDev = new QLabel(pnQtde);
    qtdPedido = campoTroca("qtdPedido", pnQtde, true);
    C_Qtde = campoTroca("C_Qtde", pnQtde);
    BtnDevolverItem = botaoTroca(QStringLiteral("Devolver Item - Enter"), "BtnDevolverItem", pnQtde);
    qtde->addWidget(new QLabel(QStringLiteral("Devolver Item"), pnQtde));
    qtde->addWidget(lbItemDev, 1);
    qtde->addWidget(new QLabel(QStringLiteral("Qtde Pedido:"), pnQtde));
    qtde->addWidget(qtdPedido);
    qtde->addWidget(new QLabel(QStringLiteral("Qtde a Devolver:"), pnQtde));
    qtde->addWidget(C_Qtde);
    qtde->addWidget(BtnDevolverItem);
    qtde->addWidget(new QLabel(QStringLiteral("Cancelar - ESC"), pnQtde));
    // Besides hiding the panel this sets a mode: teclasProprias looks at its visibility to decide
    // which keys work.
    pnQtde->hide();
    raiz->addWidget(pnQtde);

    auto* acoes = new QHBoxLayout;
    btnDevolver = botaoTroca(QStringLiteral("Devolver"), "btnDevolver", this);
    btnConfirmar = botaoTroca(QStringLiteral("&Gravar F12"), "btnConfirmar", this);
    btnCancelar = botaoTroca(QStringLiteral("Cance&lar F7"), "btnCancelar", this);
    BtnNovo = botaoTroca(QStringLiteral("&Nova Dev. F4"), "BtnNovo", this);
    BtnNovo->setToolTip(QStringLiteral("Nova Devolução"));
    BtnConsultar = botaoTroca(QStringLiteral("&Consultar F8"), "BtnConsultar", this);
    BtnFechar = botaoTroca(QStringLiteral("&Fechar ESC"), "BtnFechar", this);
    for (QPushButton* b : { btnDevolver, BtnNovo, btnConfirmar, btnCancelar, BtnConsultar, BtnFechar })
        acoes->addWidget(b);
    raiz->addLayout(acoes);

    pcItens = new QTabWidget(this);
    auto* paginaDev = new QWidget(pcItens);
    auto* dev = new QVBoxLayout(paginaDev);
    dev->addWidget(new QLabel(QStringLiteral("ITENS A DEVOLVER PARA O ESTOQUE"), paginaDev));
    gridItens_a_devolver = gradeTroca(colunas, paginaDev);
    dev->addWidget(gridItens_a_devolver, 1);
    BtnExtornarItem = botaoTroca(QStringLiteral("Remover Item"), "BtnExtornarItem", paginaDev);
    dev->addWidget(BtnExtornarItem);
    auto* paginaTroca = new QWidget(pcItens);
    auto* troca = new QGridLayout(paginaTroca);
    edCodProd = campoTroca("edCodProd", paginaTroca);
    lbProduto = campoTroca("lbProduto", paginaTroca, true);
    edQtde = campoTroca("edQtde", paginaTroca);
    edtValor = campoTroca("edtValor", paginaTroca);
    BtnGravaItem = botaoTroca(QStringLiteral("&Gravar Item"), "BtnGravaItem", paginaTroca);
    btnExcluiItem = botaoTroca(QStringLiteral("&Excluir Item"), "btnExcluiItem", paginaTroca);
    BtnAlteraItem = botaoTroca(QStringLiteral("&Alterar Item"), "BtnAlteraItem", paginaTroca);
    troca->addWidget(new QLabel(QStringLiteral("Cod."), paginaTroca), 0, 0);
    troca->addWidget(edCodProd, 0, 1);
    troca->addWidget(lbProduto, 0, 2);
    troca->addWidget(new QLabel(QStringLiteral("Qtde:"), paginaTroca), 0, 3);
    troca->addWidget(edQtde, 0, 4);
    troca->addWidget(new QLabel(QStringLiteral("Vr. Unit:"), paginaTroca), 0, 5);
    troca->addWidget(edtValor, 0, 6);
    troca->addWidget(new QLabel(QStringLiteral("ITENS A TROCAR / SAIR DO ESTOQUE"), paginaTroca), 1, 0, 1, 7);
    gridTroca = gradeTroca({ QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtde"),
                               QStringLiteral("Vr. Unitário"), QStringLiteral("Valor Total") },
        paginaTroca);
    troca->addWidget(gridTroca, 2, 0, 1, 7);
    troca->addWidget(BtnGravaItem, 3, 0, 1, 2);
    troca->addWidget(btnExcluiItem, 3, 2, 1, 2);
    troca->addWidget(BtnAlteraItem, 3, 4, 1, 3);
    pcItens->addTab(paginaDev, QStringLiteral("  F2 - Itens a &Devolver  "));
    pcItens->addTab(paginaTroca, QStringLiteral("  F3 - &Trocar por "));
    raiz->addWidget(pcItens, 1);

    PnTotal = new QWidget(this);
    auto* totais = new QHBoxLayout(PnTotal);
    c_Total = campoTroca("c_Total", PnTotal, true);
    edTotalTroca = campoTroca("edTotalTroca", PnTotal, true);
    edTotalHaver = campoTroca("edTotalHaver", PnTotal, true);
    // These two totals are kept out of sight, yet mostraTotais goes on filling them.
    edTotalTroca->hide();
    edTotalHaver->hide();
    totais->addStretch(1);
    totais->addWidget(new QLabel(QStringLiteral("Total Devolvido:"), PnTotal));
    totais->addWidget(c_Total);
    totais->addWidget(edTotalTroca);
    totais->addWidget(edTotalHaver);
    PnTotal->hide();
    raiz->addWidget(PnTotal);

    connect(BtnNovo, &QPushButton::clicked, this, &TF_Troca::BtnNovoClick);
    connect(BtnPedido, &QPushButton::clicked, this, &TF_Troca::BtnPedidoClick);
    connect(BtnCliente, &QPushButton::clicked, this, [this] { Consulta_Cliente(C_Cliente, C_NomeCliente, 0); });
    connect(btnDevolver, &QPushButton::clicked, this, &TF_Troca::Seleciona_Item_Devolucao);
    connect(BtnDevolverItem, &QPushButton::clicked, this, &TF_Troca::BtnDevolverItemClick);
    connect(BtnExtornarItem, &QPushButton::clicked, this, &TF_Troca::BtnExtornarItemClick);
    connect(BtnGravaItem, &QPushButton::clicked, this, &TF_Troca::BtnGravaItemClick);
    connect(BtnAlteraItem, &QPushButton::clicked, this, &TF_Troca::BtnAlteraItemClick);
    connect(btnExcluiItem, &QPushButton::clicked, this, &TF_Troca::btnExcluiItemClick);
    connect(gridTroca, &QTableWidget::cellDoubleClicked, this, &TF_Troca::BtnAlteraItemClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TF_Troca::btnConfirmarClick);
    connect(BtnConsultar, &QPushButton::clicked, this, &TF_Troca::BtnConsultarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TF_Troca::btnCancelarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Looks the name up while the user types, but from the fourth character on, which spares a
    // query for each short beginning. Codes set by the program do not raise textEdited, so those
    // places set the name themselves.
    connect(edCodProd, &QLineEdit::textEdited, this, [this](const QString& codigo) {
        if (codigo.trimmed().size() > 3)
            lbProduto->setText(estoque::Nome_Produto(codigo.trimmed()));
    });
    // A code with a name goes straight on to the choice of the sale; an unknown code opens the
    // client search instead.
    aoEnterNoCampo(C_Cliente, [this] {
        C_NomeCliente->setText(MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"),
            C_Cliente->text().trimmed(), QStringLiteral("NOME")));
        if (!C_NomeCliente->text().trimmed().isEmpty())
            BtnPedidoClick();
        else
            Consulta_Cliente(C_Cliente, C_NomeCliente, 0);
    });
    aoEnterNoCampo(C_Qtde, [this] { BtnDevolverItemClick(); });
    aoEnterNoCampo(edtValor, [this] { BtnGravaItemClick(); });
    aoEnterNoCampo(edCodProd, [this] {
        const QString codigo = edCodProd->text().trimmed();
        // Exchange goods are entered after at least one returned line; otherwise the user is sent
        // back to the return page and the code is not looked up.
        if (!codigo.isEmpty() && m_devolucao.aDevolver.isEmpty()) {
            ExibeMsg(QStringLiteral("Informe primeiramente os itens a devolver."), QStringLiteral("Devolução e Troca"),
                MsgInformacao);
            pcItens->setCurrentIndex(0);
            return;
        }
        // An unregistered code is turned into an empty text, which the search then gets to fill.
        // If it is still empty afterwards nothing was chosen, and the fields stay as they are.
        QString achado = estoque::Produto_Cadastrado(codigo) ? codigo : QString();
        if (achado.isEmpty())
            Consulta_Produto(achado);
        if (achado.isEmpty())
            return;
        edCodProd->setText(achado);
        lbProduto->setText(estoque::Nome_Produto(achado));
        // Price and quantity are suggestions that the user may overwrite; the line enters the list
        // when BtnGravaItemClick runs.
        edtValor->setText(formatarComMascara(estoque::Preco_1_Produto(achado), QStringLiteral("#,##0.00")));
        edQtde->setText(QStringLiteral("1"));
    });
    aoEnterNoCampo(GridItensVendidos, [this] { Seleciona_Item_Devolucao(); });
    aoEnterNoCampo(gridTroca, [this] { BtnAlteraItemClick(); });
    // The filter goes on the viewports because a scrolling view receives its drag and drop events
    // there, not on the grid itself.
    for (QTableWidget* g : { GridItensVendidos, gridItens_a_devolver }) {
        g->setDragEnabled(true);
        g->setAcceptDrops(true);
        g->setDragDropMode(QAbstractItemView::DragDrop);
        g->viewport()->installEventFilter(this);
    }
    resize(900, 640);
    FormularioInicial();
}

// Turns dragging between the two upper lists into the same actions as the buttons. Events of other
// objects, and other events of these two, go to the base class.
bool TF_Troca::eventFilter(QObject* alvo, QEvent* evento)
{
    const bool naDevolucao = alvo == gridItens_a_devolver->viewport();
    const bool naVenda = alvo == GridItensVendidos->viewport();
    if (!naDevolucao && !naVenda)
        return FormularioBase::eventFilter(alvo, evento);
    if (evento->type() == QEvent::DragEnter || evento->type() == QEvent::DragMove) {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves to read
        // the source.
        auto* arraste = static_cast<QDropEvent*>(evento);
        // Each grid accepts rows from the other one alone; a drag that starts in the same grid or
        // elsewhere is refused.
        const bool deOutraGrade = arraste->source() == (naDevolucao ? GridItensVendidos : gridItens_a_devolver);
        if (deOutraGrade)
            arraste->acceptProposedAction();
        else
            arraste->ignore();
        return true;
    }
    if (evento->type() == QEvent::Drop) {
        auto* soltura = static_cast<QDropEvent*>(evento);
        // The rows stay where the lists put them: the drop only runs the action.
        soltura->setDropAction(Qt::IgnoreAction);
        // With the ignore action the source view does not remove the dragged row as it would after
        // a move, and returning true keeps the target view from inserting one. The lists therefore
        // remain the one source of the rows.
        soltura->accept();
        // Dropping on the return grid opens the quantity panel for the current sold row; dropping
        // back on the sold grid asks before removing the return line.
        if (naDevolucao && soltura->source() == GridItensVendidos)
            Seleciona_Item_Devolucao();
        else if (naVenda && soltura->source() == gridItens_a_devolver)
            BtnExtornarItemClick();
        return true;
    }
    return FormularioBase::eventFilter(alvo, evento);
}

// The idle state: nothing but a new return, a search or closing is offered. An enabled BtnNovo is
// also what closeEvent takes as the sign that no return is open. The lists are not touched here;
// limpaTudo does that.
void TF_Troca::FormularioInicial()
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             C_Cliente, BtnCliente, BtnPedido, btnConfirmar, btnCancelar, BtnDevolverItem, BtnExtornarItem })
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*> { BtnNovo, BtnConsultar, BtnFechar })
        w->setEnabled(true);
    habilitaTroca(false);
    edNomeFilial->clear();
    pcItens->setCurrentIndex(0);
}

// Switches the exchange entry as a whole. It follows the return list, being on while that list has
// lines, and it also undoes the partial lock set by BtnAlteraItemClick.
void TF_Troca::habilitaTroca(bool habilitar)
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             edCodProd, edQtde, edtValor, gridTroca, BtnGravaItem, btnExcluiItem, BtnAlteraItem })
        w->setEnabled(habilitar);
}

// Resets the state first and repaints afterwards, so grids and totals show the empty lists. The
// client fields are left alone, and btnCancelarClick clears those itself.
void TF_Troca::limpaTudo()
{
    m_devolucao = {};
    for (QLineEdit* e : { edNomeFilial, edCodProd, lbProduto, edQtde, edtValor })
        e->clear();
    mostraListas();
}

// Starts a return from any state, dropping the lists in hand. FormularioInicial runs before the
// widgets are enabled because it would switch them off again.
void TF_Troca::BtnNovoClick()
{
    limpaTudo();
    PnTotal->show();
    FormularioInicial();
    for (QWidget* w : std::initializer_list<QWidget*> { C_Cliente, BtnCliente, BtnPedido, btnConfirmar, btnCancelar })
        w->setEnabled(true);
    BtnNovo->setEnabled(false);
    C_Cliente->setFocus();
}

void TF_Troca::BtnPedidoClick()
{
    // Enter in the client field calls this directly, without a click, so the state of the button
    // has to be checked here as well.
    if (!BtnPedido->isEnabled())
        return;
    // The name is read again from the code, so a code changed after the last lookup cannot go on
    // with the old name.
    const QString nome = MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"),
        C_Cliente->text().trimmed(), QStringLiteral("NOME"));
    if (nome.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Codigo do cliente inválido."), QStringLiteral("CODIGO CLIENTE"), MsgErro);
        C_Cliente->setFocus();
        return;
    }
    C_NomeCliente->setText(nome);
    TIDDocVenda documento;
    Seleciona_Documento_Venda(QStringLiteral("PED"), false, false, false, nome, false, documento);
    QString chave;
    Campo_Documento_Venda(documento, QStringLiteral("CHAVE_TABELA"), chave);
    // Closing the choice without a sale shows as an empty key or as 0, and the window then stays
    // as it was.
    if (chave.trimmed().isEmpty() || chave.trimmed() == QLatin1String("0"))
        return;
    carregaVenda(chave.toLongLong());
}

// Reads the head of the sale, runs the refusals and questions, and replaces the lists after the
// last of them. Each early return therefore leaves m_devolucao unchanged.
void TF_Troca::carregaVenda(qint64 chaveVenda)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select TIPO_DOC, CANCELADO, FILIAL, CODIGO_CLIENTE, VINCULO_TIPO_DOC "
                                                "from VEN_BASIC where CHAVE_TABELA = ?"),
        { chaveVenda });
    if (!q.next())
        return;
    const QString tipo = q.value(0).toString().trimmed();
    if (q.value(1).toString().trimmed() == QLatin1String("S")) {
        ExibeMsg(QStringLiteral("Pedido cancelado, não é possível realizar devolução."),
            QStringLiteral("Pedido Cancelado"), MsgErro);
        C_Cliente->setFocus();
        return;
    }
    const int filial = q.value(2).toInt();
    const QString cliente = q.value(3).toString();
    const QString vinculo = q.value(4).toString().trimmed();
    // The branch number is padded to three digits, so branch 7 starts as 007 followed by its short
    // name. This text goes into textoFilial, so its form matters beyond the display.
    edNomeFilial->setText(QStringLiteral("%1 - ").arg(filial, 3, 10, QLatin1Char('0'))
        + MostraCampo_Txt(
            QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(filial), QStringLiteral("APELIDO")));
    // The client of the sale wins over the one typed: if they differ, or no name is shown, both
    // fields are filled from the sale. A client without a name ends the loading.
    if (cliente != C_Cliente->text().trimmed() || C_NomeCliente->text().trimmed().isEmpty()) {
        C_Cliente->setText(cliente);
        C_NomeCliente->setText(MostraCampo_Txt(
            QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), cliente, QStringLiteral("NOME")));
        if (C_NomeCliente->text().trimmed().isEmpty()) {
            ExibeMsg(QStringLiteral("Codigo do cliente do pedido selecionado é inválido."),
                QStringLiteral("CODIGO CLIENTE"), MsgErro);
            C_Cliente->setFocus();
            return;
        }
    }
    // Any fiscal document of the sale (the fiscal coupon, an NF-e, an NFC-e) asks for a return note.
    const auto documentoFiscal = [](const QString& t) -> QString {
        // An empty result means that the type is not a fiscal document; the caller tests for that
        // instead of comparing types again.
        if (t == QLatin1String("ECF"))
            return QStringLiteral("cupom fiscal");
        if (t == QLatin1String("NF"))
            return QStringLiteral("NF-e");
        if (t == QLatin1String("NFC"))
            return QStringLiteral("NFC-e");
        return {};
    };
    // The type of the sale itself comes first and the linked document second: a PED linked to an
    // NFC gives NFC-e, while an ECF gives the coupon whatever the link says.
    const QString fiscal = documentoFiscal(tipo).isEmpty() ? documentoFiscal(vinculo) : documentoFiscal(tipo);
    // The question is asked just when a fiscal document was found, and every answer except yes
    // stops the loading.
    if (!fiscal.isEmpty()
        && ExibeMsg(QStringLiteral("Já foi emitido ") + fiscal
                   + QStringLiteral(" deste documento !|E necessário emitir nota fiscal de devolução da(s) "
                                    "mercadoria(s) referente está venda.|Deseja realmente realizar troca de mercadoria "
                                    "desta venda ?"),
               QStringLiteral("DEVOLUÇÃO DE MERCADORIA"), MsgPergunta)
            != RespSim)
        return;
    // A quotation has no sold goods to give back, so it ends here before any list changes.
    if (tipo == QLatin1String("ORC")) {
        ExibeMsg(QStringLiteral("Não é possível realizar Devolução de Produtos em \"Orçamento\""),
            QStringLiteral("DEVOLUÇÃO DE MERCADORIA"), MsgAviso);
        return;
    }
    // Itens_Da_Venda gets just the key and knows nothing of lines waiting in this window. Without
    // this removal, goods already moved would stand in the return list and again in the reloaded
    // sale.
    m_devolucao.aDevolver.removeIf([chaveVenda](const LinhaVendida& l) { return l.chaveVenda == chaveVenda; });
    m_devolucao.vendidos = Itens_Da_Venda(chaveVenda);
    m_devolucao.textoFilial = edNomeFilial->text();
    mostraListas();
    GridItensVendidos->setFocus();
    // Once a sale is loaded its client and number are locked, so the lists cannot drift from the
    // client shown. Starting anew or cancelling lifts the lock.
    BtnPedido->setEnabled(false);
    C_Cliente->setEnabled(false);
    pcItens->setCurrentIndex(0);
    // Asked after the removal above, since lines that belong to another sale may still be in the
    // list.
    BtnExtornarItem->setEnabled(!m_devolucao.aDevolver.isEmpty());
}

// Opens the quantity panel for the current sold row; nothing moves until BtnDevolverItemClick
// confirms it.
void TF_Troca::Seleciona_Item_Devolucao()
{
    if (m_devolucao.vendidos.isEmpty()) {
        ExibeMsg(QStringLiteral("Pedido sem produto(s). "), QStringLiteral("PEDIDO"), MsgErro);
        return;
    }
    // Without a current row the index is -1, and the first row is taken.
    const int linha = std::max(GridItensVendidos->currentRow(), 0);
    const LinhaVendida& l = m_devolucao.vendidos[linha];
    // A sold row keeps what was not returned, so it can stand in the grid with 0 left.
    if (l.qtde <= Decimal()) {
        ExibeMsg(
            QStringLiteral("Produto com quantida igual a \"0\" "), QStringLiteral("QUANTIDADE INSUFICIENTE"), MsgErro);
        return;
    }
    // One return line per product and sale: to change a quantity the user removes the line and
    // returns it again.
    for (const LinhaVendida& d : m_devolucao.aDevolver)
        if (d.codigo == l.codigo && d.chaveVenda == l.chaveVenda) {
            ExibeMsg(QStringLiteral("Este produto já foi adicionado."), QStringLiteral("INICIALIZAR SISTEMA"), MsgErro);
            return;
        }
    // Makes the row current also when it was taken by default, because BtnDevolverItemClick reads
    // the current row again.
    GridItensVendidos->selectRow(linha);
    BtnDevolverItem->setEnabled(true);
    qtdPedido->setText(FormatNumAuto(QStringLiteral("QTDE"), l.qtde));
    // Proposes the whole remaining quantity, selected below so that typing replaces it.
    C_Qtde->setText(qtdPedido->text());
    lbItemDev->setText(l.codigo + QStringLiteral(" - ") + l.descricao);
    pnQtde->show();
    // The pages and the sold grid are locked while the panel is open, so the current row is still
    // the one named in the panel when the quantity is confirmed.
    pcItens->setEnabled(false);
    GridItensVendidos->setEnabled(false);
    C_Qtde->setFocus();
    C_Qtde->selectAll();
}

// Common end of the panel for Escape and for a successful return. It unlocks what
// Seleciona_Item_Devolucao locked, so a lock added there must be released here.
void TF_Troca::fechaDialogoQtde()
{
    pnQtde->hide();
    qtdPedido->setText(QStringLiteral("0,00"));
    C_Qtde->setText(QStringLiteral("0,00"));
    lbItemDev->clear();
    pcItens->setEnabled(true);
    GridItensVendidos->setEnabled(true);
    GridItensVendidos->setFocus();
}

// Confirms the quantity panel, from its button or with Enter in the quantity.
void TF_Troca::BtnDevolverItemClick()
{
    pcItens->setCurrentIndex(0);
    const int linha = GridItensVendidos->currentRow();
    if (linha < 0)
        return;
    // The limits of the quantity are judged by Devolve_Item. On a refusal both lists are unchanged
    // and the panel stays open, so the user can correct the number.
    if (const auto recusa = Devolve_Item(m_devolucao, linha, Valor_Texto_Para_Float(C_Qtde->text()))) {
        avisa(*recusa);
        return;
    }
    BtnDevolverItem->setEnabled(false);
    // Closes the panel before the repaint; from here on there is at least one return line, which
    // is what opens removal and the exchange entry.
    fechaDialogoQtde();
    mostraListas();
    BtnExtornarItem->setEnabled(true);
    BtnCliente->setEnabled(true);
    habilitaTroca(true);
}

// Gives the current return line back to its sold row. It is reached from the button, the Delete
// key and a drop on the sold grid.
void TF_Troca::BtnExtornarItemClick()
{
    const int linha = gridItens_a_devolver->currentRow();
    // Works just while the return page is in front, so a drop or key cannot remove a line the user
    // does not see.
    if (m_devolucao.aDevolver.isEmpty() || pcItens->currentIndex() != 0 || linha < 0)
        return;
    if (ExibeMsg(QStringLiteral("Remover o item selecionado?"), QStringLiteral("DEVOLUÇÃO DE MERCADORIA"), MsgPergunta)
        != RespSim)
        return;
    Remove_Devolvido(m_devolucao, linha);
    // The state is asked after the removal: when the last line goes, removal and the exchange
    // entry are closed again.
    const bool restam = !m_devolucao.aDevolver.isEmpty();
    BtnExtornarItem->setEnabled(restam);
    BtnCliente->setEnabled(restam);
    habilitaTroca(restam);
    mostraListas();
    // A disabled widget cannot take the focus, so the grid is asked first.
    if (GridItensVendidos->isEnabled())
        GridItensVendidos->setFocus();
}

// Adds the exchange line in the fields or, for a product already listed, replaces its line; the
// choice is made by Grava_Item_Troca.
void TF_Troca::BtnGravaItemClick()
{
    LinhaTroca linha { edCodProd->text().trimmed(), lbProduto->text(), Valor_Texto_Para_Float(edQtde->text()),
        Valor_Texto_Para_Float(edtValor->text()) };
    // The title of the refusal picks the field to correct: a quantity title leads to edQtde, a
    // value title to edtValor and any other to edCodProd. These texts must stay equal to the
    // titles Grava_Item_Troca gives, or the focus falls on the product code.
    if (const auto recusa = Grava_Item_Troca(m_devolucao, linha)) {
        avisa(*recusa);
        (recusa->titulo == QLatin1String("Quantidade Inválida")     ? edQtde
                : recusa->titulo == QLatin1String("Valor Inválido") ? edtValor
                                                                    : edCodProd)
            ->setFocus();
        return;
    }
    for (QLineEdit* e : { edCodProd, lbProduto, edQtde, edtValor })
        e->clear();
    // Also ends a change begun by BtnAlteraItemClick, which had locked the code, the grid and two
    // buttons.
    habilitaTroca(true);
    mostraListas();
    edCodProd->setFocus();
}

// Brings the current exchange line back into the fields. The line stays in the list meanwhile and
// is replaced when it is saved.
void TF_Troca::BtnAlteraItemClick()
{
    const int linha = gridTroca->currentRow();
    if (linha < 0 || linha >= m_devolucao.trocados.size())
        return;
    const LinhaTroca& l = m_devolucao.trocados[linha];
    edCodProd->setText(l.codigo);
    lbProduto->setText(l.descricao);
    edQtde->setText(FormatNumAuto(QStringLiteral("QTDE"), l.qtde));
    edtValor->setText(dinheiroTroca(l.valorUnitario));
    // The code is locked because the product is what identifies the line to replace: with another
    // code the saving would add a second line. The grid and its buttons are locked so that the
    // line cannot be removed during the change.
    for (QWidget* w : std::initializer_list<QWidget*> { edCodProd, gridTroca, btnExcluiItem, BtnAlteraItem })
        w->setEnabled(false);
    edQtde->setFocus();
}

// Removes the exchange line at once, without a question; the bounds check covers an empty grid,
// where the current row is -1.
void TF_Troca::btnExcluiItemClick()
{
    const int linha = gridTroca->currentRow();
    if (linha < 0 || linha >= m_devolucao.trocados.size())
        return;
    m_devolucao.trocados.removeAt(linha);
    mostraListas();
}

// To be called after each change of the lists, since the handlers use grid rows as list indexes
// and an old picture would point at the wrong line. The totals are renewed along with it.
void TF_Troca::mostraListas()
{
    preencheLinhas(GridItensVendidos, linhasVendidas(m_devolucao.vendidos));
    preencheLinhas(gridItens_a_devolver, linhasVendidas(m_devolucao.aDevolver));
    QList<QStringList> trocas;
    for (const LinhaTroca& l : m_devolucao.trocados)
        trocas << QStringList { l.codigo, l.descricao, FormatNumAuto(QStringLiteral("QTDE"), l.qtde),
            dinheiroTroca(l.valorUnitario), dinheiroTroca(l.valorTotal()) };
    preencheLinhas(gridTroca, trocas);
    mostraTotais();
}

// Totals come from the lists each time instead of being carried along. Returned goods of 100 and
// exchanged goods of 70 show a credit of 30; with 130 exchanged the credit shows 0.
void TF_Troca::mostraTotais()
{
    const Totais t = Totais_Troca(m_devolucao);
    c_Total->setText(dinheiroTroca(t.devolvido));
    edTotalTroca->setText(dinheiroTroca(t.trocado));
    edTotalHaver->setText(dinheiroTroca(t.haver));
}

// Checks, saves, reports, empties the window and prints, in that order. A refusal or a failed
// saving stops before the window is emptied.
void TF_Troca::btnConfirmarClick()
{
    // The client and the branch are taken from the fields at this moment. A text that is not a
    // number becomes 0.
    m_devolucao.codigoCliente = C_Cliente->text().trimmed().toInt();
    m_devolucao.textoFilial = edNomeFilial->text();
    if (const auto recusa = Verifica_Troca(m_devolucao)) {
        avisa(*recusa);
        return;
    }
    TrocaGravada gravada;
    // Grava_Troca reports failure by raising and not by its result, so the call has to stay inside
    // the try block.
    try {
        gravada = Grava_Troca(m_devolucao);
    } catch (const std::exception& erro) {
        // Nothing was written: the lists stay for the user to correct and save again.
        ExibeMsg(QString::fromUtf8(erro.what()) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO GRAVAR DOCUMENTO"), MsgErro);
        return;
    }
    // Read before btnCancelarClick, which empties the list that the two messages depend on.
    const bool troca = !m_devolucao.trocados.isEmpty();
    ExibeMsg(troca ? QStringLiteral("Troca de mercadoria realizada com sucesso.")
                   : QStringLiteral("Devolução de mercadoria realizada com sucesso."),
        troca ? QStringLiteral("TROCA DE MERCADORIA") : QStringLiteral("DEVOLUÇÃO DE MERCADORIA"), MsgInformacao);
    // The saved key lives in gravada and not in m_devolucao, so the receipt can still be printed
    // after the window has been reset.
    btnCancelarClick();
    Imprime_Troca(gravada.chaveTroca);
}

// Prints the receipt of an earlier return again; the lists in m_devolucao are neither loaded nor
// changed by it.
void TF_Troca::BtnConsultarClick()
{
    TF_Cons_Troca consulta(this);
    if (consulta.exec() != QDialog::Accepted)
        return;
    // Read while the dialog is still alive, because the result rows belong to it.
    const auto escolhida = consulta.escolhida();
    if (!escolhida)
        return;
    C_Cliente->setText(QString::number(escolhida->cliente));
    C_NomeCliente->setText(escolhida->nome);
    c_Total->setText(dinheiroTroca(escolhida->valorDevolvido));
    Imprime_Troca(escolhida->chaveTroca);
}

// Drops the return in hand without asking and goes back to idle; it serves the button, F7 and the
// end of a successful saving.
void TF_Troca::btnCancelarClick()
{
    limpaTudo();
    C_Cliente->clear();
    C_NomeCliente->clear();
    PnTotal->hide();
    FormularioInicial();
}

void TF_Troca::Imprime_Troca(qint64 chaveTroca)
{
    // When previsualizar is set it receives the key in place of the printing, and neither the
    // receipt data nor the catalogue is used.
    if (previsualizar) {
        previsualizar(chaveTroca);
        return;
    }
    // Without data for the key there is nothing to lay out, and the method ends silently.
    const auto dados = Abre_Dados_Impressao(chaveTroca);
    if (!dados)
        return;
    // The layout is fetched by name on the next line, so it has to be in the catalogue by then.
    Registra_Layout_Devolucao();
    const RelatorioBandas relatorio = relatorios::Monta_Layout_Documento(kLayoutDevolucao, *dados);
    Saida_Documento_Grafico(relatorio, QStringLiteral("TELA"), relatorio.titulo);
}

// Shortcuts of the window; true means the key was dealt with here. The actions are the same
// methods the buttons call.
bool TF_Troca::teclasProprias(QKeyEvent* evento)
{
    // While the quantity panel is open Escape closes the panel and not the window, and the other
    // shortcuts are held back, so no save or reset can start in the middle of it.
    if (pnQtde->isVisible()) {
        if (evento->key() == Qt::Key_Escape)
            fechaDialogoQtde();
        return evento->key() == Qt::Key_Escape;
    }
    switch (evento->key()) {
    case Qt::Key_F9:
        // With no sale loaded F9 is taken but does nothing, while the button shows a message in
        // that case.
        if (!m_devolucao.vendidos.isEmpty())
            Seleciona_Item_Devolucao();
        return true;
    case Qt::Key_F2:
        pcItens->setCurrentIndex(0);
        return true;
    case Qt::Key_F3:
        pcItens->setCurrentIndex(1);
        edCodProd->setFocus();
        return true;
    case Qt::Key_Escape:
        // Goes through closeEvent like the close button, so Escape cannot skip the check for
        // unsaved lines.
        close();
        return true;
    case Qt::Key_Delete:
        // In a field of page F3 Delete edits the text; it deletes an exchange line only from the grid.
        if (pcItens->currentIndex() == 0)
            BtnExtornarItemClick();
        else if (focusWidget() == gridTroca)
            btnExcluiItemClick();
        else
            return false;
        return true;
    case Qt::Key_F4:
        BtnNovoClick();
        return true;
    case Qt::Key_F7:
        btnCancelarClick();
        return true;
    case Qt::Key_F8:
        BtnConsultarClick();
        return true;
    case Qt::Key_F12:
        btnConfirmarClick();
        return true;
    default:
        return false;
    }
}

// Lets the window close when it is idle or when no sale is loaded, since there is nothing to lose
// then.
void TF_Troca::closeEvent(QCloseEvent* evento)
{
    if (BtnNovo->isEnabled() || m_devolucao.vendidos.isEmpty()) {
        FormularioBase::closeEvent(evento);
        return;
    }
    ExibeMsg(QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela"),
        QStringLiteral("ATENÇÃO"), MsgErro);
    // Ignoring the event keeps the window open; the user has to save or cancel first, and both
    // lead back to the idle state.
    evento->ignore();
}

} // namespace pellurix
