#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What the register-day screen and the chooser do with register days (table AB_CAIX) beyond the shared
// opening routine: the proposal of a new day, the checks before opening, reopening, deleting and the lists.
namespace pellurix {

struct DiaCaixaListado {
    int filial = 0;
    QDate data;
    QString situacao; // "A" or "F"
    QString vendasEncerradas;
    QString turno;
    QString departamento;
    QString operador; // code, empty when none
    QString operadorTexto; // "001 - NAME" (chooser) / "01 - NAME" (look-up)
};

// Novo: the department and shift proposed for a new register day, or nothing after the warning that two
// or more days are open. Per operator the shop floor's, whatever other cashiers hold open.
struct PropostaCaixa {
    QString departamento;
    std::optional<QString> turno; // the shift after the highest closed one of today; none keeps the list's
};
std::optional<PropostaCaixa> Propoe_Novo_Caixa();
// The shift after the highest closed one of that date and department ("08" after "07"); "" after "99";
// nothing when none was closed.
std::optional<QString> Proximo_Turno_Caixa(const QDate& data, const QString& departamento);
// While preparing: true (after the warning) when a register day of the department is open; per operator never
// (each cashier's own register is checked by his password).
bool Departamento_Ja_Aberto(const QString& departamento);

// The checks of Salvar before the shared opening: a future date, more than 90 days back, and the operator's
// password (found with his code): required per operator, optional per date, where a password typed still names
// who opened the day. Answers the operator code ("" when none is given per date), or nothing after the message;
// `campo` says where the cursor goes ("DATA" or "SENHA").
struct OperadorAbertura {
    std::optional<QString> codigo;
    QString campo;
};
OperadorAbertura Valida_Abertura_Caixa(const QDate& data, const QString& senhaOperador);

// Reopens the register day shown (date, shift, department, operator) after the right, the principal user
// and the questions. True when reopened.
bool Reabre_Caixa(const QDate& data, const QString& turno, const QString& departamento, const QString& operador);

// Deletes the register day (of its operator where registers run per operator) after the right, the questions and,
// for a closed day or a date with orders, the technician's authorisation. True when deleted.
bool Excluir_Dia_Caixa(const QDate& data, const QString& situacao, const QString& turno, const QString& departamento,
    const QString& operador);

// The chooser's list: the register days of the period and every open one outside it, newest first.
QList<DiaCaixaListado> Lista_Dias_Caixa(const QDate& inicio, const QDate& fim);
// The look-up's list: the register days of the period, oldest first.
QList<DiaCaixaListado> Consulta_Dias_Caixa(const QDate& inicio, const QDate& fim);

} // namespace pellurix
