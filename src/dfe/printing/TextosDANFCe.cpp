/*
 * Builds the texts of the consumer receipt from the fiscal document, and from the report object
 * where a print setting or a fallback value is needed. Each function reads its arguments and
 * returns finished text or a list of lines; none of them changes the document. An empty result
 * means there is nothing to print for that text. Three facts steer most of the choices: the
 * environment, the emission type and whether the authority has answered. The roll and the A4 page
 * word the same facts differently, so a change to one wording usually has a counterpart to check.
 */
#include "dfe/printing/TextosDANFCe.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/DANFCEClass.h"
#include "dfe/printing/FormatacaoDANFE.h"

namespace pellurix::dfe::printing {

namespace {

bool homologacao(const TNFe& nfe)
{
    return nfe.Ide.tpAmb == TdfxTipoAmbiente::taHomologacao;
}

// Any emission type other than normal counts, not just offline emission.
bool contingencia(const TNFe& nfe)
{
    return nfe.Ide.tpEmis != TdfxTipoEmissao::teNormal;
}

// Breaks at semicolons and at line breaks already in the text. An empty text still gives one empty
// line, so callers that want none must test first.
QStringList linhasDe(const QString& texto)
{
    QString t = texto;
    return t.replace(u';', u'\n').split(u'\n');
}

// The roll and the A4 page join the same address parts; only the separators differ.
struct SeparadoresEndereco {
    // Callers fill these by position, so the order of the fields must match their brace lists.
    QString complemento;
    QString bairro;
    QString cep;
    QString fone;
};

// Each separator is added together with its part, so a missing complement or telephone leaves no
// stray separator behind. The street comes first and has none.
QString juntarEndereco(const TNFe& nfe, const SeparadoresEndereco& sep)
{
    const auto& e = nfe.Emit.EnderEmit;
    QString t = e.xLgr;
    const auto poe = [&t](const QString& prefixo, const QString& parte) {
        if (!parte.isEmpty())
            t += prefixo + parte;
    };
    poe(QStringLiteral(", "), e.nro);
    poe(sep.complemento, e.xCpl);
    poe(sep.bairro, e.xBairro);
    poe(QStringLiteral(" - "), e.xMun);
    poe(QStringLiteral(" - "), e.UF);
    poe(sep.cep, FormatarCEP(e.CEP));
    poe(sep.fone, e.fone.isEmpty() ? QString() : FormatarFone(e.fone));
    return t;
}

} // namespace

QString EnderecoEmitenteBobina(const TNFe& nfe)
{
    // The four separators are complement, district, CEP and telephone. A full address reads like:
    // PRAÇA DA SÉ, 100 SÉ - SÃO PAULO - SP 01001-000 Fone: (11) 3333-4444.
    QString t = juntarEndereco(
        nfe, { QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" Fone: ") });
    if (!nfe.Emit.IE.isEmpty())
        t += QStringLiteral(" I.E.: ") + nfe.Emit.IE;
    return t;
}

QString EnderecoEmitenteA4(const TNFe& nfe)
{
    return juntarEndereco(
        nfe, { QStringLiteral(" - "), QStringLiteral(" - "), QStringLiteral(" - "), QStringLiteral(" - TEL: ") });
}

QString DocumentosEmitente(const TNFe& nfe)
{
    // The number goes out as stored, without the punctuation that FormatarCNPJouCPF would add.
    QString t = QStringLiteral("CNPJ:") + nfe.Emit.CNPJCPF;
    if (!nfe.Emit.IE.isEmpty())
        t += QStringLiteral(" IE:") + nfe.Emit.IE;
    if (!nfe.Emit.IM.isEmpty())
        t += QStringLiteral(" IM:") + nfe.Emit.IM;
    return t;
}

QString EnderecoConsumidor(const TNFe& nfe)
{
    // Empty parts are joined too, so a consumer without any address gives four blanks and not an
    // empty string.
    const auto& e = nfe.Dest.EnderDest;
    return QStringList { e.xLgr.trimmed(), e.nro.trimmed(), e.xCpl.trimmed(), e.xBairro.trimmed(), e.xMun.trimmed() }
        .join(u' ');
}

