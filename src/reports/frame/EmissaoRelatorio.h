#pragma once

#include <QDate>
#include <QString>
#include <optional>

// What every report screen checks before it reads its rows, and the audit line it leaves once it has them.
namespace pellurix::relatorios {

// A range code typed by the user, as a whole number; nothing when it is blank or anything else.
std::optional<qint64> Codigo_Inteiro(const QString& texto);
// True when the code is a whole number; otherwise an error box naming the field ("ERRO CÓDIGO") and false.
// The codes go into the statements as bound values, so nothing typed can change a statement; the check
// tells the user what is wrong instead of the database's conversion error.
bool Confere_Codigo_Inteiro(const QString& texto, const QString& nomeCampo);

// The period of a report: both dates valid, or the box "Preencha corretamente a data inicial e |a data
// final, para a emissão do relatório." under the screen's title and nothing.
struct Periodo {
    QDate inicial;
    QDate final;
};
std::optional<Periodo> Confere_Periodo(const QString& dataInicial, const QString& dataFinal, const QString& titulo);

// The report's audit row (action "C") in a transaction of its own, committed before the output starts. A
// failure rolls it back and tells the user ("...|A Transação será cancelada", "ERRO EMITIR RELATÓRIO"):
// false, and nothing is to be output.
bool Audita_Emissao_Relatorio(const QString& historico);

} // namespace pellurix::relatorios
