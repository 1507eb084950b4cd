/*
 * Builds and drives the sales window for orders and quotations: five tabs over a single document,
 * m_doc, which the item, client, recovery and step controllers share. The widgets are views of
 * that document. A typical action reads the item line into m_doc with lerLinha, lets a controller
 * work on it, repaints through the mostra methods and places the focus last; text not read first
 * is overwritten by the repaint. Keys enter through teclasProprias, which routes them by tab and
 * often ends in the same handlers as the buttons, while named functions go through
 * EventoFuncoes_VenOrca. PreparaParaNovoPed brings the window back to a blank document, so one
 * window serves sale after sale.
 */
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"

#include "sales/orders/GavetaPedido.h"
#include "sales/orders/NovoDocumento.h"
#include "sales/orders/VendedorPedido.h"
#include "sales/orders/fechamento/LucroPedido.h"
#include "sales/orders/forms/PainelStatusNFCe.h"
#include "sales/orders/forms/TF_Ped010_AbaFechamento.h"
#include "sales/orders/forms/TF_VenOrcFxExtras.h"
#include "sales/orders/forms/TF_VenOrcaConfirma.h"
#include "sales/orders/salvos/VeioDaMesa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/TF_Valor.h"
#include "shared/forms/AbasSkin.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

namespace {

std::function<bool(const QString&)>& funcoesPrincipais()
{
    // A local static is created on first use and shared by every window. It stays empty until
    // definirFuncoesPrincipais is called, so it has to be tested before it is invoked: calling an
    // empty std::function throws.
    static std::function<bool(const QString&)> funcoes;
    return funcoes;
}

// A typed amount: "." separates thousands, "," the decimals.
Decimal valorDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    // The order matters: "1.234,56" first loses its dots and becomes "1234,56", then the comma
    // turns into the decimal point, giving 1234.56. Swapped, both marks would be removed. A dot is
    // not read as a decimal mark, so "12.50" is 1250. Empty or unparsable text gives zero.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t).value_or(Decimal());
}

QString textoValorPed010DadosEntra(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

QPushButton* botaoPed010DadosEntra(const QString& nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    // A click on the button leaves the focus in the field being typed, so handlers that look at
    // focusWidget still find that field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    return new QLabel(texto, pai);
}

bool comCtrl(const QKeyEvent* e)
{
    return e->modifiers().testFlag(Qt::ControlModifier);
}

} // namespace

void TF_Ped010_Dados_Entra::definirFuncoesPrincipais(std::function<bool(const QString& palavra)> funcoes)
{
    funcoesPrincipais() = std::move(funcoes);
}

// The controllers are all built on the same m_doc, so what one changes is seen by the others and
// by this window without copying. The client controller reports its fields through the callback,
// which passes them on to the recovery journal. The window also gives itself to m_itens and
// m_prosseguir.
TF_Ped010_Dados_Entra::TF_Ped010_Dados_Entra(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Ped010_Dados_Entra"), QStringLiteral("CADASTRO"), pai)
    , m_recuperacao(m_doc)
    , m_itens(m_doc, *this)
    , m_cliente(m_doc,
          [this](
              const QString& campo, const QString& valor) { m_recuperacao.Registra_Recuperacao_Cliente(campo, valor); })
    , m_prosseguir(m_doc, m_itens, m_cliente, *this, &m_recuperacao)
{
    setWindowTitle(QStringLiteral("Pedido / Orçamento"));
    m_itens.definirRecuperacao(&m_recuperacao);

    TabSheet_PageControl = new QTabWidget(this);
    TabSheet_PageControl->setObjectName(QStringLiteral("TabSheet_PageControl"));
    // Each step scrolls on a screen lower than the sale needs (1366 x 768 with the desktop's panel).
    Adiciona_Pagina_Rolavel(TabSheet_PageControl, criaAbaItens(), QStringLiteral("Itens"));
    // The pages must be added in the order of AbaPedido, since abaAtual casts the tab index to
    // that type and mudaAba casts it back. Inserting a page in the middle without changing the
    // enumeration would send keys and focus to the wrong step.
    Adiciona_Pagina_Rolavel(TabSheet_PageControl, criaAbaCliente(), QStringLiteral("Cliente"));
    Adiciona_Pagina_Rolavel(TabSheet_PageControl, criaAbaExtras(), QStringLiteral("Extras"));
    Adiciona_Pagina_Rolavel(TabSheet_PageControl, criaAbaFechamento(), QStringLiteral("Fechamento"));
    Adiciona_Pagina_Rolavel(TabSheet_PageControl, criaAbaLog(), QStringLiteral("NFCe Log"));
    Desenha_Abas_Skin(TabSheet_PageControl);
    // Needed for eventFilter to see the mouse and wheel events of the tab bar, which it swallows
    // unless mudaAba is switching.
    TabSheet_PageControl->tabBar()->installEventFilter(this);
    TabSheet_PageControl->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(TabSheet_PageControl);

    TimerDataHoras = new QTimer(this);
    TimerDataHoras->setInterval(60000);
    connect(TimerDataHoras, &QTimer::timeout, this, [this] {
        // Once a minute the titles are refreshed, except while the connection is being checked;
        // that round is skipped and the next one comes a minute later.
        if (!vigiaConexao().bVerificandoConexao)
            AtualizaPaineisDeTitulosComTimer();
    });

    resize(1024, 720);
    instalaSelecaoAoClicar();
    instalaFiltrosJanela();
    m_recuperacao.lerConfiguracao();
    // The payment mode of the closing: "DETALHADA" or "EXPRESSA" (kept across new documents).
    const QString modo
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Pedido-Formas_Pgto_Padrao"), false).trimmed();
    // A blank setting leaves the mode that the document already has.
    if (!modo.isEmpty())
        m_doc.fechamento.sModoPagamento = modo.toUpper();
    // Must come after the tabs are built, because it writes to their widgets and calls
    // m_abaFechamento.
    PreparaParaNovoPed();
    GroupBox8->AtivaLabelContingencia();
}

TF_Ped010_Dados_Entra::~TF_Ped010_Dados_Entra()
{
    // The tabs outlive the document (children go with the window's base): a field losing the focus then
    // must not reach it.
    if (m_abaFechamento)
        m_abaFechamento->desligar();
}

AbaPedido TF_Ped010_Dados_Entra::abaAtual() const
{
    return AbaPedido(TabSheet_PageControl->currentIndex());
}

QWidget* TF_Ped010_Dados_Entra::criaTitulos(int aba)
{
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(4, 2, 4, 2);
    QList<QLabel*>& t = m_titulos[aba];
    // AtualizaPaineisDeTitulosComTimer fills the labels by position: operator, date and time,
    // state, client with value. The last two are bold and get three times the stretch of the
    // others, so the order here and there must stay the same.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(painel);
        QFont f = l->font();
        f.setBold(i >= 2);
        l->setFont(f);
        t.append(l);
        linha->addWidget(l, i >= 2 ? 3 : 1);
    }
    return painel;
}

