/*
 * Drives the previous NF-e screen as a thin form over one NF record, the services and a send page.
 * Buttons and keys change the record or call a service, and atualizarTela then copies the record
 * back to the widgets, so the record decides which tab, texts and buttons are shown. Construction
 * builds the four tabs and the hidden wizard; the first show prepares a blank NF, and closing asks
 * for confirmation only after that. Keys go to the wizard while it is open and otherwise mostly
 * end up as clicks on the same buttons the mouse uses.
 */
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"

#include "nfe/entry/BotoesEnvioNF.h"
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/GerenciadorNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/RecuperacaoPedidoNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "nfe/entry/forms/FechamentoPaginaNF.h"
#include "nfe/legacy/ItensLegadoNF.h"
#include "nfe/legacy/QuadroLegadoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "nfe/legacy/forms/AcoesItensLegadas.h"
#include "nfe/legacy/forms/AssistenteLegadoPaginas.h"
#include "nfe/legacy/forms/DestinatarioLegadoPagina.h"
#include "nfe/legacy/forms/GrupoCabecalhoLegadoNF.h"
#include "nfe/legacy/forms/PaginaItensLegadaNF.h"
#include "platform/Relogio.h"
#include "shared/forms/Componentes.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/texto/Utf8.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfe;

namespace {

// One factory shared by all instances of the form, held in a function-local static so that it is
// built on first use. It is empty until definirServicos fills it.
std::function<std::unique_ptr<ServicosEntradaNF>()>& fabricaServicosLegados()
{
    static std::function<std::unique_ptr<ServicosEntradaNF>()> fabrica;
    return fabrica;
}

} // namespace

// Reaches only the screens constructed afterwards, because the constructor calls the factory once
// and keeps the result. Passing an empty function brings the default services back.
void TF_NFW010_Dados_Entra::definirServicos(std::function<std::unique_ptr<ServicosEntradaNF>()> fabrica)
{
    fabricaServicosLegados() = std::move(fabrica);
}

// The services are created in the initializer list because the policy and the pages built below
// depend on them. The tabs must be added in the order items, recipient, closing, sending:
// atualizarTela and eventFilter convert between tab index and legacy page by adding or subtracting
// PaginaLegadaItens.
TF_NFW010_Dados_Entra::TF_NFW010_Dados_Entra(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NFW010_Dados_Entra"), QStringLiteral("CADASTRO"), pai)
    , m_servicos(fabricaServicosLegados() ? fabricaServicosLegados()() : std::make_unique<ServicosEntradaLegado>())
{
    setWindowTitle(t("Emissão de NF e NFe (F_VenNF30)"));
    // An accepted close also destroys the form together with its NF record, so closeEvent is the
    // last point where the user can keep the note.
    setAttribute(Qt::WA_DeleteOnClose);
    m_nota.politica = m_servicos->politica();
    // The send page follows the same policy as the record, whether it belongs to the services or
    // is the local one.
    envio().politica = m_nota.politica;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criarBarraSuperior());
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    // The wizard pages (0..4) come with the start wizard; the tabs here are the screen's pages 5..8.
    // The note's pages scroll on a screen lower than they need (1366 x 768 with the desktop's panel).
    Adiciona_Pagina_Rolavel(m_paginas, criarItens(), QStringLiteral("Itens"));
    Adiciona_Pagina_Rolavel(m_paginas, criarDestinatario(), t("Destinatário / Remetente"));
    Adiciona_Pagina_Rolavel(m_paginas, criarFechamento(), QStringLiteral("Transportador / Volumes / Fechamento"));
    // The send tab has an empty caption and is added directly, without the scrolling wrapper the
    // other three get.
    m_paginas->addTab(criarEnvio(), QString());
    // The filter has to sit on the tab bar itself, since that is where the mouse presses that
    // change tabs arrive.
    m_paginas->tabBar()->installEventFilter(this);
    layout->addWidget(m_paginas);
    // The wizard's pages take the tabs' place while it is open.
    m_paginasAssistente = new AssistenteLegadoPaginas(
        this, m_nota, m_assistente, [this] { atualizarTela(); }, [this] { close(); },
        [this] { setWindowState(windowState() | Qt::WindowMinimized); });
    m_paginasAssistente->hide();
    layout->addWidget(m_paginasAssistente);
}

