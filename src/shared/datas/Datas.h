#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Dates and times of the system: texts "dd/mm/yyyy" typed into mask edits (an empty edit holds the blank
// mask "  /  /    "), the literals of SQL statements, file and bank-file dates, and month arithmetic.
// An invalid QDate is the system's date 0: no date.
namespace pellurix {

// The date of a text the way the program reads typed dates: day/month[/year] with "/" and optional
// blanks around; a year of one or two digits falls within fifty years of today (clock of the platform).
std::optional<QDate> lerData(const QString& texto);

// Validation (messages in the shared box)
bool Valida_Data(const QString& data, bool alertaDataAntiga);
// Checks the edit kind in validacaoCampos()._sTipoDeValidacao ("MASKEDIT" or "DBEDIT").
bool ValidaDataMaskEdit(const QString& data, const QString& descricaoCampo);
bool Valida_Hora(const QString& hora);
bool Valida_MesAno(const QString& mesAno);

// Conversion and formatting
QDate Converte_Texto_Data(const QString& data);
QString Formata_Data_DDMMAA(const QString& data);
// 'mm/dd/yyyy' with the quotes, or Null.
QString Formata_Data_SQL(const QString& data);
// 'yyyy/mm/dd' with the quotes, or Null.
QString Formata_Data_SQL_AMD(const QString& data);
// The value Formata_Data_SQL stands for, ready to be bound: a QDate, or a null date for Null.
QVariant Valor_Data_SQL(const QString& data);
QString Formata_Data_MDA(const QString& data);
QString Formata_Data_Texto(const QString& data, const QString& padrao);
QDate Converte_Data_Arquivo(const QString& campo);
QDate Texto_Para_Data(const QString& texto, const QString& formato);
QString Dia_Texto(const QDate& data);
QString Mes_Texto(const QDate& data);
QString Ano_Texto(const QDate& data);
QString Nome_Do_Mes(const QString& mes);
// A file time (UTC) in local time as "dd/mm/yyyy-hh:mm:ss".
QString Formata_Data_Hora_Arquivo(const QDateTime& momentoUtc);
// Formats a date with the system's patterns: d, dd, m, mm, yy, yyyy, hh, nn, ss; other characters as
// they are.
QString formatarData(const QDateTime& momento, const QString& padrao);

// Arithmetic
QString Soma_Meses_MesAno(const QString& mesAno, int meses);
QString Subtrai_Meses_MesAno(const QString& mesAno, int meses);
int Dias_No_Mes(int ano, int mes);
// The last valid date before a day that the month lacks: "31/02/2024" -> 29/02/2024.
QDate Ajusta_Dia_Valido_Mes(const QString& data);
// Whole days from the earlier to the later moment (3.999 days count 4, 0.4 count 0); 0 when the later
// one is before the earlier.
int Dias_Entre_Datas(const QDateTime& posterior, const QDateTime& anterior);
int Dias_Entre_Datas(const QDate& posterior, const QDate& anterior);

} // namespace pellurix
