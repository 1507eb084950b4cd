/*
 * Runs the desktop order consultation: filters go in, a list of documents comes out, and the
 * buttons act on the current row. BtnFiltrarClick is the centre: it reads the filters, fills the
 * model locally or remotely, and returns to the row that was current in the local list. Each
 * change of row goes through TabVen_BasicConsAfterScroll, which refreshes the labels and decides
 * which buttons are enabled. Actions that change a document filter again afterwards. The opener
 * calls ajustar() before the window is shown, and the result is left in escolhaDocumento() and
 * impressaoCorrente().
 */
#include "sales/consultation/forms/TF_Cons_VenOrca.h"

#include "platform/Relogio.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/consultation/ConsultaRemotaVendas.h"
#include "sales/consultation/QuitacaoVenda.h"
#include "sales/consultation/ResumoPedido.h"
#include "sales/consultation/forms/ControlesConsultaVendas.h"
#include "sales/consultation/forms/ModeloConsultaVendas.h"
#include "sales/consultation/forms/TF_OpcaoImpressaoPedido.h"
#include "sales/consultation/impressao/ImpressaoConsulta.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/datas/Datas.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/forms/Teclado.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/remoto/Remoto.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace pellurix {

namespace {

// The position in this list is the id of the radio button, one less than the number in its
// caption. Other code relies on the ids: 5 turns on the unpaid filter and 7 is the service order
// type, so the order must not change.
const QStringList kTipos = { QStringLiteral("1-Mostrar só Vendas (Todos)"), QStringLiteral("2-Mostrar só Orçamentos"),
    QStringLiteral("3-Mostrar só Vendas com NFC-e"), QStringLiteral("4-Mostrar só Vendas com NF-e"),
    QStringLiteral("5-Mostrar só Inutilizações"), QStringLiteral("6-Mostrar só Pedidos não Quitados"),
    QStringLiteral("7-Mostrar Todos Doc. no Período"), QStringLiteral("8-Mostrar Só Ordens de Serviço") };

// What each fiscal button asks of acaoFiscal(), which receives the value as a plain int.
enum AcaoFiscalBotao { NFCe, NFe, CancelarNF, Inutilizar, ConsultarChave };

QPushButton* botao(const QString& nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    // A click must not take the focus from the search field, where the user keeps typing and where
    // eventFilter() listens for keys.
    b->setFocusPolicy(Qt::NoFocus);
    // In a dialog a push button is an automatic default unless told otherwise, and Enter would
    // then press it.
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Only an exact capital S counts as yes; an empty or different value is no.
bool sim(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false) == QLatin1String("S");
}

} // namespace

// Builds the window from top to bottom: grid, details of the row, filters, buttons, progress memo.
// The part after the panels changes labels made by criaInformacoes() and criaFiltros(), so it has
// to stay below those calls. Nothing is queried here; the first search waits for showEvent(), when
// the opener's settings are known.
TF_Cons_VenOrca::TF_Cons_VenOrca(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_VenOrca"), QStringLiteral("CONSULTA"), pai)
    , m_marcas(escolhaDocumento().aChavesMarcadas)
{
    setWindowTitle(QStringLiteral("Consultar pedidos (F_Cons_VenOrca)"));
    setStyleSheet(QStringLiteral("QDialog#F_Cons_VenOrca { background-color: rgb(230, 230, 255); }"));
    resize(1008, 654);
    setMinimumSize(1008, 654);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    // The grid asks m_marcas at each drawing whether a key is marked, so after a mark changes a
    // repaint of the row is enough.
    const GradeConsultaVendas grade
        = criarGradeConsultaVendas(this, [this](int chave) { return m_marcas.marcada(chave); }, 24);
    m_modelo = grade.modelo;
    DBGridConsultar = grade.grade;
    DBGridConsultar->setFocusPolicy(Qt::NoFocus);
    DBGridConsultar->setStyleSheet(QStringLiteral("QTableView { selection-background-color: rgb(136, 136, 255); }"));
    QFont negrito = DBGridConsultar->font();
    negrito.setBold(true);
    DBGridConsultar->setFont(negrito);
    static constexpr int kLarguras[] = { 29, 134, 70, 114, 63, 279, 34, 37, 83, 107 };
    for (int c = 0; c < int(std::size(kLarguras)); ++c)
        DBGridConsultar->setColumnWidth(c, kLarguras[c]);
    // The client name column takes the space left over, so its width in the table above does not
    // hold once the grid is laid out.
    DBGridConsultar->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    // Mouse events of a table arrive at its viewport, not at the table itself, so the filter has
    // to sit there to see the clicks.
    DBGridConsultar->viewport()->installEventFilter(this);
    layout->addWidget(DBGridConsultar, 1);
    // While m_abrindo is set the rows are being replaced and the details of a row would be work
    // thrown away. The loaders clear the flag before they move to the last row, so that move
    // refreshes the panel once.
    connect(DBGridConsultar->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_abrindo)
            TabVen_BasicConsAfterScroll();
    });
    connect(DBGridConsultar, &QAbstractItemView::doubleClicked, this, &TF_Cons_VenOrca::B_OkClick);

    layout->addWidget(criaInformacoes());
    layout->addWidget(criaFiltros());
    layout->addWidget(criaBotoes());

    M_Andamento_Gerenciador = new QPlainTextEdit(this);
    M_Andamento_Gerenciador->setObjectName(QStringLiteral("M_Andamento_Gerenciador"));
    M_Andamento_Gerenciador->setReadOnly(true);
    M_Andamento_Gerenciador->setMaximumHeight(90);
    M_Andamento_Gerenciador->hide();
    layout->addWidget(M_Andamento_Gerenciador);

    // The summary lies over the lower part of the list while it is shown.
    mResumoPedido = new QPlainTextEdit(this);
    mResumoPedido->setObjectName(QStringLiteral("mResumoPedido"));
    mResumoPedido->setReadOnly(true);
    mResumoPedido->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    fixa.setBold(true);
    fixa.setPointSize(8);
    mResumoPedido->setFont(fixa);
    mResumoPedido->setFocusPolicy(Qt::NoFocus);
    mResumoPedido->hide();

    // Creation: every mark of a previous consultation is removed; no row is in hand yet.
    for (int& chave : escolhaDocumento().aChavesMarcadas)
        chave = 0;
    // Stays 0 until done() stores the key of the row that is current at closing.
    impressaoCorrente().iChaveDocVendaAtual = 0;
    const bool restaurante = sim("PEDIDO-RAMO_RESTAURANTE_OU_SIMILAR") || sim("PEDIDO-RAMO_PIZZARIA");
    // Either of the two settings switches the window to restaurant wording: the seventh column is
    // headed Mesa and the waiter labels are shown. Otherwise the column keeps a blank-looking
    // title and the labels are hidden.
    m_modelo->definirTituloMesa(restaurante ? QStringLiteral("Mesa") : QStringLiteral("____"));
    LB_VendedorGarcon->setText(restaurante ? QStringLiteral("Garçon:") : QStringLiteral("Vendedor:"));
    LB_VendedorGarcon->setVisible(restaurante);
    LB_NomeVendedorGarcon->setVisible(restaurante);
    // The right is asked once and kept. Each later writer of vTotalMarcado tests m_vistoTotal
    // first, so that SEM ACESSO stays in place for a user who may not see totals.
    m_vistoTotal = Verifica_Acesso(QStringLiteral("VISTOT_CONS_VEN"), false);
    QFont f = vTotalMarcado->font();
    f.setBold(true);
    f.setItalic(m_vistoTotal);
    f.setPointSize(m_vistoTotal ? 15 : 8);
    vTotalMarcado->setFont(f);
    vTotalMarcado->setText(m_vistoTotal ? QStringLiteral("0,00") : QStringLiteral("SEM ACESSO"));
    vTotalMarcado->setStyleSheet(m_vistoTotal ? QStringLiteral("color: red") : QStringLiteral("color: silver"));
}