TF_NFW010_Dados_Entra::~TF_NFW010_Dados_Entra() = default;

// Chosen again at each call: the services' own send page when they keep one, otherwise
// m_envioLocal. Going through here keeps the buttons, the refresh and the services on the same
// object.
EnvioNF& TF_NFW010_Dados_Entra::envio()
{
    EnvioNF* pagina = m_servicos->paginaEnvio();
    return pagina ? *pagina : m_envioLocal;
}

// Creates a button whose click runs the action and then redraws the screen, so actions given here
// need no refresh of their own. The object name matters beyond styling: the key handling and
// aplicarBotoesItens find buttons by it.
QPushButton* TF_NFW010_Dados_Entra::botao(
    QWidget* pai, const QString& nome, const QString& texto, std::function<void()> fazer)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // The refresh still runs on a living form after an action that calls close(), because Qt
    // deletes a WA_DeleteOnClose widget later, from the event loop.
    connect(b, &QPushButton::clicked, this, [this, fazer = std::move(fazer)] {
        fazer();
        atualizarTela();
    });
    return b;
}

QWidget* TF_NFW010_Dados_Entra::criarBarraSuperior()
{
    auto* barra = new QWidget(this);
    auto* linha = new QHBoxLayout(barra);
    m_numero = new QLabel(barra);
    m_numero->setObjectName(QStringLiteral("Nr_NF_Atual"));
    m_operacao = new QLabel(barra);
    m_operacao->setObjectName(QStringLiteral("Operacao"));
    linha->addWidget(m_numero);
    linha->addWidget(m_operacao);
    linha->addWidget(botao(barra, QStringLiteral("btnAlterarNumNF"), QStringLiteral("  Alterar &Nr NF"),
        [this] { Pede_Novo_Numero_NF(m_nota); }));
    linha->addWidget(botao(barra, QStringLiteral("BtnGerenciadorNFs"), QStringLiteral("&Gerenciador"),
        [this] { BtnGerenciadorNFsClick(); }));
    linha->addWidget(botao(barra, QStringLiteral("BtnNovaVenda"), QStringLiteral("&Nova NF"), [this] { novaNF(); }));
    linha->addWidget(botao(barra, QStringLiteral("BtnCancelarEdicaoNF"), t("Canc.Edição"), [this] {
        if (Confirma_Cancelar_Edicao_Legada(m_nota))
            novaNF();
    }));
    // While the tutorial panel is showing, the click only explains that an NF must be started
    // first.
    m_recuperar = botao(barra, QStringLiteral("BtnRecuperarPed"), QStringLiteral("&Recup. Ped."), [this] {
        if (m_tutoriais->isVisible()) {
            ExibeMsg(t("Antes de recuperar um pedido, clique em [Começar uma NF]||"), t("COMEÇAR UMA NF"),
                MsgInformacao);
            return;
        }
        // The blank note comes first so that the recovered order is loaded into a freshly prepared
        // record instead of being mixed with the note being edited.
        novaNF();
        m_servicos->recuperarPedido(m_nota);
        atualizarTela();
    });
    // Disabled from the start; from then on aplicarBotoesItens sets it at each refresh.
    m_recuperar->setEnabled(false);
    linha->addWidget(m_recuperar);
    m_outrasFuncoes = new QComboBox(barra);
    m_outrasFuncoes->setObjectName(QStringLiteral("CB_OutrasFuncoes"));
    m_outrasFuncoes->setPlaceholderText(t("Outras funções"));
    // activated is emitted only for the user's own choice, so neither the reset to -1 below nor
    // the refill in atualizarTela runs a function. The reset shows the placeholder text again.
    connect(m_outrasFuncoes, &QComboBox::activated, this, [this](int indice) {
        Outras_Funcoes_NF(m_nota, *m_servicos, m_outrasFuncoes->itemText(indice),
            [](const QString& pasta) { Abre_Arquivo_Sistema(pasta); });
        m_outrasFuncoes->setCurrentIndex(-1);
        atualizarTela();
        // The chosen function may leave another window, such as a folder, in front; these two
        // calls bring the NF screen back.
        raise();
        activateWindow();
    });
    linha->addWidget(m_outrasFuncoes);
    linha->addStretch();
    linha->addWidget(botao(barra, QStringLiteral("BtnMinimizar"), QStringLiteral("&Minimizar"),
        [this] { setWindowState(windowState() | Qt::WindowMinimized); }));
    linha->addWidget(botao(barra, QStringLiteral("BtnFechar"), QStringLiteral("Fechar ESC"), [this] { close(); }));
    return barra;
}