QWidget* TF_Ped010_Dados_Entra::criaAbaItens()
{
    auto* aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("TabSheet_Itens"));
    auto* v = new QVBoxLayout(aba);
    v->addWidget(criaTitulos(0));

    auto* cabeca = new QHBoxLayout;
    auto* grupoTipo = new QGroupBox(QStringLiteral("Documento"), aba);
    grupoTipo->setObjectName(QStringLiteral("TipoDoc"));
    auto* ht = new QHBoxLayout(grupoTipo);
    TipoDocPedido = new QRadioButton(QStringLiteral("PEDIDO"), grupoTipo);
    TipoDocOrcamento = new QRadioButton(QStringLiteral("ORCAMENTO"), grupoTipo);
    for (QRadioButton* r : { TipoDocPedido, TipoDocOrcamento }) {
        r->setFocusPolicy(Qt::NoFocus);
        ht->addWidget(r);
        // clicked comes from the user alone; the setChecked calls that display the document do not
        // emit it, so repainting the titles does not write the type again. The document is changed
        // before the journal is told, as the journal works on the same m_doc.
        connect(r, &QRadioButton::clicked, this, [this] {
            m_doc.TipoDoc = TipoDocPedido->isChecked() ? TipoDocumento::Pedido : TipoDocumento::Orcamento;
            m_recuperacao.definirTipoDocumento();
            AtualizaPaineisDeTitulosComTimer();
        });
    }
    cabeca->addWidget(grupoTipo);
    Operacao = new QLabel(aba);
    Operacao->setObjectName(QStringLiteral("Operacao"));
    OperacaoItem = new QLabel(aba);
    OperacaoItem->setObjectName(QStringLiteral("OperacaoItem"));
    NrDocEmEdicao = new QLabel(aba);
    NrDocEmEdicao->setObjectName(QStringLiteral("NrDocEmEdicao"));
    cabeca->addWidget(Operacao);
    cabeca->addWidget(OperacaoItem);
    cabeca->addWidget(NrDocEmEdicao);
    cabeca->addStretch();
    // Created this early because its grpInfoContingencia is placed further down in the same tab.
    GroupBox8 = new PainelStatusNFCe(aba);
    cabeca->addWidget(GroupBox8);
    v->addLayout(cabeca);

    auto* linha = new QGridLayout;
    C_CodigoItem = new QLineEdit(aba);
    C_CodigoItem->setObjectName(QStringLiteral("C_CodigoItem"));
    C_quantidade_Item = new QLineEdit(aba);
    C_quantidade_Item->setObjectName(QStringLiteral("C_quantidade_Item"));
    C_Valor_Unitario_Item = new QLineEdit(aba);
    C_Valor_Unitario_Item->setObjectName(QStringLiteral("C_Valor_Unitario_Item"));
    C_Valor_Unitario_Item->setAlignment(Qt::AlignRight);
    QFont grande = C_CodigoItem->font();
    grande.setPointSize(grande.pointSize() + 6);
    for (QLineEdit* e : { C_CodigoItem, C_quantidade_Item, C_Valor_Unitario_Item })
        e->setFont(grande);
    // Quantity and price take digits and separators only: a letter is refused as it is typed.
    for (QLineEdit* e : { C_quantidade_Item, C_Valor_Unitario_Item })
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,24}")), e));
    linha->addWidget(rotulo(QStringLiteral("Código / Cód. Barras (F3 consulta)"), aba), 0, 0);
    linha->addWidget(rotulo(QStringLiteral("Quantidade (F11)"), aba), 0, 1);
    linha->addWidget(rotulo(QStringLiteral("Valor Unitário"), aba), 0, 2);
    linha->addWidget(C_CodigoItem, 1, 0);
    linha->addWidget(C_quantidade_Item, 1, 1);
    linha->addWidget(C_Valor_Unitario_Item, 1, 2);
    linha->setColumnStretch(0, 3);
    linha->setColumnStretch(1, 1);
    linha->setColumnStretch(2, 1);
    v->addLayout(linha);
    // Built before the bar although it is shown below it: criaBarraItem puts
    // Btn_Mostrar_Ocultar_Impostos in its layout, so that button must exist by then.
    QWidget* impostos = criaPainelImpostos(aba);
    v->addWidget(criaBarraItem(aba));
    v->addWidget(impostos);
    connect(C_CodigoItem, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // setText moves the cursor to the end, so its position is saved and restored; otherwise a
        // letter typed in the middle of a code would send the next one to the end. setText does
        // not emit textEdited, so this handler does not call itself.
        const int cursor = C_CodigoItem->cursorPosition();
        C_CodigoItem->setText(texto.toUpper());
        C_CodigoItem->setCursorPosition(cursor);
        m_itens.digitaCodigo(texto.toUpper());
        OperacaoItem->setText(textoOperacaoItem(m_doc.operacaoItem));
    });

    PanelInformaItem2 = new QLabel(aba);
    PanelInformaItem2->setObjectName(QStringLiteral("PanelInformaItem2"));
    PanelInformaItem3 = new QLabel(aba);
    PanelInformaItem3->setObjectName(QStringLiteral("PanelInformaItem3"));
    PanelInformaItem3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : { PanelInformaItem2, PanelInformaItem3 }) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setFont(grande);
    }
    auto* paineis = new QHBoxLayout;
    paineis->addWidget(PanelInformaItem2, 3);
    paineis->addWidget(PanelInformaItem3, 1);
    v->addLayout(paineis);
    v->addWidget(GroupBox8->grpInfoContingencia);

    GridItens = new QTableWidget(0, 7, aba);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setHorizontalHeaderLabels(
        { QStringLiteral("Item"), QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Und"),
            QStringLiteral("Qtde"), QStringLiteral("Vr. Unit."), QStringLiteral("Vr. Total") });
    GridItens->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    GridItens->verticalHeader()->hide();
    GridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridItens->setSelectionMode(QAbstractItemView::SingleSelection);
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setFocusPolicy(Qt::NoFocus);
    v->addWidget(GridItens, 1);

    auto* baixo = new QHBoxLayout;
    Painel_Informativo_Generico = new QPlainTextEdit(aba);
    Painel_Informativo_Generico->setObjectName(QStringLiteral("Painel_Informativo_Generico"));
    Painel_Informativo_Generico->setReadOnly(true);
    Painel_Informativo_Generico->setFocusPolicy(Qt::NoFocus);
    Painel_Informativo_Generico->setMaximumHeight(60);
    memoWarnings = new QPlainTextEdit(aba);
    memoWarnings->setObjectName(QStringLiteral("memoWarnings"));
    memoWarnings->setReadOnly(true);
    memoWarnings->setFocusPolicy(Qt::NoFocus);
    memoWarnings->setMaximumHeight(60);
    // Stays hidden until mostraPaineis finds warnings for the item.
    memoWarnings->hide();
    Painel_Tot_Itens = new QLabel(aba);
    Painel_Tot_Itens->setObjectName(QStringLiteral("Painel_Tot_Itens"));
    Painel_Tot_Itens->setFont(grande);
    Painel_Tot_Itens->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    baixo->addWidget(Painel_Informativo_Generico, 3);
    baixo->addWidget(memoWarnings, 2);
    baixo->addWidget(Painel_Tot_Itens, 1);
    v->addLayout(baixo);

    auto* botoes = new QHBoxLayout;
    BtnNovaVenda = botaoPed010DadosEntra(QStringLiteral("BtnNovaVenda"), QStringLiteral("Novo F4"), aba);
    BtnDesfazerVenda = botaoPed010DadosEntra(QStringLiteral("BtnDesfazerVenda"), QStringLiteral("Fechar"), aba);
    btnGerVendas = botaoPed010DadosEntra(QStringLiteral("btnGerVendas"), QStringLiteral("Geren.Vendas F8"), aba);
    BtnFuncoesExtras = botaoPed010DadosEntra(QStringLiteral("BtnFuncoesExtras"), QStringLiteral("Funções Ctrl+E"), aba);
    Btn_InsereGorjeta = botaoPed010DadosEntra(QStringLiteral("Btn_InsereGorjeta"), QStringLiteral("10% Ctrl+G"), aba);
    Btn_InsereGorjeta->setToolTip(QStringLiteral("Insere 10% de taxa de serviço (Ctrl + G)"));
    btnAbrirGaveta = botaoPed010DadosEntra(QStringLiteral("btnAbrirGaveta"), QStringLiteral("Abrir &Gaveta"), aba);
    btnMostrarMesa = botaoPed010DadosEntra(QStringLiteral("btnMostrarMesa"), QStringLiteral("Mesas Ctrl+M"), aba);
    auto* btn8 = botaoPed010DadosEntra(QStringLiteral("btn8"), QStringLiteral("Minimizar"), aba);
    connect(btn8, &QPushButton::clicked, this, [this] {
        // Goes through the dispatcher instead of calling showMinimized, so that the access check
        // made there also covers the button.
        EventoFuncoes_VenOrca(QStringLiteral("MINIMIZAR_DOC"));
        AtualizaPaineisDeTitulosComTimer();
    });
    BtnProsseguirParaCli = botaoPed010DadosEntra(QStringLiteral("BtnProsseguirParaCli"), QStringLiteral("Prosseguir F12"), aba);
    BtnProsseguirParaCli->setToolTip(QStringLiteral("Prossegue para próxima tela"));
    for (QPushButton* b : { BtnNovaVenda, BtnDesfazerVenda, btnGerVendas, BtnFuncoesExtras, Btn_InsereGorjeta,
             btnAbrirGaveta, btnMostrarMesa, btn8, BtnProsseguirParaCli })
        botoes->addWidget(b);
    v->addLayout(botoes);
    v->addWidget(criaPainelRecuperacao(aba));
    // The list is not added to the layout: it floats over the tab, and Atualiza_Consulta_Produtos
    // sets its geometry. It is created after C_CodigoItem because it connects to that field.
    criaConsultaRapida(aba);
    connect(BtnNovaVenda, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnNovaVendaClick);
    connect(BtnDesfazerVenda, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnDesfazerVendaClick);
    connect(BtnFuncoesExtras, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnFuncoesExtrasClick);
    connect(btnGerVendas, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::btnGerVendasClick);
    connect(Btn_InsereGorjeta, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::Btn_InsereGorjetaClick);
    connect(btnAbrirGaveta, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::btnAbrirGavetaClick);
    connect(btnMostrarMesa, &QPushButton::clicked, this, [] { Mostrar_Mesas(); });
    connect(BtnProsseguirParaCli, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnProsseguirParaCliClick);
    return aba;
}

