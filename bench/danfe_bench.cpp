// The 500-item portrait DANFE of an NF-e written as PDF by the DANFE object (band layout of ten pages,
// growing rows, the key's bar code, the additional data cut at a word, the PDF with its document
// information), against painting the same laid-out strings, lines, boxes and bars on a QPdfWriter
// directly. Run by hand:
//   QT_QPA_PLATFORM=offscreen danfe_bench [rounds]
#include "TamanhoBench.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/tests/FixturasNFe.h"
#include "dfe/printing/ui/DANFeRL.h"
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

// The baseline: every element the layout placed, painted as it is, page after page.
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
    const auto px = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    bool primeira = true;
    for (const PaginaRelatorio& pagina : paginas) {
        if (!primeira)
            pdf.newPage();
        primeira = false;
        for (const ElementoBanda& e : pagina.elementos) {
            switch (e.tipo) {
            case ElementoBanda::Tipo::Texto:
                p.setFont(e.fonte);
                p.drawText(px(e.area), int(e.alinhamento) | (e.quebraLinhas ? Qt::TextWordWrap : 0), e.texto);
                break;
            case ElementoBanda::Tipo::Linha:
                p.setPen(QPen(Qt::black, e.espessura * k));
                p.drawLine(px(e.area).topLeft(), px(e.area).bottomRight());
                break;
            case ElementoBanda::Tipo::Retangulo:
                p.setPen(QPen(Qt::black, e.espessura * k));
                p.drawRect(px(e.area));
                break;
            case ElementoBanda::Tipo::Preenchido:
                p.fillRect(px(e.area), e.cor);
                break;
            case ElementoBanda::Tipo::Modulos:
                for (const QRectF& m : e.modulos)
                    p.fillRect(px(m.translated(e.area.topLeft())), Qt::black);
                break;
            case ElementoBanda::Tipo::Imagem:
                break;
            }
        }
    }
    p.end();
    return buffer.data();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : bench::tamanho(5, 1);
    dfe::nfe::TNFe nota;
    teste::OpcoesNFe opcoes;
    opcoes.itens = bench::tamanho(500, 5);
    opcoes.infCpl = teste::TextoLongo(600);
    teste::PreencheNFe(nota, opcoes);
    TDfxNFeDANFeRL danfe;

    // Warm-up of fonts and the PDF engine for both.
    QBuffer aquece;
    aquece.open(QIODevice::ReadWrite);
    danfe.ImprimirDANFEPDF(&aquece, &nota);
    const QList<PaginaRelatorio> paginas = Paginas_Relatorios({ danfe.Relatorio(nota) });
    pdfDireto(paginas);

    auto inicio = std::chrono::steady_clock::now();
    qsizetype bytes = 0;
    for (int i = 0; i < rodadas; ++i) {
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        danfe.ImprimirDANFEPDF(&b, &nota);
        bytes = b.size();
    }
    const double nosso = ms(std::chrono::steady_clock::now() - inicio) / rodadas;

    inicio = std::chrono::steady_clock::now();
    qsizetype bytesDireto = 0;
    for (int i = 0; i < rodadas; ++i)
        bytesDireto = pdfDireto(paginas).size();
    const double direto = ms(std::chrono::steady_clock::now() - inicio) / rodadas;

    std::printf("DANFE retrato %d itens (%lld páginas), %d rodadas\n", opcoes.itens,
        static_cast<long long>(paginas.size()), rodadas);
    std::printf("  objeto DANFE (layout + PDF): %8.2f ms  (%lld bytes)\n", nosso, static_cast<long long>(bytes));
    std::printf("  QPdfWriter direto:           %8.2f ms  (%lld bytes)\n", direto, static_cast<long long>(bytesDireto));
    std::printf("  razão: %.2f\n", nosso / direto);
    bench::confere(bytes > 0 && bytesDireto > 0 && !paginas.isEmpty(), QStringLiteral("o DANFE em PDF"));
    return bench::codigoSaida();
}