// Stacks the tutorial panel, the item page, the item actions and the navigation buttons. The panel
// stays until "Começar uma NF" hides it.
QWidget* TF_NFW010_Dados_Entra::criarItens()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    m_tutoriais = new QWidget(pagina);
    m_tutoriais->setObjectName(QStringLiteral("PanelTutoriais"));
    auto* tutoriais = new QVBoxLayout(m_tutoriais);
    const QList<TutorialNF>& lista = Tutoriais_NF_Legados();
    // Names count from 1 and tutorials from 0: BtnTutorial1 opens tutorial 0. The index is
    // captured by value because the loop variable is gone when the click comes.
    for (int i = 0; i < lista.size(); ++i)
        tutoriais->addWidget(botao(m_tutoriais, QStringLiteral("BtnTutorial%1").arg(i + 1), lista[i].legenda,
            [i] { Abre_Tutorial_NF(i); }));
    // Hiding the panel is what unlocks order recovery. The refresh that follows this action works
    // the button out again from the NF's state and the hidden panel.
    tutoriais->addWidget(botao(m_tutoriais, QStringLiteral("BtnComecarNF"), t("Começar uma NF"), [this] {
        m_tutoriais->hide();
        m_recuperar->setEnabled(true);
        m_itens->setFocus();
    }));
    layout->addWidget(m_tutoriais);
    m_paginaItens = new PaginaItensLegadaNF(m_nota, *m_servicos, pagina);
    // The refresh calls atualizar() on this same page, so atualizar() must not emit alterado, or
    // the two would call each other without end.
    connect(m_paginaItens, &PaginaItensLegadaNF::alterado, this, &TF_NFW010_Dados_Entra::atualizarTela);
    // The grid belongs to the item page; the form keeps the pointer to give it focus and to read
    // its current row.
    m_itens = m_paginaItens->grade();
    layout->addWidget(m_paginaItens, 1);
    // The row is passed as a function, so an action sees the row current when it runs and not the
    // one at construction. QTableWidget gives -1 when no row is current.
    m_acoesItens = new AcoesItensLegadas(pagina, m_nota, [this] { return m_itens->currentRow(); },
        [this] { atualizarTela(); });
    layout->addWidget(m_acoesItens->barra());
    auto* botoes = new QHBoxLayout;
    auto* wizard = botao(pagina, QStringLiteral("btnWizard"), QStringLiteral("&Wizard"), [this] { abrirAssistente(); });
    wizard->setToolTip(t("Abre a tela para informar os dados iniciais da NF-e"));
    botoes->addWidget(wizard);
    botoes->addStretch();
    // Nothing is validated while the record is marked busy. The validation works on the record,
    // and the refresh after the click shows the page it leaves there.
    botoes->addWidget(botao(pagina, QStringLiteral("BtnProsseguirParaCli"), QStringLiteral("Prosseguir F12"),
        [this] {
            if (!m_nota.bOcupado)
                m_servicos->validarItens(m_nota);
        }));
    layout->addLayout(botoes);
    return pagina;
}

