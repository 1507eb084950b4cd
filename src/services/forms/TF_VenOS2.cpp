/*
 * Takes one service order through three tabs, items, client and closing, over a single document
 * that both grids display. Moving forward copies the fields into the document and hands it to a
 * step function, which either lets the screen go on or names the field to focus. Code that changes
 * the document directly has to reload the grid model concerned and refresh the totals, while line
 * edits go through the model. Finishing, saving or cancelling replaces the document with a fresh
 * one through PreparaParaNovaOS. The toolbar actions on stored orders share one search, which
 * returns the key of the chosen order or 0.
 */
#include "services/forms/TF_VenOS2.h"

#include "platform/Relogio.h"
#include "sales/orders/fechamento/EditorPlanos.h"
#include "services/ClienteOS.h"
#include "services/FechamentoOS.h"
#include "services/GravacaoOS.h"
#include "services/SituacaoOS.h"
#include "services/TotaisOS.h"
#include "services/forms/ControlesTelaOS.h"
#include "services/forms/DelegadoReticencias.h"
#include "services/forms/ModelosOS.h"
#include "services/forms/SaidaOS.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace pellurix {

namespace {
// The values are used as tab indexes, so they must follow the order of the addTab calls in the
// constructor.
enum Aba { AbaItens, AbaCliente, AbaFechamento };

QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("###,##0.00"));
}

// Reverses textoValor: "1.234,50" loses its thousands dot and is read as 1234,50. Text that cannot
// be read gives a default Decimal, so a half-typed field does not stop a calculation.
Decimal valorDoCampo(const QLineEdit* campo)
{
    return lerNumero(QString(campo->text()).remove(QLatin1Char('.'))).value_or(Decimal());
}

} // namespace

// Both models are created before the body runs, because the tab builders set them on their grids.
TF_VenOS2::TF_VenOS2(QWidget* pai)
    : FormularioBase(QStringLiteral("F_VenOS2"), QStringLiteral("CADASTRO"), pai)
    , m_itens(new ModeloItensOS(m_doc, this))
    , m_planos(new ModeloPlanosOS(m_doc, this))
{
    setWindowTitle(QStringLiteral("Consulta de OS(F_VenOS2)"));
    resize(1000, 517);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(criarAbaItens(), QStringLiteral("Itens"));
    PageControl1->addTab(criarAbaCliente(), QStringLiteral("Cliente"));
    PageControl1->addTab(criarAbaFechamento(), QStringLiteral("Fechamento"));
    // The tabs change only through the screen's own buttons and keys.
    PageControl1->tabBar()->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    // Comes last because it writes to fields on all three tabs.
    PreparaParaNovaOS();
}

TF_VenOS2::~TF_VenOS2() = default;

