/*
 * Builds the sales-turnover report dialog and adapts one set of controls to the kind of report
 * asked for. The constructor turns the kind's text into m_tipo, then lays out the code ranges,
 * then the option groups, and last lets preparaTipo show, hide, disable and fill them; that order
 * matters because preparaTipo uses the widgets the two builders create. After that signals drive
 * the screen: leaving a code box refreshes its name, Enter or the row's button leads to the
 * look-up, and for the product kind the layout list and the grouping option keep each other in
 * step.
 */
#include "reports/turnover/forms/TF_DI_GiroDeVendas_Tela.h"

#include "platform/Relogio.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/turnover/SaidaGiro.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix::relatorios {

using financeiro::novoBotao;
using financeiro::novoEdit;
using financeiro::seletor;

namespace {

// One range row as plain text, turned into widgets by montaFaixas. The captions are read as UTF-8
// and may carry accents, while the row letter is read as Latin-1 and should stay plain ASCII.
struct LinhaFaixaGiro {
    const char* letra;
    const char* rotuloInicial;
    const char* rotuloFinal;
    const char* inicial;
    const char* final;
    const char* nomeInicial;
    const char* nomeFinal;
    const char* tabela;
    const char* consulta;
    const char* prefixoCampos;
    const char* colunaCodigo;
    bool todos; // an empty code's name reads "Todos"
    // True where the code box may hold several codes parted by commas, as for sellers and
    // branches. A text with a comma then skips the name look-up instead of being searched as one
    // code.
    bool lista;
    // True where the code must be a whole number before a query is made. Products are the one row
    // with false, so their code goes to the look-up as typed.
    bool inteiro;
};

// The order must match the enum Faixa, because montaFaixas appends one row per entry and the rest
// of the class indexes faixas by enumerator: the eighth entry, H), is faixas[7], which is Filial.
// Adding or moving a row means changing the enum too. Rows C) and I) read the same table through
// different look-up screens, and the key column is not the same everywhere (CODIGO_CLIENTE,
// CODIGO_PLANO).
const LinhaFaixaGiro kLinhasFaixaGiro[] = {
    { "A)", "Produto inicial", "Produto final", "C_Produto", "C_ProdutoFinal", "C_NomeProduto", "C_NomeProdutoFinal",
        "PRODUTOS", "TF_Cons_Produtos_PC", "TabProdutosCons", "CODIGO", true, false, false },
    { "B)", "Cliente inicial", "Cliente final", "C_Cliente", "C_ClienteFinal", "C_NomeCliente", "C_NomeClienteFinal",
        "CLIENTES", "TF_Cons_Clientes", "TabClientesCons", "CODIGO_CLIENTE", true, false, true },
    { "C)", "Vendedor inicial", "Vendedor final", "C_Vendedor", "C_VendedorFinal", "C_NomeVendedor",
        "C_NomeVendedorFinal", "FUNCIONA", "TF_Cons_Funcionarios", "TabFuncionaCons", "CODIGO", true, true, true },
    { "D)", "Gr de cli inicial", "Gr de cli final", "C_GrupoCli", "C_GrupoCliFinal", "C_NomeGrupoCli",
        "C_NomeGrupoCliFinal", "GR_CLI", "TF_Cons_GruposDeClientes", "TabGr_CliCons", "CODIGO", true, false, true },
    { "E)", "Gr de prod inicial", "Gr de prod final", "C_Grupo", "C_GrupoFinal", "C_NomeGrupo", "C_NomeGrupoFinal",
        "GR_PROD", "TF_Cons_GruposDeProdutos", "TabGr_ProdCons", "CODIGO", true, false, true },
    { "F)", "Sub-Gr Prod inicial", "Sub-Gr Prod final", "C_SubGrupo", "C_SubGrupoFinal", "C_NomeSubGrupo",
        "C_NomeSubGrupoFinal", "SUBG_PR", "TF_Cons_SubGruposDeProd", "TabSubG_PrCons", "CODIGO", true, false, true },
    { "G)", "Fornec. inicial", "Fornec. final", "C_For", "C_ForFinal", "C_NomeFor", "C_NomeForFinal", "FORNECE",
        "TF_Cons_Fornece", "TabForneceCons", "CODIGO", true, false, true },
    { "H)", "Filial inicial", "Filial final", "C_FilialIni", "C_FilialFim", "C_NomeFilialIni", "C_NomeFilialFim",
        "FILIAIS", "TF_Cons_Filiais", "TabFiliaisCons", "CODIGO", false, true, true },
    { "I)", "Entregador inicial", "Entregador final", "E_C_Entregador", "C_EntregadorFinal", "C_NomeEntregador",
        "C_NomeEntregadorFinal", "FUNCIONA", "TF_Cons_Entregador", "TabEntregador", "CODIGO", false, false, true },
    { "J)", "Plano Pgto. inicial", "Plano Pgto. final", "C_Pgto_inicial", "C_PlanoPgtoFim", "C_NomePlanoPgto",
        "C_NomePlanoFim", "PLANOS_PG", "TF_Cons_PlanosDePagamentos", "TabPlanos_PgCons", "CODIGO_PLANO", false, false,
        true },
};

// A null dica leaves the box without a tooltip. The parent owns the box, so the pointers kept in
// the members must not be deleted by hand.
QCheckBox* caixaGiro(const char* nome, const char* legenda, const char* dica, bool marcada, QWidget* pai)
{
    auto* c = new QCheckBox(QString::fromUtf8(legenda), pai);
    c->setObjectName(QString::fromLatin1(nome));
    if (dica)
        c->setToolTip(QString::fromUtf8(dica));
    c->setChecked(marcada);
    return c;
}

// Starts on the first item. The callers connect their handlers afterwards, so this first choice
// does not reach them.
QComboBox* listaGiro(const char* nome, const QStringList& itens, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    c->setCurrentIndex(0);
    return c;
}

} // namespace

