/*
 * Writes an invoice as XML into Gerador, from the access key to the authorisation protocol.
 * GerarXml first derives the layout choices from the version, then has GerarChave fix the key, and
 * after that calls the group writers in document order; they all share Gerador, the version and
 * the key. Problems found in the data are recorded as alerts while writing goes on, so the XML is
 * complete in form even when the result is false. The invoice itself is changed on the way: key,
 * check digit, numeric code and signature URI are stored back into it.
 */
#include "dfe/nfe/escrita/NFeW.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "dfe/nfe/protocolo/ProcNFe.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

TNFeW::TNFeW(TNFe& nfe)
    : NFe(nfe)
{
    // The alerts show the path of the open groups without the document's outer elements.
    Gerador.TagsForaDoNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
    Gerador.Opcoes.QuebraLinha = QStringLiteral(";");
}

// Returns true when no alert was recorded. The order of the preparation matters: the version
// fields steer the group writers, and the key must exist before the Id attribute, the ide group
// and the signature use it.
bool TNFeW::GerarXml()
{
    // Alerts, open group path and indentation are reset so that a second call does not inherit the
    // state of the first.
    Gerador.ListaDeAlertas.clear();
    Gerador.TagNivel.clear();
    Gerador.Opcoes.NivelIdentacao = 0;
    m_versao = NFe.infNFe.GetVersao();
    // Type and size of the rates go together and must change together: tcDec4 with 7 from version
    // 3.10 on, tcDec2 with 5 before it.
    m_tipoTaxa = m_versao >= 3.1 ? TTipoCampoXML::tcDec4 : TTipoCampoXML::tcDec2;
    m_tamanhoTaxa = m_versao >= 3.1 ? 7 : 5;
    m_tipoPrecoUnitario = m_versao >= 2 ? TTipoCampoXML::tcDec10 : TTipoCampoXML::tcDec4;
    m_versaoStr = QString::number(m_versao, 'f', 2);
    GerarChave();

    Gerador.ArquivoFormatoXML.clear();
    // A protocol number marks an authorised invoice, which is wrapped in nfeProc together with its
    // protocol; without one, NFe is the outermost element.
    const bool comProtocolo = !NFe.procNFe.nProt.isEmpty();
    const QString xmlns = QStringLiteral("xmlns=\"") + kNameSpaceNFe + QLatin1Char('"');
    if (comProtocolo)
        Gerador.wGrupo(QStringLiteral("nfeProc ") + NFe.infNFe.GetVersaoStr() + QLatin1Char(' ') + xmlns);
    Gerador.wGrupo(QStringLiteral("NFe ") + xmlns);
    Gerador.wGrupo(QStringLiteral("infNFe %1 Id=\"%2\"").arg(NFe.infNFe.GetVersaoStr(), NFe.infNFe.ID));
    GerarGrupoInfNFe();
    Gerador.wGrupo(QStringLiteral("/infNFe"));
    // The supplement and the signature stand beside infNFe, not inside it. The signature refers to
    // infNFe by its Id, so what is written here is outside the element it points to.
    GerarInfNFeSupl();
    GerarSignature();
    Gerador.wGrupo(QStringLiteral("/NFe"));
    if (comProtocolo) {
        GerarProtNFe();
        Gerador.wGrupo(QStringLiteral("/nfeProc"));
    }
    return Gerador.ListaDeAlertas.isEmpty();
}

// Composes the key from the identification fields and stores the parts derived from it back into
// the invoice, where GerarGrupoIde later reads them. This keeps cNF and cDV in the XML in
// agreement with the Id.
void TNFeW::GerarChave()
{
    // A filled CNPJ in the Avulsa group takes the place of the issuer's in the key; one made of
    // blanks counts as empty.
    const QString emitente = aparar(NFe.Avulsa.CNPJ).isEmpty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
    const TIde& ide = NFe.Ide;
    // cNF 0 draws a random code, which is copied back below so the next generation keeps the same key.
    m_chave = GerarChaveAcesso(
        ide.cUF, ide.dEmi.date(), emitente, ide.serie, ide.nNF, TpEmisToStr(ide.tpEmis).toInt(), ide.cNF, ide.mod);
    NFe.infNFe.ID = QStringLiteral("NFe") + m_chave;
    NFe.Ide.cDV = ExtrairDigitoChaveAcesso(m_chave);
    // In the 44-digit key, cUF (2), AAMM (4), CNPJ (14), model (2), series (3), number (9) and
    // emission type (1) take 35 digits, so cNF is the eight digits from index 35 and the check
    // digit is the last. Leading zeros are lost here, "00001234" becoming 1234, and put back when
    // cNF is written.
    NFe.Ide.cNF = m_chave.mid(35, 8).toInt();
}

