#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The sender accounts as the account screen edits them, the chooser of the e-mail screens, and the
// removal of an account.
namespace pellurix::email {

// One account on the screen. The password is never read back: `senha` is what the user typed (empty:
// the stored one stays), `senhaGuardada` tells whether one is stored.
struct ContaEmail {
    QString endereco;
    QString nomeExibicao;
    QString host;
    QString usuario;
    QString senha;
    QString porta; // the mask's text, blanks included
    bool tls = false;
    bool senhaGuardada = false;
};

inline constexpr int kContasEmail = 5;
using ContasEmail = std::array<ContaEmail, kContasEmail>;

// Address, display name, host, user and port, each without blanks, are all empty or all filled.
bool Conta_Preenchida(const ContaEmail& conta);
// True when all five are empty: the account is not configured.
bool Conta_Vazia(const ContaEmail& conta);

// The accounts of the logged branch.
ContaEmail Carrega_Conta(const QString& conta);
ContasEmail Carrega_Contas();

// Writes one key of the logged branch when its row is missing or holds another text; true when written
// (a failed write is told by the writer, and answers false).
bool Grava_Chave(const QString& chave, const QString& valor);
// Writes the seven keys of a complete account, each only when it changed: the password only when one was
// typed (compared with the stored one in plain), or emptied with the account.
void Grava_Conta(const QString& conta, const ContaEmail& dados);
// Saves accounts 1 to 5 in order; an incomplete one is told ("CONFIGURAÇÃO DO EMAIL n", after
// `antesDoAviso`(n) for accounts 3 to 5) and stops the save. Answers the account that stopped it, or 0.
int Grava_Contas(const ContasEmail& contas, const std::function<void(int conta)>& antesDoAviso = {});
// Copies an account (TLS switch included) onto every branch that has its rows, in one unit of work,
// after the question; an incomplete account is told and nothing written. True when copied.
bool Grava_Conta_Todas_Filiais(const QString& conta, const ContaEmail& dados);

// The title of an account's boxes: "CONFIGURAÇÃO DO EMAIL n".
QString Titulo_Conta(int conta);

// The sender chooser: "1 - " and "2 - " with their user names always, 3 to 5 when named; the item
// remembered in ConfigIB.ini (DIVERSOS, ULTIMO_EMAIL) is selected, else the first.
struct ItensContasEmail {
    QStringList itens;
    int selecionado = 0;
};
ItensContasEmail Itens_Contas_Email();

// Empties the seven keys of an account of the logged branch.
void Limpa_Conta_Email(const QString& conta);
// The sender accounts are never rewritten automatically: nothing happens.
void Restaura_Contas_Email_Padrao(bool forcar);

} // namespace pellurix::email
