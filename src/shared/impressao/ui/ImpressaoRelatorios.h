#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QList>
#include <QString>
#include <memory>

// Graphic documents sent to a printer, or shown in the preview, as one job.
namespace pellurix {

struct OpcoesImpressao {
    QString impressora; // queue name; empty: the default printer
    int copias = 1; // 0 or less: the printer's own settings are left alone
    bool visualizar = false; // the preview, from which the user prints
    bool dialogo = false; // the print dialog before printing directly
    QString tituloJob;
};

// Where a job goes; the real one prints, tests install a recording one.
class DestinoImpressao {
public:
    virtual ~DestinoImpressao() = default;
    // False when the user cancelled or the printer could not be used.
    virtual bool imprimir(const QList<RelatorioBandas>& relatorios, const OpcoesImpressao& opcoes) = 0;
};
void definirDestinoImpressao(std::unique_ptr<DestinoImpressao> destino);
DestinoImpressao& destinoImpressao();

} // namespace pellurix
