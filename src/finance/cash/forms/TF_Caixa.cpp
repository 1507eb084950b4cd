/*
 * Builds the cash-register screen, loads one register day into it and keeps its buttons in step
 * with whether that day is open. The constructor lays out fields, grid and buttons with no day
 * chosen; the first show asks for one, and usarDia stores it in m_dia. From then on
 * btnAtualizarClick turns the filters gathered by parametros into m_demonstrativo, which the grid,
 * the totals and carregarLinha read by row number. m_aberto holds the open or closed state and
 * aplicarAberto spreads it over the buttons, so it has to run after each change of m_aberto.
 * Shortcut keys and buttons lead to the same click methods.
 */
#include "finance/cash/forms/TF_Caixa.h"

#include "finance/cash/forms/TF_Ab_Caixa.h"
#include "finance/cash/forms/ImpressaoFechamento.h"
#include "finance/cash/forms/TF_DataReferenciaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/datas/Datas.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace pellurix {

namespace {
// The parent owns the box, so nobody deletes it by hand. Fields that show a derived value, such as
// a name or a movement number, are created read-only; the editable ones are switched later by
// camposEditaveis.
QLineEdit* campo(QWidget* pai, const QString& nome, bool somenteLeitura = false)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setReadOnly(somenteLeitura);
    return c;
}

// The static lives inside the function, so it is built on first use and can be set before a screen
// exists. It is one value shared by all instances of the screen, and it stays an empty
// std::function until definirFuncoesExternas fills it.
std::function<bool(const QString&)>& funcoesExternasCaixa()
{
    static std::function<bool(const QString&)> funcoes;
    return funcoes;
}
} // namespace

// Replaces whatever function was set before. Passing an empty one turns the "Contas" button into a
// no-op, because its handler tests the function before calling it.
void TF_Caixa::definirFuncoesExternas(std::function<bool(const QString&)> funcoes)
{
    funcoesExternasCaixa() = std::move(funcoes);
}

