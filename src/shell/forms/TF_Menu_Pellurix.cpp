/*
 * Builds and runs the main window. One command table feeds the menus, the toolbar, the hidden
 * shortcut items and a combo box; menu, toolbar and shortcut choices are run through one action
 * per command, found by name. Construction registers the targets, builds the menus, then the bar
 * that reuses their actions, and starts the timers last. A show made by the program runs the start
 * routines, and closing passes through Fechar_Sistema, whose answer decides whether the program
 * ends. Event filters, menu targets and the command context reach this window from outside, so the
 * destructor must undo what would outlive it.
 */
#include "shell/forms/TF_Menu_Pellurix.h"

#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "platform/Relogio.h"
#include "shared/backup/BackupSilencioso.h"
#include "shared/backup/Backups.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/TF_ColarEspecial.h"
#include "shared/dialogos/TF_DialogoBox.h"
#include "shared/documentos/LeitorSerial.h"
#include "shared/estoque/LimitesValorUnitario.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Espera.h"
#include "shared/forms/Formularios.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/JanelasAcesso.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/ValidacaoCampos.h"
#include "shell/forms/VigiaTelaCheia.h"
#include "shell/forms/janelas/Janelas.h"
#include "shell/logon/Logon.h"
#include "shell/menu/ProgramasExternos.h"
#include "shell/menu/RotinasMenu.h"
#include "shell/menu/forms/ComandosFiscais.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "shell/timers/forms/TimersMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// A command's failure is shown in the message box; a check that already told the user stops silently.
template <typename Comando> void executarComProtecao(Comando comando)
{
    // Errors have to end here: the commands run inside Qt signal handlers, and Qt does not support
    // exceptions that travel through its event loop.
    try {
        comando();
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro), QStringLiteral("ERRO"), MsgErro);
    }
}

// Returned by reference so that the constructor can set it and the destructor clear it; null means
// there is no main window.
TF_Menu_Pellurix*& instancia()
{
    static TF_Menu_Pellurix* atual = nullptr;
    return atual;
}

const QString kOutrasOpcoes = QStringLiteral("Clique aqui para Outras opções");
// MinimizarMaximizar_BarFer tells the bar's state by comparing its height with these two values,
// so another height set elsewhere would upset its choice.
constexpr int kAlturaBarra = 83;
constexpr int kAlturaBarraEncolhida = 3;
// The menu's targets that act on this window itself: leaving, and the next and previous window.
const QString kAlvoSair = QStringLiteral("#SAIR");
const QString kAlvoProxima = QStringLiteral("#PROXIMA");
const QString kAlvoAnterior = QStringLiteral("#ANTERIOR");

// The shortcuts AtivarTeclasAtalhoMenu gives and takes: hidden item -> its key.
const QList<QPair<const char*, const char*>>& atalhosDiarios()
{
    // Names must match those of the command table; one that is not found there is passed over. An
    // empty key leaves its item without a shortcut in both directions.
    static const QList<QPair<const char*, const char*>> lista = {
        { "MI_Inv_GerCaixa", "Ctrl+F3" },
        { "MI_Inv_Venda", "Ctrl+F5" },
        { "MI_Inv_Receber", "Ctrl+R" },
        { "MI_Inv_Pagar", "Ctrl+P" },
        { "MI_Inv_MovBanc", "Ctrl+O" },
        { "MI_Inv_CheqPre", "Ctrl+Q" },
        { "MI_Inv_NotaInterativa", "Ctrl+F8" },
        { "MI_Inv_Gaveta", "Ctrl+F9" },
        { "MI_Inv_OS", "" },
    };
    return lista;
}

// The application-wide keyboard filter: Ctrl+F opens the product look-up anywhere; Ctrl+Alt+Enter
// reconnects MySQL and opens the paste-special window.
class FiltroTeclasAplicacao : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // Qt delivers a key press first to the native window object and then to the widget.
        // Looking at widgets alone keeps a command from running twice for one key.
        if (evento->type() != QEvent::KeyPress || !alvo->isWidgetType())
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // The mask drops the keypad flag, so Enter on the numeric pad works too. The comparison
        // below is exact: Ctrl+Shift+F is not Ctrl+F.
        const Qt::KeyboardModifiers mods
            = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        try {
            if (tecla->key() == Qt::Key_F && mods == Qt::ControlModifier) {
                Abre_Consulta_Produtos();
                // True swallows the key: the focused widget does not see it, so a screen with its
                // own Ctrl+F handling does not open the look-up a second time.
                return true;
            }
            if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                && mods == (Qt::ControlModifier | Qt::AltModifier)) {
                // The remote installation's connection, opened again for the paste-special window.
                QSqlDatabase mysql = Abre_Conexao_MySQL(QStringLiteral("MySQLRemoto"), Le_ConfigMySQL());
                if (mysql.isOpen())
                    Exibe_Colar_Especial(mysql);
                else
                    ExibeMsg(QStringLiteral("Não foi possível conectar ao Mysql!"), QStringLiteral("Conexão Mysql"),
                        MsgErro);
                return true;
            }
        } catch (...) {
            // the filter never lets an error through to the key's window
            return true;
        }
        return false;
    }
};

