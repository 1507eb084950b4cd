/*
 * Checks the fiscal XML files under a folder against their schemas with xmllint and their
 * signatures with xmlsec1. Each file is first classified by its root element, which gives its
 * schema or leaves it out as not fiscal. The classified files are cut into batches, by schema for
 * the first tool and all together for the second, and a few threads work through them. The tools'
 * text output is matched by file path, so the paths must reach them in the same absolute form used
 * to search the output. Faults come out in batch order, whichever thread finished first.
 */
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

// xmllint and xmlsec1 take many files per run: a month holds thousands of notes, and one process per file
// would cost more than the checks themselves. The runs go side by side, each on its own batch.
namespace pellurix::teste::mes {

namespace {

// 400 files of one schema make runs of 150, 150 and 100.
constexpr int kArquivosPorLote = 150;
// Five minutes, counted for a whole batch and not for each file.
constexpr int kEsperaProcessoMs = 300000;
// The first series must exist in the schema folder; the later one is used where it has the schema,
// and a file is then validated against both.
const QStringList kSeriesEsquemas { QStringLiteral("PL_009_V4"), QStringLiteral("PL_010") };

// A fiscal document found in the folder: its schema file (within a series) and the element its signature covers.
struct XmlFiscal {
    QString caminho;
    QString esquema; // empty: no schema known for it (a fault)
    QString motivoSemEsquema;
};

// The root element's name and, for events, the event type: read only as far as needed.
struct RaizXml {
    QString nome;
    QString tpEvento;
    QString erro;
};

// For a note it stops at the root, so damage further down is left for xmllint to find. For an
// event it reads on to the first tpEvento, and broken XML on the way there is returned as an
// error.
RaizXml lerRaiz(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return { {}, {}, QStringLiteral("não abre: ") + arquivo.errorString() };
    QXmlStreamReader leitor(&arquivo);
    RaizXml raiz;
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (raiz.nome.isEmpty()) {
            raiz.nome = leitor.name().toString();
            // Ignores case because the roots write it both ways: evento, but procEventoNFe and
            // envEvento.
            if (!raiz.nome.contains(QLatin1String("Evento"), Qt::CaseInsensitive))
                return raiz;
        } else if (leitor.name() == QLatin1String("tpEvento")) {
            raiz.tpEvento = leitor.readElementText();
            return raiz;
        }
    }
    if (leitor.hasError())
        raiz.erro = QStringLiteral("XML malformado: ") + leitor.errorString();
    return raiz;
}

QString esquemaDoEvento(const QString& tipo, const char* cancelamento, const char* correcao, const char* outro)
{
    if (tipo == QLatin1String("110111"))
        return QString::fromLatin1(cancelamento);
    if (tipo == QLatin1String("110110"))
        return QString::fromLatin1(correcao);
    // A null last argument means there is no general schema: the empty result makes the caller
    // report the event's type as unknown.
    return outro ? QString::fromLatin1(outro) : QString();
}

// The schema of a document by its root; nothing for a file that is no NF-e, NFC-e, event or voiding.
std::optional<XmlFiscal> classificar(const QString& caminho)
{
    const RaizXml raiz = lerRaiz(caminho);
    // A file that cannot be read as far as its root is reported, not skipped, since it might be a
    // fiscal document.
    if (!raiz.erro.isEmpty())
        return XmlFiscal { caminho, {}, raiz.erro };
    static const QHash<QString, QString> porRaiz { { QStringLiteral("nfeProc"), QStringLiteral("procNFe_v4.00.xsd") },
        { QStringLiteral("NFe"), QStringLiteral("nfe_v4.00.xsd") },
        { QStringLiteral("enviNFe"), QStringLiteral("enviNFe_v4.00.xsd") },
        { QStringLiteral("procInutNFe"), QStringLiteral("procInutNFe_v4.00.xsd") },
        { QStringLiteral("inutNFe"), QStringLiteral("inutNFe_v4.00.xsd") } };
    if (const auto esquema = porRaiz.constFind(raiz.nome); esquema != porRaiz.constEnd())
        return XmlFiscal { caminho, *esquema, {} };
    QString esquema;
    if (raiz.nome == QLatin1String("procEventoNFe"))
        esquema = esquemaDoEvento(
            raiz.tpEvento, "procEventoCancNFe_v1.00.xsd", "procCCeNFe_v1.00.xsd", "procEventoNFe_v1.00.xsd");
    else if (raiz.nome == QLatin1String("envEvento"))
        esquema
            = esquemaDoEvento(raiz.tpEvento, "envEventoCancNFe_v1.00.xsd", "envCCe_v1.00.xsd", "envEvento_v1.00.xsd");
    else if (raiz.nome == QLatin1String("evento"))
        esquema = esquemaDoEvento(raiz.tpEvento, "eventoCancNFe_v1.00.xsd", "CCe_v1.00.xsd", nullptr);
    else
        return std::nullopt;
    if (esquema.isEmpty())
        return XmlFiscal { caminho, {}, QStringLiteral("evento do tipo %1 sem esquema conhecido").arg(raiz.tpEvento) };
    return XmlFiscal { caminho, esquema, {} };
}

struct Execucao {
    bool terminou = false;
    int codigo = -1;
    QString erros;
};

// Runs a program to its end and returns its output as text. The blocking waits need no event loop,
// so it can be called from the plain threads that run the batches.
Execucao executar(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    // Puts both output streams in one text, so the callers need not know which one a tool writes
    // its verdicts to.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    Execucao e;
    if (!processo.waitForStarted()) {
        e.erros = programa + QStringLiteral(" não iniciou: ") + processo.errorString();
        return e;
    }
    // False on a timeout and on a crash alike; an exit code other than zero still counts as
    // finished, and the callers judge it.
    e.terminou = processo.waitForFinished(kEsperaProcessoMs) && processo.exitStatus() == QProcess::NormalExit;
    if (!e.terminou) {
        processo.kill();
        // Waits for the killed process to be gone before its exit code and output are read.
        processo.waitForFinished();
    }
    e.codigo = processo.exitCode();
    e.erros = QString::fromUtf8(processo.readAll());
    return e;
}

QString relativo(const QString& base, const QString& caminho)
{
    return QDir(base).relativeFilePath(caminho);
}

// xmllint's first complaint about that file in a batch's output.
QString queixaDoArquivo(const QString& saida, const QString& caminho)
{
    for (const QString& linha : saida.split(QLatin1Char('\n'))) {
        // A complaint starts with the path and a colon, then the line number; what is returned is
        // the text from that number on.
        if (linha.startsWith(caminho + QLatin1Char(':')))
            return linha.mid(caminho.size() + 1).trimmed();
    }
    return QStringLiteral("rejeitado pelo xmllint");
}

void validarLote(
    const QStringList& arquivos, const QString& esquema, const QString& serie, const QString& base, Falhas& falhas)
{
    QStringList argumentos { QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
        esquema };
    const Execucao e = executar(QStringLiteral("xmllint"), argumentos + arquivos);
    if (!e.terminou) {
        falhas << QStringLiteral("xmllint não concluiu a validação (%1): %2").arg(serie, e.erros.left(300));
        return;
    }
    const QStringList linhas = e.erros.split(QLatin1Char('\n'));
    for (const QString& arquivo : arquivos) {
        // Looks for the exact line that approves the file, not for an error: a file that the
        // output never mentions is a fault too. The exit code would not do, as it speaks for the
        // batch and not for one file.
        if (!linhas.contains(arquivo + QStringLiteral(" validates")))
            falhas << QStringLiteral("%1: fora do esquema %2/%3: %4")
                          .arg(relativo(base, arquivo), serie, QFileInfo(esquema).fileName(),
                              queixaDoArquivo(e.erros, arquivo));
    }
}

// xmlsec1 stops at the first file that fails: the files before it passed, and the run goes on after it.
void verificarLote(QStringList arquivos, const QString& caConfiavel, const QString& base, Falhas& falhas)
{
    QStringList argumentos { QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), caConfiavel };
    // The signature refers to the signed element by its Id, and with no DTD loaded xmlsec1 does
    // not know that this attribute is an identifier. Without these options the reference would not
    // be found.
    for (const char* elemento : { "infNFe", "infEvento", "infInut" })
        argumentos << QStringLiteral("--id-attr:Id")
                   << QStringLiteral("http://www.portalfiscal.inf.br/nfe:") + QString::fromLatin1(elemento);
    // Each turn either returns or drops at least the failed file, so the loop ends. With five
    // files and the third failing, the next run takes the last two.
    while (!arquivos.isEmpty()) {
        const Execucao e = executar(QStringLiteral("xmlsec1"), argumentos + arquivos);
        if (e.terminou && e.codigo == 0)
            return;
        qsizetype falhou = -1;
        for (qsizetype i = 0; i < arquivos.size() && falhou < 0; ++i)
            if (e.erros.contains(QStringLiteral("failed to verify file \"") + arquivos.at(i) + QLatin1Char('"')))
                falhou = i;
        // The run failed without naming a file of the batch, as when the program does not start.
        // There is no file to go on after, so the rest of the batch is given up with one fault.
        if (falhou < 0) {
            falhas << QStringLiteral("xmlsec1 não concluiu a verificação: ") + e.erros.left(300);
            return;
        }
        // Its reason is the last "Error"/"FAIL" text before the file's name.
        const QString antes
            = e.erros.left(e.erros.indexOf(QStringLiteral("failed to verify file \"") + arquivos.at(falhou)));
        QString motivo = antes.contains(QLatin1String("FAIL")) ? QStringLiteral("assinatura inválida")
                                                               : antes.trimmed().section(QLatin1Char('\n'), -2, -1);
        falhas << QStringLiteral("%1: assinatura não confere (xmlsec1): %2")
                      .arg(relativo(base, arquivos.at(falhou)), motivo.left(300));
        arquivos = arquivos.mid(falhou + 1);
    }
}

