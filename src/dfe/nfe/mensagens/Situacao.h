#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/core/xml/Leitor.h"
#include "dfe/nfe/eventos/RetEnvEventoNFe.h"
#include "dfe/nfe/modelo/ListaDfx.h"
#include "dfe/nfe/protocolo/ProcNFe.h"

#include <QDateTime>
#include <QString>

// The situation of one access key (consSitNFe) and its answer, with the protocol, the cancellation of
// old answers and the events of the document.
namespace pellurix::dfe::nfe {

class TConsSitNFe {
public:
    TGerador Gerador;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taHomologacao;
    QString chNFe;
    QString Versao;

    bool GerarXML();
};

struct TRetCancNFe {
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QDateTime dhRecbto;
    int cStat = 0;
    int cUF = 0;
    QString chNFe;
    QString verAplic;
    QString nProt;
    QString xMotivo;
};

using TRetEventoNFeCollection = TDfxObjectList<TRetEventoNFe>;

class TRetConsSitNFe {
public:
    TLeitor Leitor;
    QString versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    QString chNFe;
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe; // made anew on every read
    QString nRec;
    QString XMLprotNFe;

    // False when there is no retConsSitNFe or anything fails while reading.
    bool LerXml();

private:
    void lerTudo();
};

} // namespace pellurix::dfe::nfe
