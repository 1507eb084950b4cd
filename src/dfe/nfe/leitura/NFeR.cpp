/*
 * Turns the XML in Leitor.Arquivo into the NFe model: LerXml checks that the text has a document
 * Id and a version, then runs the reading steps one after another. The steps share Leitor as their
 * cursor: c.grupo selects a piece of the XML by nesting level, tag and occurrence, and the field
 * reads after it look in the piece last selected. That is why a step reads a group's own fields
 * before it selects a group inside it. m_versao and m_aspas are set before the first step, because
 * later steps branch on the version and cut item numbers at the quote character.
 */
#include "dfe/nfe/leitura/NFeR.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/leitura/CamposLeitor.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

namespace {
// An issuer or recipient address: Brazil when the country is not given.
void lerEndereco(const CamposLeitor& c, TEndereco& e)
{
    // The fields come from whatever group the caller has just selected, so enderEmit or enderDest
    // must be the current group on entry.
    e.xLgr = c.texto(QStringLiteral("xLgr"));
    e.nro = c.texto(QStringLiteral("nro"));
    e.xCpl = c.texto(QStringLiteral("xCpl"));
    e.xBairro = c.texto(QStringLiteral("xBairro"));
    e.cMun = c.inteiro(QStringLiteral("cMun"));
    e.xMun = c.texto(QStringLiteral("xMun"));
    e.UF = c.texto(QStringLiteral("UF"));
    e.CEP = c.inteiro(QStringLiteral("CEP"));
    e.cPais = c.inteiro(QStringLiteral("cPais"));
    // An absent cPais arrives here as 0, which is the case the default is for.
    if (e.cPais == 0)
        e.cPais = 1058;
    e.xPais = c.texto(QStringLiteral("xPais"));
    if (e.xPais.isEmpty())
        e.xPais = QStringLiteral("BRASIL");
    e.fone = c.texto(QStringLiteral("fone"));
}
} // namespace

bool TNFeR::LerXml()
{
    const CamposLeitor c(Leitor);
    // The attribute reads below need a current group, and at this point that is the whole
    // document.
    Leitor.setGrupo(Leitor.Arquivo);
    // The quote style is taken from the versao attribute and assumed for the whole document:
    // lerItens and lerItem use it to find nItem="1" or nItem='1'. The XML declaration cannot
    // mislead the test, as it spells its attribute version.
    m_aspas = Leitor.Arquivo.contains(QLatin1String("versao=\"")) ? QLatin1Char('"') : QLatin1Char('\'');

    // An event or an answer message has an Id of its own, which is no document's.
    if (Leitor.Arquivo.contains(QLatin1String("<infNFe")))
        NFe.infNFe.ID = c.atributo(QStringLiteral("Id="), QStringLiteral("infNFe"));
    // An Id made of letters alone, such as "NFe", is refused just like a missing one. With a fresh
    // model an event also ends here, since its Id was not read above.
    if (Somente_Digitos(NFe.infNFe.ID).isEmpty())
        throw EDfxNFeException(QStringLiteral("Não encontrei o atributo: Id"));
    bool ok = false;
    const double versao = c.atributo(QStringLiteral("versao="), QStringLiteral("infNFe"))
                              .replace(QLatin1Char(','), QLatin1Char('.'))
                              .toDouble(&ok);
    if (!ok)
        throw EDfxNFeException(QStringLiteral("Não encontrei o atributo: versao"));
    NFe.infNFe.Versao = versao;
    // The steps compare this value, not the raw attribute, so it has to be set before lerIde.
    m_versao = NFe.infNFe.GetVersao();

    // lerIde goes before lerItens because the default IPI situation of an item depends on
    // Ide.tpNF. lerItens replaces Leitor.Arquivo while it works and puts it back, which the steps
    // after it rely on.
    lerIde(c);
    lerEmit(c);
    lerAvulsa(c);
    lerDest(c);
    lerLocal(c, QStringLiteral("retirada"), NFe.Retirada);
    lerLocal(c, QStringLiteral("entrega"), NFe.Entrega);
    lerAutXML(c);
    lerItens(c);
    lerTotal(c);
    lerTransp(c);
    lerCobr(c);
    lerPag(c);
    lerInfAdic(c);
    lerCana(c);
    lerFinais(c);
    return true;
}