// Builds the recipient tab with the purpose panel inside it. The panel's buttons store the answer
// in m_painelMotivo and continue through prosseguirParaTotais, the same path as the page's own
// "Prosseguir F12".
QWidget* TF_NFW010_Dados_Entra::criarDestinatario()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    m_destinatario = new QLabel(pagina);
    m_destinatario->setObjectName(QStringLiteral("C_NomeCli"));
    layout->addWidget(m_destinatario);
    m_cabecalho = new GrupoCabecalhoLegadoNF(m_nota, pagina);
    layout->addWidget(m_cabecalho);
    m_destinatarioPagina = new DestinatarioLegadoPagina(pagina, m_nota, [this] { atualizarTela(); });
    layout->addWidget(m_destinatarioPagina);
    // The purpose question: consumption or resale, asked when the recipient is a contributor.
    m_motivo = new QWidget(pagina);
    m_motivo->setObjectName(QStringLiteral("pnMotivo"));
    auto* motivo = new QGridLayout(m_motivo);
    motivo->addWidget(new QLabel(t("Qual a finalidade da operação?"), m_motivo), 0, 0, 1, 2);
    // Consumption needs no further check: revenda is cleared and the flow continues with the panel
    // still marked visible, which makes prosseguirParaTotais treat it as an answer.
    motivo->addWidget(botao(m_motivo, QStringLiteral("btConsumo"), QStringLiteral("1 - Consumo"), [this] {
        m_painelMotivo.revenda = false;
        prosseguirParaTotais();
    }), 1, 0);
    // Resale continues only when the rule accepts the choice; otherwise the user stays on the
    // panel.
    motivo->addWidget(botao(m_motivo, QStringLiteral("btRevenda"), QStringLiteral("2 - Revenda"), [this] {
        if (Escolhe_Revenda_Motivo_Legado(m_nota, m_painelMotivo))
            prosseguirParaTotais();
    }), 1, 1);
    // Setting tagMotivo back to 0 lets the question come up again at the next "Prosseguir". The
    // flag is cleared along with the widget because the refresh shows the panel from the flag.
    motivo->addWidget(botao(m_motivo, QStringLiteral("btMotivoVoltar"), QStringLiteral("Voltar Esc"), [this] {
        m_nota.tagMotivo = 0;
        m_painelMotivo.visivel = false;
        mostrarMotivo(false);
    }), 2, 0);
    motivo->addWidget(botao(m_motivo, QStringLiteral("btMotivoProsseguir"), QStringLiteral("Prosseguir F12"),
        [this] { prosseguirParaTotais(); }), 2, 1);
    m_motivo->hide();
    layout->addWidget(m_motivo);
    layout->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(botao(pagina, QStringLiteral("BtnVoltarParaItens"), QStringLiteral("Voltar Esc"),
        [this] { irPara(PaginaLegadaItens); }));
    botoes->addWidget(botao(pagina, QStringLiteral("ProsseguirParaTotais"), QStringLiteral("Prosseguir F12"), [this] {
        if (!m_nota.bOcupado)
            prosseguirParaTotais();
    }));
    layout->addLayout(botoes);
    return pagina;
}

// Hosts the shared closing page and gives it two callbacks, one for saving and one for redrawing
// this screen.
QWidget* TF_NFW010_Dados_Entra::criarFechamento()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    // The closing is the shared closing page; its "Gravar F12" is this screen's.
    m_fechamentoPagina = new FechamentoPaginaNF(pagina, m_nota, [this] { BtnGravarClick(); }, [this] { atualizarTela(); });
    layout->addWidget(m_fechamentoPagina, 1);
    // The save button belongs to the shared page and is found by its object name. BtnGravarClick
    // and teclasProprias use the pointer without a null check, so the name must stay the same on
    // both sides.
    m_gravar = m_fechamentoPagina->findChild<QPushButton*>(QStringLiteral("BtnGravar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(botao(pagina, QStringLiteral("BtnVoltarParaCliente"), QStringLiteral("Voltar Esc"), [this] {
        // Going back to the recipient forgets the purpose given, so it can be asked again on the
        // way forward.
        m_nota.tagMotivo = 0;
        irPara(PaginaLegadaDestinatario);
    }));
    layout->addLayout(botoes);
    return pagina;
}

