/*
 * Holds one long-lived object per service, all tied to the same component, so parameters are set
 * and results read on these members before and after a call.
 */
#pragma once

#include "dfe/nfe/servicos/Autorizacao.h"
#include "dfe/nfe/servicos/Consulta.h"
#include "dfe/nfe/servicos/Eventos.h"
#include "dfe/nfe/servicos/Inutilizacao.h"
#include "dfe/nfe/servicos/Outros.h"
#include "dfe/nfe/servicos/StatusServico.h"

// The web services of one NF-e component, with the batch and voiding entry points.
namespace pellurix::dfe::nfe {

class TWebServices {
public:
    TWebServices(TDfxNFe& componente, TNotasFiscais& notas, TEventoNFe& eventos);

    TNFeStatusServico StatusServico;
    TNFeRecepcao Enviar;
    TNFeRetRecepcao Retorno;
    TNFeRecibo Recibo;
    TNFeConsulta Consulta;
    TNFeInutilizacao Inutilizacao;
    TNFeConsultaCadastro ConsultaCadastro;
    TNFeEnvEvento EnvEvento;
    TAdministrarCSCNFCe AdministrarCSCNFCe;
    TDistribuicaoDFe DistribuicaoDFe;
    TNFeEnvioWebService EnvioWebService;

    // True is the only value returned; failures go through the component's GerarException.
    bool Envia(const QString& lote, bool sincrono, bool zipado);
    void Inutiliza(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
        int numeroInicial, int numeroFinal);

private:
    // Not owned: the component must outlive this object, and the reference also rules out
    // assignment.
    TDfxNFe& m_componente;
};

} // namespace pellurix::dfe::nfe
