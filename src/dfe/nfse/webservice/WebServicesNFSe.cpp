/*
 * Empties the stored answers through their common base type; an answer field added to the class
 * must also be listed in this array to be reset.
 */
#include "dfe/nfse/webservice/WebServicesNFSe.h"

namespace pellurix::dfe::nfse {

void TWebServices::Clear()
{
    TNFSeWebserviceResponse* respostas[] = { &Gerar, &Emite, &ConsultaSituacao, &ConsultaLoteRps, &ConsultaNFSeporRps,
        &ConsultaNFSe, &ConsultaLinkNFSe, &CancelaNFSe, &SubstituiNFSe, &GerarToken, &EnviarEvento, &ConsultarEvento,
        &ConsultarDFe, &ConsultarParam, &ConsultarSeqRps };
    for (TNFSeWebserviceResponse* resposta : respostas)
        resposta->Clear();
}

} // namespace pellurix::dfe::nfse
