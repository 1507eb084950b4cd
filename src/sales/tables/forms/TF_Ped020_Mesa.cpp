/*
 * Runs the restaurant tables screen: a map of open and free tables, the items of the selected one,
 * an entry line for adding or changing items, and a second list with settled tables. Two pieces of
 * state steer nearly everything: m_vendoQuitadas says which list is on view, and m_modo must be
 * "ALTERANDO" before an item can be edited or deleted. Actions on a table first take a copy of it
 * from mesaSelecionada(), then call the sales function inside executar(), which shows any ErroMesa
 * and rebuilds the map. Rebuilding goes through selecionarMesa(), which blanks the entry line and
 * drops the editing mode. Code that needs either afterwards must save and restore it.
 */
#include "sales/tables/forms/TF_Ped020_Mesa.h"

#include "finance/cash/forms/TF_Ab_Caixa.h"
#include "sales/orders/FracaoItem.h"
#include "sales/orders/forms/TF_VenOrcFxExtras.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "sales/tables/FechamentoMesa.h"
#include "sales/tables/forms/DialogosMesa.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/Entradas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Holds the single screen for Mostrar. The QPointer becomes null by itself when the window is
// destroyed, so a closed screen is seen as absent and a new one is made.
QPointer<TF_Ped020_Mesa>& telaMesas()
{
    static QPointer<TF_Ped020_Mesa> tela;
    return tela;
}

QTableWidget* grade(QWidget* pai, const QString& nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The grid takes ownership of the new item and deletes the one it replaces, so rows can be
// refilled without clearing them. An invalid colour leaves the default text colour.
void celula(QTableWidget* g, int linha, int coluna, const QString& texto, const QColor& cor = {})
{
    auto* item = new QTableWidgetItem(texto);
    if (cor.isValid())
        item->setForeground(cor);
    g->setItem(linha, coluna, item);
}

QString dinheiro(const Decimal& valor)
{
    return FormatNumAuto(QStringLiteral("MONET"), valor);
}

// Reads Brazilian notation: dots are dropped as thousands separators and the comma becomes the
// decimal point, so "1.234,50" is parsed as 1234.50. Decimals must therefore be typed with a
// comma.
std::optional<Decimal> decimalDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t);
}

// Only an explicit yes counts; any other answer from the message box is taken as a no.
bool pergunta(const QString& texto, const QString& titulo)
{
    return ExibeMsg(texto, titulo, MsgPergunta) == RespSim;
}
} // namespace

TF_Ped020_Mesa::TF_Ped020_Mesa(QWidget* pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("F_Ped020_Mesa"));
    setWindowTitle(kTituloMesas);
    // Closing destroys the window and its state, whereas hiding it keeps both for the next
    // Mostrar().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    // The entry logic gets its two user interactions as callbacks, the product search and the
    // choice of a fraction, so it needs no knowledge of this window.
    m_entrada = std::make_unique<EntradaMesa>(
        []() -> std::optional<EntradaMesa::Escolha> {
            QString codigo;
            Consulta_Produto(codigo);
            // A search that leaves the code blank means nothing was picked, and is reported as no
            // choice rather than as an empty product.
            if (codigo.trimmed().isEmpty())
                return std::nullopt;
            return EntradaMesa::Escolha { codigo.trimmed(), {} };
        },
        &Escolhe_Fracao);
    criarTela();
}

TF_Ped020_Mesa::~TF_Ped020_Mesa() = default;

// Shows the one tables screen, creating it if there is none. A screen that was only hidden still
// exists and comes back with its previous state. In both cases the data is refreshed after the
// window is shown, since Monta_Mapa_Mesas may close it when the number of tables is not
// configured.
void TF_Ped020_Mesa::Mostrar()
{
    QPointer<TF_Ped020_Mesa>& tela = telaMesas();
    if (!tela) {
        tela = new TF_Ped020_Mesa();
        tela->move(0, 0);
        tela->showMaximized();
        tela->BtnAtualizarClick();
        return;
    }
    tela->showMaximized();
    tela->raise();
    tela->activateWindow();
    tela->BtnAtualizarClick(); // a table closed meanwhile (here or elsewhere) leaves the map
}