TF_Cons_VenOrca::~TF_Cons_VenOrca() = default;

// Makes the strip under the grid. Its labels start almost empty and are filled for the current row
// by TabVen_BasicConsAfterScroll(), which also clears them when the list is empty.
QWidget* TF_Cons_VenOrca::criaInformacoes()
{
    auto* painel = new QWidget(this);
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    lbPgto = Rotulo_Nomeado(QStringLiteral("lbPgto"), QString(), painel);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setBold(true);
    lbPgto->setFont(courier);
    Cor_Do_Texto(lbPgto, "blue");
    v->addWidget(lbPgto);

    auto* barra = new QHBoxLayout;
    barra->setSpacing(6);
    L_Entregador = Rotulo_Nomeado(QStringLiteral("L_Entregador"), QString(), painel);
    C_OBS_NF = Rotulo_Nomeado(QStringLiteral("C_OBS_NF"), QStringLiteral("_"), painel);
    LB_Status = Rotulo_Nomeado(QStringLiteral("LB_Status"), QString(), painel);
    lblStatusPedido = Rotulo_Nomeado(QStringLiteral("lblStatusPedido"), QString(), painel);
    lblRefOrcam = Rotulo_Nomeado(QStringLiteral("lblRefOrcam"), QString(), painel);
    C_Ref_Orcam_NR = Rotulo_Nomeado(QStringLiteral("C_Ref_Orcam_NR"), QString(), painel);
    LB_VendedorGarcon = Rotulo_Nomeado(QStringLiteral("LB_VendedorGarcon"), QStringLiteral("Vendedor:"), painel);
    LB_NomeVendedorGarcon = Rotulo_Nomeado(QStringLiteral("LB_NomeVendedorGarcon"), QString(), painel);
    for (QLabel* l : { L_Entregador, C_OBS_NF, LB_Status, lblStatusPedido, C_Ref_Orcam_NR, LB_NomeVendedorGarcon }) {
        QFont fb = l->font();
        fb.setBold(true);
        l->setFont(fb);
    }
    Btn_MostrarFormasPgto = botao(QStringLiteral("Btn_MostrarFormasPgto"), QStringLiteral("Detalhes"), painel);
    // Lowers the 40 pixels that botao() gives, because this button shares a line with labels.
    Btn_MostrarFormasPgto->setMinimumHeight(24);
    Btn_MostrarFormasPgto->setToolTip(
        QStringLiteral("Mostra os detalhes\r\nda venda, como ítens, \r\nformas de pgto, ..."));
    connect(Btn_MostrarFormasPgto, &QPushButton::clicked, this, &TF_Cons_VenOrca::Btn_MostrarFormasPgtoClick);
    barra->addWidget(new QLabel(QStringLiteral("Entregador:"), painel));
    barra->addWidget(L_Entregador);
    barra->addWidget(new QLabel(QStringLiteral("OBS NF :"), painel));
    barra->addWidget(C_OBS_NF);
    barra->addWidget(new QLabel(QStringLiteral("OBS Quitação:"), painel));
    barra->addWidget(LB_Status);
    barra->addWidget(new QLabel(QStringLiteral("Status Pedido:"), painel));
    barra->addWidget(lblStatusPedido);
    barra->addWidget(Btn_MostrarFormasPgto);
    barra->addWidget(lblRefOrcam);
    barra->addWidget(C_Ref_Orcam_NR);
    barra->addWidget(LB_VendedorGarcon);
    barra->addWidget(LB_NomeVendedorGarcon);
    barra->addStretch();
    v->addLayout(barra);
    return painel;
}

