#pragma once

#include "shared/caixa/TomadaDiaCaixa.h"

#include <QString>
#include <optional>

// A service invoice typed on its own is a sale: its money counts in the register day of its RPS date, in the shift
// stamped on it when it was saved. One made from a service order (or an order) is that document's note, whose money is
// the document's: no register day of its own. A closed register day never changes: a save that would add to it, or a
// cancellation that would take from it, goes through the day open now or is refused, told why.
namespace pellurix {
struct TDescTransacao;
}

namespace pellurix::nfse {

struct RegistroNFSe;

// Where a save puts the document's money, chosen before its unit of work.
struct CaixaDaGravacaoNFSe {
    std::optional<LancamentoNoCaixa> lancamento; // the open register day the unit takes
    QString turno = QStringLiteral("01"); // stamped when no day is taken: a day never opened counts it in its first
};

// For the save of a note of its own (`chave` 0 for a new one; `vendedor` its seller, whose register it is where
// registers run per operator): the register day of its RPS date that is open, or, where the till works without register
// days, none when no register of that date was ever opened (under register control nothing, after the warning: the
// note waits for its day to be opened, as a sale does). Nothing, after the warning naming the closed shift, when the
// note would count in a closed day: a new one, or an alteration that moves a closed day's note to another date or
// changes its drawer money (one that keeps both keeps its shift).
std::optional<CaixaDaGravacaoNFSe> Caixa_Da_Gravacao_NFSe(
    const RegistroNFSe& registro, int chave, const QString& vendedor);

// Inside the save's unit of work: the shift the document is stamped with, its register day taken (CaixaFechado when it
// closed since it was chosen).
QString Turno_Da_Gravacao_NFSe(const CaixaDaGravacaoNFSe& caixa, TDescTransacao& transacao);

// Before a cancellation is sent to the municipality: true when the note's money can follow it (see
// Confere_Caixa_Da_Venda_Cancelada); a note of another document has none of its own.
bool Caixa_Permite_Cancelar_NFSe(int chave);

// Inside the unit that marks the note cancelled, before it is marked: a note of its own, still live, gives its money
// back as Devolve_Venda_Cancelada does.
void Devolve_NFSe_Cancelada(int chave, TDescTransacao& transacao);

} // namespace pellurix::nfse
