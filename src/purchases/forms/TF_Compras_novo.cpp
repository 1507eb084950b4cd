/*
 * Runs the purchase entry window: it builds the Itens and Fechamento pages in code and moves the
 * document between the widgets and m_doc. The current state, m_estado, decides what can be used:
 * definirEstado stores it and ControleBotoes applies the switches that the free function of the
 * same name returns for it. The header lives in the widgets until documentoAtual copies it into
 * m_doc, while lines and duplicatas are kept in m_doc and shown through models. Keys arrive by two
 * routes, teclasProprias for the window's shortcuts and an application-wide event filter for Enter
 * in the payment grids and for the wheel.
 */
#include "purchases/forms/TF_Compras_novo.h"
#include "purchases/forms/TF_ImportacaoNFE.h"
#include "shared/forms/MascaraCampo.h"

#include "platform/Relogio.h"
#include "purchases/TotaisCompra.h"
#include "purchases/forms/EspelhoCompraRelatorio.h"
#include "purchases/forms/ModelosCompra.h"
#include "purchases/forms/TF_Cons_Compras.h"
#include "purchases/forms/TF_TipoDocCompras.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/Controles.h"
#include "shared/forms/Formularios.h"
#include "shared/forms/TRealEdit.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/seguranca/Acesso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace pellurix::compras {

