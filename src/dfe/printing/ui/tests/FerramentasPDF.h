#pragma once

#include "shared/impressao/ui/ImpressaoRelatorios.h"

#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The independent readers of the PDFs the layouts write (poppler, zbar, ImageMagick).
namespace pellurix::dfe::printing::teste {

QString TextoPDF(const QString& pdf); // pdftotext -layout
// The text with the runs of blanks of the layout collapsed, so a test reads a line as a person does.
QString TextoSimplificado(const QString& texto);
// The Code 128 symbols zbarimg reads on that page rendered at 300 dpi.
QStringList CodigosBarrasPDF(const QString& pdf, int pagina = 1);

// Records what would go to the printer.
class DestinoGravador : public DestinoImpressao {
public:
    QList<QList<PaginaRelatorio>> jobs;
    QList<OpcoesImpressao> opcoes;
    bool imprimir(const QList<RelatorioBandas>& relatorios, const OpcoesImpressao& o) override;
};
QMap<QString, QString> InfoPDF(const QString& pdf); // pdfinfo, "Title" -> value
// The page's width and height in millimetres.
QSizeF TamanhoPaginaMm(const QString& pdf, int pagina = 1);
// The QR codes zbarimg reads on the first page rendered at 300 dpi.
QStringList QRCodesPDF(const QString& pdf);
// The first page as PNG at that resolution, written beside the PDF; its path.
QString RenderizaPNG(const QString& pdf, int dpi, int pagina = 1);
// Pixels that differ by more than the fuzz; -1 when the images cannot be compared.
long long PixelsDiferentes(const QString& png, const QString& referencia);

} // namespace pellurix::dfe::printing::teste