// --- Tabs -------------------------------------------------------------------------------------------

bool TF_Ped010_Dados_Entra::eventFilter(QObject* objeto, QEvent* evento)
{
    // The window's own filter comes first; an event it consumes does not reach the tab test.
    if (filtroJanela(objeto, evento))
        return true;
    // The tabs change only by the screen's routines: a click on a tab is swallowed.
    if (objeto == TabSheet_PageControl->tabBar()
        && (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick
            || evento->type() == QEvent::Wheel))
        return !m_permiteTrocarAba;
    return FormularioBase::eventFilter(objeto, evento);
}

void TF_Ped010_Dados_Entra::mudaAba(AbaPedido aba, QWidget* foco)
{
    // The label is put back after the switch, so whatever the tab change sets off cannot alter the
    // item operation it shows.
    const QString operacaoItemSalva = OperacaoItem->text();
    // The permission is open only while setCurrentIndex runs; left on, a click on a tab would pass
    // eventFilter and skip the routines that prepare each step.
    m_permiteTrocarAba = true;
    TabSheet_PageControl->setCurrentIndex(int(aba));
    m_permiteTrocarAba = false;
    OperacaoItem->setText(operacaoItemSalva);
    if (aba == AbaPedido::Cliente)
        m_cliente.TabSheet_ClienteEnter();
    AtualizaPaineisDeTitulosComTimer();
    // Comes last because a field on a page that is not current cannot receive the focus. A null
    // field leaves the focus as the switch left it.
    focar(foco);
}