// A blank or missing value means on, as does "S"; anything else is off.
bool valorLigado(const QString& valor)
{
    return valor.trimmed().isEmpty() || valor.trimmed() == QLatin1String("S");
}

// The fallback covers a window created before Define_Versao_Sistema has filled the title.
QString titulo()
{
    const VersaoPrograma& versao = versaoPrograma();
    if (!versao.sTituloVersao.isEmpty())
        return versao.sTituloVersao;
    return QStringLiteral("Pellurix Liberação : ") + versao.sVersaoSistema;
}

// The backup asked for at the exit: the installation's own backup program when it is there and starts, else the
// engine's backup into the program's folder (a new installation has no backup program).
void fazerBackup(const QString& programa)
{
    if (QFileInfo::exists(programa) && Executa_Programa(programa))
        return;
    Backup_Pedido_Pelo_Usuario();
}
} // namespace

// Null before the window is built and after it is destroyed, so callers must test the answer.
TF_Menu_Pellurix* F_Menu_Pellurix()
{
    return instancia();
}

TF_Menu_Pellurix::TF_Menu_Pellurix(QWidget* pai)
    : QMainWindow(pai)
{
    // Published first, so F_Menu_Pellurix() already answers while the window is being built; code
    // called from here must not count on the menus, the bar or the panels yet.
    instancia() = this;
    setObjectName(QStringLiteral("F_Menu_Pellurix"));
    Verifica_Conexao_Form();
    vigiaConexao().bVerificandoConexao = false;

    // Size: 1015 wide, the work area's height up to 768, centred.
    int altura = 768;
    // A work area 728 pixels high gives a height of 728, one of 1040 keeps 768. Without a screen
    // the full 768 is used and the window is not moved.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        altura = std::min(altura, tela->availableGeometry().height());
    resize(1015, altura);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("EvWallPaper1"));
    centro->setAutoFillBackground(true);
    Image1 = new QLabel(centro);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 17, 1020, 361);
    Image1->setScaledContents(false);
    LbDadosQuorvane = new QLabel(QStringLiteral("Suporte técnico"), centro);
    LbDadosQuorvane->setObjectName(QStringLiteral("LbDadosQuorvane"));
    LbDadosQuorvane->setGeometry(16, 390, 980, 60);
    LbDadosQuorvane->setWordWrap(true);
    LbDadosQuorvane->setStyleSheet(QStringLiteral("color:#1c3d6e;font:bold 10pt 'Arial';"));
    setCentralWidget(centro);

    m_filtroTeclas = new FiltroTeclasAplicacao(this);
    m_filtroTimers = new FiltroTimersReconexao(this);
    // Installed on the application, the filters see the events of all its windows and not just
    // this one's. Both are children of this window, and Qt drops a filter when its object is
    // destroyed.
    qApp->installEventFilter(m_filtroTeclas);
    qApp->installEventFilter(m_filtroTimers);

    m_timers = new TimersMenu(this);
    // The order counts: montarMenus fills m_acoes, and montarBarra takes its buttons' actions from
    // there. The other way round, the buttons would have no action.
    registrarRotinas();
    montarMenus();
    montarBarra();
    // The watcher reports true when a full-screen document takes over: the daily shortcuts are
    // released to it and the menu, bar and support text disappear. False brings them back through
    // Restaura_Menu_E_Barra.
    m_telaCheia = std::make_unique<VigiaTelaCheia>(nullptr, [this](bool ocupada) {
        if (!ocupada) {
            Restaura_Menu_E_Barra();
            return;
        }
        AtivarTeclasAtalhoMenu(false);
        BarraFerramentas->hide();
        menuBar()->hide();
        LbDadosQuorvane->hide();
    });
    ContextoComandos contexto;
    // The context keeps a pointer to this window, which is why the destructor replaces it with an
    // empty one.
    contexto.encolherBarra = [this](const QString& modo) { MinimizarMaximizar_BarFer(modo); };
    Define_Contexto_Comandos(contexto);

    bEstiloSkin = sessao().ConfigLocalMaq.sEvXPStyle == QLatin1String("S");
    // With the dynamic bar the window has no frame, and the wide minimum stretches the bar beyond
    // the window's own 1015 pixels.
    if (Usa_ToolBar_Dinamico()) {
        BarraFerramentas->setMinimumWidth(2000);
        setWindowFlag(Qt::FramelessWindowHint, true);
    }
    setWindowTitle(titulo());
    try {
        Prepara_Configuracao_Menu(windowTitle());
    } catch (const std::exception&) {
        // the start goes on without these rows
    }

    auto* status = statusBar();
    status->setObjectName(QStringLiteral("BarraStatus"));
    for (int i = 0; i < 3; ++i) {
        m_paineis[i] = new QLabel(status);
        m_paineis[i]->setObjectName(QStringLiteral("Painel%1").arg(i));
        m_paineis[i]->setFrameShape(QFrame::StyledPanel);
        // Stretch factors 2, 1 and 1 share the line in the same proportion as the limits set in
        // Ajusta_Barra_Status.
        status->addWidget(m_paineis[i], i == 0 ? 2 : 1);
    }
    Ajusta_Barra_Status();
    Carrega_Papel_De_Parede();

    try {
        // "DF" selects the first address key and any other state, a blank one included, the
        // second. When the file or the key cannot be read, the label keeps "Suporte técnico".
        const QString uf = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false).trimmed();
        const QString contato = Le_Config_Ini_Obrigatorio(
            sessao().sPastaSistema + QStringLiteral("ConfigEnderecoQuo.ini"), QStringLiteral("GERAL"),
            uf == QLatin1String("DF") ? QStringLiteral("ENDERECO_BSB") : QStringLiteral("ENDERECO_GYN"));
        if (!contato.isEmpty())
            LbDadosQuorvane->setText(contato);
    } catch (const std::exception&) {
    }
    // Started last, so that a timer going off finds the panels, the bar and the menus in place.
    m_timers->iniciar();
}