// Makes the filter panel in two lines: salesperson, document type and period above, search text
// and total below. Changes made by the user filter at once, except the typed dates, which wait for
// the filter button or F7.
QWidget* TF_Cons_VenOrca::criaFiltros()
{
    auto* painel = new QWidget(this);
    QFont pequena = painel->font();
    pequena.setPointSize(8);
    painel->setFont(pequena);
    auto* linhas = new QVBoxLayout(painel);
    linhas->setContentsMargins(0, 0, 0, 0);
    linhas->setSpacing(2);
    auto* h = new QHBoxLayout;
    auto* h2 = new QHBoxLayout;
    linhas->addLayout(h);
    linhas->addLayout(h2);

    auto* vendedores = new QGroupBox(painel);
    auto* vv = new QVBoxLayout(vendedores);
    rbTodosVendedores = new QRadioButton(QStringLiteral("1- Mostrar Todos Vendedores"), vendedores);
    rbUmVendedor = new QRadioButton(QStringLiteral("2- Mostrar Um Vendedor"), vendedores);
    rbTodosVendedores->setChecked(true);
    lblNomeVendedor = Rotulo_Nomeado(QStringLiteral("lblNomeVendedor"), QString(), vendedores);
    for (QRadioButton* r : { rbTodosVendedores, rbUmVendedor }) {
        r->setFocusPolicy(Qt::NoFocus);
        vv->addWidget(r);
    }
    vv->addWidget(lblNomeVendedor);
    vv->addStretch();
    // Uses clicked, which a setChecked() from code does not emit. Choosing the second option again
    // while it is already on therefore opens the salesperson look-up again, which lets the user
    // pick another one.
    connect(rbTodosVendedores, &QRadioButton::clicked, this, [this] { escolheVendedor(false); });
    connect(rbUmVendedor, &QRadioButton::clicked, this, [this] { escolheVendedor(true); });
    vv->setContentsMargins(4, 2, 4, 2);
    vv->setSpacing(2);
    h->addWidget(vendedores, 0);

    rgTipoDoc = new QGroupBox(painel);
    rgTipoDoc->setObjectName(QStringLiteral("rgTipoDoc"));
    auto* tipos = new QGridLayout(rgTipoDoc);
    tipos->setVerticalSpacing(0);
    tiposDoc = new QButtonGroup(this);
    for (int i = 0; i < kTipos.size(); ++i) {
        auto* r = new QRadioButton(kTipos[i], rgTipoDoc);
        r->setFocusPolicy(Qt::NoFocus);
        tiposDoc->addButton(r, i);
        // Fills downwards, four to a column: id 5 lands in row 1 of column 1, id 3 in row 3 of
        // column 0.
        tipos->addWidget(r, i % 4, i / 4);
    }
    tiposDoc->button(0)->setChecked(true);
    // idClicked comes only from a click, so restoring a saved type or taking the opener's type in
    // showEvent() does not start a search.
    connect(tiposDoc, &QButtonGroup::idClicked, this, [this] {
        Define_Filtro_Tipo_Doc();
        BtnFiltrarClick();
    });
    tipos->setContentsMargins(4, 2, 4, 2);
    h->addWidget(rgTipoDoc, 5);

    auto* pesquisa = new QGroupBox(painel);
    auto* vp = new QHBoxLayout(pesquisa);
    vp->setContentsMargins(4, 2, 4, 2);
    vp->addWidget(new QLabel(QStringLiteral("F5 - Despachados"), pesquisa));
    C_Despachados = new QComboBox(pesquisa);
    C_Despachados->setObjectName(QStringLiteral("C_Despachados"));
    C_Despachados->addItems({ QStringLiteral("Mostrar somente pedidos despachados"),
        QStringLiteral("Mostrar somente pedidos NÃO despachados"), QStringLiteral("Mostrar todos") });
    // Starts at showing everything, set before the signal is connected. Consulta_Local() casts
    // this index to FiltroDespacho, so the order of the items is part of the filter.
    C_Despachados->setCurrentIndex(2);
    C_Despachados->setMaximumWidth(200);
    connect(C_Despachados, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mostrada)
            BtnFiltrarClick();
    });
    vp->addWidget(C_Despachados);
    vp->addWidget(new QLabel(QStringLiteral("Pesquisar Nome do cliente ou Nr do Doc."), pesquisa));
    auto* edit = new TEditRegras(pesquisa);
    edit->definirCaixa(CaixaEdit::Maiusculas);
    Edit_Consultar_Grid = edit;
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    Edit_Consultar_Grid->installEventFilter(this);
    QFont grande = Edit_Consultar_Grid->font();
    grande.setPointSize(grande.pointSize() + 3);
    grande.setBold(true);
    Edit_Consultar_Grid->setFont(grande);
    connect(Edit_Consultar_Grid, &QLineEdit::textChanged, this, &TF_Cons_VenOrca::Edit_Consultar_GridChange);
    vp->addWidget(Edit_Consultar_Grid);
    // Index 3 is the search field, after a label, the combo box and a second label; it takes the
    // spare width.
    vp->setStretch(3, 1);
    h2->addWidget(pesquisa, 1);

    auto* total = new QGroupBox(QStringLiteral("Total"), painel);
    total->setToolTip(QStringLiteral("Valor Total Marcado (X)"));
    auto* vt = new QVBoxLayout(total);
    vt->setContentsMargins(4, 0, 4, 0);
    vTotalMarcado = Rotulo_Nomeado(QStringLiteral("vTotalMarcado"), QString(), total);
    vTotalMarcado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vTotalMarcado->setMinimumWidth(130);
    vt->addWidget(vTotalMarcado);
    h2->addWidget(total);

    auto* filtro = new QGroupBox(painel);
    auto* g = new QGridLayout(filtro);
    g->setVerticalSpacing(2);
    auto* lFilial = new QLabel(QStringLiteral("Fi&lial"), filtro);
    C_Filial_Filtro = new QComboBox(filtro);
    C_Filial_Filtro->setObjectName(QStringLiteral("C_Filial_Filtro"));
    lFilial->setBuddy(C_Filial_Filtro);
    g->addWidget(lFilial, 0, 0);
    g->addWidget(C_Filial_Filtro, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Período"), filtro), 1, 0);
    cmbPeriodo = new QComboBox(filtro);
    cmbPeriodo->setObjectName(QStringLiteral("cmbPeriodo"));
    cmbPeriodo->addItems({ QStringLiteral("Mostrar Doc. de Hoje"), QStringLiteral("Mostrar Doc. de 7 Dias"),
        QStringLiteral("Mostrar Doc. de 15 Dias"), QStringLiteral("Mostrar Doc. de 30 Dias") });
    // The dates must be set before filtering, because the search reads the two date fields and not
    // this combo box. Until the window has been shown, a change only sets the dates.
    connect(cmbPeriodo, &QComboBox::currentIndexChanged, this, [this] {
        Aplica_Periodo();
        if (m_mostrada)
            BtnFiltrarClick();
    });
    g->addWidget(cmbPeriodo, 1, 1, 1, 3);
    CB_MostraTodasPED
        = new QCheckBox(QStringLiteral("F6 - Mostrar todos os documentos de qualquer periodo de data"), filtro);
    CB_MostraTodasPED->setObjectName(QStringLiteral("CB_MostraTodasPED"));
    CB_MostraTodasPED->setFocusPolicy(Qt::NoFocus);
    // Connected to clicked and not to toggled, so that the question is asked for a user's click
    // and not when the saved state is restored.
    connect(CB_MostraTodasPED, &QCheckBox::clicked, this, &TF_Cons_VenOrca::aoMarcarTodosPeriodos);
    // The long caption wraps in a label beside the box; a click on it ticks the box as well.
    CB_MostraTodasPED->setText(QString());
    CB_MostraTodasPED->setAccessibleName(
        QStringLiteral("F6 - Mostrar todos os documentos de qualquer periodo de data"));
    m_rotuloTodosPeriodos
        = new QLabel(QStringLiteral("F6 - Mostrar todos os documentos de qualquer periodo de data"), filtro);
    m_rotuloTodosPeriodos->setWordWrap(true);
    m_rotuloTodosPeriodos->installEventFilter(this);
    auto* todos = new QHBoxLayout;
    todos->addWidget(CB_MostraTodasPED, 0);
    todos->addWidget(m_rotuloTodosPeriodos, 1);
    g->addLayout(todos, 2, 0, 1, 4);
    auto* dica = new QLabel(QStringLiteral("F5 - Digite a data Inicial e Final e clique filtrar"), filtro);
    g->addWidget(dica, 3, 0, 1, 4);
    C_DataInicial = new QLineEdit(filtro);
    C_DataInicial->setObjectName(QStringLiteral("C_DataInicial"));
    C_DataFinal = new QLineEdit(filtro);
    C_DataFinal->setObjectName(QStringLiteral("C_DataFinal"));
    for (QLineEdit* d : { C_DataInicial, C_DataFinal }) {
        Definir_Mascara(d, QStringLiteral("99/99/9999"));
        d->setMaximumWidth(90);
        // editingFinished also comes while the focus is leaving the field, so the return is queued
        // until that move is over; set at once, it could be undone by the move itself.
        connect(d, &QLineEdit::editingFinished, this, [d] {
            // An invalid date keeps the focus in its field.
            if (!lerData(d->text()))
                QTimer::singleShot(0, d, [d] { d->setFocus(Qt::OtherFocusReason); });
        });
    }
    g->addWidget(new QLabel(QStringLiteral("De"), filtro), 4, 0);
    g->addWidget(C_DataInicial, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), filtro), 4, 2);
    g->addWidget(C_DataFinal, 4, 3);
    BtnFiltrar = botao(QStringLiteral("BtnFiltrar"), QStringLiteral("&Filtrar F7"), filtro);
    connect(BtnFiltrar, &QPushButton::clicked, this, &TF_Cons_VenOrca::BtnFiltrarClick);
    BtnFiltrar->setMinimumHeight(26);
    g->addWidget(BtnFiltrar, 5, 0, 1, 4);
    g->setContentsMargins(4, 2, 4, 2);
    h->addWidget(filtro, 3);
    return painel;
}