void TF_Ped010_Dados_Entra::focar(QWidget* campo)
{
    if (!campo)
        return;
    SetaFoco_Edit(campo);
    // With the text selected, the next key replaces the old content instead of adding to it.
    if (auto* edit = qobject_cast<QLineEdit*>(campo))
        edit->selectAll();
}

QWidget* TF_Ped010_Dados_Entra::campoPorNome(const QString& nome) const
{
    // The empty name is answered here because findChild without a name matches any child widget,
    // and the focus would land on an arbitrary one.
    return nome.isEmpty() ? nullptr : findChild<QWidget*>(nome);
}

void TF_Ped010_Dados_Entra::AtualizaPaineisDeTitulosComTimer()
{
    const TitulosPedido t = Titulos_Do_Pedido(m_doc);
    for (const QList<QLabel*>& titulos : m_titulos) {
        // Positions 0 to 3 are used below, so a title row without its four labels is passed over.
        if (titulos.size() < 4)
            continue;
        titulos[0]->setText(t.operador);
        titulos[1]->setText(t.dataHora);
        titulos[2]->setText(t.estado);
        titulos[2]->setStyleSheet(t.alterando ? QStringLiteral("color: green") : QString());
        titulos[3]->setText(t.clienteValor);
    }
    Operacao->setText(textoOperacao(m_doc.Operacao));
    Operacao->setStyleSheet(
        m_doc.Operacao == OperacaoDocumento::Alterando ? QStringLiteral("color: green") : QString());
    NrDocEmEdicao->setText(m_doc.NrDocEmEdicao);
    TipoDocPedido->setChecked(m_doc.TipoDoc == TipoDocumento::Pedido);
    TipoDocOrcamento->setChecked(m_doc.TipoDoc == TipoDocumento::Orcamento);
}

// --- Document ---------------------------------------------------------------------------------------

void TF_Ped010_Dados_Entra::PreparaParaNovoPed()
{
    // The document is blanked before anything else, because the mostra methods below paint what it
    // holds; called earlier, they would bring the old sale back to the screen.
    Prepara_Novo_Documento(m_doc);
    m_itens.recarregarConfig();
    preparaPainelImpostos();
    Bloqueia_Edicao_Itens(false);
    // A fresh journal for the new document (the blank document writes nothing into it).
    m_recuperacao.Registra_Recuperacao_Documento({});
    m_cliente.LimpaCamposCliente();
    m_doc.cliente.C_CPF_CGC.clear();
    // When the document type is fixed, both options are locked, yet the titles still show which
    // one applies.
    const bool fixo = Tipo_Documento_Fixo();
    TipoDocPedido->setEnabled(!fixo);
    TipoDocOrcamento->setEnabled(!fixo);
    preencheFiliais();
    mostraCliente();
    mostraLinha();
    mostraItens();
    mostraPaineis();
    Painel_Informativo_Generico->clear();
    PanelLimiteCredIm->clear();
    m_abaFechamento->AcionaTipoPlano();
    // No field is named here, so placing the focus is left to the callers, which follow with
    // FocoPedido when the window is in use.
    mudaAba(AbaPedido::Itens);
    OperacaoItem->setText(textoOperacaoItem(m_doc.operacaoItem));
    // Starting a running timer begins its minute again, so the next refresh comes a full minute
    // after the new document.
    TimerDataHoras->start();
    AtualizaPaineisDeTitulosComTimer();
}

void TF_Ped010_Dados_Entra::MostraDocumento(AbaPedido aba)
{
    // A saved document being altered keeps its type.
    const bool livre = m_doc.Operacao != OperacaoDocumento::Alterando && !Tipo_Documento_Fixo();
    TipoDocPedido->setEnabled(livre);
    TipoDocOrcamento->setEnabled(livre);
    mostraCliente();
    mostraLinha();
    mostraItens();
    mostraPaineis();
    // On the items tab the typing starts at the code; for another tab no field is chosen here.
    mudaAba(aba, aba == AbaPedido::Itens ? C_CodigoItem : nullptr);
}

void TF_Ped010_Dados_Entra::BtnNovaVendaClick()
{
    // F4 calls this method directly, so a disabled button would not stop it without this test.
    // BtnFuncoesExtrasClick relies on that while it keeps the button off.
    if (!BtnNovaVenda->isEnabled())
        return;
    // The question is asked only when there are items, and any answer other than 1 keeps the
    // document.
    if (m_doc.temItens()
        && ExibeMsg(QStringLiteral("Existem itens na tela que serão cancelados, prosseguir mesmo assim?"),
               QStringLiteral("Novo Documento"), MsgPersonalizada, 16,
               QStringLiteral("&Cancelar|Arial|14|$009F9FFF|ESC|"),
               QStringLiteral("&Prosseguir|Arial|14|$00C1FFC1|F12|Prosseguir mesmo assim"))
            != 1)
        return;
    PreparaParaNovoPed();
    ExibeEstadoPronto();
    FocoPedido();
}

bool TF_Ped010_Dados_Entra::ExibeEstadoPronto()
{
    // Any value other than "S" ends here with false, leaving the operation and the titles
    // untouched.
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("PEDIDO-MOSTRAR_ESTADO_TELA_AO_GRAVAR_PED_ORC"))
        != QLatin1String("S"))
        return false;
    m_doc.Operacao = OperacaoDocumento::Incluindo;
    AtualizaPaineisDeTitulosComTimer();
    ExibeMsg(QStringLiteral("Sua tela agora está no estado de : |PRONTO PARA INCLUIR NOVO PEDIDO OU ORÇAMENTO.||"),
        QStringLiteral("ESTADO DESTA TELA"), MsgInformacao);
    return true;
}

