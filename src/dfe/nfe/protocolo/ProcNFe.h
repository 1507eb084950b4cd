#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/core/xml/Gerador.h"

#include <QDateTime>
#include <QString>

// The authorisation protocol of one NF-e (protNFe/infProt) and the distribution document nfeProc made of
// the signed NF-e and that protocol. The protocol comes as text, from a receipt or situation answer file,
// or from the fields below.
namespace pellurix::dfe::nfe {

class TProcNFe {
public:
    TGerador Gerador; // the nfeProc text and the alerts
    QString ArquivoNFe; // read only when neither XML text is given
    QString ArquivoRetConsReciNFe;
    QString ArquivoRetConsSitNFe;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Versao; // "4.00", written in the versao attributes
    int cMsg = 0;
    QString xMsg;
    QString XMLNFe; // the signed NF-e, holding "<NFe xmlns"
    QString XMLProtocolo; // the protNFe element
    TTimeZoneConf TimeZoneConf; // offset of dhRecbto when the protocol is built from the fields

    // Builds nfeProc into Gerador.ArquivoFormatoXML. False, with nothing written, when an alert was
    // recorded (a file or a value missing). Never raises.
    bool GerarXML();

private:
    void derivarDeArquivosECampos();
    QString protocoloDoRecibo();
    QString protocoloDaSituacao();
    QString protocoloDosCampos() const;
};

// "<tag>value</tag>" with the value escaped for XML (an element written even when empty).
QString ElementoXML(const QString& tag, const QString& valor);

} // namespace pellurix::dfe::nfe