// The calls follow the sequence the layout prescribes for the children of infNFe; the schema
// checks order, so a new group has to go in at its own place and not at the end.
void TNFeW::GerarGrupoInfNFe()
{
    GerarGrupoIde();
    GerarGrupoEmit();
    GerarGrupoAvulsa();
    // An NFC-e to an unidentified consumer has no recipient.
    if (!NFe.Dest.CNPJCPF.isEmpty() || !NFe.Dest.idEstrangeiro.isEmpty() || NFe.Dest.EnderDest.UF == QLatin1String("EX")
        || modelo() != 65)
        GerarGrupoDest();
    GerarGrupoRetirada();
    GerarGrupoEntrega();
    GerarGrupoAutXML();
    GerarGrupoDet();
    GerarGrupoTotal();
    GerarGrupoTransp();
    GerarGrupoCobr();
    // From version 4 every model has the payment group. In 3.10 a model 65 invoice gets it and a
    // model 55 one does not; before version 3 nobody does.
    if (versaoAPartirDe(4) || (versaoAPartirDe(3) && modelo() != 55))
        GerarGrupoPag();
    // This group and the technical contact below belong to layout 4; older schemas do not know
    // them.
    if (versaoAPartirDe(4))
        GerarGrupoInfIntermed();
    GerarGrupoInfAdic();
    GerarGrupoExporta();
    GerarGrupoCompra();
    GerarGrupoCana();
    if (versaoAPartirDe(4))
        GerarGrupoInfRespTec();
}