bool TF_Ped010_Dados_Entra::SairOrcamento()
{
    const QString tipo
        = m_doc.TipoDoc == TipoDocumento::Pedido ? QStringLiteral("PEDIDO") : QStringLiteral("ORÇAMENTO");
    // Starts as a yes, so a document with neither a number nor items is left without a question. A
    // document recovered for alteration is tested first, even when its items were all removed,
    // because its changes have not been saved again.
    int resposta = RespSim;
    if (!m_doc.NrDocEmEdicao.trimmed().isEmpty()) {
        resposta = ExibeMsg(QStringLiteral("Você recuperou para alteração o ") + tipo + QStringLiteral(" de Nr ")
                + m_doc.NrDocEmEdicao
                + QStringLiteral(" mas não o regravou! Confirma cancelar todas possíveis alterações feitas neste ")
                + tipo + QStringLiteral(" ?"),
            QString(), MsgPergunta);
    } else if (m_doc.temItens()) {
        resposta = ExibeMsg(QStringLiteral("Há ítens na tela, confirma assim mesmo cancelar") + QStringLiteral("|")
                + QStringLiteral("dados deste documento ?"),
            QStringLiteral("CANCELAR"), MsgPergunta);
    }
    if (resposta == RespSim)
        return true;
    // On refusal the salesperson returns to the item entry, whichever tab the request came from.
    mudaAba(AbaPedido::Itens, C_CodigoItem);
    return false;
}

void TF_Ped010_Dados_Entra::BtnDesfazerVendaClick()
{
    // The caption decides what the button does: while it contains "FECHAR" the window closes, and
    // closeEvent asks the question; with another caption only the document is cancelled. Esc on
    // the items tab comes here too, so changing the caption changes that key.
    if (BtnDesfazerVenda->text().toUpper().contains(QStringLiteral("FECHAR"))) {
        close();
        return;
    }
    if (SairOrcamento()) {
        PreparaParaNovoPed();
        ExibeEstadoPronto();
        FocoPedido();
    }
    // Runs after a refusal as well, so the credit panel agrees with the document that is then on
    // the screen.
    m_cliente.AtualizaPainelLimiteCredito();
    mostraCredito();
}

void TF_Ped010_Dados_Entra::closeEvent(QCloseEvent* evento)
{
    // The unsaved data is asked about first and the right to close is checked afterwards; a
    // refusal at either point ignores the event and the window stays open.
    if (!SairOrcamento()) {
        evento->ignore();
        FocoPedido();
        return;
    }
    if (!Verifica_Acesso(QStringLiteral("ORC_FECHAR_TELA"), true)) {
        evento->ignore();
        return;
    }
    FormularioBase::closeEvent(evento);
}

void TF_Ped010_Dados_Entra::showEvent(QShowEvent* evento)
{
    // The screen opens at 0,0 over the whole screen (the main window gives up its menu meanwhile), before
    // the form's size is fixed.
    if (!m_posicionada && !isMinimized()) {
        // Marked at the first showing that is not minimised, so later showings keep the place and
        // size the window then has.
        m_posicionada = true;
        if (const QScreen* tela = screen())
            setGeometry(tela->availableGeometry());
    }
    FormularioBase::showEvent(evento);
    // The screen is kept for the next sale: the restaurant mode is read at each showing, not only once.
    btnMostrarMesa->setVisible(
        Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-RAMO_PIZZARIA"), false).trimmed()
        == QLatin1String("S"));
    m_recuperacao.lerConfiguracao();
    // Pending documents are looked for only when recovery is enabled, so the configuration has to
    // be read just before.
    bExisteDocParaRecuperar = m_recuperacao.habilitada() && m_recuperacao.Existem_Pendentes();
    GroupBox8->tmrLabelEnvioContingenciaTimer();
    leManterConsulta();
    // A zero timer runs when control returns to the event loop, after this showing has been
    // handled, so the focus goes to a visible window. The focus comes before the recovery message,
    // which may then act on a window already prepared.
    QTimer::singleShot(0, this, [this] {
        FocoPedido();
        Trata_Mensagem_Recuperacao();
    });
}

void TF_Ped010_Dados_Entra::FocoPedido()
{
    mudaAba(AbaPedido::Itens, C_CodigoItem);
    // Some shops name the client before the first item.
    if (Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("Pedido-ComecarFocoPedido"), false).trimmed()
        == QLatin1String("1"))
        EventoFuncoes_VenOrca(QStringLiteral("Cliente_doc"));
}

void TF_Ped010_Dados_Entra::BtnProsseguirParaCliClick()
{
    // What is still in the fields is read first, since the step works on m_doc and mostraLinha
    // rewrites the fields afterwards. Everything is repainted even when the step does not advance,
    // as it may have changed the document before stopping.
    lerLinha();
    const ResultadoProsseguir r = m_prosseguir.BtnProsseguirParaCliClick();
    mostraLinha();
    mostraItens();
    mostraPaineis();
    mostraCliente();
    mostraCredito();
    AtualizaPaineisDeTitulosComTimer();
    // Stopped on the items tab: a named focus takes the salesperson to the code field, whatever
    // the name is, and an empty one leaves the focus alone. Stopping on another tab goes on below,
    // where the name is looked up.
    if (!r.avancou && r.aba == AbaPedido::Itens) {
        if (!r.foco.isEmpty())
            mudaAba(AbaPedido::Itens, C_CodigoItem);
        return;
    }
    C_Data_Ped->setEnabled(r.dataPedidoHabilitada);
    mudaAba(r.aba, r.foco.isEmpty() ? nullptr : campoPorNome(r.foco));
}

void TF_Ped010_Dados_Entra::Btn_InsereGorjetaClick()
{
    // A false result means there was nothing to calculate the charge on, and the message says so.
    // The total and the grid are refreshed in both cases.
    if (!Insere_Gorjeta(m_doc, 0, Decimal(), &m_recuperacao))
        ExibeMsg(Aviso_Gorjeta_Sem_Base(), QStringLiteral("GORJETA"), MsgInformacao);
    m_itens.TotalProdutosPed();
    mostraItens();
    mostraPaineis();
}

void TF_Ped010_Dados_Entra::btnAbrirGavetaClick()
{
    const ResultadoGaveta r = Abre_Gaveta_Pedido();
    // A drawer that was not opened and gave no error text is passed over in silence.
    if (!r.enviado && !r.erro.isEmpty())
        ExibeMsg(r.erro, QStringLiteral("GAVETA"), MsgErro);
}