// Switches the code boxes with their buttons apart from the captions, so (false, true) blocks
// input but keeps the captions in normal colour. The name boxes are left alone; callers that want
// them greyed do it themselves. The casts give the braced lists one element type, which the loops
// need.
void FaixaGiro::habilita(bool codigos, bool rotulos)
{
    for (QWidget* w : { static_cast<QWidget*>(inicial), static_cast<QWidget*>(botaoInicial),
             static_cast<QWidget*>(final), static_cast<QWidget*>(botaoFinal) })
        w->setEnabled(codigos);
    for (QWidget* w : { static_cast<QWidget*>(rotuloInicial), static_cast<QWidget*>(rotuloFinal) })
        w->setEnabled(rotulos);
}

// m_tipo is computed from m_tipoTexto, so m_tipoTexto must stay declared before it in the class:
// members are initialised in declaration order. The text is kept as received, blanks included, and
// is what TipoRelatorio returns; only the conversion to the kind works on the trimmed copy.
TF_DI_GiroDeVendas_Tela::TF_DI_GiroDeVendas_Tela(const QString& tipoRelatorio, const QString& titulo, QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_GiroDeVendas_Tela"), titulo.isEmpty() ? QStringLiteral("Giro de Vendas") : titulo,
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , m_tipoTexto(tipoRelatorio.trimmed().isEmpty() ? QStringLiteral("PRODUTO") : tipoRelatorio)
    , m_tipo(tipoGiroDoTexto(m_tipoTexto.trimmed()))
{
    LB_AtalhoPesquisa
        = new QLabel(QStringLiteral("Filtros de relacionamentos    -    F5 para abrir a pesquisa"), this);
    LB_AtalhoPesquisa->setObjectName(QStringLiteral("LB_AtalhoPesquisa"));
    // Hidden until a code box gets the focus: eventFilter shows it, and finishing the edit in a
    // row other than the branch hides it again.
    LB_AtalhoPesquisa->hide();
    filtros->addWidget(LB_AtalhoPesquisa, 0, 0, 1, 4);
    auto* GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grade = new QGridLayout(GroupBox1);
    montaFaixas(grade);
    filtros->addWidget(GroupBox1, 1, 0, 1, 4);
    montaOpcoes();
    // Must follow both builders, since it uses the rows in faixas and the option controls without
    // testing for null.
    preparaTipo();

    // Export, preview, print and close, in the order of the screen's buttons.
    adicionaBotoes(QStringLiteral("Visualizar"), QStringLiteral("Imprimir F12"), {}, {}, QStringLiteral("Fechar ESC"));
    BtnVisualizar->setObjectName(QStringLiteral("b_Visualizar"));
    BT_ModoGrafico->setObjectName(QStringLiteral("Btn_Visualizar_Imprimir"));
    // Takes the last item of the dialog's layout as the button row, so it has to run right after
    // adicionaBotoes, before anything else is added below. The cast is not checked at run time:
    // the row must really be a horizontal layout.
    auto* linhaBotoes = static_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout());
    btnExpExcel = new QPushButton(QStringLiteral("Exp. Excel"), this);
    // The object names do not follow the member names. A search by name finds the spreadsheet
    // button as "btnEnviarEmail" and the PDF button as "SpeedButton1".
    btnExpExcel->setObjectName(QStringLiteral("btnEnviarEmail"));
    btnExpPDF = new QPushButton(QStringLiteral("Exp. PDF"), this);
    btnExpPDF->setObjectName(QStringLiteral("SpeedButton1"));
    // Both go in at position 0, so the one inserted last ends up leftmost: Excel, then PDF, then
    // the buttons that were already there.
    linhaBotoes->insertWidget(0, btnExpPDF);
    linhaBotoes->insertWidget(0, btnExpExcel);
    connect(btnExpExcel, &QPushButton::clicked, this, [this] { ExportarGiro(QStringLiteral("ExcelFile")); });
    connect(btnExpPDF, &QPushButton::clicked, this, [this] { ExportarGiro(QStringLiteral("PDFFile")); });
    // Only Esc is a key of this screen; F12 is part of a caption.
    teclasDeSaida = false;
}

