#pragma once

#include "shared/caixa/DiaDeCaixa.h"
#include "testsupport/passeio/Estrada.h"

#include <QList>
#include <QString>
#include <optional>

// The register days as the till's roads see them: the logged user's register (his own where registers run per
// operator), its days as the register screen lists them, and the opening a cashier makes when the till tells him
// the day is not open.
namespace pellurix::passeio {

// The operator whose register the logged user works in: his own code where registers run per operator; empty
// otherwise.
QString operadorDoCaixa();

struct DiaDoRegistro {
    DiaDeCaixa dia;
    bool aberto = false;
};
// The days of the logged branch's register, in date and shift order: where registers run per operator, the logged
// user's own (every operator's with `deTodos`, as the manager sees them); `departamento` narrows them (empty: every
// department).
QList<DiaDoRegistro> diasDoRegistro(const QString& departamento = {}, bool deTodos = false);
// The register a day belongs to: its department, and its operator where registers run per operator.
inline bool mesmoRegistro(const DiaDeCaixa& a, const DiaDeCaixa& b)
{
    return a.departamento == b.departamento && a.operador == b.operador;
}
// A day's text for the diary: "turno 01 de 02/03/2026 (LOJA)".
QString textoDoDia(const DiaDeCaixa& dia);

// The day closed on the cash-movement screen. Told "Falta de caixa" (more went out than the drawer had), in
// kPorCentoCobreFalta of the steps the cashier books a supply of what is missing and closes again.
bool fecharDia(ContextoPasso& c, const DiaDeCaixa& dia);
inline constexpr int kPorCentoCobreFalta = 70;
// A supply ("TROCO", account -10) or a withdrawal typed on the cash-movement screen of the day: `valor` as typed
// ("12,34"). The key of the movement saved; nothing when refused.
std::optional<qint64> lancarNoDia(const DiaDeCaixa& dia, bool suprimento, const QString& valor);

// "Novo" then "Salvar" on the register screen: the proposed shift of `data` (the next after its highest closed
// one), in `departamento` (empty: the department the screen proposes), the operator's password where registers run
// per operator. `encontro`: the step's meeting point is just before "Salvar". Done, or refused in the program's words.
Desfecho abrirDiaNaTela(ContextoPasso& c, const QDate& data, const QString& departamento, bool encontro);

// The "LOJA" day of the step's date open in the logged user's register (his own, of any department, where registers
// run per operator), as a sale, a receipt or a movement takes it. When none is, in `porCento` of the steps the
// cashier first does what the till's warning tells him: closes his register's day of an earlier date still open and
// opens the date's next shift on the register screen (or the program's start-up opens it). Nothing when there is still
// none.
std::optional<DiaDeCaixa> caixaAbertoDoPasso(ContextoPasso& c, int porCento);
// The share of steps in which a cashier told that the day is not open opens it first.
inline constexpr int kPorCentoAbreOCaixa = 75;
// Of those, the share in which he opens it by restarting the program (its start-up opening) rather than on the
// register screen.
inline constexpr int kPorCentoAbreNaPartida = 30;

} // namespace pellurix::passeio