QWidget* TF_VenOS2::criarAbaItens()
{
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    auto* barra = new QHBoxLayout;
    BtnProsseguirParaCli = telaos::botao(barra, QStringLiteral("Prosseg. F12"), QStringLiteral("BtnProsseguirParaCli"));
    BtnCancelarVenda = telaos::botao(barra, QStringLiteral("Cance&lar F7"), QStringLiteral("BtnCancelarVenda"));
    // The object name doubles as the command: acaoDoCiclo compares it to pick the action, so a
    // name changed here must be changed there too. A click on BtnAlterar, for example, ends in
    // alterarOS.
    for (const auto& [texto, nome] :
        std::initializer_list<std::pair<const char*, const char*>> { { "&Novo F4", "BtnNovaVenda" },
            { "&Excluir F3", "BtnExcluir" }, { "&Alterar F6", "BtnAlterar" }, { "&Consultar F8", "BtnConsultar" },
            { "&Fechar O.S.", "BtnFecharOS" }, { "&Reabrir O.S.", "BtnReabrirOS" }, { "&Gravar O.S.", "BtnGravarOS" },
            { "Cont. Receb.", "BtnContReceb" }, { "&Quitar O.S.", "BtnQuitarOS" }, { "Cancel. Quit.", "BtnCancelQuit" },
            { "&Geren. NFCe", "BtnGerenciar_NFCe" } }) {
        QPushButton* b = telaos::botao(barra, QString::fromUtf8(texto), QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [this, nome = QString::fromLatin1(nome)] { acaoDoCiclo(nome); });
        // Collected so that habilitarTudo can switch the whole group at once.
        acoesDoCiclo << b;
    }
    BtnCodigoBarras = telaos::botao(barra, QStringLiteral("Cód. Barras"), QStringLiteral("BtnCodigoBarras"));
    BtnCodigoBarras->setToolTip(QStringLiteral("Pesquisar Produto pelo Código de Barras"));
    connect(BtnProsseguirParaCli, &QPushButton::clicked, this, &TF_VenOS2::BtnProsseguirParaCliClick);
    // SairOS decides whether the current order may be dropped; if it says no, the screen keeps its
    // contents.
    connect(BtnCancelarVenda, &QPushButton::clicked, this, [this] {
        if (SairOS(m_doc))
            PreparaParaNovaOS();
    });
    connect(BtnCodigoBarras, &QPushButton::clicked, this, &TF_VenOS2::BtnCodigoBarrasClick);
    layout->addLayout(barra);

    DBGrid_Itens = new QTableView;
    DBGrid_Itens->setObjectName(QStringLiteral("DBGrid_Itens"));
    DBGrid_Itens->setModel(m_itens);
    DBGrid_Itens->setToolTip(QStringLiteral("Clique com o botão direito no ítem para ver as opções"));
    DBGrid_Itens->horizontalHeader()->setSectionResizeMode(ModeloItensOS::Descricao, QHeaderView::Stretch);
    // Enter is not among the triggers, as teclasProprias uses it to move through the cells.
    DBGrid_Itens->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    layout->addWidget(DBGrid_Itens);
    // Must follow setModel, which creates the selection model this signal belongs to.
    connect(DBGrid_Itens->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TF_VenOS2::tecnicoDaLinha);
    // With this policy the grid's own actions form the context menu, in the order they are added
    // below.
    DBGrid_Itens->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto acaoDaGrade = [this](const QString& texto, void (TF_VenOS2::*metodo)()) {
        auto* acao = new QAction(texto, DBGrid_Itens);
        connect(acao, &QAction::triggered, this, metodo);
        DBGrid_Itens->addAction(acao);
    };
    acaoDaGrade(QStringLiteral("Inserir linha em branco"), &TF_VenOS2::inserirLinhaEmBranco);
    acaoDaGrade(QStringLiteral("Novo Ítem"), &TF_VenOS2::novoItem);
    acaoDaGrade(QStringLiteral("Excluir ítem"), &TF_VenOS2::excluirItem);
    acaoDaGrade(QStringLiteral("Traço"), &TF_VenOS2::tracoNoItem);

    auto* rodape = new QHBoxLayout;
    C_CodTecnico = new QLineEdit;
    C_CodTecnico->setObjectName(QStringLiteral("C_CodTecnico"));
    C_NomeTecnico_Item = new QLineEdit;
    C_NomeTecnico_Item->setReadOnly(true);
    C_CodigoAndamentoOS = new QLineEdit;
    C_CodigoAndamentoOS->setObjectName(QStringLiteral("C_CodigoAndamentoOS"));
    C_NomeAndamentoOS = new QLineEdit;
    C_NomeAndamentoOS->setReadOnly(true);
    C_Observ1A = new QLineEdit;
    C_Observ1A->setReadOnly(true);
    C_Observ2A = new QLineEdit;
    C_Observ2A->setReadOnly(true);
    auto* observacoes = new QHBoxLayout;
    observacoes->addWidget(new QLabel(QStringLiteral("Obs Produto")));
    observacoes->addWidget(C_Observ1A);
    observacoes->addWidget(C_Observ2A);
    layout->addLayout(observacoes);
    rodape->addWidget(new QLabel(QStringLiteral("Profissional")));
    rodape->addWidget(C_CodTecnico);
    rodape->addWidget(C_NomeTecnico_Item);
    BtnGravar = telaos::botao(rodape, QStringLiteral("Gravar"), QStringLiteral("BtnGravar"));
    connect(BtnGravar, &QPushButton::clicked, this, &TF_VenOS2::BtnGravarClick);
    rodape->addWidget(new QLabel(QStringLiteral("Andamento")));
    rodape->addWidget(C_CodigoAndamentoOS);
    rodape->addWidget(C_NomeAndamentoOS);
    PainelPecas = new QLabel;
    PainelMaoDeObra = new QLabel;
    PainelTotal = new QLabel;
    rodape->addWidget(new QLabel(QStringLiteral("Valor Produtos :")));
    rodape->addWidget(PainelPecas);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Serviços :")));
    rodape->addWidget(PainelMaoDeObra);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Total :")));
    rodape->addWidget(PainelTotal);
    layout->addLayout(rodape);
    connect(C_CodigoAndamentoOS, &QLineEdit::editingFinished, this, [this] {
        // Blank or non-numeric text becomes 0, and the name shown is whatever is stored under that
        // code.
        m_doc.andamento = C_CodigoAndamentoOS->text().trimmed().toInt();
        C_NomeAndamentoOS->setText(MostraCampo_Txt(QStringLiteral("ANDAMENTO_OS"), QStringLiteral("CODIGO"),
            QString::number(m_doc.andamento), QStringLiteral("NOME")));
    });
    connect(C_CodTecnico, &QLineEdit::editingFinished, this, &TF_VenOS2::saidaTecnico);
    return aba;
}

QWidget* TF_VenOS2::criarAbaFechamento()
{
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    auto* totais = new QFormLayout;
    C_TotalPecas = new QLabel;
    C_MaoDeObra = new QLabel;
    C_SubTotal = new QLabel;
    C_DescPerc = new QLineEdit;
    C_DescPerc->setObjectName(QStringLiteral("C_DescPerc"));
    C_DescVr = new QLineEdit;
    C_DescVr->setObjectName(QStringLiteral("C_DescVr"));
    C_TotalLiq = new QLabel;
    totais->addRow(QStringLiteral("Peças"), C_TotalPecas);
    totais->addRow(QStringLiteral("Serviços (+)"), C_MaoDeObra);
    totais->addRow(QStringLiteral("Desconto %"), C_DescPerc);
    totais->addRow(QStringLiteral("Sub-total"), C_SubTotal);
    totais->addRow(QStringLiteral("Desconto R$"), C_DescVr);
    totais->addRow(QStringLiteral("Total Líquido"), C_TotalLiq);
    C_VrRecebido = new QLineEdit;
    C_VrRecebido->setObjectName(QStringLiteral("C_VrRecebido"));
    C_Troco = new QLineEdit;
    C_Troco->setObjectName(QStringLiteral("C_Troco"));
    C_Troco->setReadOnly(true);
    // Lets eventFilter recalculate the totals when the cursor enters the change field.
    C_Troco->installEventFilter(this);
    totais->addRow(QStringLiteral("Valor Recebido"), C_VrRecebido);
    totais->addRow(QStringLiteral("Troco"), C_Troco);
    // textEdited fires for typing only, so the amount atualizarTotais writes into the field does
    // not come back through here; that method calls mostrarTroco itself.
    connect(C_VrRecebido, &QLineEdit::textEdited, this, &TF_VenOS2::mostrarTroco);
    connect(C_VrRecebido, &QLineEdit::editingFinished, this, &TF_VenOS2::saidaRecebido);
    layout->addLayout(totais);
    // A discount counts when its field is left, not at each keystroke.
    for (QLineEdit* campo : { C_DescPerc, C_DescVr })
        connect(campo, &QLineEdit::editingFinished, this, &TF_VenOS2::atualizarTotais);
    DBGrid_Planos = new QTableView;
    DBGrid_Planos->setObjectName(QStringLiteral("DBGrid_Planos"));
    DBGrid_Planos->setModel(m_planos);
    DBGrid_Planos->horizontalHeader()->setSectionResizeMode(ModeloPlanosOS::Nome, QHeaderView::Stretch);
    // The delegate passes the cell it was used on, so the look-up works on that row even if it is
    // not the current one.
    DBGrid_Planos->setItemDelegateForColumn(ModeloPlanosOS::Codigo,
        new DelegadoReticencias([this](const QModelIndex& celula) { consultaPlanoDaCelula(celula); }, DBGrid_Planos));
    layout->addWidget(DBGrid_Planos);
    // A change to one cell repaints the whole visible grid.
    connect(m_planos, &QAbstractItemModel::dataChanged, this, [this] { DBGrid_Planos->viewport()->update(); });
    auto* barra = new QHBoxLayout;
    connect(telaos::botao(barra, QStringLiteral("&Gerar Parc."), QStringLiteral("B_Gerar_parcela")),
        &QPushButton::clicked, this, &TF_VenOS2::B_Gerar_parcelaClick);
    connect(telaos::botao(barra, QStringLiteral("&Excluir Parc."), QStringLiteral("sSpeedButton2")),
        &QPushButton::clicked, this, &TF_VenOS2::ExcluirParcelaClick);
    connect(telaos::botao(barra, QStringLiteral("Concluir F12"), QStringLiteral("Concluir")), &QPushButton::clicked,
        this, &TF_VenOS2::ConcluirClick);
    connect(telaos::botao(barra, QStringLiteral("&Voltar ESC"), QStringLiteral("B_Cancelar")), &QPushButton::clicked,
        this, &TF_VenOS2::VoltarClick);
    layout->addLayout(barra);
    return aba;
}

