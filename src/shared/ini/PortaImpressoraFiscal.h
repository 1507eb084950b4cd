#pragma once

#include <QList>
#include <QString>

// The fiscal printer's port of the operator's local INI ("Imp_Fiscal-Porta"): one numbering for the
// settings screen and the fiscal-printer routines. 1 to 8 are COM1 to COM8, 9 LPT1, 10 LPT2 (the values
// stored INIs hold); COM9 came later and takes 12. Any other value is no port.
namespace pellurix {

struct PortaImpressoraFiscal {
    int codigo;
    QString nome;
};

// In the order the settings screen lists them, "Nenhuma" (0) first.
const QList<PortaImpressoraFiscal>& Portas_Impressora_Fiscal();
// "COM1".."COM9", "LPT1", "LPT2", or "NENHUMA".
QString Nome_Porta_Impressora_Fiscal(int codigo);

} // namespace pellurix
