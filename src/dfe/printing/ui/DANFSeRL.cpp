/*
 * Draws service invoices in the ISSNet layout and sends them to the printer, to files or to a
 * stream. Each output operation calls PrepararSaida first and then turns the requested notes into
 * reports through Relatorio. Printer and stream output join the notes in one job or one PDF, while
 * file output makes one PDF per note.
 */
#include "dfe/printing/ui/DANFSeRL.h"

#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/printing/ui/LayoutDANFSeISSNet.h"
#include "dfe/printing/ui/SaidaDANFE.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"

namespace pellurix::dfe::printing {

namespace {
InfoPDF infoPDFNFSe(const TNFSe& nfse)
{
    InfoPDF info;
    info.titulo = TituloPDFNFSe(nfse);
    info.palavrasChave = PalavrasChavePDFNFSe(nfse);
    return info;
}
} // namespace

RelatorioBandas TDfxNFSeXDANFSeRL::Relatorio(const TNFSe& nfse) const
{
    // The provider is optional: without a component the layout receives nullptr.
    return RelatorioDANFSeISSNet(*this, nfse, DfxNFSe() ? DfxNFSe()->Provider() : nullptr);
}

void TDfxNFSeXDANFSeRL::ImprimirDANFSe(const TNFSe* nfse)
{
    PrepararSaida();
    QList<RelatorioBandas> relatorios;
    for (const TNFSe* nota : NotasDoPedido(nfse))
        relatorios << Relatorio(*nota);
    if (relatorios.isEmpty())
        return;
    OpcoesImpressao opcoes;
    opcoes.impressora = Impressora;
    opcoes.copias = NumCopias;
    opcoes.visualizar = MostraPreview;
    opcoes.dialogo = MostraSetup;
    opcoes.tituloJob = relatorios.first().titulo;
    destinoImpressao().imprimir(relatorios, opcoes);
}

void TDfxNFSeXDANFSeRL::ImprimirDANFSePDF(const TNFSe* nfse)
{
    PrepararSaida();
    for (const TNFSe* nota : NotasDoPedido(nfse)) {
        const QString arquivo = NomeArquivoPDF(*nota);
        Grava_PDF(Relatorio(*nota), infoPDFNFSe(*nota), arquivo);
        // Overwritten on each pass, so after several notes it holds the path of the last one
        // written.
        m_arquivoPDF = arquivo;
    }
}

void TDfxNFSeXDANFSeRL::ImprimirDANFSePDF(QIODevice* stream, const TNFSe* nfse)
{
    PrepararSaida();
    QList<RelatorioBandas> relatorios;
    const QList<const TNFSe*> notas = NotasDoPedido(nfse);
    for (const TNFSe* nota : notas)
        relatorios << Relatorio(*nota);
    if (notas.isEmpty())
        return;
    // One PDF carries one title and one set of keywords, so the first note supplies them for all.
    Escreve_PDF(stream, relatorios, infoPDFNFSe(*notas.first()));
}

} // namespace pellurix::dfe::printing