// Whenever the window is shown it opens on the items tab with the cursor on the last line; the
// document itself is not reset.
void TF_VenOS2::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    mudarAba(AbaItens);
}

// Gives the document, the step state and the fields the values of an empty order, then reloads
// both grids. It is used at start, after an order is finished and before a stored one is loaded.
void TF_VenOS2::PreparaParaNovaOS()
{
    m_doc = NovoDocumentoOS(plataforma::hoje(), plataforma::agora().time());
    m_estado = {};
    m_itens->recarregar();
    m_planos->recarregar();
    // Text set in code does not emit editingFinished, so the name has to be looked up here as
    // well.
    C_CodigoAndamentoOS->setText(QStringLiteral("1"));
    C_NomeAndamentoOS->setText(MostraCampo_Txt(
        QStringLiteral("ANDAMENTO_OS"), QStringLiteral("CODIGO"), QStringLiteral("1"), QStringLiteral("NOME")));
    C_CodTecnico->clear();
    C_NomeTecnico_Item->clear();
    C_DescPerc->setText(QStringLiteral("0,00"));
    C_DescVr->setText(QStringLiteral("0,00"));
    C_VrRecebido->setText(QStringLiteral("0,00"));
    C_Troco->setText(QStringLiteral("0,00"));
    // Cleared together with the received amount, so the first net total other than zero is copied
    // into that field.
    m_liquidoMostrado = Decimal();
    m_clienteAoEntrar = QStringLiteral("0");
    mostrarCliente();
    // Must be known before mudarAba, which adds the first line only on a released screen. Without
    // the initial product or service the buttons and the item grid are disabled.
    m_telaLiberada = ExisteProdutoServicoInicial();
    habilitarTudo(m_telaLiberada);
    mudarAba(AbaItens);
    Soma_Itens();
}

void TF_VenOS2::habilitarTudo(bool habilitar)
{
    for (QPushButton* b : acoesDoCiclo)
        b->setEnabled(habilitar);
    BtnProsseguirParaCli->setEnabled(habilitar);
    BtnCancelarVenda->setEnabled(habilitar);
    BtnCodigoBarras->setEnabled(habilitar);
    DBGrid_Itens->setEnabled(habilitar);
}

void TF_VenOS2::mudarAba(int aba)
{
    PageControl1->setCurrentIndex(aba);
    if (aba == AbaItens) {
        // Gives an empty order one blank line, so there is a cell to type in. A screen that was
        // not released stays without lines.
        if (m_itens->rowCount() == 0 && m_telaLiberada)
            m_itens->acrescentarLinha();
        DBGrid_Itens->setFocus();
        // Places the cursor on the type cell of the last line: with three lines that is row 2.
        DBGrid_Itens->setCurrentIndex(m_itens->index(m_itens->rowCount() - 1, ModeloItensOS::TipoItem));
    }
}

void TF_VenOS2::Soma_Itens()
{
    const TotaisOS totais = CalculaTotaisFormPed(m_doc);
    PainelPecas->setText(textoValor(totais.pecas));
    PainelMaoDeObra->setText(textoValor(totais.servicos));
    // The items tab shows base(), while the closing tab shows liquido; the discount fields are
    // read in atualizarTotais, not here.
    PainelTotal->setText(textoValor(totais.base()));
    setWindowTitle(TituloJanelaOS(m_doc));
}

void TF_VenOS2::atualizarTotais()
{
    // The discounts go into the document first, because CalculaTotaisFormPed takes them from there
    // and not from the fields.
    m_doc.descontoPercentual = valorDoCampo(C_DescPerc);
    m_doc.descontoValor = valorDoCampo(C_DescVr);
    const TotaisOS totais = CalculaTotaisFormPed(m_doc);
    C_TotalPecas->setText(textoValor(totais.pecas));
    C_MaoDeObra->setText(textoValor(totais.servicos));
    C_SubTotal->setText(textoValor(totais.subTotal));
    C_TotalLiq->setText(textoValor(totais.liquido));
    // The received amount is overwritten only when the net total has changed. With a net of 100,00
    // and 150,00 typed, a recalculation keeps 150,00 and a change of 50,00; a discount that brings
    // the net to 90,00 resets the received amount to 90,00.
    if (totais.liquido != m_liquidoMostrado) {
        m_liquidoMostrado = totais.liquido;
        C_VrRecebido->setText(textoValor(totais.liquido));
    }
    mostrarTroco();
    // Changes the plans inside the document, so the plan grid is reloaded right after.
    AplicaLiquidoAoPlanoUnico(m_doc, totais.liquido);
    m_planos->recarregar();
}

