#pragma once

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/modelo/NFe.h"

#include <memory>
#include <vector>

// NFC-e documents for the DANFC-e tests and a component that holds them.
namespace pellurix::dfe::printing::teste {

enum class TipoFixtura { Normal, Contingencia, Homologacao, Estrangeiro, CinquentaItens, SemConsumidor };

// An authorised NFC-e of three items (whole and fractional quantities, a discount), paid in cash and by
// card, with its QR code; the kind changes what its name says.
std::unique_ptr<nfe::TNFe> NovaNFCe(TipoFixtura tipo = TipoFixtura::Normal, int numero = 123);
void PreencheNFCe(nfe::TNFe& n, TipoFixtura tipo, int numero);
// The QR-code text the fixture carries for that number.
QString QRCodeFixtura(int numero);

// An NF-e component configured as the tests need it: its QR routine answers
// "https://qr.exemplo/?p=<key>|2|<environment>|<state>|<recipient>".
class ComponenteTeste : public nfe::TDfxNFe {
public:
    ComponenteTeste();
    // A new loaded note of that kind.
    nfe::TNFe& novaNota(TipoFixtura tipo, int numero);
    // The note of that kind as the component reads it: written by the NF-e writer, wrapped with its
    // protocol in nfeProc and loaded back from the text.
    nfe::TNFe& carregaNota(TipoFixtura tipo, int numero);
};

} // namespace pellurix::dfe::printing::teste
