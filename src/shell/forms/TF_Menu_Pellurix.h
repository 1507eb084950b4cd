#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace pellurix {

class TimersMenu;
class VigiaTelaCheia;
struct ComandoMenu;

// The main window (F_Menu_Pellurix): menu bar, toolbar, "Outras opções", status line, wallpaper and the
// background duties. Every screen opens from here; closing it ends the run (or logs another user on).
class TF_Menu_Pellurix : public QMainWindow {
    Q_OBJECT
public:
    // Creation: the connection check, the window's size, the keyboard and timer filters of the
    // application, the configuration rows of the menu, the caption, the status line and the wallpaper.
    explicit TF_Menu_Pellurix(QWidget* pai = nullptr);
    ~TF_Menu_Pellurix() override;

    // What closing decided.
    enum class Saida {
        Recusada, // the window stays (cancelled, "Não", a new logon)
        Sair, // the program ends
    };
    // The closing of the window: open windows, the exit choice, the backup offer or the new logon.
    Saida Fechar_Sistema();

    // The housekeeping of each show (run by the show itself; public so a test runs it on a hidden window).
    void Rotinas_Exibicao();
    // Once after the show: the advice on the database's name.
    void Verifica_Nome_Banco();

    // Status line: panels 0 (company), 1 (user), 2 (date); the widths 50/25/25 %.
    void Atualiza_Status(bool empresa, bool usuario, bool data);
    void Ajusta_Barra_Status();
    QString textoPainel(int painel) const;

    void Carrega_Papel_De_Parede();

    // Routines other screens call.
    void AtivarTeclasAtalhoMenu(bool ativar);
    void MinimizarMaximizar_BarFer(const QString& modo);
    // Hides the toolbar and the menu bar when the toolbar is shown, otherwise shows the toolbar (the
    // full-screen documents switch the frame off while they are open).
    void Alterna_Tela_Cheia();
    // What a full-screen document does when it closes: the menu bar, the toolbar and the shortcuts back.
    void Restaura_Menu_E_Barra();
    // The windows that take the whole display (the order, cash, NF-e ... screens): while one is shown and not
    // minimised the menu bar, the toolbar and the shortcuts are off; when none is, they are back.
    void Define_Documentos_Tela_Cheia(QList<const QMetaObject*> documentos);
    void Executa_Outra_Funcao(const QString& texto);

    // The action of a command of the table (menu item, toolbar button or hidden item).
    QAction* acao(const QString& nome) const { return m_acoes.value(nome); }
    QToolBar* barraFerramentas() const { return BarraFerramentas; }
    QComboBox* outrasFuncoes() const { return CB_OutrasFuncoes; }
    TimersMenu* timers() const { return m_timers; }
    bool terminoPedido() const { return m_terminoPedido; }
    const QHash<QString, int>& temposTef() const { return m_temposTef; }

    // The menu's drawing style (EvXPStyle "S") and the turnover screen's variant.
    bool bEstiloSkin = false;
    QString sTipoGiroVendas;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void montarMenus();
    void montarBarra();
    void registrarRotinas();
    void ativarJanelaVizinha(bool proxima);
    void pedirTermino();
    int janelasAbertas() const;

    QToolBar* BarraFerramentas = nullptr;
    QComboBox* CB_OutrasFuncoes = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LbDadosQuorvane = nullptr;
    QLabel* m_paineis[3] = { nullptr, nullptr, nullptr };
    QHash<QString, QAction*> m_acoes;
    QList<QMenu*> m_menus;
    TimersMenu* m_timers = nullptr;
    std::unique_ptr<VigiaTelaCheia> m_telaCheia; // ends before the window's bars
    QObject* m_filtroTeclas = nullptr;
    QObject* m_filtroTimers = nullptr;
    QHash<QString, int> m_temposTef;
    bool m_exibindo = false;
    bool m_terminoPedido = false;
};

// The running main window; nullptr before it is created.
TF_Menu_Pellurix* F_Menu_Pellurix();

} // namespace pellurix
