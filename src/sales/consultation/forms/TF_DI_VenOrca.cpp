/*
 * Turns a typed document number into one sale document and hands its key to the screen, printer or
 * text output the operator asked for. The graphic and text buttons go through saida(), which
 * resolves the document with Identifica_Documento(), records the action in impressaoCorrente() and
 * then runs the output. Promissory notes and booklets resolve the document the same way but take
 * their destination from Modo_Saida. The lookups share m_candidatos, the documents that match the
 * number, filled by Posiciona_Documento() or by a search. registrarImpressaoPedidos() plugs these
 * outputs and two dialogs into the shared printing code and has to run before that code needs
 * them.
 */
#include "sales/consultation/forms/TF_DI_VenOrca.h"
#include "sales/consultation/forms/SaidaPedidoImpressa.h"

#include "sales/consultation/forms/TF_ListaImpressorasRDprint.h"
#include "sales/consultation/forms/TF_NFC120_Modo_Impressao_Pedido.h"
#include "sales/consultation/impressao/ComandaPedido.h"
#include "sales/consultation/impressao/PedidoImpressao.h"
#include "sales/consultation/impressao/PedidoModoTexto.h"
#include "sales/consultation/ui/ImpressaoGraficaPedido.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// The print form's outputs as the dispatcher calls them: each creates its output, runs it and ends.
class ImpressaoPedidos : public FormularioImpressaoPedido {
public:
    // The flag picks the destination: false shows the page on screen and needs no printer, true
    // prints only if Existe_Impressora_Instalada() agrees. Otherwise the call returns with no
    // output and no result for the dispatcher to test.
    void paginaInteira(int chave, bool imprimir) override
    {
        if (!imprimir)
            Imprime_Pedido_Grafico(chave, QStringLiteral("TELA"));
        else if (Existe_Impressora_Instalada())
            Imprime_Pedido_Grafico(chave, QStringLiteral("IMPRESSORA"));
    }
    void meiaPagina(int chave, bool imprimir) override
    {
        if (!imprimir)
            Imprime_Pedido_MeiaPagina(chave, QStringLiteral("TELA"));
        else if (Existe_Impressora_Instalada())
            Imprime_Pedido_MeiaPagina(chave, QStringLiteral("IMPRESSORA"));
    }
    void modoTexto(int chave, const QString& pagina, const QString& tipo) override
    {
        Imprime_ModoTexto(chave, pagina, tipo);
    }
    void comandaTexto(int chave, int copias) override { Imprime_Comanda_ModoTexto(chave, copias); }
    void comandaGrafica(int chave) override { Imprime_Comanda_Grafico(chave); }
    void notasPromissorias(const TIDDocVenda& documento, const QString& acao) override
    {
        Imprime_NotaPromissoria(documento, {}, acao);
    }
    void carne(const TIDDocVenda& documento, const QString& acao) override { Imprime_Carne_Venda(documento, {}, acao); }
};

} // namespace

