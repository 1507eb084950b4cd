#pragma once

#include <QString>

// The public consultation link of an NFS-e, built from the provider's template.
namespace pellurix::dfe::nfse {

class TNFSe;

struct TLinkNFSeParam {
    int Ambiente = 0; // 0 production, other test
    QString ProLinkURL;
    QString HomLinkURL;
    QString NumeroNFSe;
    QString CodVerif;
    QString ChaveAcesso;
    QString ValorServico;
    QString Cnpj;
    QString InscMunic;
    QString xMunicipio;
    QString ID;
};

// The template of the environment with its placeholders ("%NumeroNFSe%", "%CodVerif%",
// "%DataEmissao:<format>%" ...) replaced; an empty value takes the document's. The values are
// percent-encoded, so a code or a number cannot add parameters to the address. Without parameters: empty.
QString MontarLinkNFSe(const TNFSe& nfse, const TLinkNFSeParam* parametros);

} // namespace pellurix::dfe::nfse