void TF_Ped010_Dados_Entra::BtnFuncoesExtrasClick()
{
    // The buttons stay off until the chosen function has ended, not just until the panel closes,
    // because the function is called before they are turned on again. BtnNovaVendaClick tests its
    // button, so F4 does nothing meanwhile.
    for (QPushButton* b : { BtnProsseguirParaCli, BtnDesfazerVenda, BtnNovaVenda, BtnFuncoesExtras })
        b->setEnabled(false);
    TF_VenOrcFxExtras painel(this);
    if (painel.exec() == QDialog::Accepted && !painel.C_Retorno.isEmpty())
        EventoFuncoes_VenOrca(painel.C_Retorno);
    for (QPushButton* b : { BtnProsseguirParaCli, BtnDesfazerVenda, BtnNovaVenda, BtnFuncoesExtras })
        b->setEnabled(true);
    AtualizaPaineisDeTitulosComTimer();
}

void TF_Ped010_Dados_Entra::btnGerVendasClick()
{
    // F8 also arrives here without passing through the button, hence the test.
    if (!btnGerVendas->isEnabled())
        return;
    // One granted check is enough; the second is made only when the first refuses.
    if (!Verifica_Acesso(QStringLiteral("PED_CONS_PED_P"), false)
        && !Verifica_Acesso(QStringLiteral("PED_CONS_PED_P"), true))
        return;
    TIDDocVenda documento;
    Seleciona_Documento_Venda(QStringLiteral("PED_E_ORC"), false, false, false, {}, false, documento);
    if (documento.NR_PED_ORC_OS.isEmpty())
        return; // nothing chosen, or the document was reopened or cloned on this screen
    // A cancelled document is not printed, and the sale on the screen stays as it was.
    if (Documento_Cancelado(documento.CHAVE_TABELA.toInt(), documento.NR_PED_ORC_OS))
        return;
    try {
        Imprime_Documento_Venda(documento);
    } catch (const Erro& e) {
        ExibeMsg(e.mensagem(), QStringLiteral("Impressão"), MsgErro);
    }
    // Reached after a failed print as well: the error is shown and the window still goes on to a
    // blank document.
    PreparaParaNovoPed();
    FocoPedido();
}

void TF_Ped010_Dados_Entra::EventoFuncoes_VenOrca(const QString& palavra)
{
    // The callers write the words in mixed case, such as "Cliente_doc" from the key table, so they
    // are raised once here; a new word must be compared in capitals or it will not match.
    const QString p = palavra.toUpper();
    if (p == QLatin1String("MINIMIZAR_DOC") || p == QLatin1String("MAXIMIZAR_DOC")) {
        if (!Verifica_Acesso(QStringLiteral("ORC_MINIM_VDA"), true))
            return;
        if (p == QLatin1String("MINIMIZAR_DOC"))
            showMinimized();
        else
            showMaximized();
    } else if (p == QLatin1String("MESAS")) {
        Mostrar_Mesas();
    } else if (p == QLatin1String("COPIAR_DOCUMENTO")) {
        // The word is still recognised, so Ctrl+6 explains the replacement instead of reporting an
        // unavailable function.
        ExibeMsg(
            QStringLiteral("Esta função foi descontinuada, pois agora existe a função |[Importar Orçamento/Pedido] "
                           "que faz praticamente a mesma |coisa"),
            QStringLiteral("COPIAR PEDIDO/ORÇAMENTO"), MsgInformacao);
    } else if (p == QLatin1String("INFORMAR_VALOR_TOTAL_ITEM")) {
        // The line is read first so that the total is applied to the quantity and price now in the
        // fields, not to those of the last reading.
        lerLinha();
        m_itens.InformarValorTotalItem();
        mostraLinha();
        mostraItens();
        mostraPaineis();
    } else if (p == QLatin1String("COMP_GRADE_PRODUTO")) {
        m_itens.AlteraDescricaoProduto();
        mostraItens();
    } else if (p == QLatin1String("LUCRO_DOCUMENTO")) {
        if (Lucro(m_doc))
            FocoPedido();
    } else if (p == QLatin1String("CLIENTE_DOC")) {
        ClienteDoc();
    } else if (p == QLatin1String("TEF_OPERACOES") || p == QLatin1String("HORARIO_VERAO")) {
        // No action, as on every installation.
    } else if (funcaoOutraTela(p)) {
        // Opened (or told unavailable) there.
    } else if (!funcoesPrincipais() || !funcoesPrincipais()(p)) {
        // The last stop: the word is not one of the above, funcaoOutraTela did not take it, and
        // the registered routine is absent or returned false.
        ExibeMsg(QStringLiteral("Esta função ainda não está disponível nesta instalação."), QStringLiteral("FUNÇÕES"),
            MsgInformacao);
    }
}

// --- Keys -------------------------------------------------------------------------------------------

bool TF_Ped010_Dados_Entra::teclasProprias(QKeyEvent* e)
{
    // True means the key is consumed and goes no further. The tests go from general to particular,
    // so a key taken here does not reach the tab. Alt together with Ctrl is let through, since
    // Windows reports AltGr that way.
    const int tecla = e->key();
    const bool ctrl = comCtrl(e);
    // 1. Swallowed everywhere.
    if (e->modifiers().testFlag(Qt::AltModifier) && !ctrl)
        return true;
    // Only plain F10 stops here; with Ctrl it goes on to teclasItens, where it asks for the total
    // value of the item.
    if (tecla == Qt::Key_F10 && !ctrl)
        return true;
    // The cases for F3, F4, F8 and F9 in teclasItens do not look at Ctrl, so without this stop
    // Ctrl+F9 would remove an item and Ctrl+F4 would start a new document.
    if (ctrl
        && (tecla == Qt::Key_F2 || tecla == Qt::Key_F3 || tecla == Qt::Key_F4 || tecla == Qt::Key_F8
            || tecla == Qt::Key_F9))
        return true;
    // 2. Everywhere.
    if (ctrl && tecla == Qt::Key_I && abaAtual() == AbaPedido::Itens) {
        Btn_Mostrar_Ocultar_ImpostosClick();
        return true;
    }
    if (ctrl && tecla == Qt::Key_G) {
        Btn_InsereGorjetaClick();
        return true;
    }
    if (ctrl && tecla == Qt::Key_F5) {
        EventoFuncoes_VenOrca(QStringLiteral("MINIMIZAR_DOC"));
        AtualizaPaineisDeTitulosComTimer();
        return true;
    }
    switch (abaAtual()) {
    case AbaPedido::Itens:
        return teclasItens(e);
    case AbaPedido::Cliente:
        return teclasCliente(e);
    case AbaPedido::Extras:
        if (tecla == Qt::Key_F12) {
            PanelProsseguirObsClick();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            PanelVoltarObsClick();
            return true;
        }
        return false;
    case AbaPedido::Fechamento:
        return m_abaFechamento->teclas(e);
    }
    return false;
}