// Makes two rows of buttons. Mind the names: B_Cancelar closes the window, while BtnCancelarPedido
// cancels the order in the current row. Which buttons are enabled is decided row by row in
// aplicaBotoes().
QWidget* TF_Cons_VenOrca::criaBotoes()
{
    auto* painel = new QWidget(this);
    auto* g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(3);
    btnClonar = botao(QStringLiteral("btnClonar"), QStringLiteral("Clonar"), painel);
    BotMarcar = botao(QStringLiteral("BotMarcar"), QStringLiteral("&Marcar Doc F9"), painel);
    BtnQuitarDoc = botao(QStringLiteral("BtnQuitarDoc"), QStringLiteral("&Quitar Venda F3"), painel);
    B_Cancelar = botao(QStringLiteral("B_Cancelar"), QStringLiteral("Fechar Janela"), painel);
    btnValidarNFE = botao(QStringLiteral("btnValidarNFE"), QStringLiteral("&Validar NFe"), painel);
    B_Ok = botao(QStringLiteral("B_Ok"), QStringLiteral("&OK Enter"), painel);
    BtnCancelarPedido = botao(QStringLiteral("BtnCancelarPedido"), QStringLiteral("&Cancelar Ped."), painel);
    btnAlterar = botao(QStringLiteral("btnAlterar"), QStringLiteral("&Alterar"), painel);
    btnImprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"), painel);
    btnCancelarNFC = botao(QStringLiteral("btnCancelarNFC"), QStringLiteral("Cancelar &NF"), painel);
    btnConsultarChave = botao(QStringLiteral("btnConsultarChave"), QStringLiteral("Cons.Chave"), painel);
    BtnNfce = botao(QStringLiteral("BtnNfce"), QStringLiteral("&Validar NFCe"), painel);
    btnInutilizar = botao(QStringLiteral("btnInutilizar"), QStringLiteral("Inutilizar Nr"), painel);
    // The place in each list is the column in the grid, so the order here is the order on screen.
    const QList<QPushButton*> primeira = { btnClonar, BotMarcar, BtnQuitarDoc, B_Cancelar, btnValidarNFE };
    const QList<QPushButton*> segunda = { B_Ok, BtnCancelarPedido, btnAlterar, btnImprimir, btnCancelarNFC,
        btnConsultarChave, BtnNfce, btnInutilizar };
    for (int i = 0; i < primeira.size(); ++i)
        g->addWidget(primeira[i], 0, i);
    for (int i = 0; i < segunda.size(); ++i)
        g->addWidget(segunda[i], 1, i);
    connect(btnClonar, &QPushButton::clicked, this, &TF_Cons_VenOrca::btnClonarClick);
    connect(BotMarcar, &QPushButton::clicked, this, &TF_Cons_VenOrca::BotMarcarClick);
    connect(BtnQuitarDoc, &QPushButton::clicked, this, &TF_Cons_VenOrca::BtnQuitarDocClick);
    connect(B_Cancelar, &QPushButton::clicked, this, &TF_Cons_VenOrca::B_CancelarClick);
    connect(B_Ok, &QPushButton::clicked, this, &TF_Cons_VenOrca::B_OkClick);
    connect(BtnCancelarPedido, &QPushButton::clicked, this, &TF_Cons_VenOrca::BtnCancelarPedidoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TF_Cons_VenOrca::btnAlterarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TF_Cons_VenOrca::btnImprimirClick);
    // The five fiscal buttons share acaoFiscal(), which shows the progress memo, runs the action
    // and filters again when the action asks for it.
    connect(BtnNfce, &QPushButton::clicked, this, [this] { acaoFiscal(NFCe); });
    connect(btnValidarNFE, &QPushButton::clicked, this, [this] { acaoFiscal(NFe); });
    connect(btnCancelarNFC, &QPushButton::clicked, this, [this] { acaoFiscal(CancelarNF); });
    connect(btnInutilizar, &QPushButton::clicked, this, [this] { acaoFiscal(Inutilizar); });
    connect(btnConsultarChave, &QPushButton::clicked, this, [this] { acaoFiscal(ConsultarChave); });
    return painel;
}

// --- The opener ------------------------------------------------------------------------------------

void TF_Cons_VenOrca::ajustar(const QVariantMap& ajustes)
{
    // A setting that the opener left out reads as false or as an empty text, which gives the
    // ordinary local consultation. These values have to be in place before the first showEvent(),
    // which uses them to set up the filters.
    SomenteEscolha = ajustes.value(QStringLiteral("SomenteLeitura")).toBool();
    m_avulsa = ajustes.value(QStringLiteral("Avulsa")).toBool();
    AbertaDoCaixa = ajustes.value(QStringLiteral("AbertaDoCaixa")).toBool();
    TextoPesquisaInicial = ajustes.value(QStringLiteral("TextoPesquisa")).toString();
    m_modoOS = ajustes.value(QStringLiteral("Modo")).toString() == QLatin1String("OS");
    m_remoto = ajustes.value(QStringLiteral("Remoto")).toBool();
}

// Blocks until the window closes. Only accept(), reached through B_OkClick(), gives ResultadoOK;
// changing or cloning an order ends in reject() and so answers ResultadoCancelar.
int TF_Cons_VenOrca::executar()
{
    return exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar;
}

// Lets the opener read the current row by the old dataset's name: TabVen_BasicConsCHAVE_TABELA is
// looked up as CHAVE_TABELA. A name without the prefix gives an invalid value, and a list without
// a current row gives an empty text.
QVariant TF_Cons_VenOrca::campo(const QString& nome) const
{
    static const QString kPrefixo = QStringLiteral("TabVen_BasicCons");
    if (!nome.startsWith(kPrefixo))
        return {};
    return m_modelo->campo(linhaAtual(), nome.mid(kPrefixo.size()));
}

void TF_Cons_VenOrca::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // A window can be shown more than once in its life, but the set-up and the first search belong
    // to the first time; later they would overwrite the user's filters.
    if (m_mostrada)
        return;
    m_marcas.zerarTotal();
    // Both rights are needed to see other people's documents. With one of them missing,
    // Consulta_Local() sends the user's own code as a restriction.
    m_somenteProprios = !(Verifica_Acesso(QStringLiteral("PED_CONS_PED_P"), false)
        && Verifica_Acesso(QStringLiteral("PED_CONS_PED_V"), false));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, C_Filial_Filtro, true);
    // Item 0 stands for all branches: Consulta_Local() turns it into branch 0. The setting makes
    // it the starting choice instead of the branch of the session.
    if (sim("Pedido-Gerenciador_TodasFiliais"))
        C_Filial_Filtro->setCurrentIndex(0);
    // The remote list is the cashier terminal's branch only.
    C_Filial_Filtro->setEnabled(!m_remoto);
    const QDate hoje = plataforma::hoje();
    // Today is the fallback period: Restaura_Filtros() returns without touching the dates when
    // nothing was saved.
    C_DataInicial->setText(textoData(hoje));
    C_DataFinal->setText(textoData(hoje));
    Restaura_Filtros();
    if (!TextoPesquisaInicial.trimmed().isEmpty()) {
        // Without the block this text would go through Edit_Consultar_GridChange() and could start
        // a search before the type is chosen. The first filtering below reads the field anyway.
        const QSignalBlocker bloqueio(Edit_Consultar_Grid);
        Edit_Consultar_Grid->setText(TextoPesquisaInicial.toUpper());
    }
    // Comes after the saved filters so that the type asked for by the opener wins over the saved
    // one. A negative index means no such type, and the restored choice stays.
    const int indice = m_modoOS ? 7 : Indice_Do_Tipo_Doc(escolhaDocumento().sTipoDocConsulta);
    if (indice >= 0)
        tiposDoc->button(indice)->setChecked(true);
    if (m_modoOS) {
        // In service order mode the type is fixed, so the user cannot switch the list to other
        // documents.
        rgTipoDoc->setEnabled(false);
        tiposDoc->button(7)->setEnabled(true);
    }
    // From here on a change in the period or dispatch boxes starts a search. Set any earlier, the
    // set-up above could query the list with half of its filters in place.
    m_mostrada = true;
    BtnFiltrarClick();
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
    // Once the window is up the search field takes the focus again (Foca_Pesquisa).
    QTimer::singleShot(0, this, [this] { Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason); });
}