// Works in two passes: the first creates the widgets and fills faixas, the second connects the
// signals. The handlers capture the row's index and read faixas[i] when they run; a reference to
// the local f, or to an element while the list still grows, would be left dangling.
void TF_DI_GiroDeVendas_Tela::montaFaixas(QGridLayout* grade)
{
    int linha = 0;
    for (const LinhaFaixaGiro& l : kLinhasFaixaGiro) {
        FaixaGiro f;
        f.definicao = seletor(l.tabela, l.consulta, l.prefixoCampos, l.colunaCodigo);
        f.nomeVazio = l.todos ? FiltroGiroDeVendas::todos() : QString();
        f.aceitaLista = l.lista;
        f.codigoInteiro = l.inteiro;
        f.rotuloInicial = new QLabel(QLatin1String(l.letra) + QLatin1Char(' ') + QString::fromUtf8(l.rotuloInicial), this);
        f.rotuloFinal = new QLabel(QString::fromUtf8(l.rotuloFinal), this);
        f.inicial = novoEdit(l.inicial, this);
        f.final = novoEdit(l.final, this);
        f.nomeInicial = novoEdit(l.nomeInicial, this);
        f.nomeFinal = novoEdit(l.nomeFinal, this);
        f.botaoInicial = novoBotao("BtnInicial", this);
        f.botaoFinal = novoBotao("BtnFinal", this);
        // Replaces the common name given at creation by one derived from the code box, such as
        // "Btn_C_Produto", so that each button can be told apart by name.
        f.botaoInicial->setObjectName(QStringLiteral("Btn_") + f.inicial->objectName());
        f.botaoFinal->setObjectName(QStringLiteral("Btn_") + f.final->objectName());
        // Fills nine columns per row: caption, code, button and name in 0 to 3, the arrow in 4,
        // and the same four for the final code in 5 to 8. The stretch set on columns 3 and 8 below
        // gives spare width to the name boxes, so inserting a widget here means moving those
        // numbers.
        int coluna = 0;
        for (QWidget* w : { static_cast<QWidget*>(f.rotuloInicial), static_cast<QWidget*>(f.inicial),
                 static_cast<QWidget*>(f.botaoInicial), static_cast<QWidget*>(f.nomeInicial),
                 static_cast<QWidget*>(new QLabel(QStringLiteral("→"), this)), static_cast<QWidget*>(f.rotuloFinal),
                 static_cast<QWidget*>(f.final), static_cast<QWidget*>(f.botaoFinal),
                 static_cast<QWidget*>(f.nomeFinal) })
            grade->addWidget(w, linha, coluna++);
        for (QLineEdit* codigo : { f.inicial, f.final }) {
            codigo->setToolTip(QStringLiteral("Clique aqui e pressione F5 para abrir pesquisa"));
            codigo->setMaximumWidth(90);
            // Lets eventFilter see the focus entering the code box, which is what brings up the F5
            // hint.
            codigo->installEventFilter(this);
        }
        for (QLineEdit* nome : { f.nomeInicial, f.nomeFinal }) {
            nome->setReadOnly(true);
            // The name is filled by the program, so Tab passes over it and goes on to the next
            // code.
            nome->setFocusPolicy(Qt::NoFocus);
            nome->setMinimumWidth(150);
        }
        for (QPushButton* botao : { f.botaoInicial, f.botaoFinal }) {
            botao->setToolTip(QStringLiteral("Clique aqui para abrir pesquisa"));
            // Without focus of its own the button does not take it from the code box when clicked,
            // so the click itself does not set off editingFinished and its name query before the
            // look-up opens.
            botao->setFocusPolicy(Qt::NoFocus);
            botao->setFixedWidth(28);
        }
        faixas << f;
        ++linha;
    }
    grade->setColumnStretch(3, 1);
    grade->setColumnStretch(8, 1);
    // Loops by index because the index, not the element, is what the handlers keep.
    for (int i = 0; i < faixas.size(); ++i) {
        FaixaGiro& f = faixas[i];
        const bool filial = i == Filial;
        const auto liga = [this, i, filial](QLineEdit* codigo, QLineEdit* nome, QPushButton* botao) {
            // editingFinished comes on Enter as well as on leaving the box, but not from setText.
            // Code that fills a code box itself must therefore set the name too, as preparaTipo
            // does.
            connect(codigo, &QLineEdit::editingFinished, this, [this, i, codigo, nome, filial] {
                saiDaFaixa(faixas[i], codigo, nome);
                if (!filial)
                    LB_AtalhoPesquisa->hide();
            });
            connect(botao, &QPushButton::clicked, this,
                [this, i, codigo, nome] { abreConsulta(codigo, nome, faixas[i].definicao); });
            aoEnterNoCampo(codigo, [this, i, codigo, nome] { enterNaFaixa(faixas[i], codigo, nome); });
        };
        liga(f.inicial, f.nomeInicial, f.botaoInicial);
        liga(f.final, f.nomeFinal, f.botaoFinal);
    }
    // While the initial branch holds a list the final branch has no meaning.
    connect(faixas[Filial].inicial, &QLineEdit::textChanged, this,
        [this](const QString& texto) { faixas[Filial].final->setEnabled(!texto.contains(QLatin1Char(','))); });
}

// Only shows the hint; it does not consume the event. The base class gets each event afterwards
// and its answer is returned, so its own handling goes on as before.
bool TF_DI_GiroDeVendas_Tela::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(objeto))
        LB_AtalhoPesquisa->show();
    return TelaRelatorio::eventFilter(objeto, evento);
}

namespace {

// The code's name, without a query for a code that cannot be one (a list, or not a whole number).
QString nomeDaFaixa(const FaixaGiro& f, const QString& codigo)
{
    const QString texto = codigo.trimmed();
    if (texto.isEmpty() || (f.aceitaLista && texto.contains(QLatin1Char(','))))
        return f.nomeVazio;
    // A client code such as "12a" gets an empty name here and no query is made.
    if (f.codigoInteiro && !Codigo_Inteiro(texto))
        return {};
    return MostraCampo_Txt(f.definicao.tabela, f.definicao.colunaCodigo, texto, f.definicao.colunaNome);
}

} // namespace