bool TF_Ped010_Dados_Entra::teclasItens(QKeyEvent* e)
{
    const int tecla = e->key();
    const bool ctrl = comCtrl(e);
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    QWidget* foco = focusWidget();
    // 3. The quick search, while it shows rows.
    if (teclasConsultaRapida(e) || teclasImpostos(e))
        return true;
    // 4. Up and Down move through the rows (not while a row is altered).
    if (!ctrl && (tecla == Qt::Key_Up || tecla == Qt::Key_Down) && m_doc.temItens())
        return rodaDoMouse(tecla == Qt::Key_Up ? -1 : 1);
    // Enter runs the routine of the field that has the focus; with the focus elsewhere it matches
    // nothing below, and the method returns false.
    if (enter && foco == C_CodigoItem) {
        enterNoCodigo();
        return true;
    }
    if (enter && foco == C_quantidade_Item) {
        enterNaQuantidade();
        return true;
    }
    if (enter && foco == C_Valor_Unitario_Item) {
        enterNoValorUnitario();
        return true;
    }
    // Tab on the last field of the line returns to the code instead of leaving for another
    // control; with Shift it goes back to the quantity.
    if (tecla == Qt::Key_Tab && foco == C_Valor_Unitario_Item) {
        focar(e->modifiers().testFlag(Qt::ShiftModifier) ? C_quantidade_Item : C_CodigoItem);
        return true;
    }
    switch (tecla) {
    case Qt::Key_Escape:
        BtnDesfazerVendaClick();
        AtualizaPaineisDeTitulosComTimer();
        return true;
    case Qt::Key_F12:
        if (ctrl) {
            EventoFuncoes_VenOrca(QStringLiteral("Abrir_gaveta"));
            return true;
        }
        BtnProsseguirParaCliClick();
        return true;
    case Qt::Key_F4:
        BtnNovaVendaClick();
        return true;
    case Qt::Key_F8:
        btnGerVendasClick();
        return true;
    case Qt::Key_F5:
        m_itens.NovoItem();
        mostraLinha();
        focar(C_CodigoItem);
        return true;
    case Qt::Key_F7:
        // break, not return, so that Ctrl+F7 leaves the switch and is found in the table below,
        // where it opens the calculator. Ctrl+F11 takes the same path.
        if (ctrl)
            break;
        m_itens.funcaoAlterarItem();
        mostraLinha();
        mostraItens();
        focar(C_CodigoItem);
        return true;
    case Qt::Key_F9:
        m_itens.funcaoExcluirItem();
        mostraItens();
        mostraPaineis();
        return true;
    case Qt::Key_Delete:
        // Plain Delete is handed back so that it still erases text in the field; only with Ctrl
        // does it remove the item.
        if (!ctrl)
            return false;
        m_itens.funcaoExcluirItem();
        mostraItens();
        mostraPaineis();
        return true;
    case Qt::Key_F11:
        if (ctrl)
            break;
        focar(C_quantidade_Item);
        return true;
    case Qt::Key_F3:
        // lerLinha is not called here, so a code typed so far is dropped and the look-up starts
        // with an empty one.
        m_doc.linha.codigo.clear();
        focoItem(m_itens.InsereProduto_PeloForm_DeConsulta());
        mostraLinha();
        mostraItens();
        mostraPaineis();
        return true;
    case Qt::Key_E:
        if (!ctrl)
            return false;
        BtnFuncoesExtrasClick();
        return true;
    case Qt::Key_F10:
        if (!ctrl)
            return false;
        EventoFuncoes_VenOrca(QStringLiteral("INFORMAR_VALOR_TOTAL_ITEM"));
        return true;
    default:
        break;
    }
    // Ctrl with a key: the functions of the dispatcher.
    static const QHash<int, QString> funcoes {
        { Qt::Key_R, QStringLiteral("Contas_Receber") },
        { Qt::Key_H, QStringLiteral("Cheque_pre_datado") },
        { Qt::Key_6, QStringLiteral("Copiar_Documento") },
        { Qt::Key_2, QStringLiteral("Lucro_Documento") },
        { Qt::Key_F11, QStringLiteral("TEF_Operacoes") },
        { Qt::Key_F7, QStringLiteral("CALCULADORA") },
        { Qt::Key_4, QStringLiteral("Comp_Grade_Produto") },
        { Qt::Key_3, QStringLiteral("Cliente_doc") },
        { Qt::Key_M, QStringLiteral("Mesas") },
    };
    // Reached by Ctrl keys that the switch does not list or that left it by break. A key added to
    // the table has no effect if a case above, or teclasProprias, already returns for it.
    if (ctrl && funcoes.contains(tecla)) {
        EventoFuncoes_VenOrca(funcoes.value(tecla));
        AtualizaPaineisDeTitulosComTimer();
        return true;
    }
    return false;
}

// --- Item line --------------------------------------------------------------------------------------

void TF_Ped010_Dados_Entra::lerLinha()
{
    // Called before a controller uses the line, because typing does not by itself keep quantity
    // and price up to date in m_doc. Codes are stored trimmed and in capitals, so " ab1 " becomes
    // "AB1".
    m_doc.linha.codigo = C_CodigoItem->text().trimmed().toUpper();
    m_doc.linha.quantidade = C_quantidade_Item->text().trimmed();
    m_doc.linha.valorUnitario = valorDigitado(C_Valor_Unitario_Item->text());
    lerTributos();
}

