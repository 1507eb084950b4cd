#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

// Every statement of the program runs through the driver, so the driver is where a change to the settings
// table (CONFIG) is noticed, whatever routine wrote it: a count of such changes tells a copy of the settings
// held for one unit of work that it may be out of date.
namespace pellurix::firebird {

// Whether a statement of this text and type (isc_info_sql_stmt_*) may change CONFIG: a statement that names
// the table and is no plain read. A doubtful case counts as a change: it only costs a read again.
bool Comando_Altera_Config(const QString& sql, unsigned tipo);

// Whether the statement only sets the content of a key that no unit of work keeps (Chave_Config_Viva): an
// UPDATE of CONTEUDO of one key, named in the text or bound, per branch. Any other shape answers false.
bool Altera_So_Chave_Viva(const QString& sql, const QVariantList& valores);

// Moves with every statement that changed CONFIG and with the end (commit or rollback) of every transaction
// that ran one: after either, what was read before may no longer be what is stored.
quint64 Alteracoes_Config();
void Registra_Alteracao_Config();

} // namespace pellurix::firebird
