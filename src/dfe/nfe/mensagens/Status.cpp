/*
 * Builds the status request by joining text and reads the answer through a DOM tree instead of the
 * tag reader. The request is formed from the object's fields as they stand. The answer is read
 * from the XML field, which the caller fills before LerXml, and an exception on the way becomes a
 * false result.
 */
#include "dfe/nfe/mensagens/Status.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfe/mensagens/LeituraDOM.h"

namespace pellurix::dfe::nfe {

bool TConsStatServ::GerarXML(QString& xml) const
{
    // All four values go into one arg call, so a percent sign inside a value is not taken for
    // another placeholder.
    xml = QStringLiteral("<consStatServ%1 %2 versao=\"%3\"><tpAmb>%4</tpAmb>")
              .arg(TagGrupoMsg, Namespace, Versao, TpAmbToStr(tpAmb));
    if (GerarcUF)
        xml += QStringLiteral("<cUF>%1</cUF>").arg(cUF);
    xml += QStringLiteral("<xServ>STATUS</xServ></consStatServ") + TagGrupoMsg + QLatin1Char('>');
    return true;
}

namespace {
// Throws on anything but "1" or "2", an empty text included; LerXml turns that into false.
TdfxTipoAmbiente ambienteEstrito(const QString& texto)
{
    if (texto == QLatin1String("1"))
        return TdfxTipoAmbiente::taProducao;
    if (texto == QLatin1String("2"))
        return TdfxTipoAmbiente::taHomologacao;
    throw EDfxDFeException(QStringLiteral("Valor string inválido para TDfxTipoAmbiente: %1").arg(texto));
}
} // namespace

bool TRetConsStatServ::LerXml()
{
    try {
        TDfxXmlDocument documento;
        documento.LoadFromXml(XML);
        const TDfxXmlNode* raiz = documento.DocElement();
        // A text that loads without a root element counts as read, and the fields keep their
        // earlier values.
        if (!raiz)
            return true;
        const TDfxXmlAttribute* v = raiz->Attributes().FindAttribute(QStringLiteral("versao"));
        versao = v ? v->Content().trimmed() : QString();
        // Read ahead of the status fields, so an answer without a valid environment stops here
        // with cStat and xMotivo untouched.
        tpAmb = ambienteEstrito(dom::texto(raiz, QStringLiteral("tpAmb")));
        verAplic = dom::texto(raiz, QStringLiteral("verAplic"));
        cStat = dom::inteiro(raiz, QStringLiteral("cStat"));
        xMotivo = dom::texto(raiz, QStringLiteral("xMotivo"));
        cUF = dom::inteiro(raiz, QStringLiteral("cUF"));
        dhRecbto = dom::dataHora(raiz, QStringLiteral("dhRecbto"));
        tMed = dom::inteiro(raiz, QStringLiteral("tMed"));
        dhRetorno = dom::dataHora(raiz, QStringLiteral("dhRetorno"));
        xObs = dom::texto(raiz, QStringLiteral("xObs"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix::dfe::nfe