void TF_VenOS2::tecnicoDaLinha()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    // When the professional belongs to the whole order, moving between lines must not touch the
    // field.
    if (!m_doc.tecnicoPorItem || linha < 0 || linha >= m_doc.itens.size())
        return;
    const ItemOS& item = m_doc.itens.at(linha);
    // Only a service line takes a professional, so the field is closed on the others.
    C_CodTecnico->setEnabled(item.servico());
    // Codes are shown with five digits, 42 as 00042; a line without a professional shows a blank
    // field.
    C_CodTecnico->setText(
        item.tecnico > 0 ? QStringLiteral("%1").arg(item.tecnico, 5, 10, QLatin1Char('0')) : QString());
    C_NomeTecnico_Item->setText(MostraCampo_Txt(
        QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(item.tecnico), QStringLiteral("NOME")));
}

// Moves the cursor as Enter is pressed: type, code, then description for a service or quantity for
// a part, unit value, next line. A step that is refused leaves the cursor where it is.
void TF_VenOS2::enterNaGradeItens()
{
    const QModelIndex atual = DBGrid_Itens->currentIndex();
    if (!atual.isValid())
        return;
    const int linha = atual.row();
    const auto irPara = [this, linha](int coluna) { DBGrid_Itens->setCurrentIndex(m_itens->index(linha, coluna)); };
    // A copy: nothing changes in the document until alterarLinha puts it back.
    ItemOS item = m_doc.itens.at(linha);
    switch (atual.column()) {
    case ModeloItensOS::TipoItem:
        if (ValidaTipoItemOS(item.tipoItem) && Verifica_Acesso(QStringLiteral("OS_NOVA"), true))
            irPara(ModeloItensOS::Codigo);
        return;
    // A part that already has a description and whose code, in upper case, exists in PRODUTOS goes
    // straight to the quantity, so its line is not filled in again.
    case ModeloItensOS::Codigo: {
        if (!item.descricao.trimmed().isEmpty() && item.peca()
            && !MostraCampo_Txt(
                QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.codigo.toUpper(), QStringLiteral("CODIGO"))
                    .isEmpty()) {
            irPara(ModeloItensOS::Qtde);
            return;
        }
        if (!CabeMaisUmItemOS(m_itens->rowCount()))
            return;
        const QString digitado = item.codigo;
        item.codigo = m_doc.itens.at(linha).codigo;
        // The callback is the look-up ResolveCodigoItemOS can use: products or services according
        // to the flag. An empty optional tells it that nothing was chosen.
        const bool achou = ResolveCodigoItemOS(item, digitado, [](bool servico) -> std::optional<QString> {
            if (!servico) {
                QString codigo;
                Consulta_Produto(codigo);
                return codigo.isEmpty() ? std::nullopt : std::optional(codigo);
            }
            const RespostaConsulta r = Abre_Consulta(
                { QStringLiteral("TF_Cons_Servicos"), {}, { QStringLiteral("TabServicosConsCODIGO") } });
            if (r.resultado == ResultadoCancelar)
                return std::nullopt;
            return r.campos.value(QStringLiteral("TabServicosConsCODIGO")).toString();
        });
        if (!achou)
            return;
        // A service line without a professional of its own takes the one of the order, if there is
        // one; a line that already has one keeps it.
        if (item.servico() && m_doc.tecnicoPorItem && item.tecnico == 0 && m_doc.tecnico > 0)
            item.tecnico = m_doc.tecnico;
        m_itens->alterarLinha(linha, item);
        Soma_Itens();
        // On a service the description comes next, so it can be adjusted; a part goes on to its
        // quantity.
        irPara(item.servico() ? ModeloItensOS::Descricao : ModeloItensOS::Qtde);
        return;
    }
    case ModeloItensOS::Descricao:
        irPara(ModeloItensOS::Qtde);
        return;
    case ModeloItensOS::Qtde:
        irPara(ModeloItensOS::ValorUnitario);
        return;
    default:
        // Reached from the unit value and any column not named above. A line without a description
        // does not move on, so blank lines do not pile up.
        Soma_Itens();
        if (item.descricao.trimmed().isEmpty())
            return;
        // The new line has to exist before the cursor can go to it: on the last of three lines,
        // row 2, a fourth is added and row 3 becomes current.
        if (linha + 1 == m_itens->rowCount())
            m_itens->acrescentarLinha();
        DBGrid_Itens->setCurrentIndex(m_itens->index(linha + 1, ModeloItensOS::TipoItem));
    }
}

void TF_VenOS2::enterNaGradePlanos()
{
    const QModelIndex atual = DBGrid_Planos->currentIndex();
    if (!atual.isValid())
        return;
    const int linha = atual.row();
    // A reference into the list: the append further down may move the elements, so that branch
    // works with the row number alone.
    PlanoOS& plano = m_doc.planos[linha];
    if (atual.column() == ModeloPlanosOS::Codigo) {
        const int codigo = Consulta_Plano_Pagamento(QString::number(plano.codigoPlano));
        if (codigo <= 0)
            return;
        plano.codigoPlano = codigo;
        plano.nomePlano = MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"),
            QString::number(codigo), QStringLiteral("NOME"));
        // Choosing a plan with Enter resets the due date to today, unlike consultaPlanoDaCelula,
        // which leaves it alone.
        plano.vencimento = plataforma::hoje();
        m_planos->recarregar();
        DBGrid_Planos->setCurrentIndex(m_planos->index(linha, ModeloPlanosOS::Vencimento));
    } else if (atual.column() == ModeloPlanosOS::Valor) {
        // Enter on the value of the last plan adds an empty one, so another can be entered without
        // a separate command.
        if (linha + 1 == m_planos->rowCount()) {
            m_doc.planos.append(PlanoOS {});
            m_planos->recarregar();
        }
        DBGrid_Planos->setCurrentIndex(m_planos->index(linha + 1, ModeloPlanosOS::Codigo));
    } else {
        DBGrid_Planos->setCurrentIndex(m_planos->index(linha, atual.column() + 1));
    }
}