// Builds the send tab: the NF's data, the step buttons, the progress text and the resend, print
// and OK buttons. Its labels and progress text are filled from the send page by atualizarTela.
QWidget* TF_NFW010_Dados_Entra::criarEnvio()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    m_informacoes = new QLabel(pagina);
    m_informacoes->setObjectName(QStringLiteral("Lb_Informacoes_Envio"));
    layout->addWidget(m_informacoes);
    auto* passos = new QHBoxLayout;
    // Each button repeats the step of its own number: Btn_Passo3 captures 3 and repeats step 3.
    for (int passo = 1; passo <= 6; ++passo)
        passos->addWidget(botao(pagina, QStringLiteral("Btn_Passo%1").arg(passo), QStringLiteral("Passo-%1").arg(passo),
            [this, passo] { Repete_Passo_EnvioNF(envio(), passo, m_servicos->passosEmissao()); }));
    layout->addLayout(passos);
    m_andamento = new QPlainTextEdit(pagina);
    m_andamento->setObjectName(QStringLiteral("M_Andamento_Envio"));
    m_andamento->setReadOnly(true);
    m_andamento->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_andamento);
    m_aguarde = new QLabel(pagina);
    m_aguarde->setObjectName(QStringLiteral("Lb_Aguarde_Linha_1"));
    layout->addWidget(m_aguarde);
    auto* botoes = new QHBoxLayout;
    m_cancelar = new QCheckBox(t("Cancelar tentativas\nde envio desta NF-e"), pagina);
    m_cancelar->setObjectName(QStringLiteral("CB_Cancelar_Tentativas"));
    m_cancelar->setToolTip(t("Cancela imediatamente as tentativas de envio da sua NF"));
    // Only the user's own clicks count: the run's reset unticks the box without this.
    connect(m_cancelar, &QCheckBox::clicked, this, [this] {
        envio().cancelarTentativas = m_cancelar->isChecked();
        Cancelar_Tentativas_Click(envio(), plataforma::agora());
        atualizarTela();
    });
    botoes->addWidget(m_cancelar);
    botoes->addStretch();
    botoes->addWidget(botao(pagina, QStringLiteral("BtnRepetir_EnviarNFe"), QStringLiteral("Reen&viar"), [this] {
        // The log is created per click, so it carries the NF number and key the send page has at
        // that moment.
        LogGravacaoNFe log(envio().numeroNF, envio().chaveTabela, Log_Gravacao_NFe_Ligado());
        Reenvia_NFe(envio(), m_servicos->passosEmissao(), log);
    }));
    botoes->addWidget(botao(pagina, QStringLiteral("BtnNfeReimprimir_Direto"), QStringLiteral("&Imprimir"),
        [this] { Reimprime_NFe(envio(), m_servicos->passosEmissao()); }));
    // OK drops the messages of this emission and starts a blank NF; atualizarTela keeps it
    // disabled while the run is still waiting.
    m_okEnvio = botao(pagina, QStringLiteral("BtFecharMensagensRecebidasWS"), QStringLiteral("&OK - F12"),
        [this] { novaNF(); });
    m_okEnvio->setToolTip(t("Fechar mensagens do Web Service\nda SEFAZ e voltar para uma NF\nem branco (Nova)"));
    botoes->addWidget(m_okEnvio);
    layout->addLayout(botoes);
    return pagina;
}

// Only the record's page changes here. The visible tab follows in the refresh that botao runs
// after the action.
void TF_NFW010_Dados_Entra::irPara(int paginaLegada)
{
    Muda_Pagina(m_nota, Pagina_NF_Da_Legada(paginaLegada));
}

// Resets the record and the send page together, so no number, key or progress of the previous
// emission stays beside the new note. It doesn't redraw; callers refresh afterwards.
void TF_NFW010_Dados_Entra::novaNF()
{
    Prepara_Nova_NF_Legada(m_nota, *m_servicos);
    Inicializa_Variaveis_DaFuncao_Enviar_NF(envio());
    mostrarMotivo(false);
}