TF_Menu_Pellurix::~TF_Menu_Pellurix()
{
    // The timers stop before anything else is taken apart, so none of them fires into a
    // half-destroyed window.
    m_timers->parar();
    Fecha_Leitor_Serial();
    Define_Contexto_Comandos({});
    // The commands that act on this window go with it: run afterwards, they would reach a window that is gone.
    for (const QString& alvo : { kAlvoSair, kAlvoProxima, kAlvoAnterior })
        Remove_Alvo_Menu(alvo);
    // Cleared only if it still points here: a newer window created before this one was destroyed
    // stays registered.
    if (instancia() == this)
        instancia() = nullptr;
}

// Among the targets registered directly here, three capture this window, and the destructor
// removes just those. A new target that captures it must join that list; the others capture
// nothing and may stay.
void TF_Menu_Pellurix::registrarRotinas()
{
    Registra_Comandos_Fiscais();
    Registra_Alvo_Menu(kAlvoSair, [this](const ComandoMenu&) { close(); });
    Registra_Alvo_Menu(QStringLiteral("#CONSULTA_PRODUTOS"), [](const ComandoMenu&) { Abre_Consulta_Produtos(); });
    Registra_Alvo_Menu(kAlvoProxima, [this](const ComandoMenu&) { ativarJanelaVizinha(true); });
    Registra_Alvo_Menu(kAlvoAnterior, [this](const ComandoMenu&) { ativarJanelaVizinha(false); });
    Registra_Alvo_Menu(QStringLiteral("#CALENDARIO"), [](const ComandoMenu&) {
        // A calendar already open is brought forward; the program is started when there is no such
        // window.
        if (!Ativar_Janela_Sistema(QStringLiteral("Calendar")))
            Executa_Programa(QStringLiteral("Calendar.exe"));
    });
    Registra_Alvo_Menu(QStringLiteral("#CALCULADORA"), [](const ComandoMenu&) {
        if (!Ativar_Janela_Sistema(QStringLiteral("Calculadora")))
            Executa_Programa(QStringLiteral("Calc.exe"));
    });
    Registra_Alvo_Menu(QStringLiteral("#ACROBAT"), [](const ComandoMenu&) {
        QString caminho = QStringLiteral("C:\\Program Files\\Adobe\\Reader 11.0\\Reader\\AcroRd32.exe");
        Exibe_DialogoBox(QStringLiteral("Acrobat Reader"), QStringLiteral("Entre com caminho + EXE do Acrobat Reader"),
            caminho, 255, QStringLiteral("MINUSCULO"), false, false, QString(), caminho);
        // The cancel flag is shared interface state, so it is read right after the dialog, before
        // another one can change it. A blank path starts nothing.
        if (!estadoInterface().bDialogoCancelado && !caminho.trimmed().isEmpty())
            Executa_Programa(caminho.trimmed());
    });
    Registra_Alvo_Menu(QStringLiteral("TF_Sobre"), [](const ComandoMenu&) {
        // QPointer turns null when the window is destroyed, so the static does not keep a dangling
        // address between two openings.
        static QPointer<TF_Sobre> sobre;
        Abre_Formulario(sobre, 1, true);
    });
}

