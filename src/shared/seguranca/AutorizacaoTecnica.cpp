/*
 * Holds one replaceable function that decides on technical operations, and consults it on request.
 */
#include "shared/seguranca/AutorizacaoTecnica.h"

namespace pellurix {

namespace {
AutorizacaoTecnica& instaladaAutorizacaoTecnica()
{
    static AutorizacaoTecnica autorizacao;
    return autorizacao;
}
} // namespace

void Define_Autorizacao_Tecnica(AutorizacaoTecnica autorizacao)
{
    instaladaAutorizacaoTecnica() = std::move(autorizacao);
}

bool Pede_Autorizacao_Tecnica(const QString& operacao)
{
    const AutorizacaoTecnica& autorizacao = instaladaAutorizacaoTecnica();
    // With no function installed, the test stops at the first operand and refuses.
    return autorizacao && autorizacao(operacao);
}

} // namespace pellurix