using Lote = std::function<void(Falhas&)>;

// Runs the batches a few at a time, each run a process of its own, and gives their complaints in the batches' order,
// as one after the other would.
Falhas conferirLadoALado(const std::vector<Lote>& lotes)
{
    // One slot per batch, made before the threads start: each batch writes to its own slot, so no
    // lock is needed and the order is kept.
    std::vector<Falhas> porLote(lotes.size());
    std::atomic<size_t> proximo { 0 };
    const auto trabalhar = [&] {
        // The atomic counter hands each index to one thread only; a thread that finishes early
        // simply takes the next batch.
        for (size_t i = proximo++; i < lotes.size(); i = proximo++)
            lotes[i](porLote[i]);
    };
    // Half the cores, from 1 to 4: 8 cores give 4, 6 give 3, and a single core gives 0, raised to
    // 1.
    const size_t aoMesmoTempo = std::clamp<size_t>(size_t(QThread::idealThreadCount()) / 2, 1, 4);
    {
        // The inner block matters: leaving it destroys the jthreads, which joins them, so the
        // slots are read only after all batches are done.
        std::vector<std::jthread> ajudantes;
        // Counts from 1 because the calling thread works as well.
        for (size_t n = 1; n < std::min(aoMesmoTempo, lotes.size()); ++n)
            ajudantes.emplace_back(trabalhar);
        trabalhar();
    }
    Falhas falhas;
    for (const Falhas& doLote : porLote)
        falhas << doLote;
    return falhas;
}

} // namespace