void TNFeR::lerIde(const CamposLeitor& c)
{
    if (!c.grupo(1, QStringLiteral("ide")))
        return;
    TIde& ide = NFe.Ide;
    ide.cUF = c.inteiro(QStringLiteral("cUF"));
    // 0 would draw a new random code when the document is written again; below -1 it is written as 0.
    ide.cNF = c.inteiro(QStringLiteral("cNF"));
    if (ide.cNF == 0)
        ide.cNF = -2;
    ide.natOp = c.texto(QStringLiteral("natOp"));
    ide.indPag = c.codigo(QStringLiteral("indPag"), StrToIndpag);
    ide.mod = c.inteiro(QStringLiteral("mod"));
    ide.serie = c.inteiro(QStringLiteral("serie"));
    ide.nNF = c.inteiro(QStringLiteral("nNF"));
    // From version 3 on, issue and exit are full date-times in dhEmi and dhSaiEnt, and hSaiEnt is
    // not assigned. Before that, the dates and the exit time are separate tags.
    if (m_versao >= 3) {
        ide.dEmi = c.dataHora(QStringLiteral("dhEmi"));
        ide.dSaiEnt = c.dataHora(QStringLiteral("dhSaiEnt"));
        ide.idDest = c.codigo(QStringLiteral("idDest"), StrToDestinoOperacao);
    } else {
        const QDate emissao = c.data(QStringLiteral("dEmi"));
        // A plain date is stored as midnight of that day; a missing one gives a null QDateTime.
        ide.dEmi = emissao.isValid() ? QDateTime(emissao, QTime(0, 0)) : QDateTime();
        const QDate saida = c.data(QStringLiteral("dSaiEnt"));
        ide.dSaiEnt = saida.isValid() ? QDateTime(saida, QTime(0, 0)) : QDateTime();
        const QTime hora = c.hora(QStringLiteral("hSaiEnt"));
        // The time is carried on a fixed day: 14:30 becomes 1899-12-30 14:30. The validity test
        // matters because QDateTime turns a valid date with an invalid time into midnight, so a
        // missing hSaiEnt would look like 00:00.
        ide.hSaiEnt = hora.isValid() ? QDateTime(QDate(1899, 12, 30), hora) : QDateTime();
    }
    ide.tpNF = c.codigo(QStringLiteral("tpNF"), StrToTpNF);
    ide.cMunFG = c.inteiro(QStringLiteral("cMunFG"));
    ide.tpImp = c.codigo(QStringLiteral("tpImp"), StrToTpImp);
    ide.tpEmis = c.codigo(QStringLiteral("tpEmis"), StrToTpEmis);
    ide.cDV = c.inteiro(QStringLiteral("cDV"));
    ide.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
    ide.finNFe = c.codigo(QStringLiteral("finNFe"), StrToFinNFe);
    if (m_versao >= 3) {
        ide.indFinal = c.codigo(QStringLiteral("indFinal"), StrToConsumidorFinal);
        ide.indPres = c.codigo(QStringLiteral("indPres"), StrToPresencaComprador);
    }
    if (m_versao >= 4)
        ide.indIntermed = c.codigo(QStringLiteral("indIntermed"), StrToIndIntermed);
    ide.procEmi = c.codigo(QStringLiteral("procEmi"), StrToprocEmi);
    ide.verProc = c.texto(QStringLiteral("verProc"));
    ide.dhCont = c.dataHora(QStringLiteral("dhCont"));
    ide.xJust = c.texto(QStringLiteral("xJust"));
    // Comes last because it selects groups inside ide, after which the reads would no longer look
    // in ide itself. Names such as mod, serie and nNF occur in both places.
    lerNFref(c);
}

void TNFeR::lerNFref(const CamposLeitor& c)
{
    NFe.Ide.NFref.Clear();
    // Occurrences count from 1, and the first number with no NFref ends the loop.
    for (int k = 1; c.grupo(2, QStringLiteral("NFref"), k); ++k) {
        TNFrefCollectionItem& ref = NFe.Ide.NFref.New();
        ref.refNFe = c.texto(QStringLiteral("refNFe"));
        ref.refNFeSig = c.texto(QStringLiteral("refNFeSig"));
        ref.refCTe = c.texto(QStringLiteral("refCTe"));
        bool ok = false;
        // The ok flag is needed for the call but not tested here, so an NFref without a printer
        // model is not refused at this point.
        ref.RefECF.mod = StrToECFModRef(ok, c.texto(QStringLiteral("mod")));
        ref.RefECF.nECF = c.texto(QStringLiteral("nECF"));
        ref.RefECF.nCOO = c.texto(QStringLiteral("nCOO"));
        if (c.grupo(3, QStringLiteral("refNF")) && !aparar(Leitor.Grupo()).isEmpty()) {
            ref.RefNF.cUF = c.inteiro(QStringLiteral("cUF"));
            ref.RefNF.AAMM = c.texto(QStringLiteral("AAMM"));
            ref.RefNF.CNPJ = c.texto(QStringLiteral("CNPJ"));
            ref.RefNF.mod = c.inteiro(QStringLiteral("mod"));
            ref.RefNF.serie = c.inteiro(QStringLiteral("serie"));
            ref.RefNF.nNF = c.inteiro(QStringLiteral("nNF"));
        }
        // refNF and refNFP are both sought at level 3, inside the current NFref, so looking for
        // one does not hide the other.
        if (c.grupo(3, QStringLiteral("refNFP"))) {
            ref.RefNFP.cUF = c.inteiro(QStringLiteral("cUF"));
            ref.RefNFP.AAMM = c.texto(QStringLiteral("AAMM"));
            ref.RefNFP.CNPJCPF = c.cnpjCpf();
            ref.RefNFP.IE = c.texto(QStringLiteral("IE"));
            // The model code passes through an integer before it is stored as text, which drops
            // leading zeros: "04" is kept as "4".
            ref.RefNFP.mod = QString::number(c.inteiro(QStringLiteral("mod")));
            ref.RefNFP.serie = c.inteiro(QStringLiteral("serie"));
            ref.RefNFP.nNF = c.inteiro(QStringLiteral("nNF"));
        }
    }
}