// The order matters: montarTela creates the fields and the grid layout, montarBotoes hangs its
// panel on that layout, and the lines after them touch widgets made by both. The per-operator rule
// is read once here, so a change to it shows when the screen is next created. Save, cancel and
// delete start disabled because no movement is loaded yet.
TF_Caixa::TF_Caixa(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Caixa"), QStringLiteral("CADASTRO"), pai)
{
    Verifica_Conexao_Form();
    setWindowTitle(QStringLiteral("Movimento de caixa (F_Caixa)"));
    m_porOperador = RegrasCaixa::ler().porOperador;
    montarTela();
    montarBotoes();
    EdOperador->setVisible(m_porOperador);
    limparCampos();
    camposEditaveis(false);
    BtnGravar->setEnabled(false);
    BtnCancelar->setEnabled(false);
    BtnExcluir->setEnabled(false);
}

TF_Caixa::~TF_Caixa() = default;

// Grid rows from top to bottom: 0 register day and period, 1 view options, 2 statement, 3 totals,
// 4 movement fields. Column 1 of row 4 is left free for the button panel that montarBotoes adds.
void TF_Caixa::montarTela()
{
    auto* grade = new QGridLayout(this);
    auto* topo = new QHBoxLayout;
    EdDataCaixa = campo(this, QStringLiteral("EdDataCaixa"), true);
    EdTurnoCaixa = campo(this, QStringLiteral("EdTurnoCaixa"), true);
    EdDeptoCaixa = campo(this, QStringLiteral("EdDeptoCaixa"), true);
    EdOperador = campo(this, QStringLiteral("EdOperador"), true);
    MEdDataInicial = campo(this, QStringLiteral("MEdDataInicial"));
    MEdDataFinal = campo(this, QStringLiteral("MEdDataFinal"));
    for (QLineEdit* d : { MEdDataInicial, MEdDataFinal })
        Definir_Mascara(d, QStringLiteral("99/99/9999;_"));
    LbSituacao = new QLabel(this);
    LbSituacao->setObjectName(QStringLiteral("LbSituacao"));
    topo->addWidget(new QLabel(QStringLiteral("Data Caixa"), this));
    topo->addWidget(EdDataCaixa);
    topo->addWidget(new QLabel(QStringLiteral("Turno Caixa"), this));
    topo->addWidget(EdTurnoCaixa);
    topo->addWidget(new QLabel(QStringLiteral("Depto. Caixa"), this));
    topo->addWidget(EdDeptoCaixa);
    topo->addWidget(EdOperador);
    topo->addWidget(LbSituacao);
    topo->addWidget(new QLabel(QStringLiteral("Período"), this));
    topo->addWidget(MEdDataInicial);
    topo->addWidget(MEdDataFinal);
    grade->addLayout(topo, 0, 0, 1, 2);

    auto* mostrar = new QGroupBox(QStringLiteral("Mostrar:"), this);
    auto* linhaMostrar = new QHBoxLayout(mostrar);
    rMostrarCaixa = new QRadioButton(QStringLiteral("Caixa"), mostrar);
    rMostrarExtra = new QRadioButton(QStringLiteral("Extra Caixa"), mostrar);
    rMostrarTodos = new QRadioButton(QStringLiteral("Todos"), mostrar);
    // Checked before the toggled signal is connected, so building the screen does not ask for a
    // statement.
    rMostrarCaixa->setChecked(true);
    for (QRadioButton* r : { rMostrarCaixa, rMostrarExtra, rMostrarTodos }) {
        linhaMostrar->addWidget(r);
        // Choosing another option emits toggled twice, once for the button switched off and once
        // for the one switched on. Testing marcado keeps it to one rebuild per choice.
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                btnAtualizarClick();
        });
    }
    ChkCaixaDetalhado = new QCheckBox(QStringLiteral("Caixa Detalhado"), this);
    ChkCaixaDetalhado->setObjectName(QStringLiteral("ChkCaixaDetalhado"));
    connect(ChkCaixaDetalhado, &QCheckBox::toggled, this, &TF_Caixa::btnAtualizarClick);
    CbEmitindoRelatFechamento = new QCheckBox(this);
    CbEmitindoRelatFechamento->setObjectName(QStringLiteral("CbEmitindoRelatFechamento"));
    CbEmitindoRelatFechamento->hide();
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(mostrar);
    opcoes->addWidget(ChkCaixaDetalhado);
    grade->addLayout(opcoes, 1, 0, 1, 2);

    Grid = new QTableWidget(0, 4, this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setHorizontalHeaderLabels({ QStringLiteral("Descrição - Histórico"), QStringLiteral("Movimento"),
        QStringLiteral("Entrada"), QStringLiteral("Saída") });
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Follows the current cell rather than clicks, so moving with the arrow keys loads the line as
    // well. btnAtualizarClick blocks this signal while it refills the grid.
    connect(Grid, &QTableWidget::currentCellChanged, this, &TF_Caixa::carregarLinha);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (Grid->currentRow() >= 0 && m_demonstrativo.linhas.value(Grid->currentRow()).id > 0) {
            EdValor->setFocus();
            BtnGravar->setEnabled(true);
            BtnCancelar->setEnabled(true);
        }
    });
    grade->addWidget(Grid, 2, 0, 1, 2);

    auto* totais = new QHBoxLayout;
    LbEntradas = new QLabel(this);
    LbSaidas = new QLabel(this);
    LbSaldo = new QLabel(this);
    LbEntradas->setObjectName(QStringLiteral("LbEntradas"));
    LbSaidas->setObjectName(QStringLiteral("LbSaidas"));
    LbSaldo->setObjectName(QStringLiteral("LbSaldo"));
    for (QLabel* l : { LbEntradas, LbSaidas, LbSaldo })
        totais->addWidget(l);
    grade->addLayout(totais, 3, 0, 1, 2);

    auto* edicao = new QGridLayout;
    EdNrLcto = campo(this, QStringLiteral("EdNrLcto"), true);
    EdConta = campo(this, QStringLiteral("EdConta"));
    EdNomeConta = campo(this, QStringLiteral("EdNomeConta"), true);
    EdFilial = campo(this, QStringLiteral("EdFilial"));
    EdNomeFilial = campo(this, QStringLiteral("EdNomeFilial"), true);
    // The narrow name boxes show a name from its start, never its last letters; the whole name on hover.
    for (QLineEdit* nome : { EdNomeConta, EdNomeFilial })
        connect(nome, &QLineEdit::textChanged, nome, [nome](const QString& texto) {
            nome->setCursorPosition(0);
            nome->setToolTip(texto);
        });
    EdHistorico = campo(this, QStringLiteral("EdHistorico"));
    EdHistorico->setMaxLength(60);
    // textEdited fires for the user's typing and not for setText, so the handler does not call
    // itself. setText sends the cursor to the end, hence the saved position: without it, a letter
    // typed in the middle of the text would throw the cursor past the last one. Text placed by
    // code, such as an account name, keeps its own case.
    connect(EdHistorico, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = EdHistorico->cursorPosition();
        EdHistorico->setText(texto.toUpper());
        EdHistorico->setCursorPosition(cursor);
    });
    {
        auto* valor = new TEditRegras(this);
        valor->setObjectName(QStringLiteral("EdValor"));
        valor->definirFiltro(&Ponto_Como_Virgula);
        EdValor = valor;
    }
    EdDescricao = campo(this, QStringLiteral("EdDescricao"), true);
    ChkExtraCaixa = new QCheckBox(QStringLiteral("Extra-Caixa"), this);
    ChkExtraCaixa->setObjectName(QStringLiteral("ChkExtraCaixa"));
    edicao->addWidget(new QLabel(QStringLiteral("Nr Lcto"), this), 0, 0);
    edicao->addWidget(EdNrLcto, 0, 1);
    edicao->addWidget(new QLabel(QStringLiteral("Conta"), this), 0, 2);
    edicao->addWidget(EdConta, 0, 3);
    edicao->addWidget(EdNomeConta, 0, 4);
    edicao->addWidget(new QLabel(QStringLiteral("Filial"), this), 1, 2);
    edicao->addWidget(EdFilial, 1, 3);
    edicao->addWidget(EdNomeFilial, 1, 4);
    edicao->addWidget(new QLabel(QStringLiteral("Histórico"), this), 2, 0);
    edicao->addWidget(EdHistorico, 2, 1, 1, 4);
    edicao->addWidget(new QLabel(QStringLiteral("Valor"), this), 3, 0);
    edicao->addWidget(EdValor, 3, 1);
    edicao->addWidget(ChkExtraCaixa, 3, 2);
    edicao->addWidget(EdDescricao, 4, 0, 1, 5);
    grade->addLayout(edicao, 4, 0);
    aoEnterNoCampo(EdConta, [this] { contaDigitada(); });
    // Read-only boxes can also take and lose the focus, so the guard keeps a line that is merely
    // being viewed from being looked up again. Text that is not a number becomes account 0 through
    // toInt.
    connect(EdConta, &QLineEdit::editingFinished, this, [this] {
        if (EdConta->isReadOnly())
            return;
        mostrarConta(EdConta->text().trimmed().toInt());
        // A new movement's history starts with the account's name.
        if (EdNrLcto->text().isEmpty() && EdHistorico->text().isEmpty() && !EdNomeConta->text().isEmpty()) {
            // The space and the cursor at the end let the cashier go on typing: an account named
            // DESPESA gives "DESPESA " with the cursor at position 8. A movement that already has
            // a number, or a history already typed, is left as it is.
            EdHistorico->setText(EdNomeConta->text() + QLatin1Char(' '));
            EdHistorico->setCursorPosition(static_cast<int>(EdHistorico->text().size()));
        }
    });
    // Only a whole number is looked up; an empty or non-numeric branch clears the name, so the
    // name of the previous branch does not stay beside it.
    connect(EdFilial, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int filial = EdFilial->text().trimmed().toInt(&ok);
        EdNomeFilial->setText(ok ? Nome_Filial(filial) : QString());
    });
    // Enter in the history saves the movement. BtnGravarClick returns at once while the save
    // button is disabled, so Enter has no effect on a line that is only being viewed.
    aoEnterNoCampo(EdHistorico, [this] { BtnGravarClick(); });
    connect(MEdDataInicial, &QLineEdit::editingFinished, MEdDataFinal, qOverload<>(&QWidget::setFocus));
}

