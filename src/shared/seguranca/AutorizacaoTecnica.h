#pragma once

#include <QString>
#include <functional>

// The support technician's authorisation as the window-free routines reach it. The shell installs, at
// start, the routine that asks (its question and its password box, the master password compared with
// the hash kept in the configuration); tests install their own answer. Without one, nothing is granted.
namespace pellurix {

using AutorizacaoTecnica = std::function<bool(const QString& operacao)>;

// Installs the routine (an empty one restores the refusal).
void Define_Autorizacao_Tecnica(AutorizacaoTecnica autorizacao);
// True when the technician authorised the operation. Never call it with a unit of work open: it asks.
bool Pede_Autorizacao_Tecnica(const QString& operacao);

} // namespace pellurix
