#pragma once

#include "shared/data/Transacao.h"

#include <QString>
#include <QVariantList>

// The local records of NF-e and NFC-e numbers voided at the tax authority. A voided number that no document
// of the branch and series holds gets a VEN_BASIC row of its type (numbered "INUTILIZAR" + issuing branch
// in two digits + "-" + number) and its VEN_NF row with status "102"; a document that holds it loses its
// receivables and, when it has no status yet, gets "102".
namespace pellurix {

// Every voided-number record's number begins so. Records written before the branch went into the number
// read "INUTILIZAR01-" whatever the branch: a reader tests this prefix, never the branch digits.
inline constexpr const char* kPrefixoInutilizacao = "INUTILIZAR";

// A statement with its values, run bound.
struct ComandoSql {
    QString sql;
    QVariantList valores;
};

// "INUTILIZAR02-11".
QString numeroRegistroInutilizacao(int filial, qint64 numero);

// What the voiding screens tell when a request sent twice brought no status back (`falha`: the transport's text, when
// it gave one): the range may be voided, and voiding it again records it when it is.
QString Texto_Inutilizacao_Sem_Resposta(const QString& falha);

// The VEN_BASIC row of a voided number: type "NF" or "NFC", link type "INF" or "INC", the issuing branch
// and the series voided.
ComandoSql Monta_Insert_VenBasic_Inutilizacao(
    qint64 numero, int chave, const QString& tipo, const QString& tipoVinculo, int filial, int serie);
// Its VEN_NF row (its status, "102", is written through the fiscal-status door).
ComandoSql Monta_Insert_VenNF_Inutilizacao(int chave);

// Records the numbers from `primeiro` to `ultimo` voided for the issuing branch and series (nothing when
// the last is below the first). Called by the voiding screens once the tax authority accepted the voiding
// (type "NF" with link "INF", "NFC" with "INC"). Each number is recorded whole or not at all, in a unit of
// work of its own that takes the series as the saves numbering under it do (two workstations recording one number
// write one record; a document saved with it meanwhile is voided instead); a number that could not be recorded is told
// and the next one handled. False when some number was not recorded. A number that is no integer raises Erro; an error
// while voiding a document that holds the number raises.
bool Registra_Inutilizacao_NF(const QString& primeiro, const QString& ultimo, const QString& tipo,
    const QString& tipoVinculo, int filial, int serie);

// The same records written in the caller's unit of work, with its other writes: a failure raises and the
// caller's rollback keeps none of them (AbortoSilencioso when no key could be had, already told).
void Registra_Inutilizacao_NF(const QString& primeiro, const QString& ultimo, const QString& tipo,
    const QString& tipoVinculo, int filial, int serie, TDescTransacao& unidade);

} // namespace pellurix
