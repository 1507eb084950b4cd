#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QImage>
#include <QList>
#include <QString>

class QIODevice;

namespace pellurix::dfe::nfe {
class TNFe;
}

// Where the DANFE and DANFC-e layouts send their reports: the printer or preview as one job, a PDF file,
// or a PDF into a stream; and the logo they print.
namespace pellurix::dfe::printing {

class TDfxDFeDANFeReport;

// One print job (or preview) of the documents with the object's printer, copies and preview settings.
void Imprime_Relatorios_DANFE(
    const TDfxDFeDANFeReport& danfe, const QList<RelatorioBandas>& relatorios, const QString& tituloJob, bool dialogo);
// The PDF file with that document information, its folder created when missing; raises when the name is
// empty, the folder cannot be made or the file not written.
void Grava_PDF(const RelatorioBandas& relatorio, const InfoPDF& info, const QString& arquivo);
// The PDF into the stream, emptied first; raises without a stream.
void Escreve_PDF(QIODevice* stream, const RelatorioBandas& relatorio, const InfoPDF& info);
// Several documents as one PDF into the stream, each numbering its own pages.
void Escreve_PDF(QIODevice* stream, const QList<RelatorioBandas>& relatorios, const InfoPDF& info);
// Writes the PDF file, its folder created when missing; raises when the folder cannot be made or the file
// not written (a failed write leaves no half file).
void Grava_PDF_DANFE(const RelatorioBandas& relatorio, const nfe::TNFe& nfe, const QString& arquivo);
// The PDF into the stream, emptied first; raises without a stream.
void Escreve_PDF_DANFE(QIODevice* stream, const RelatorioBandas& relatorio, const nfe::TNFe& nfe);
// The logo: a picture file, or the text itself as picture data; null when neither reads.
QImage Carrega_Logo(const QString& logo);

} // namespace pellurix::dfe::printing
