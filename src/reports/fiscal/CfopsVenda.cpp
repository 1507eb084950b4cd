#include "reports/fiscal/NotasEmitidas.h"

#include <QSet>

namespace pellurix::relatorios {
namespace {

// The sales CFOPs: each group of last three digits with the first digits it is used with.
QSet<QString> montaCfopsVenda()
{
    struct Grupo {
        const char* primeiros;
        const char* finais;
    };
    static const Grupo grupos[] = {
        { "567", "101 102 105 106 129 251 551 651 654 667" },
        { "56", "103 104 109 110 111 112 113 114 115 116 117 118 119 120 122 123 252 253 254 255 256 257 258 401 402 "
                "403 652 653 655 656 922" },
        { "6", "107 108 404" },
        { "5", "151 405" },
        { "7", "127" },
    };
    QSet<QString> cfops;
    for (const Grupo& g : grupos)
        for (const char* primeiro = g.primeiros; *primeiro; ++primeiro)
            for (const QString& final : QString::fromLatin1(g.finais).split(QLatin1Char(' ')))
                cfops.insert(QLatin1Char(*primeiro) + final);
    return cfops;
}

} // namespace

bool CFOP_De_Venda(const QString& cfop, ModeloNota modelo)
{
    static const QSet<QString> cfops = montaCfopsVenda();
    // Consumer invoices never carry the delivery-later sales of 5922 and 6922.
    if (modelo == ModeloNota::NFCe && (cfop == QLatin1String("5922") || cfop == QLatin1String("6922")))
        return false;
    return cfops.contains(cfop);
}

} // namespace pellurix::relatorios