// Changes the name box alone. The code stays as typed, even when no name belongs to it.
void TF_DI_GiroDeVendas_Tela::saiDaFaixa(const FaixaGiro& faixa, QLineEdit* codigo, QLineEdit* nome)
{
    nome->setText(nomeDaFaixa(faixa, codigo->text()));
}

void TF_DI_GiroDeVendas_Tela::enterNaFaixa(const FaixaGiro& faixa, QLineEdit* codigo, QLineEdit* nome)
{
    const QString texto = codigo->text().trimmed();
    const bool achou = !texto.isEmpty() && !(faixa.aceitaLista && texto.contains(QLatin1Char(',')))
        && !nomeDaFaixa(faixa, texto).isEmpty();
    if (!achou)
        abreConsulta(codigo, nome, faixa.definicao);
}

// Creates the controls of all kinds at once, so the members are never null afterwards, and leaves
// it to preparaTipo to choose what is seen. While building, the kind matters just for the choices
// of RgOrder; the handlers connected here test m_tipo again when they run.
void TF_DI_GiroDeVendas_Tela::montaOpcoes()
{
    gbTipoDoc = new QGroupBox(QStringLiteral(" Tipo de Documento "), this);
    gbTipoDoc->setObjectName(QStringLiteral("gbTipoDoc"));
    gbTipoDoc->setFocusPolicy(Qt::StrongFocus);
    auto* tipos = new QVBoxLayout(gbTipoDoc);
    cbVendas = caixaGiro("CB_TipoDoc_Vendas", "Vendas Produtos", "Marque para constar as Vendas de Produtos (Tela Pedidos)",
        true, gbTipoDoc);
    cbNFSe = caixaGiro("CB_TipoDoc_NFSe", "NFS-e", "Marque para constar as Prestações de Serviços (NFS-e)", false, gbTipoDoc);
    cbOrcamentos = caixaGiro("CB_TipoDoc_Orca", "Orçamentos", "Marque para constar os Orçamentos", false, gbTipoDoc);
    cbNFe = caixaGiro("CB_TipoDoc_NFe", "NF-e", "Marque para constar as NF-e's", false, gbTipoDoc);
    cbNFCe = caixaGiro("CB_TipoDoc_NFCe", "NFC-e", "Marque para constar as NFC-e's", false, gbTipoDoc);
    for (QCheckBox* c : { cbVendas, cbNFSe, cbOrcamentos, cbNFe, cbNFCe })
        tipos->addWidget(c);
    filtros->addWidget(gbTipoDoc, 2, 0);

    gbStatus = new QGroupBox(QStringLiteral(" Status de Quitação "), this);
    gbStatus->setObjectName(QStringLiteral("gbStatus"));
    gbStatus->setFocusPolicy(Qt::StrongFocus);
    auto* status = new QVBoxLayout(gbStatus);
    cbQuitadas = caixaGiro(
        "CB_Status_Quitadas", "Vendas de Prod./O.S. Quitadas", "Marque para mostrar Vendas Quitadas", true, gbStatus);
    cbFechadas = caixaGiro(
        "CB_Status_Fechadas", "Vendas de Prod./O.S. Fechadas", "Marque para mostrar Vendas Fechadas", true, gbStatus);
    status->addWidget(cbQuitadas);
    status->addWidget(cbFechadas);
    // Stays hidden except for the plan kind, for which preparaTipo shows it.
    CB_Status = listaGiro("CB_Status",
        { QStringLiteral("Vendas de Ped./O.S. quitadas"), QStringLiteral("Vendas de O.S. fechadas"),
            QStringLiteral("Todas as vendas") },
        gbStatus);
    CB_Status->hide();
    status->addWidget(CB_Status);
    filtros->addWidget(gbStatus, 2, 1);

    GB_Filtros = new QGroupBox(QStringLiteral(" &Filtros do relatório "), this);
    GB_Filtros->setObjectName(QStringLiteral("GB_Filtros"));
    GB_Filtros->setFocusPolicy(Qt::StrongFocus);
    auto* gerais = new QGridLayout(GB_Filtros);
    LB_TipoDeData = new QLabel(QStringLiteral("Vendas emitidas em"), GB_Filtros);
    C_DataIni = novoEdit("C_DataIni", GB_Filtros, QStringLiteral("99/99/9999;_"));
    C_DataFim = novoEdit("C_DataFim", GB_Filtros, QStringLiteral("99/99/9999;_"));
    CB_TipoDeData = listaGiro(
        "CB_TipoDeData", { QStringLiteral("Data de emissão da venda"), QStringLiteral("Data de quitação da venda") }, GB_Filtros);
    CB_Andamento = listaGiro("CB_Andamento",
        { QStringLiteral("Todas as Vendas"), QStringLiteral("Entregue"), QStringLiteral("Não Entregue") }, GB_Filtros);
    // The blank first item makes the index equal to the shift number: index 0 is no shift and
    // index 7 is "07". Putting another item before the numbers would break that match.
    QStringList turnos { QString() };
    for (int i = 1; i <= 99; ++i)
        turnos << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    C_Turno = listaGiro("C_Turno", turnos, GB_Filtros);
    gerais->addWidget(LB_TipoDeData, 0, 0);
    gerais->addWidget(C_DataIni, 0, 1);
    gerais->addWidget(new QLabel(QStringLiteral("a"), GB_Filtros), 0, 2);
    gerais->addWidget(C_DataFim, 0, 3);
    gerais->addWidget(new QLabel(QStringLiteral("Tipo de data"), GB_Filtros), 1, 0);
    gerais->addWidget(CB_TipoDeData, 1, 1, 1, 3);
    gerais->addWidget(new QLabel(QStringLiteral("Andamento"), GB_Filtros), 2, 0);
    gerais->addWidget(CB_Andamento, 2, 1, 1, 3);
    gerais->addWidget(new QLabel(QStringLiteral("Turno"), GB_Filtros), 3, 0);
    gerais->addWidget(C_Turno, 3, 1);
    filtros->addWidget(GB_Filtros, 2, 2);
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return Valida_Data(data->text(), false); });
    connect(CB_TipoDeData, &QComboBox::activated, this, [this](int indice) {
        LB_TipoDeData->setText(indice == 0 ? QStringLiteral("Vendas emitidas em") : QStringLiteral("Vendas quitadas em"));
    });
    // currentIndexChanged also fires when the program changes the index, so the 2 set by
    // preparaTipo passes through here. For the plan kind the screen thus opens with the date type
    // on emission and locked; choosing index 0, the settled sales, unlocks it. Any other status
    // forces the emission date again.
    connect(CB_Status, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (m_tipo != TipoGiro::Plano)
            return;
        if (indice != 0)
            CB_TipoDeData->setCurrentIndex(0);
        CB_TipoDeData->setEnabled(indice == 0);
    });

    auto* opcoes = new QVBoxLayout;
    C_SeparadorLinhas = caixaGiro("C_SeparadorLinhas", "&Separador de linhas", nullptr, true, this);
    RGVenBxCusto = new GrupoOpcoes(QStringLiteral("RGVenBxCusto"), QStringLiteral(" &Ordem do Relatório "),
        { QStringLiteral("Descrição Produto"), QStringLiteral("Código Produto") }, this);
    GB_VisualizarColunas = new QGroupBox(QStringLiteral(" &Imprimir colunas "), this);
    GB_VisualizarColunas->setObjectName(QStringLiteral("GB_VisualizarColunas"));
    auto* colunas = new QVBoxLayout(GB_VisualizarColunas);
    cbTotalCusto = caixaGiro("CB_Col_TotalCusto", "Total Custo", nullptr, true, GB_VisualizarColunas);
    cbMargemLucro = caixaGiro("CB_Col_MargemLucro", "Margem Lucro - %", nullptr, true, GB_VisualizarColunas);
    cbLucro = caixaGiro("CB_Col_Lucro", "Lucro - R$", nullptr, true, GB_VisualizarColunas);
    cbEstoqueAtual = caixaGiro("CB_Col_EstoqueAtual", "Estoque Atual", nullptr, true, GB_VisualizarColunas);
    for (QCheckBox* c : { cbTotalCusto, cbMargemLucro, cbLucro, cbEstoqueAtual })
        colunas->addWidget(c);
    // The same index means different things by kind: 1 is "Alfabética" in the client ranking but
    // "Valor da Venda" in the others, and 3 exists for products alone. Whoever reads RgOrder's
    // index has to look at m_tipo as well.
    const QStringList ordens = m_tipo == TipoGiro::CliRank
        ? QStringList { QStringLiteral("Valor Venda"), QStringLiteral("Alfabética") }
        : m_tipo == TipoGiro::Produto
        ? QStringList { QStringLiteral("Alfabética"), QStringLiteral("Valor da Venda"), QStringLiteral("Lucro"),
              QStringLiteral("Qtde decrescente") }
        : QStringList { QStringLiteral("Alfabética"), QStringLiteral("Valor da Venda"), QStringLiteral("Lucro") };
    RgOrder = new GrupoOpcoes(QStringLiteral("RgOrder"), QStringLiteral(" &Ordem do relátorio "), ordens, this);
    RgGroup = new GrupoOpcoes(
        QStringLiteral("RgGroup"), QStringLiteral("Agrupar por"), { QStringLiteral("Não agrupar"), QStringLiteral("Grupo") }, this);
    rgTipoOrdem = new GrupoOpcoes(QStringLiteral("rgTipoOrdem"), QStringLiteral(" &Tipo de Ordem "),
        { QStringLiteral("Crescente"), QStringLiteral("Decrescente") }, this);
    CB_SubRelatProdNaoVend
        = caixaGiro("CB_SubRelatProdNaoVend", "Mostrar &sub-relatatório de produtos não vendidos", nullptr, false, this);
    LB_MostrarCusto = new QLabel(QStringLiteral("Mostrar &custo"), this);
    C_MostrarCusto = listaGiro("C_MostrarCusto", { QStringLiteral("Preço de custo"), QStringLiteral("Custo médio") }, this);
    LB_MostrarCusto->setBuddy(C_MostrarCusto);
    Label15 = new QLabel(
        QStringLiteral("Atenção ! Além dos pedidos de venda, será incluso também todas O.S. Fechadas do período."), this);
    Label15->setObjectName(QStringLiteral("Label15"));
    for (QWidget* w : { static_cast<QWidget*>(C_SeparadorLinhas), static_cast<QWidget*>(RGVenBxCusto),
             static_cast<QWidget*>(GB_VisualizarColunas), static_cast<QWidget*>(RgOrder), static_cast<QWidget*>(RgGroup),
             static_cast<QWidget*>(rgTipoOrdem), static_cast<QWidget*>(CB_SubRelatProdNaoVend),
             static_cast<QWidget*>(LB_MostrarCusto), static_cast<QWidget*>(C_MostrarCusto) })
        opcoes->addWidget(w);
    filtros->addLayout(opcoes, 2, 3);
    filtros->addWidget(Label15, 3, 0, 1, 4);
    // Starts with the groups that depend on the kind out of sight; preparaTipo shows those that
    // apply.
    for (QWidget* w : { static_cast<QWidget*>(RGVenBxCusto), static_cast<QWidget*>(GB_VisualizarColunas),
             static_cast<QWidget*>(RgOrder), static_cast<QWidget*>(RgGroup), static_cast<QWidget*>(rgTipoOrdem),
             static_cast<QWidget*>(LB_MostrarCusto) })
        w->hide();
    // In the client ranking, picking the alphabetical order also switches the direction to
    // ascending. Going back to the sale value leaves the direction as it stands.
    RgOrder->aoEscolher = [this] {
        if (m_tipo == TipoGiro::CliRank && RgOrder->indice() == 1)
            rgTipoOrdem->escolhe(0);
    };
    RgGroup->aoEscolher = [this] { escolheAgrupamento(); };
    // activated is emitted for the user's choice and not for setCurrentIndex, so the layout set by
    // escolheAgrupamento does not come back through this handler.
    connect(CB_NomeRelatorio, &QComboBox::activated, this, [this] { escolheModelo(); });

    gbNFSe = new QGroupBox(QStringLiteral(" &Filtros do relatório "), this);
    gbNFSe->setObjectName(QStringLiteral("gbNFSe"));
    auto* nfse = new QGridLayout(gbNFSe);
    cbNFSeTipoData = listaGiro("cbNFSeTipoData",
        { QStringLiteral("Data Criação da NF (Data RPS)"), QStringLiteral("Data Emissão da NF (Validação)"),
            QStringLiteral("Data Competência da NF") },
        gbNFSe);
    cbNFSeTipoData->setToolTip(QStringLiteral("Tipo de Data a Filtrar\nData Criação: Data em que a NFS-e foi inserida no "
                                              "sistema (Data RPS)\nData Emissão: Data de Validação da NFS-e na SEFAZ\nData "
                                              "Competência: Data informada relativa ao mês de competência do serviço"));
    edNFSeDtIni = novoEdit("edNFSeDtIni", gbNFSe, QStringLiteral("99/99/9999;_"));
    edNFSeDtFim = novoEdit("edNFSeDtFim", gbNFSe, QStringLiteral("99/99/9999;_"));
    for (QLineEdit* data : { edNFSeDtIni, edNFSeDtFim })
        data->setToolTip(QStringLiteral("Intervalo de Data a Filtar\n(Escolha o Tipo de Data acima)"));
    // The first three choices repeat the date types of cbNFSeTipoData in the same order. The
    // handler at the end of this method copies the index from one list to the other, so the two
    // must be changed together.
    cbNFSeOrdenacao = listaGiro("cbNFSeOrdenacao",
        { QStringLiteral("Data Criação da NF (Data RPS)"), QStringLiteral("Data Emissão da NF (Validação)"),
            QStringLiteral("Data Competência da NF"), QStringLiteral("Vendedor"), QStringLiteral("Cliente"),
            QStringLiteral("Serviço"), QStringLiteral("Status") },
        gbNFSe);
    edServ = novoEdit("edServ", gbNFSe);
    // textEdited is not emitted by setText, so the conversion to capitals does not call itself.
    // setText moves the cursor to the end; without restoring it, typing in the middle of a word
    // would jump after each letter.
    connect(edServ, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = edServ->cursorPosition();
        edServ->setText(texto.toUpper());
        edServ->setCursorPosition(cursor);
    });
    gbNFSeStatus = new QGroupBox(QStringLiteral(" Status "), gbNFSe);
    gbNFSeStatus->setObjectName(QStringLiteral("gbNFSeStatus"));
    gbNFSeStatus->setFocusPolicy(Qt::StrongFocus);
    auto* statusNFSe = new QHBoxLayout(gbNFSeStatus);
    cbValidadas = caixaGiro("cbNFSeValidadas", "Validadas", nullptr, false, gbNFSeStatus);
    cbCanceladas = caixaGiro("cbNFSeCanceladas", "Canceladas", nullptr, false, gbNFSeStatus);
    cbPendentes = caixaGiro("cbNFSePendentes", "Pendentes", nullptr, false, gbNFSeStatus);
    for (QCheckBox* c : { cbValidadas, cbCanceladas, cbPendentes })
        statusNFSe->addWidget(c);
    nfse->addWidget(new QLabel(QStringLiteral("Tipo de Data:"), gbNFSe), 0, 0);
    nfse->addWidget(cbNFSeTipoData, 0, 1, 1, 3);
    nfse->addWidget(new QLabel(QStringLiteral("Intervalo de Data:"), gbNFSe), 1, 0);
    nfse->addWidget(edNFSeDtIni, 1, 1);
    nfse->addWidget(new QLabel(QStringLiteral("a"), gbNFSe), 1, 2);
    nfse->addWidget(edNFSeDtFim, 1, 3);
    nfse->addWidget(new QLabel(QStringLiteral("Ordenação:"), gbNFSe), 2, 0);
    nfse->addWidget(cbNFSeOrdenacao, 2, 1, 1, 3);
    nfse->addWidget(new QLabel(QStringLiteral("Desc. Serv. Contém:"), gbNFSe), 3, 0);
    nfse->addWidget(edServ, 3, 1, 1, 3);
    nfse->addWidget(gbNFSeStatus, 4, 0, 1, 4);
    filtros->addWidget(gbNFSe, 4, 0, 1, 4);
    gbNFSe->hide();
    for (QLineEdit* data : { edNFSeDtIni, edNFSeDtFim })
        validarAoEnter(data, [data] { return Valida_Data(data->text(), false); });
    aoEnterNoCampo(edNFSeDtIni, [this] { edNFSeDtFim->setFocus(); });
    aoEnterNoCampo(edNFSeDtFim, [this] { edNFSeDtIni->setFocus(); });
    // The ordering follows the date type while it is itself a date: with ordering 0, choosing date
    // type 2 makes the ordering 2. Orderings 3 to 6, such as "Cliente", were chosen for something
    // else and are kept.
    connect(cbNFSeTipoData, &QComboBox::activated, this, [this](int indice) {
        if (cbNFSeOrdenacao->currentIndex() >= 0 && cbNFSeOrdenacao->currentIndex() <= 2)
            cbNFSeOrdenacao->setCurrentIndex(indice);
    });
}

