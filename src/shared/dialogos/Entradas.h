#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QWidget;

// The seam of the input dialogs: every question that asks the user for a value, a password or a choice
// goes through it. The program runs the dialog for the user; tests install the scripted presenter
// (EntradasRoteirizadas), which types the queued answer into the same dialog, key by key, so that the
// dialog's own rules (mask, allowed characters, case) apply, and records every prompt.
namespace pellurix {

enum class TipoEntrada {
    Texto, // Exibe_DialogoBox
    Valor, // Digita_Valor
    Logon, // Efetuar_Logon: password and branch
    Autorizacao, // Solicita_Autorizacao: another user's password
    Escolha, // a choice among options (document type, leaving the system)
    Imagem, // Exibe_Imagem
    ColarEspecial, // the shared clipboard
};

// What a prompt asks, as recorded by the scripted presenter.
struct PedidoEntrada {
    TipoEntrada tipo = TipoEntrada::Texto;
    QString formulario; // object name of the dialog ("F_DialogoBox")
    QString titulo;
    QString rotulo; // the prompt
    QString inicial; // initial text
    QStringList opcoes; // choices (radio items, branches, rows)
    int indice = -1; // initial choice
};

// A dialog that can be answered by a script: the presenter either runs it for the user, or types into
// its input field and presses its keys.
class DialogoEntrada {
public:
    virtual ~DialogoEntrada() = default;
    virtual QDialog* janela() = 0;
    virtual PedidoEntrada pedido() const = 0;
    // Where typed keys go (nullptr: the dialog takes no typing).
    virtual QWidget* campoDigitacao() = 0;
    // Chooses an option (a radio item, a branch, a row) as a click would.
    virtual void escolherOpcao(int indice) { (void)indice; }
    virtual int teclaConfirmar() const;
    virtual int teclaCancelar() const;
};

class ApresentadorEntradas {
public:
    virtual ~ApresentadorEntradas() = default;
    // Runs the dialog; answers QDialog::Accepted or QDialog::Rejected.
    virtual int executar(DialogoEntrada& dialogo) = 0;
    // A dialog asked for while a transaction is open: a programming error (the transaction's locks would
    // wait on the user). The program logs it and answers Rejected; the scripted dialogs fail the test.
    virtual int recusarComTransacaoAberta(DialogoEntrada& dialogo);
};

// Installs the presenter (the previous one is released); nullptr restores the real one.
void definirApresentadorEntradas(std::unique_ptr<ApresentadorEntradas> apresentador);
ApresentadorEntradas& apresentadorEntradas();

// Runs a dialog through the installed presenter; never while a transaction is open.
int Executa_Dialogo(DialogoEntrada& dialogo);

} // namespace pellurix
