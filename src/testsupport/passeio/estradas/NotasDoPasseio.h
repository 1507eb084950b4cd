#pragma once

#include "testsupport/passeio/Estrada.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace pellurix {
struct LinhaGerenciadorNFCe;
}

// What the roads of the sales' fiscal notes share: the words of a note's stored status, the sales a note can be made
// of, and the two groups of roads, the NFC-e's and the NF-e's.
namespace pellurix::passeio {

QList<Estrada> estradasDaNFCe(); // estradas/EstradasNFCe.cpp
QList<Estrada> estradasDaNFe(); // estradas/EstradasNFe.cpp

// The authority's services table of the shop, as this workstation was pointed at it: a road that takes the shop's
// internet away for its step gives it back.
void lembrarTabelaDeServicos(const QString& tabela);

// A row of the NFC-e manager whose fate the authority has not told here: a contingency note to send, or a note whose
// send met no answer.
bool pendenteNoGerenciador(const LinhaGerenciadorNFCe& l);
// The manager's way with a pending row: a contingency note sent as stored ("En&viar NFc"); any other consulted by its
// key ("Cons. Com&pl."), or, `reenviar`, sent again from its order as a hasty user does.
void acertarNoGerenciador(const LinhaGerenciadorNFCe& l, bool reenviar, QStringList& log);

// A note sent without an answer ("103", "105") or kept for a later send (offline contingency, "-50"): its fate at
// the authority is not known here.
bool aguardandoAutoridade(const QString& status);
// That, or a note without any status (left by a send cut short, or abandoned for a contingency note).
bool situacaoIncerta(const QString& status);
bool cancelada(const QString& status);
bool autorizada(const QString& status);
// VEN_NF.STATUS_NF of the note's document, trimmed.
QString situacaoDaNota(qint64 chaveNota);
// The last lines of a routine's progress memo, for the road's answer.
QString ultimasLinhas(const QStringList& andamento);
// The walk's first day: the managers' lists are read from it on.
QDate primeiroDia(const ContextoPasso& c);
// The reasons a user types for a cancellation (15 characters or more).
const QStringList& justificativas();

// Whose sale a note names.
enum class Destinatario {
    Consumidor, // any client: an NFC-e
    Empresa, // a registered client with a document and a municipality: an NF-e names its recipient
};
// The sale (an order of the branch, its key) a note is made of, drawn as a target of kind "venda": one that can be
// invoiced (sold, paid, with goods, no note of it yet and, for an NF-e, nothing returned of it) save in
// ContextoPasso::kPorCentoAlvoQualquer of the steps, which draw any order of the branch (one already invoiced,
// cancelled or left unpaid at its table, which the program refuses). When the branch has none to invoice, the sale is
// rung up at the counter first in kPorCentoVendeAntes of those steps (the share the roads do first what a user
// would, when the shop's state blocks them). 0 when there is none.
int escolherVendaParaNota(ContextoPasso& c, Destinatario destinatario);
inline constexpr int kPorCentoVendeAntes = 80;

// The files a road makes (a letter's PDF, a receipt) are not opened in a viewer on a workstation nobody looks at.
class SemAbrirArquivos {
public:
    SemAbrirArquivos();
    ~SemAbrirArquivos();
    SemAbrirArquivos(const SemAbrirArquivos&) = delete;
    SemAbrirArquivos& operator=(const SemAbrirArquivos&) = delete;
};

} // namespace pellurix::passeio