Falhas conferirXmlsFiscais(
    const QString& pasta, const QString& pastaEsquemas, const QString& caConfiavel, int* conferidos)
{
    Falhas falhas;
    const QString base = QDir(pasta).absolutePath();
    if (!QDir(base).exists())
        return { QStringLiteral("pasta dos XML %1 não existe").arg(pasta) };
    if (!QDir(pastaEsquemas).exists(kSeriesEsquemas.first()))
        return { QStringLiteral("pasta dos esquemas %1 sem a série %2").arg(pastaEsquemas, kSeriesEsquemas.first()) };
    QMap<QString, QStringList> porEsquema;
    QStringList assinados;
    QDirIterator it(
        pasta, { QStringLiteral("*.xml"), QStringLiteral("*.XML") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The path is made absolute here, as the tools repeat it in their output and it is
        // searched for there.
        const std::optional<XmlFiscal> xml = classificar(QFileInfo(it.next()).absoluteFilePath());
        if (!xml)
            continue;
        if (xml->esquema.isEmpty()) {
            falhas << relativo(base, xml->caminho) + QStringLiteral(": ") + xml->motivoSemEsquema;
            continue;
        }
        porEsquema[xml->esquema] << xml->caminho;
        assinados << xml->caminho;
    }
    // In path order, so that a month's faults read day by day.
    assinados.sort();
    for (QStringList& arquivos : porEsquema)
        arquivos.sort();
    // Counts the files that go on to be checked, not those that pass. It is left untouched when a
    // missing folder ends the check above.
    if (conferidos)
        *conferidos = int(assinados.size());
    std::vector<Lote> lotes;
    for (auto grupo = porEsquema.cbegin(); grupo != porEsquema.cend(); ++grupo) {
        for (const QString& serie : kSeriesEsquemas) {
            const QString esquema = QDir(pastaEsquemas).filePath(serie + QLatin1Char('/') + grupo.key());
            if (!QFile::exists(esquema))
                continue; // the later series carries only the notes' and voidings' schemas
            for (qsizetype i = 0; i < grupo->size(); i += kArquivosPorLote)
                lotes.push_back([arquivos = grupo->mid(i, kArquivosPorLote), esquema, serie, base](Falhas& f) {
                    validarLote(arquivos, esquema, serie, base, f);
                });
        }
    }
    // Signatures do not depend on the schema, so these batches mix notes, events and voidings.
    for (qsizetype i = 0; i < assinados.size(); i += kArquivosPorLote)
        lotes.push_back([arquivos = assinados.mid(i, kArquivosPorLote), caConfiavel, base](Falhas& f) {
            verificarLote(arquivos, caConfiavel, base, f);
        });
    falhas << conferirLadoALado(lotes);
    return falhas;
}

} // namespace pellurix::teste::mes