// Puts back the type, the period and the all-periods box of the last use. The free function of the
// same name reads them; its qualified name is needed because this method hides it.
void TF_Cons_VenOrca::Restaura_Filtros()
{
    const std::optional<FiltrosSalvos> salvos = pellurix::Restaura_Filtros();
    if (!salvos)
        return;
    // button() gives null for an id that does not exist, so a saved type out of range leaves the
    // present choice.
    if (QAbstractButton* tipo = tiposDoc->button(salvos->tipo))
        tipo->setChecked(true);
    {
        // The signal of the combo box is held back, and the dates are worked out once below, also
        // when the saved period equals the current one and there would have been no signal.
        const QSignalBlocker b1(cmbPeriodo);
        const QSignalBlocker b2(CB_MostraTodasPED);
        if (salvos->periodo >= 0 && salvos->periodo < cmbPeriodo->count())
            cmbPeriodo->setCurrentIndex(salvos->periodo);
        CB_MostraTodasPED->setChecked(salvos->todosPeriodos);
    }
    Aplica_Periodo();
}

// Writes the chosen period into the two date fields, the start from the index of the combo box and
// the end being today. Dates typed by hand are overwritten.
void TF_Cons_VenOrca::Aplica_Periodo()
{
    const QDate hoje = plataforma::hoje();
    C_DataInicial->setText(textoData(Inicio_Do_Periodo(cmbPeriodo->currentIndex(), hoje)));
    C_DataFinal->setText(textoData(hoje));
}

// Turns the checked button into the document type and also leaves it in escolhaDocumento(), from
// where showEvent() takes it when the consultation is opened again.
void TF_Cons_VenOrca::Define_Filtro_Tipo_Doc()
{
    m_tipoDocConsulta = Tipo_Doc_Do_Indice(tiposDoc->checkedId());
    escolhaDocumento().sTipoDocConsulta = m_tipoDocConsulta;
}

// --- The list ---------------------------------------------------------------------------------------

void TF_Cons_VenOrca::BtnFiltrarClick()
{
    if (m_remoto) {
        // The remote list has no salesperson, type or bookmark of its own: the firm's orders and quotes.
        Consulta_Remota();
        rgTipoDoc->setTitle(QStringLiteral("Período: ") + C_DataInicial->text().trimmed() + QStringLiteral(" a ")
            + C_DataFinal->text().trimmed() + QStringLiteral("  Vendedor: TODOS"));
        Salva_Filtros({ tiposDoc->checkedId(), cmbPeriodo->currentIndex(), CB_MostraTodasPED->isChecked() });
        return;
    }
    const int linha = linhaAtual();
    // Remembers the document by key, because the filling replaces all rows and the same position
    // may hold another document afterwards. A key of 0 means that there was no current row.
    const int chaveAtual = linha >= 0 ? m_modelo->linha(linha).chave : 0;
    Define_Filtro_Tipo_Doc();
    // Consulta_Local() leaves the last row current. If the remembered document is still in the
    // list the focus goes back to it; if the new filters dropped it, the last row stays.
    if (Consulta_Local() && chaveAtual != 0) {
        for (int i = 0; i < m_modelo->quantidade(); ++i)
            if (m_modelo->linha(i).chave == chaveAtual) {
                irParaLinha(i);
                break;
            }
    }
    const QString vendedor = lblNomeVendedor->text().isEmpty() ? QStringLiteral("TODOS") : lblNomeVendedor->text();
    rgTipoDoc->setTitle(QStringLiteral("Período: ") + C_DataInicial->text().trimmed() + QStringLiteral(" a ")
        + C_DataFinal->text().trimmed() + QStringLiteral("  Vendedor: ") + vendedor);
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
    Salva_Filtros({ tiposDoc->checkedId(), cmbPeriodo->currentIndex(), CB_MostraTodasPED->isChecked() });
}

// Gathers the filters, queries and shows the result. False means that a date could not be read or
// the query failed; in both cases the rows already shown stay, because the model is touched only
// after the query has succeeded.
bool TF_Cons_VenOrca::Consulta_Local()
{
    FiltroConsultaVendas f;
    if (!lerPeriodo(f, C_DataInicial, C_DataFinal))
        return false;
    f.todosPeriodos = CB_MostraTodasPED->isChecked();
    // The first three characters of the item must be the branch number: an item beginning with 002
    // gives 2. Item 0, and a text that is not a number, give 0.
    f.filial = C_Filial_Filtro->currentIndex() > 0 ? C_Filial_Filtro->currentText().left(3).toInt() : 0;
    f.tipoDoc = m_tipoDocConsulta;
    // Type 5 needs this flag besides its document type, since being unpaid is a state and not a
    // type.
    f.naoQuitados = tiposDoc->checkedId() == 5;
    f.despacho = FiltroDespacho(C_Despachados->currentIndex());
    f.vendedor = m_vendedorFiltro;
    // Separate from the salesperson picked in the filter: this one comes from the user's rights
    // and holds whatever the filter says. It is 0 when the user may see everyone's documents.
    f.somenteDoVendedor = m_somenteProprios ? sessao().iCodigoUsuario : 0;
    f.pesquisa = Edit_Consultar_Grid->text();
    std::vector<LinhaConsultaVenda> linhas;
    try {
        linhas = pellurix::Consulta_Local(f);
    } catch (const std::exception& e) {
        ExibeMsg(textoDoErro(e), QStringLiteral("CONSULTAR PEDIDOS"), MsgErro);
        return false;
    }
    m_abrindo = true;
    setEnabled(false);
    m_modelo->definirLinhas(std::move(linhas));
    setEnabled(true);
    m_abrindo = false;
    mostraTotalLista();
    // In date order the last row is the newest document. For an empty list the call is ignored and
    // no row change is signalled, so the panel is refreshed by hand below to clear the details of
    // the previous row.
    irParaLinha(m_modelo->quantidade() - 1);
    if (m_modelo->quantidade() == 0)
        TabVen_BasicConsAfterScroll();
    // Disabling the window during the filling takes the focus away from its fields, so it has to
    // be given back.
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
    return true;
}

// The counterpart of Consulta_Local() for the remote list. Here the answer is put in the grid
// whatever the call returned, so the grid shows just what this reading brought; the result only
// tells the caller whether it succeeded.
bool TF_Cons_VenOrca::Consulta_Remota()
{
    FiltroConsultaRemota f;
    if (!lerPeriodo(f, C_DataInicial, C_DataFinal))
        return false;
    f.todosPeriodos = CB_MostraTodasPED->isChecked();
    f.codigoCliente = remoto::Codigo_Cliente_Norvadesk();
    f.filialEcf = sessao().ConfigLocalMaq.sFilialEcf.trimmed().toInt();
    std::vector<LinhaConsultaVenda> linhas;
    m_abrindo = true;
    const bool lido = pellurix::Consulta_Remota(f, linhas);
    m_modelo->definirLinhas(std::move(linhas));
    m_abrindo = false;
    irParaLinha(m_modelo->quantidade() - 1);
    if (m_modelo->quantidade() == 0)
        TabVen_BasicConsAfterScroll();
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
    return lido;
}

// Shows the sum of the listed documents that are not cancelled. The label is shared with
// BotMarcarClick(), which replaces this sum with the total of the marked ones until the next local
// filtering.
void TF_Cons_VenOrca::mostraTotalLista()
{
    if (!m_vistoTotal)
        return;
    vTotalMarcado->setText(
        QStringLiteral("R$ ") + formatarComMascara(m_modelo->totalNaoCancelado(), QStringLiteral(",##0.00")));
}

// The qualified call reaches the shared function; unqualified, the name would find this method.
// The shared one gives -1 when no row is current.
int TF_Cons_VenOrca::linhaAtual() const
{
    return pellurix::linhaAtual({ m_modelo, DBGridConsultar });
}

