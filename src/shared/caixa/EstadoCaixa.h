#pragma once

#include <QDate>
#include <QString>

// The questions every financial screen asks before it books anything: is the register of this date open,
// was it closed, what is the working date, which shift is open. Under Geral-CaixaUnico = "S" (of branch 1)
// every routine works on branch 1's registers. Display dates are "dd/mm/yyyy" texts; the dates of the
// routines that the system fed SQL literals are QDate values.
namespace pellurix {

// True when the register of the date is open (with an operator: his register; where registers run per operator
// and none is given: the logged user's own); otherwise false after the
// warning, which says where to open the day, or that the day was closed. A closed day may be reopened
// there by a principal user where the caller passes the reopen flag (question "Deseja reabrir ..."), unless a
// later day of its register already carried it (then the refusal is told instead of the question). An
// unconvertible date is refused; with Geral-Data_Caixa = "N" any valid date whose register was never opened is
// accepted (one whose registers were all closed is refused as above). The department plays no part. `filial`: the
// branch whose register is checked (a settlement's document's; 0: the logged branch's); another branch's register is
// named in the warnings, and its closed day is never offered to be reopened from here.
bool Verifica_Caixa_Aberto(
    const QString& data, const QString& departamento, bool reabrir, const QString& operador, int filial = 0);
// "Abra o caixa do dia em ...": where the cashier opens a register day, for the warnings that name one to open.
QString Texto_Onde_Abrir_Caixa();
// The register of a branch (a document's, whose money counts there; 0: the logged branch's) when it is not the logged
// branch's own (never under a single register): its branch; else 0.
int Outra_Filial_Do_Caixa(int filial);
// How the warnings name that register: "Caixa", or "Caixa da filial 2" for another branch's.
QString Nome_Do_Caixa(int filial);
// As Verifica_Caixa_Aberto without messages: a register of the date exists and is not closed.
bool Caixa_Aberto_Na_Data(const QString& data);
// True, after the "CAIXA FECHADO" warning, when a register of the date is closed.
bool Verifica_Caixa_Fechado(const QString& data);
// Today, or with Geral-Data_Caixa = "S" the date of the open register (empty when none is open).
QString Data_Caixa();

// "A", "F" or empty for the register of the date, branch, shift and department (and operator when
// registers are per operator and one is given). The blank date mask leaves the situation untouched.
void Situacao_Caixa_Data(const QString& data, int filial, const QString& turno, QString& situacao,
    const QString& operador, const QString& departamento);
// The highest shift of the date in that situation; "01" with the default flag when there is none. With an
// operator, the department is the one of his most recent open register.
void Turno_Caixa_Data(const QDate& data, int filial, const QString& situacao, QString& turno, const QString& operador,
    bool padrao, const QString& departamento);
// The shift of the most recent open register; "01" with the default flag when none is open.
void Turno_Caixa_Aberto(int filial, const QString& departamento, bool padrao, QString& turno, const QString& operador);
// An open register of any date exists in the branch (of the department, when one is given).
bool Existe_Caixa_Aberto_Data_Qualquer(int filial, const QString& departamento);
// An open register of the date exists (of the department, when one is given).
bool Existe_Caixa_Aberto_Data(const QDate& data, int filial, const QString& departamento);
// The department's register day that comes before the one of (`antesDe`, `turno`): the latest one strictly
// before it, by date and then shift, so the second shift of a date follows the first; with an operator (registers
// per operator), that operator's own. Its date ("dd/mm/yyyy") and, when asked, its shift; both empty when there
// is none. (Not "the second newest row": a back-dated opening would carry the balance of a later day.)
void Data_Caixa_Anterior(int filial, const QString& turno, const QString& departamento, const QDate& antesDe,
    QString& data, QString* turnoAnterior = nullptr, const QString& operador = {});

} // namespace pellurix
