/*
 * Searches products as the user types and returns the chosen one, with its price rows on request.
 * Filtra_Produtos gathers the screen's filters into a PedidoConsultaProdutos, and abrirLista keeps
 * that request, runs it and lays out the grid; a click on a column title repeats the kept request
 * in another order. Callers reach the window through ConsultaProdutosRegistrada, which sets its
 * flags, runs it and reads fields after it closes. In the kept form the list and its marks can
 * last from one showing to the next.
 */
#include "registry/products/forms/TF_Cons_Produtos_PC.h"

#include "registry/products/GravacaoProduto.h"
#include "registry/products/forms/FormatoNumerico.h"
#include "registry/products/forms/ModeloProdutosConsulta.h"
#include "registry/products/forms/TF_ProdutoImg.h"
#include "registry/products/forms/TF_Produto_Expresso.h"
#include "shared/consultas/ConsultaProdutosMantida.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/produtos/AjusteRapidoProduto.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// The position in this list is the value of OpcaoConsultaProduto: opcao() casts the index to the
// enum and definirOpcao goes the other way. A legend moved here without the enum would search the
// wrong field.
const char* const kLegendasOpcoes[] = { "Dinâmico - F8", "Nome - F3", "Código - F2", "Fabricante - F11",
    "Pesquisa 1 - F9", "Pesquisa 2 - F10 ", "Cód Barras - F6" };

// Columns of the grid, in order, with their titles; the stock column is the logged branch's.
QList<std::pair<QString, QString>> colunasDaGrade()
{
    // The branch number is padded to two digits, so branch 3 gives the title "Estoq F03".
    return { { QStringLiteral("CODIGO"), QStringLiteral("Código") },
        { QStringLiteral("NOME"), QStringLiteral("Nome do Produto") },
        { QStringLiteral("MEDIDA"), QStringLiteral("Und") },
        { QStringLiteral("PRECO_VENDA"), QStringLiteral("Pço Ven1") },
        { Campo_Estoque_Filial(), QStringLiteral("Estoq F%1").arg(sessao().iCodigoFilial, 2, 10, QLatin1Char('0')) },
        { QStringLiteral("SEPARA_COLUNA_GRID"), QStringLiteral(" ") },
        { QStringLiteral("PESQUISA1"), QStringLiteral("Pesquisa 1") },
        { QStringLiteral("CODIGO_BARRA"), QStringLiteral("Código de Barras") },
        { QStringLiteral("CODIGO_FABRICANTE"), QStringLiteral("Fabricante") },
        { QStringLiteral("ENDERECO"), QStringLiteral("Endereço") },
        { QStringLiteral("PESQUISA2"), QStringLiteral("Pesquisa 2") } };
}

// The grids move back and forth over the rows they show: the query may not be forward-only.
QSqlQuery consultaNavegavel(const ConsultaSql& consulta)
{
    QSqlQuery q(banco());
    // A statement the database refuses leaves as an exception with the driver's text, so callers
    // do not get a query that failed to prepare.
    if (!q.prepare(consulta.sql))
        throw ErroBanco(q.lastError().text());
    executar(q, consulta.valores);
    return q;
}

// Reads a column of the current row, or of the first row when none is current. An empty list or a
// column missing from the statement gives an invalid QVariant, so callers can ask without checking
// first.
QVariant campoDoModelo(const QSqlQueryModel* modelo, const QTableView* grade, const QString& nome)
{
    const int linha = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
    if (linha >= modelo->rowCount())
        return {};
    const int coluna = modelo->record().indexOf(nome);
    return coluna < 0 ? QVariant() : modelo->record(linha).value(coluna);
}

// The look-up as the shared look-up seams see it: opened per use by name, or kept by the order screen.
class ConsultaProdutosRegistrada : public ConsultaProdutosMantida {
public:
    ConsultaProdutosRegistrada() = default;
    // Keeps the address of the caller's list, not a copy. The list must outlive this object, and
    // the window empties it once the removals are applied.
    explicit ConsultaProdutosRegistrada(QStringList& lstProdutosRetirados)
    {
        m_tela.lstProdutosRetirados = &lstProdutosRetirados;
    }