// Touches the widget only. The lasting state is m_painelMotivo.visivel, which atualizarTela
// applies at each refresh.
void TF_NFW010_Dados_Entra::mostrarMotivo(bool mostrar)
{
    m_motivo->setVisible(mostrar);
    if (mostrar)
        m_motivo->setFocus();
}

void TF_NFW010_Dados_Entra::BtnGerenciadorNFsClick()
{
    const RespostaGerenciador resposta = Le_Resposta_Gerenciador(m_servicos->gerenciadorNF(m_nota));
    // The key goes into the record before the operation runs, because the operation receives that
    // record.
    m_nota.chaveVendaNFe = resposta.chave;
    Executa_Operacao_Gerenciador(m_nota, envio(), *m_servicos, resposta);
    atualizarTela();
}

// The button's enabled state doubles as the guard against a second save: a click or F12 arriving
// while the first one is running, for instance from a message box's event loop, finds it disabled
// and returns.
void TF_NFW010_Dados_Entra::BtnGravarClick()
{
    if (!m_gravar->isEnabled())
        return;
    m_gravar->setEnabled(false);
    // The nfe:: prefix is needed, since the plain name would find this member function first.
    nfe::BtnGravarClick(m_nota, *m_servicos, plataforma::hoje());
    m_gravar->setEnabled(true);
    atualizarTela();
}

// Copies the record, the wizard state and the send page into the widgets; it is the common end of
// nearly every action. Taxes are calculated before the closing page is filled because that page
// receives their total.
void TF_NFW010_Dados_Entra::atualizarTela()
{
    // Legacy page PaginaLegadaItens + 2 gives index 2, the closing tab. A page before
    // PaginaLegadaItens gives a negative index and leaves the current tab alone.
    const int aba = Pagina_Legada(m_nota.pagina) - PaginaLegadaItens;
    if (aba >= 0 && aba != m_paginas->currentIndex())
        m_paginas->setCurrentIndex(aba);
    m_numero->setText(m_nota.cab.legendaNumero);
    m_operacao->setText(m_nota.cab.modoEdicao);
    m_destinatario->setText(m_nota.cab.codigoCliente + QStringLiteral(" - ") + m_nota.cab.nomeCliente);
    if (m_outrasFuncoes->count() != m_nota.cab.outrasFuncoes.size()) {
        m_outrasFuncoes->clear();
        m_outrasFuncoes->addItems(m_nota.cab.outrasFuncoes);
        // Adding entries to an empty combo box selects the first one, so the selection is cleared
        // to show the placeholder.
        m_outrasFuncoes->setCurrentIndex(-1);
    }
    m_paginaItens->atualizar();
    m_cabecalho->atualizar();
    aplicarBotoesItens();
    m_destinatarioPagina->mostrar();
    const QString totalICMS = Texto_Valor_Legado(CalculaImpostosNF(m_nota), 2);
    // The closing figures are worked out only while the closing page is current, whereas the taxes
    // above are recalculated on any page.
    if (m_nota.pagina == PaginaFechamento)
        CalculaFechamentoFormNF(m_nota, plataforma::hoje());
    m_fechamentoPagina->mostrar(totalICMS);
    // Wizard and tabs share the same space, so one flag shows exactly one of them.
    m_paginas->setVisible(!m_assistente.aberto);
    m_paginasAssistente->setVisible(m_assistente.aberto);
    if (m_assistente.aberto)
        m_paginasAssistente->mostrar();
    m_motivo->setVisible(m_painelMotivo.visivel);
    const EnvioNF& e = envio();
    m_informacoes->setText(t("NF NR..........: ") + e.numeroNF + t("\nUF DESTINATÁRIO: ") + e.ufDestino
        + t("\nCHAVE ID DA NF.: ") + e.chaveAcesso + t("\nSTATUS DA NF...: ") + e.status
        + t("\nNR PROTOCOLO...: ") + e.protocolo);
    m_andamento->setPlainText(e.andamento.join(QLatin1Char('\n')));
    m_aguarde->setText(e.aguardando ? t("Aguarde...   (Não clique OK ainda)") : t("Pronto. Já pode clicar OK"));
    m_aguarde->setStyleSheet(e.aguardando ? QStringLiteral("color: red") : QStringLiteral("background: #B3FFB3"));
    // Also gates the keyboard: teclasProprias reads this enabled state before deciding what a key
    // does.
    m_okEnvio->setEnabled(!e.aguardando);
    m_cancelar->setChecked(e.cancelarTentativas);
}