// Writes the identification group, whose fields and their order depend on the version. GerarChave
// must have run, since cNF and cDV are taken as it left them.
void TNFeW::GerarGrupoIde()
{
    const TIde& ide = NFe.Ide;
    // Shortens the many literals below; the conversion from UTF-8 keeps the accented descriptions
    // intact.
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    Gerador.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    inteiro(t("B02"), t("cUF"), 2, 2, 1, ide.cUF, t("Código IBGE da UF"));
    if (!ValidarCodigoUF(ide.cUF))
        alertaInvalido(t("B02"), t("cUF"), t("Código IBGE da UF"));
    // cNF is held as a number but must show all eight digits: 1234 goes out as 00001234, the same
    // digits that stand in the key.
    texto(t("B03"), t("cNF"), 8, 8, 1, QString::number(ide.cNF).rightJustified(8, QLatin1Char('0')),
        t("Código do Documento Fiscal"));
    texto(t("B04"), t("natOp"), 1, 60, 1, ide.natOp, t("Descrição da Natureza da Operação"));
    // Layout 4 no longer has this field in ide, so it is written just for the earlier ones.
    if (!versaoAPartirDe(4))
        texto(t("B05"), t("indPag"), 1, 1, 1, IndpagToStr(ide.indPag), t("Indicador da forma de pagamento"));
    inteiro(t("B06"), t("mod"), 2, 2, 1, ide.mod, t("Modelo do Documento Fiscal"));
    inteiro(t("B07"), t("serie"), 1, 3, 1, ide.serie, t("Série do Documento Fiscal"));
    inteiro(t("B08"), t("nNF"), 1, 9, 1, ide.nNF, t("Numero do Documento Fiscal"));
    // From version 3 date and time travel in one field with the offset, 25 characters as in
    // 2024-01-31T10:20:30-03:00. Earlier layouts take the date alone and give the exit time in a
    // field of its own.
    if (versaoAPartirDe(3)) {
        texto(t("B09"), t("dhEmi"), 25, 25, 1, dataHoraComOffset(ide.dEmi), t("Data de emissão"));
        // The exit date goes out for model 55 alone, and then only when it is filled.
        if (ide.mod == 55 && ide.dSaiEnt.isValid())
            texto(t("B10"), t("dhSaiEnt"), 25, 25, 0, dataHoraComOffset(ide.dSaiEnt),
                t("Data de saída ou entrada da mercadoria/produto"));
    } else {
        data(t("B09"), t("dEmi"), 1, ide.dEmi.date(), t("Data de emissão"));
        data(t("B10"), t("dSaiEnt"), 0, ide.dSaiEnt.date(), t("Data de saída ou entrada da mercadoria/produto"));
        // The time has no meaning without its date, so an invalid dSaiEnt suppresses hSaiEnt as
        // well.
        if (ide.dSaiEnt.isValid())
            Gerador.wCampo(TTipoCampoXML::tcHora, t("B10a"), t("hSaiEnt"), 8, 8, 0, QVariant(ide.hSaiEnt.time()),
                t("Hora de saída ou entrada da mercadoria/produto"));
    }
    texto(t("B11"), t("tpNF"), 1, 1, 1, tpNFToStr(ide.tpNF), t("Tipo do Documento Fiscal"));
    if (versaoAPartirDe(3))
        texto(t("B11a"), t("idDest"), 1, 1, 1, DestinoOperacaoToStr(ide.idDest), t("Destino da Operação"));
    inteiro(t("B12"), t("cMunFG"), 7, 7, 1, ide.cMunFG, t("Código do Município FG"));
    if (!ValidarMunicipio(ide.cMunFG))
        alertaInvalido(t("B12"), t("cMunFG"), t("Código do Município FG"));
    // The references change place with the version: here, right after the municipality, before
    // version 3, and at the end of ide from version 3 on. The two conditions are opposites, so the
    // group is written once.
    if (!versaoAPartirDe(3))
        GerarGrupoNFref();
    texto(t("B21"), t("tpImp"), 1, 1, 1, TpImpToStr(ide.tpImp), t("Formato de Impressão do Documento Auxiliar"));
    texto(t("B22"), t("tpEmis"), 1, 1, 1, TpEmisToStr(ide.tpEmis), t("Tipo de Emissão"));
    inteiro(t("B23"), t("cDV"), 1, 1, 1, ide.cDV, t("Digito Verificador"));
    texto(t("B24"), t("tpAmb"), 1, 1, 1, TpAmbToStr(ide.tpAmb), t("Identificação do Ambiente"));
    texto(t("B25"), t("finNFe"), 1, 1, 1, FinNFeToStr(ide.finNFe), t("Finalidade de emissão da NFe"));
    if (versaoAPartirDe(3)) {
        texto(t("B25a"), t("indFinal"), 1, 1, 1, ConsumidorFinalToStr(ide.indFinal),
            t("Indicador de Operação com Consumidor Final"));
        texto(t("B25b"), t("indPres"), 1, 1, 1, PresencaCompradorToStr(ide.indPres),
            t("Indicador de Presença do Consumidor Final"));
    }
    if (versaoAPartirDe(4))
        texto(t("B25b"), t("indIntermed"), 1, 1, 0, IndIntermedToStr(ide.indIntermed),
            t("Indicador de Intermediador/marketplace"));
    texto(t("B26"), t("procEmi"), 1, 1, 1, procEmiToStr(ide.procEmi), t("Processo de emissão do DF-e"));
    texto(t("B27"), t("verProc"), 1, 20, 1, ide.verProc, t("Versão do processo de emissão"));
    // Either a contingency time or a justification opens this part, and then both fields are
    // written as mandatory. Without the offset the time takes 19 characters, as in
    // 2024-01-31T10:20:30, against 25 from version 3 on.
    if (ide.dhCont.isValid() || !ide.xJust.isEmpty()) {
        if (versaoAPartirDe(3))
            texto(t("B28"), t("dhCont"), 25, 25, 1, dataHoraComOffset(ide.dhCont),
                t("Data e Hora da entrada em contingência"));
        else
            Gerador.wCampo(TTipoCampoXML::tcDataHora, t("B28"), t("dhCont"), 19, 19, 1, QVariant(ide.dhCont),
                t("Data e Hora da entrada em contingência"));
        texto(t("B29"), t("xJust"), 1, 256, 1, ide.xJust, t("Justificativa da entrada em contingência"));
    }
    if (versaoAPartirDe(3))
        GerarGrupoNFref();
    Gerador.wGrupo(QStringLiteral("/ide"));
}

