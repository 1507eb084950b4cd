// A 50-item DANFC-e on the 80 mm roll written as PDF by the DANFC-e object (band layout, text fitting, QR
// encoding, PDF with its document information), against painting the same laid-out strings and QR modules
// on a QPdfWriter directly. Run by hand:
//   QT_QPA_PLATFORM=offscreen danfce_bench [rounds]
#include "TamanhoBench.h"
#include "dfe/printing/tests/FixturasNFCe.h"
#include "dfe/printing/ui/DANFCeBobina.h"
#include "dfe/printing/ui/LayoutDANFCeBobina.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace pellurix;
using namespace pellurix::dfe::printing;

namespace {

double ms(const std::chrono::steady_clock::duration& d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The baseline: the strings and modules the layout placed, painted as they are.
QByteArray pdfDireto(const QList<PaginaRelatorio>& paginas)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(300);
    pdf.setPageSize(paginas.first().tamanho);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    const qreal k = 300 / 25.4;
    for (const ElementoBanda& e : paginas.first().elementos) {
        const QRectF r(e.area.x() * k, e.area.y() * k, e.area.width() * k, e.area.height() * k);
        if (e.tipo == ElementoBanda::Tipo::Texto) {
            p.setFont(e.fonte);
            p.drawText(r, int(e.alinhamento) | (e.quebraLinhas ? Qt::TextWordWrap : 0), e.texto);
        }
        for (const QRectF& m : e.modulos)
            p.fillRect(
                QRectF((e.area.x() + m.x()) * k, (e.area.y() + m.y()) * k, m.width() * k, m.height() * k), Qt::black);
    }
    p.end();
    return buffer.data();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : bench::tamanho(20, 1);
    const auto nota = teste::NovaNFCe(teste::TipoFixtura::CinquentaItens);
    TDANFCeBobina bobina;

    // Warm-up of fonts and the PDF engine for both.
    QBuffer aquece;
    aquece.open(QIODevice::ReadWrite);
    bobina.ImprimirDANFEPDF(&aquece, nota.get());
    const EstiloBobina estilo { bobina.FonteLinhaItem, QImage(), 77, 50 };
    const QList<PaginaRelatorio> paginas = Paginas_Relatorios({ Layout_DANFCe_Venda(bobina, *nota, false, estilo) });
    pdfDireto(paginas);

    auto inicio = std::chrono::steady_clock::now();
    qsizetype bytes = 0;
    for (int i = 0; i < rodadas; ++i) {
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        bobina.ImprimirDANFEPDF(&b, nota.get());
        bytes = b.size();
    }
    const double nosso = ms(std::chrono::steady_clock::now() - inicio) / rodadas;

    inicio = std::chrono::steady_clock::now();
    qsizetype bytesDireto = 0;
    for (int i = 0; i < rodadas; ++i)
        bytesDireto = pdfDireto(paginas).size();
    const double direto = ms(std::chrono::steady_clock::now() - inicio) / rodadas;

    std::printf("DANFC-e 50 itens, %d rodadas\n", rodadas);
    std::printf("  objeto DANFC-e (layout + PDF): %8.2f ms  (%lld bytes)\n", nosso, static_cast<long long>(bytes));
    std::printf(
        "  QPdfWriter direto:             %8.2f ms  (%lld bytes)\n", direto, static_cast<long long>(bytesDireto));
    std::printf("  razão: %.2f\n", nosso / direto);
    bench::confere(bytes > 0 && bytesDireto > 0, QStringLiteral("o DANFC-e em PDF"));
    return bench::codigoSaida();
}