namespace {

// A tamanho of 0 sets no limit and leaves QLineEdit's own maximum length in force.
QLineEdit* edit(QWidget* pai, const char* nome, int tamanho = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

TRealEdit* valor(QWidget* pai, const char* nome)
{
    auto* e = new TRealEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Auto-default is turned off because in a QDialog Enter would otherwise press such a button; here
// Enter has to stay with the fields, which use it to validate and move on.
QPushButton* botao(QWidget* pai, const char* nome, const char* legenda)
{
    auto* b = new QPushButton(QString::fromUtf8(legenda), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// The first letter of each entry is what documentoAtual stores as tipoPgto, so "P - Duplicata" is
// kept as "P". Changing a leading letter changes the stored data, and changing the order breaks
// kIndiceFaturaPosterior.
const char* const kTiposPagamento[] = { "C - Cheque", "D - Dinheiro", "P - Duplicata", "F - Fatura Posterior" };
// Position of "F - Fatura Posterior" in the list above, counted from 0.
constexpr int kIndiceFaturaPosterior = 3;

} // namespace

// The order matters. The pages and the button row come first, since ControleBotoes dereferences
// buttons and grid models without null checks. The state is applied next, and the default supplier
// is written last, because a state that asks for limparCampos empties every line edit, those two
// included.
TF_Compras_novo::TF_Compras_novo(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Compras_novo"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Compras (F_Compras_novo)"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_mascaraMoeda = Mascara_Moeda_Compras();
    // Read once per window, so a change to the setting shows only in a window opened later. Any
    // value other than "S", an empty one included, counts as off.
    m_usaSintegra = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-UsarSintegra"), false)
        == QLatin1String("S");

    auto* coluna = new QVBoxLayout(this);
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    // The tabs follow Prosseguir and Voltar only.
    Paginas->tabBar()->setEnabled(false);
    coluna->addWidget(Paginas);
    auto* itens = new QWidget(Paginas);
    itens->setObjectName(QStringLiteral("TabItens"));
    // The layout attaches itself to the page. The montar methods add their groups through
    // pagina->layout(), so it has to exist before they run.
    new QVBoxLayout(itens);
    Adiciona_Pagina_Rolavel(Paginas, itens, QStringLiteral("Itens"));
    auto* fechamento = new QWidget(Paginas);
    fechamento->setObjectName(QStringLiteral("TabFechamento"));
    new QVBoxLayout(fechamento);
    Adiciona_Pagina_Rolavel(Paginas, fechamento, QStringLiteral("Fechamento"));

    montarCabecalho(itens);
    montarTotais(itens);
    montarPainelItem(itens);
    montarGradeItens(itens);
    montarFechamento(fechamento);
    montarBotoesDocumento();
    // Installed on the application rather than on single widgets, so eventFilter sees the events
    // of other windows too and must check the target or the active window before acting.
    qApp->installEventFilter(this);

    m_estado = EstadoTela::Inativo;
    ControleBotoes();
    // The supplier every new document starts with, and the stock-branch link where the setting allows it.
    C_Cod_Forn->setText(QStringLiteral("1"));
    C_NomeForn->setText(QStringLiteral("DIVERSOS"));
    pnFilialEstoque->hide();
    lbEscolherFilialEstoque->setVisible(
        Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Compras-Permitir_Escolher_Filial_Estoque"), false)
        == QLatin1String("S"));
}

// The filter is taken off first, so that events sent while the base classes destroy the child
// widgets no longer pass through this object.
TF_Compras_novo::~TF_Compras_novo()
{
    qApp->removeEventFilter(this);
}

// Builds the header group and wires its fields. The signals are connected at the end, after the
// payment types and document types have been filled in, so filling them does not run the change
// handlers.
void TF_Compras_novo::montarCabecalho(QWidget* pagina)
{
    GrupoCabecalho = new QGroupBox(pagina);
    GrupoCabecalho->setObjectName(QStringLiteral("GrupoCabecalho"));
    auto* g = new QGridLayout(GrupoCabecalho);
    const auto rotulo = [&](const char* texto, int linha, int col) {
        g->addWidget(new QLabel(QString::fromUtf8(texto), GrupoCabecalho), linha, col);
    };
    lblTipoRegistro
        = Rotulo_Nomeado(QStringLiteral("lblTipoRegistro"), QStringLiteral("Tipo de Registro: "), GrupoCabecalho);
    g->addWidget(lblTipoRegistro, 0, 0, 1, 4);
    rotulo("Fornecedor", 1, 0);
    C_Cod_Forn = edit(GrupoCabecalho, "C_Cod_Forn", 7);
    g->addWidget(C_Cod_Forn, 1, 1);
    C_NomeForn = edit(GrupoCabecalho, "C_NomeForn");
    C_NomeForn->setReadOnly(true);
    g->addWidget(C_NomeForn, 1, 2, 1, 3);
    rotulo("Tipo Pgto", 2, 0);
    C_TipoPag = new QComboBox(GrupoCabecalho);
    C_TipoPag->setObjectName(QStringLiteral("C_TipoPag"));
    for (const char* t : kTiposPagamento)
        C_TipoPag->addItem(QString::fromUtf8(t));
    g->addWidget(C_TipoPag, 2, 1);
    rotulo("Tipo Doc", 2, 2);
    C_TipoDoc = new QComboBox(GrupoCabecalho);
    C_TipoDoc->setObjectName(QStringLiteral("C_TipoDoc"));
    // The positions are used as values elsewhere: documentoAtual stores "NF" for index 0 and "PED"
    // for anything else, and Ajusta_Tela_Tipo_Registro selects index 1 for a purchase order.
    C_TipoDoc->addItems({ QStringLiteral("NF"), QStringLiteral("PEDIDO") });
    C_TipoDoc->setCurrentIndex(1);
    g->addWidget(C_TipoDoc, 2, 3);
    rotulo("Nr NF", 3, 0);
    C_NumeroDoc = edit(GrupoCabecalho, "C_NumeroDoc", 10);
    C_NumeroDoc->setToolTip(
        QStringLiteral("Digite o nr da NF (caso possua) ou Nr do Pedido de compra. Caso não possua "
                       "ainda o Nr da NF pode deixar em branco pois vai ser gerado automáticamente o "
                       "NÚMERO DA COMPRA."));
    g->addWidget(C_NumeroDoc, 3, 1);
    rotulo("Nr Pedido", 3, 2);
    C_NumeroPed = edit(GrupoCabecalho, "C_NumeroPed", 7);
    g->addWidget(C_NumeroPed, 3, 3);
    rotulo("Data entrada", 4, 0);
    C_DataPed = edit(GrupoCabecalho, "C_DataPed");
    Definir_Mascara(C_DataPed, QStringLiteral("99/99/9999;_"));
    g->addWidget(C_DataPed, 4, 1);
    rotulo("Filial", 4, 2);
    C_Filial = new QComboBox(GrupoCabecalho);
    C_Filial->setObjectName(QStringLiteral("C_Filial"));
    g->addWidget(C_Filial, 4, 3);
    rotulo("Chave NF-e", 5, 0);
    C_Chave_NF_e = edit(GrupoCabecalho, "C_Chave_NF_e", 44);
    Maiusculas_Ao_Digitar(C_Chave_NF_e);
    g->addWidget(C_Chave_NF_e, 5, 1, 1, 3);
    rotulo("Obs", 6, 0);
    C_Obs = edit(GrupoCabecalho, "C_Obs", 500);
    Maiusculas_Ao_Digitar(C_Obs);
    g->addWidget(C_Obs, 6, 1, 1, 3);
    rotulo("Nr Compra", 1, 5);
    C_NrCompra = edit(GrupoCabecalho, "C_NrCompra");
    C_NrCompra->setReadOnly(true);
    g->addWidget(C_NrCompra, 1, 6);
    lbEscolherFilialEstoque = Rotulo_Nomeado(QStringLiteral("lbEscolherFilialEstoque"),
        QStringLiteral("<a href=\"#\">Escolher Filial do Estoque</a>"), GrupoCabecalho);
    connect(lbEscolherFilialEstoque, &QLabel::linkActivated, this, [this] { lbEscolherFilialEstoqueClick(); });
    g->addWidget(lbEscolherFilialEstoque, 2, 5, 1, 2);
    pnFilialEstoque = new QFrame(GrupoCabecalho);
    pnFilialEstoque->setObjectName(QStringLiteral("pnFilialEstoque"));
    auto* estoque = new QHBoxLayout(pnFilialEstoque);
    estoque->addWidget(new QLabel(QStringLiteral("Filial do Estoque:"), pnFilialEstoque));
    cbFilialESTOQUE = new QComboBox(pnFilialEstoque);
    cbFilialESTOQUE->setObjectName(QStringLiteral("cbFilialESTOQUE"));
    cbFilialESTOQUE->setToolTip(QStringLiteral("Selecione a filial onde o estoque será movimentado"));
    estoque->addWidget(cbFilialESTOQUE);
    g->addWidget(pnFilialEstoque, 3, 5, 1, 2);
    // Fields the document keeps without showing them.
    C_NaturezaOp = edit(GrupoCabecalho, "C_NaturezaOp");
    C_SerieDoc = edit(GrupoCabecalho, "C_SerieDoc", 5);
    C_ModeloNF = edit(GrupoCabecalho, "C_ModeloNF", 2);
    for (QWidget* oculto :
        { static_cast<QWidget*>(C_NaturezaOp), static_cast<QWidget*>(C_SerieDoc), static_cast<QWidget*>(C_ModeloNF) })
        oculto->hide();
    pagina->layout()->addWidget(GrupoCabecalho);

    aoEnterNoCampo(C_Cod_Forn, [this] { C_Cod_FornEnter(); });
    aoEnterNoCampo(C_NaturezaOp, [this] { C_NaturezaOpEnter(); });
    connect(C_NaturezaOp, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Only digits and the comma; a point typed is the decimal comma.
        QString limpo;
        // The point is replaced before the filter, so "1.102" becomes "1,102" while "1a102"
        // becomes "1102". setText does not emit textEdited, so the correction does not call this
        // handler again.
        for (QChar c : QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')))
            if (c.isDigit() || c == QLatin1Char(','))
                limpo += c;
        // Written back only when something changed, because setText moves the cursor to the end
        // and would disturb typing in the middle of the text.
        if (limpo != texto)
            C_NaturezaOp->setText(limpo);
    });
    validarAoEnter(C_DataPed, [this] { return C_DataPedExit(); });
    connect(C_TipoPag, &QComboBox::currentIndexChanged, this, [this] { C_TipoPagChange(); });
    // The stock branch follows the buying branch until the user picks another.
    connect(C_Filial, &QComboBox::currentIndexChanged, this, [this](int i) {
        // PreparaParaNovoNF fills C_Filial before cbFilialESTOQUE, so this can run while the stock
        // list is still shorter; an index it does not have is skipped. An index of -1, from an
        // emptied C_Filial, passes the test and clears the stock selection as well.
        if (i < cbFilialESTOQUE->count())
            cbFilialESTOQUE->setCurrentIndex(i);
    });
}

// Builds the visible totals from a table, one column per entry with the label above its field.
// Each entry holds the address of the member pointer, which the loop fills in, so a further total
// needs only a new row here plus its copy in documentoAtual.
void TF_Compras_novo::montarTotais(QWidget* pagina)
{
    GrupoTotais = new QGroupBox(QStringLiteral("Totais da NF"), pagina);
    GrupoTotais->setObjectName(QStringLiteral("GrupoTotais"));
    auto* g = new QGridLayout(GrupoTotais);
    struct Campo {
        TRealEdit** campo;
        const char* nome;
        const char* rotulo;
        const char* finalMensagem;
    };
    const Campo campos[] = {
        { &C_VrTotalProd, "C_VrTotalProd", "Valor Produtos (+)", "no campo Valor Produtos." },
        { &C_VR_ICMS_Subst, "C_VR_ICMS_Subst", "Valor ICMS ST (+)", "no campo Valor ICMS ST." },
        { &C_FreteFob, "C_FreteFob", "Valor Frete FOB (+)", "no campo Valor Frete FOB." },
        { &C_Seguro, "C_Seguro", "Valor Seguro (+)", "no campo Valor Seguro." },
        { &C_DespAcess, "C_DespAcess", "Valor Desp. Acess. (+)", "no campo Valor Desp. Acess." },
        { &C_IPI_da_NF, "C_IPI_da_NF", "Valor IPI (+)", "no campo Valor IPI." },
        { &C_Desconto, "C_Desconto", "Valor Desconto (-)", "no campo Valor Desconto." },
        { &C_FreteCIF, "C_FreteCIF", "Valore Frete CIF (=)", "no campo Valor Frete CIF." },
        { &EditValorTotalDif, "EditValorTotalDif", "Valor ICMS DIF", "no campo Valor ICMS DIF." },
        { &C_VrTotalNF, "C_VrTotalNF", "Total NF (=)", "no campo Total NF." },
    };
    int n = 0;
    for (const Campo& c : campos) {
        *c.campo = valor(GrupoTotais, c.nome);
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), GrupoTotais), 0, n);
        g->addWidget(*c.campo, 1, n);
        // The pointers are copied out because the lambda outlives both the table and the loop
        // variable. The message ending is a string literal, so keeping just its pointer is enough.
        TRealEdit* campo = *c.campo;
        const char* final = c.finalMensagem;
        connect(campo, &QLineEdit::editingFinished, this, [this, campo, final] { saidaTotal(campo, final); });
        ++n;
    }
    // Hidden totals: leaving them only normalises the value.
    C_BaseCalcICMS = valor(GrupoTotais, "C_BaseCalcICMS");
    C_ValorICMS = valor(GrupoTotais, "C_ValorICMS");
    C_BC_Calc_ICMS_Subst = valor(GrupoTotais, "C_BC_Calc_ICMS_Subst");
    for (TRealEdit* oculto : { C_BaseCalcICMS, C_ValorICMS, C_BC_Calc_ICMS_Subst })
        oculto->hide();
    aoEnterNoCampo(C_VrTotalNF, [this] { btn_IncluirItemClick(); });
    pagina->layout()->addWidget(GrupoTotais);
}

// Adds the button row under the tabs, which relies on the constructor having given the window a
// QVBoxLayout. The keys named in the legends are plain text here; teclasProprias is what reacts to
// them.
void TF_Compras_novo::montarBotoesDocumento()
{
    auto* linha = new QHBoxLayout;
    static_cast<QVBoxLayout*>(layout())->addLayout(linha);
    // The button is taken by reference so that the helper can fill the member passed in.
    const auto doc = [&](QPushButton*& b, const char* nome, const char* legenda, void (TF_Compras_novo::*acao)()) {
        b = botao(this, nome, legenda);
        connect(b, &QPushButton::clicked, this, acao);
        linha->addWidget(b);
    };
    doc(BtnNovoPedido, "BtnNovoPedido", "Novo-F4", &TF_Compras_novo::BtnNovoPedidoClick);
    doc(BtnConsultar, "BtnConsultar", "Consultar-F8", &TF_Compras_novo::BtnConsultarClick);
    doc(BtnEditar, "BtnEditar", "Alterar-F6", &TF_Compras_novo::BtnEditarClick);
    doc(BtnExcluir, "BtnExcluir", "Excluir-F3", &TF_Compras_novo::BtnExcluirCompraClick);
    doc(BtnCancelar, "BtnCancelar", "Cancelar-F7", &TF_Compras_novo::BtnCancelarClick);
    doc(BtnProsseguir, "BtnProsseguir", "Prosseg. F12", &TF_Compras_novo::BtnProsseguirClick);
    doc(BtnImportar, "BtnImportar", "Importar XML", &TF_Compras_novo::BtnImportarClick);
    doc(btnEfetivarOC, "btnEfetivarOC", "Efetivar O.C.", &TF_Compras_novo::btnEfetivarOCClick);
    btnEfetivarOC->setToolTip(QStringLiteral("Transforma uma Ordem de Compra em Compra"));
    // ControleBotoes does not set this button, so a change of state neither enables nor disables
    // it.
    btnEfetivarOC->setEnabled(false);
    const auto espelho = [&](QPushButton*& b, const char* nome, const char* legenda, ModoEspelho modo) {
        b = botao(this, nome, legenda);
        connect(b, &QPushButton::clicked, this, [this, modo] { Imprime_Espelho(modo); });
        linha->addWidget(b);
    };
    espelho(BtnEspelho, "BtnEspelho", "Espelho", ModoEspelho::Preview);
    espelho(BtnExpPDF, "BtnExpPDF", "Exp. PDF", ModoEspelho::PDF);
    espelho(BtnExpExcel, "BtnExpExcel", "Exp. Excel", ModoEspelho::Excel);
    BtnFechar = botao(this, "BtnFechar", "Fechar-Esc");
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    linha->addWidget(BtnFechar);
}

// Copies the header widgets into m_doc and returns it, so a caller that needs current header data
// must go through here rather than read m_doc directly. The lines, the duplicatas and tipoRegistro
// are left untouched, as they are kept in m_doc itself.
DocumentoCompra& TF_Compras_novo::documentoAtual()
{
    CabecalhoCompra& c = m_doc.cabecalho;
    c.codigoFornecedor = C_Cod_Forn->text().trimmed();
    c.nomeFornecedor = C_NomeForn->text();
    c.tipoPgto = C_TipoPag->currentText().left(1);
    c.tipoDoc = C_TipoDoc->currentIndex() == 0 ? QStringLiteral("NF") : QStringLiteral("PED");
    c.numeroDoc = C_NumeroDoc->text();
    c.numeroPedido = C_NumeroPed->text();
    c.chaveNFe = C_Chave_NF_e->text();
    c.obs = C_Obs->text();
    c.naturezaOp = C_NaturezaOp->text();
    c.serieDoc = C_SerieDoc->text();
    c.modeloNF = C_ModeloNF->text();
    // Text that cannot be read as a date becomes a null QDate.
    c.data = lerData(C_DataPed->text()).value_or(QDate());
    // The branch number is the first three characters of the entry: a text starting with "001"
    // gives 1. An empty combo or a text without leading digits gives 0.
    c.filial = C_Filial->currentText().left(3).toInt();
    c.filialEstoque = cbFilialESTOQUE->currentText().left(3).toInt();
    TotaisCabecalho& t = c.totais;
    t.produtos = C_VrTotalProd->Value();
    t.icmsSubst = C_VR_ICMS_Subst->Value();
    t.freteFob = C_FreteFob->Value();
    t.freteCif = C_FreteCIF->Value();
    t.seguro = C_Seguro->Value();
    t.despesas = C_DespAcess->Value();
    t.ipi = C_IPI_da_NF->Value();
    t.desconto = C_Desconto->Value();
    t.icmsDif = EditValorTotalDif->Value();
    t.icms = C_ValorICMS->Value();
    t.totalNF = C_VrTotalNF->Value();
    return m_doc;
}

// ---- States ----

void TF_Compras_novo::definirEstado(EstadoTela estado)
{
    m_estado = estado;
    ControleBotoes();
}

// Applies the switches for m_estado to the widgets. Clearing comes before the block for Insercao,
// whose default values would otherwise be wiped. Calling this again in Insercao starts a blank
// document, since PreparaParaNovoNF replaces m_doc.
void TF_Compras_novo::ControleBotoes()
{
    const ControlesTela c = compras::ControleBotoes(m_estado);
    BtnProsseguir->setEnabled(c.prosseguir);
    BtnCancelar->setEnabled(c.cancelar);
    BtnNovoPedido->setEnabled(c.novoConsultar);
    BtnConsultar->setEnabled(c.novoConsultar);
    BtnEditar->setEnabled(c.alterar);
    for (QPushButton* b : { BtnExcluir, BtnEspelho, BtnExpPDF, BtnExpExcel })
        b->setEnabled(c.excluirEspelho);
    // importar is optional: when the state gives no value, the button stays as it was.
    if (c.importar)
        BtnImportar->setEnabled(*c.importar);
    Btn_Gravar->setEnabled(c.gravar);
    for (QPushButton* b : { btn_IncluirItem, btnEditarItem, btn_ExcluirItem, btn_CalcularPreco, btnRecalcularCusto,
             Btn_Somar, btnRatearItens })
        b->setEnabled(c.botoesItens);
    for (QPushButton* b : { Btn_IncluirDuplicata, Btn_ExcluirDuplicata, Btn_IncluirCheque, Btn_ExcluirCheque })
        b->setEnabled(c.botoesPagamentos);
    m_modeloDuplicatas->definirGravavel(c.gradesGravaveis);
    m_modeloCheques->definirGravavel(c.gradesGravaveis);
    if (c.limparCampos)
        LimpaCampos();
    Desabilita_HabilitaCamposEdicao(c.camposHabilitados);
    if (m_estado == EstadoTela::Insercao) {
        C_DataPed->setText(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
        Foca_Controle(C_Cod_Forn);
        PreparaParaNovoNF();
        C_TipoPag->setCurrentIndex(kIndiceFaturaPosterior);
        C_SerieDoc->setText(QStringLiteral("1"));
        C_ModeloNF->setText(QStringLiteral("1"));
        // Written with the decimal comma, the form the field accepts; C_NaturezaOpEnter turns it
        // into 1.102 for the lookup.
        C_NaturezaOp->setText(QStringLiteral("1,102"));
    }
}

// Works on every line edit below the window, at any depth, so a newly added field is cleared
// without being named here. Combos and m_doc are not touched.
void TF_Compras_novo::LimpaCampos()
{
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        // A numeric field is reset through setValue, so that its value and its formatted text stay
        // together; clear would only empty the text.
        if (auto* v = dynamic_cast<TRealEdit*>(e))
            v->setValue(Decimal());
        else
            e->clear();
    }
    PN_Itens->setText(QStringLiteral("Nenhum item digitado"));
    lblTipoRegistro->setText(QStringLiteral("Tipo de Registro: "));
}

// Line edits become read-only rather than disabled, so their text can still be selected and
// copied. This reaches every line edit in the window, including ones created read-only, so a field
// that must stay locked has to be locked again after the call.
void TF_Compras_novo::Desabilita_HabilitaCamposEdicao(bool habilitar)
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setReadOnly(!habilitar);
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setEnabled(habilitar);
    m_modeloItens->definirGravavel(habilitar);
    // Runs after definirGravavel so that these three tax columns stay blocked in a writable grid
    // unless the Sintegra setting is on.
    for (const char* campo : { "ALIQUOTA_ICMS", "ALIQUOTA_IPI", "SITUACAO_TRIB" })
        m_modeloItens->bloquearColuna(m_modeloItens->colunaDoCampo(QString::fromLatin1(campo)), !m_usaSintegra);
}

