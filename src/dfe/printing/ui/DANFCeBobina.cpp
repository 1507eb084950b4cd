/*
 * Produces the roll receipt in three variants, sale, summary and cancellation, chosen by a
 * Relatorio value. The public print operations only pick that value and hand over to imprimir for
 * the printer, gravarPDF for files or escreverPDF for a stream. Each of these builds the style
 * anew from the public font and logo members, so a change to them applies from the next call. Sale
 * and summary share one layout function and differ by a flag; cancellation has its own and takes
 * no style.
 */
#include "dfe/printing/ui/DANFCeBobina.h"

#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/TextosDANFCe.h"
#include "dfe/printing/ui/LayoutDANFCeBobina.h"
#include "dfe/printing/ui/SaidaDANFE.h"

namespace pellurix::dfe::printing {

TDANFCeBobina::TDANFCeBobina()
{
    // Lucida Console where installed; a monospace font of the same role elsewhere.
    FonteLinhaItem.setFamilies({ QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono") });
    // If neither family is installed, Qt's font matching uses this hint to look for another
    // fixed-pitch face.
    FonteLinhaItem.setStyleHint(QFont::Monospace);
    FonteLinhaItem.setPointSize(7);
}

namespace {

// A note's cancellation receipt and its sale are both named from infNFe.ID, so the suffix is what
// keeps their files apart.
QString sufixo(bool cancelamento)
{
    return cancelamento ? QStringLiteral("-cancelado-nfe.pdf") : QStringLiteral("-nfe.pdf");
}

} // namespace

void TDANFCeBobina::imprimir(const TNFe* nfe, Relatorio qual)
{
    ExigirComponente(nfe);
    EstiloBobina estilo { FonteLinhaItem, Carrega_Logo(Logo), TamanhoLogoWidth, TamanhoLogoHeight };
    const QList<const TNFe*> notas = NotasDoPedido(nfe);
    QList<RelatorioBandas> relatorios;
    // The flag passed for a summary is also true for a sale while ImprimeItens is off, so both
    // reach the layout the same way.
    for (const TNFe* n : notas)
        relatorios << (qual == Relatorio::Cancelamento
                ? Layout_DANFCe_Cancelamento(*this, *n)
                : Layout_DANFCe_Venda(*this, *n, qual == Relatorio::Resumo || !ImprimeItens, estilo));
    // The title below may call first(), which needs at least one note; an empty request ends here
    // without a print job.
    if (notas.isEmpty())
        return;
    // A job printed to a PDF printer carries the document's name, not a file name.
    const QString titulo = NomeDocumento().isEmpty() ? TituloPDF(*notas.first())
            + (qual == Relatorio::Cancelamento ? QStringLiteral(" (cancelamento)") : QString())
                                                     : NomeDocumento();
    // The last flag is true only with no preview and no printer named in Impressora; MostraSetup
    // has no part in it.
    Imprime_Relatorios_DANFE(*this, relatorios, titulo, !MostraPreview && Impressora.isEmpty());
}

void TDANFCeBobina::gravarPDF(const TNFe* nfe, Relatorio qual)
{
    ExigirComponente(nfe);
    LimparArquivoPDF();
    const EstiloBobina estilo { FonteLinhaItem, Carrega_Logo(Logo), TamanhoLogoWidth, TamanhoLogoHeight };
    for (const TNFe* n : NotasDoPedido(nfe)) {
        const bool cancelamento = qual == Relatorio::Cancelamento;
        const QString arquivo = NomeArquivoPDF(n->infNFe.ID, sufixo(cancelamento));
        Grava_PDF_DANFE(cancelamento
                ? Layout_DANFCe_Cancelamento(*this, *n)
                : Layout_DANFCe_Venda(*this, *n, qual == Relatorio::Resumo || !ImprimeItens, estilo),
            *n, arquivo);
        AcrescentarArquivoPDF(arquivo);
    }
}

void TDANFCeBobina::escreverPDF(QIODevice* stream, const TNFe* nfe, Relatorio qual)
{
    if (!stream)
        SemStream();
    const EstiloBobina estilo { FonteLinhaItem, Carrega_Logo(Logo), TamanhoLogoWidth, TamanhoLogoHeight };
    // NotaOuPrimeira settles on an actual note first, so NotasDoPedido gets a non-null pointer
    // here even when nfe is null.
    for (const TNFe* n : NotasDoPedido(&NotaOuPrimeira(nfe)))
        Escreve_PDF_DANFE(stream,
            qual == Relatorio::Cancelamento
                ? Layout_DANFCe_Cancelamento(*this, *n)
                : Layout_DANFCe_Venda(*this, *n, qual == Relatorio::Resumo || !ImprimeItens, estilo),
            *n);
}

void TDANFCeBobina::ImprimirDANFE(const TNFe* nfe)
{
    imprimir(nfe, Relatorio::Venda);
}
void TDANFCeBobina::ImprimirDANFECancelado(const TNFe* nfe)
{
    imprimir(nfe, Relatorio::Cancelamento);
}
void TDANFCeBobina::ImprimirDANFEResumido(const TNFe* nfe)
{
    imprimir(nfe, Relatorio::Resumo);
}
void TDANFCeBobina::ImprimirDANFEPDF(const TNFe* nfe)
{
    gravarPDF(nfe, Relatorio::Venda);
}
void TDANFCeBobina::ImprimirDANFEPDF(QIODevice* stream, const TNFe* nfe)
{
    escreverPDF(stream, nfe, Relatorio::Venda);
}
void TDANFCeBobina::ImprimirDANFEResumidoPDF(const TNFe* nfe)
{
    gravarPDF(nfe, Relatorio::Resumo);
}
void TDANFCeBobina::ImprimirDANFEResumidoPDF(QIODevice* stream, const TNFe* nfe)
{
    escreverPDF(stream, nfe, Relatorio::Resumo);
}
// The event operations draw the cancellation receipt from the note itself; no event is looked up
// here.
void TDANFCeBobina::ImprimirEVENTO(const TNFe* nfe)
{
    imprimir(nfe, Relatorio::Cancelamento);
}
void TDANFCeBobina::ImprimirEVENTOPDF(const TNFe* nfe)
{
    gravarPDF(nfe, Relatorio::Cancelamento);
}
void TDANFCeBobina::ImprimirEVENTOPDF(QIODevice* stream, const TNFe* nfe)
{
    escreverPDF(stream, nfe, Relatorio::Cancelamento);
}

} // namespace pellurix::dfe::printing
