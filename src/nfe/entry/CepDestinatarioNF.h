#pragma once

#include "nfe/entry/NotaEntrada.h"

// The recipient's postal code: the address service's look-up by CEP (its first address offered in a
// pop-up the user confirms), the local CEP ranges when the service finds nothing, and the CEP of a typed
// address.
namespace pellurix::nfe {

// The address pop-up (pnlEndereco).
struct EnderecoCepNF {
    bool visivel = false;
    QString endereco; // C_Endereco
    QString bairro; // C_Bairro
    QString cidade; // C_Cidade
    QString estado; // C_EstadoPnl
    QString codigoCidade; // C_Cod_CidadePnl
    QString cep; // C_CEP
};

// btnConsCEPClick and its completion: the first address found fills the pop-up (true, the focus then goes
// to the number); none → the local ranges, and when they give no city the user is told.
bool Consulta_CEP_NF(NotaEntrada& nota, EnderecoCepNF& popup);
// BtnOkClick: the pop-up's address into the recipient (cut to the fields' widths), the pop-up hidden.
void Confirma_Endereco_CEP(NotaEntrada& nota, EnderecoCepNF& popup);
// C_CEPcliExit: city, IBGE code and UF from the local CEP ranges, when a range holds the CEP.
void Preenche_Cidade_Pelo_CEP(NotaEntrada& nota, const QString& cep);
// After the city code is left: an empty CEP with a street typed is looked up by the address.
void Preenche_CEP_Pelo_Endereco(NotaEntrada& nota);

} // namespace pellurix::nfe