// The order of the calls is the order on the screen, so a button inserted in the middle shifts all
// that follow it.
void TF_Caixa::montarBotoes()
{
    auto* painel = new QGridLayout;
    int posicao = 0;
    // Fills the panel six to a row from the running counter: "Fechar Cx." is created with posicao
    // 13, so it lands in row 13 / 6 = 2, column 13 % 6 = 1. The counter is captured by reference,
    // which is fine because the lambda is used only within this method; the click handler that
    // outlives it holds just its own copy of acao.
    auto botao = [this, painel, &posicao](const QString& texto, const QString& nome, std::function<void()> acao) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        painel->addWidget(b, posicao / 6, posicao % 6);
        ++posicao;
        connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { acao(); });
        return b;
    };
    BtnNovo = botao(QStringLiteral("&Novo F4"), QStringLiteral("BtnNovo"), [this] { BtnNovoClick(); });
    BtnGravar = botao(QStringLiteral("Gravar"), QStringLiteral("BtnGravar"), [this] { BtnGravarClick(); });
    BtnCancelar = botao(QStringLiteral("Cancelar"), QStringLiteral("BtnCancelar"), [this] { BtnCancelarClick(); });
    BtnEditar = botao(QStringLiteral("&Alterar F6"), QStringLiteral("BtnEditar"), [this] { BtnEditarClick(); });
    BtnExcluir = botao(QStringLiteral("&Excluir F3"), QStringLiteral("BtnExcluir"), [this] { BtnExcluirClick(); });
    using namespace contas_caixa;
    const QList<std::pair<QString, int>> expressos { { QStringLiteral("Suprimento"), Suprimento },
        { QStringLiteral("Despesa"), Despesa }, { QStringLiteral("Receita"), Receita },
        { QStringLiteral("Entrada"), Entrada }, { QStringLiteral("Saida"), Saida },
        { QStringLiteral("Sangria"), Sangria }, { QStringLiteral("Saldo"), SaldoDeCaixa },
        { QStringLiteral("Pgto Fornec."), PagamentoFornecedor } };
    // The object name comes from the caption without spaces and dots: "Pgto Fornec." becomes
    // BtnPgtoFornec. aplicarAberto picks out two of these buttons by that name, so changing a
    // caption here can silently change which buttons a closed register disables.
    for (const auto& [texto, conta] : expressos)
        botoesExpressos << botao(texto,
            QStringLiteral("Btn") + QString(texto).remove(QLatin1Char(' ')).remove(QLatin1Char('.')),
            [this, conta] { LancamentoExpresso(conta); });
    BtnFecharCaixa
        = botao(QStringLiteral("Fechar C&x."), QStringLiteral("BtnFecharCaixa"), [this] { BtnFecharCaixaClick(); });
    botao(QStringLiteral("Atuali&zar"), QStringLiteral("BtnAtualizar"), [this] { btnAtualizarClick(); });
    botao(QStringLiteral("Alterar Caixa"), QStringLiteral("BtnAlterarCaixa"), [this] { escolherDia(); });
    // The opening dialog may or may not have opened the day on the screen, so the state is read
    // again instead of being assumed. With no day chosen there is nothing to read, and the buttons
    // stay as they were.
    BtnAbrirCaixa = botao(QStringLiteral("Abrir Caixa"), QStringLiteral("BtnAbrirCaixa"), [this] {
        Abre_Tela_Abertura_Caixa();
        if (!m_dia.data.isValid())
            return;
        QString situacao;
        Situacao_Caixa_Data(
            EdDataCaixa->text(), sessao().iCodigoFilial, m_dia.turno, situacao, m_dia.operador, m_dia.departamento);
        m_aberto = situacao == QLatin1String("A");
        aplicarAberto();
    });
    // The test is needed because calling an empty std::function throws std::bad_function_call.
    botao(QStringLiteral("Contas"), QStringLiteral("BtnContas"), [] {
        if (funcoesExternasCaixa())
            funcoesExternasCaixa()(QStringLiteral("CONTAS"));
    });
    botao(QStringLiteral("Ger.Vendas"), QStringLiteral("BtnGerVendas"), [this] { M(); });
    botao(QStringLiteral("Ger. O.S."), QStringLiteral("BtnGerOS"), [this] { M(); });
    botao(QStringLiteral("Gráf&ico"), QStringLiteral("BtnGrafico"), [this] { ImprimeFechamentoGrafico(); });
    botao(QStringLiteral("&Bobina"), QStringLiteral("BtnBobina"), [this] { ImprimeFechamentoBobina(); });
    botao(QStringLiteral("Minimizar"), QStringLiteral("BtnMinimizar"), [this] { showMinimized(); });
    for (const QString& texto : { QStringLiteral("Aj&uda"), QStringLiteral("Impr.Compr."), QStringLiteral("D&etalhar"),
             QStringLiteral("Vale"), QStringLiteral("Excel") })
        botao(texto, QStringLiteral("Btn") + QString(texto).remove(QLatin1Char('&')).remove(QLatin1Char('.')),
            [] { ShowMessage(QStringLiteral("Função a ser\ndesenvolvida")); });
    BtnSair = botao(QStringLiteral("Sair ESC"), QStringLiteral("BtnSair"), [this] { close(); });
    // The cast relies on montarTela having installed a QGridLayout as the layout of the form. The
    // panel goes to the right of the movement fields.
    static_cast<QGridLayout*>(layout())->addLayout(painel, 4, 1);
}