// Gives the row a button should act on, or nothing when there is none or the button is disabled.
// The second test matters for shortcuts such as F3, which call the handler without passing through
// the button. The row is returned as a copy because handlers filter again and so replace the rows
// in the model.
std::optional<LinhaConsultaVenda> TF_Cons_VenOrca::linhaDoBotao(const QPushButton* botao) const
{
    const int indice = linhaAtual();
    if (indice < 0 || !botao->isEnabled())
        return std::nullopt;
    return m_modelo->linha(indice);
}

void TF_Cons_VenOrca::irParaLinha(int linha)
{
    pellurix::irParaLinha({ m_modelo, DBGridConsultar }, linha);
}

// Runs at each change of the search text. The rules in Passo_Pesquisa_Venda() decide between
// moving within the rows already read and querying again; they also say whether the list goes by
// client or by date.
void TF_Cons_VenOrca::Edit_Consultar_GridChange()
{
    const QString texto = Edit_Consultar_Grid->text();
    if (m_remoto) {
        // The remote search only moves within the rows read.
        const PassoPesquisaVenda passo = Passo_Pesquisa_Remota(texto);
        m_modelo->ordenarPorCliente(passo.porCliente);
        if (passo.acao == PassoPesquisaVenda::Nada || m_modelo->quantidade() == 0)
            return;
        // Text typed as a name looks among the clients; otherwise the start of the whole number is
        // tried first and then the part after the hyphen, so 000123 finds PED01-000123. When
        // nothing matches, the current row stays.
        int linha = passo.porCliente ? m_modelo->localizarCliente(texto) : m_modelo->localizarNumero(texto);
        if (linha < 0 && !passo.porCliente)
            linha = m_modelo->localizarSequencia(texto);
        if (linha >= 0)
            irParaLinha(linha);
        return;
    }
    const PassoPesquisaVenda passo = Passo_Pesquisa_Venda(texto, sessao().iCodigoFilial, m_modelo->quantidade() == 0);
    if (passo.porCliente != m_modelo->porCliente()) {
        const int linha = linhaAtual();
        // Sorting resets the model and the grid loses its current row, so the document is
        // remembered by key and looked up in the new order.
        const int chave = linha >= 0 ? m_modelo->linha(linha).chave : 0;
        m_modelo->ordenarPorCliente(passo.porCliente);
        for (int i = 0; chave != 0 && i < m_modelo->quantidade(); ++i)
            if (m_modelo->linha(i).chave == chave)
                irParaLinha(i);
    }
    if (passo.acao == PassoPesquisaVenda::Localizar) {
        // A number found among the rows read needs no query. One that is not there falls through
        // to the filtering below, which may find it in the database.
        const int linha = m_modelo->localizarNumero(passo.numero);
        if (linha >= 0) {
            irParaLinha(linha);
            return;
        }
    }
    if (passo.acao != PassoPesquisaVenda::Nada)
        BtnFiltrarClick();
}

// --- The row in hand --------------------------------------------------------------------------------

void TF_Cons_VenOrca::TabVen_BasicConsAfterScroll()
{
    // Refreshes all that depends on the current row: labels, summary, payment line and buttons. It
    // runs on each change of row and is called by hand when the list comes out empty. In that case
    // the labels are cleared and the buttons keep their state, which is why the handlers check for
    // a row themselves.
    const int indice = linhaAtual();
    if (indice < 0) {
        for (QLabel* l : { C_OBS_NF, L_Entregador, LB_Status, lblStatusPedido, lblRefOrcam, C_Ref_Orcam_NR, lbPgto })
            l->clear();
        return;
    }
    const LinhaConsultaVenda& l = m_modelo->linha(indice);
    definirTag(DBGridConsultar, indice);
    const QString fiscal = Rotulo_Fiscal(l.statusNF);
    C_OBS_NF->setText(fiscal);
    Cor_Do_Texto(C_OBS_NF,
        fiscal == QLatin1String("CANCELADA")         ? "red"
            : fiscal == QLatin1String("INUTILIZADA") ? "purple"
            : fiscal == QLatin1String("ENVIADA")     ? "green"
                                                     : "black");
    // The reference to a quote is shown only for an order that was made from one; for other
    // documents both labels are emptied, so the previous row's reference does not linger.
    const bool comOrcamento = l.tipoDoc == QLatin1String("PED") && !l.refOrcamNr.isEmpty();
    lblRefOrcam->setText(comOrcamento ? QStringLiteral("REF Orçam.:") : QString());
    C_Ref_Orcam_NR->setText(comOrcamento ? l.refOrcamNr : QString());
    L_Entregador->setText(l.entregador);
    LB_NomeVendedorGarcon->clear();
    LB_Status->setText(l.quitado() ? QStringLiteral("Quitado") : QStringLiteral("Não Quitado"));
    LB_Status->setStyleSheet(l.quitado() ? QStringLiteral("color: green") : QString());
    lblStatusPedido->setText(l.estaCancelado() ? QStringLiteral("CANCELADO") : QStringLiteral("NORMAL"));
    lblStatusPedido->setStyleSheet(l.estaCancelado() ? QStringLiteral("color: red") : QString());
    // The summary is built only while it can be seen, which spares its work when the user merely
    // scrolls through the list.
    if (mResumoPedido->isVisible())
        montaResumo();
    QString pagamento;
    try {
        pagamento = Descricao_Pagamento(l.chave);
    } catch (const std::exception&) {
        // The payment line is an aid; the row stays usable without it.
    }
    lbPgto->setText(QStringLiteral("| ") + pagamento + QStringLiteral(" |"));
    // The tooltip shows the same payments one below the other: each bar in the line becomes a line
    // break, so A|B is shown as A above B.
    lbPgto->setToolTip(QStringLiteral(" ") + pagamento.trimmed().replace(QLatin1Char('|'), QLatin1Char('\n')));
    // The rules receive the previous state of the buttons along with the row, so the result must
    // be kept in m_botoes for the next change of row.
    m_botoes = Ajusta_Botoes(m_botoes, l, SomenteEscolha);
    aplicaBotoes(m_botoes);
}

// Puts the decided state on the buttons. Service order mode then takes away cloning, marking,
// paying, choosing, cancelling and changing, whatever the row allows; printing, filtering, closing
// and the fiscal buttons follow the row as usual.
void TF_Cons_VenOrca::aplicaBotoes(const BotoesConsultaVendas& b)
{
    btnClonar->setEnabled(b.clonar && !m_modoOS);
    BotMarcar->setEnabled(b.marcar && !m_modoOS);
    BtnQuitarDoc->setEnabled(b.quitar && !m_modoOS);
    B_Cancelar->setEnabled(b.fechar);
    B_Ok->setEnabled(b.ok && !m_modoOS);
    BtnCancelarPedido->setEnabled(b.cancelarPed && !m_modoOS);
    btnAlterar->setEnabled(b.alterar && !m_modoOS);
    btnImprimir->setEnabled(b.imprimir);
    BtnFiltrar->setEnabled(b.filtrar);
    btnCancelarNFC->setEnabled(b.cancelarNF);
    BtnNfce->setEnabled(b.validarNFCe);
    btnValidarNFE->setEnabled(b.validarNFe);
    btnConsultarChave->setEnabled(b.consChave);
    btnInutilizar->setEnabled(b.inutilizar);
}

// --- Actions ----------------------------------------------------------------------------------------