// Recovery tests isHidden() because it tells whether the panel itself was hidden. isVisible() is
// also false when another tab is in front, which would unlock the button too early.
void TF_NFW010_Dados_Entra::aplicarBotoesItens()
{
    const BotoesItensNF botoes = Botoes_ComItens(m_nota);
    // Buttons are looked up by object name; a name without a button is skipped.
    for (const auto& [nome, ligado] :
        { std::pair { "BtnCancelarEdicaoNF", botoes.cancelarEdicao }, std::pair { "BtnNovaVenda", botoes.novaVenda } })
        if (auto* b = findChild<QPushButton*>(QLatin1String(nome)))
            b->setEnabled(ligado);
    // Recovering an order waits for "Começar uma NF" as well.
    m_recuperar->setEnabled(botoes.recuperarPedido && m_tutoriais->isHidden());
}

// The preparation runs on the first show only. Later show events, such as the one after restoring
// a minimized window, must not replace the note being edited.
void TF_NFW010_Dados_Entra::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    m_nota.bOcupado = false;
    if (!Pode_Abrir_Form(m_nota)) {
        // The close waits for the event loop so the window isn't closed inside its own show event.
        // m_preparada is still false, so no confirmation appears.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    novaNF();
    m_preparada = true;
    Marca_Conversao_Inf_Comp();
    atualizarTela();
}

// Ignoring the event keeps the window, and with it the note, alive. A form that never got its
// blank NF closes without a question.
void TF_NFW010_Dados_Entra::closeEvent(QCloseEvent* evento)
{
    if (m_preparada && !Confirma_Fechar_Legado(m_nota)) {
        evento->ignore();
        return;
    }
    FormularioBase::closeEvent(evento);
}

bool TF_NFW010_Dados_Entra::eventFilter(QObject* objeto, QEvent* evento)
{
    // A tab click changes the page only while the tabs are free (after a save).
    if (objeto == m_paginas->tabBar()
        && (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick
            || evento->type() == QEvent::Wheel)) {
        // Returning true swallows the event, so the tab bar never sees it and the tab stays where
        // the record says.
        if (!m_nota.trocaAbaPermitida)
            return true;
        const int aba = m_paginas->tabBar()->tabAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
        // A press beside the tabs gives -1 and changes nothing. A press on tab 1 stores the page
        // for PaginaLegadaItens + 1, the recipient, so the next refresh agrees with the tab Qt
        // switches to.
        if (aba >= 0)
            m_nota.pagina = Pagina_NF_Da_Legada(PaginaLegadaItens + aba);
    }
    return FormularioBase::eventFilter(objeto, evento);
}

