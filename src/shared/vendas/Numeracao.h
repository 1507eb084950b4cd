#pragma once

#include <QString>

// Keys and numbers of new sales documents. Every number is drawn so that two workstations asking at the
// same moment never receive the same one: from a generator, or under the lock of a row of NUMERACAO_DOC.
namespace pellurix {

struct TDescTransacao;

// A new VEN_BASIC key drawn from generator CHAVE_VEN_BASIC, stepping over keys already stored. The key is
// the caller's: the generator has already moved past it. 0 after the error box.
int Nova_Chave_VenBasic();

// Current value of the per-branch generator of orders ("PED") or quotes ("ORC"); empty for other types.
QString Valor_Generator_Ped_Orc(int filial, const QString& tipo);

// Next service-order ("OS") or service-quote ("OSO") number of the branch, "OS01-15": the generator steps
// on until the number is not stored for the branch. Other types leave the number empty.
void Proximo_Numero_OS(int filial, const QString& tipo, QString& numero);

// The branch's generators of orders, quotes, service orders and service quotes, created in `transacao` when absent:
// a new installation carries branch 1's, and a branch registered later needs its own before it saves any of them.
void Cria_Generators_Documentos_Filial(int filial, TDescTransacao& transacao);

// Kept for the service-order save that failed: the generator is left where it is, since moving it back
// would hand out again the numbers that other workstations drew and have not stored yet.
void Recua_Generator_OS(int filial, const QString& tipo);

// Highest number (column, normally NR_NF) of the branch's "NF", "NFC" or "NFS" documents of the configured
// series; with `somaUm` the next number, drawn for the caller. For "NF" with NF_NR_FORCA_SEQUENCIA set
// (neither empty nor "0"), the first number above the forced one that no NF-e of the branch and series
// holds, which becomes the new forced value. An empty series tells the user and aborts silently; a failing
// query raises Erro "Erro ao numerar o documento". A drawn number runs in a unit of work of its
// own, so it is asked for outside the caller's save; a number drawn and then not used leaves a gap.
int SequenciaDOC_VenBasic(const QString& filial, const QString& tipo, const QString& coluna, bool somaUm);

// The number a new NF-e of the branch shows while it is typed: the highest number stored or taken by a save
// in the configured series, plus one (with NF_NR_FORCA_SEQUENCIA, the first free number above the forced
// one). Nothing is drawn: the save takes the number, so an NF started and never saved leaves no gap. An
// empty series tells the user and aborts silently.
int Proximo_Numero_NF_Proposto(const QString& filial);
// The save of an NF-e records its number as taken for the branch's series, inside the save's unit of work
// (which waits on the series' row while another save holds it).
void Registra_Numero_NF_Tomado(int filial, qint64 numero, TDescTransacao& transacao);
// The same for any fiscal type ("NF", "NFC") and series: the series' row taken inside the caller's unit of work (a
// writer that checks a number of the series after it finds what every other writer committed, and the others wait),
// the number recorded as taken.
void Toma_Numero_Fiscal(
    int filial, const QString& tipo, const QString& serie, qint64 numero, TDescTransacao& transacao);

} // namespace pellurix
