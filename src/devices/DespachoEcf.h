#pragma once

#include "devices/ImpressoraFiscal.h"
#include "shared/sistema/AvisoAguarde.h"

// The shape every ECF_ routine shares: the working type (0 in presentation mode), the wait window closed
// on every way out, the driver of the type. Used by the dispatch's own files only.
namespace pellurix::ecf {

// 0 in presentation mode, otherwise the operator's printer type.
int tipoDeTrabalho();
// Types that have (or will have) a driver: 1, 10, 11, 12, 15.
bool tipoComDriver(int tipo);
// The box of a printer not configured for the operator.
void avisarNaoConfigurada();
// A failure the driver did not tell itself.
void avisarFalha(const QString& aguarde, const DriverImpressoraFiscal& driver);

// Runs the operation with the wait window open, closed also when the operation raises.
template <class Operacao> auto comAguarde(const QString& aguarde, Operacao operacao)
{
    const AvisoAguardeAberto aberto(aguarde);
    return operacao();
}

// One operation of the printer serving the operator. Type 0 in presentation mode answers what
// `apresentacao` does; type 0 outside it refuses with the box of an unconfigured printer. A type outside
// the table answers false without a message (the wait window shown and closed); a type whose driver is
// missing says so.
template <class Apresentacao, class Operacao>
bool despachar(const QString& aguarde, Apresentacao apresentacao, Operacao operacao)
{
    const int tipo = tipoDeTrabalho();
    if (tipo == EcfNenhuma) {
        if (Modo_Apresentacao_ECF())
            return comAguarde(aguarde, apresentacao);
        avisarNaoConfigurada();
        return false;
    }
    if (!tipoComDriver(tipo))
        return comAguarde(aguarde, [] { return false; });
    DriverImpressoraFiscal* driver = driverImpressoraFiscal(tipo);
    if (!driver)
        return false;
    const bool ok = comAguarde(aguarde, [&] { return operacao(*driver); });
    if (!ok)
        avisarFalha(aguarde, *driver);
    return ok;
}

// An answer of the demonstration, whatever it is.
inline auto responde(bool resposta)
{
    return [resposta] { return resposta; };
}

} // namespace pellurix::ecf
