/*
 * Prints and exports three kinds of document: the note itself, the events held by the component
 * and the number voiding held by its web service. Notes go through Relatorio, which picks the
 * layout from TipoDANFE; events come as pairs of an index and a note from EventosComNotas, with
 * Evento resolving the index. The file operations clear the list of PDF names before adding their
 * own, so the list describes the latest call. Titles and keywords for events and voidings come
 * from infoDocumento, which accepts a missing note.
 */
#include "dfe/printing/ui/DANFeRL.h"

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/eventos/EventoNFe.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/nfe/servicos/WebServices.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/ui/LayoutDANFeRetrato.h"
#include "dfe/printing/ui/LayoutDANFeSimplificado.h"
#include "dfe/printing/ui/LayoutEventoDANFe.h"
#include "dfe/printing/ui/SaidaDANFE.h"

namespace pellurix::dfe::printing {

namespace {

constexpr int kRetrato = 1, kPaisagem = 2, kSimplificado = 3;

QString numeroPDF(const TNFe& nfe)
{
    return FormatarValor(Decimal(nfe.Ide.nNF), QStringLiteral("000,000,000"));
}

// Title and keywords of an event or voiding PDF; without the note only the report's title.
InfoPDF infoDocumento(const QString& prefixo, const TNFe* nfe, const QString& tituloRelatorio, bool comTotal)
{
    InfoPDF info;
    if (!nfe) {
        info.titulo = tituloRelatorio;
        return info;
    }
    info.titulo = prefixo + QStringLiteral(" - Nota fiscal nº ") + numeroPDF(*nfe);
    info.palavrasChave = QStringLiteral("Número:") + numeroPDF(*nfe) + QStringLiteral("; Data de emissão: ")
        + FormatarData(nfe->Ide.dEmi.date()) + QStringLiteral("; Destinatário: ") + nfe->Dest.xNome
        + QStringLiteral("; CNPJ: ") + nfe->Dest.CNPJCPF;
    // Event PDFs ask for the total among the keywords; voiding PDFs leave it out.
    if (comTotal)
        info.palavrasChave += QStringLiteral("; Valor total: ") + FormatarValor(nfe->Total.ICMSTot.vNF.valor());
    return info;
}

} // namespace

// Reading has a lasting effect: in portrait the stored flag itself is cleared. If it was true
// under landscape and is read once after a switch to portrait, going back to landscape still gives
// false until setExibeEAN is called again.
bool TDfxNFeDANFeRL::ExibeEAN() const
{
    if (TipoDANFE == kRetrato)
        m_exibeEAN = false;
    return m_exibeEAN;
}

// The layout in force at this moment decides, so TipoDANFE has to be set first: passing true while
// it is 1 stores false, and a later change to 2 does not bring the true back.
void TDfxNFeDANFeRL::setExibeEAN(bool exibe)
{
    m_exibeEAN = exibe && TipoDANFE != kRetrato;
}

RelatorioBandas TDfxNFeDANFeRL::Relatorio(const TNFe& nfe)
{
    // This has to precede the layout call, which is handed *this and so sees the switched value.
    if (ImprimeDescPorPercentual)
        ImprimeTotalLiquido = false;
    const QImage logo = Carrega_Logo(Logo);
    switch (TipoDANFE) {
    case kPaisagem:
        return Layout_DANFe_Paisagem(*this, nfe, logo);
    case kSimplificado:
        return Layout_DANFe_Simplificado(*this, nfe, logo);
    default:
        return Layout_DANFe_Retrato(*this, nfe, logo);
    }
}

void TDfxNFeDANFeRL::ImprimirDANFE(const TNFe* nfe)
{
    ExigirComponente(nfe);
    QList<RelatorioBandas> relatorios;
    for (const TNFe* n : NotasDoPedido(nfe))
        relatorios << Relatorio(*n);
    Imprime_Relatorios_DANFE(*this, relatorios, NomeDocumento(), MostraSetup && !MostraPreview);
}

void TDfxNFeDANFeRL::ImprimirDANFEPDF(const TNFe* nfe)
{
    ExigirComponente(nfe);
    LimparArquivoPDF();
    for (const TNFe* n : NotasDoPedido(nfe)) {
        const QString arquivo = NomeArquivoPDF(n->infNFe.ID, QStringLiteral("-nfe.pdf"));
        Grava_PDF_DANFE(Relatorio(*n), *n, arquivo);
        AcrescentarArquivoPDF(arquivo);
    }
}

void TDfxNFeDANFeRL::ImprimirDANFEPDF(QIODevice* stream, const TNFe* nfe)
{
    if (!stream)
        SemStream();
    ExigirComponente(nfe);
    for (const TNFe* n : NotasDoPedido(nfe))
        Escreve_PDF_DANFE(stream, Relatorio(*n), *n);
}

// The index is a position in the component's event collection, as delivered by EventosComNotas.
// The result is a reference into that collection, not a copy.
const nfe::TInfEventoCollectionItem& TDfxNFeDANFeRL::Evento(int indice) const
{
    return DfxNFe->EventoNFe().Evento[indice];
}

void TDfxNFeDANFeRL::ImprimirEVENTO(const TNFe* nfe)
{
    const QImage logo = Carrega_Logo(Logo);
    QList<RelatorioBandas> relatorios;
    for (const auto& [indice, nota] : EventosComNotas(nfe))
        relatorios << Layout_Evento(*this, Evento(indice), nota, logo);
    Imprime_Relatorios_DANFE(*this, relatorios, NomeDocumento(), MostraSetup && !MostraPreview);
}

void TDfxNFeDANFeRL::ImprimirEVENTOPDF(const TNFe* nfe)
{
    LimparArquivoPDF();
    const QImage logo = Carrega_Logo(Logo);
    for (const auto& [indice, nota] : EventosComNotas(nfe)) {
        const auto& evento = Evento(indice);
        // The name comes from the event's own Id rather than the note's, so two events of one note
        // do not share a file name.
        const QString arquivo = NomeArquivoPDF(evento.InfEvento.Id, QStringLiteral("-procEventoNFe.pdf"));
        Grava_PDF(Layout_Evento(*this, evento, nota, logo),
            infoDocumento(QStringLiteral("Evento"), nota, TituloEvento(evento), true), arquivo);
        AcrescentarArquivoPDF(arquivo);
    }
}

void TDfxNFeDANFeRL::ImprimirEVENTOPDF(QIODevice* stream, const TNFe* nfe)
{
    if (!stream)
        SemStream();
    const auto pares = EventosComNotas(nfe);
    if (pares.isEmpty())
        return;
    const QImage logo = Carrega_Logo(Logo);
    // Shared by the branches below; a null nota is allowed and leaves the PDF with the event's
    // title and no keywords.
    const auto escreve = [&](int indice, const TNFe* nota) {
        const auto& evento = Evento(indice);
        Escreve_PDF(stream, Layout_Evento(*this, evento, nota, logo),
            infoDocumento(QStringLiteral("Evento"), nota, TituloEvento(evento), true));
    };
    if (nfe) {
        // Only the first event of the given note; else the first event alone.
        const QString chave = SomenteDigitos(nfe->infNFe.ID);
        // Both sides are reduced to digits because infNFe.ID carries the prefix "NFe" before the
        // 44-digit key, while chNFe holds the key alone. The first match ends the search, so later
        // events of the same note are not written.
        for (const auto& par : pares)
            if (SomenteDigitos(Evento(par.first).InfEvento.chNFe) == chave)
                return escreve(par.first, nfe);
        return escreve(pares.first().first, nullptr);
    }
    for (const auto& [indice, nota] : pares)
        escreve(indice, nota);
}

// The note is ignored: what is printed is the Inutilizacao service's data in DfxNFe, and therefore
// the component check is made with nullptr.
void TDfxNFeDANFeRL::ImprimirINUTILIZACAO(const TNFe*)
{
    ExigirComponente(nullptr);
    Imprime_Relatorios_DANFE(*this, { Layout_Inutilizacao(*this, DfxNFe->WebServices().Inutilizacao) }, NomeDocumento(),
        MostraSetup && !MostraPreview);
}

void TDfxNFeDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe* nfe)
{
    ExigirComponente(nullptr);
    LimparArquivoPDF();
    const auto& inut = DfxNFe->WebServices().Inutilizacao;
    const QString arquivo = NomeArquivoPDF(inut.ID, QStringLiteral("-procInutNFe.pdf"));
    AcrescentarArquivoPDF(arquivo);
    // The note, when given, only enriches the title and keywords; the drawn page depends on inut
    // alone. Without a note the title is just the word "Inutilização".
    Grava_PDF(Layout_Inutilizacao(*this, inut),
        infoDocumento(QStringLiteral("Inutilização"), nfe, QStringLiteral("Inutilização"), false), arquivo);
}

void TDfxNFeDANFeRL::ImprimirINUTILIZACAOPDF(QIODevice* stream, const TNFe* nfe)
{
    if (!stream)
        SemStream();
    ExigirComponente(nullptr);
    Escreve_PDF(stream, Layout_Inutilizacao(*this, DfxNFe->WebServices().Inutilizacao),
        infoDocumento(QStringLiteral("Inutilização"), nfe, QStringLiteral("Inutilização"), false));
}

} // namespace pellurix::dfe::printing