// Turns the field named by a refused step into a widget. Values without a case of their own,
// Nenhum among them, lead to the items grid.
void TF_VenOS2::focar(CampoOS campo)
{
    QWidget* alvo = nullptr;
    switch (campo) {
    case CampoOS::Andamento:
        alvo = C_CodigoAndamentoOS;
        break;
    case CampoOS::Tecnico:
        alvo = C_CodTecnico;
        break;
    case CampoOS::Vendedor:
        alvo = C_CodVendedor;
        break;
    case CampoOS::Data:
        alvo = C_Data_Ped;
        break;
    case CampoOS::Hora:
        alvo = C_HoraOS;
        break;
    case CampoOS::Cliente:
        alvo = C_CodCliente;
        break;
    case CampoOS::CpfCnpj:
        alvo = C_CPF_CGC;
        break;
    case CampoOS::InscEstadual:
        alvo = C_InscEst;
        break;
    case CampoOS::Nome:
        alvo = C_NomeB;
        break;
    case CampoOS::DescontoPercentual:
        alvo = C_DescPerc;
        break;
    case CampoOS::Planos:
        alvo = DBGrid_Planos;
        break;
    default:
        alvo = DBGrid_Itens;
    }
    // A widget on a tab that is not showing is not visible, so the caller must change the tab
    // before asking for the focus.
    if (alvo->isEnabled() && alvo->isVisible())
        alvo->setFocus();
}

void TF_VenOS2::BtnProsseguirParaCliClick()
{
    if (!m_telaLiberada)
        return;
    CampoOS foco = CampoOS::Nenhum;
    // Read again because F12 can arrive while the cursor is still in the field, before
    // editingFinished has passed the text to the document.
    m_doc.andamento = C_CodigoAndamentoOS->text().trimmed().toInt();
    // With a professional per line the field shows the current line's one and must not be taken
    // for the order's.
    if (!m_doc.tecnicoPorItem)
        m_doc.tecnico = C_CodTecnico->text().trimmed().toInt();
    lerCliente();
    const bool segue = ProsseguirParaCliente(m_doc, m_estado, foco);
    // Done on refusal too, since the step works on the document itself and the grid and totals
    // have to match it either way.
    m_itens->recarregar();
    Soma_Itens();
    if (!segue) {
        if (foco == CampoOS::Cliente || foco == CampoOS::Grade)
            mudarAba(AbaItens);
        // On the line that lacks its professional the field and F6 are enabled, as the message says.
        if (m_estado.linhaRecusada >= 0) {
            DBGrid_Itens->setCurrentIndex(m_itens->index(m_estado.linhaRecusada, ModeloItensOS::TipoItem));
            tecnicoDaLinha();
        }
        focar(foco);
        return;
    }
    // Shows the client as the document has it after the step, before the tab becomes visible.
    mostrarCliente();
    mudarAba(AbaCliente);
    // Setting this option to S starts the tab on the CPF/CNPJ field; any other value starts it on
    // the seller.
    const bool cpfPrimeiro
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-CPF_PRIMEIRO_FOCO"), false).trimmed()
        == QLatin1String("S");
    (cpfPrimeiro ? C_CPF_CGC : C_CodVendedor)->setFocus();
}

void TF_VenOS2::ProsseguirParaFechamentoClick()
{
    lerCliente();
    CampoOS foco = CampoOS::Nenhum;
    // The client fields were copied into the document just above, so the step judges what is on
    // screen. On refusal the client tab stays open with the cursor on the field named.
    if (!ProsseguirParaFechamento(m_doc, m_estado, foco)) {
        focar(foco);
        return;
    }
    mudarAba(AbaFechamento);
    // Runs before the first plan is proposed, because it brings the discounts into the document
    // and the proposal is based on the totals computed from it.
    atualizarTotais();
    PropoePrimeiroPlanoOS(m_doc, CalculaTotaisFormPed(m_doc), plataforma::hoje());
    m_planos->recarregar();
    DBGrid_Planos->setFocus();
}

// Goes back one tab and keeps everything entered; from the items tab it simply stays there.
void TF_VenOS2::VoltarClick()
{
    mudarAba(PageControl1->currentIndex() == AbaFechamento ? AbaCliente : AbaItens);
}

void TF_VenOS2::B_Gerar_parcelaClick()
{
    // Takes in a discount that may still be open in its field, so the instalments are split from
    // the current net total.
    atualizarTotais();
    if (Gerar_Parcelas_OS(m_doc, CalculaTotaisFormPed(m_doc).liquido))
        m_planos->recarregar();
    DBGrid_Planos->setFocus();
}

void TF_VenOS2::mostrarTroco()
{
    // Received minus net: 150,00 against 100,00 gives 50,00. An amount below the net gives a
    // negative difference.
    C_Troco->setText(textoValor(valorDoCampo(C_VrRecebido) - CalculaTotaisFormPed(m_doc).liquido));
}

void TF_VenOS2::saidaRecebido()
{
    // A negative amount sends the cursor back to the field, so it has to be corrected before going
    // on.
    if (!Valida_Valor_Nao_Negativo(QStringLiteral("Valor recebido"), valorDoCampo(C_VrRecebido)))
        C_VrRecebido->setFocus();
}