// Reads the currency decimals again, so a changed setting takes effect with the next new document.
// With 2 decimals the format is "10.2".
void TF_Compras_novo::aplicarMascaraMoeda()
{
    m_mascaraMoeda = Mascara_Moeda_Compras();
    const QString formato = QStringLiteral("10.%1").arg(Casas_Decimais_Moeda());
    for (TRealEdit* e : findChildren<TRealEdit*>()) {
        // Limits the change to fields placed directly in the totals group; other numeric fields in
        // the window keep their own format.
        if (e->parentWidget() == GrupoTotais) {
            e->setDisplayFormat(formato);
            // Setting the same value again redraws the text in the new format.
            e->setValue(e->Value());
        }
    }
}

void TF_Compras_novo::PreparaParaNovoNF()
{
    // Drops the lines, the payments and the record type together. The grids are refreshed
    // afterwards so that they show the emptied document.
    m_doc = DocumentoCompra {};
    aplicarMascaraMoeda();
    atualizarItens();
    atualizarPagamentos();
    Preenche_Combo_Filiais(sessao().iCodigoFilial, C_Filial, false);
    Preenche_Combo_Filiais(sessao().iCodigoFilial, cbFilialESTOQUE, false);
    pnFilialEstoque->hide();
}

// Adapts the screen to m_doc's record type. Call it after ControleBotoes, which enables or
// disables every combo by state alone and would undo the limits set here.
void TF_Compras_novo::Ajusta_Tela_Tipo_Registro()
{
    // Anything but kTipoOrdemCompra counts as a purchase, an empty type included.
    const bool compra = m_doc.cabecalho.tipoRegistro != kTipoOrdemCompra;
    lblTipoRegistro->setText(
        QStringLiteral("Tipo de Registro: ") + (compra ? QStringLiteral("COMPRA") : QStringLiteral("ORDEM DE COMPRA")));
    GrupoTotais->setEnabled(compra);
    for (QWidget* w : { static_cast<QWidget*>(C_NumeroDoc), static_cast<QWidget*>(C_Chave_NF_e),
             static_cast<QWidget*>(C_NrCompra), static_cast<QWidget*>(C_NumeroPed) })
        w->setEnabled(compra);
    for (CampoItem campo : { CampoItem::Ncm, CampoItem::CodigoBarra, CampoItem::CustoUnitario, CampoItem::CustoMedio,
             CampoItem::Markup, CampoItem::PrecoVenda, CampoItem::Cfop })
        campoItem(campo)->setEnabled(compra);
    // A purchase order is fixed to PEDIDO and Fatura Posterior; both combos are disabled below, so
    // the values must be selected here.
    if (!compra) {
        C_TipoDoc->setCurrentIndex(1);
        C_TipoPag->setCurrentIndex(kIndiceFaturaPosterior);
    }
    // Both conditions are needed: the record type must allow a choice, and the state must be one
    // in which the document is being edited.
    C_TipoDoc->setEnabled(compra && m_estado != EstadoTela::Browser && m_estado != EstadoTela::Inativo);
    C_TipoPag->setEnabled(compra && m_estado != EstadoTela::Browser && m_estado != EstadoTela::Inativo);
}