// Sets the common defaults, then what the kind changes, then the starting codes. It expects
// freshly built controls: much of what a kind hides or disables is not turned back on here, so it
// is not a way to change the kind of an open screen.
void TF_DI_GiroDeVendas_Tela::preparaTipo()
{
    // The kind's preparation first, then the codes, as the screen is shown.
    CB_Status->setCurrentIndex(2);
    // The below-cost kind has its own ordering group, which takes the place of RgOrder. The switch
    // further down may still hide either of them.
    const bool abaixoDoCusto = m_tipo == TipoGiro::VenBxCusto;
    RGVenBxCusto->setVisible(abaixoDoCusto);
    RgOrder->setVisible(!abaixoDoCusto);
    // The range runs from 30 days ago to today, so on 31 March it starts on 1 March, 31 calendar
    // days counting both ends.
    const QDate hoje = plataforma::hoje();
    // Four-digit years: "dd/mm/yy" in a ten-character mask was read back as year 00yy.
    C_DataIni->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    CB_SubRelatProdNaoVend->hide();
    C_MostrarCusto->hide();
    LB_MostrarCusto->hide();
    // The rows that describe the product. The plan kind greys them fully, while the seller kind
    // keeps their captions enabled. The name boxes are disabled one by one because habilita does
    // not touch them.
    const QList<Faixa> doProduto { Produto, Grupo, SubGrupo, Fornecedor };
    if (m_tipo == TipoGiro::Plano)
        for (Faixa f : doProduto) {
            faixas[f].habilita(false, false);
            faixas[f].nomeInicial->setEnabled(false);
            faixas[f].nomeFinal->setEnabled(false);
        }
    // May be null for a kind without an output entry. The layout list then stays empty, and so
    // does m_modeloPadrao.
    const SaidaDoTipoGiro* saida = Saida_Do_Tipo_Giro(m_tipo);
    CB_NomeRelatorio->clear();
    if (saida)
        listaLayouts(QLatin1String(saida->prefixoModelo));
    // Read right after the layouts are listed, before anyone can choose another.
    // escolheAgrupamento returns to this name when grouping is turned off.
    m_modeloPadrao = CB_NomeRelatorio->currentText();

    switch (m_tipo) {
    case TipoGiro::Vendedor:
        for (Faixa f : doProduto) {
            faixas[f].habilita(false, true);
            faixas[f].nomeInicial->setEnabled(false);
            faixas[f].nomeFinal->setEnabled(false);
        }
        break;
    case TipoGiro::Produto:
        GB_VisualizarColunas->show();
        RgOrder->show();
        for (QWidget* w : { static_cast<QWidget*>(CB_SubRelatProdNaoVend), static_cast<QWidget*>(C_MostrarCusto),
                 static_cast<QWidget*>(LB_MostrarCusto), static_cast<QWidget*>(RgGroup) })
            w->show();
        break;
    case TipoGiro::Plano:
        CB_Status->show();
        break;
    case TipoGiro::Grupo:
    case TipoGiro::GrupoCli:
        // The group stays in view, but its choice cannot be changed by the user.
        RgOrder->setEnabled(false);
        break;
    case TipoGiro::CliRank:
        // Opens the ranking by sale value and, with the direction set below to "Decrescente", from
        // the largest sale down.
        RgOrder->escolhe(0);
        for (QWidget* w : { static_cast<QWidget*>(RGVenBxCusto), static_cast<QWidget*>(C_SeparadorLinhas),
                 static_cast<QWidget*>(RgGroup), static_cast<QWidget*>(GB_VisualizarColunas) })
            w->hide();
        rgTipoOrdem->show();
        rgTipoOrdem->escolhe(1);
        break;
    case TipoGiro::NFSe:
        // The service-invoice kind swaps the usual filter groups for gbNFSe. Client, seller and
        // branch remain as usable ranges; the other rows lose their boxes and keep their captions.
        for (QWidget* w : { static_cast<QWidget*>(RgOrder), static_cast<QWidget*>(RgGroup),
                 static_cast<QWidget*>(RGVenBxCusto), static_cast<QWidget*>(GB_VisualizarColunas),
                 static_cast<QWidget*>(gbTipoDoc), static_cast<QWidget*>(gbStatus), static_cast<QWidget*>(GB_Filtros),
                 static_cast<QWidget*>(C_SeparadorLinhas), static_cast<QWidget*>(Label15) })
            w->hide();
        for (Faixa f : { Produto, Grupo, SubGrupo, Fornecedor, Entregador, PlanoPgto, GrupoCli })
            faixas[f].habilita(false, true);
        gbNFSe->show();
        // The dates come from the ordinary boxes, hidden for this kind, so those must have been
        // filled before the switch.
        edNFSeDtIni->setText(C_DataIni->text());
        edNFSeDtFim->setText(C_DataFim->text());
        cbValidadas->setChecked(true);
        cbPendentes->setChecked(true);
        cbNFSeTipoData->setCurrentIndex(0);
        edNFSeDtIni->setFocus();
        LB_AtalhoPesquisa->show();
        break;
    default:
        break;
    }

    for (Faixa f : { Produto, Cliente, Vendedor, GrupoCli, Grupo, SubGrupo, Fornecedor }) {
        faixas[f].inicial->clear();
        faixas[f].final->clear();
        faixas[f].nomeInicial->setText(FiltroGiroDeVendas::todos());
        faixas[f].nomeFinal->setText(FiltroGiroDeVendas::todos());
    }
    FaixaGiro& filial = faixas[Filial];
    // Both ends start on the session's branch. The name is looked up once and copied to the final
    // box, which saves a second query.
    filial.inicial->setText(QString::number(sessao().iCodigoFilial));
    filial.final->setText(filial.inicial->text());
    filial.nomeInicial->setText(nomeDaFaixa(filial, filial.inicial->text()));
    filial.nomeFinal->setText(filial.nomeInicial->text());
    if (saida)
        filial.habilita(true, true);
    filial.nomeInicial->setEnabled(false);
    filial.nomeFinal->setEnabled(false);
    // For these two rows an empty code has an empty name, in line with their entries in
    // kLinhasFaixaGiro.
    for (Faixa f : { Entregador, PlanoPgto }) {
        faixas[f].inicial->clear();
        faixas[f].final->clear();
        faixas[f].nomeInicial->clear();
        faixas[f].nomeFinal->clear();
    }
    // The payment-plan range is never offered: the plan report sums every plan.
    faixas[PlanoPgto].habilita(false, true);
    // Service invoices can be added to the sales in the seller kind alone, where the box starts
    // checked. Elsewhere it is cleared and locked.
    cbNFSe->setChecked(m_tipo == TipoGiro::Vendedor);
    cbNFSe->setEnabled(m_tipo == TipoGiro::Vendedor);
}