// Turns the state of the widgets into the filter for the statement. Shift, department and operator
// come from the chosen day and not from the text boxes, which only display them. The closing
// prints call this too, so the period printed is the one on the screen.
ParametrosDemonstrativo TF_Caixa::parametros() const
{
    ParametrosDemonstrativo p;
    p.resumido = !ChkCaixaDetalhado->isChecked();
    // Each end of the period falls back to the register day on its own when its box holds no
    // readable date. With the start left blank and a valid end, the statement runs from the
    // register day to that end.
    p.inicio = lerData(MEdDataInicial->text()).value_or(m_dia.data);
    p.fim = lerData(MEdDataFinal->text()).value_or(m_dia.data);
    p.turno = m_dia.turno;
    p.departamento = m_dia.departamento;
    p.operador = m_dia.operador;
    p.exibicao = rMostrarExtra->isChecked() ? ExibicaoCaixa::ExtraCaixa
        : rMostrarTodos->isChecked()        ? ExibicaoCaixa::Todos
                                            : ExibicaoCaixa::Caixa;
    p.emitindoFechamento = CbEmitindoRelatFechamento->isChecked();
    return p;
}

// Both tests are needed, since the choice is dereferenced right below. A false result leaves the
// day already on the screen untouched; the "Alterar Caixa" button ignores it, while the first show
// closes the screen on it.
bool TF_Caixa::escolherDia()
{
    TF_DataReferenciaCaixa escolha(this);
    if (escolha.exec() != QDialog::Accepted || !escolha.escolha())
        return false;
    const EscolhaDiaCaixa e = *escolha.escolha();
    usarDia({ e.dia.data, e.dia.turno, e.dia.departamento, e.dia.operador }, e.dia.operadorTexto, e.anterior);
    return true;
}