// ---- Document actions ----

void TF_Compras_novo::BtnNovoPedidoClick()
{
    if (!BtnNovoPedido->isEnabled() || !Verifica_Acesso(QStringLiteral("CMP_NOVO"), true))
        return;
    // Saved before the state changes, because entering Insercao replaces m_doc and with it the
    // type that is restored if the chooser is cancelled.
    const QString tipoAnterior = m_doc.cabecalho.tipoRegistro;
    definirEstado(EstadoTela::Insercao);
    C_NrCompra->setText(QStringLiteral("?"));
    // Locked again because applying the state may just have made every line edit writable.
    C_NrCompra->setReadOnly(true);
    C_Cod_Forn->setText(QStringLiteral("1"));
    C_NomeForn->setText(QStringLiteral("DIVERSOS"));
    BtnImportar->setEnabled(false);
    // Esc in the chooser keeps the type the screen had.
    const QString escolhido = Escolhe_Tipo_Documento_Compra();
    m_doc.cabecalho.tipoRegistro = escolhido.isEmpty() ? tipoAnterior : escolhido;
    Ajusta_Tela_Tipo_Registro();
    pnFilialEstoque->hide();
    Foca_Controle(C_Cod_Forn);
}

// Abandons the document being typed and returns to the first page, which the user could not reach
// by the tabs since they are disabled. The item panel is closed before the state changes.
void TF_Compras_novo::BtnCancelarClick()
{
    if (!BtnCancelar->isEnabled())
        return;
    FechaPainelEdicao();
    definirEstado(EstadoTela::Inativo);
    C_NrCompra->setText(QStringLiteral("?"));
    BtnImportar->setEnabled(true);
    // The lines must go: aoAtivar takes an inactive window that still has lines for an imported
    // document and would put it back into Insercao at the next activation.
    m_doc.itens.clear();
    atualizarItens();
    pnFilialEstoque->hide();
    Paginas->setCurrentIndex(0);
}