// Carries the grouping option over to the layout list, for products only. The grouped layout is
// the kind's prefix plus "_grupo", matched without regard to case as in escolheModelo; without
// grouping the default layout returns. A name that is not listed gives -1, which leaves no layout
// selected. The kind's output entry is used without a null test, so products must have one.
void TF_DI_GiroDeVendas_Tela::escolheAgrupamento()
{
    if (m_tipo != TipoGiro::Produto || m_sincronizando)
        return;
    // Raised while one control is changed on behalf of the other, so that the opposite handler
    // returns at once instead of answering back.
    m_sincronizando = true;
    const QString agrupado = QLatin1String(Saida_Do_Tipo_Giro(m_tipo)->prefixoModelo) + QStringLiteral("_grupo");
    CB_NomeRelatorio->setCurrentIndex(
        CB_NomeRelatorio->findText(RgGroup->indice() == 1 ? agrupado : m_modeloPadrao, Qt::MatchFixedString));
    m_sincronizando = false;
}

// The opposite direction of escolheAgrupamento: a layout picked by hand sets the grouping option
// to match.
void TF_DI_GiroDeVendas_Tela::escolheModelo()
{
    if (m_tipo != TipoGiro::Produto || m_sincronizando)
        return;
    const bool agrupado = CB_NomeRelatorio->currentText().compare(
                              QLatin1String(Saida_Do_Tipo_Giro(m_tipo)->prefixoModelo) + QStringLiteral("_grupo"),
                              Qt::CaseInsensitive)
        == 0;
    // The user has already picked the grouped layout, so the flag keeps escolheAgrupamento from
    // setting the list again while the option follows.
    if (agrupado) {
        m_sincronizando = true;
        RgGroup->escolhe(1);
        m_sincronizando = false;
    } else if (RgGroup->indice() == 1) {
        RgGroup->escolhe(0);
    }
}

} // namespace pellurix::relatorios