// Makes one action per command and then decides where it goes: nowhere yet, on the window itself,
// on the menu bar, or in a group's menu or submenu.
void TF_Menu_Pellurix::montarMenus()
{
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu*> grupos;
    QHash<QString, QMenu*> submenus;
    for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
        auto* acao = new QAction(c.legenda, this);
        acao->setObjectName(c.nome);
        acao->setShortcut(c.atalho);
        acao->setEnabled(Comando_Habilitado(c));
        // The name is copied for the handler, which runs long after this loop and looks the
        // command up again by name.
        const QString nome = c.nome;
        connect(acao, &QAction::triggered, this, [this, nome] {
            executarComProtecao([this, &nome] {
                // The branch register may have renamed the company: the caption follows it.
                if (Executa_Comando_Menu(nome) && nome == QLatin1String("MI_Inv_Filiais"))
                    setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" - [")
                        + Le_Config_Empresa(QStringLiteral("Nome")) + QLatin1Char(']'));
            });
        });
        // Stored before the exits below, because toolbar commands and hidden items are also
        // fetched from this map later.
        m_acoes.insert(c.nome, acao);
        // These groups get no menu entry: montarBarra places the first on buttons and the second
        // in the combo box.
        if (c.grupo == kGrupoBarra || c.grupo == kGrupoOutras)
            continue;
        if (c.oculto || c.grupo == kGrupoInvisivel) {
            // Hidden items keep their shortcuts on the window itself, reachable from every screen of the
            // program (the full-screen documents switch them off while they own the keyboard).
            acao->setShortcutContext(Qt::ApplicationShortcut);
            addAction(acao);
            continue;
        }
        if (c.legenda == c.grupo) {
            barra->addAction(acao); // "9-Sair" is an item of the bar itself
            continue;
        }
        // The lookup inserts a null entry for a new group, and the reference lets the menu made
        // below land in the map. Menus thus appear in the order in which the table first mentions
        // their groups.
        QMenu*& menu = grupos[c.grupo];
        if (!menu) {
            menu = barra->addMenu(c.grupo);
            m_menus << menu;
        }
        QMenu* destino = menu;
        if (!c.submenu.isEmpty()) {
            // The key joins group and submenu, so the same submenu caption under two groups gives
            // two separate submenus.
            QMenu*& sub = submenus[c.grupo + QLatin1Char('/') + c.submenu];
            if (!sub)
                sub = menu->addMenu(c.submenu);
            destino = sub;
        }
        destino->addAction(acao);
    }
}

// Needs m_acoes already filled. Buttons share the menu's actions, so enabling, caption and handler
// are kept in one place.
void TF_Menu_Pellurix::montarBarra()
{
    BarraFerramentas = addToolBar(QStringLiteral("BarraFerramentas"));
    BarraFerramentas->setObjectName(QStringLiteral("BarraFerramentas"));
    BarraFerramentas->setMovable(false);
    BarraFerramentas->setFixedHeight(kAlturaBarra);
    BarraFerramentas->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    BarraFerramentas->layout()->setSpacing(0);
    for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
        if (c.grupo != kGrupoBarra)
            continue;
        auto* botao = new QToolButton(BarraFerramentas);
        botao->setObjectName(c.nome);
        botao->setDefaultAction(m_acoes.value(c.nome));
        botao->setStyleSheet(QStringLiteral("QToolButton{font:bold 8pt 'Arial';}"));
        // 75 pixels square as designed, wider where the caption needs it in the font in use.
        botao->ensurePolished();
        // The size hint is valid only after the polishing above has applied the style sheet's bold
        // font. A hint of 92 gives a button of 92 by 75, a hint of 60 one of 75 by 75.
        botao->setFixedSize(qMax(75, botao->sizeHint().width()), 75);
        // In a QToolBar the visibility of an added widget belongs to the action addWidget returns;
        // hiding the button directly would not last.
        QAction* noBarra = BarraFerramentas->addWidget(botao);
        noBarra->setVisible(!c.oculto);
    }
    CB_OutrasFuncoes = new QComboBox(BarraFerramentas);
    CB_OutrasFuncoes->setObjectName(QStringLiteral("CB_OutrasFuncoes"));
    CB_OutrasFuncoes->setMinimumWidth(270);
    CB_OutrasFuncoes->setStyleSheet(QStringLiteral("QComboBox{font:bold;}"));
    CB_OutrasFuncoes->addItem(kOutrasOpcoes);
    for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
        if (c.grupo == kGrupoOutras)
            CB_OutrasFuncoes->addItem(c.legenda);
    }
    // Hidden as the window is designed; its commands are reached through the "&4-Ferramentas" menu.
    BarraFerramentas->addWidget(CB_OutrasFuncoes)->setVisible(false);
    // activated is sent for a choice made by the user, not for setCurrentIndex, so resetting the
    // box from code does not run a command.
    connect(CB_OutrasFuncoes, &QComboBox::activated, this,
        [this](int indice) { Executa_Outra_Funcao(CB_OutrasFuncoes->itemText(indice)); });
}

