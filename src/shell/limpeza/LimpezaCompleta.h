#pragma once

#include <QDate>
#include <QString>
#include <functional>

// The complete purge of the movement database (modes 4 and 5 of the purge screen).
namespace pellurix {

struct OpcoesLimpezaCompleta {
    int modo = 4; // 4: up to the end date (start 01/01/1900); 5: within the period
    QString dataIni; // dd/mm/yyyy
    QString dataFim;
    bool limparProdutos = false; // "Limpar Cad. de PRODUTOS descontinuados"
};

// "BD_Ate_A" + yyyy + "M" + mm + "D" + dd + "_MORTO.GDB" for the end date.
QString Nome_Banco_Morto(const QDate& fim);

// Confirmation; the two copies BD_ORIGINAL_MORTO.GDB and the archive, each a database restored from one
// proven backup (nothing is deleted before both are proven; an existing copy is replaced only when the user says
// so); steps 0 to 17 and the audit line in one unit of work on a snapshot, refused when another workstation was
// connected or wrote from the copies' start on (an open register day and its money stay, the bank's movements
// leave their sum); then, when asked, the products no movement refers to in a unit of their own; the final box.
// Every step is told to `log` as a line. True when all that was asked was committed.
bool Limpeza_Completa(const OpcoesLimpezaCompleta& opcoes, const std::function<void(const QString&)>& log);

} // namespace pellurix