// Builds all widgets first and connects the signals at the end, so filling the widgets here
// triggers nothing. Buttons that change data are also gathered in m_acoesMesa, which the settled
// list uses to switch them off together.
void TF_Ped020_Mesa::criarTela()
{
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    MODO = new QLabel(m_modo, this);
    MODO->setObjectName(QStringLiteral("MODO"));
    topo->addWidget(new QLabel(kTituloMesas, this));
    topo->addStretch();
    topo->addWidget(MODO);
    v->addLayout(topo);

    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    const QStringList colunasMapa { QStringLiteral("Nr Doc."), QStringLiteral("Fechamento"), QStringLiteral("Mesa"),
        QStringLiteral("Vr Tot. Liq.") };
    DBGridConsultar = grade(this, QStringLiteral("DBGridConsultar"), colunasMapa);
    // Both lists share the same columns and the same place in the layout. Only one is visible at a
    // time, in step with m_vendoQuitadas.
    dbGridQuitadas = grade(this, QStringLiteral("dbGridQuitadas"), colunasMapa);
    dbGridQuitadas->hide();
    esquerda->addWidget(DBGridConsultar);
    esquerda->addWidget(dbGridQuitadas);
    auto* lados = new QHBoxLayout;
    auto* acima = new QPushButton(QStringLiteral("Mesas"), this);
    acima->setObjectName(QStringLiteral("SpeedButton8"));
    auto* abaixo = new QPushButton(QStringLiteral("Quitadas"), this);
    abaixo->setObjectName(QStringLiteral("SpeedButton7"));
    lados->addWidget(acima);
    lados->addWidget(abaixo);
    esquerda->addLayout(lados);
    meio->addLayout(esquerda, 2);

    auto* direita = new QVBoxLayout;
    auto* dados = new QGridLayout;
    const auto campo = [this](const char* nome, bool leitura) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setReadOnly(leitura);
        return c;
    };
    C_MesaDisplay = campo("C_MesaDisplay", true);
    C_NrDoc_Display = campo("C_NrDoc_Display", true);
    C_CodigoGarcon = campo("C_CodigoGarcon", true);
    C_NomeGarcon = campo("C_NomeGarcon", true);
    C_Turno = campo("C_Turno", true);
    auto* consultaGarcon = new QPushButton(QStringLiteral("..."), this);
    consultaGarcon->setObjectName(QStringLiteral("BtnConsultaGarcon"));
    dados->addWidget(new QLabel(QStringLiteral("Mesa"), this), 0, 0);
    dados->addWidget(C_MesaDisplay, 0, 1);
    dados->addWidget(new QLabel(QStringLiteral("Nr Doc."), this), 0, 2);
    dados->addWidget(C_NrDoc_Display, 0, 3);
    dados->addWidget(new QLabel(QStringLiteral("Garçon"), this), 1, 0);
    dados->addWidget(C_CodigoGarcon, 1, 1);
    dados->addWidget(consultaGarcon, 1, 2);
    dados->addWidget(C_NomeGarcon, 1, 3);
    dados->addWidget(new QLabel(QStringLiteral("Turno"), this), 2, 0);
    dados->addWidget(C_Turno, 2, 1);
    direita->addLayout(dados);
    Grid_Itens = grade(this, QStringLiteral("Grid_Itens"),
        { QStringLiteral("Ítem"), QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Qtde"),
            QStringLiteral("Vr Unit."), QStringLiteral("Und"), QStringLiteral("Vr Total") });
    direita->addWidget(Grid_Itens);
    auto* entrada = new QHBoxLayout;
    C_CodigoItem = campo("C_CodigoItem", false);
    C_quantidade_Item = campo("C_quantidade_Item", false);
    C_quantidade_Item->setMaxLength(15);
    C_quantidade_Item->setAlignment(Qt::AlignRight);
    C_Valor_Unitario_Item = campo("C_Valor_Unitario_Item", false);
    C_Valor_Unitario_Item->setAlignment(Qt::AlignRight);
    C_NomeProduto = campo("C_NomeProduto", true);
    auto* insere = new QPushButton(QStringLiteral("+"), this);
    insere->setObjectName(QStringLiteral("Btn_InsereItem"));
    insere->setToolTip(QStringLiteral("Insere Ítem"));
    auto* aborta = new QPushButton(QStringLiteral("x"), this);
    aborta->setObjectName(QStringLiteral("Btn_AbortaInsercaoItem"));
    aborta->setToolTip(QStringLiteral("Aborta a inserção de item"));
    auto* consultaProduto = new QPushButton(QStringLiteral("?"), this);
    consultaProduto->setObjectName(QStringLiteral("Btn_ConsultarProduto"));
    BtnExcluirItem = new QPushButton(QStringLiteral("Excluir"), this);
    BtnExcluirItem->setObjectName(QStringLiteral("BtnExcluirItem"));
    BtnExcluirItem->setEnabled(false);
    btnInsereGorjeta = new QPushButton(QStringLiteral("10%"), this);
    btnInsereGorjeta->setObjectName(QStringLiteral("btnInsereGorjeta"));
    btnInsereGorjeta->setToolTip(QStringLiteral("Insere Ítem"));
    btnInsereGorjeta->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*> { C_CodigoItem, consultaProduto, C_quantidade_Item,
             C_Valor_Unitario_Item, insere, aborta, BtnExcluirItem, btnInsereGorjeta })
        entrada->addWidget(w);
    direita->addLayout(entrada);
    direita->addWidget(C_NomeProduto);
    meio->addLayout(direita, 3);
    v->addLayout(meio);

    auto* botoes = new QHBoxLayout;
    // Creates a bottom-row button and ties it to a method without parameters. The lambda drops the
    // checked flag that clicked() carries.
    const auto botao = [&](const char* nome, const QString& texto, void (TF_Ped020_Mesa::*acao)()) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        botoes->addWidget(b);
        return b;
    };
    // Only actions that make no sense for a settled table go into m_acoesMesa. Printing,
    // previewing, refreshing and the manager stay available in both lists.
    m_acoesMesa << botao("SpeedButton2", QStringLiteral("Fechar Mesa F12"), &TF_Ped020_Mesa::SpeedButton2Click);
    m_acoesMesa << botao("btnNovaMesa", QStringLiteral("Abrir Mesa +"), &TF_Ped020_Mesa::btnNovaMesaClick);
    botao("SpeedButton3", QStringLiteral("&Imprimir Prévia"), &TF_Ped020_Mesa::SpeedButton3Click);
    botao("btnVisualizarPrevia", QStringLiteral("&Consult. Prévia"), &TF_Ped020_Mesa::btnVisualizarPreviaClick);
    m_acoesMesa << botao("BtnExcluirMesa", QStringLiteral("Cancelar Mesa"), &TF_Ped020_Mesa::BtnExcluirMesaClick);
    m_acoesMesa << botao("btnJuntarMesas", QStringLiteral("Juntar Mesas"), &TF_Ped020_Mesa::btnJuntarMesasClick);
    botao("BtnAtualizar", QStringLiteral("At&ualizar"), &TF_Ped020_Mesa::BtnAtualizarClick);
    m_acoesMesa << botao("btnTurnos", QStringLiteral("&Turnos"), &TF_Ped020_Mesa::btnTurnosClick);
    m_acoesMesa << botao("SpeedButton4", QStringLiteral("&Funções"), &TF_Ped020_Mesa::SpeedButton4Click);
    botao("SpeedButton5", QStringLiteral("&Gerenciador"), &TF_Ped020_Mesa::SpeedButton5Click)
        ->setToolTip(QStringLiteral("Gerenciador de NFC-e"));
    auto* minimizar = new QPushButton(QStringLiteral("&Minimizar"), this);
    minimizar->setObjectName(QStringLiteral("SpeedButton6"));
    // Hiding keeps the window alive for Mostrar(), unlike the close button next to it, which ends
    // in its deletion.
    connect(minimizar, &QPushButton::clicked, this, &QWidget::hide);
    botoes->addWidget(minimizar);
    auto* fechar = new QPushButton(QStringLiteral("Fechar Tela ESC"), this);
    fechar->setObjectName(QStringLiteral("BtnFecharJanela"));
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    botoes->addWidget(fechar);
    v->addLayout(botoes);
    m_acoesMesa << insere << aborta << btnInsereGorjeta;

    // Moving to a row only shows the table; clicking it also starts editing. With the mouse both
    // happen in that order: the row change resets the mode to "CONSULTANDO" and the click that
    // follows sets "ALTERANDO".
    connect(DBGridConsultar, &QTableWidget::currentCellChanged, this, [this](int linha) { selecionarMesa(linha); });
    connect(DBGridConsultar, &QTableWidget::cellClicked, this, [this](int linha) { DBGridConsultarCellClick(linha); });
    connect(DBGridConsultar, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        // Only a free table gets the offer to open it. The range test comes first because m_mapa
        // is indexed by grid row.
        if (linha < 0 || linha >= m_mapa.size() || m_mapa[linha].aberta)
            return;
        if (pergunta(QStringLiteral("Esta mesa ainda não foi aberta, deseja abrí-la agora?"), kTituloMesas))
            btnNovaMesaClick();
    });
    // Moving to a settled table puts the screen back in "CONSULTANDO" and disables item deletion.
    // The details come from the same row of m_quitadas, and the items are read by the table's key.
    connect(dbGridQuitadas, &QTableWidget::currentCellChanged, this, [this](int linha) {
        m_modo = QStringLiteral("CONSULTANDO");
        MODO->setText(m_modo);
        BtnExcluirItem->setEnabled(false);
        if (linha >= 0 && linha < m_quitadas.size()) {
            const MesaAberta& m = m_quitadas[linha];
            C_CodigoGarcon->setText(QString::number(m.garcon));
            C_NomeGarcon->setText(Nome_Funcionario(m.garcon));
            C_MesaDisplay->setText(m.mesa);
            C_NrDoc_Display->setText(m.numero);
            mostrarItens(Itens_Mesa(m.chave));
        }
    });
    connect(Grid_Itens, &QTableWidget::cellClicked, this, [this](int linha) { selecionarItem(linha); });
    connect(acima, &QPushButton::clicked, this, &TF_Ped020_Mesa::SpeedButton8Click);
    connect(abaixo, &QPushButton::clicked, this, &TF_Ped020_Mesa::SpeedButton7Click);
    connect(insere, &QPushButton::clicked, this, &TF_Ped020_Mesa::Btn_InsereItemClick);
    connect(aborta, &QPushButton::clicked, this, &TF_Ped020_Mesa::Btn_AbortaInsercaoItemClick);
    connect(consultaProduto, &QPushButton::clicked, this, [this] {
        // The code is blanked first, so the entry is resolved from an empty code and not from
        // whatever was left in the field.
        C_CodigoItem->clear();
        KeyDown_PRODUTO();
    });
    connect(BtnExcluirItem, &QPushButton::clicked, this, &TF_Ped020_Mesa::BtnExcluirItemClick);
    connect(btnInsereGorjeta, &QPushButton::clicked, this, &TF_Ped020_Mesa::btnInsereGorjetaClick);
    connect(consultaGarcon, &QPushButton::clicked, this, &TF_Ped020_Mesa::BtnConsultaGarconClick);
    // Runs for typed text and for text set by the program alike, so the product name follows the
    // code wherever it comes from. The code is upper-cased for the lookup, as it is when the item
    // is stored.
    connect(C_CodigoItem, &QLineEdit::textChanged, this, [this](const QString& codigo) {
        C_NomeProduto->setText(codigo.trimmed().isEmpty()
                ? QString()
                : MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo.trimmed().toUpper(),
                    QStringLiteral("NOME")));
    });
    // Enter and Tab have to be caught before the line edits and the focus handling act on them,
    // which an event filter on the fields allows.
    for (QLineEdit* c : { C_CodigoItem, C_quantidade_Item, C_Valor_Unitario_Item })
        c->installEventFilter(this);
}

