#pragma once

#include <QString>

// Checks the client register runs before a save. Each answers true when the value passes; otherwise it
// shows its box, puts into validacaoCampos().sCampoFoco the control that should get the focus and answers false.
namespace pellurix {

bool Valida_CPF_CNPJ_Cliente(const QString& cpfCnpj);
bool Valida_CPF_CNPJ_Obrigatorio_Cliente(const QString& cpfCnpj);
// True for an empty registration or "ISENTO"; otherwise Valida_Inscricao_Estadual.
bool Valida_IE_Cliente(const QString& cpfCnpj, const QString& inscricao, const QString& uf);
// Persons pass; a company needs a registration (or "ISENTO") and, with one, its state.
bool Valida_Inscricao_Estadual(const QString& cpfCnpj, const QString& inscricao, const QString& uf);
bool Valida_Nome_Cliente(const QString& nome);
bool Valida_Data_Aniversario(const QString& data);

// Whether a field changed: kinds "NR_STRING" (digits), "STRING" (trimmed), "DATA" (empty = blank mask),
// "FLOAT" (numbers; a text that is no number raises Erro), "NR_INTEIRO" (always equal).
bool Compara(const QString& valor1, const QString& valor2, const QString& tipo);

} // namespace pellurix
