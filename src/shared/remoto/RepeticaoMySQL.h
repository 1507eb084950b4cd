#pragma once

#include <QString>
#include <functional>

// The retry of every statement on the web base: the statement is tried, on an error the routine waits its
// delay and tries again; after the fourth failure in a row it asks whether to go on ("Sim" starts the count
// again, "Não" gives up).
namespace pellurix::remoto {

// The three delays of the local INI (section Imp_Fiscal; 500 ms when 0 or missing).
enum class TempoRepeticao { VendaEcf, PlanoCartao, PlanoCheque, Padrao };
int Tempo_Repeticao_MySQL(TempoRepeticao tempo);

// The pause between attempts; tests install their own clock (an empty function restores the real one).
using EsperaRemota = std::function<void(int milissegundos)>;
void definirEsperaRemota(EsperaRemota espera);
void Espera_Remota(int milissegundos);

// Tries `tentativa` until it succeeds or the user answers "Não" (false). `codigo` and `titulo` name the
// question: "Deseja continuar a processar o MySql por mais 5 segundos ? (" + codigo + "||" + the error.
bool Repete_MySQL(const std::function<bool(QString& erro)>& tentativa, int esperaMs, const QString& codigo,
    const QString& titulo);

} // namespace pellurix::remoto
