#include "shared/forms/VisualizaRelatorio.h"

#include "shared/impressao/RelatorioBandas.h"
#include "shared/impressoras/Impressoras.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace pellurix {

void Visualiza_Relatorio(const RelatorioBandas& relatorio, QWidget* pai)
{
    QPrinter impressora(QPrinter::HighResolution);
    const QString grafica = Retorna_Impressora_Grafica();
    if (!grafica.isEmpty())
        impressora.setPrinterName(grafica);
    impressora.setDocName(relatorio.titulo);
    QPrintPreviewDialog previa(&impressora, pai);
    previa.setWindowTitle(relatorio.titulo);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
        [&relatorio](QPrinter* destino) { Desenha_Relatorio(relatorio, *destino); });
    previa.exec();
}

bool Imprime_Relatorio(const RelatorioBandas& relatorio, const QString& impressora, bool comDialogo, QWidget* pai)
{
    const QString nome = impressora.isEmpty() ? Retorna_Impressora_Grafica() : impressora;
    if (nome.isEmpty() && !comDialogo)
        return false;
    QPrinter destino(QPrinter::HighResolution);
    if (!nome.isEmpty())
        destino.setPrinterName(nome);
    destino.setDocName(relatorio.titulo);
    if (comDialogo) {
        QPrintDialog dialogo(&destino, pai);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
    }
    return Desenha_Relatorio(relatorio, destino) > 0;
}

} // namespace pellurix
