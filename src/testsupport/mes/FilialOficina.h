#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The company's second branch: a workshop in the Federal District whose service orders are billed by NFS-e (the
// program issues the NFS-e only for a company there; the shop itself is in São Paulo). Day 0 sets it up as an
// installer does: the branch register, the shop's settings cloned to it, then its company and NFS-e typed on the
// configuration core while logged on it. Each day the manager's workstation logs on it for the workshop's orders
// and back on the shop, as the logon window switches branch.
namespace pellurix::mes {

inline constexpr int kFilialLoja = 1;
inline constexpr int kFilialOficina = 2;

// Day 0 of the workshop, from the shop's session: `servicosNFSe` is the municipality's services table (its
// double's). Back on the shop when done. The failures in Portuguese; empty when the workshop can bill.
QStringList instalarFilialOficina(const QString& servicosNFSe);

// Settings typed on the configuration screen of the logged branch (control name -> the value it shows), checked and
// saved as the screen saves them. The failures; empty when saved.
QStringList configurarNaTela(const QList<std::pair<const char*, const char*>>& valores);

// The manager (user 1, a principal user) and the password of his own he chose at his first logon, in place of the
// installation's "1".
inline constexpr int kGerente = 1;
inline constexpr auto kSenhaDoGerente = "GERENTE7";

// The manager's first logon: the installation's password, which opens nothing until changed, changed for his own
// as the logon window's "Alt. Senha" does it. Nothing when it was changed already; the failure, empty when done.
QString trocarSenhaInicialDoGerente();

// The manager's logon on `filial`, confirmed as the logon window does it (his first logon changes the installation's
// password first); the failure, empty when the session is on that branch.
QString entrarNaFilial(int filial);

// The workshop's register day (its own till: the branches are in different states), opened in the morning and
// closed in the evening; the orders' cash stays in it. In the workshop's session. The failures.
QStringList abrirCaixaOficina(const QDate& dia);
QStringList fecharCaixaOficina(const QDate& dia);

} // namespace pellurix::mes
