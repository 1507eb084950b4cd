/*
 * Prints a list of reports as one job through a replaceable destination. destinoImpressao() hands
 * out the current one, by default the printer, which lays out the pages, has Prepara_Impressora
 * ready the QPrinter, then shows the preview, or paints directly, after the print dialog if asked
 * for. The preview wins when both options are set.
 */
#include "shared/impressao/ui/ImpressaoRelatorios.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace pellurix {

namespace {

class DestinoImpressora : public DestinoImpressao {
public:
    bool imprimir(const QList<RelatorioBandas>& relatorios, const OpcoesImpressao& opcoes) override
    {
        const QList<PaginaRelatorio> paginas = Paginas_Relatorios(relatorios);
        if (paginas.isEmpty())
            return false;
        QPrinter impressora(QPrinter::HighResolution);
        if (!Prepara_Impressora(impressora, paginas, opcoes))
            return false;
        if (opcoes.visualizar) {
            QPrintPreviewDialog previa(&impressora);
            // The preview asks for its pages through this signal, possibly more than once; the
            // pages laid out above are painted again, not laid out again, and must outlive the
            // dialog.
            QObject::connect(&previa, &QPrintPreviewDialog::paintRequested,
                [&paginas](QPrinter* p) { Desenha_Paginas(paginas, *p); });
            return previa.exec() == QDialog::Accepted;
        }
        if (opcoes.dialogo) {
            QPrintDialog dialogo(&impressora);
            if (dialogo.exec() != QDialog::Accepted)
                return false;
        }
        return Desenha_Paginas(paginas, impressora) > 0;
    }
};

} // namespace

bool Prepara_Impressora(QPrinter& impressora, const QList<PaginaRelatorio>& paginas, const OpcoesImpressao& opcoes)
{
    if (!opcoes.impressora.isEmpty()) {
        if (QPrinterInfo::printerInfo(opcoes.impressora).isNull())
            return false;
        impressora.setPrinterName(opcoes.impressora);
    }
    if (opcoes.copias > 0) {
        // The fiscal documents are printed one side per sheet, whatever the queue's default.
        impressora.setDuplex(QPrinter::DuplexNone);
        impressora.setCopyCount(opcoes.copias);
    }
    impressora.setDocName(opcoes.tituloJob);
    // What a PDF printer writes as the document's producer: this program, as in its own PDFs.
    impressora.setCreator(InfoPDF().criador);
    // Areas are counted from the sheet's corner and already include the report's margins, so the
    // origin must be the paper edge, not the printable area.
    impressora.setFullPage(true);
    if (!paginas.isEmpty())
        impressora.setPageSize(paginas.first().tamanho);
    return true;
}

namespace {

std::unique_ptr<DestinoImpressao>& destinoAtual()
{
    static std::unique_ptr<DestinoImpressao> destino = std::make_unique<DestinoImpressora>();
    return destino;
}

} // namespace

void definirDestinoImpressao(std::unique_ptr<DestinoImpressao> destino)
{
    // A null pointer puts the printer back. The replaced destination is destroyed here, so
    // references taken earlier from destinoImpressao() end with it.
    destinoAtual() = destino ? std::move(destino) : std::make_unique<DestinoImpressora>();
}

DestinoImpressao& destinoImpressao()
{
    return *destinoAtual();
}

} // namespace pellurix