// ---- Header ----

void TF_Compras_novo::C_Cod_FornEnter()
{
    const QString codigo = C_Cod_Forn->text().trimmed();
    if (codigo.isEmpty()) {
        C_NomeForn->clear();
        return;
    }
    QString nome = MostraCampo_Txt(QStringLiteral("FORNECE"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
    if (nome.isEmpty()) {
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Fornece"), {},
            { QStringLiteral("TabForneceConsCODIGO"), QStringLiteral("TabForneceConsNOME") } });
        if (r.resultado != ResultadoOK)
            return;
        C_Cod_Forn->setText(r.campos.value(QStringLiteral("TabForneceConsCODIGO")).toString());
        nome = r.campos.value(QStringLiteral("TabForneceConsNOME")).toString();
    }
    C_NomeForn->setText(nome.toUpper());
    // The duplicatas carry the supplier's name as their historico, so a change of supplier has to
    // be written to those already entered.
    for (DuplicataCompra& d : m_doc.duplicatas)
        d.historico = C_NomeForn->text();
    m_modeloDuplicatas->recarregar();
}

// Accepts a code that exists in NAT_OPER and otherwise opens the search. The typed "1,102" is
// parsed as 1.102; text that does not parse skips the query and goes straight to the search.
void TF_Compras_novo::C_NaturezaOpEnter()
{
    const std::optional<Decimal> cfop = Decimal::parse(TrocaVirgulaPorPonto(C_NaturezaOp->text()));
    const bool cadastrado = cfop
        && Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 1 FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
               { QVariant::fromValue(*cfop) })
                .toInt()
            == 1;
    if (cadastrado && !C_NaturezaOp->text().trimmed().isEmpty())
        return;
    const QString campo = QStringLiteral("TabNat_OperConsCODIGO_NATUREZA");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NatOper"), {}, { campo } });
    if (r.resultado == ResultadoOK) {
        C_NaturezaOp->setText(TrocaPontoPorVirgula(r.campos.value(campo).toString()));
        Foca_Controle(C_BaseCalcICMS);
    }
}

