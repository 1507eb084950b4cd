/*
 * Turns each requested note into a RelatorioBandas with Layout_DANFCe_A4 and sends it to the
 * printer, to files or to a stream. Printing gathers the notes into one call, the file path writes
 * one PDF per note and records its name, and the stream path draws a single note. The logo is
 * loaded once per call and shared by its notes.
 */
#include "dfe/printing/ui/DANFCeA4.h"

#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/TextosDANFCe.h"
#include "dfe/printing/ui/LayoutDANFCeA4.h"
#include "dfe/printing/ui/SaidaDANFE.h"

namespace pellurix::dfe::printing {

void TDANFCeA4::ImprimirDANFE(const TNFe* nfe)
{
    ExigirComponente(nfe);
    const QImage logo = Carrega_Logo(Logo);
    QList<RelatorioBandas> relatorios;
    const QList<const TNFe*> notas = NotasDoPedido(nfe);
    for (const TNFe* n : notas)
        relatorios << Layout_DANFCe_A4(*this, *n, logo);
    // With no NomeDocumento the first note names the job; the emptiness test guards first(), which
    // is invalid on an empty list.
    const QString titulo
        = NomeDocumento().isEmpty() && !notas.isEmpty() ? TituloPDF(*notas.first()) : NomeDocumento();
    Imprime_Relatorios_DANFE(*this, relatorios, titulo, MostraSetup && !MostraPreview);
}

void TDANFCeA4::ImprimirDANFEPDF(const TNFe* nfe)
{
    ExigirComponente(nfe);
    LimparArquivoPDF();
    const QImage logo = Carrega_Logo(Logo);
    const QString sufixo = Cancelada ? QStringLiteral("-cancelado-nfe.pdf") : QStringLiteral("-nfe.pdf");
    for (const TNFe* n : NotasDoPedido(nfe)) {
        const QString arquivo = NomeArquivoPDF(n->infNFe.ID, sufixo);
        Grava_PDF_DANFE(Layout_DANFCe_A4(*this, *n, logo), *n, arquivo);
        AcrescentarArquivoPDF(arquivo);
    }
}

void TDANFCeA4::ImprimirDANFEPDF(QIODevice* stream, const TNFe* nfe)
{
    if (!stream)
        SemStream();
    const TNFe& nota = NotaOuPrimeira(nfe);
    Escreve_PDF_DANFE(stream, Layout_DANFCe_A4(*this, nota, Carrega_Logo(Logo)), nota);
}

} // namespace pellurix::dfe::printing