QString TextoQRCode(const TDfxDFeDANFeReport& danfe, const TNFe& nfe)
{
    // The document's own text wins, so a document that already carries its QR code prints that one
    // and needs no component.
    if (!nfe.infNFeSupl.qrCode.trimmed().isEmpty())
        return nfe.infNFeSupl.qrCode.trimmed();
    // The report may have no component; the text is then empty.
    nfe::TDfxNFe* c = danfe.DfxNFe;
    if (!c)
        return {};
    // A foreign id takes precedence; otherwise the CNPJ or CPF is passed without its mask.
    const QString destinatario
        = !nfe.Dest.idEstrangeiro.isEmpty() ? nfe.Dest.idEstrangeiro : DocumentoSemMascara(nfe.Dest.CNPJCPF);
    return c->GetURLQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, CaracteresChave(nfe.infNFe.ID), destinatario, nfe.Ide.dEmi,
        nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS, nfe.signature.DigestValue, nfe.infNFe.GetVersao());
}

QString URLConsulta(const TDfxDFeDANFeReport& danfe, const TNFe& nfe)
{
    // Same precedence as the QR code: the document first, then the component, then an empty
    // string.
    if (!nfe.infNFeSupl.urlChave.isEmpty())
        return nfe.infNFeSupl.urlChave;
    nfe::TDfxNFe* c = danfe.DfxNFe;
    return c ? c->GetURLConsultaNFCe(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.GetVersao()) : QString();
}

QString ChaveOuNaoEnviada(const TNFe& nfe, bool qualquerEmissao, bool* naoEnviada)
{
    // A status of 0 means no answer is recorded. A contingency document is expected to be printed
    // before it is sent, so it shows its key unless qualquerEmissao asks for the notice on every
    // emission type.
    const bool nao = nfe.procNFe.cStat == 0 && (qualquerEmissao || !contingencia(nfe));
    // The pointer is optional; when given, it is written in both cases, so the caller need not
    // initialise it.
    if (naoEnviada)
        *naoEnviada = nao;
    return nao ? QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ") : FormatarChaveAcesso(nfe.infNFe.ID);
}

namespace {

// Decides by length alone: a bare CPF has 11 characters and a bare CNPJ 14. It relies on the
// number being stored without a mask, since a masked CPF also has 14 characters.
bool ehCPF(const QString& documento)
{
    return documento.trimmed().size() < 12;
}

} // namespace

QString ConsumidorVenda(const TNFe& nfe)
{
    const auto& d = nfe.Dest;
    // The foreign id is tested first, so it is the one printed when both are filled.
    if (!d.idEstrangeiro.isEmpty())
        return QStringLiteral("CONSUMIDOR Id. Estrangeiro: ") + d.idEstrangeiro;
    if (d.CNPJCPF.isEmpty())
        return QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    return (ehCPF(d.CNPJCPF) ? QStringLiteral("CONSUMIDOR CPF: ") : QStringLiteral("CONSUMIDOR CNPJ: "))
        + FormatarCNPJouCPF(d.CNPJCPF);
}

QString ConsumidorCancelamento(const TNFe& nfe)
{
    const auto& d = nfe.Dest;
    if (d.idEstrangeiro.isEmpty() && d.CNPJCPF.isEmpty())
        return QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    if (!d.idEstrangeiro.isEmpty())
        return QStringLiteral("CONSUMIDOR ID Estrangeiro: ") + d.idEstrangeiro + u' ' + d.xNome;
    // The blank before the name is added even when the name is empty.
    return (ehCPF(d.CNPJCPF) ? QStringLiteral("CONSUMIDOR CPF: ") : QStringLiteral("CONSUMIDOR CNPJ: "))
        + FormatarCNPJouCPF(d.CNPJCPF) + u' ' + d.xNome;
}

QString ConsumidorA4(const TNFe& nfe)
{
    const auto& d = nfe.Dest;
    if (d.idEstrangeiro.isEmpty() && d.CNPJCPF.isEmpty())
        return QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    const QString id = !d.idEstrangeiro.isEmpty() ? d.idEstrangeiro : FormatarCNPJouCPF(d.CNPJCPF);
    return QStringLiteral("CNPJ/CPF/ID Estrangeiro -") + id + u' ' + d.xNome;
}

