#pragma once

#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

class QDate;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// A new installation made by the program's own installer, with the demo data as shipped, started as the
// program starts (every subsystem's screens registered), for tests that walk its roads through the real
// windows as a new user does. Whatever is printed goes to a PDF file; a window left unanswered fails the test.
namespace pellurix {

class TF_Clientes;
class TF_ConfigPrincipal;
class TF_DadosCad;
class TF_Menu_Pellurix;
namespace teste {
class SefazTeste;
}
class TF_Ped010_Dados_Entra;

class InstalacaoNova : public AmbienteTeste {
protected:
    InstalacaoNova();
    ~InstalacaoNova() override;
    void SetUp() override;
    void TearDown() override;

    // The demo's principal user at his first logon, as the README says: "1" in the logon window is refused until
    // changed; "Alt. Senha" changes it for his own (kSenhaDoTecnico), which then logs him on.
    void logon();
    static constexpr const char* kSenhaDoTecnico = "TEC2026";
    // An item line of the order screen: the code, Enter, the quantity, Enter, Enter.
    static void item(TF_Ped010_Dados_Entra& tela, const QString& codigo, const QString& quantidade);
    // F12 from the items (an order, not a quote) to the client tab, the client by the CPF typed there (the
    // consumer with none), F12 to the closing.
    void fechamento(TF_Ped010_Dados_Entra& tela, const QString& cpf = {});
    // A payment line of the order's closing tab: the plan, Enter, the due date, Enter, the amount, Enter.
    static void linhaPagamento(TF_Ped010_Dados_Entra& tela, int plano, const QDate& vencimento, const QString& valor);
    // The client who buys on bank slips, registered in the client register (CPF 529.982.247-25, "ANA SOUZA",
    // an address in Brasília, a credit limit of 1000): her code.
    QString cadastrarCliente();
    // A new client typed into the open register: the CPF, the name, an address in Brasília and its city's code.
    static void digitarCliente(TF_Clientes& tela, const QString& cpf, const QString& nome);
    // The configuration screen opened, set by `preencher` as a user sets it, and saved ("Gravar F12").
    void configurar(const std::function<void(TF_ConfigPrincipal&)>& preencher);
    // The tax-authority double on loopback, set up as the README says: the company's certificate in "Certificados",
    // the services table pointing at the double, its authority trusted in ConfigIB.ini (nullptr when it failed).
    std::unique_ptr<teste::SefazTeste> prepararSefaz();
    // The tab "NFS-e" filled as the README says (regime, series, environment and the branch's service codes typed, the
    // lists not being installed), so the NFS-e screen opens.
    void configurarNFSe();

    std::unique_ptr<TF_DadosCad> m_dados;
    QTimer m_vigia;
};

// Runs `acao` on the modal window of that kind as soon as the step that follows opens it.
template <class Janela> void aoAbrir(std::function<void(Janela&)> acao)
{
    auto* espera = new QTimer;
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, [espera, acao] {
        if (auto* janela = dynamic_cast<Janela*>(QApplication::activeModalWidget())) {
            espera->stop();
            espera->deleteLater();
            acao(*janela);
        }
    });
    espera->start();
}

// The shown window of that kind a menu command opened (nullptr when none is shown).
template <class Janela> Janela* janelaAberta()
{
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (auto* aberta = qobject_cast<Janela*>(janela); aberta && aberta->isVisible())
            return aberta;
    return nullptr;
}

// The main window as the program shows it after the logon, with the screens that take the whole display tied to it.
std::unique_ptr<TF_Menu_Pellurix> abrirJanelaPrincipal();
// The toolbar's button of a command ("Btn_VendasNFC").
QToolButton* botaoBarra(TF_Menu_Pellurix& menu, const char* comando);
// The main window's frame as the user has it: the menu bar, the toolbar and the sales' Ctrl+F5 all there (each
// missing or present together).
bool menuLivre(TF_Menu_Pellurix& menu);

// A key pressed on the widget, its effects let run.
void tecla(QWidget* alvo, int codigo, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Clicks the field and types into it, as a user does.
void digitar(QLineEdit* campo, const QString& texto);
// A control of the configuration screen set as a user sets it: a box ticked, a list's entry chosen, a field typed.
void definirControle(TF_ConfigPrincipal& tela, const char* nome, const QString& valor);
// The visible button of the window with that caption (nullptr when there is none).
QPushButton* botao(QWidget& janela, const QString& legenda);
// The rows of a statement, columns joined by ";" and rows by "|".
QString linhas(const QString& sql);
// A program's standard output; empty when it fails.
QString saidaDe(const QString& programa, const QStringList& argumentos);
// The first element of that name in the text.
QString tag(const QString& xml, const QString& nome);
void escrever(const QString& arquivo, const QByteArray& conteudo);
// With PELLURIX_CAPTURAS naming a folder, the window as shown is kept there as "<nome>.png", to be looked at.
void capturar(QWidget& janela, const QString& nome);
QString lerArquivo(const QString& arquivo);

} // namespace pellurix
