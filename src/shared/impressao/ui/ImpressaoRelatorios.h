#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QList>
#include <QString>
#include <memory>

class QPrinter;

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

// The printer made ready for a job as the program prints it: the queue (false when the one named does not
// exist), copies one side per sheet, the job's title and this program as its creator, the first page's size.
bool Prepara_Impressora(QPrinter& impressora, const QList<PaginaRelatorio>& paginas, const OpcoesImpressao& opcoes);

} // namespace pellurix