// Finds the command by its caption within the combo box's group and stops at the first match, so
// captions there have to be unique. A text that matches none does nothing.
void TF_Menu_Pellurix::Executa_Outra_Funcao(const QString& texto)
{
    for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
        if (c.grupo != kGrupoOutras || c.legenda != texto)
            continue;
        if (!Comando_Habilitado(c)) {
            ExibeMsg(QStringLiteral("Esta função ainda não está disponível nesta instalação."),
                QStringLiteral("Outras opções"), MsgInformacao);
            return;
        }
        executarComProtecao([&c] { Executa_Comando_Menu(c); });
        // After this command the box is left with nothing selected; after the others the choice
        // stays visible.
        if (c.nome == QLatin1String("CB_XMLs"))
            CB_OutrasFuncoes->setCurrentIndex(-1);
        return;
    }
}

void TF_Menu_Pellurix::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // Shows that come from the window system, such as restoring a minimised window, are
    // spontaneous and do not repeat the start routines.
    if (!evento->spontaneous())
        Rotinas_Exibicao();
}

void TF_Menu_Pellurix::Rotinas_Exibicao()
{
    // Message boxes opened below run their own event loop, in which another show can arrive; the
    // flag keeps the routine from starting inside itself. Each way out has to clear it again.
    if (m_exibindo)
        return;
    m_exibindo = true;
    Sessao& s = sessao();
    Executa_Programa(s.sPastaSistema + QStringLiteral("AreaTransf.exe"));
    Fecha_TEFAguarde();
    try {
        Limpa_Status_NF();
        Aviso_Procon();
        bEstiloSkin = s.ConfigLocalMaq.sEvXPStyle == QLatin1String("S");
        Fecha_TEFAguarde();
        validacaoCampos().sCaracteresPermitidos
            = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVXWYZabcdefghijklmnopqrstuvwxyz0123456789\\,<>.;:/?#$%()-+=");
        validacaoCampos().sCaracteresIndesejaveis
            = QStringLiteral("áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇºª&@“”");
        Limpezas_Documentos();
        if (Usa_ToolBar_Dinamico())
            MinimizarMaximizar_BarFer(QString());
        Atualiza_Status(false, true, true);
        // A remote installation gives up these two timers already here, before the version check;
        // the others reach the same stop further down.
        if (s.sInstalacaoRemota == QLatin1String("OK")) {
            m_timers->Timer_MonMySQL->stop();
            m_timers->ExecPedTimer->stop();
        }
        m_temposTef = Le_Tempos_TEF();
        m_timers->Carrega_Config_Backup();
        // A refused version skips the remaining steps and the queued check of the database name.
        // The flag is cleared by hand because this return bypasses the end of the routine.
        if (!Verifica_Versoes()) {
            m_exibindo = false;
            pedirTermino();
            return;
        }
        // The timers are stopped ahead of the limits and the database maintenance, on local
        // installations as well.
        m_timers->TimerMouse->stop();
        m_timers->ExecPedTimer->stop();
        m_timers->Timer_MonMySQL->stop();
        Carrega_Limites_Valor_Unitario();
        Manutencoes_Banco();
        // The day's register, when the configuration has the program open it.
        Abre_Caixa_Inicio();
    } catch (const std::exception& erro) {
        // A failure skips the steps after it, the opening of the register among them, but the
        // window stays in use and the name check below is still queued.
        ExibeMsg(QString::fromUtf8(erro.what()), QStringLiteral("MENU PRINCIPAL"), MsgErro);
    }
    m_exibindo = false;
    // Queued, so it runs once control is back in the event loop: its message box does not hold up
    // the show event in progress.
    QMetaObject::invokeMethod(this, &TF_Menu_Pellurix::Verifica_Nome_Banco, Qt::QueuedConnection);
}

void TF_Menu_Pellurix::pedirTermino()
{
    // Set before the request to end, since the call after it may not come back.
    m_terminoPedido = true;
    plataforma::encerrarPrograma(0);
}

