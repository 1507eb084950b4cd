#pragma once

#include "testsupport/mes/conferencia/ConferenciasMes.h"
#include "testsupport/passeio/verdades/CobrancasCartao.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// The shop's truths: what must hold after any walk of its workstations, each checked by statements written from
// the definitions of what the documents, the till, stock and money are, never by a routine the roads call. Each
// answers its faults in Portuguese, one per fault; empty when it holds.
namespace pellurix::passeio {

// What day 0 left that the truths measure the walk against: every product's average cost, and the purchases it left
// (the stock is measured against its ledger, which holds day 0's movements too).
struct DiaZero {
    QMap<QString, Decimal> custoMedio; // code -> CUSTO_MEDIO
    // The purchase orders day 0 left: one turned into a purchase in the walk keeps its older date, but its goods (and
    // the average cost they may give) came in during the walk.
    QSet<qint64> ordensDeCompra;
    // The products whose average cost a day-0 purchase line gave (no method: the first line to bring them in). The walk
    // may alter or delete that purchase: their cost is replayed from none over day 0's purchases too.
    QSet<QString> primeiroCustoDoDiaZero;
};
// Read from the database of the moment.
DiaZero lerDiaZero();

struct ContextoVerdades {
    QDate inicio; // the walk's first day: the documents dated before it are day 0's
    QDate fim; // its last day
    DiaZero diaZero;
    // What the tax authority's double holds (key -> cStat) and the RPS the municipality's authorised (RPS number ->
    // NFS-e number).
    teste::mes::SituacoesSefaz sefaz;
    // The numbers the tax authority's double voided, as "<CNPJ>|<model>|<series>|<number>".
    QSet<QString> inutilizadosSefaz;
    QList<std::pair<QString, QString>> rpsAutorizados;
    QSet<QString> nfseCanceladas; // the NFS-e numbers the municipality holds cancelled
    // The program's own consultations of the notes it left of unknown outcome ran (the end of a walk); at a quiet point
    // inside it they did not, and such a note may still differ from the authority.
    bool consultasFeitas = true;
    // Every card charge the workstations' card networks approved, with what their printers did with its coupon.
    QList<CobrancaCartao> cartoes;
};

struct Verdade {
    QString nome; // "caixa.fechamento"
    // The title of the issue that owns a known failure of this truth; empty when the walk itself answers for it.
    QString dona;
    std::function<QStringList(const ContextoVerdades&)> conferir;
};

// Every truth of the shop, in the order they are checked.
const QList<Verdade>& verdadesDaLoja();
// The names of the truths another issue owns: left out of the suite's walks until they hold.
QStringList verdadesConhecidas();

} // namespace pellurix::passeio