    void ajustar(const QVariantMap& ajustes) override
    {
        // A missing Tag keeps its earlier value, while the two flags below fall back to false. A
        // kept window therefore needs bMantemConsulta passed in each time it is adjusted.
        m_tela.Tag = ajustes.value(QStringLiteral("Tag"), m_tela.Tag).toInt();
        m_tela.bSomenteConsulta = ajustes.value(QStringLiteral("bSomenteConsulta"), false).toBool();
        m_tela.bMantemConsulta = ajustes.value(QStringLiteral("bMantemConsulta"), false).toBool();
    }
    int executar() override { return m_tela.exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar; }
    QVariant campo(const QString& nome) const override
    {
        // The prefix picks the grid: "TabPrecoNOME" reads NOME from the price rows and
        // "TabProdutosConsCODIGO" reads CODIGO from the products. A name with neither prefix is
        // taken as a product column.
        for (const QString& prefixo : { QStringLiteral("TabPreco"), QStringLiteral("TabProdutosCons") })
            if (nome.startsWith(prefixo)) {
                const QString coluna = nome.mid(prefixo.size());
                return prefixo == QLatin1String("TabPreco") ? m_tela.campoPreco(coluna) : m_tela.campoProduto(coluna);
            }
        return m_tela.campoProduto(nome);
    }
    bool precosVisiveis() const override { return m_tela.precosVisiveis(); }
    bool temLinhas() const override { return m_tela.listaComLinhas(); }
    void marcarProduto(const QString& codigo) override { m_tela.marcarProduto(codigo); }

private:
    TF_Cons_Produtos_PC m_tela;
};

} // namespace