// Single entry point for a new register day. m_dia and the two period boxes must be set before the
// rebuild, because parametros reads them. Setting m_escolhido here means that a day given before
// the first show keeps the chooser from opening.
void TF_Caixa::usarDia(const DiaDeCaixa& dia, const QString& operadorTexto, const QDate& anterior)
{
    m_dia = dia;
    m_anterior = anterior;
    m_escolhido = true;
    EdDataCaixa->setText(dia.data.toString(QStringLiteral("dd/MM/yyyy")));
    EdTurnoCaixa->setText(dia.turno);
    EdDeptoCaixa->setText(dia.departamento);
    EdOperador->setText(operadorTexto);
    MEdDataInicial->setText(EdDataCaixa->text());
    MEdDataFinal->setText(EdDataCaixa->text());
    btnAtualizarClick();
    QString situacao;
    // The code "A" means open; whatever else comes back, an empty text included, is treated as
    // closed.
    Situacao_Caixa_Data(
        EdDataCaixa->text(), sessao().iCodigoFilial, dia.turno, situacao, dia.operador, dia.departamento);
    m_aberto = situacao == QLatin1String("A");
    aplicarAberto();
    // The rebuild above may have loaded the current line while m_aberto still belonged to the
    // previous day, and aplicarAberto then set the buttons without looking at the line. Loading it
    // once more settles both against the new state.
    if (!m_demonstrativo.linhas.isEmpty())
        carregarLinha();
}

