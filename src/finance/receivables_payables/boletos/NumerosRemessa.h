#pragma once

#include "finance/receivables_payables/boletos/ConfiguracaoBoleto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// Remittance numbers and daily file sequences, advanced inside the run's unit of work: the key's row is locked
// first, so two workstations never draw the same value, and a run that fails gives its numbers back with
// everything else it did (no file of that name or number reached the folder).
namespace pellurix {

struct TDescTransacao;

// Advances a CONFIG key of the logged branch inside the transaction: the row is locked, its value read,
// `proximo` gives the new value (it may raise Erro to refuse), which is saved. The key's row must exist
// (Garante_Chave_Config); one missing raises Erro.
QString Avanca_Chave_Config(
    const QString& chave, const std::function<QString(const QString&)>& proximo, TDescTransacao& transacao);

// Makes sure the key has its row for the logged branch (an installation older than the key): created empty.
// Two workstations creating it at once: the one that loses finds the other's row.
void Garante_Chave_Config(const QString& chave);

// The keys a run of the bank advances (remittance number and daily sequence), for Garante_Chave_Config.
QStringList Chaves_Numeros_Remessa(const QString& banco);
// The remittance number of this run (001 and 237: saved; 422 draws it with its daily sequence).
qint64 Proximo_Numero_Remessa(const QString& banco, TDescTransacao& transacao);
// The daily sequence of the file name, saved: "001" ... for 001 and 422; "01" to "99" then "AA" to "ZZ" for
// 237 (after "ZZ" Erro: no name is left for that day).
QString Proximo_Sequencial_Diario(const QString& banco, TDescTransacao& transacao);
// The value that follows a Bradesco daily sequence as stored.
QString Sequencial_Bradesco_Seguinte(const QString& atual);
// "CB" + day + month + sequence + ".REM" (".TST" when the bank's simulation key is "S").
QString Nome_Arquivo_Remessa(const ConfiguracaoBoleto& config, const QString& sequencia, const QDate& dia);

} // namespace pellurix
