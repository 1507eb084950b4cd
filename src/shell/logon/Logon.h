#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The logon of a user on a branch, and the change of his password, without windows: the logon window
// (TF_Senha) and the password-change window (TF_MudarSenha) show these steps and their messages.
namespace pellurix {

// One row of the branch list: the code and the text shown ("001 - MATRIZ").
struct FilialLogon {
    int codigo = 0;
    QString texto;
};

// Active branches whose code written together with the name holds the filter (the filter "1MAT" finds
// branch 1 "MATRIZ"), by code.
QList<FilialLogon> Filiais_Logon(const QString& filtro);
// The row to select: the one of the branch, else the first; -1 for an empty list.
int Indice_Filial_Logon(const QList<FilialLogon>& filiais, int filial);

// The databases the logon offers: "Database1=<path>" ... up to "Database9", ending at the first empty
// key; when there is none, the single item "Database=" + the database in use. `selecionado` is the item
// holding the database in use (else 0).
QStringList Itens_Bancos_Dados(const QString& caminhoEmUso, int& selecionado);
// The key of an item ("Database3=..." -> "Database3").
QString Chave_Item_Banco(const QString& item);
// The database the connection uses now (empty when none is open).
QString Caminho_Banco_Em_Uso();
// An archive database ("MORTO" in its path): it is looked at, not worked in.
bool Banco_Arquivo_Morto(const QString& caminho);

struct PedidoLogon {
    QString senha; // as typed
    int filial = 0; // the branch chosen, 0 when the list has none
    bool somentePrincipal = false; // a principal user authorises; the logged user stays
    bool arquivoMorto = false; // an archive database is open
};

// The confirmation of the logon window. Every refusal is told in the message box and changes nothing;
// an accepted logon sets the session (user, branch, the user's local settings) and answers the user's
// code. In principal-only mode only iCodigoAutorizador changes. A branch without configuration needs
// the right CFG_GERAL and the configuration window (installed below); otherwise the logon is refused.
// `senhaInvalida` (optional) tells the window that the password matched nobody, the one refusal that
// empties the password field.
std::optional<int> Confirma_Logon(const PedidoLogon& pedido, bool* senhaInvalida = nullptr);

// The configuration window the logon opens for a branch without configuration; true when it ended
// with OK. None is installed by default (the logon then stays refused for such a branch).
void definirJanelaConfiguracao(std::function<bool()> janela);

// The password change: what the window does next.
enum class ResultadoMudancaSenha {
    Gravada, // saved (the window closes)
    NaoGravada, // the save failed and was told (the window closes)
    Mantida, // the user did not confirm the question (the window stays)
    FocoNova, // new password or confirmation empty: focus the new password
    FocoAtual, // the current password is nobody's: empty it and focus it
    FocoConfirmar, // confirmation differs: empty it and focus it
    Recusada, // the new password is another user's (told)
};
ResultadoMudancaSenha Confirma_Mudanca_Senha(const QString& atual, const QString& nova, const QString& confirmar);

} // namespace pellurix