bool TF_Compras_novo::C_DataPedExit()
{
    if (Valida_Data(C_DataPed->text(), true))
        return true;
    Foca_Controle(C_DataPed);
    return false;
}

// Runs when a total is left: it rejects a bar code read into the field, normalises the amount and
// brings the invoice total up to date. The flag stops a second run while this one is active, since
// the message box and the focus changes can make a field emit editingFinished again. Each way out
// must reset it, or no total would be handled any more.
void TF_Compras_novo::saidaTotal(TRealEdit* campo, const char* final)
{
    if (m_saindoDeTotal || campo->isReadOnly())
        return;
    m_saindoDeTotal = true;
    const QString digitado = campo->text();
    const QString barras = Texto_Codigo_Barras_No_Campo(Parte_Inteira_Digitada(digitado));
    if (!barras.isEmpty()) {
        // The message is made from the text as typed, before the field is emptied.
        ExibeMsg(QStringLiteral("Você informou") + barras + QString::fromUtf8(final)
                + QStringLiteral("|Por favor, informe novamente."),
            QStringLiteral("Valor Inválido"), MsgInformacao);
        campo->clear();
        campo->setFocus();
        campo->selectAll();
        m_saindoDeTotal = false;
        return;
    }
    campo->setValue(campo->Value());
    if (campo == C_VrTotalProd)
        m_valorProdutos = campo->Value();
    // The invoice total returns early, so a figure typed there is kept instead of being replaced
    // by Calcula_Total_NF.
    if (campo == C_VrTotalNF) {
        if (!C_VrTotalProd->isEnabled())
            C_VrTotalProd->setValue(C_VrTotalNF->Value());
        m_saindoDeTotal = false;
        // The header typed, the lines come next.
        btn_IncluirItemClick();
        return;
    }
    Calcula_Total_NF();
    m_saindoDeTotal = false;
}

