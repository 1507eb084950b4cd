#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The commands of the main window: menu bar, toolbar, the "Outras opções" box and the hidden items
// that carry the shortcuts. The table is data; running a command is one routine: the connection check
// and the toolbar shrinking when the row asks, the row's own checks, the action code (with another user's
// password as fallback), then the target, opened once. A target belongs to the subsystem that builds its
// screen; until that subsystem registers it, the command is shown disabled.
namespace pellurix {

enum class Abertura {
    Nenhuma, // a routine of the shell, or nothing
    NaoModal,
    Modal,
};

// Where the command lives.
inline const QString kGrupoBarra = QStringLiteral("#BARRA");
inline const QString kGrupoOutras = QStringLiteral("#OUTRAS");
inline const QString kGrupoInvisivel = QStringLiteral("INVISIVEL: Rotina Diária");

// Special action codes.
inline const QString kAcessoPrincipal = QStringLiteral("#PRINCIPAL"); // only a principal user (own message)
inline const QString kAcessoTecnico = QStringLiteral("#TECNICO"); // the technician lock

struct ComandoMenu {
    QString nome; // the item's object name ("MI_Produtos", "Btn_Compras" ...)
    QString grupo; // top-level menu caption, or kGrupoBarra, kGrupoOutras
    QString submenu; // submenu caption, or empty
    QString legenda; // caption as shown
    QStringList acessos; // action codes checked in order; empty: none
    QString alvo; // the screen (form class) or the shell's routine ("#SAIR" ...); empty: no action
    Abertura abertura = Abertura::Nenhuma;
    QKeySequence atalho;
    bool oculto = false; // hidden item or button (still runs by its shortcut)
    bool desabilitadoNoMenu = false; // disabled by design whatever is built
    bool verificaConexao = false; // Verifica_Reconexao before anything else
    bool encolhe = false; // shrinks the toolbar first (MINIMIZAR_FORCADO)
    QString variante; // what the target needs besides the class: report variant, caption...
    QString legendaTela; // caption the target shows (turnover and stock screens)
};

// The whole table, in the order of the menus.
const QList<ComandoMenu>& Tabela_Comandos_Menu();
// The row of that name; nullptr when there is none.
const ComandoMenu* Comando_Menu(const QString& nome);

// Openers of targets. A subsystem registers the screens it builds (one instance per class: the opener
// uses Abre_Formulario); the shell registers its own routines.
using AbridorAlvo = std::function<void(const ComandoMenu& comando)>;
void Registra_Alvo_Menu(const QString& alvo, AbridorAlvo abridor);
void Remove_Alvo_Menu(const QString& alvo);
bool Alvo_Registrado(const QString& alvo);

// True when the command can run: it has no target (does nothing by design) or its target is registered,
// and it is not disabled by design.
bool Comando_Habilitado(const ComandoMenu& comando);
// Rows whose target is still missing (shown disabled).
QList<const ComandoMenu*> Comandos_Sem_Alvo();

// What a command needs of the main window while it runs.
struct ContextoComandos {
    std::function<void(const QString& modo)> encolherBarra; // MinimizarMaximizar_BarFer
};
void Define_Contexto_Comandos(ContextoComandos contexto);

// Runs a command as the user's click would. False when it did not reach its target (disabled, a check
// refused, the right was not granted).
bool Executa_Comando_Menu(const ComandoMenu& comando);
bool Executa_Comando_Menu(const QString& nome);

} // namespace pellurix