QString TextoVia(const TDfxNFeDANFCEClass& danfce, const TNFe& nfe)
{
    // With a protocol the copy is not named. Without one the text starts with a blank, so it can
    // be appended straight to the number line.
    if (!nfe.procNFe.nProt.isEmpty())
        return {};
    return QStringLiteral(" Via ") + (danfce.ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Empresa"));
}

QStringList LinhasMsgContingencia(const TNFe& nfe)
{
    QStringList l;
    if (homologacao(nfe))
        l << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
    // Both conditions may hold, giving up to four lines with homologation first.
    l << LinhasContingencia(nfe);
    return l;
}

QStringList LinhasContingencia(const TNFe& nfe)
{
    // The notice disappears once a protocol is recorded, even though the emission type stays
    // contingency.
    if (!contingencia(nfe) || !nfe.procNFe.nProt.isEmpty())
        return {};
    return { QStringLiteral("EMITIDA EM CONTINGÊNCIA"), QStringLiteral("Pendente de Autorização") };
}

QStringList LinhasMensagemFiscal(const TNFe& nfe)
{
    QStringList l;
    if (homologacao(nfe))
        l << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
    if (!nfe.procNFe.xMsg.isEmpty())
        l << nfe.procNFe.xMsg;
    return l;
}

QString LinhaNumeroSerie(const TDfxNFeDANFCEClass& danfce, const TNFe& nfe, bool lateral)
{
    const QString numero = QStringLiteral("NFC-e nº ") + ZerosEsquerda(nfe.Ide.nNF, 9) + u' ';
    const QString serie = QStringLiteral("Série ") + ZerosEsquerda(nfe.Ide.serie, 3) + u' ';
    const QString emissao = FormatarDataHora(nfe.Ide.dEmi);
    if (lateral) {
        // The leading blank only serves the one-line form. An empty copy text adds no line break,
        // so an authorised document gives three lines here and not four.
        const QString via = TextoVia(danfce, nfe).trimmed();
        return numero + u'\n' + serie + u'\n' + emissao + (via.isEmpty() ? QString() : u'\n' + via);
    }
    return numero + serie + emissao + TextoVia(danfce, nfe);
}

QStringList Observacoes(const TDfxDFeDANFeReport& danfe, const TNFe& nfe)
{
    QStringList l;
    // The setting governs only the obsCont entries; infCpl below is printed regardless.
    if (danfe.ImprimeInfContr)
        for (const auto& o : nfe.InfAdic.obsCont)
            l << linhasDe(o.xCampo + QStringLiteral(": ") + o.xTexto);
    if (!nfe.InfAdic.infCpl.isEmpty())
        l << linhasDe(nfe.InfAdic.infCpl);
    return l;
}

QString TextoTributosBobina(const TDfxDFeDANFeReport& danfe, const TNFe& nfe)
{
    if (danfe.ImprimeTributos == TImprimeTributos::trbNenhum)
        return {};
    const Decimal soma = danfe.vTribFed + danfe.vTribEst + danfe.vTribMun;
    // When the three shares add up to zero, separate printing falls through to the document's own
    // total below.
    if (danfe.ImprimeTributos == TImprimeTributos::trbSeparadamente && soma > Decimal(0))
        return QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 Federal R$ %2 Estadual R$ %3 "
                              "Municipal R$ %4")
            .arg(FormatarValor(soma), FormatarValor(danfe.vTribFed), FormatarValor(danfe.vTribEst),
                FormatarValor(danfe.vTribMun));
    if (nfe.Total.ICMSTot.vTotTrib.positivo())
        return QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1")
            .arg(FormatarValor(nfe.Total.ICMSTot.vTotTrib));
    return {};
}

