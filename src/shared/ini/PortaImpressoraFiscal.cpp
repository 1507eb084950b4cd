/*
 * Keeps the table of port codes and names and finds names in it. The table is built on first use
 * and shared by reference.
 */
#include "shared/ini/PortaImpressoraFiscal.h"

namespace pellurix {

const QList<PortaImpressoraFiscal>& Portas_Impressora_Fiscal()
{
    static const QList<PortaImpressoraFiscal> portas = [] {
        QList<PortaImpressoraFiscal> l { { 0, QStringLiteral("Nenhuma") } };
        for (int i = 1; i <= 8; ++i)
            l.append({ i, QStringLiteral("COM") + QString::number(i) });
        // Listed by name, not code: position 9 holds code 12, so never use a code as an index.
        l.append({ 12, QStringLiteral("COM9") });
        l.append({ 9, QStringLiteral("LPT1") });
        l.append({ 10, QStringLiteral("LPT2") });
        return l;
    }();
    return portas;
}

QString Nome_Porta_Impressora_Fiscal(int codigo)
{
    // Code 0 skips the table, whose entry is spelled "Nenhuma".
    if (codigo != 0) {
        for (const PortaImpressoraFiscal& p : Portas_Impressora_Fiscal()) {
            if (p.codigo == codigo)
                return p.nome;
        }
    }
    return QStringLiteral("NENHUMA");
}

} // namespace pellurix
