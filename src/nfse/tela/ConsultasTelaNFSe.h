#pragma once

#include "nfse/tela/TelaNFSeModelo.h"

#include <optional>

// The registers' look-ups as the NFS-e screen opens them; each answers nothing when cancelled.
namespace pellurix::nfse {

std::optional<ServicoRegistrado> Consulta_Servico_NFSe();
struct EscolhaCodigoNome {
    int codigo = 0;
    QString nome;
};
std::optional<EscolhaCodigoNome> Consulta_Profissional_NFSe();
std::optional<EscolhaCodigoNome> Consulta_Cliente_NFSe();
std::optional<EscolhaCodigoNome> Consulta_Plano_NFSe();
struct MunicipioEscolhidoNFSe {
    QString codigo;
    QString nome;
    QString nomeUf; // state name in capitals
};
std::optional<MunicipioEscolhidoNFSe> Consulta_Municipio_NFSe();

} // namespace pellurix::nfse