// Writes one NFref element per reference, choosing its content by which fields are filled. A bad
// key is written and reported, not dropped.
void TNFeW::GerarGrupoNFref()
{
    for (const TNFrefCollectionItem& ref : NFe.Ide.NFref) {
        Gerador.wGrupo(QStringLiteral("NFref"), QStringLiteral("B12a"));
        const QString descricaoChave = QStringLiteral("Chave de acesso das NF-e referenciadas");
        // refNFe has precedence: when both keys are filled, refNFeSig is not written. The check of
        // the key is made for refNFe and not for refNFeSig.
        if (!ref.refNFe.isEmpty()) {
            chaveAcesso(QStringLiteral("B13"), QStringLiteral("refNFe"), ref.refNFe, descricaoChave);
            if (!ValidarChave(ref.refNFe))
                alertaInvalido(QStringLiteral("B13"), QStringLiteral("refNFe"), descricaoChave);
        } else if (!ref.refNFeSig.isEmpty()) {
            chaveAcesso(QStringLiteral("B13"), QStringLiteral("refNFeSig"), ref.refNFeSig, descricaoChave);
        }
        // A number of zero means that this kind of reference was not filled in; the paper invoice
        // and the producer's invoice below are recognised the same way.
        if (ref.RefNF.nNF > 0)
            GerarGrupoRefNF(ref.RefNF);
        if (ref.RefNFP.nNF > 0)
            GerarGrupoRefNFP(ref.RefNFP);
        if (!ref.refCTe.isEmpty()) {
            const QString descricao = QStringLiteral("Chave de acesso do CT-e referenciado");
            chaveAcesso(QStringLiteral("B20i"), QStringLiteral("refCTe"), ref.refCTe, descricao);
            if (!ValidarChave(ref.refCTe))
                alertaInvalido(QStringLiteral("B20i"), QStringLiteral("refCTe"), descricao);
        }
        if (!ref.RefECF.nCOO.isEmpty())
            GerarGrupoRefECF(ref.RefECF);
        Gerador.wGrupo(QStringLiteral("/NFref"));
    }
    // The count is checked after the loop, so the references are all written even when there are
    // more than 999.
    alertaOcorrencias(NFe.Ide.NFref.Count(), 999, QStringLiteral("B12a"), QStringLiteral("NFref"),
        QStringLiteral("Quantidade de Documento Fiscal"));
}

namespace {
// cUF and AAMM of a referenced paper invoice, with their checks.
void ufEPeriodo(TGerador& g, const QString& idUF, const QString& idAAMM, int cUF, const QString& aamm)
{
    g.wCampo(TTipoCampoXML::tcInteiro, idUF, QStringLiteral("cUF"), 2, 2, 1, cUF, QStringLiteral("Código IBGE da UF"));
    if (!ValidarCodigoUF(cUF))
        g.wAlerta(
            idUF, QStringLiteral("cUF"), QStringLiteral("Código IBGE da UF"), QStringLiteral("Conteúdo inválido"));
    g.wCampo(TTipoCampoXML::tcDigitos, idAAMM, QStringLiteral("AAMM"), 4, 4, 1, aamm, QStringLiteral("Ano e Mês"));
    if (!ValidarAAMM(aamm))
        g.wAlerta(idAAMM, QStringLiteral("AAMM"), QStringLiteral("Ano e Mês"), QStringLiteral("Periodo inválido"));
}
} // namespace

void TNFeW::GerarGrupoRefNF(const TRefNF& ref)
{
    Gerador.wGrupo(QStringLiteral("refNF"), QStringLiteral("B14"));
    ufEPeriodo(Gerador, QStringLiteral("B15"), QStringLiteral("B16"), ref.cUF, ref.AAMM);
    Gerador.wCampoCNPJ(QStringLiteral("B17"), ref.CNPJ, 1058, true);
    inteiro(
        QStringLiteral("B18"), QStringLiteral("mod"), 2, 2, 1, ref.mod, QStringLiteral("Modelo do Documento Fiscal"));
    // Which models may be referenced depends on the layout version, so the check takes m_versao
    // along with the model.
    if (!ValidarModeloNFReferenciada(ref.mod, m_versao))
        alerta(QStringLiteral("B18"), QStringLiteral("mod"), QStringLiteral("Modelo do Documento Fiscal"),
            QStringLiteral("Modelo de documento inválido"));
    inteiro(QStringLiteral("B19"), QStringLiteral("serie"), 1, 3, 1, ref.serie,
        QStringLiteral("Série do Documento Fiscal"));
    inteiro(
        QStringLiteral("B20"), QStringLiteral("nNF"), 1, 9, 1, ref.nNF, QStringLiteral("Numero do Documento Fiscal"));
    Gerador.wGrupo(QStringLiteral("/refNF"));
}