// Rebuilds the statement from the current filters and redraws grid and totals. Does nothing until
// a day is chosen, so the view options can be toggled earlier without harm. m_demonstrativo and
// the grid must keep the same order and length, since carregarLinha uses the grid's row number as
// an index into the lines.
void TF_Caixa::btnAtualizarClick()
{
    if (!m_dia.data.isValid())
        return;
    const int linha = Grid->currentRow();
    m_demonstrativo = EmitirRelatorioCaixaToDataSet(parametros());
    // Without the block, shrinking or refilling the table could move the current cell and run
    // carregarLinha in the middle of the rebuild.
    Grid->blockSignals(true);
    Grid->setRowCount(static_cast<int>(m_demonstrativo.linhas.size()));
    for (int i = 0; i < m_demonstrativo.linhas.size(); ++i) {
        const LinhaCaixa& l = m_demonstrativo.linhas[i];
        const QStringList celulas { l.descricao, l.movimento, l.entrada, l.saida };
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            item->setToolTip(c == 0 ? l.descricao : QString());
            if (c >= 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont fonte = item->font();
            fonte.setBold(l.tipoLinha == QLatin1String("LN_SUBTOT") || l.tipoLinha == QLatin1String("LN_RESUMO"));
            item->setFont(fonte);
            // The column colours win over the line type, so the grey of a summary line reaches
            // just columns 0 and 1; its entry and exit cells stay green and red.
            if (c == 2)
                item->setBackground(kVerdeCaixa);
            else if (c == 3)
                item->setBackground(kVermelhoCaixa);
            else if (l.tipoLinha == QLatin1String("LN_RESUMO"))
                item->setBackground(QColor(192, 192, 192));
            Grid->setItem(i, c, item);
        }
    }
    Grid->blockSignals(false);
    LbEntradas->setText(QStringLiteral("Entradas: ") + DemonstrativoCaixa::rotulo(m_demonstrativo.entradas));
    LbSaidas->setText(QStringLiteral("Saídas: ") + DemonstrativoCaixa::rotulo(m_demonstrativo.saidas));
    LbSaldo->setText(QStringLiteral("Saldo: ") + DemonstrativoCaixa::rotulo(m_demonstrativo.saldo()));
    LbEntradas->setStyleSheet(QStringLiteral("color: green;"));
    LbSaidas->setStyleSheet(QStringLiteral("color: red;"));
    LbSaldo->setStyleSheet(
        m_demonstrativo.saldo().negativo() ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
    // The selection is kept by position, not by movement: if row 5 was current and the new
    // statement has 5 rows (0 to 4), nothing is selected again. carregarLinha is called directly
    // because setCurrentCell emits no signal when the cell is already the current one.
    if (linha >= 0 && linha < Grid->rowCount()) {
        Grid->setCurrentCell(linha, 0);
        carregarLinha();
    }
}

// Sets the buttons from m_aberto alone and knows nothing of the selected line; carregarLinha
// narrows them afterwards.
void TF_Caixa::aplicarAberto()
{
    for (QPushButton* b : { BtnNovo, BtnExcluir, BtnEditar, BtnFecharCaixa, BtnGravar, BtnCancelar })
        b->setEnabled(m_aberto);
    for (QPushButton* b : std::as_const(botoesExpressos)) {
        const QString nome = b->objectName();
        // These two express buttons are left out, so they keep their state whether the register is
        // open or closed.
        if (nome != QLatin1String("BtnSaldo") && nome != QLatin1String("BtnPgtoFornec"))
            b->setEnabled(m_aberto);
    }
    // Stays available on a closed day, since it is the way to open one.
    BtnAbrirCaixa->setEnabled(true);
    LbSituacao->setText(m_aberto ? QStringLiteral("[CAIXA ABERTO]") : QStringLiteral("[CAIXA FECHADO]"));
    LbSituacao->setStyleSheet(m_aberto ? QStringLiteral("color: green; font-weight: bold;")
                                       : QStringLiteral("color: red; font-weight: bold;"));
}

// Compares the date only, so the shift, department and operator of the deleted day play no part. A
// hidden screen ignores the call; a minimised one still counts as visible in Qt.
void TF_Caixa::diaExcluido(const QDate& data)
{
    if (!isVisible() || data != m_dia.data)
        return;
    BtnNovo->setEnabled(true);
    BtnExcluir->setEnabled(false);
    limparCampos();
    camposEditaveis(false);
    // Back to the value m_dia had before a day was chosen. The empty statement goes with it, so no
    // grid row can point at a line of the deleted day.
    m_dia = DiaDeCaixa();
    EdDataCaixa->clear();
    m_demonstrativo = DemonstrativoCaixa();
    Grid->setRowCount(0);
}

// Needs the access right and changes nothing when it is refused. The register is minimised first
// to clear the display for the document selection.
void TF_Caixa::M()
{
    if (!Verifica_Acesso(QStringLiteral("PED_CONS_PED_P"), true))
        return;
    showMinimized();
    TIDDocVenda documento;
    Seleciona_Documento_Venda(QStringLiteral("PED"), false, false, false, {}, false, documento);
    // documento is filled by the selection. This marker in its type asks for the register back;
    // with any other answer the window stays minimised.
    if (documento.TIPO_DOC == QLatin1String("MAXIMIZAR_CAIXA"))
        MaximizarJanela();
}

// Maximising alone need not bring the window in front of the others or give it the keyboard, hence
// the two further calls.
void TF_Caixa::MaximizarJanela()
{
    showMaximized();
    raise();
    activateWindow();
}

void TF_Caixa::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    if (m_escolhido)
        return;
    // Shown for the first time: the register day comes from the chooser, or the screen closes.
    m_escolhido = true;
    // The zero timer lets the show event finish and control return to the event loop before the
    // modal chooser opens. Calling close() from inside the show event would interfere with a
    // window still being shown.
    QTimer::singleShot(0, this, [this] {
        if (!escolherDia())
            close();
    });
}

// Returns true for the keys handled here and false for the rest. The click methods are called
// directly, so the checks inside them apply to the keys as well.
bool TF_Caixa::teclasProprias(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers().testFlag(Qt::ControlModifier);
    switch (evento->key()) {
    case Qt::Key_F4:
        BtnNovoClick();
        return true;
    case Qt::Key_F12:
        BtnGravarClick();
        return true;
    case Qt::Key_F7:
        BtnCancelarClick();
        return true;
    case Qt::Key_F3:
        BtnExcluirClick();
        return true;
    case Qt::Key_Delete:
        // Only Ctrl+Delete removes a movement. Plain Delete is also the key that erases a
        // character in the edit boxes, so it is reported as not handled.
        if (!ctrl)
            return false;
        BtnExcluirClick();
        return true;
    case Qt::Key_F1:
        ShowMessage(QStringLiteral("Função a ser\ndesenvolvida"));
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