QString TituloTributosA4(const TDfxDFeDANFeReport& danfe)
{
    const Decimal zero(0);
    switch (danfe.ImprimeTributos) {
    case TImprimeTributos::trbNenhum:
        return {};
    case TImprimeTributos::trbSeparadamente:
        // Only the heading is given here; the amounts are left to the caller, so it appears even
        // when they are zero.
        return QStringLiteral("Você pagou aproximadamente : ");
    case TImprimeTributos::trbNormal:
        break;
    }
    if (!(danfe.vTribFed + danfe.vTribEst + danfe.vTribMun > zero))
        return {};
    // State and municipal shares together make the list longer, which moves the joining word: 1,00
    // federal, 2,00 state and 0,50 municipal put a comma after Federal and the "e" after Estadual.
    // With federal and state alone the "e" follows Federal.
    const bool tres = danfe.vTribEst > zero && danfe.vTribMun > zero;
    QString t = QStringLiteral("Tributos aproxidamente R$:");
    if (danfe.vTribFed > zero)
        t += u' ' + FormatarValor(danfe.vTribFed)
            + (tres ? QStringLiteral(" Federal, ") : QStringLiteral(" Federal e "));
    if (danfe.vTribEst > zero)
        t += u' ' + FormatarValor(danfe.vTribEst)
            + (tres ? QStringLiteral(" Estadual e ") : QStringLiteral(" Estadual"));
    if (danfe.vTribMun > zero)
        t += u' ' + FormatarValor(danfe.vTribMun) + QStringLiteral(" municipal");
    return t;
}

// State tax points to goods and municipal tax to services. Either wording needs the federal share
// as well; every other combination, including no tax at all, gets the general caption.
QString RotuloPelosProdutosA4(const TDfxDFeDANFeReport& danfe)
{
    const Decimal zero(0);
    const bool f = danfe.vTribFed > zero;
    const bool e = danfe.vTribEst > zero;
    const bool m = danfe.vTribMun > zero;
    if (f && m && !e)
        return QStringLiteral("pelos serviços :");
    if (f && e && !m)
        return QStringLiteral("pelos produtos :");
    return QStringLiteral("pelos produtos/serviços :");
}

QString TotalTributosA4(const TDfxDFeDANFeReport& danfe, const TNFe& nfe)
{
    QString t;
    if (nfe.Total.ICMSTot.vTotTrib.positivo())
        t = QStringLiteral("Informação dos Tributos Totais (Lei Federal 12.741/2012 ) R$ ")
            + FormatarValor(nfe.Total.ICMSTot.vTotTrib);
    // The complement of the source is printed only along with the source itself, and neither
    // depends on the total above.
    if (!danfe.FonteTributos.trimmed().isEmpty())
        t += QStringLiteral("Fonte : ") + danfe.FonteTributos + QStringLiteral("  ") + danfe.FonteTributosCompl + u' ';
    return t;
}

QString TituloFiscalA4(const TNFe& nfe)
{
    // The combined case must come before the two single ones, which would otherwise catch it. The
    // protocol plays no part, so an authorised contingency document keeps its heading.
    if (homologacao(nfe) && contingencia(nfe))
        return QStringLiteral("EMITIDA EM CONTINGÊNCIA - AMBIENTE DE HOMOLOGAÇÃO -  SEM VALOR FISCAL");
    if (homologacao(nfe))
        return QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    if (contingencia(nfe))
        return QStringLiteral("EMITIDA EM CONTINGÊNCIA");
    return QStringLiteral("ÁREA DE MENSAGEM FISCAL");
}

Decimal TrocoDANFCe(const TDfxNFeDANFCEClass& danfce, const TNFe& nfe)
{
    // A zero in the document counts as not informed, so the change held by the print object is
    // used.
    return nfe.pag.vTroco.isZero() ? danfce.vTroco : nfe.pag.vTroco.valor();
}

QString TituloPDF(const TNFe& nfe)
{
    // The mask pads to nine digits with points between the groups, so 1234 reads 000.001.234.
    const QString numero = FormatarValor(Decimal(nfe.Ide.nNF), QStringLiteral("000,000,000"));
    return nfe.Ide.mod == 65 ? QStringLiteral("DANFC-e - NFC-e nº ") + numero
                             : QStringLiteral("DANFE - Nota fiscal nº ") + numero;
}

QString PalavrasChavePDF(const TNFe& nfe)
{
    // The labels are fixed, so a document without a consumer keeps them with nothing after them.
    return QStringLiteral("Número:") + FormatarValor(Decimal(nfe.Ide.nNF), QStringLiteral("000,000,000"))
        + QStringLiteral("; Data de emissão: ") + FormatarData(nfe.Ide.dEmi.date()) + QStringLiteral("; Destinatário: ")
        + nfe.Dest.xNome + QStringLiteral("; CNPJ: ") + nfe.Dest.CNPJCPF + QStringLiteral("; Valor total: ")
        + FormatarValor(nfe.Total.ICMSTot.vNF);
}

} // namespace pellurix::dfe::printing