void TNFeW::GerarGrupoRefNFP(const TRefNFP& ref)
{
    Gerador.wGrupo(QStringLiteral("refNFP"), QStringLiteral("B20a"));
    ufEPeriodo(Gerador, QStringLiteral("B20b"), QStringLiteral("B20c"), ref.cUF, ref.AAMM);
    cnpjCpf(QStringLiteral("B20d"), QStringLiteral("B20e"), ref.CNPJCPF);
    texto(QStringLiteral("B20f"), QStringLiteral("IE"), 1, 14, 1, ref.IE, QStringLiteral("Inscrição Estadual"));
    Gerador.wCampo(TTipoCampoXML::tcInteiro, QStringLiteral("B20f"), QStringLiteral("mod"), 2, 2, 1, ref.mod,
        QStringLiteral("Modelo do Documento Fiscal"));
    inteiro(QStringLiteral("B20g"), QStringLiteral("serie"), 1, 3, 1, ref.serie,
        QStringLiteral("Série do Documento Fiscal"));
    inteiro(
        QStringLiteral("B20h"), QStringLiteral("nNF"), 1, 9, 1, ref.nNF, QStringLiteral("Numero do Documento Fiscal"));
    Gerador.wGrupo(QStringLiteral("/refNFP"));
}

void TNFeW::GerarGrupoRefECF(const TRefECF& ref)
{
    Gerador.wGrupo(QStringLiteral("refECF"), QStringLiteral("B20j"));
    texto(QStringLiteral("B20k"), QStringLiteral("mod"), 2, 2, 1, ECFModRefToStr(ref.mod),
        QStringLiteral("Modelo do Documento Fiscal"));
    Gerador.wCampo(TTipoCampoXML::tcInteiro, QStringLiteral("B20l"), QStringLiteral("nECF"), 3, 3, 1, ref.nECF,
        QStringLiteral("Número de ordem seqüencial do ECF"));
    Gerador.wCampo(TTipoCampoXML::tcInteiro, QStringLiteral("B20m"), QStringLiteral("nCOO"), 6, 6, 1, ref.nCOO,
        QStringLiteral("Número do Contador de Ordem de Operação - COO"));
    Gerador.wGrupo(QStringLiteral("/refECF"));
}

// Writes one det per item. The group writers receive the index and not the item, so they look the
// item up in NFe.Det themselves; nItem in the tag comes from the product and is not derived from
// the index.
void TNFeW::GerarGrupoDet()
{
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TDetCollectionItem& det = NFe.Det[i];
        Gerador.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(det.Prod.nItem), QStringLiteral("H01"));
        GerarGrupoProd(i);
        GerarGrupoImposto(i);
        // The returned-tax group appears only with a percentage above zero; an item that is not a
        // return has none.
        if (det.pDevol.positivo())
            GerarGrupoImpostoDevol(i);
        texto(QStringLiteral("V01"), QStringLiteral("infAdProd"), 1, 500, 0, det.infAdProd,
            QStringLiteral("Informações adicionais do Produto"));
        GerarGrupoObsItem(i);
        Gerador.wGrupo(QStringLiteral("/det"));
    }
    alertaOcorrencias(
        NFe.Det.Count(), 990, QStringLiteral("H02"), QStringLiteral("nItem"), QStringLiteral("Numero do item"));
}