TF_DI_VenOrca::TF_DI_VenOrca(QWidget* pai)
    : FormularioBase(QStringLiteral("F_DI_VenOrca"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("TPedido"));
    auto* layout = new QVBoxLayout(this);
    auto* linhaNumero = new QHBoxLayout;
    linhaNumero->addWidget(new QLabel(QStringLiteral("Nr. Documento:"), this));
    C_Chave = new QLineEdit(this);
    C_Chave->setObjectName(QStringLiteral("C_Chave"));
    linhaNumero->addWidget(C_Chave);
    BtnConsPedido = new QPushButton(QStringLiteral("..."), this);
    BtnConsPedido->setObjectName(QStringLiteral("BtnConsPedido"));
    BtnConsPedido->setToolTip(QStringLiteral("Clique aqui para abrir pesquisa"));
    // Without focus the button is skipped by Tab, and clicking it does not take the cursor out of
    // the number field.
    BtnConsPedido->setFocusPolicy(Qt::NoFocus);
    connect(BtnConsPedido, &QPushButton::clicked, this, &TF_DI_VenOrca::BtnConsPedidoClick);
    linhaNumero->addWidget(BtnConsPedido);
    layout->addLayout(linhaNumero);

    // Starts empty and hidden. Identifica_Documento() fills it in the order of m_candidatos, so a
    // row number is also an index into that list; sorting the table would break the match.
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setHorizontalHeaderLabels({ QStringLiteral("Nr. Doc."), QStringLiteral("Tipo Doc.") });
    DBGrid1->setColumnWidth(0, 89);
    DBGrid1->setColumnWidth(1, 53);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->hide();
    layout->addWidget(DBGrid1);

    auto* botoes = new QGridLayout;
    layout->addLayout(botoes);
    // Counts the buttons to place them four to a row. Hidden buttons use up a place too: the two
    // graphic print buttons take 6 and 7, so Button2 is number 8 and lands in row 2, column 0. The
    // order of the calls below is therefore the order on screen.
    int posicao = 0;
    const auto botao = [this, botoes, &posicao](const QString& nome, const QString& legenda, const QString& dica,
                           void (TF_DI_VenOrca::*acao)()) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        b->setToolTip(dica);
        botoes->addWidget(b, posicao / 4, posicao % 4);
        ++posicao;
        // A null action leaves the button unconnected. BT_VisualizarPDF stays that way, while
        // Button2 is connected to reject() after its creation.
        if (acao)
            connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    BtnVisualizar = botao(QStringLiteral("BtnVisualizar"), QStringLiteral("Visualizar F8"),
        QStringLiteral("Página inteira"), &TF_DI_VenOrca::BtnVisualizarClick);
    btnVisualizarMeiaPag = botao(QStringLiteral("btnVisualizarMeiaPag"), QStringLiteral("Visualizar F8"),
        QStringLiteral("Meia página"), &TF_DI_VenOrca::btnVisualizarMeiaPagClick);
    BtnModoTexto = botao(QStringLiteral("BtnModoTexto"), QStringLiteral("Imprimir TXT"),
        QStringLiteral("Visualizar em formato TEXTO (TXT)"), &TF_DI_VenOrca::BtnModoTextoClick);
    BT_VisualizarPDF = botao(QStringLiteral("BT_VisualizarPDF"), QStringLiteral("Ver PDF"), {}, nullptr);
    BT_VisualizarPDF->setEnabled(false);
    BtnVisualizarNotaPromissoria = botao(QStringLiteral("BtnVisualizarNotaPromissoria"), QStringLiteral("Ver Promis."),
        {}, &TF_DI_VenOrca::BtnVisualizarNotaPromissoriaClick);
    BtnVisualizarNotaPromissoria->setEnabled(false);
    BtnVisualizaCarne = botao(
        QStringLiteral("BtnVisualizaCarne"), QStringLiteral("Ver Carnê"), {}, &TF_DI_VenOrca::BtnVisualizaCarneClick);
    BtnVisualizaCarne->setEnabled(false);
    BT_ModoGrafico = botao(QStringLiteral("BT_ModoGrafico"), QStringLiteral("Imprimir Modo Gráfico - F12"), {},
        &TF_DI_VenOrca::BT_ModoGraficoClick);
    BT_ModoGraficoMeiaPag = botao(QStringLiteral("BT_ModoGraficoMeiaPag"),
        QStringLiteral("&Imprimir Modo Gráfico - F12"), {}, &TF_DI_VenOrca::BT_ModoGraficoMeiaPagClick);
    // Hiding and disabling stops only clicks on the buttons. F12 calls the full-page handler
    // directly and does not depend on the button's state.
    for (QPushButton* oculto : { BT_ModoGrafico, BT_ModoGraficoMeiaPag }) {
        oculto->setEnabled(false);
        oculto->hide();
    }
    Button2 = botao(QStringLiteral("Button2"), QStringLiteral("Fechar ESC"), {}, nullptr);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_DI_VenOrca::BtnConsPedidoClick()
{
    TIDDocVenda escolhido;
    Seleciona_Documento_Venda(QStringLiteral("ALL"), false, false, false, {}, true, escolhido);
    // An empty number means that nothing was chosen; the typed number and the candidates then stay
    // as they were.
    if (!escolhido.NR_PED_ORC_OS.isEmpty())
        Posiciona_Documento(escolhido.CHAVE_TABELA.toInt());
}

// Keeps the document found by key as the sole candidate, so the next Identifica_Documento()
// returns exactly that one even when other documents share its number. When the key finds nothing,
// the candidates are left empty and C_Chave keeps its text.
bool TF_DI_VenOrca::Posiciona_Documento(int chave)
{
    const TIDDocVenda documento = Identifica_Documento_Chave(chave);
    m_candidatos.clear();
    if (documento.NR_PED_ORC_OS.isEmpty())
        return false;
    m_candidatos << documento;
    C_Chave->setText(documento.NR_PED_ORC_OS);
    return true;
}

// Tries the cheapest answer first: the single known candidate, then the row picked in the list,
// then a new search by number. An empty document tells the callers to stop.
TIDDocVenda TF_DI_VenOrca::Identifica_Documento()
{
    // The text is compared so that an edited number is not answered with the old document. With
    // 1520 positioned, 1520 returns it at once, while typing 1521 leads on to a search.
    if (m_candidatos.size() == 1 && m_candidatos.first().NR_PED_ORC_OS == C_Chave->text())
        return m_candidatos.first();
    // currentRow() is -1 while no row is current, and m_candidatos can be replaced while the table
    // keeps its rows, so both bounds are checked before at() is called.
    if (DBGrid1->isVisible() && DBGrid1->currentRow() >= 0 && DBGrid1->currentRow() < m_candidatos.size())
        return m_candidatos.at(DBGrid1->currentRow());
    m_candidatos = Documentos_Com_Numero(C_Chave->text());
    if (m_candidatos.size() == 1)
        return m_candidatos.first();
    if (m_candidatos.size() > 1) {
        // setRowCount() takes an int, while the list's size may be a wider type. The table owns
        // the items set below and deletes those they replace.
        DBGrid1->setRowCount(static_cast<int>(m_candidatos.size()));
        for (int i = 0; i < m_candidatos.size(); ++i) {
            DBGrid1->setItem(i, 0, new QTableWidgetItem(m_candidatos.at(i).NR_PED_ORC_OS));
            DBGrid1->setItem(i, 1, new QTableWidgetItem(m_candidatos.at(i).TIPO_DOC));
        }
        // Several documents carry the number, so this press ends without output. The list stays
        // open with the focus on it, and the next press finds the picked row.
        DBGrid1->show();
        ExibeMsg(QStringLiteral("Selecione o documento a ser Visualizado/Impresso."),
            QStringLiteral("VISUALIZAR/IMPRIMIR DOCUMENTO"), MsgAviso);
        DBGrid1->setFocus();
    }
    return {};
}

// The action is stored only once a document is decided, and before the output starts. For a
// preview of key 812, sAcaoImpressao becomes VISUALIZAR and then imprimir(812) runs; with no
// document the earlier action stays untouched. A key that does not convert to a number reaches the
// output as 0.
void TF_DI_VenOrca::saida(const QString& acao, const std::function<void(int)>& imprimir)
{
    const TIDDocVenda documento = Identifica_Documento();
    if (documento.NR_PED_ORC_OS.isEmpty())
        return;
    impressaoCorrente().sAcaoImpressao = acao;
    imprimir(documento.CHAVE_TABELA.toInt());
}

void TF_DI_VenOrca::BtnVisualizarClick()
{
    saida(QStringLiteral("VISUALIZAR"), [](int chave) { Imprime_Pedido_Grafico(chave, QStringLiteral("TELA")); });
}

void TF_DI_VenOrca::BT_ModoGraficoClick()
{
    // Tested before the document is looked up, so without a printer neither the candidate list nor
    // the stored action changes.
    if (!Existe_Impressora_Instalada())
        return;
    saida(QStringLiteral("IMPRIMIR"), [](int chave) { Imprime_Pedido_Grafico(chave, QStringLiteral("IMPRESSORA")); });
}

void TF_DI_VenOrca::btnVisualizarMeiaPagClick()
{
    saida(QStringLiteral("VISUALIZAR"), [](int chave) { Imprime_Pedido_MeiaPagina(chave, QStringLiteral("TELA")); });
}

void TF_DI_VenOrca::BT_ModoGraficoMeiaPagClick()
{
    if (!Existe_Impressora_Instalada())
        return;
    saida(
        QStringLiteral("IMPRIMIR"), [](int chave) { Imprime_Pedido_MeiaPagina(chave, QStringLiteral("IMPRESSORA")); });
}

void TF_DI_VenOrca::BtnModoTextoClick()
{
    // F7 calls this method directly, so the test is what makes a disabled button stop the key as
    // well.
    if (!BtnModoTexto->isEnabled())
        return;
    // Asked before the document is identified, so the question appears even if the number turns
    // out to be undecided. Any answer other than yes means the half page.
    const bool inteira
        = ExibeMsg(QStringLiteral("Layout página inteira ?"), QStringLiteral("LAYOUT MODO TEXTO"), MsgPergunta)
        == RespSim;
    saida(QStringLiteral("VISUALIZAR"), [inteira](int chave) {
        Imprime_ModoTexto(
            chave, inteira ? QStringLiteral("PAGINA_INTEIRA") : QStringLiteral("PAGINA_MEIA"), QStringLiteral("PED"));
    });
}

void TF_DI_VenOrca::BtnVisualizarNotaPromissoriaClick()
{
    // Does not pass through saida(), so the current print's action is left alone.
    const TIDDocVenda documento = Identifica_Documento();
    if (!documento.NR_PED_ORC_OS.isEmpty())
        Emite_Notas_Promissorias(documento, Numero_Duplicata, Modo_Saida);
}

void TF_DI_VenOrca::BtnVisualizaCarneClick()
{
    const TIDDocVenda documento = Identifica_Documento();
    if (!documento.NR_PED_ORC_OS.isEmpty())
        Emite_Carne(documento, Numero_Duplicata, Modo_Saida);
}

// Returns true for the keys used up here and false for the rest. F8 and F12 run the full-page
// handlers; the half-page outputs have no key of their own in this switch.
bool TF_DI_VenOrca::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F7:
        BtnModoTextoClick();
        return true;
    case Qt::Key_F8:
        BtnVisualizarClick();
        return true;
    case Qt::Key_F12:
        BT_ModoGraficoClick();
        return true;
    case Qt::Key_F:
        // A plain F is refused so that it is still treated as an ordinary letter. The bit test
        // also accepts Ctrl together with other modifiers.
        if (!(evento->modifiers() & Qt::ControlModifier))
            return false;
        Abre_Consulta_Produtos();
        return true;
    default:
        return false;
    }
}

// Ownership of both output objects passes to the shared code through the unique pointers. The
// dialogs are instead built anew on each call, with the window active at that moment as parent,
// and destroyed when the call ends.
void registrarImpressaoPedidos()
{
    definirFormularioImpressaoPedido(std::make_unique<ImpressaoPedidos>());
    // A concluded order prints through the same routines.
    definirSaidaPedido(std::make_unique<SaidaPedidoImpressa>());
    // The result of exec() is the answer itself, 1 for half page or 2 for full page, not an
    // accepted or rejected flag.
    definirEscolhaModoMeiaPagina([] {
        TF_NFC120_Modo_Impressao_Pedido dialogo(QApplication::activeWindow());
        return dialogo.exec();
    });
    // The result of exec() is dropped because the dialog leaves the chosen layout and action in
    // impressaoCorrente().
    definirDialogoEscolhaLayout([](const PedidoEscolhaLayout& pedido) {
        TF_ListaImpressorasRDprint dialogo(pedido, QApplication::activeWindow());
        dialogo.exec();
    });
}

} // namespace pellurix
