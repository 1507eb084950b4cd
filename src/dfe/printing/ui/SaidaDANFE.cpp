/*
 * Sends finished band reports to their destination: a print job, a PDF file or a caller's stream.
 * The variants taking a note only derive the PDF's title and keywords from it and pass on to the
 * general ones. File and stream output both render through PDF_Relatorios, while printing copies
 * the settings of the report object into the job's options. Failures surface as exceptions.
 */
#include "dfe/printing/ui/SaidaDANFE.h"

#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/printing/DANFeReport.h"
#include "dfe/printing/TextosDANFCe.h"
#include "shared/core/Erros.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

namespace pellurix::dfe::printing {

namespace {

InfoPDF infoDe(const nfe::TNFe& nfe)
{
    InfoPDF info;
    info.titulo = TituloPDF(nfe);
    info.palavrasChave = PalavrasChavePDF(nfe);
    return info;
}

// The print dialog proposes the job's name as the file name, dropping what follows its last dot as an extension:
// "nº 000.000.001" would become "nº 000.000.pdf" and every note under a thousand would overwrite the last. A name
// that already ends in ".pdf" is proposed whole.
QString nomeJob(const QString& titulo)
{
    const QString extensao = QStringLiteral(".pdf");
    // An empty title stays empty instead of becoming a bare ".pdf", and "X.PDF" is not given a
    // second ending.
    if (titulo.isEmpty() || titulo.endsWith(extensao, Qt::CaseInsensitive))
        return titulo;
    return titulo + extensao;
}

} // namespace

void Imprime_Relatorios_DANFE(
    const TDfxDFeDANFeReport& danfe, const QList<RelatorioBandas>& relatorios, const QString& tituloJob, bool dialogo)
{
    if (relatorios.isEmpty())
        return;
    OpcoesImpressao opcoes;
    opcoes.impressora = danfe.Impressora;
    opcoes.copias = danfe.NumCopias;
    opcoes.visualizar = danfe.MostraPreview;
    opcoes.dialogo = dialogo;
    opcoes.tituloJob = nomeJob(tituloJob);
    destinoImpressao().imprimir(relatorios, opcoes);
}

void Grava_PDF_DANFE(const RelatorioBandas& relatorio, const nfe::TNFe& nfe, const QString& arquivo)
{
    Grava_PDF(relatorio, infoDe(nfe), arquivo);
}

void Grava_PDF(const RelatorioBandas& relatorio, const InfoPDF& info, const QString& arquivo)
{
    // Trimmed first, so a name of blanks alone counts as missing.
    const QString nome = arquivo.trimmed();
    if (nome.isEmpty())
        throw Erro(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    const QString pasta = QFileInfo(nome).absolutePath();
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("Erro ao gerar PDF. Diretório: ") + pasta + QStringLiteral(" não pode ser criado"));
    // Rendered whole in memory before the file is touched; an empty rendering raises without
    // attempting the write.
    const QByteArray pdf = PDF_Relatorios({ relatorio }, info);
    if (pdf.isEmpty() || !Grava_Arquivo_Inteiro(nome, pdf))
        throw Erro(QStringLiteral("Erro ao gerar PDF. Arquivo: ") + nome + QStringLiteral(" não pode ser gravado"));
}

void Escreve_PDF_DANFE(QIODevice* stream, const RelatorioBandas& relatorio, const nfe::TNFe& nfe)
{
    Escreve_PDF(stream, relatorio, infoDe(nfe));
}

void Escreve_PDF(QIODevice* stream, const RelatorioBandas& relatorio, const InfoPDF& info)
{
    // The list type is spelled out to reach the list overload; a bare { relatorio } could also
    // initialise a RelatorioBandas, this very overload.
    Escreve_PDF(stream, QList<RelatorioBandas> { relatorio }, info);
}

void Escreve_PDF(QIODevice* stream, const QList<RelatorioBandas>& relatorios, const InfoPDF& info)
{
    if (!stream)
        throw nfe::EDfxNFeException(QStringLiteral("AStream precisa estar definido"));
    // A PDF shorter than the old content would otherwise keep the old tail. Other kinds of device
    // are written from where they stand.
    if (auto* buffer = qobject_cast<QBuffer*>(stream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto* arquivo = qobject_cast<QFileDevice*>(stream)) {
        arquivo->resize(0);
        arquivo->seek(0);
    }
    const QByteArray pdf = PDF_Relatorios(relatorios, info);
    // A short write counts as a failure too, not only -1.
    if (stream->write(pdf) != pdf.size())
        throw Erro(QStringLiteral("Erro ao gerar PDF. O documento não pôde ser escrito"));
}

QImage Carrega_Logo(const QString& logo)
{
    if (logo.isEmpty())
        return {};
    if (QFileInfo::exists(logo))
        return QImage(logo);
    // Latin-1 turns each character up to 255 into one byte, so picture bytes held in a string come
    // back unchanged.
    return QImage::fromData(logo.toLatin1());
}

} // namespace pellurix::dfe::printing
