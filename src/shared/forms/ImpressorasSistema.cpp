/*
 * Answers the program's printer questions from QPrinterInfo, asking it at each call and keeping no
 * list here.
 */
#include "shared/forms/ImpressorasSistema.h"

#include "shared/impressoras/Impressoras.h"

#include <QPrinterInfo>

namespace pellurix {

namespace {
class ImpressorasQt : public FonteImpressoras {
public:
    QStringList nomes() const override { return QPrinterInfo::availablePrinterNames(); }
    QString padrao() const override { return QPrinterInfo::defaultPrinterName(); }
};
} // namespace

void Instala_Impressoras_Sistema()
{
    definirFonteImpressoras(std::make_unique<ImpressorasQt>());
}

} // namespace pellurix