void TF_Cons_VenOrca::BotMarcarClick()
{
    const int indice = linhaAtual();
    if (indice < 0 || !BotMarcar->isEnabled())
        return;
    const LinhaConsultaVenda& l = m_modelo->linha(indice);
    // The mark belongs to the document's key and not to the position, so it is still there after
    // sorting or filtering. The value goes along so that m_marcas can keep the running total.
    m_marcas.alternar(l.chave, l.vrTotalLiquido);
    m_modelo->linhaMudou(indice);
    if (m_vistoTotal)
        vTotalMarcado->setText(formatarComMascara(m_marcas.total(), QStringLiteral("0.00")));
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
}

void TF_Cons_VenOrca::BtnQuitarDocClick()
{
    const std::optional<LinhaConsultaVenda> linha = linhaDoBotao(BtnQuitarDoc);
    if (!linha)
        return;
    const LinhaConsultaVenda& l = *linha;
    if (Quita_Documento_Venda({ l.chave, l.numero, l.clienteOrca })) {
        // The label is changed at once; the filtering that follows reads the documents again and
        // returns to this one if it still fits the filters.
        LB_Status->setText(QStringLiteral("Quitado"));
        LB_Status->setStyleSheet(QStringLiteral("color: green"));
        BtnFiltrarClick();
    }
}

void TF_Cons_VenOrca::btnAlterarClick()
{
    const std::optional<LinhaConsultaVenda> linha = linhaDoBotao(btnAlterar);
    if (!linha)
        return;
    const LinhaConsultaVenda& l = *linha;
    // Without an order screen behind it (and none to open) the consultation just closes.
    if (telaPedidoSalvo(m_avulsa || AbertaDoCaixa)) {
        // Tells the opener that a document was chosen, since reject() below makes executar()
        // answer as if the window had been cancelled.
        escolhaDocumento().bDocumentoEscolhido = true;
        AlterarFromCaixa_NaTela(l.chave, l.numero);
    }
    reject();
}

void TF_Cons_VenOrca::btnClonarClick()
{
    const std::optional<LinhaConsultaVenda> linha = linhaDoBotao(btnClonar);
    if (!linha)
        return;
    const LinhaConsultaVenda& l = *linha;
    // The clone is loaded into the order screen only after a yes; any other answer leaves the
    // consultation open with nothing done.
    if (ExibeMsg(QStringLiteral("Deseja realente clonar o pedido: ") + l.numero + QStringLiteral("?"),
            QStringLiteral("CLONAGEM DE PEDIDO"), MsgPergunta)
        != RespSim)
        return;
    Importar_NaTela(l.chave);
    reject();
}

void TF_Cons_VenOrca::BtnCancelarPedidoClick()
{
    const std::optional<LinhaConsultaVenda> linha = linhaDoBotao(BtnCancelarPedido);
    if (!linha)
        return;
    const LinhaConsultaVenda& l = *linha;
    // An order that is already cancelled skips this step and goes on to its fiscal document, which
    // may still need attention. For any other order, a refusal or failure here ends the action
    // before the fiscal part.
    if (!l.estaCancelado() && !Cancela_Documento(l.chave, true))
        return;
    QStringList andamento;
    // A consumer coupon with status 100 or 150 is cancelled only if the user agrees. A rejected
    // document takes the other branch: its number was never validated, so the user is informed,
    // not asked, and the number is voided.
    if (l.vinculoDoc().contains(QLatin1String("FC"))
        && (l.statusNF == QLatin1String("100") || l.statusNF == QLatin1String("150"))) {
        if (ExibeMsg(QStringLiteral("Deseja cancelar o cupom eletrônico (NFC-e) associado a este pedido? "),
                QStringLiteral("CANCELAR NFC-E?"), MsgPergunta)
            == RespSim)
            Cancela_NFCe_Do_Pedido(l, andamento);
    } else if (l.statusNFTexto().contains(QLatin1String("Reje"))) {
        ExibeMsg(QStringLiteral("Prezado usuário, o documento foi devidamente cancelado, mas como existe uma numeração "
                                "de NFCe relacionada a ele que ainda não foi validada junto a SEFAZ, esta numeração "
                                "será inutilizada."),
            QStringLiteral("CANCELAR DOCUMENTO"), MsgInformacao);
        Inutiliza_Numero_Pedido(l);
    }
    M_Andamento_Gerenciador->appendPlainText(andamento.join(QLatin1Char('\n')));
    BtnFiltrarClick();
}

// Runs one fiscal action on the current row. The actions report their progress in andamento, which
// goes to the memo at the end, and their result tells whether the list has to be read again.
void TF_Cons_VenOrca::acaoFiscal(int acao)
{
    const int indice = linhaAtual();
    // Voiding a number needs no row; every other action works on the row in hand.
    if (indice < 0 && acao != Inutilizar)
        return;
    // A copy, since the filtering at the end replaces the rows. When a number is voided without a
    // current row, the action receives an empty row.
    const LinhaConsultaVenda l = indice >= 0 ? m_modelo->linha(indice) : LinhaConsultaVenda {};
    QStringList andamento;
    M_Andamento_Gerenciador->show();
    bool reler = false;
    switch (acao) {
    case NFCe:
        // The button stays disabled while the emission runs.
        BtnNfce->setEnabled(false);
        reler = Valida_NFCe_Pedido(l, andamento);
        BtnNfce->setEnabled(true);
        break;
    case NFe:
        // The NF-e screen takes over: the consultation closes.
        if (Valida_NFe_Pedido(l, AbertaDoCaixa)) {
            M_Andamento_Gerenciador->hide();
            reject();
            return;
        }
        break;
    case CancelarNF:
        reler = Cancela_NF_Pedido(l, andamento);
        break;
    case Inutilizar:
        reler = Inutiliza_Numero_Pedido(l);
        break;
    case ConsultarChave:
        reler = Consulta_Chave_Pedido(l, andamento);
        break;
    default:
        break;
    }
    M_Andamento_Gerenciador->appendPlainText(andamento.join(QLatin1Char('\n')));
    // After an emission, as when nothing was said, the progress memo goes away.
    if ((acao == NFCe && reler) || andamento.isEmpty()) {
        M_Andamento_Gerenciador->clear();
        M_Andamento_Gerenciador->hide();
    }
    // The fiscal status may have changed, and with it the colours, labels and enabled buttons of
    // the row; filtering again brings all of them up to date.
    if (reler)
        BtnFiltrarClick();
}

void TF_Cons_VenOrca::btnImprimirClick()
{
    const std::optional<LinhaConsultaVenda> linha = linhaDoBotao(btnImprimir);
    if (!linha)
        return;
    const LinhaConsultaVenda& l = *linha;
    try {
        // The print options form is handed over as a function, so the printing rules can ask for
        // the user's choice without knowing the form.
        Imprime_Da_Consulta(
            { l.numero, l.chave, l.chaveVinculada, l.chaveVinculada, l.codigoCliente }, Escolhe_Opcao_Impressao_Pedido);
    } catch (const Erro& e) {
        ExibeMsg(e.mensagem(), QStringLiteral("Impressão"), MsgErro);
    }
}

// Hands the current row to the opener through escolhaDocumento() and closes with success. The
// choice is written only when there is a current row. Enter, a double click and the button all end
// here.
void TF_Cons_VenOrca::B_OkClick()
{
    const int indice = linhaAtual();
    if (indice >= 0) {
        const LinhaConsultaVenda& l = m_modelo->linha(indice);
        EscolhaDocumento& escolha = escolhaDocumento();
        escolha.iFilialDocEscolhido = l.filial;
        escolha.sTipoDocEscolhido = l.tipoDoc;
        escolha.iChaveDocEscolhido = l.chave;
        escolha.bDocumentoEscolhido = true;
    }
    accept();
}

void TF_Cons_VenOrca::B_CancelarClick()
{
    reject();
}