// Writes the QR code and the consultation address of the consumer invoice. An empty qrCode leaves
// out the whole group, even if urlChave is filled.
void TNFeW::GerarInfNFeSupl()
{
    const TinfNFeSupl& supl = NFe.infNFeSupl;
    if (supl.qrCode.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("infNFeSupl"), QStringLiteral("ZX01"));
    // A link of the current QR-code versions is escaped as any text; the older form travels as CDATA.
    const QString qrCode = supl.qrCode.contains(QLatin1String("?p="))
        ? EscaparTextoXML(supl.qrCode)
        : QStringLiteral("<![CDATA[") + supl.qrCode + QStringLiteral("]]>");
    // The text is already escaped or wrapped in CDATA, which the final false goes with. Escaping
    // it again would turn "&amp;" into "&amp;amp;" and change the link.
    Gerador.wCampo(TTipoCampoXML::tcTexto, QStringLiteral("ZX02"), QStringLiteral("qrCode"), 100, 600, 1, qrCode,
        QStringLiteral("Texto com o QR-Code impresso no DANFE NFC-e."), false);
    if (versaoAPartirDe(4))
        Gerador.wCampo(TTipoCampoXML::tcTexto, QStringLiteral("ZX03"), QStringLiteral("urlChave"), 21, 85, 1,
            EscaparTextoXML(supl.urlChave),
            QStringLiteral("URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"), false);
    Gerador.wGrupo(QStringLiteral("/infNFeSupl"));
}

// Decides by the option and by the state of the signature whether the Signature element is
// written. The element is built by the signature's own Gerador and its text is then copied into
// this one.
void TNFeW::GerarSignature()
{
    TSignature& s = NFe.signature;
    // The two flags are not opposites. With a digest but no signature value both are false, so a
    // half-filled signature is written under taSempre and under neither of the two conditional
    // options.
    const bool assinada = !s.DigestValue.isEmpty() && !s.SignatureValue.isEmpty() && !s.X509Certificate.isEmpty();
    const bool semAssinatura = s.DigestValue.isEmpty() && s.SignatureValue.isEmpty() && s.X509Certificate.isEmpty();
    bool escrever = false;
    switch (Opcoes.GerarTagAssinatura) {
    case TdfxTagAssinatura::taSempre:
        escrever = true;
        break;
    case TdfxTagAssinatura::taNunca:
        break;
    case TdfxTagAssinatura::taSomenteSeAssinada:
        escrever = assinada;
        break;
    case TdfxTagAssinatura::taSomenteParaNaoAssinada:
        escrever = semAssinatura;
        break;
    }
    if (!escrever)
        return;
    // The URI must equal the Id of infNFe with "#" before it, so it is set anew from the key of
    // this generation and replaces whatever the signature held.
    s.URI = QStringLiteral("#NFe") + m_chave;
    // The inner generator has its own options; copying the indentation makes the inserted text
    // match the rest of the document.
    s.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    s.GerarXML();
    Gerador.wTexto(s.Gerador.ArquivoFormatoXML);
}

// Writes the authorisation that GerarXml places after NFe within nfeProc. It is put together as
// one string and added in a single step, so its fields do not pass through wCampo and its length
// checks.
void TNFeW::GerarProtNFe()
{
    const TProcNFe& p = NFe.procNFe;
    // Without a valid date the text stays empty. Otherwise the offset is included from version
    // 3.10 on, while earlier protocols carry the local form without it.
    QString recebimento;
    if (p.dhRecbto.isValid())
        recebimento = versaoAPartirDe(3.1) ? dataHoraComOffset(p.dhRecbto)
                                           : p.dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    QString texto = QStringLiteral("<protNFe ") + NFe.infNFe.GetVersaoStr() + QStringLiteral("><infProt>")
        + ElementoXML(QStringLiteral("tpAmb"), TpAmbToStr(p.tpAmb))
        + ElementoXML(QStringLiteral("verAplic"), p.verAplic) + ElementoXML(QStringLiteral("chNFe"), p.chNFe)
        + ElementoXML(QStringLiteral("dhRecbto"), recebimento) + ElementoXML(QStringLiteral("nProt"), p.nProt)
        + ElementoXML(QStringLiteral("digVal"), p.digVal)
        + ElementoXML(QStringLiteral("cStat"), QString::number(p.cStat))
        + ElementoXML(QStringLiteral("xMotivo"), p.xMotivo);
    // The extra message is optional, but its code and text go together: a text without a code is
    // written with cMsg 0.
    if (p.cMsg > 0 || !p.xMsg.isEmpty())
        texto += ElementoXML(QStringLiteral("cMsg"), QString::number(p.cMsg))
            + ElementoXML(QStringLiteral("xMsg"), p.xMsg);
    Gerador.wTexto(texto + QStringLiteral("</infProt></protNFe>"));
}

} // namespace pellurix::dfe::nfe
