#pragma once

#include "finance/cash/tests/CaixaTeste.h"
#include "testsupport/EstacoesServidor.h"

// Cash workstations on one Firebird server of the test's own, each learning its server and start signal
// from variables of its own.
namespace pellurix::teste {

inline constexpr auto kEndereco = "PELLURIX_CAIXA_ENDERECO";
inline constexpr auto kSenha = "PELLURIX_CAIXA_SENHA";
inline constexpr auto kLargada = "PELLURIX_CAIXA_LARGADA";
inline constexpr auto kSaida = "PELLURIX_CAIXA_SAIDA";
inline constexpr auto kQuantos = "PELLURIX_CAIXA_QUANTOS";
inline constexpr AmbienteEstacao kAmbienteCaixa { kEndereco, kSenha, kLargada, kSaida, kQuantos };

using EstacoesServidor = pellurix::EstacoesServidor<CaixaBase, kAmbienteCaixa>;

} // namespace pellurix::teste