void TF_VenOS2::consultaPlanoDaCelula(const QModelIndex& celula)
{
    // The look-up whatever the cell holds; the due date stays.
    const int codigo = Consulta_Plano_Pagamento(QString());
    // Nothing chosen, or a row beyond the current plans, leaves the document unchanged.
    if (codigo <= 0 || celula.row() >= m_doc.planos.size())
        return;
    PlanoOS& plano = m_doc.planos[celula.row()];
    plano.codigoPlano = codigo;
    plano.nomePlano = MostraCampo_Txt(
        QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo), QStringLiteral("NOME"));
    m_planos->recarregar();
    DBGrid_Planos->setCurrentIndex(m_planos->index(celula.row(), ModeloPlanosOS::Codigo));
}

void TF_VenOS2::ExcluirParcelaClick()
{
    const int linha = DBGrid_Planos->currentIndex().row();
    if (linha >= 0 && linha < m_planos->rowCount())
        m_planos->removerLinha(linha);
}

void TF_VenOS2::ConcluirClick()
{
    // Brings the fields and the document into line before the order is stored, since F12 can be
    // pressed with the cursor still in a discount.
    atualizarTotais();
    CampoOS foco = CampoOS::Nenhum;
    if (!Concluir_OS(m_doc, plataforma::hoje(), foco)) {
        // The document was handed over for changing, so the plans are redrawn even though the
        // order was refused.
        m_planos->recarregar();
        focar(foco);
        return;
    }
    // The output needs the type, number and key held in the document, so it must run before
    // PreparaParaNovaOS replaces it.
    Saida_OS_Gravada(Identidade_OS(m_doc.tipo, m_doc.numero, m_doc.chave));
    PreparaParaNovaOS();
}

void TF_VenOS2::BtnCodigoBarrasClick()
{
    // Keeps asking for codes until a reading comes back blank, without the bar or without a code
    // after it, so several products can be read in a row.
    for (;;) {
        const QRect area = geometry();
        const QString leitura
            = Le_Codigo_Barras(QStringLiteral("Consultar"), true, area.left() + 3, area.bottom() - 139);
        const int barra = leitura.indexOf(QLatin1Char('|'));
        if (leitura.trimmed().isEmpty() || barra < 0 || leitura.mid(barra + 1).trimmed().isEmpty())
            return;
        // The reading has the form quantity, bar, code: "3|ABC" means three of ABC. A quantity
        // that cannot be read counts as 1.
        const Decimal quantidade = lerNumero(leitura.left(barra).trimmed()).value_or(Decimal(1));
        const std::optional<ItemOS> item = ItemDoCodigoBarrasOS(leitura.mid(barra + 1), quantidade);
        // A code that yields no item changes nothing and the reader opens again.
        if (!item)
            continue;
        // The current line is used if its code is still blank; otherwise the item goes on a new
        // line, so a reading does not overwrite one already filled.
        int linha = DBGrid_Itens->currentIndex().row();
        if (linha < 0 || !m_doc.itens.at(linha).codigo.trimmed().isEmpty())
            linha = m_itens->acrescentarLinha();
        m_itens->alterarLinha(linha, *item);
        DBGrid_Itens->setCurrentIndex(m_itens->index(linha, ModeloItensOS::Codigo));
        Soma_Itens();
    }
}

void TF_VenOS2::saidaTecnico()
{
    const int codigo = C_CodTecnico->text().trimmed().toInt();
    const QString nome = MostraCampo_Txt(
        QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(codigo), QStringLiteral("NOME"));
    // A blank field is accepted and stands for no professional; only a code that was typed and has
    // no name is refused.
    if (!C_CodTecnico->text().trimmed().isEmpty() && nome.isEmpty()) {
        ExibeMsg(QStringLiteral("Profissional não encontrado."), QStringLiteral("ERRO CÓD. FUNCIONÁRIO"), MsgAviso);
        C_NomeTecnico_Item->clear();
        C_CodTecnico->setFocus();
        return;
    }
    C_NomeTecnico_Item->setText(nome);
    // Here the two modes part: a professional for the whole order goes into the document, while
    // one per line goes into the current item below.
    if (!m_doc.tecnicoPorItem) {
        m_doc.tecnico = codigo;
        return;
    }
    const int linha = DBGrid_Itens->currentIndex().row();
    if (linha < 0 || linha >= m_doc.itens.size())
        return;
    ItemOS item = m_doc.itens.at(linha);
    // Works on a copy, and the line changes only if Grava_Tecnico_Item accepts the code.
    if (Grava_Tecnico_Item(item, C_CodTecnico->text(), m_doc.tecnicoPorItem, false))
        m_itens->alterarLinha(linha, item);
}

void TF_VenOS2::BtnGravarClick()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    if (linha >= 0 && linha < m_doc.itens.size()) {
        // Applies the code in the field to the current line as saidaTecnico does, but without its
        // name check, and then returns to the grid.
        ItemOS item = m_doc.itens.at(linha);
        if (Grava_Tecnico_Item(item, C_CodTecnico->text(), m_doc.tecnicoPorItem, true))
            m_itens->alterarLinha(linha, item);
    }
    DBGrid_Itens->setFocus();
}

bool TF_VenOS2::BuscaClienteOS(TIDDocVenda& documento)
{
    // The qualified name is needed: inside the class the plain name finds this member, and the
    // call would recurse without end.
    return ::pellurix::BuscaClienteOS(documento);
}

void TF_VenOS2::AtuObservProduto()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    if (linha < 0 || linha >= m_doc.itens.size())
        return;
    // The code of the current line is looked up in PRODUTOS; a line whose code is not there gets
    // whatever the look-up returns for a missing row.
    const QString codigo = m_doc.itens.at(linha).codigo;
    C_Observ1A->setText(
        MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("OBS1")));
    C_Observ2A->setText(
        MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("OBS2")));
}

