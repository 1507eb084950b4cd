#pragma once

#include <QString>

// The XML of the filled NF-e for signing (TNF120_Env_Gera_XML_NF), and the mirror road that reads it back.
namespace pellurix::nfe {

class HospedeEmissaoNFe;

// "OK" when the XML is shown; the cancellation text with the box ticked; empty after an error. With
// `espelho` the XML is also left in "Espelho_Temp_<cNF>.xml" of the NF-e folder for the mirror.
QString Gera_XML_NF(HospedeEmissaoNFe& hospede, bool espelho);

// The hand-over file of the mirror of the component's note.
QString Arquivo_Espelho_NF(const HospedeEmissaoNFe& hospede);

// The hand-over file read back into the host's component and deleted; true when the component holds the note.
bool Carrega_Espelho_NF(HospedeEmissaoNFe& hospede);
// The NF filled (no send-mode question), its XML generated and read back: the mirror's note in the component.
bool Gera_Espelho_NF(HospedeEmissaoNFe& hospede);

// "bandeiras.ini" in the program folder: its presence asks for the card group.
QString Arquivo_Bandeiras();

} // namespace pellurix::nfe
