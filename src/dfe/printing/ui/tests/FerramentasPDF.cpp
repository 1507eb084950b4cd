/*
 * Runs command-line PDF and image tools as child processes and turns what they print into values a
 * test can compare. A shared helper starts each tool and collects its output, and the other
 * functions parse that text. Barcode and QR reading first render a page to PNG beside the PDF,
 * then scan that image. The recording printer destination needs no tool and keeps its jobs in
 * memory.
 */
#include "dfe/printing/ui/tests/FerramentasPDF.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>

namespace pellurix::dfe::printing::teste {

namespace {

// The program's output (its error output too unless only the standard one is asked for).
QString executa(const QString& programa, const QStringList& argumentos, int* codigo = nullptr, bool soSaida = false)
{
    QProcess p;
    p.start(programa, argumentos);
    // The wait also fails when the program cannot start, so a missing tool gives the same empty
    // text as a run past 60 seconds. In both cases codigo keeps the caller's value.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    if (codigo)
        *codigo = p.exitCode();
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    return soSaida ? saida : saida + QString::fromUtf8(p.readAllStandardError());
}

} // namespace

QString TextoPDF(const QString& pdf)
{
    // The final "-" makes pdftotext write to standard output instead of a file.
    return executa(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
}

QMap<QString, QString> InfoPDF(const QString& pdf)
{
    QMap<QString, QString> info;
    const QStringList linhas = executa(QStringLiteral("pdfinfo"), { pdf }).split(u'\n');
    for (const QString& l : linhas) {
        // Cuts at the first colon, so a value such as a time keeps its own colons.
        const int dois = int(l.indexOf(u':'));
        if (dois > 0)
            info.insert(l.left(dois).trimmed(), l.mid(dois + 1).trimmed());
    }
    return info;
}

QSizeF TamanhoPaginaMm(const QString& pdf, int pagina)
{
    const QString saida = executa(QStringLiteral("pdfinfo"),
        { QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), pdf });
    // Points become millimetres at 25.4/72: 595.276 x 841.89 pts gives about 210 x 297. Without a
    // match the size is invalid.
    const auto m = QRegularExpression(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(saida);
    if (!m.hasMatch())
        return {};
    return QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
}

QString RenderizaPNG(const QString& pdf, int dpi, int pagina)
{
    // Drops four characters, so the path must end in an extension like ".pdf": "nota.pdf" at 300
    // dpi, page 2, gives "nota-300-p2.png".
    const QString base = pdf.left(pdf.size() - 4) + QStringLiteral("-") + QString::number(dpi)
        + (pagina > 1 ? QStringLiteral("-p") + QString::number(pagina) : QString());
    executa(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), pdf, base });
    return base + QStringLiteral(".png");
}

QStringList QRCodesPDF(const QString& pdf)
{
    const QString png = RenderizaPNG(pdf, 300);
    QStringList codigos;
    // Standard error is left out because each line becomes a code. Disabling all symbologies must
    // come before enabling one.
    const QString saida = executa(QStringLiteral("zbarimg"),
        { QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
            QStringLiteral("-Sqrcode.enable"), png },
        nullptr, true);
    for (const QString& l : saida.split(u'\n', Qt::SkipEmptyParts))
        codigos << l;
    return codigos;
}

QStringList CodigosBarrasPDF(const QString& pdf, int pagina)
{
    const QString png = RenderizaPNG(pdf, 300, pagina);
    const QString saida = executa(QStringLiteral("zbarimg"),
        { QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
            QStringLiteral("-Scode128.enable"), png },
        nullptr, true);
    return saida.split(u'\n', Qt::SkipEmptyParts);
}

QString TextoSimplificado(const QString& texto)
{
    QStringList linhas;
    for (const QString& l : texto.split(u'\n'))
        linhas << l.simplified();
    return linhas.join(u'\n');
}

bool DestinoGravador::imprimir(const QList<RelatorioBandas>& relatorios, const OpcoesImpressao& o)
{
    // Both lists grow together, so a job and its options share an index.
    jobs << Paginas_Relatorios(relatorios);
    opcoes << o;
    return true;
}

long long PixelsDiferentes(const QString& png, const QString& referencia)
{
    if (!QFileInfo::exists(png) || !QFileInfo::exists(referencia))
        return -1;
    int codigo = -1;
    const QString saida = executa(QStringLiteral("compare"),
        { QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"), QStringLiteral("15%"), png,
            referencia, QStringLiteral("null:") },
        &codigo);
    bool ok = false;
    // ImageMagick prints the metric on standard error and exits with 1 when images merely differ,
    // so 0 and 1 both count as a comparison.
    const long long n = saida.trimmed().split(u' ').first().toLongLong(&ok);
    return ok && codigo <= 1 ? n : -1;
}

} // namespace pellurix::dfe::printing::teste