void TF_VenOS2::inserirLinhaEmBranco()
{
    // Without a current cell the row is -1, which becomes 0, so the blank line goes to the top.
    const int linha = std::max(0, DBGrid_Itens->currentIndex().row());
    // Tested with the count the grid would have after the insertion, before anything is added.
    if (!CabeMaisUmItemOS(m_itens->rowCount() + 1))
        return;
    m_itens->inserirLinha(linha);
    DBGrid_Itens->setCurrentIndex(m_itens->index(linha, ModeloItensOS::TipoItem));
}

void TF_VenOS2::novoItem()
{
    if (!CabeMaisUmItemOS(m_itens->rowCount() + 1))
        return;
    const int linha = m_itens->acrescentarLinha();
    DBGrid_Itens->setCurrentIndex(m_itens->index(linha, ModeloItensOS::TipoItem));
}

void TF_VenOS2::excluirItem()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    if (linha < 0 || linha >= m_doc.itens.size())
        return;
    if (ExibeMsg(QStringLiteral("Confirma o cancelamento do ítem?"), QStringLiteral("CANCELAR ÍTEM"), MsgPergunta)
        != RespSim)
        return;
    // Read before the removal, because the message needs the value after the line is gone.
    const Decimal unitario = m_doc.itens.at(linha).valorUnitario;
    m_itens->removerLinha(linha);
    Soma_Itens();
    ExibeMsg(QStringLiteral("O ítem no valor de R$ ") + formatarComMascara(unitario, QStringLiteral("###,##0.00"))
            + QStringLiteral(" foi cancelado com sucesso."),
        QStringLiteral("CANCELAMENTO DE ÍTEM"), MsgInformacao);
}

void TF_VenOS2::tracoNoItem()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    if (linha < 0 || linha >= m_doc.itens.size())
        return;
    ItemOS item = m_doc.itens.at(linha);
    // Replaces the description alone with a row of 90 dashes that works as a separator; the other
    // values of the line stay.
    item.descricao = QString(90, QLatin1Char('-'));
    m_itens->alterarLinha(linha, item);
}

void TF_VenOS2::definirBuscaOS(EscolheOS busca)
{
    m_buscaOS = std::move(busca);
}

// A search set through definirBuscaOS takes precedence. Otherwise the client search runs and the
// key of the chosen order, held as text, becomes a number; giving up returns 0, which alterarOS
// takes as nothing chosen.
EscolheOS TF_VenOS2::buscaOS() const
{
    if (m_buscaOS)
        return m_buscaOS;
    return [](const QString&) {
        TIDDocVenda escolhido;
        return ::pellurix::BuscaClienteOS(escolhido) ? escolhido.CHAVE_TABELA.trimmed().toInt() : 0;
    };
}

// Runs the action whose button name it receives. The actions on stored orders get the search as a
// parameter, so one set from outside serves them all; a name that matches nothing just returns the
// focus.
void TF_VenOS2::acaoDoCiclo(const QString& botao)
{
    const EscolheOS busca = buscaOS();
    if (botao == QLatin1String("BtnNovaVenda"))
        novaOS();
    else if (botao == QLatin1String("BtnAlterar"))
        alterarOS();
    else if (botao == QLatin1String("BtnGravarOS"))
        gravarOS();
    else if (botao == QLatin1String("BtnConsultar")) {
        // A successful consultation clears the screen, and with it an order that was being typed.
        if (Consultar_OS(busca))
            PreparaParaNovaOS();
    } else if (botao == QLatin1String("BtnExcluir"))
        Excluir_OS(busca);
    else if (botao == QLatin1String("BtnFecharOS"))
        Fechar_OS(busca);
    else if (botao == QLatin1String("BtnReabrirOS"))
        Reabrir_OS(busca);
    else if (botao == QLatin1String("BtnQuitarOS"))
        Quitar_OS(busca);
    else if (botao == QLatin1String("BtnCancelQuit"))
        Cancelar_Quitacao_OS(busca);
    else if (botao == QLatin1String("BtnContReceb"))
        Contas_Receber_OS();
    else if (botao == QLatin1String("BtnGerenciar_NFCe"))
        Gerenciar_NFCe_OS();
    // Takes the focus off the button so that typing continues in the grid; on another tab the grid
    // is hidden.
    if (PageControl1->currentIndex() == AbaItens)
        DBGrid_Itens->setFocus();
}

void TF_VenOS2::novaOS()
{
    if (!Verifica_Acesso(QStringLiteral("OS_NOVA"), true))
        return;
    // Blank lines do not count, since the screen itself adds one to an empty order and would
    // otherwise ask each time.
    const bool temItens
        = std::any_of(m_doc.itens.begin(), m_doc.itens.end(), [](const ItemOS& i) { return !i.emBranco(); });
    if (temItens
        && ExibeMsg(QStringLiteral("Existe itens na tela que serão cancelados, confirma assim mesmo criar nova O.S. ?"),
               QStringLiteral("CRIAR NOVA O.S."), MsgPergunta)
            != RespSim)
        return;
    PreparaParaNovaOS();
}

void TF_VenOS2::alterarOS()
{
    const int chave = Alterar_OS(buscaOS());
    if (chave == 0)
        return;
    // If the order cannot be recovered for editing, what is on screen remains.
    if (const std::optional<DocumentoOS> documento = Recupera_OS_Para_Edicao(chave))
        carregarOS(*documento);
}

void TF_VenOS2::carregarOS(const DocumentoOS& documento)
{
    // Has to come first: it resets the fields and the document, and would wipe the loaded order if
    // it ran after the assignment.
    PreparaParaNovaOS();
    m_doc = documento;
    m_estado.tipoTela = documento.tipo;
    // Records the loaded client as the last one validated, so the state agrees with the document
    // from the start.
    m_estado.ultimoClienteValidado = documento.cliente.codigo;
    m_itens->recarregar();
    m_planos->recarregar();
    C_CodigoAndamentoOS->setText(QString::number(documento.andamento));
    C_NomeAndamentoOS->setText(MostraCampo_Txt(QStringLiteral("ANDAMENTO_OS"), QStringLiteral("CODIGO"),
        QString::number(documento.andamento), QStringLiteral("NOME")));
    // atualizarTotais reads the discounts back from these fields, so leaving them at 0,00 would
    // erase the stored discounts on the closing tab.
    C_DescPerc->setText(textoValor(documento.descontoPercentual));
    C_DescVr->setText(textoValor(documento.descontoValor));
    mostrarCliente();
    mudarAba(AbaItens);
    Soma_Itens();
}

