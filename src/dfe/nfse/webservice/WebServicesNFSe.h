#pragma once

#include "dfe/nfse/webservice/RespostasNFSe.h"

// One answer per operation of the NFS-e component, living as long as the component.
namespace pellurix::dfe::nfse {

class TWebServices {
public:
    TNFSeEmiteResponse Gerar; // a batch built and signed, not sent
    TNFSeEmiteResponse Emite;
    TNFSeConsultaSituacaoResponse ConsultaSituacao;
    TNFSeConsultaLoteRpsResponse ConsultaLoteRps;
    TNFSeConsultaNFSeporRpsResponse ConsultaNFSeporRps;
    TNFSeConsultaNFSeResponse ConsultaNFSe;
    TNFSeConsultaLinkNFSeResponse ConsultaLinkNFSe;
    TNFSeCancelaNFSeResponse CancelaNFSe;
    TNFSeSubstituiNFSeResponse SubstituiNFSe;
    TNFSeGerarTokenResponse GerarToken;
    TNFSeEnviarEventoResponse EnviarEvento;
    TNFSeConsultarEventoResponse ConsultarEvento;
    TNFSeConsultarDFeResponse ConsultarDFe;
    TNFSeConsultarParamResponse ConsultarParam;
    TNFSeConsultarSeqRpsResponse ConsultarSeqRps;

    // Every answer reset: no result of an earlier call stays behind.
    void Clear();
};

} // namespace pellurix::dfe::nfse