// --- Map -------------------------------------------------------------------------------------------

void TF_Ped020_Mesa::Filtrar()
{
    // Despite its name this filters nothing: it shows the open shift when the configuration says
    // "S" and leaves the field blank otherwise.
    const bool turnos
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-TRABALHAR_COM_TURNOS"), false).trimmed()
        == QLatin1String("S");
    C_Turno->setText(turnos ? Turno_Aberto() : QString());
}

// Rebuilds the map of tables and keeps the cursor on the same row number. It does not refresh the
// right-hand side, because the grid's signals are blocked meanwhile; callers follow it with
// selecionarMesa().
void TF_Ped020_Mesa::Monta_Mapa_Mesas()
{
    std::optional<int> n;
    try {
        n = Numero_De_Mesas();
    } catch (const ErroMesa& e) {
        // The old map stays on view when the number of tables cannot be read.
        ExibeMsg(e.mensagem(), e.titulo(), e.tipo());
        return;
    }
    if (!n) {
        ExibeMsg(QStringLiteral("Por favor configure o numero de mesas nas configurações do sistema, aba de pedidos."),
            kTituloMesas, MsgInformacao);
        // With deletion on close, Qt deletes the window later from the event loop, so the caller
        // can still finish its work on this object.
        close();
        return;
    }
    // No current row counts as row 0, so the first build selects the first table.
    const int atual = std::max(0, DBGridConsultar->currentRow());
    // The qualification is needed: the member function has the same name and would otherwise hide
    // the free function that combines the open tables with the configured number.
    m_mapa = pellurix::Monta_Mapa_Mesas(Lista_Mesas_Abertas(sessao().iCodigoFilial), *n);
    // Without the block, replacing rows would run selecionarMesa() while the grid is only partly
    // filled.
    const QSignalBlocker bloqueio(DBGridConsultar);
    DBGridConsultar->setRowCount(int(m_mapa.size()));
    for (int i = 0; i < m_mapa.size(); ++i) {
        const LinhaMapa& l = m_mapa[i];
        // Red marks an open table and green a free one; the message in btnNovaMesaClick relies on
        // these colours.
        const QColor cor = l.aberta ? QColor(Qt::red) : QColor(Qt::darkGreen);
        celula(DBGridConsultar, i, 0, l.aberta ? l.aberta->numeroCurto() : QStringLiteral("------"), cor);
        celula(DBGridConsultar, i, 1, l.aberta ? QStringLiteral("--/--/--") : QStringLiteral("--------"), cor);
        celula(DBGridConsultar, i, 2, l.mesa, cor);
        celula(DBGridConsultar, i, 3, l.aberta ? dinheiro(l.aberta->total) : QStringLiteral("---"), cor);
    }
    // The old row is limited to the new size: row 7 in a map that now has 5 rows becomes row 4. An
    // empty map gives -1, meaning no current row.
    DBGridConsultar->setCurrentCell(std::min(atual, int(m_mapa.size()) - 1), 0);
}

