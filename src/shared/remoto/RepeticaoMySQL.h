#pragma once

#include <QString>
#include <functional>

// The retry of every statement on the web base: the statement is tried, on an error the routine waits its
// delay and tries again; after the fourth failure in a row it asks whether to go on ("Sim" starts the count
// again, "Não" gives up).
namespace pellurix::remoto {

// The delays of the local INI (section Imp_Fiscal; their default when 0 or missing: 500 ms, 10 ms for the
// additions of a sale); Padrao is the fixed 1000 ms of the other routines.
enum class TempoRepeticao { VendaEcf, PlanoCartao, PlanoCheque, Padrao, TotalDescontos, AcrescimosVenda };
int Tempo_Repeticao_MySQL(TempoRepeticao tempo);

// The pause between attempts; tests install their own clock (an empty function restores the real one).
using EsperaRemota = std::function<void(int milissegundos)>;
void definirEsperaRemota(EsperaRemota espera);
void Espera_Remota(int milissegundos);

// Tries `tentativa` until it succeeds or the user answers "Não" (false). `codigo` and `titulo` name the
// question: "Deseja continuar a processar o MySql por mais 5 segundos ? (" + codigo + "||" + the error.
bool Repete_MySQL(
    const std::function<bool(QString& erro)>& tentativa, int esperaMs, const QString& codigo, const QString& titulo);

} // namespace pellurix::remoto