void TNFeR::lerEmit(const CamposLeitor& c)
{
    if (!c.grupo(1, QStringLiteral("emit")))
        return;
    TEmit& e = NFe.Emit;
    e.CNPJCPF = c.cnpjCpf();
    e.xNome = c.texto(QStringLiteral("xNome"));
    e.xFant = c.texto(QStringLiteral("xFant"));
    e.IE = c.texto(QStringLiteral("IE"));
    e.IEST = c.texto(QStringLiteral("IEST"));
    e.IM = c.texto(QStringLiteral("IM"));
    e.CNAE = c.texto(QStringLiteral("CNAE"));
    e.CRT = c.codigo(QStringLiteral("CRT"), StrToCRT);
    // The address is selected last, once the issuer's own fields have been read from emit.
    if (c.grupo(2, QStringLiteral("enderEmit")))
        lerEndereco(c, e.EnderEmit);
}

void TNFeR::lerAvulsa(const CamposLeitor& c)
{
    if (!c.grupo(1, QStringLiteral("avulsa")))
        return;
    TAvulsa& a = NFe.Avulsa;
    a.CNPJ = c.texto(QStringLiteral("CNPJ"));
    a.xOrgao = c.texto(QStringLiteral("xOrgao"));
    a.matr = c.texto(QStringLiteral("matr"));
    a.xAgente = c.texto(QStringLiteral("xAgente"));
    a.fone = c.texto(QStringLiteral("fone"));
    a.UF = c.texto(QStringLiteral("UF"));
    a.nDAR = c.texto(QStringLiteral("nDAR"));
    a.dEmi = c.data(QStringLiteral("dEmi"));
    a.vDAR = c.decimal(QStringLiteral("vDAR"));
    a.repEmi = c.texto(QStringLiteral("repEmi"));
    a.dPag = c.data(QStringLiteral("dPag"));
}

void TNFeR::lerDest(const CamposLeitor& c)
{
    TDest& d = NFe.Dest;
    if (!c.grupo(1, QStringLiteral("dest"))) {
        bool ok = false;
        // With no dest group the recipient still gets the indIEDest that code "9" converts to; the
        // other fields keep what the model held.
        d.indIEDest = StrToindIEDest(ok, QStringLiteral("9"));
        return;
    }
    d.CNPJCPF = c.cnpjCpf();
    d.xNome = c.texto(QStringLiteral("xNome"));
    d.IE = c.texto(QStringLiteral("IE"));
    d.ISUF = c.texto(QStringLiteral("ISUF"));
    d.email = c.texto(QStringLiteral("email"));
    if (m_versao >= 3) {
        d.idEstrangeiro = c.texto(QStringLiteral("idEstrangeiro"));
        d.indIEDest = c.codigo(QStringLiteral("indIEDest"), StrToindIEDest);
        d.IM = c.texto(QStringLiteral("IM"));
    }
    if (c.grupo(2, QStringLiteral("enderDest")))
        lerEndereco(c, d.EnderDest);
}

// Serves both retirada and entrega: the tag picks the group and l is the model part to fill. cPais
// and xPais are kept as read, without the default to Brazil that lerEndereco applies.
void TNFeR::lerLocal(const CamposLeitor& c, const QString& tag, TLocal& l)
{
    if (!c.grupo(1, tag))
        return;
    l.CNPJCPF = c.cnpjCpf();
    l.xNome = c.texto(QStringLiteral("xNome"));
    l.xLgr = c.texto(QStringLiteral("xLgr"));
    l.nro = c.texto(QStringLiteral("nro"));
    l.xCpl = c.texto(QStringLiteral("xCpl"));
    l.xBairro = c.texto(QStringLiteral("xBairro"));
    l.cMun = c.inteiro(QStringLiteral("cMun"));
    l.xMun = c.texto(QStringLiteral("xMun"));
    l.UF = c.texto(QStringLiteral("UF"));
    l.CEP = c.inteiro(QStringLiteral("CEP"));
    l.cPais = c.inteiro(QStringLiteral("cPais"));
    l.xPais = c.texto(QStringLiteral("xPais"));
    l.fone = c.texto(QStringLiteral("fone"));
    l.email = c.texto(QStringLiteral("email"));
    l.IE = c.texto(QStringLiteral("IE"));
}

void TNFeR::lerAutXML(const CamposLeitor& c)
{
    NFe.autXML.Clear();
    // Here the group itself repeats at level 1, and each occurrence adds one CNPJ or CPF to the
    // list.
    for (int k = 1; c.grupo(1, QStringLiteral("autXML"), k); ++k)
        NFe.autXML.New().CNPJCPF = c.cnpjCpf();
}

} // namespace pellurix::dfe::nfe