TF_Cons_Produtos_PC::TF_Cons_Produtos_PC(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cons_Produtos_PC"), QStringLiteral("CONSULTA"), pai)
    , m_produtos(new ModeloProdutosConsulta(this))
    , m_precos(new QSqlQueryModel(this))
    , tConsulta(new QTimer(this))
    , m_formatoPreco(new FormatoNumerico(false, this))
    , m_formatoEstoque(new FormatoNumerico(true, this))
{
    setWindowTitle(QStringLiteral("F_Cons_Produtos"));
    auto* raiz = new QVBoxLayout(this);

    auto* opcoes = new QGroupBox(QStringLiteral(" Consultar pelo campo "), this);
    opcoes->setObjectName(QStringLiteral("C_OpcoesCampoDePesquisa"));
    opcoes->setToolTip(QStringLiteral("Dinâmico: Pesquisa por Código, Código de Barras, Código Fabricante e Nome."));
    auto* linhaOpcoes = new QHBoxLayout(opcoes);
    for (const char* legenda : kLegendasOpcoes) {
        auto* botao = new QRadioButton(QString::fromUtf8(legenda), opcoes);
        linhaOpcoes->addWidget(botao);
        m_opcoes << botao;
        // clicked comes from the user and not from setChecked, which is why definirOpcao hides the
        // prices and moves the focus itself.
        connect(botao, &QRadioButton::clicked, this, [this] {
            GB_Precos->hide();
            Edit_Consultar_Grid->setFocus();
        });
    }
    m_opcoes.front()->setChecked(true);
    raiz->addWidget(opcoes);

    auto* filtros = new QHBoxLayout;
    cbIniciais = new QCheckBox(QStringLiteral("Ctrl+F6 - Consultar somente pelas iniciais"), this);
    CB_ProdDesativado = new QCheckBox(QStringLiteral("Mostrar Prod. Desativado"), this);
    CB_Estoque = new QComboBox(this);
    CB_Estoque->addItems(
        { QStringLiteral("Prod sem estoq."), QStringLiteral("Prod com estoq."), QStringLiteral("Todos Produtos") });
    CB_Estoque->setCurrentIndex(2);
    CB_Estoque->setToolTip(QStringLiteral("Filtrar Estoque - F5"));
    for (QWidget* w : std::initializer_list<QWidget*> { cbIniciais, CB_ProdDesativado, CB_Estoque })
        filtros->addWidget(w);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar - F7"), this);
    filtros->addWidget(filtrar);
    filtros->addStretch();
    raiz->addLayout(filtros);

    Label1Consultar = new QLabel(this);
    Edit_Consultar_Grid = new QLineEdit(this);
    Label_Nada_Encontrado = new QLabel(this);
    Label1Consultar->setBuddy(Edit_Consultar_Grid); // its "&D" is Alt+D to the search field, not a shown "&"
    raiz->addWidget(Label1Consultar);
    raiz->addWidget(Edit_Consultar_Grid);
    raiz->addWidget(Label_Nada_Encontrado);

    DBGridConsultar = new QTableView(this);
    DBGridConsultar->setModel(m_produtos);
    DBGridConsultar->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridConsultar->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridConsultar->setAlternatingRowColors(true);
    DBGridConsultar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridConsultar->setMinimumHeight(388);
    DBGridConsultar->horizontalHeader()->setSectionsClickable(true);
    connect(DBGridConsultar->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &TF_Cons_Produtos_PC::DBGridConsultarTitleClick);
    raiz->addWidget(DBGridConsultar);

    GB_Precos = new QGroupBox(QStringLiteral("Preços para o produto selecionado"), this);
    auto* caixaPrecos = new QVBoxLayout(GB_Precos);
    DBGridPreco = new QTableView(GB_Precos);
    DBGridPreco->setModel(m_precos);
    DBGridPreco->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridPreco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    caixaPrecos->addWidget(DBGridPreco);
    caixaPrecos->addWidget(new QLabel(QStringLiteral(">>> F4 novamente ou ESC para ocultar preços <<<"), GB_Precos));
    GB_Precos->hide();
    raiz->addWidget(GB_Precos);

    auto* botoes = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("&OK - ENTER"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Stays disabled until abrirLista has rows to choose from.
    BtnOk->setEnabled(false);
    auto* cancelar = new QPushButton(QStringLiteral("Cance&lar ESC"), this);
    auto* precos = new QPushButton(QStringLiteral(" &Preços"), this);
    Btn_ImagemProduto = new QPushButton(QStringLiteral("&Ilustração"), this);
    Btn_ImagemProduto->setObjectName(QStringLiteral("Btn_ImagemProduto"));
    Btn_ImagemProduto->setToolTip(QStringLiteral("Ctr+F4 ou ALT+I - Ilustração"));
    btnNovo = new QPushButton(QStringLiteral("Novo"), this);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnNovo->setToolTip(QStringLiteral("Cadastro Expresso de Produtos"));
    btnQuickAjuste = new QPushButton(QStringLiteral("Quick A&juste"), this);
    btnQuickAjuste->setObjectName(QStringLiteral("btnQuickAjuste"));
    // Offered to users who may adjust the stock one way or the other.
    btnQuickAjuste->setVisible(Ajuste_Rapido_Disponivel()
        && (Verifica_Acesso(QStringLiteral("AJU_SAIDA"), false)
            || Verifica_Acesso(QStringLiteral("AJU_ENTRADA"), false)));
    // Without this a dialog's push buttons can answer Enter as its default button; for these,
    // Enter is left to teclasProprias, which looks at the focus and the list first.
    for (QPushButton* b : { BtnOk, cancelar, precos, Btn_ImagemProduto, btnNovo, btnQuickAjuste }) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    raiz->addLayout(botoes);

    // Each keystroke restarts this single-shot timer, so the search runs once typing has paused
    // for 250 ms and not for each letter.
    tConsulta->setSingleShot(true);
    tConsulta->setInterval(250);
    connect(tConsulta, &QTimer::timeout, this, [this] { Filtra_Produtos(false); });
    tLabel = new QTimer(this);
    tLabel->setInterval(250);
    connect(tLabel, &QTimer::timeout, this, &TF_Cons_Produtos_PC::tLabelTimer);
    connect(Edit_Consultar_Grid, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Text is put in upper case as it is typed. setText sends the cursor to the end, so its
        // place is restored for edits in the middle; it does not emit textEdited, so this handler
        // is not entered again.
        if (texto != texto.toUpper()) {
            const int cursor = Edit_Consultar_Grid->cursorPosition();
            Edit_Consultar_Grid->setText(texto.toUpper());
            Edit_Consultar_Grid->setCursorPosition(cursor);
        }
        tConsulta->start();
    });
    connect(filtrar, &QPushButton::clicked, this, [this] { Filtra_Produtos(true); });
    // activated answers the user's choice, even of the same item, and not setCurrentIndex, so
    // setting the default above starts no search.
    connect(CB_Estoque, &QComboBox::activated, this, [this] { Filtra_Produtos(true); });
    // toggled also fires when code changes the box, so showEvent blocks the signals while it
    // clears it.
    connect(CB_ProdDesativado, &QCheckBox::toggled, this, [this] { Filtra_Produtos(false); });
    connect(cbIniciais, &QCheckBox::toggled, this, [this](bool marcado) {
        QFont fonte = cbIniciais->font();
        fonte.setBold(marcado);
        cbIniciais->setFont(fonte);
        textoDeAjuda();
        // While showEvent restores the stored choice, the font and the help text must follow it,
        // but the explanation is not shown and the value is not written back.
        if (m_restaurandoIniciais)
            return;
        if (marcado)
            ExibeMsg(QStringLiteral(
                         "Essa opção permite a pesquisa pelo nome do produto EXATAMENTE como ele começa,|ou seja, "
                         "por suas palavras INICIAIS, e não PARCIALMENTE.||Por exemplo:|Ao digitar AGUA MINERAL, o "
                         "sistema irá trazer:|AGUA MINERAL 500ML e AGUA MINERAL 1L||Mas NÃO irá trazer:|GARRAFA "
                         "AGUA MINERAL ou AGUA COM GAS MINERAL.||Se você mudar de ideia, basta marcar / desmarcar "
                         "essa opção quando quizer."),
                QStringLiteral("CONSULTA PELAS INICIAIS"), MsgInformacao);
        Grava_Consulta_Iniciais(marcado);
        Edit_Consultar_Grid->setFocus();
    });
    connect(BtnOk, &QPushButton::clicked, this, &TF_Cons_Produtos_PC::BtnOkClick);
    connect(cancelar, &QPushButton::clicked, this, &TF_Cons_Produtos_PC::BtnCancelarClick);
    connect(precos, &QPushButton::clicked, this, &TF_Cons_Produtos_PC::AtualizaPreco);
    connect(Btn_ImagemProduto, &QPushButton::clicked, this, &TF_Cons_Produtos_PC::Btn_ImagemProdutoClick);
    connect(btnNovo, &QPushButton::clicked, this, [this] {
        TF_Produto_Expresso expresso(this);
        expresso.exec();
    });
    connect(btnQuickAjuste, &QPushButton::clicked, this, [this] {
        if (m_produtos->rowCount() == 0)
            return;
        // The search is repeated after an adjustment that reports success, so that the grid shows
        // the new stock.
        if (Abre_Ajuste_Rapido_Produto(campoProduto(QStringLiteral("CODIGO")).toString()))
            Filtra_Produtos(false);
    });
    connect(DBGridConsultar, &QTableView::doubleClicked, this, &TF_Cons_Produtos_PC::BtnOkClick);
    connect(DBGridPreco, &QTableView::doubleClicked, this, &TF_Cons_Produtos_PC::BtnOkClick);
    resize(980, 720);
}

TF_Cons_Produtos_PC::~TF_Cons_Produtos_PC() = default;

OpcaoConsultaProduto TF_Cons_Produtos_PC::opcao() const
{
    for (int i = 0; i < m_opcoes.size(); ++i)
        if (m_opcoes[i]->isChecked())
            return static_cast<OpcaoConsultaProduto>(i);
    return OpcaoConsultaProduto::Dinamico;
}

void TF_Cons_Produtos_PC::definirOpcao(OpcaoConsultaProduto o)
{
    // setChecked does not emit clicked, so the steps of the button's handler are repeated here.
    m_opcoes[static_cast<int>(o)]->setChecked(true);
    GB_Precos->hide();
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_Produtos_PC::pararPisca()
{
    tLabel->stop();
    tLabel->setInterval(250);
    // The blinking may stop while the label is hidden, so it is made visible again.
    Label1Consultar->setVisible(true);
}

// Drives the blinking warning that Filtra_Produtos starts when a search by initials finds nothing.
// A later search that succeeds ends it at the next tick and restores the help text; otherwise it
// ends by itself after the closing pause.
void TF_Cons_Produtos_PC::tLabelTimer()
{
    // Recognises a successful search by the text Filtra_Produtos writes, so the two literals must
    // stay equal.
    if (Label_Nada_Encontrado->text() == QLatin1String("Produto encontrado!")) {
        pararPisca();
        textoDeAjuda();
        return;
    }
    if (m_piscaConcluido) {
        pararPisca();
        return;
    }
    Label1Consultar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label1Consultar->setText(QStringLiteral("ATENÇÃO: A opção \"Consultar somente pelas iniciais\" está MARCADA. "
                                            "Desmarque caso necessário."));
    Label1Consultar->setVisible(!Label1Consultar->isVisible());
    // 260 ms at the first tick, 1 ms less at each, a pause of 1.2 s when back at 250.
    const int intervalo = m_piscando ? tLabel->interval() - 1 : 260;
    // From here the interval counts down: the ticks set 260, 259 and so on to 251, the eleventh
    // reaches 250 and sets the pause, and the twelfth stops the timer.
    m_piscando = true;
    if (intervalo <= 250) {
        m_piscaConcluido = true;
        tLabel->setInterval(1200);
    } else {
        tLabel->setInterval(intervalo);
    }
}

void TF_Cons_Produtos_PC::textoDeAjuda()
{
    // Replacing the whole style sheet also removes the red and bold left by the warning.
    Label1Consultar->setStyleSheet(QStringLiteral("color: black;"));
    Label1Consultar->setText(cbIniciais->isChecked()
            ? QStringLiteral("&Digite as iniciais do nome, ex: CERVEJA ou código a pesquisar.")
            : QStringLiteral("&Digite parcialmente, ex: CERV GELAD ou código a pesquisar."));
}

void TF_Cons_Produtos_PC::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    Label_Nada_Encontrado->clear();
    // Set around setChecked because toggled fires inside that call; left on, it would stop the
    // user's own choice from being saved.
    m_restaurandoIniciais = true;
    cbIniciais->setChecked(Le_Consulta_Iniciais());
    m_restaurandoIniciais = false;
    textoDeAjuda();
    CB_ProdDesativado->blockSignals(true);
    CB_ProdDesativado->setChecked(false);
    CB_ProdDesativado->blockSignals(false);
    GB_Precos->hide();
    // The list is kept when the caller asked for it and a search was already made. The first
    // showing has no request yet, so it starts empty even with bMantemConsulta set.
    const bool manterLista = bMantemConsulta && m_pedido.has_value();
    if (!manterLista) {
        m_opcoes.front()->setChecked(true);
        m_produtos->clear();
        // With no request kept, a click on a column title notes the order but runs no query.
        m_pedido.reset();
        BtnOk->setEnabled(false);
    } else {
        // Products removed from the order since the last showing lose their mark before the user
        // sees the list again.
        desmarcarRetirados();
    }
    // The old text stays but is selected, so the first key typed replaces it.
    if (!Edit_Consultar_Grid->text().trimmed().isEmpty())
        Edit_Consultar_Grid->selectAll();
    if (!manterLista && Lista_Produtos_Ao_Abrir())
        Filtra_Produtos(true);
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_Produtos_PC::desmarcarRetirados()
{
    // With no rows loaded the removals stay in the caller's list and are taken up at a later
    // showing.
    if (!lstProdutosRetirados || lstProdutosRetirados->isEmpty() || m_produtos->rowCount() == 0)
        return;
    // Strips the bar at each end: "|123|" has five characters, and three taken from position 1
    // give "123".
    for (const QString& linha : std::as_const(*lstProdutosRetirados)) // "|code|"
        m_produtos->desmarcar(linha.mid(1, linha.size() - 2));
    // Emptied so that a product added and marked again later is not unmarked by an old removal.
    lstProdutosRetirados->clear();
}

void TF_Cons_Produtos_PC::marcarProduto(const QString& codigo)
{
    m_produtos->marcar(codigo);
}

bool TF_Cons_Produtos_PC::produtoMarcado(const QString& codigo) const
{
    return m_produtos->marcado(codigo);
}

bool TF_Cons_Produtos_PC::listaComLinhas() const
{
    return m_produtos->rowCount() > 0;
}

// Runs a request and selects the first row. novaBusca tells a new search, which drops the marks,
// from a reorder of the same list, which keeps them. The result is false when the request produced
// no statement to run, which differs from a statement that found no rows.
bool TF_Cons_Produtos_PC::abrirLista(const PedidoConsultaProdutos& pedido, bool novaBusca)
{
    // Kept before the query runs, because a title click repeats this request and showEvent tests
    // it to decide whether there is a list to keep.
    m_pedido = pedido;
    if (novaBusca)
        m_produtos->limparMarcas();
    const ConsultaSql consulta = Monta_Consulta_Produtos(pedido);
    if (consulta.vazia) {
        m_produtos->clear();
    } else {
        m_produtos->setQuery(consultaNavegavel(consulta));
        // The layout depends on the columns of the statement just set, and this call also tells
        // the model which stock column to colour.
        ajustarColunas();
        if (m_produtos->rowCount() > 0)
            DBGridConsultar->selectRow(0);
    }
    BtnOk->setEnabled(m_produtos->rowCount() > 0);
    return !consulta.vazia;
}

void TF_Cons_Produtos_PC::DBGridConsultarTitleClick(int coluna)
{
    // The section number is the logical one, so it matches the record although ajustarColunas
    // moved the columns on screen. The order is kept with the option in force and also goes into
    // later searches.
    m_ordem = OrdemConsultaProdutos { m_produtos->record().fieldName(coluna), opcao() };
    if (!m_pedido)
        return;
    PedidoConsultaProdutos pedido = *m_pedido;
    pedido.ordem = m_ordem;
    // The user keeps the product he stood on.
    const QString atual = campoProduto(QStringLiteral("CODIGO")).toString();
    // The current code had to be read before this call, which replaces the rows and selects the
    // first one. False keeps the marks.
    abrirLista(pedido, false);
    // linhaDoCodigo may load further rows to find the product; when it is no longer listed, the
    // first row stays selected.
    if (const int linha = m_produtos->linhaDoCodigo(atual); linha >= 0)
        DBGridConsultar->selectRow(linha);
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_Produtos_PC::Btn_ImagemProdutoClick()
{
    if (m_produtos->rowCount() > 0)
        Mostra_Ilustracao_Produto(campoProduto(QStringLiteral("IMAGEM_PRODUTO")).toString(), this);
    Edit_Consultar_Grid->setFocus();
}

void TF_Cons_Produtos_PC::ajustarColunas()
{
    const QSqlRecord registro = m_produtos->record();
    QHeaderView* cabecalho = DBGridConsultar->horizontalHeader();
    // Everything is hidden first, so columns such as IMAGEM_PRODUTO or CODIGO_FILIAL can be read
    // by campoProduto without appearing in the grid.
    for (int i = 0; i < registro.count(); ++i)
        DBGridConsultar->setColumnHidden(i, true);
    int posicao = 0;
    for (const auto& [campo, titulo] : colunasDaGrade()) {
        const int coluna = registro.indexOf(campo);
        // A column the statement lacks is skipped without using up a position, so the shown ones
        // stay side by side.
        if (coluna < 0)
            continue;
        DBGridConsultar->setColumnHidden(coluna, false);
        m_produtos->setHeaderData(coluna, Qt::Horizontal, titulo);
        // Moves the column on screen only; its logical index stays that of the record, which the
        // widths and delegates below rely on.
        cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
    }
    DBGridConsultar->setColumnWidth(registro.indexOf(QStringLiteral("NOME")), 360);
    DBGridConsultar->setItemDelegateForColumn(registro.indexOf(QStringLiteral("PRECO_VENDA")), m_formatoPreco);
    DBGridConsultar->setItemDelegateForColumn(registro.indexOf(Campo_Estoque_Filial()), m_formatoEstoque);
    m_produtos->definirCampoEstoque(Campo_Estoque_Filial());
}

// Runs a search from the current state of the screen and tells the outcome. Typing passes false
// and the explicit commands pass true in qualquerTamanho, which goes into the request for
// Monta_Consulta_Produtos to weigh. An empty field that lists products clears the outcome label,
// while an empty field that lists none still reports nothing found.
void TF_Cons_Produtos_PC::Filtra_Produtos(bool qualquerTamanho)
{
    // The open prices belong to the product of the old list.
    GB_Precos->hide();
    PedidoConsultaProdutos pedido;
    pedido.opcao = opcao();
    pedido.texto = Edit_Consultar_Grid->text();
    pedido.iniciais = cbIniciais->isChecked();
    pedido.mostrarDesativados = CB_ProdDesativado->isChecked();
    pedido.estoque = static_cast<FiltroEstoque>(CB_Estoque->currentIndex());
    pedido.qualquerTamanho = qualquerTamanho;
    pedido.ordem = m_ordem;
    // The whole list shown for an empty search found nothing in particular: no "found" is told then.
    if (!abrirLista(pedido, true) || (pedido.texto.trimmed().isEmpty() && m_produtos->rowCount() > 0)) {
        Label_Nada_Encontrado->clear();
    } else if (m_produtos->rowCount() > 0) {
        Label_Nada_Encontrado->setStyleSheet(QStringLiteral("color: navy;"));
        // tLabelTimer compares this exact text to stop the warning, so change both together.
        Label_Nada_Encontrado->setText(QStringLiteral("Produto encontrado!"));
        textoDeAjuda();
    } else {
        Label_Nada_Encontrado->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        Label_Nada_Encontrado->setText(QStringLiteral("Nada encontrado!"));
        // The initials option is a likely reason for an empty result, so the user is reminded of
        // it.
        if (cbIniciais->isChecked()) {
            Label1Consultar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
            Label1Consultar->setText(
                QStringLiteral("ATENÇÃO: A opção \"Consultar somente pelas iniciais\" está MARCADA. "
                               "Desmarque caso necessário."));
            // Both flags go back so that tLabelTimer starts its countdown at 260 again; a finished
            // flag left set would stop the warning at its first tick.
            m_piscando = m_piscaConcluido = false;
            tLabel->setInterval(250);
            tLabel->start();
        }
    }
    if (isVisible())
        Edit_Consultar_Grid->setFocus();
}

void TF_Cons_Produtos_PC::AtualizaPreco()
{
    // The rows are read when the box opens. If it is already open, the call just moves the focus
    // into it.
    if (!GB_Precos->isVisible()) {
        const QString codigo = campoProduto(QStringLiteral("CODIGO")).toString();
        const ConsultaSql consulta = Consulta_Precos_Produto(codigo);
        m_precos->setQuery(consultaNavegavel(consulta));
        if (m_precos->rowCount() == 0) {
            ExibeMsg(QStringLiteral("Nada encontrado com este produto!"), QStringLiteral("TAB. DE PREÇOS"), MsgErro);
        } else {
            const QSqlRecord r = m_precos->record();
            // Only the group's name and the price are shown; the other columns stay in the record,
            // where campoPreco can read them.
            for (int i = 0; i < r.count(); ++i)
                DBGridPreco->setColumnHidden(
                    i, r.fieldName(i) != QLatin1String("NOME") && r.fieldName(i) != QLatin1String("PRECO_VENDA"));
            m_precos->setHeaderData(
                r.indexOf(QStringLiteral("NOME")), Qt::Horizontal, QStringLiteral("Grupo de Preço"));
            m_precos->setHeaderData(
                r.indexOf(QStringLiteral("PRECO_VENDA")), Qt::Horizontal, QStringLiteral("Preço de Venda"));
            QHeaderView* cabecalho = DBGridPreco->horizontalHeader();
            cabecalho->moveSection(cabecalho->visualIndex(r.indexOf(QStringLiteral("NOME"))), 0);
            DBGridPreco->setItemDelegateForColumn(r.indexOf(QStringLiteral("PRECO_VENDA")), m_formatoPreco);
            DBGridPreco->setColumnWidth(r.indexOf(QStringLiteral("NOME")), 240);
            // A current row makes the arrow keys and Enter work at once in the price grid.
            DBGridPreco->selectRow(0);
            GB_Precos->show();
        }
    }
    // Tested again because a product without prices leaves the box closed, and the focus then
    // returns to the search field.
    if (GB_Precos->isVisible())
        DBGridPreco->setFocus();
    else
        Edit_Consultar_Grid->setFocus();
}

QVariant TF_Cons_Produtos_PC::campoProduto(const QString& nome) const
{
    return campoDoModelo(m_produtos, DBGridConsultar, nome);
}

QVariant TF_Cons_Produtos_PC::campoPreco(const QString& nome) const
{
    return campoDoModelo(m_precos, DBGridPreco, nome);
}

bool TF_Cons_Produtos_PC::precosVisiveis() const
{
    // Asked after the window closed too: the box's own state, not the hidden window's.
    return GB_Precos->isVisibleTo(this);
}

void TF_Cons_Produtos_PC::BtnOkClick()
{
    if (m_produtos->rowCount() == 0)
        return;
    // With Tag 99 a row whose CODIGO_FILIAL is null is refused with a message and the window stays
    // open for another choice. Other callers receive such a product.
    if (Tag == 99 && campoProduto(QStringLiteral("CODIGO_FILIAL")).isNull()) {
        ExibeMsg(Mensagem_Produto_Sem_Tributacao(), Titulo_Produto_Sem_Tributacao(), MsgErro);
        return;
    }
    // The models keep their rows and current row after closing, so the caller reads the chosen
    // product and price through campo().
    accept();
}

void TF_Cons_Produtos_PC::BtnCancelarClick()
{
    // The first cancel closes the price box and the next one leaves the window.
    if (GB_Precos->isVisible()) {
        // campoPreco reads this grid even when it is hidden, so a price the user moved to and then
        // gave up does not remain the current one.
        DBGridPreco->selectRow(0);
        GB_Precos->hide();
        Edit_Consultar_Grid->setFocus();
        return;
    }
    reject();
}

// Handles the window's keys before their usual use and returns true for those it consumed. The
// order of the tests matters: the Ctrl combinations with Enter, F6 and F4 come before the plain
// keys, which have other meanings.
bool TF_Cons_Produtos_PC::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    // F6 is left out because the barcode option also clears the search field, and it has its own
    // branch below.
    static const QHash<int, OpcaoConsultaProduto> teclasOpcao { { Qt::Key_F2, OpcaoConsultaProduto::Codigo },
        { Qt::Key_F3, OpcaoConsultaProduto::Nome }, { Qt::Key_F11, OpcaoConsultaProduto::Fabricante },
        { Qt::Key_F8, OpcaoConsultaProduto::Dinamico }, { Qt::Key_F9, OpcaoConsultaProduto::Pesquisa1 },
        { Qt::Key_F10, OpcaoConsultaProduto::Pesquisa2 } };
    if (tecla == Qt::Key_Escape) {
        BtnCancelarClick();
        return true;
    }
    if ((ctrl && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) || (ctrl && tecla == Qt::Key_Space)
        || tecla == Qt::Key_F7) {
        // Ctrl+Enter takes the product when choosing is allowed and there are rows, and otherwise
        // searches. Ctrl+Space and F7 search in either case.
        if (tecla != Qt::Key_Space && tecla != Qt::Key_F7 && !bSomenteConsulta && m_produtos->rowCount() > 0)
            BtnOkClick();
        else
            Filtra_Produtos(true);
        return true;
    }
    if (ctrl && tecla == Qt::Key_F6) {
        cbIniciais->toggle();
        return true;
    }
    if (ctrl && tecla == Qt::Key_F4) {
        Btn_ImagemProdutoClick();
        return true;
    }
    if (!ctrl && teclasOpcao.contains(tecla)) {
        definirOpcao(teclasOpcao.value(tecla));
        return true;
    }
    if (!ctrl && tecla == Qt::Key_F6) {
        definirOpcao(OpcaoConsultaProduto::CodigoBarras);
        Edit_Consultar_Grid->clear();
        return true;
    }
    if (!ctrl && tecla == Qt::Key_F4) {
        // F4 first opens the prices or moves into them; pressed again inside the price grid, it
        // confirms the choice.
        if (GB_Precos->isVisible() && DBGridPreco->hasFocus())
            BtnOkClick();
        else
            AtualizaPreco();
        return true;
    }
    if (!ctrl && tecla == Qt::Key_F5) {
        CB_Estoque->setFocus();
        CB_Estoque->showPopup();
        return true;
    }
    // Enter chooses from the search field or the price grid. With the focus elsewhere, in
    // look-only use or with an empty list, it is not consumed here.
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !bSomenteConsulta
        && (Edit_Consultar_Grid->hasFocus() || DBGridPreco->hasFocus()) && m_produtos->rowCount() > 0) {
        BtnOkClick();
        return true;
    }
    // The arrows move through the list while the focus stays in the search field. With the price
    // box open they are left to the price grid.
    if ((tecla == Qt::Key_Down || tecla == Qt::Key_Up) && !GB_Precos->isVisible() && m_produtos->rowCount() > 0) {
        const int atual = DBGridConsultar->currentIndex().isValid() ? DBGridConsultar->currentIndex().row() : 0;
        // The clamp keeps the selection on the loaded rows: with 5 rows, Down on row 4 stays at 4,
        // and Up on row 0 stays at 0.
        DBGridConsultar->selectRow(std::clamp(atual + (tecla == Qt::Key_Down ? 1 : -1), 0, m_produtos->rowCount() - 1));
        return true;
    }
    return false;
}

void registrarConsultaProdutos()
{
    // Opened by name, each use gets a new window with no removed-products list, so
    // desmarcarRetirados does nothing in it.
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_Produtos_PC"), [] { return std::make_unique<ConsultaProdutosRegistrada>(); });
    // The order screen's variant is tied to its list of removed products. The list passes through
    // by reference up to the window's pointer, so a copy made on the way would break the
    // unmarking.
    definirConsultaProdutosMantida([](QStringList& lstProdutosRetirados) -> std::unique_ptr<ConsultaProdutosMantida> {
        return std::make_unique<ConsultaProdutosRegistrada>(lstProdutosRetirados);
    });
}

} // namespace pellurix