void TF_VenOS2::gravarOS()
{
    DBGrid_Itens->setFocus(); // commits an open editor
    if (!GravarOS(m_doc))
        return;
    // The screen is emptied before the dialog closes, so it holds a fresh order if it is shown
    // again. A refused save returns earlier with everything in place.
    PreparaParaNovaOS();
    FormularioBase::accept();
}

void TF_VenOS2::consultarAndamento()
{
    Consulta_Andamento_OS(C_CodigoAndamentoOS, C_NomeAndamentoOS);
    // The look-up works on the field, and text set in code does not emit editingFinished, so the
    // document is updated here.
    m_doc.andamento = C_CodigoAndamentoOS->text().trimmed().toInt();
}

void TF_VenOS2::consultarTecnico()
{
    if (!C_CodTecnico->isEnabled())
        return;
    const int linha = DBGrid_Itens->currentIndex().row();
    // A line that already has a professional uses the plain look-up; one without, or no current
    // line, uses the obligatory one.
    const bool temTecnico = linha >= 0 && linha < m_doc.itens.size() && m_doc.itens.at(linha).tecnico > 0;
    const int codigo = temTecnico ? Consulta_Profissional() : Consulta_Profissional_Obrigatoria();
    if (codigo <= 0)
        return;
    C_CodTecnico->setText(QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')));
    // Sends the chosen code through saidaTecnico as if it had been typed, so the name, the
    // document and the line are updated in one place.
    emit C_CodTecnico->editingFinished();
}

bool TF_VenOS2::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    const int aba = PageControl1->currentIndex();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab;
    // Tab counts as Enter inside the grids. An open cell editor is a child of the grid, hence the
    // test for an ancestor as well as for the grid itself.
    if (enter && (focusWidget() == DBGrid_Itens || DBGrid_Itens->isAncestorOf(focusWidget()))) {
        DBGrid_Itens->setFocus(); // commits an open editor
        enterNaGradeItens();
        return true;
    }
    if (enter && (focusWidget() == DBGrid_Planos || DBGrid_Planos->isAncestorOf(focusWidget()))) {
        // As with the items, the focus leaves the editor first so that the typed value reaches the
        // plan before the cursor moves.
        DBGrid_Planos->setFocus();
        enterNaGradePlanos();
        return true;
    }
    switch (tecla) {
    // F12 means go on: to the client, then to the closing, then finish the order.
    case Qt::Key_F12:
        if (aba == AbaItens)
            BtnProsseguirParaCliClick();
        else if (aba == AbaCliente)
            ProsseguirParaFechamentoClick();
        else
            ConcluirClick();
        return true;
    // Esc steps back one tab, and on the first one closes the window, which leads to the question
    // asked in reject.
    case Qt::Key_Escape:
        if (aba == AbaItens)
            close();
        else
            VoltarClick();
        return true;
    case Qt::Key_F7:
        // Goes through click() so that the key does nothing while the button is disabled.
        if (aba == AbaItens)
            BtnCancelarVenda->click();
        else if (aba == AbaCliente)
            BtnCodigoCidadeBClick();
        // On the closing tab the key has no use here and is reported as not handled.
        return aba != AbaFechamento;
    case Qt::Key_F9:
        if (aba == AbaItens)
            consultarAndamento();
        return aba == AbaItens;
    case Qt::Key_F8:
        if (aba == AbaItens)
            AtuObservProduto();
        return aba == AbaItens;
    case Qt::Key_F6:
        // On the items tab it looks up a professional and on the client tab a seller, whose choice
        // is then redrawn with the client data.
        if (aba == AbaItens)
            consultarTecnico();
        else if (aba == AbaCliente && Consulta_Vendedor(false) > 0)
            mostrarCliente();
        return true;
    case Qt::Key_F5:
        if (aba == AbaCliente) {
            // The client data is loaded only when a client was chosen, so giving up keeps the
            // present one.
            const int codigo = Consulta_Cliente(C_CodCliente, nullptr, 0);
            if (codigo > 0)
                CarregaDadosDoClienteParaFormularioPed(codigo);
        }
        return aba == AbaCliente;
    default:
        return false;
    }
}

bool TF_VenOS2::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the arrival of the focus matters here; both branches then pass the event on, so the
    // field still receives it.
    if (evento->type() != QEvent::FocusIn)
        return FormularioBase::eventFilter(objeto, evento);
    if (objeto == C_Troco) {
        atualizarTotais();
    } else if (PageControl1 && PageControl1->widget(AbaCliente)->isAncestorOf(qobject_cast<QWidget*>(objeto))) {
        // Remembers the client code as it was on entering a field of the client tab, so a later
        // change can be noticed. A blank is kept as "0", the value PreparaParaNovaOS also starts
        // from.
        const QString codigo = C_CodCliente->text().trimmed();
        m_clienteAoEntrar = codigo.isEmpty() ? QStringLiteral("0") : codigo;
    }
    return FormularioBase::eventFilter(objeto, evento);
}

// Closing a dialog ends in reject, so Esc on the items tab and the window's own close button both
// pass here; gravarOS leaves through accept and skips the question.
void TF_VenOS2::reject()
{
    // Closing asks as "Cancelar" does; a refusal keeps the screen on the items tab.
    if (!SairOS(m_doc)) {
        mudarAba(AbaItens);
        return;
    }
    FormularioBase::reject();
}

} // namespace pellurix
