#include "shared/seguranca/AutorizacaoTecnica.h"

namespace pellurix {

namespace {
AutorizacaoTecnica& instalada()
{
    static AutorizacaoTecnica autorizacao;
    return autorizacao;
}
} // namespace

void Define_Autorizacao_Tecnica(AutorizacaoTecnica autorizacao)
{
    instalada() = std::move(autorizacao);
}

bool Pede_Autorizacao_Tecnica(const QString& operacao)
{
    const AutorizacaoTecnica& autorizacao = instalada();
    return autorizacao && autorizacao(operacao);
}

} // namespace pellurix