// Every way of closing passes through here, accept() and reject() included, so the row current at
// that moment is always recorded for printing. The key is read before the base class closes the
// window. Marks are settled only when there is a document.
void TF_Cons_VenOrca::done(int resultado)
{
    const int indice = linhaAtual();
    const int chave = indice >= 0 ? m_modelo->linha(indice).chave : 0;
    impressaoCorrente().iChaveDocVendaAtual = chave;
    if (chave != 0)
        m_marcas.aoFechar(chave);
    FormularioBase::done(resultado);
}

void TF_Cons_VenOrca::Btn_MostrarFormasPgtoClick()
{
    if (m_modelo->quantidade() == 0) {
        ExibeMsg(QStringLiteral("Não será possível mostrar detalhes, pois não existe nenhum registro na grade de "
                                "consulta."),
            QStringLiteral("DETALHES DA VENDA"), MsgInformacao);
        return;
    }
    if (mResumoPedido->isVisible()) {
        mResumoPedido->hide();
        Btn_MostrarFormasPgto->setText(QStringLiteral("Detalhes"));
        return;
    }
    // The memo is outside the layout and is placed by hand from pixel 407 down. At the initial
    // 1008 by 654 it measures 1004 by 245. The size is worked out at each opening.
    mResumoPedido->setGeometry(2, 407, width() - 4, height() - 407 - 2);
    mResumoPedido->clear();
    // Has to be called here, because TabVen_BasicConsAfterScroll() rebuilds the summary only while
    // it is visible and at this point it is still hidden.
    montaResumo();
    mResumoPedido->show();
    mResumoPedido->raise();
    Btn_MostrarFormasPgto->setText(QStringLiteral("Ocultar"));
}

void TF_Cons_VenOrca::montaResumo()
{
    const int indice = linhaAtual();
    if (indice < 0) {
        mResumoPedido->clear();
        return;
    }
    const LinhaConsultaVenda& l = m_modelo->linha(indice);
    try {
        mResumoPedido->setPlainText(
            Monta_Resumo_Pedido({ l.chave, l.numero, l.vinculoDoc(), l.emissao, l.hora }).join(QLatin1Char('\n')));
    } catch (const std::exception& e) {
        // The error takes the place of the summary instead of opening a message, which would
        // interrupt the user at each row while scrolling.
        mResumoPedido->setPlainText(textoDoErro(e));
    }
}

// --- Filters ----------------------------------------------------------------------------------------

void TF_Cons_VenOrca::aoMarcarTodosPeriodos(bool marcado)
{
    if (!marcado)
        return; // the period applies again at the next filtering
    if (ExibeMsg(QStringLiteral("Muitos registros serão recuperados fazendo com que esta consulta demore um pouco.|"
                                "Atenção: O sistema poderá travar ou ficar lento dependendo da quantidade de pedidos "
                                "totais.||Sugestão: Filtre pelo intervalo de um ano apenas.||Deseja prosseguir? "),
            QStringLiteral("CONSULTA DOCUMENTOS EM TODOS OS PERÍODOS"), MsgPergunta)
        != RespSim) {
        // Takes the tick back after a refusal. The list was not read again, so the box and the
        // rows shown still agree.
        const QSignalBlocker bloqueio(CB_MostraTodasPED);
        CB_MostraTodasPED->setChecked(false);
        return;
    }
    BtnFiltrarClick();
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
    // The filtering returns to the document that was current before; with all periods listed, the
    // view is moved to the end instead.
    irParaLinha(m_modelo->quantidade() - 1);
}

void TF_Cons_VenOrca::escolheVendedor(bool um)
{
    if (!um) {
        m_vendedorFiltro = 0;
        lblNomeVendedor->clear();
    } else {
        m_vendedorFiltro = Consulta_Vendedor(false);
        lblNomeVendedor->setText(m_vendedorFiltro >= 1 ? Nome_Funcionario(m_vendedorFiltro) : QString());
    }
    BtnFiltrarClick();
}

// --- Keys -------------------------------------------------------------------------------------------

bool TF_Cons_VenOrca::teclasProprias(QKeyEvent* e)
{
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const auto depois = [this] { Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason); };
    // Enter alone chooses the row when the window was opened only for choosing; otherwise it needs
    // Ctrl here. Enter typed in the search field is dealt with earlier, in eventFilter().
    if (enter && (ctrl || SomenteEscolha)) {
        B_OkClick();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        B_CancelarClick();
        return true;
    case Qt::Key_F3:
        // Calls the handler directly, so the button's enabled state is checked inside it, by
        // linhaDoBotao().
        BtnQuitarDocClick();
        depois();
        return true;
    case Qt::Key_F4:
        C_Despachados->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_F5:
    case Qt::Key_F11:
        C_DataInicial->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_F6:
        if (CB_MostraTodasPED->isEnabled()) {
            // setChecked() does not emit clicked, so the handler is called by hand; the question
            // is thus asked once, as with the mouse. It receives the new state of the box.
            CB_MostraTodasPED->setChecked(!CB_MostraTodasPED->isChecked());
            aoMarcarTodosPeriodos(CB_MostraTodasPED->isChecked());
        }
        depois();
        return true;
    case Qt::Key_F7:
        BtnFiltrarClick();
        depois();
        return true;
    case Qt::Key_F9:
        BotMarcarClick();
        depois();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End move the list only with Ctrl. Alone they are not taken, so they keep their
        // usual meaning in the field that has the focus.
        if (ctrl && m_modelo->quantidade() > 0) {
            irParaLinha(e->key() == Qt::Key_Home ? 0 : m_modelo->quantidade() - 1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TF_Cons_VenOrca::teclasPadrao(int& tecla, Qt::KeyboardModifiers shift)
{
    Enter_Como_Tab_Consulta(this, Edit_Consultar_Grid, tecla, shift);
}

// Handles three things before the widgets see them: keys typed in the search field, clicks on the
// long caption beside the all-periods box, and clicks on the grid. The first two are consumed when
// they apply; a click on the grid is passed on, so that the row is still selected.
bool TF_Cons_VenOrca::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == Edit_Consultar_Grid && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (enter && tecla->modifiers() == Qt::NoModifier) {
            // With an empty list Enter is swallowed without closing the window, so a search that
            // finds nothing does not end the consultation.
            if (m_modelo->quantidade() > 0)
                B_OkClick();
            return true;
        }
        // The arrow and paging work is done by the shared routine, which moves the grid while the
        // focus stays in the search field. TeclaNeutra means that the key was used up and must not
        // reach the field.
        if (Teclas_Navegacao_Consulta(QStringLiteral("CONS"), tecla->key(), tecla->modifiers(), DBGridConsultar)
            == TeclaNeutra)
            return true;
    }
    if (alvo == m_rotuloTodosPeriodos && evento->type() == QEvent::MouseButtonRelease
        && CB_MostraTodasPED->isEnabled()) {
        // click() behaves as the user's own click: it toggles the box and emits clicked, so the
        // question in aoMarcarTodosPeriodos() is asked here too.
        CB_MostraTodasPED->click();
        return true;
    }
    // Queued so that the grid finishes handling the release first; the focus then returns to the
    // search field and typing can go on.
    if (alvo == DBGridConsultar->viewport() && evento->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, [this] { Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason); });
    return FormularioBase::eventFilter(alvo, evento);
}

// Registers a function that makes the form, not a form, so each opening gets a new window with its
// own rows and filters.
void registrarConsultaVendas()
{
    registrarFormularioConsulta(QStringLiteral("TF_Cons_VenOrca"), [] { return std::make_unique<TF_Cons_VenOrca>(); });
}

} // namespace pellurix
