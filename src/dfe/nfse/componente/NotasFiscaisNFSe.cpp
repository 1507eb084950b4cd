/*
 * Keeps service notes in a list and moves each between text, document, file, printer and mail.
 * Text enters through the list's load methods, which append a note and let the component's
 * provider parse it into the document. A note keeps its RPS text and its NFS-e text apart, and a
 * save falls back from the second to the first, generating it if need be. Provider, folders,
 * printer and mailer all come from the component, held by reference, so it must outlive the list
 * and its notes.
 */
#include "dfe/nfse/componente/NotasFiscaisNFSe.h"

#include "dfe/nfse/componente/DANFSeNFSe.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "platform/Caminhos.h"

#include <QBuffer>
#include <QFile>
#include <QScopeGuard>
#include <algorithm>

namespace pellurix::dfe::nfse {

namespace {
const QString kDeclaracaoNota = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The test for empty text is needed because std::all_of is true over an empty range. Separators,
// dots and letters all fail.
bool soDigitos(const QString& texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

QString pastaComBarra(const QString& pasta)
{
    // Either slash counts as a final separator: "notas/" comes back unchanged, while "C:\notas"
    // gains a backslash.
    return pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('\\');
}
} // namespace

TNotaFiscalNFSe::TNotaFiscalNFSe(TDfxNFSeX& componente)
    : m_componente(componente)
{
}

bool TNotaFiscalNFSe::LerXML(const QString& xml)
{
    // Starts at 0 so that only a provider reporting 1 sends the text to the NFS-e side. Any other
    // value stores it as the RPS, and the text is stored whatever the result of the read.
    int tipo = 0;
    QString lido;
    const bool ok = m_componente.ProvedorObrigatorio().LerXml(xml, m_nfse, tipo, lido);
    if (tipo == 1)
        m_xmlNfse = lido;
    else
        XmlRps = lido;
    return ok;
}

QString TNotaFiscalNFSe::XmlNfse() const
{
    if (m_xmlNfse.isEmpty())
        return {};
    // Only the first 50 characters are searched, enough for a usual declaration: in one with
    // version 1.0 and UTF-8, "encoding" starts at position 20, "utf-8" at 30, and the whole takes
    // 38. Lower case makes the search ignore case.
    const QString inicio = m_xmlNfse.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(QLatin1String("encoding"));
    if (encoding >= 0 && inicio.indexOf(QLatin1String("utf-8"), encoding) > encoding)
        return m_xmlNfse;
    return kDeclaracaoNota + m_xmlNfse;
}

void TNotaFiscalNFSe::SetXmlNfse(const QString& xml)
{
    // The read comes first because it fills the document and may store the provider's own
    // rendering in m_xmlNfse. The assignment after it makes the caller's exact text the one that
    // is kept.
    LerXML(xml);
    m_xmlNfse = xml;
}

QString TNotaFiscalNFSe::GerarXML()
{
    QString xml;
    // Cleared before the provider receives it, so warnings of an earlier generation do not mix
    // with the new ones.
    Alertas.clear();
    m_componente.ProvedorObrigatorio().GerarXml(m_nfse, xml, Alertas);
    XmlRps = xml;
    return xml;
}

bool TNotaFiscalNFSe::GravarStream(QIODevice& stream)
{
    if (XmlRps.isEmpty())
        GerarXML();
    // The fallback copy stays in the note, so later calls of XmlNfse return the RPS text too.
    if (m_xmlNfse.isEmpty())
        m_xmlNfse = XmlRps;
    if (auto* buffer = qobject_cast<QBuffer*>(&stream))
        buffer->buffer().clear();
    else
        stream.seek(0);
    stream.write(m_xmlNfse.toUtf8());
    return true;
}

QString TNotaFiscalNFSe::CalcularNomeArquivo() const
{
    // Only digits make a file name, so a note's values can never lead it out of its folder.
    const QString id = m_componente.GetNumID(&m_nfse);
    if (!soDigitos(id))
        throw EDfxNFSeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + QStringLiteral("-rps.xml");
}

QString TNotaFiscalNFSe::CalcularPathArquivo() const
{
    const TConfiguracoesNFSe& conf = m_componente.Configuracoes();
    // Without the flag a null date is passed, which leaves the choice of the date to GetPathRPS.
    const QDateTime data = conf.Arquivos.EmissaoPathNFSe ? m_nfse.DataEmissaoRps : QDateTime();
    return pastaComBarra(m_componente.GetPathRPS(
        m_nfse.Prestador.Identificacao.CpfCnpj, m_nfse.Prestador.Identificacao.InscricaoEstadual, data));
}

QString TNotaFiscalNFSe::CalcularNomeArquivoCompleto(const QString& nome, const QString& pasta) const
{
    // Each default is worked out only when its argument is empty. A caller who gives both needs no
    // valid identifier, and the digits check applies to the computed name alone.
    return (pasta.isEmpty() ? CalcularPathArquivo() : pastaComBarra(pasta))
        + (nome.isEmpty() ? CalcularNomeArquivo() : nome);
}

void TNotaFiscalNFSe::Imprimir()
{
    TDfxNFSeXDANFSeBase* danfse = m_componente.DANFSE();
    if (!danfse)
        throw EDfxNFSeException(QStringLiteral("Componente DANFSE não associado."));
    const TConfiguracoesNFSe& conf = m_componente.Configuracoes();
    // The printer belongs to the component and serves all its notes, so provider and environment
    // are set again before each print. Environment code 1 prints as production, any other as not.
    danfse->Provedor = conf.Geral.Provedor;
    danfse->Producao = conf.WebServices.AmbienteCodigo == 1 ? snSim : snNao;
    danfse->ImprimirDANFSe(&m_nfse);
}

void TNotaFiscalNFSe::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
    bool enviaPDF, const QStringList& cc, const QStringList& anexos, const QStringList& replyTo, bool manterPDF)
{
    // Tested before anything is generated, so a missing mailer leaves no PDF behind.
    if (!m_componente.MAIL)
        throw EDfxNFSeException(QStringLiteral("Componente DfxMail não associado"));
    QStringList arquivos = anexos;
    QString pdf;
    // Captures by reference, so it sees the name that pdf receives further down, and it runs on an
    // exception as well. While pdf is empty there is nothing to remove.
    const auto apagarPdf = qScopeGuard([&] {
        if (!manterPDF && !pdf.isEmpty())
            QFile::remove(plataforma::caminhoLocal(pdf));
    });
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    GravarStream(xml);
    const QString nomeXml = m_componente.GetNumID(&m_nfse) + QStringLiteral("-nfse.xml");
    TDfxNFSeXDANFSeBase* danfse = m_componente.DANFSE();
    // With no printer linked the mail goes out without the PDF, unlike Imprimir, which raises.
    if (enviaPDF && danfse) {
        danfse->ImprimirDANFSePDF(&m_nfse);
        pdf = danfse->ArquivoPDF();
        arquivos << pdf;
    }
    m_componente.EnviarEmail(para, assunto, mensagem, cc, arquivos, &xml.buffer(), nomeXml, replyTo);
}

TNotaFiscalNFSe& TNotasFiscaisNFSe::New()
{
    Desordenar();
    // The list holds pointers, so the returned reference stays valid while the list grows or is
    // sorted, until Clear destroys the notes.
    m_notas.push_back(std::make_unique<TNotaFiscalNFSe>(m_componente));
    return *m_notas.back();
}

bool TNotasFiscaisNFSe::LoadFromString(const QString& xml, bool gerarRps)
{
    // The note joins the list before its text is read and stays there if the read reports failure.
    // The result therefore speaks of the list, not of this text.
    TNotaFiscalNFSe& nota = New();
    nota.LerXML(xml);
    if (gerarRps)
        nota.GerarXML();
    return Count() > 0;
}

bool TNotasFiscaisNFSe::LoadFromFile(const QString& arquivo, bool gerarRps)
{
    QFile f(plataforma::caminhoLocal(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        throw EDfxNFSeException(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    const QString texto = QString::fromUtf8(f.readAll());
    // Marks where the new notes begin, so the file name goes only to those added by this call.
    const int antes = Count();
    const bool ok = LoadFromString(texto, gerarRps);
    const bool rps = arquivo.contains(QLatin1String("-rps.xml"), Qt::CaseInsensitive);
    // The conditional yields the field itself, not a copy, so the assignment writes to whichever
    // one was picked: "12-RPS.XML" goes to NomeArqRps, "12.xml" to NomeArq.
    for (int i = antes; i < Count(); ++i)
        (rps ? Item(i).NomeArqRps : Item(i).NomeArq) = arquivo;
    return ok;
}

void TNotasFiscaisNFSe::Ordenar(const ChaveOrdenacao& chave)
{
    // Stable, so notes with equal keys keep their relative order. Only the pointers move, not the
    // notes.
    std::stable_sort(
        m_notas.begin(), m_notas.end(), [&](const auto& a, const auto& b) { return chave(*a) < chave(*b); });
}

} // namespace pellurix::dfe::nfse
