#pragma once

#include "dfe/core/xml/Leitor.h"
#include "dfe/nfe/eventos/EventoNFe.h"

// The authority's answer to a batch of events (retEnvEvento with one retEvento per event), and the reader
// of a stored event or procEventoNFe.
namespace pellurix::dfe::nfe {

class TRetEventoNFe {
public:
    qint64 idLote = 0;
    QString versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    TLeitor Leitor; // the text to read goes into Leitor.Arquivo
    int cStat = 0;
    int cOrgao = 0;
    QString xMotivo;
    TRetInfEventoCollection retEvento;
    TInfEvento InfEvento; // the event found in the text
    TSignature Signature; // its signature
    QString XML;

    // True when the text holds an event or an answer; false otherwise and on any error while reading.
    bool LerXml();

private:
    bool lerEvento();
    bool lerRetorno();
};

} // namespace pellurix::dfe::nfe