void TF_Ped010_Dados_Entra::mostraLinha()
{
    C_CodigoItem->setText(m_doc.linha.codigo);
    C_quantidade_Item->setText(m_doc.linha.quantidade);
    // A zero price is left blank only while there is no code. With a code, the zero is written
    // out, so that an item without a price can be told from an empty line.
    C_Valor_Unitario_Item->setText(m_doc.linha.valorUnitario.isZero() && m_doc.linha.codigo.isEmpty()
            ? QString()
            : textoValorPed010DadosEntra(m_doc.linha.valorUnitario));
    OperacaoItem->setText(textoOperacaoItem(m_doc.operacaoItem));
    mostraTributos();
    mostraPrecoLinha();
}

void TF_Ped010_Dados_Entra::mostraItens()
{
    // The row count follows the document, so rows of removed items disappear. setItem takes
    // ownership of the new cell and deletes the one it replaces, so repainting does not pile up
    // cells.
    GridItens->setRowCount(int(m_doc.TabItens.size()));
    for (int i = 0; i < m_doc.TabItens.size(); ++i) {
        const ItemPedido& item = m_doc.TabItens[i];
        const QStringList colunas { item.ORDEM_ITEM, item.CODIGO, item.NOME, item.UND, item.textoQtde(),
            item.textoVrUnit(), textoValorPed010DadosEntra(item.VR_TOTAL) };
        for (int c = 0; c < colunas.size(); ++c) {
            auto* celula = new QTableWidgetItem(colunas[c].trimmed());
            if (c >= 4)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridItens->setItem(i, c, celula);
        }
    }
    // A negative index means that no item is selected, and the grid keeps whatever selection it
    // has.
    if (m_doc.itemSelecionado >= 0)
        GridItens->selectRow(m_doc.itemSelecionado);
    // The titles include the client and value text, which may change with the items.
    AtualizaPaineisDeTitulosComTimer();
}

void TF_Ped010_Dados_Entra::mostraPaineis()
{
    const PaineisItem& p = m_doc.paineis;
    PanelInformaItem2->setText(p.descricao);
    PanelInformaItem3->setText(p.total);
    Painel_Tot_Itens->setText(QStringLiteral("R$ ") + textoValorPed010DadosEntra(m_itens.TotalProdutosPed()));
    memoWarnings->setPlainText(p.avisos.join(QLatin1Char('\n')));
    memoWarnings->setVisible(!p.avisos.isEmpty());
    // An empty text leaves the previous remark in the box, so it stays until another one replaces
    // it or PreparaParaNovoPed clears it.
    if (!p.observacoes.isEmpty())
        Painel_Informativo_Generico->setPlainText(p.observacoes);
}

void TF_Ped010_Dados_Entra::focoItem(FocoItem foco)
{
    switch (foco) {
    case FocoItem::Codigo:
        focar(C_CodigoItem);
        break;
    case FocoItem::Quantidade:
        // Entering the quantity with a code: an empty or "0" quantity becomes "1".
        m_itens.entraNaQuantidade();
        // Only this field is rewritten, and before focar, which selects its text: a quantity that
        // has just become "1" is replaced by the first digit typed.
        C_quantidade_Item->setText(m_doc.linha.quantidade);
        focar(C_quantidade_Item);
        break;
    case FocoItem::ValorUnitario:
        focar(C_Valor_Unitario_Item);
        break;
    }
}

void TF_Ped010_Dados_Entra::enterNoCodigo()
{
    // Closing the list first also stops its timer; otherwise a search started by the last key
    // could open over a code already resolved.
    Atualiza_Consulta_Produtos(false);
    lerLinha();
    const FocoItem foco = m_itens.Resolve_Codigo();
    mostraLinha();
    mostraPaineis();
    mostraItens();
    // The focus comes after the repaint because setText drops the selection that focar makes, and
    // the next code would be added to the old one.
    focoItem(foco);
}

void TF_Ped010_Dados_Entra::enterNaQuantidade()
{
    // Same cycle as for the code: read, let the controller decide, repaint, then focus. The focus
    // returned may be any of the three fields, so a refused quantity can keep the salesperson
    // there.
    lerLinha();
    const FocoItem foco = m_itens.saiDaQuantidade();
    mostraLinha();
    mostraPaineis();
    focoItem(foco);
}

void TF_Ped010_Dados_Entra::enterNoValorUnitario()
{
    lerLinha();
    const FocoItem foco = m_itens.enterNoValorUnitario();
    mostraLinha();
    mostraItens();
    mostraPaineis();
    // Confirming the price can change the items and so the value of the sale, which is why the
    // credit panel is worked out again here and not after the code or the quantity.
    m_cliente.AtualizaPainelLimiteCredito();
    mostraCredito();
    focoItem(foco);
}

// --- Dialogs of the item entry and of the step ------------------------------------------------------

std::optional<Decimal> TF_Ped010_Dados_Entra::digitarValorTotal()
{
    QString valor;
    Digita_Valor(QStringLiteral("Informar valor"), QStringLiteral("Digite o valor total do ítem:"), 0, 0, valor);
    // Cancelling is told through the shared interface state, not by the call, so it must be read
    // before another dialog changes it. A blank answer counts as cancelled, while a typed "0" is
    // returned as zero.
    if (estadoInterface().bDialogoCancelado || valor.trimmed().isEmpty())
        return std::nullopt;
    return valorDigitado(valor);
}

std::optional<QString> TF_Ped010_Dados_Entra::digitarComplemento(const QString& inicial, int maximo)
{
    QString texto;
    Exibe_DialogoBox(QStringLiteral("Complemento/Grade"), QStringLiteral("Descrição"), inicial, maximo, QString(),
        false, false, QString(), texto);
    // Unlike the total value, an empty text is an answer here: it is returned as such, and only
    // cancelling gives no value.
    if (estadoInterface().bDialogoCancelado)
        return std::nullopt;
    return texto;
}

std::optional<TipoDocumento> TF_Ped010_Dados_Entra::confirmarTipoDocumento(TipoDocumento atual)
{
    const QString resposta = TF_VenOrcaConfirma::perguntar(textoTipoDocumento(atual), this);
    if (resposta == QLatin1String("PED"))
        return TipoDocumento::Pedido;
    if (resposta == QLatin1String("ORC"))
        return TipoDocumento::Orcamento;
    // Any answer other than the two codes means that no type was confirmed, and the caller
    // receives no value instead of the current type.
    return std::nullopt;
}

} // namespace pellurix
