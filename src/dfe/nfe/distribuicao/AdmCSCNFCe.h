#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/core/xml/Leitor.h"
#include "dfe/nfe/modelo/ListaDfx.h"

#include <QString>

// The administration of the NFC-e security code (CSC): query the active codes, ask for a new one, revoke one.
namespace pellurix::dfe::nfe {

class TAdmCSCNFCe {
public:
    TGerador Gerador;
    QString Versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taHomologacao;
    TdfxIndOp indOp = TdfxIndOp::ioConsultaCSC;
    QString raizCNPJ; // the first eight digits of the CNPJ
    int idCsc = 0;
    QString codigoCsc; // a secret: sent only to revoke it

    bool GerarXML();
};

struct TRetdadosCscCollectionItem {
    int idCsc = 0;
    QString codigoCsc;
};

class TRetAdmCSCNFCe {
public:
    TLeitor Leitor;
    QString versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    TdfxIndOp indOp = TdfxIndOp::ioConsultaCSC;
    int cStat = 0;
    QString xMotivo;
    TDfxObjectList<TRetdadosCscCollectionItem> dadosCsc; // added to on every read

    // False without retAdmCscNFCe or on any error.
    bool LerXml();
};

} // namespace pellurix::dfe::nfe
