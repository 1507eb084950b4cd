#pragma once

#include "shared/fiscal/ConsultaChaveNF.h"

#include <QString>
#include <functional>

// What the NF-e flows after emission share about the files a user picks and the keys read from them, and the
// pause between the consultation's attempts.
namespace pellurix::nfe {

// The text of an XML file chosen by the user; empty when it cannot be read or declares a DTD (no document
// of the tax authority has one: such a file is refused rather than read).
QString Le_XML_Escolhido(const QString& caminho);

// A waiting pause that keeps the windows alive (the consultation's pause between attempts); tests make it
// instant.
void definirEsperaNF(std::function<void(int milissegundos)> espera);
void Espera_NF(int milissegundos);

} // namespace pellurix::nfe