void TF_Compras_novo::Calcula_Total_NF()
{
    // documentoAtual copies the amounts on screen first, so the sum includes the field just left.
    // The copy of totalNF in m_doc still holds the previous total until documentoAtual is called
    // again. The compras:: prefix selects the free function over this method.
    C_VrTotalNF->setValue(compras::Calcula_Total_NF(documentoAtual().cabecalho.totais));
}

// ---- Life cycle and keys ----

void TF_Compras_novo::aoAtivar()
{
    FormularioBase::aoAtivar();
    // A document handed over by the NF-e import arrives with lines and no key.
    if (m_estado == EstadoTela::Inativo && !m_doc.itens.isEmpty()) {
        // Set directly instead of through definirEstado, because ControleBotoes would run
        // PreparaParaNovoNF and discard the imported lines. Once the state is Insercao, later
        // activations skip this block.
        m_estado = EstadoTela::Insercao;
        const ControlesTela c = compras::ControleBotoes(m_estado);
        BtnProsseguir->setEnabled(c.prosseguir);
        BtnCancelar->setEnabled(c.cancelar);
        Btn_Gravar->setEnabled(c.gravar);
        Desabilita_HabilitaCamposEdicao(true);
    }
}

// Refuses to close while a document is being entered or changed. Both Esc and BtnFechar end up
// here through close(). An accepted close also destroys the window, because WA_DeleteOnClose is
// set.
void TF_Compras_novo::closeEvent(QCloseEvent* evento)
{
    if (m_estado == EstadoTela::Insercao || m_estado == EstadoTela::Edicao) {
        ExibeMsg(
            QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela"),
            QStringLiteral("ATENÇÃO"), MsgErro);
        evento->ignore();
        return;
    }
    evento->accept();
}