void TF_Menu_Pellurix::Verifica_Nome_Banco()
{
    // Moves the window to the top of the screen and keeps its horizontal position; the constructor
    // had centred it in both directions.
    move(x(), 0);
    if (!Nome_Banco_Recomendado(Caminho_Banco_Em_Uso()))
        ExibeMsg(QStringLiteral(
                     "Você pode continuar a utilizar o sistema normalmente, porém é altamente recomendável que envie "
                     "esta mensagem para o "
                     "suporte técnico:||Renomeie o banco de dados para a extensão DLL.||ZozeSuaEmpresa.DLL||Exemplo: "
                     "ZozeFerragistaNovoMundo.DLL"),
            QStringLiteral("Nome do Banco de Dados"), MsgErro);
}

// The flags choose the panels: 0 is the company, 1 the user, 2 the date. An error in one leaves
// the later ones untouched, while those already written keep their new text.
void TF_Menu_Pellurix::Atualiza_Status(bool empresa, bool usuario, bool data)
{
    try {
        if (empresa)
            m_paineis[0]->setText(Texto_Status_Empresa());
        if (usuario)
            m_paineis[1]->setText(Texto_Usuario_Logado(sessao().iCodigoUsuario));
        if (data)
            m_paineis[2]->setText(Texto_Status_Data(plataforma::hoje()));
    } catch (const std::exception&) {
        // a database that does not answer leaves the line as it was
    }
}

// Panels run from 0 to 2; a number outside that range gives an empty text.
QString TF_Menu_Pellurix::textoPainel(int painel) const
{
    return painel >= 0 && painel < 3 ? m_paineis[painel]->text() : QString();
}

void TF_Menu_Pellurix::Ajusta_Barra_Status()
{
    // Resize events can arrive while the constructor has not yet made the panels.
    if (!m_paineis[0])
        return;
    // Half for the company, a quarter each for the user and the date (a long name is cut, never
    // drawn over its neighbour).
    const int largura = statusBar()->width();
    // A status bar 1000 pixels wide gives limits of 500, 250 and 250.
    m_paineis[0]->setMaximumWidth(largura * 50 / 100);
    m_paineis[1]->setMaximumWidth(largura * 25 / 100);
    m_paineis[2]->setMaximumWidth(largura * 25 / 100);
    // By default a label asks for room for its whole text; a minimum of 1 lets a long name shrink
    // to its limit and not widen the window.
    for (QLabel* painel : m_paineis)
        painel->setMinimumWidth(1);
}

void TF_Menu_Pellurix::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    Ajusta_Barra_Status();
}

void TF_Menu_Pellurix::changeEvent(QEvent* evento)
{
    QMainWindow::changeEvent(evento);
    // The event comes both when the window gains and when it loses the focus; the second test
    // keeps the gain. Company and user are read again because they may have changed in another
    // window.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        Atualiza_Status(true, true, false);
}

void TF_Menu_Pellurix::Carrega_Papel_De_Parede()
{
    const Sessao& s = sessao();
    QString papel;
    QString imagemMenu;
    // A local ini that cannot be read leaves papel empty, which valorLigado takes as on: the
    // wallpaper is shown unless the setting says otherwise.
    try {
        const ArquivoIni ini(Caminho_Ini_Local());
        papel = ini.valor(QStringLiteral("VisualInterface"), QStringLiteral("Usar_PapelDeParede"), QString());
        imagemMenu = ini.valor(QStringLiteral("VisualInterface"), QStringLiteral("Mostrar_ImagemMenu"), QString());
    } catch (const std::exception&) {
    }
    Q_UNUSED(imagemMenu) // the menu has no pictures of its own yet
    if (!valorLigado(papel))
        return;
    const bool df = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false).trimmed()
        == QLatin1String("DF");
    const QPixmap figura(plataforma::caminhoLocal(s.sPastaSistema
        + (df ? QStringLiteral("Imagens\\Pell_Pap_BSB.png") : QStringLiteral("Imagens\\Pell_Pap_GYN.png"))));
    // A missing or unreadable file gives a null pixmap, and the label is then left as it is.
    if (!figura.isNull())
        Image1->setPixmap(figura);
    const QString fundo = plataforma::caminhoLocal(s.sPastaSistema + QStringLiteral("Imagens\\Pell_PapFundo.png"));
    // The #EvWallPaper1 selector confines the picture to the central widget; a rule without it
    // would also reach the labels inside.
    if (QFileInfo::exists(fundo))
        centralWidget()->setStyleSheet(QStringLiteral("#EvWallPaper1{border-image:url(%1);}").arg(fundo));
}

void TF_Menu_Pellurix::keyPressEvent(QKeyEvent* evento)
{
    // Escape takes the same road as the close button: close() leads to closeEvent, with its
    // questions and backup.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(evento);
}

