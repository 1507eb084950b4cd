/*
 * Reads an NF-e or NFC-e in one forward pass over its XML, keeping the names of the open elements
 * as a path. That path decides whether a leaf belongs to an item, the totals, the identification,
 * the freight or the protocol, since the same leaf name occurs in several groups. Reading a leaf
 * consumes its end element, so a leaf that was read does not enter the path. A note without a
 * protocol is still returned; whether it is authorised is a separate question, answered by
 * autorizadaEmProducao.
 */
#include "sped/NotaPropriaXml.h"

#include "platform/Caminhos.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

namespace pellurix::sped {

namespace {

// Leaves the reader on the leaf's end element, so it can be called once per element; a child
// element inside the leaf becomes a reader error that ends the parse.
Decimal valor(QXmlStreamReader& leitor)
{
    return Decimal::fromString(leitor.readElementText().trimmed());
}

// The elements around the one being read, outermost first.
class Caminho {
public:
    void entra(QStringView nome) { m_nomes.append(nome.toString()); }
    // The list cannot be empty here: the loop calls this for end elements whose start it entered,
    // and the reader rejects unbalanced tags.
    void sai() { m_nomes.removeLast(); }
    // Matches a whole name at any depth: "ICMS" is found above ICMS00 or ICMS60, but ICMSTot does
    // not count as ICMS.
    bool dentro(QLatin1StringView nome) const { return m_nomes.contains(nome); }

private:
    QStringList m_nomes;
};

void leItem(QXmlStreamReader& leitor, const Caminho& caminho, ItemNotaPropria& item)
{
    const QStringView nome = leitor.name();
    if (caminho.dentro(QLatin1StringView("prod"))) {
        // Only the item's own values: a fuel, a medicine or an import declaration have values of their own.
        if (caminho.dentro(QLatin1StringView("DI")) || caminho.dentro(QLatin1StringView("comb"))
            || caminho.dentro(QLatin1StringView("med")) || caminho.dentro(QLatin1StringView("rastro")))
            return;
        if (nome == u"cProd")
            item.codigoProduto = leitor.readElementText().trimmed();
        else if (nome == u"CFOP")
            item.cfop = leitor.readElementText().trimmed();
        else if (nome == u"vProd")
            item.vProd = valor(leitor);
        else if (nome == u"vDesc")
            item.vDesc = valor(leitor);
        else if (nome == u"vFrete")
            item.vFrete = valor(leitor);
        else if (nome == u"vSeg")
            item.vSeg = valor(leitor);
        else if (nome == u"vOutro")
            item.vOutro = valor(leitor);
    } else if (caminho.dentro(QLatin1StringView("ICMS"))) {
        // The PIS and COFINS groups have a vBC and a CST too, kept out because their path has no
        // ICMS. With orig "0" and CST "60", cst goes from "0" to "060"; a CSOSN "102" replaces the
        // "0".
        if (nome == u"orig")
            item.cst = leitor.readElementText().trimmed() + item.cst;
        else if (nome == u"CST" || nome == u"CSOSN") {
            // Taken before the text is read, because the name is a view into the reader and need
            // not survive the next token.
            const bool csosn = nome == u"CSOSN";
            const QString codigo = leitor.readElementText().trimmed();
            // The CSOSN stands alone; the CST follows the origin read before it.
            item.cst = csosn ? codigo : item.cst + codigo;
        } else if (nome == u"vBC")
            item.vBC = valor(leitor);
        else if (nome == u"pICMS")
            item.pICMS = valor(leitor);
        else if (nome == u"vICMS")
            item.vICMS = valor(leitor);
        else if (nome == u"vBCST")
            item.vBCST = valor(leitor);
        else if (nome == u"vICMSST")
            item.vICMSST = valor(leitor);
        else if (nome == u"vFCPST")
            item.vFCPST = valor(leitor);
    } else if (caminho.dentro(QLatin1StringView("impostoDevol"))) {
        // Tested before the IPI group because vIPIDevol sits in an IPI element inside
        // impostoDevol; in the other order it would reach the vIPI branch and be lost.
        if (nome == u"vIPIDevol")
            item.vIPIDevol = valor(leitor);
    } else if (caminho.dentro(QLatin1StringView("IPI"))) {
        if (nome == u"vIPI")
            item.vIPI = valor(leitor);
    } else if (caminho.dentro(QLatin1StringView("II"))) {
        if (nome == u"vII")
            item.vII = valor(leitor);
    }
}

void leTotal(QXmlStreamReader& leitor, NotaPropria& nota)
{
    const QStringView nome = leitor.name();
    const std::pair<const char16_t*, Decimal*> campos[] = { { u"vProd", &nota.vProd }, { u"vDesc", &nota.vDesc },
        { u"vFrete", &nota.vFrete }, { u"vSeg", &nota.vSeg }, { u"vOutro", &nota.vOutro }, { u"vNF", &nota.vNF },
        { u"vPIS", &nota.vPIS }, { u"vCOFINS", &nota.vCOFINS } };
    for (const auto& [campo, destino] : campos) {
        if (nome == QStringView(campo)) {
            *destino = valor(leitor);
            return;
        }
    }
}

} // namespace

bool NotaPropria::autorizadaEmProducao() const
{
    // Without an infProt both fields stay empty and the answer is false.
    return ambienteProtocolo == QLatin1String("1")
        && (statusProtocolo == QLatin1String("100") || statusProtocolo == QLatin1String("150"));
}

std::optional<NotaPropria> Le_Nota_Propria(const QByteArray& xml)
{
    QXmlStreamReader leitor(xml);
    NotaPropria nota;
    Caminho caminho;
    bool temInfNFe = false;
    while (!leitor.atEnd()) {
        const QXmlStreamReader::TokenType token = leitor.readNext();
        if (token == QXmlStreamReader::EndElement) {
            caminho.sai();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = leitor.name();
        if (nome == u"infNFe") {
            temInfNFe = true;
            // The Id is "NFe" followed by the 44-digit key, so dropping three characters leaves
            // the key.
            nota.chave = leitor.attributes().value(QLatin1StringView("Id")).toString().mid(3);
        } else if (nome == u"det") {
            nota.itens.append(ItemNotaPropria());
        } else if (caminho.dentro(QLatin1StringView("det")) && !nota.itens.isEmpty()) {
            leItem(leitor, caminho, nota.itens.last());
        } else if (caminho.dentro(QLatin1StringView("ICMSTot"))) {
            leTotal(leitor, nota);
        } else if (caminho.dentro(QLatin1StringView("ide")) && !caminho.dentro(QLatin1StringView("NFref"))) {
            // A referenced note inside NFref can carry its own mod, serie and nNF, which would
            // overwrite this note's without the exclusion above.
            if (nome == u"mod")
                nota.modelo = leitor.readElementText().trimmed();
            else if (nome == u"serie")
                nota.serie = leitor.readElementText().trimmed();
            else if (nome == u"nNF")
                nota.numero = leitor.readElementText().trimmed();
            else if (nome == u"dhEmi" || nome == u"dEmi")
                nota.emissao = QDate::fromString(leitor.readElementText().trimmed().left(10), Qt::ISODate);
            else if (nome == u"tpNF")
                nota.tipo = leitor.readElementText().trimmed();
        } else if (caminho.dentro(QLatin1StringView("transp")) && nome == u"modFrete") {
            nota.modalidadeFrete = leitor.readElementText().trimmed();
        } else if (caminho.dentro(QLatin1StringView("infProt"))) {
            if (nome == u"tpAmb")
                nota.ambienteProtocolo = leitor.readElementText().trimmed();
            else if (nome == u"cStat")
                nota.statusProtocolo = leitor.readElementText().trimmed();
        }
        // A leaf read above ended with its own end element; only open elements enter the path.
        if (leitor.tokenType() == QXmlStreamReader::StartElement)
            caminho.entra(leitor.name());
    }
    // A reader error makes atEnd true and ends the loop, so a truncated text or a broken leaf
    // discards the partly filled note; well-formed XML without infNFe is refused as well.
    if (leitor.hasError() || !temInfNFe)
        return std::nullopt;
    return nota;
}

std::optional<NotaPropria> Le_Nota_Propria_Arquivo(const QString& caminho)
{
    QFile arquivo(plataforma::caminhoLocal(caminho));
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Le_Nota_Propria(arquivo.readAll());
}

} // namespace pellurix::sped