bool TF_Compras_novo::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && (alvo == C_Duplicatas || alvo == C_Cheques)) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab) {
            if (alvo == C_Duplicatas)
                Enter_Na_Grade_Duplicatas();
            else
                Enter_Na_Grade_Cheques();
            // Swallowing the key keeps the grid from also applying its own handling of Enter or
            // Tab.
            return true;
        }
    }
    // The wheel over a grid of this screen moves one row per notch.
    if (evento->type() == QEvent::Wheel && isActiveWindow()) {
        // The grid moved is the one holding the focus, not the one under the pointer.
        auto* gradeAtiva = qobject_cast<QTableView*>(focusWidget());
        if (gradeAtiva && isAncestorOf(gradeAtiva)) {
            const auto* roda = static_cast<QWheelEvent*>(evento);
            const int tecla = roda->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
            QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier);
            // This press passes through the same application filter, but Up and Down do not match
            // the Enter and Tab test above, so it reaches the grid.
            QApplication::sendEvent(gradeAtiva, &press);
            return true;
        }
    }
    return FormularioBase::eventFilter(alvo, evento);
}

// Returns true when the key was dealt with, even if its button was disabled and nothing happened.
bool TF_Compras_novo::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    const bool soAlt = evento->modifiers() == Qt::AltModifier;
    const auto clicar = [](QPushButton* b) {
        if (b->isEnabled())
            b->click();
    };
    // On the Fechamento page only F12 and Esc have a meaning; the other document keys, such as F4
    // or F3, are left alone so that they cannot act on buttons meant for the first page.
    if (Paginas->currentIndex() == 1) {
        if (tecla == Qt::Key_F12) {
            clicar(Btn_Gravar);
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            BtnVoltarClick();
            return true;
        }
        return false;
    }
    // Only Alt on its own counts, so Alt+Shift+N is not taken as Alt+N. Function keys held with
    // Alt fall to the default case: Alt+F4 does not start a new document.
    if (soAlt) {
        // The Alt combinations act and go on to the control, as the screen always had them.
        switch (tecla) {
        case Qt::Key_G:
            if (painelAberto())
                btnGravaItemClick();
            return true;
        case Qt::Key_C:
            if (painelAberto())
                btnCancelaEdicaoItemClick();
            return true;
        case Qt::Key_N:
            clicar(btn_IncluirItem);
            return true;
        case Qt::Key_A:
            clicar(btnEditarItem);
            return true;
        case Qt::Key_E:
            clicar(btn_ExcluirItem);
            return true;
        case Qt::Key_P:
            clicar(btn_CalcularPreco);
            return true;
        case Qt::Key_R:
            clicar(btnRecalcularCusto);
            return true;
        default:
            return false;
        }
    }
    switch (tecla) {
    case Qt::Key_F12:
        if (BtnProsseguir->isEnabled()) {
            // The field being left runs its exit first.
            C_VrTotalProd->setFocus();
            BtnProsseguirClick();
        }
        return true;
    case Qt::Key_Escape:
        // Esc works in two steps: the first press cancels an open item panel, the next one closes
        // the window.
        if (painelAberto())
            btnCancelaEdicaoItemClick();
        else
            close();
        return true;
    case Qt::Key_F7:
        clicar(BtnCancelar);
        return true;
    case Qt::Key_F4:
        clicar(BtnNovoPedido);
        return true;
    case Qt::Key_F3:
        clicar(BtnExcluir);
        return true;
    case Qt::Key_F6:
        clicar(BtnEditar);
        return true;
    case Qt::Key_F8:
        clicar(BtnConsultar);
        return true;
    default:
        return false;
    }
}

// Makes the purchase screens known to the program. Openers and factories are handed over rather
// than windows, so registering the search creates no TF_Cons_Compras; each call of its factory
// builds a new one.
void registrarTelasCompras(const std::function<void(const QString&, std::function<void()>)>& alvoMenu)
{
    Registra_Layouts_Espelho();
    alvoMenu(QStringLiteral("TF_Compras_novo"), Abridor_Formulario<TF_Compras_novo>());
    registrarFormularioConsulta(QStringLiteral("TF_Cons_Compras"), [] { return std::make_unique<TF_Cons_Compras>(); });
    registrarTelaImportacaoNFe();
}

} // namespace pellurix::compras