void TF_Menu_Pellurix::closeEvent(QCloseEvent* evento)
{
    // Anything but Sair keeps the window open, which covers a refusal, a cancelled choice and a
    // change of user.
    if (Fechar_Sistema() != Saida::Sair) {
        evento->ignore();
        return;
    }
    evento->accept();
    // Leaving ends the program, also with windows still open (the user chose to leave them): they, the
    // single-instance lock and the connection go with it, and nothing runs on, logged on, behind a closed main
    // window. Only the program's own event loop is ended; without one (a test driving the window) there is none.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

// Counts this window as well, unlike the search in Fechar_Sistema, so 1 means that no other window
// is open. The reconnection window is left out.
int TF_Menu_Pellurix::janelasAbertas() const
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Popup and ToolTip contain the Window bit that ordinary windows have too, so it is masked
        // away; 0x8 and 0x4 remain. Dialogs have neither and are counted, whereas tool windows and
        // splash screens carry them and are not.
        if (w->isVisible() && w->isWindow() && w->objectName() != QLatin1String("F_Recon")
            && !(w->windowFlags() & (Qt::Popup | Qt::ToolTip) & ~Qt::Window))
            ++n;
    }
    return n;
}

// Asks, in turn, about open windows, about what to do and about the backup, and answers Sair when
// the program is to end. A No to the first question returns at once, with the connection still
// open; the later ways back to the caller close it.
TF_Menu_Pellurix::Saida TF_Menu_Pellurix::Fechar_Sistema()
{
    // Another window of the system still open may hold unsaved work.
    bool outraJanela = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // windowType() is compared as a whole here, so just popups and tooltips are passed over; a
        // visible tool window does count as open.
        if (w != this && w->isVisible() && w->isWindow() && w->objectName() != QLatin1String("F_Recon")
            && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
            outraJanela = true;
    }
    if (outraJanela
        && ExibeMsg(
               QStringLiteral("Existem janelas do sistema que não foram Fechadas/Salvas. |O não fechamento dessas "
                              "janelas pode implicar em "
                              "perda de dados, |deseja ainda assim sair do sistema sem antes fechar essas |janelas ?"),
               QStringLiteral("Sair"), MsgPergunta)
            == RespNao)
        return Saida::Recusada;

    // 0 leaves the system and 1 logs on again; any other answer keeps Recusada, and the window
    // stays.
    const int escolha = Escolhe_Saida_Sistema();
    Saida saida = Saida::Recusada;
    const Sessao& s = sessao();
    if (escolha == 0) {
        saida = Saida::Sair;
        if (s.sInstalacaoRemota != QLatin1String("OK")) {
            const QString backup = s.sPastaSistema + QStringLiteral("Backup.exe");
            // An overdue backup is started after a notice, with no way to decline; otherwise the
            // user is asked. In both cases the exit goes on afterwards, whatever became of the
            // backup.
            if (Backup_Obrigatorio_Vencido()) {
                ExibeMsg(QStringLiteral("Sr. Usuário, atenção!|É necessário realizar o Backup do seu Banco de "
                                        "Dados.||O sistema irá abrir a ferramenta "
                                        "de Backup.|Faça o quanto antes para continuar usando o sistema normalmente."),
                    QStringLiteral("FAZER BACKUP"), MsgAviso);
                fazerBackup(backup);
            } else if (ExibeMsg(QStringLiteral("Deseja fazer o seu backup agora ?||Pode haver cobranças adicionais "
                                               "para reinstalação de sistema sem "
                                               "backup.|Você deve guardar bem suas NF por 5 anos."),
                           QStringLiteral("FAZER BACKUP"), MsgPergunta)
                == RespSim) {
                fazerBackup(backup);
            }
        } else if (QSysInfo::prettyProductName().toUpper().contains(QStringLiteral("SERVER"))) {
            // Remote installations skip the backup. On a Windows whose product name contains
            // "SERVER" the session's logoff is offered, and the program ends here whether it is
            // accepted or not.
            TF_Logoff logoff(this);
            if (logoff.exec() == QDialog::Accepted)
                Executa_Programa(QStringLiteral("logoff.exe"));
            plataforma::encerrarPrograma(0);
        }
        // Stopped on leaving; after a new logon the timers keep running, since the window remains.
        m_timers->parar();
    } else if (escolha == 1) {
        // saida stays Recusada in this branch, so closeEvent ignores the close and the same window
        // carries on with the new user.
        if (Efetuar_Logon(QStringLiteral("Digite a senha :"), false, true)) {
            // Lives for this block alone: the splash is up while the three status panels are read
            // again and goes when the block ends.
            TF_Splash splash;
            splash.show();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Atualiza_Status(true, true, true);
            QApplication::restoreOverrideCursor();
        } else {
            ExibeMsg(QStringLiteral("O logon foi cancelado."), QStringLiteral("Logon"), MsgErro);
        }
    }
    // Whatever was chosen, the connection is closed; the next use opens it again.
    QApplication::restoreOverrideCursor();
    if (TF_DadosCad* dados = F_DadosCad())
        dados->fechar();
    return saida;
}