// Returns true when the key was consumed. With the wizard open, its own key table decides;
// otherwise Acao_Tecla_Legada picks an action from the record, the key and the state of three
// widgets. Keys without an action go to the base form.
bool TF_NFW010_Dados_Entra::teclasProprias(QKeyEvent* evento)
{
    if (m_assistente.aberto) {
        const TeclaAssistenteLegado tecla = Tecla_Assistente_Legado(m_assistente, evento->key(), evento->modifiers());
        if (tecla == TeclaAssistenteLegado::Nenhuma)
            return FormularioBase::teclasProprias(evento);
        // A false result means the screen is to be closed; any other key may have changed the
        // wizard's step, so the screen is redrawn.
        if (!Executa_Tecla_Assistente_Legado(m_nota, m_assistente, tecla))
            close();
        else
            atualizarTela();
        return true;
    }
    EstadoTeclasLegadas estado;
    // isVisible() is true only when the recipient tab is also in front, so the purpose panel's
    // keys don't act from other tabs.
    estado.motivoVisivel = m_motivo->isVisible();
    estado.gravarHabilitado = m_gravar->isEnabled();
    estado.okEnvioHabilitado = m_okEnvio->isEnabled();
    // Going through click() keeps the button's own checks and refresh, and a disabled button
    // ignores it.
    const auto clicar = [this](const char* nome) {
        if (auto* b = findChild<QPushButton*>(QLatin1String(nome)))
            b->click();
    };
    using A = AcaoTeclaLegada;
    switch (Acao_Tecla_Legada(m_nota, evento->key(), evento->modifiers(), estado)) {
    case A::Nenhuma:
        return FormularioBase::teclasProprias(evento);
    case A::Ignorada:
        return true;
    case A::Fechar:
        close();
        return true;
    case A::ComplementaNome:
        m_acoesItens->complementarNome();
        return true;
    case A::PesquisaCliente:
        m_destinatarioPagina->pesquisarCliente();
        return true;
    case A::PesquisaPlano:
        // Called directly and not through a button made by botao, so the refresh has to follow
        // here, as in the next two cases.
        m_fechamentoPagina->incluirPlano();
        atualizarTela();
        return true;
    case A::GerarParcelas:
        m_fechamentoPagina->gerarParcelas();
        atualizarTela();
        return true;
    case A::ExcluirPlano:
        m_fechamentoPagina->excluirPlano();
        atualizarTela();
        return true;
    case A::PesquisaCidade:
        m_destinatarioPagina->pesquisarCidade();
        return true;
    case A::AlterarItem:
    case A::ExcluirItem:
        ServicosIndisponiveis::avisar();
        return true;
    case A::ProsseguirItens:
        clicar("BtnProsseguirParaCli");
        return true;
    case A::ProsseguirDestinatario:
        clicar("ProsseguirParaTotais");
        return true;
    case A::VoltarItens:
        clicar("BtnVoltarParaItens");
        return true;
    case A::MotivoProsseguir:
        clicar("btMotivoProsseguir");
        return true;
    case A::MotivoVoltar:
        clicar("btMotivoVoltar");
        return true;
    case A::MotivoConsumo:
        clicar("btConsumo");
        return true;
    case A::MotivoRevenda:
        clicar("btRevenda");
        return true;
    case A::Gravar:
        // The member function checks the save button itself, so a disabled button stops the key as
        // well.
        BtnGravarClick();
        return true;
    case A::VoltarDestinatario:
        clicar("BtnVoltarParaCliente");
        return true;
    case A::FecharEnvio:
        m_okEnvio->click();
        return true;
    }
    // Reached only by a value without a case above; the key then counts as consumed.
    return true;
}

// Called both to leave the recipient page and to answer the purpose question. With tagMotivo 0 and
// a question due, the first call only shows the panel. Pressing "1 - Consumo" calls it again with
// the panel visible, and once Prosseguir_Motivo_Legado accepts, the recipient is validated. A
// refusal leaves the user on the panel.
void TF_NFW010_Dados_Entra::prosseguirParaTotais()
{
    if (m_painelMotivo.visivel) {
        if (!Prosseguir_Motivo_Legado(m_nota, m_painelMotivo))
            return;
    } else if (m_nota.tagMotivo == 0 && Pergunta_Motivo_Legado(m_nota, m_painelMotivo)) {
        // The refresh comes before setFocus because it makes the panel visible, and a hidden
        // widget can't take the focus at once.
        atualizarTela();
        m_motivo->setFocus();
        return;
    }
    m_servicos->validarDestinatario(m_nota);
}

// Works on the wizard's state only. Its pages replace the tabs when the refresh after the button's
// action finds aberto set.
void TF_NFW010_Dados_Entra::abrirAssistente()
{
    Abre_Assistente_Legado(m_assistente);
    Mostra_Escolhas_Assistente_Legado(m_nota, m_assistente);
}

} // namespace pellurix
