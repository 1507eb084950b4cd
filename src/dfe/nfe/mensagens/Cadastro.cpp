/*
 * Builds the XML request that asks for a taxpayer's registration and turns the answer into plain
 * fields plus a list of registrations. The caller puts the answer's text in XML before LerXml,
 * which parses it to a tree and copies values out through the dom helpers. A missing element
 * therefore ends as empty text or zero instead of an error, and false is left for exceptions
 * raised while parsing or copying.
 */
#include "dfe/nfe/mensagens/Cadastro.h"

#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfe/mensagens/LeituraDOM.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

namespace pellurix::dfe::nfe {

namespace {
QString elemento(const QString& tag, const QString& valor)
{
    // Both values go into one arg call, so a "%1" typed inside valor stays as text and is not
    // replaced by the tag.
    return QStringLiteral("<%1>%2</%1>").arg(tag, EscaparTextoXML(valor));
}

// A document of fewer digits than its kind has, padded on the left.
QString documento(const TDfxXmlNode* pai, const QString& nome, int largura)
{
    const QString valor = dom::texto(pai, nome);
    // Empty stays empty, so an absent CNPJ does not turn into fourteen zeros. With width 11,
    // "1234567890" becomes "01234567890"; a longer value is kept whole.
    return valor.isEmpty() ? valor : valor.rightJustified(largura, QLatin1Char('0'));
}
} // namespace

bool TConsCad::GerarXML(QString& xml) const
{
    // The values come from what the user types: escaped so they cannot change the request.
    const QString chave = !IE.isEmpty()
        ? elemento(QStringLiteral("IE"), IE)
        : (!CNPJ.isEmpty() ? elemento(QStringLiteral("CNPJ"), CNPJ) : elemento(QStringLiteral("CPF"), CPF));
    // Replaces whatever xml held. With IE, CNPJ and CPF all empty the key is an empty CPF element,
    // and the result is still true, so the caller checks the input.
    xml = QStringLiteral("<ConsCad xmlns=\"%1\" versao=\"%2\"><infCons><xServ>CONS-CAD</xServ>")
              .arg(kNameSpaceNFe, EscaparTextoXML(Versao))
        + elemento(QStringLiteral("UF"), UF) + chave + QStringLiteral("</infCons></ConsCad>");
    return true;
}

bool TRetConsCad::LerXml()
{
    try {
        TDfxXmlDocument documentoXml;
        documentoXml.LoadFromXml(XML);
        const TDfxXmlNode* raiz = documentoXml.DocElement();
        // No root, or no infCons further down, still counts as read; the fields not reached keep
        // their earlier values.
        if (!raiz)
            return true;
        const TDfxXmlAttribute* v = raiz->Attributes().FindAttribute(QStringLiteral("versao"));
        versao = v ? v->Content().trimmed() : QString();
        const TDfxXmlNode* inf = raiz->Children().FindNode(QStringLiteral("infCons"));
        if (!inf)
            return true;
        CNPJ = documento(inf, QStringLiteral("CNPJ"), 14);
        CPF = documento(inf, QStringLiteral("CPF"), 11);
        verAplic = dom::texto(inf, QStringLiteral("verAplic"));
        cStat = dom::inteiro(inf, QStringLiteral("cStat"));
        xMotivo = dom::texto(inf, QStringLiteral("xMotivo"));
        UF = dom::texto(inf, QStringLiteral("UF"));
        IE = dom::texto(inf, QStringLiteral("IE"));
        dhCons = dom::dataHora(inf, QStringLiteral("dhCons"));
        cUF = dom::inteiro(inf, QStringLiteral("cUF"));
        // Emptied here so that reading again with the same object does not pile up registrations.
        InfCad.Clear();
        for (const TDfxXmlNode* cad : inf->Children().FindAllNodes(QStringLiteral("infCad"))) {
            TInfCadCollectionItem& i = InfCad.New();
            i.CNPJ = documento(cad, QStringLiteral("CNPJ"), 14);
            i.CPF = documento(cad, QStringLiteral("CPF"), 11);
            i.IE = dom::texto(cad, QStringLiteral("IE"));
            i.UF = dom::texto(cad, QStringLiteral("UF"));
            i.cSit = dom::inteiro(cad, QStringLiteral("cSit"));
            i.indCredNFe = dom::inteiro(cad, QStringLiteral("indCredNFe"));
            i.indCredCTe = dom::inteiro(cad, QStringLiteral("indCredCTe"));
            i.xNome = dom::texto(cad, QStringLiteral("xNome"));
            i.xFant = dom::texto(cad, QStringLiteral("xFant"));
            i.xRegApur = dom::texto(cad, QStringLiteral("xRegApur"));
            i.CNAE = dom::inteiro(cad, QStringLiteral("CNAE"));
            i.dIniAtiv = dom::dataHora(cad, QStringLiteral("dIniAtiv"));
            i.dUltSit = dom::dataHora(cad, QStringLiteral("dUltSit"));
            i.dBaixa = dom::dataHora(cad, QStringLiteral("dBaixa"));
            i.IEUnica = dom::texto(cad, QStringLiteral("IEUnica"));
            i.IEAtual = dom::texto(cad, QStringLiteral("IEAtual"));
            // The address is optional: without ender these fields stay as New left them.
            if (const TDfxXmlNode* ender = cad->Children().FindNode(QStringLiteral("ender"))) {
                i.xLgr = dom::texto(ender, QStringLiteral("xLgr"));
                i.nro = dom::texto(ender, QStringLiteral("nro"));
                i.xCpl = dom::texto(ender, QStringLiteral("xCpl"));
                i.xBairro = dom::texto(ender, QStringLiteral("xBairro"));
                i.cMun = dom::inteiro(ender, QStringLiteral("cMun"));
                i.xMun = dom::texto(ender, QStringLiteral("xMun"));
                // Held as a number, so leading zeros are lost: "01234-567" becomes 1234567 and
                // needs padding to eight digits when shown.
                i.CEP = dom::inteiro(ender, QStringLiteral("CEP"));
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix::dfe::nfe
