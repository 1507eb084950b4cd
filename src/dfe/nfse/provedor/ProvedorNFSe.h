#pragma once

#include <memory>

// What the layout writers and readers see of the provider object that creates them: its configuration.
namespace pellurix::dfe::nfse {

class TConfigGeral;
class TConfigWebServices;
struct TConfigMsgDados;
struct TConfigAssinar;
struct TConfigSchemas;

class IDfxNFSeXProvider {
public:
    virtual ~IDfxNFSeXProvider() = default;
    virtual TConfigGeral& GetConfigGeral() = 0;
    virtual TConfigWebServices& GetConfigWebServices() = 0;
    virtual TConfigMsgDados& GetConfigMsgDados() = 0;
    virtual TConfigAssinar& GetConfigAssinar() = 0;
    virtual TConfigSchemas& GetConfigSchemas() = 0;
};

// A layout writer or reader made for the provider, with its own configuration step run (a constructor
// cannot reach the layout's override).
template <typename Classe> std::unique_ptr<Classe> CriarParaProvedor(IDfxNFSeXProvider& provedor)
{
    auto objeto = std::make_unique<Classe>(provedor);
    objeto->Configuracao();
    return objeto;
}

} // namespace pellurix::dfe::nfse
