#pragma once

#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace pellurix {

struct TDescTransacao;

// One-value look-ups. Table and columns come from code; the searched value and the condition's values
// travel bound. Everything is upper-cased as the stored data are. The answer is the first field of the
// first row as the system's text (see textoDoCampo); when there is none, "0" for the rule "ZERO" and
// an empty text otherwise. Database errors raise ErroBanco.
// The searched value is always a value, whatever it says ("max" finds the row whose column holds MAX):
// it often comes from the user. The aggregates are asked for in code, through MostraCampo_Agregado.
QString MostraCampo(const QString& tabela, const QString& campoPesquisa, const QString& valorPesquisa,
    const QString& campoRetorno, const Condicao& extra, const QString& regraVazio);
QString MostraCampo_Txt(const QString& tabela, const QString& campoPesquisa, const QString& valorPesquisa,
    const QString& campoRetorno, const Condicao& extra = {});
QString MostraCampo_Num(const QString& tabela, const QString& campoPesquisa, const QString& valorPesquisa,
    const QString& campoRetorno, const Condicao& extra = {});

// Aggregate of a column over its non-null values (and the extra condition); "0" over no rows.
enum class Agregado { Max, Min, Sum, Count };
QString MostraCampo_Agregado(
    const QString& tabela, const QString& campo, Agregado agregado, const Condicao& extra = {});
QString MostraCampo_Max(const QString& tabela, const QString& campo, const Condicao& extra = {});
QString MostraCampo_Min(const QString& tabela, const QString& campo, const Condicao& extra = {});
QString MostraCampo_Sum(const QString& tabela, const QString& campo, const Condicao& extra = {});
QString MostraCampo_Count(const QString& tabela, const QString& campo, const Condicao& extra = {});
// Takes the next value of a generator (advances it by 1).
QString MostraCampo_Gen(const QString& generator);
// Moves a generator by `passo` (a failed save gives back the value it drew).
void Ajusta_Generator(const QString& generator, int passo);

// Greatest value of the column plus 1; 1 on an empty table. Two workstations may get the same code:
// the insert that follows fails on the key.
qint64 Proximo_Codigo(const QString& tabela, const QString& coluna);
// Current value of a generator as digits; "1" when it is not above 0.
QString Valor_Atual_Generator(const QString& generator);
void Incrementa_Generator(const QString& generator, int passo);
// Moves a generator forward so that its current value is at least the given one, never back: other
// tables may have drawn keys from it. GEN_ID is neither undone by a rollback nor DDL, so it is safe inside
// the caller's transaction.
void Avanca_Generator_Ate(const QString& generator, qint64 minimo);
// The next key of a table drawn from its generator: no other workstation is ever given it. Should rows have
// been written past the generator by other means (an import, an older version), it is first moved above
// the table's highest key, which the column's descending index answers without reading the table.
qint64 Proxima_Chave_Generator(const QString& generator, const QString& tabela, const QString& coluna);
// The same for `quantidade` rows written together: the first of that many consecutive keys, drawn in one step of the
// generator, so no other workstation's key falls between them.
qint64 Proximas_Chaves_Generator(
    const QString& generator, const QString& tabela, const QString& coluna, int quantidade);

// Runs a SELECT written in code and answers the opened query (positioned before the first row).
QSqlQuery Executa_Select(const QString& sql, const QVariantList& valores = {});
// The next row of a read. A failure while fetching it (a row lock another workstation holds, met on a row after the
// first) raises, where next() would read it as the end of the rows.
bool proximaLinha(QSqlQuery& consulta);
// As Executa_Select, but an empty text or an error gives an inactive query (nothing shown).
QSqlQuery Abre_Query(const QString& sql, const QVariantList& valores = {});
// A prepared, not yet executed query on the main connection.
QSqlQuery Cria_Query(const QString& sql);
// First column of the first row; an empty text for NULL and when there is no row.
QVariant Consulta_Valor_SQL(const QString& sql, const QVariantList& valores = {});

// Runs one statement in the caller's transaction. A text "#INI_ARQ_SQL_TXT#<file>#FIM_ARQ_SQL_TXT#"
// runs the statement stored in that file. Raises when no transaction is open or the statement fails.
bool RodaSqlGenerico(const QString& sql, TDescTransacao& transacao, const QVariantList& valores = {});
// Runs a statement in a transaction of its own; shows "Erro SQL" and answers false on failure.
bool Executa_SQL_Transacao(const QString& sql, const QString& rotulo);
// Runs one statement in the caller's transaction; a failure raises (after being logged).
void Executa_SQL_Comando(const QString& sql, TDescTransacao& transacao, const QVariantList& valores = {});

QString Troca_Aspas_Por_Espaco(const QString& texto);
QString Entre_Aspas_Duplas(const QString& texto);
int Indice_Na_Lista_Texto(const QString& texto, const QStringList& lista);
bool Texto_Na_Lista(const QString& texto, const QStringList& lista);
bool Existe_Na_Lista_Texto(const QString& texto, const QStringList& lista);

// Executes a prepared query with its values bound; raises ErroBanco with the driver's text.
void executar(QSqlQuery& consulta, const QVariantList& valores);

} // namespace pellurix
