#pragma once

#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"

// A provider reduced to its configuration, for the writer and reader bases.
namespace pellurix::dfe::nfse::teste {

class ProvedorTeste : public IDfxNFSeXProvider {
public:
    TConfigGeral Geral;
    TConfigWebServices WebServices;
    TConfigMsgDados MsgDados;
    TConfigAssinar Assinar;
    TConfigSchemas Schemas;

    TConfigGeral& GetConfigGeral() override { return Geral; }
    TConfigWebServices& GetConfigWebServices() override { return WebServices; }
    TConfigMsgDados& GetConfigMsgDados() override { return MsgDados; }
    TConfigAssinar& GetConfigAssinar() override { return Assinar; }
    TConfigSchemas& GetConfigSchemas() override { return Schemas; }
};

} // namespace pellurix::dfe::nfse::teste