void TF_Ped020_Mesa::BtnAtualizarClick()
{
    // In the settled list a refresh means asking for the period again and reloading that list.
    if (m_vendoQuitadas) {
        SpeedButton7Click();
        return;
    }
    Filtrar();
    Monta_Mapa_Mesas();
    // Called by hand because the rebuild blocked the signal that would normally do it.
    selecionarMesa(DBGridConsultar->currentRow());
}

// Answers which table the user means, in whichever list is visible. The result is a copy, so it
// stays valid after executar() has replaced m_mapa. In the map a free table gives nullopt, just
// like no selection.
std::optional<MesaAberta> TF_Ped020_Mesa::mesaSelecionada() const
{
    if (m_vendoQuitadas) {
        const int linha = dbGridQuitadas->currentRow();
        return linha >= 0 && linha < m_quitadas.size() ? std::optional<MesaAberta>(m_quitadas[linha]) : std::nullopt;
    }
    const int linha = DBGridConsultar->currentRow();
    return linha >= 0 && linha < m_mapa.size() ? m_mapa[linha].aberta : std::nullopt;
}

// Brings the right-hand side in line with a row of the map, starting from blank fields. The row
// passed in must be the grid's current one, because CarregaItens() asks the grid again instead of
// using the parameter.
void TF_Ped020_Mesa::selecionarMesa(int linha)
{
    C_CodigoGarcon->clear();
    C_NomeGarcon->clear();
    C_NrDoc_Display->clear();
    limparEntrada();
    // Editing belongs to the table that was clicked, so any new selection ends it. Callers that
    // want to keep it, such as recarregar(), set it again afterwards.
    if (m_modo == QLatin1String("ALTERANDO")) {
        m_modo = QStringLiteral("CONSULTANDO");
        MODO->setText(m_modo);
        BtnExcluirItem->setEnabled(false);
    }
    const bool aberta = linha >= 0 && linha < m_mapa.size() && m_mapa[linha].aberta;
    // The tip button follows the selection and works only on an open table. This also corrects its
    // state after SpeedButton8Click has enabled all the buttons at once.
    btnInsereGorjeta->setEnabled(aberta);
    if (!aberta) {
        C_MesaDisplay->clear();
        mostrarItens({});
        return;
    }
    const MesaAberta& m = *m_mapa[linha].aberta;
    // Shown with three digits, as in the opening dialog: waiter 7 appears as "007".
    C_CodigoGarcon->setText(QStringLiteral("%1").arg(m.garcon, 3, 10, QLatin1Char('0')));
    C_NomeGarcon->setText(Nome_Funcionario(m.garcon));
    CarregaItens();
}