// Takes the keys away while a full-screen document uses them, by setting an empty key sequence,
// and gives them back later. Just the items in atalhosDiarios() are touched; other hidden items
// keep theirs.
void TF_Menu_Pellurix::AtivarTeclasAtalhoMenu(bool ativar)
{
    for (const auto& [nome, atalho] : atalhosDiarios()) {
        if (QAction* a = m_acoes.value(QString::fromLatin1(nome)))
            a->setShortcut(ativar ? QKeySequence(QString::fromLatin1(atalho)) : QKeySequence());
    }
}

void TF_Menu_Pellurix::MinimizarMaximizar_BarFer(const QString& modo)
{
    // Remote installations and those without the dynamic bar keep the bar as it is, even for the
    // forced modes.
    if (sessao().sInstalacaoRemota == QLatin1String("OK") || !Usa_ToolBar_Dinamico())
        return;
    // The waiting box, when it exists, is taken as one more window, so up to two count as "nothing
    // else open".
    const int base = F_TEFAguarde() ? 2 : 1;
    const int abertas = janelasAbertas();
    const int altura = BarraFerramentas->height();
    const bool forcaMinimo = modo == QLatin1String("MINIMIZAR_FORCADO");
    // Without a forced mode the call toggles. With the bar at 83 and two windows open (base 1)
    // this test fails and the branch below shrinks it to 3; the next call finds 3, not 83, and
    // comes in here. An open combo list prevents the unforced shrinking.
    if (modo == QLatin1String("MAXIMIZAR_FORCADO") || (!forcaMinimo && (altura != kAlturaBarra || abertas <= base))) {
        for (QMenu* m : m_menus) {
            m->menuAction()->setEnabled(true);
            m->menuAction()->setText(m->title());
        }
        BarraFerramentas->setFixedHeight(kAlturaBarra);
    } else if (forcaMinimo
        || (altura != kAlturaBarraEncolhida && !CB_OutrasFuncoes->view()->isVisible() && abertas > 1)) {
        for (QMenu* m : m_menus) {
            // Disabling the menus goes with the shrunken bar; the expanding branch enables them
            // again.
            m->menuAction()->setEnabled(false);
            m->menuAction()->setText(QString());
        }
        BarraFerramentas->setFixedHeight(kAlturaBarraEncolhida);
    }
}

void TF_Menu_Pellurix::Alterna_Tela_Cheia()
{
    if (BarraFerramentas->isVisible()) {
        BarraFerramentas->hide();
        menuBar()->hide();
        LbDadosQuorvane->hide();
    } else {
        BarraFerramentas->show();
        LbDadosQuorvane->show();
    }
}

// The counterpart of the hiding done by the full-screen watcher's callback; it also hands the
// daily shortcuts back to the window.
void TF_Menu_Pellurix::Restaura_Menu_E_Barra()
{
    menuBar()->show();
    BarraFerramentas->show();
    LbDadosQuorvane->show();
    AtivarTeclasAtalhoMenu(true);
}

void TF_Menu_Pellurix::Define_Documentos_Tela_Cheia(QList<const QMetaObject*> documentos)
{
    m_telaCheia->definirDocumentos(std::move(documentos));
}

// Steps through the other visible windows in the order Qt lists them and wraps round at the ends.
// The main window and the reconnection window do not take part.
void TF_Menu_Pellurix::ativarJanelaVizinha(bool proxima)
{
    QList<QWidget*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->isWindow() && w->objectName() != QLatin1String("F_Recon"))
            janelas << w;
    }
    if (janelas.isEmpty())
        return;
    int atual = janelas.indexOf(QApplication::activeWindow());
    // When the active window is not in the list, usually because it is this one, "next" starts
    // from -1 and reaches the first, while "previous" starts from 0 and wraps to the last.
    atual = atual < 0 ? (proxima ? -1 : 0) : atual;
    const int n = int(janelas.size());
    // In C++ the remainder of a negative number is negative, hence the added n. With three
    // windows, going back from 0 gives (-1 % 3 + 3) % 3 = 2; going on from 2 gives 0.
    QWidget* alvo = janelas[((atual + (proxima ? 1 : -1)) % n + n) % n];
    alvo->raise();
    alvo->activateWindow();
}

} // namespace pellurix