void TF_Ped020_Mesa::CarregaItens()
{
    const std::optional<MesaAberta> m = mesaSelecionada();
    C_MesaDisplay->setText(m ? m->mesa : QString());
    C_NrDoc_Display->setText(m ? m->numero : QString());
    mostrarItens(m ? Itens_Mesa(m->chave) : QList<ItemMesa>());
}

// Fills the item grid and keeps m_itens in the same order, so a grid row is also an index into the
// list. Editing and deletion depend on that match.
void TF_Ped020_Mesa::mostrarItens(const QList<ItemMesa>& itens)
{
    m_itens = itens;
    // A row number from the previous list could point at a different item now, so any edit in
    // progress is dropped.
    m_linhaEmAlteracao = -1;
    Grid_Itens->setRowCount(int(itens.size()));
    for (int i = 0; i < itens.size(); ++i) {
        const ItemMesa& it = itens[i];
        celula(Grid_Itens, i, 0, it.ordemTexto());
        celula(Grid_Itens, i, 1, it.produto);
        celula(Grid_Itens, i, 2, it.nome);
        celula(Grid_Itens, i, 3, FormatNumAuto(QStringLiteral("QTDE"), it.qtde));
        celula(Grid_Itens, i, 4, dinheiro(it.unitario));
        celula(Grid_Itens, i, 5, it.medida);
        celula(Grid_Itens, i, 6, dinheiro(it.total));
    }
}

void TF_Ped020_Mesa::DBGridConsultarCellClick(int linha)
{
    // The code field gets the focus even on a free table: an item can be typed there, and
    // Btn_InsereItemClick then offers to open the table.
    C_CodigoItem->setEnabled(true);
    C_CodigoItem->setFocus();
    if (linha < 0 || linha >= m_mapa.size() || !m_mapa[linha].aberta)
        return;
    m_modo = QStringLiteral("ALTERANDO");
    MODO->setText(m_modo);
    BtnExcluirItem->setEnabled(true);
}

// Rebuilds the map after an action without throwing the user out of editing. selecionarMesa()
// drops the mode, so it is remembered first and restored only if the current row still holds an
// open table.
void TF_Ped020_Mesa::recarregar()
{
    const std::optional<MesaAberta> antes = mesaSelecionada();
    const QString modo = m_modo;
    Monta_Mapa_Mesas();
    selecionarMesa(DBGridConsultar->currentRow());
    if (modo == QLatin1String("ALTERANDO") && mesaSelecionada()) {
        m_modo = modo;
        MODO->setText(m_modo);
        BtnExcluirItem->setEnabled(true);
    }
    (void)antes;
}

// Common wrapper for actions on tables. An ErroMesa becomes a message, and the reload follows on
// success and on failure alike, so the screen shows what is stored. The reload blanks the entry
// line and resets m_linhaEmAlteracao, so whatever the action needs from them must be read before
// it ends.
void TF_Ped020_Mesa::executar(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ErroMesa& e) {
        ExibeMsg(e.mensagem(), e.titulo(), e.tipo());
    }
    // The map is not on view while settled tables are listed, so it is not rebuilt then.
    if (!m_vendoQuitadas)
        recarregar();
}

// --- Opening, closing, cancelling, printing, joining --------------------------------------------

void TF_Ped020_Mesa::btnNovaMesaClick()
{
    const int linha = DBGridConsultar->currentRow();
    if (linha >= 0 && linha < m_mapa.size() && m_mapa[linha].aberta) {
        ExibeMsg(QStringLiteral("Esta mesa ja está aberta. As mesas na cor verde estão aguardando para abertura."),
            kTituloMesas, MsgInformacao);
        return;
    }
    // The dialog offers free tables only, with the selected one preset.
    QStringList livres;
    for (const LinhaMapa& l : std::as_const(m_mapa))
        if (!l.aberta)
            livres << l.mesa;
    TF_Ped030_AbreMesa dialogo(livres, linha >= 0 && linha < m_mapa.size() ? m_mapa[linha].mesa : QString(), this);
    // The result of exec() is not tested here. After a cancel garcon() is empty, and Abre_Mesa is
    // still called with that.
    dialogo.exec();
    std::optional<MesaAbertaAgora> aberta;
    executar([&] { aberta = Abre_Mesa({ dialogo.mesa(), dialogo.garcon() }, sessao().iCodigoFilial); });
    if (!aberta)
        return;
    // The map was rebuilt inside executar(), so the new table's row is looked up by its label. The
    // cell is made current before the click handler runs, because the row change would otherwise
    // cancel the "ALTERANDO" mode that the handler sets.
    for (int i = 0; i < m_mapa.size(); ++i)
        if (m_mapa[i].mesa == aberta->mesa) {
            DBGridConsultar->setCurrentCell(i, 0);
            DBGridConsultarCellClick(i);
        }
}

void TF_Ped020_Mesa::SpeedButton2Click()
{
    const std::optional<MesaAberta> m = mesaSelecionada();
    // F12 reaches this method even while the button is disabled, so the settled list has to be
    // ruled out here as well.
    if (!m || m_vendoQuitadas)
        return;
    bool fechada = false;
    executar([&] { fechada = Fecha_Mesa(m->chave); });
    // The window is only hidden after a table was closed, so the next Mostrar() brings the same
    // screen back.
    if (fechada)
        hide();
}

void TF_Ped020_Mesa::BtnExcluirMesaClick()
{
    const std::optional<MesaAberta> m = mesaSelecionada();
    if (m && !m_vendoQuitadas)
        executar([&] { Cancela_Mesa(m->chave, true); });
}

void TF_Ped020_Mesa::SpeedButton3Click()
{
    const std::optional<MesaAberta> m = mesaSelecionada();
    if (!pergunta(QStringLiteral("Deseja imprimir a prévia da mesa ") + (m ? m->mesa : QString()) + QStringLiteral("?"),
            kTituloMesas))
        return;
    // With no open table selected, key 0 and an empty number are passed on. This also works from
    // the settled list, since mesaSelecionada() reads whichever list is visible.
    Imprime_Previa_Mesa(m ? m->chave : 0, m ? m->numero : QString(), QStringLiteral("IMPRIMIR"));
}

void TF_Ped020_Mesa::btnVisualizarPreviaClick()
{
    const std::optional<MesaAberta> m = mesaSelecionada();
    // Unlike printing, the on-screen preview asks for no confirmation.
    Imprime_Previa_Mesa(m ? m->chave : 0, m ? m->numero : QString(), QStringLiteral("VISUALIZAR"));
}

void TF_Ped020_Mesa::btnJuntarMesasClick()
{
    QStringList abertas;
    for (const LinhaMapa& l : std::as_const(m_mapa))
        if (l.aberta)
            abertas << l.mesa;
    TF_Ped050_Mesa_Juntar dialogo(abertas, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Turns the text of a combo into the key of an open table, using the same Numero_Mesa
    // conversion as the dialog's own check. A text that matches none gives 0.
    const auto chave = [this](const QString& texto) {
        for (const LinhaMapa& l : std::as_const(m_mapa))
            if (l.aberta && l.mesa == Numero_Mesa(texto.trimmed().toInt()))
                return l.aberta->chave;
        return 0;
    };
    // The first argument is the destination table and the second the origin. Both keys are looked
    // up before the reload replaces m_mapa.
    executar([&] { Juntar_Mesas(chave(dialogo.cmbMesaA->currentText()), chave(dialogo.cmbMesaB->currentText())); });
}

void TF_Ped020_Mesa::btnInsereGorjetaClick()
{
    const std::optional<MesaAberta> m = mesaSelecionada();
    // The table is tested before the question is asked, so without one no message appears.
    if (!m
        || ExibeMsg(
               QStringLiteral("Deseja aplicar o valor de 10% de gorjeta na mesa ") + m->mesa + QStringLiteral(" ?"),
               QStringLiteral("Controle de Mesa"), MsgPergunta)
            == RespNao)
        return;
    executar([&] { Aplica_Gorjeta(m->chave); });
}

void TF_Ped020_Mesa::BtnConsultaGarconClick()
{
    const std::optional<MesaAberta> m = mesaSelecionada();
    // This button is not part of m_acoesMesa and stays enabled in the settled list, so that case
    // is turned away here.
    if (!m || m_vendoQuitadas)
        return;
    const int codigo = Consulta_Vendedor(false);
    if (codigo < 0)
        return;
    // The new waiter is shown at once, but the reload in executar() fills these fields again from
    // the stored table. If the change fails, the previous waiter returns.
    C_CodigoGarcon->setText(QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0')));
    C_NomeGarcon->setText(Nome_Funcionario(codigo));
    executar([&] { Troca_Garcon_Mesa(m->chave, codigo); });
}

void TF_Ped020_Mesa::btnTurnosClick()
{
    Abre_Tela_Abertura_Caixa();
    // The shift on display is read again, since it may have changed while the other screen was
    // open.
    Filtrar();
    BtnAtualizarClick();
}

void TF_Ped020_Mesa::SpeedButton4Click()
{
    TF_VenOrcFxExtras funcoes(this);
    funcoes.exec();
}

void TF_Ped020_Mesa::SpeedButton5Click()
{
    const QString gerenciador = QStringLiteral("TF_NFc000_Gerenciador");
    // The NFC-e manager belongs to its subsystem, which registers it when it is part of the installation.
    if (Formulario_Consulta_Registrado(gerenciador))
        Abre_Consulta(PedidoConsulta { gerenciador, {}, {} });
    else
        ExibeMsg(
            QStringLiteral("Esta função ainda não está disponível nesta instalação."), kTituloMesas, MsgInformacao);
}

// --- Settled tables --------------------------------------------------------------------------------

void TF_Ped020_Mesa::SpeedButton7Click()
{
    // Cancelling the period does not cancel the switch: both dates are then empty and the settled
    // list is loaded without them.
    TF_Ped040_Mesa_Periodo periodo(this);
    periodo.exec();
    // Set before the list is loaded, so that mesaSelecionada() and executar() already treat the
    // settled grid as the one in use.
    m_vendoQuitadas = true;
    DBGridConsultar->hide();
    dbGridQuitadas->show();
    for (QPushButton* b : std::as_const(m_acoesMesa))
        b->setEnabled(false);
    // Read-only rather than disabled: the fields stay visible and can take the focus, but accept
    // no text.
    for (QLineEdit* c : { C_CodigoItem, C_quantidade_Item, C_Valor_Unitario_Item })
        c->setReadOnly(true);
    m_quitadas = Lista_Mesas_Quitadas(sessao().iCodigoFilial, periodo.inicio(), periodo.fim());
    const QSignalBlocker bloqueio(dbGridQuitadas);
    dbGridQuitadas->setRowCount(int(m_quitadas.size()));
    for (int i = 0; i < m_quitadas.size(); ++i) {
        const MesaAberta& m = m_quitadas[i];
        celula(dbGridQuitadas, i, 0, m.numeroCurto());
        celula(dbGridQuitadas, i, 1, m.quitacao ? m.quitacao->toString(QStringLiteral("dd/MM/yyyy")) : QString());
        celula(dbGridQuitadas, i, 2, m.mesa);
        celula(dbGridQuitadas, i, 3, dinheiro(m.total));
    }
    mostrarItens({});
    if (!m_quitadas.isEmpty())
        dbGridQuitadas->setCurrentCell(0, 0);
}

void TF_Ped020_Mesa::SpeedButton8Click()
{
    // Must come before the refresh below, which would otherwise see the settled list as active and
    // ask for a period again.
    m_vendoQuitadas = false;
    dbGridQuitadas->hide();
    DBGridConsultar->show();
    for (QPushButton* b : std::as_const(m_acoesMesa))
        b->setEnabled(true);
    for (QLineEdit* c : { C_CodigoItem, C_quantidade_Item, C_Valor_Unitario_Item })
        c->setReadOnly(false);
    // Comes last because it sets the tip button according to the selected table, after the loop
    // above has enabled every button.
    BtnAtualizarClick();
}

// --- Entry line ------------------------------------------------------------------------------------

void TF_Ped020_Mesa::limparEntrada()
{
    for (QLineEdit* c : { C_CodigoItem, C_quantidade_Item, C_Valor_Unitario_Item, C_NomeProduto })
        c->clear();
    // -1 means that no existing item is being changed, so the next confirmation adds a new one.
    m_linhaEmAlteracao = -1;
    // Undoes selecionarItem(), which locks the code while an item is being changed.
    C_CodigoItem->setEnabled(true);
}

void TF_Ped020_Mesa::Btn_AbortaInsercaoItemClick()
{
    limparEntrada();
    C_CodigoItem->setFocus();
}

void TF_Ped020_Mesa::selecionarItem(int linha)
{
    // An item is loaded for changing only in "ALTERANDO", with an open table from the map. In any
    // other case the click just empties the entry line.
    if (linha < 0 || linha >= m_itens.size() || !mesaSelecionada() || m_modo != QLatin1String("ALTERANDO")
        || m_vendoQuitadas) {
        limparEntrada();
        return;
    }
    const ItemMesa& it = m_itens[linha];
    // Remembering the row is what makes Btn_InsereItemClick change this item instead of adding
    // another.
    m_linhaEmAlteracao = linha;
    C_CodigoItem->setText(it.produto);
    // A change covers only quantity and price, so the product code is locked meanwhile.
    C_CodigoItem->setEnabled(false);
    C_quantidade_Item->setText(FormatNumAuto(QStringLiteral("QTDE"), it.qtde));
    C_Valor_Unitario_Item->setText(dinheiro(it.unitario));
    C_quantidade_Item->setFocus();
    C_quantidade_Item->selectAll();
}

// Hands the entry line to the entry logic and writes back what comes out of it. The answer also
// says what happens next: store the item right away, or move the focus to the field that still
// needs input.
void TF_Ped020_Mesa::KeyDown_PRODUTO()
{
    // A price that is blank or cannot be read goes in as a default Decimal, so it does not stop
    // the code from being resolved.
    LinhaEntradaMesa l { C_CodigoItem->text(), C_quantidade_Item->text(),
        decimalDigitado(C_Valor_Unitario_Item->text()).value_or(Decimal()) };
    const ResolucaoMesa r = m_entrada->Resolve_Codigo(l);
    C_CodigoItem->setText(l.codigo);
    C_quantidade_Item->setText(l.quantidade);
    // A zero price is shown as blank, and Btn_InsereItemClick refuses the item until a price is
    // typed.
    C_Valor_Unitario_Item->setText(l.unitario.isZero() ? QString() : dinheiro(l.unitario));
    if (r.gravar) {
        Btn_InsereItemClick();
        C_CodigoItem->setFocus();
        return;
    }
    (r.foco == FocoMesa::Quantidade             ? C_quantidade_Item
            : r.foco == FocoMesa::ValorUnitario ? C_Valor_Unitario_Item
                                                : C_CodigoItem)
        ->setFocus();
}

// Stores the entry line, either as a new item or as a change to the one loaded by
// selecionarItem(). If the selected table is free, it offers to open it first and then carries on
// with the same item.
void TF_Ped020_Mesa::Btn_InsereItemClick()
{
    if (m_vendoQuitadas)
        return;
    if (!mesaSelecionada()) {
        if (!pergunta(QStringLiteral("Esta mesa ainda não está aberta. Deseja prosseguir com a inclusão do item "
                                     "abrindo a mesa?"),
                kTituloMesas)) {
            for (QLineEdit* c : { C_CodigoItem, C_quantidade_Item, C_Valor_Unitario_Item })
                c->clear();
            return;
        }
        // Opening a table reloads the map, which empties the entry line, so the three texts are
        // saved and put back afterwards.
        const QString codigo = C_CodigoItem->text();
        const QString quantidade = C_quantidade_Item->text();
        const QString valor = C_Valor_Unitario_Item->text();
        btnNovaMesaClick();
        C_CodigoItem->setText(codigo);
        C_quantidade_Item->setText(quantidade);
        C_Valor_Unitario_Item->setText(valor);
        // Opening may have been cancelled or refused. The texts stay in the fields, but nothing is
        // stored.
        if (!mesaSelecionada())
            return;
    }
    const QString codigo = C_CodigoItem->text().trimmed().toUpper();
    const std::optional<Decimal> qtde = decimalDigitado(C_quantidade_Item->text());
    const std::optional<Decimal> preco = decimalDigitado(C_Valor_Unitario_Item->text());
    // Quantity and price must be readable and not zero, so "0" is refused just like a blank field.
    if (C_MesaDisplay->text().isEmpty() || codigo.isEmpty() || !qtde || qtde->isZero() || !preco || preco->isZero()) {
        ExibeMsg(
            QStringLiteral("Todos os campos devem ser preenchidos, |MESA, CODIGO PRODUTO, QTDE e VR UNITÁRIO .|Não "
                           "será possível inserir o item. MSG-22072017181909"),
            QStringLiteral("CAMPOS EM BRANCO"), MsgErro);
        return;
    }
    // Copied before executar(), because the reload replaces the map this table comes from.
    const MesaAberta m = *mesaSelecionada();
    bool gravado = false;
    executar([&] {
        // The row is still valid here: mostrarItens() resets it to -1 whenever m_itens is
        // replaced, and the reload only comes after this action.
        if (m_linhaEmAlteracao >= 0)
            Altera_Item_Mesa(m.chave, m_itens[m_linhaEmAlteracao], *qtde, *preco);
        else
            Insere_Item_Mesa(m.chave, codigo, *qtde, *preco, m_entrada->Total_Linha(*qtde, *preco));
        // Reached only if nothing was thrown, so a failure leaves gravado false and the focus is
        // not sent back for a next item.
        gravado = true;
    });
    if (gravado) {
        limparEntrada();
        C_CodigoItem->setFocus();
    }
}

void TF_Ped020_Mesa::BtnExcluirItemClick()
{
    // Deletion needs a table chosen by a click, not merely one reached with the arrow keys, which
    // shows its items but leaves the mode at "CONSULTANDO".
    if (m_modo != QLatin1String("ALTERANDO"))
        return;
    const std::optional<MesaAberta> m = mesaSelecionada();
    const int linha = Grid_Itens->currentRow();
    if (!m || linha < 0 || linha >= m_itens.size())
        return;
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o item?"), kTituloMesas, MsgPergunta) == RespNao)
        return;
    const ItemMesa item = m_itens[linha];
    executar([&] { Exclui_Item_Mesa(m->chave, item); });
}

// --- Keys ------------------------------------------------------------------------------------------

bool TF_Ped020_Mesa::eventFilter(QObject* objeto, QEvent* evento)
{
    // Makes the entry line work from the keyboard: Enter goes from code to quantity or price as
    // the entry logic decides, then from quantity to price, and from price to storing the item.
    // Returning true consumes the key, so the normal handling does not act on it as well.
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    const auto* e = static_cast<QKeyEvent*>(evento);
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Tab past a typed code loads it as Enter does: the quantity and the price are filled, never left blank.
    const bool tab = e->key() == Qt::Key_Tab && e->modifiers() == Qt::NoModifier;
    // On an empty code Tab moves on as usual, while Enter still resolves the entry. Shift+Tab is
    // never caught, as Qt reports it as a different key.
    if (objeto == C_CodigoItem && (enter || (tab && !C_CodigoItem->text().trimmed().isEmpty()))) {
        KeyDown_PRODUTO();
        return true;
    }
    if (objeto == C_quantidade_Item && enter) {
        C_Valor_Unitario_Item->setFocus();
        return true;
    }
    if (objeto == C_Valor_Unitario_Item && enter) {
        Btn_InsereItemClick();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Shortcuts for the whole window; it receives the keys that the focused widget did not consume.
void TF_Ped020_Mesa::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    if (e->key() == Qt::Key_F9 || (ctrl && e->key() == Qt::Key_Delete)) {
        // The button is simply disabled outside "ALTERANDO", but the shortcut still arrives, so it
        // explains what has to be done first.
        if (m_modo != QLatin1String("ALTERANDO"))
            ExibeMsg(QStringLiteral("Para excluir ítens, você tem que primeiro clicar na lista de mesas para escolher "
                                    "uma mesa.MSG-01082017211534"),
                QStringLiteral("ERRO EXCLUIR ÍTENS"), MsgErro);
        else
            BtnExcluirItemClick();
    } else if (e->key() == Qt::Key_Escape) {
        // Esc closes the window, which deletes it, whereas the minimise button only hides it.
        close();
    } else if (e->key() == Qt::Key_F12) {
        SpeedButton2Click();
    } else if (e->key() == Qt::Key_Plus && !C_quantidade_Item->hasFocus() && !C_Valor_Unitario_Item->hasFocus()
        && !C_CodigoItem->hasFocus()) {
        btnNovaMesaClick();
    } else {
        QWidget::keyPressEvent(e);
    }
}

} // namespace pellurix
