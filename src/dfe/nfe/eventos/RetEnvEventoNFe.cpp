/*
 * Fills a TRetEventoNFe from the text that the caller has put into Leitor.Arquivo before calling
 * LerXml. Two passes go over that text: one takes the event and its signature, the other the
 * authority's answer, and either may be absent. Fields are read from the current group of the
 * shared Leitor, which the c.grupo calls select, so their order decides which element a value
 * comes from. The lists grow with each group found and nothing here empties them first, so use a
 * fresh object for each text.
 */
#include "dfe/nfe/eventos/RetEnvEventoNFe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "dfe/nfe/leitura/CamposLeitor.h"
#include "shared/core/Decimal.h"

namespace pellurix::dfe::nfe {

namespace {
// A read piece made a standalone XML text of its own.
QString comDeclaracao(const QString& xml)
{
    // The first 50 characters are enough, since an XML declaration can only stand at the very
    // start. A piece that already declares UTF-8 is returned as it is, because a second
    // declaration would make it malformed.
    if (declaraUTF8(xml.left(50).toUtf8()))
        return xml;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
}
} // namespace

bool TRetEventoNFe::LerXml()
{
    try {
        // Both results are stored before they are combined. Written as lerEvento() ||
        // lerRetorno(), the answer would be skipped whenever the text also holds the event.
        const bool evento = lerEvento();
        const bool retorno = lerRetorno();
        return evento || retorno;
    } catch (const std::exception&) {
        // Fields filled before the exception keep their values, so false does not mean that the
        // object is untouched.
        return false;
    }
}

bool TRetEventoNFe::lerEvento()
{
    const CamposLeitor c(Leitor);
    if (!c.grupo(1, QStringLiteral("evento")))
        return false;
    if (c.grupo(2, QStringLiteral("infEvento"))) {
        TInfEvento& e = InfEvento;
        e.Id = c.atributo(QStringLiteral("Id="));
        // Kept as the given organ, so cOrgao() returns it; an absent element reads as 0 and leaves
        // the choice to the key.
        e.cOrgaoInformado = c.inteiro(QStringLiteral("cOrgao"));
        e.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        e.CNPJ = c.texto(QStringLiteral("CNPJ"));
        // An author who is a person has a CPF element instead, and it goes into the same field.
        if (e.CNPJ.isEmpty())
            e.CNPJ = c.texto(QStringLiteral("CPF"));
        e.chNFe = c.texto(QStringLiteral("chNFe"));
        e.dhEvento = c.dataHora(QStringLiteral("dhEvento"));
        e.tpEvento = c.codigo(QStringLiteral("tpEvento"), StrToTpEventoNFe);
        e.nSeqEvento = c.inteiro(QStringLiteral("nSeqEvento"));
        // The trip through a number drops trailing zeros: "1.00" becomes "1", and an absent
        // element becomes "0".
        e.versaoEvento = QString::number(c.decimal(QStringLiteral("verEvento")).toDouble());
        if (c.grupo(3, QStringLiteral("detEvento"))) {
            TDetEvento& d = e.detEvento;
            d.descEvento = c.texto(QStringLiteral("descEvento"));
            d.xCorrecao = c.texto(QStringLiteral("xCorrecao"));
            // An absent element reads as empty, so the setter stores the standard conditions for
            // it, whatever the event type.
            d.setXCondUso(c.texto(QStringLiteral("xCondUso")));
            d.nProt = c.texto(QStringLiteral("nProt"));
            d.xJust = c.texto(QStringLiteral("xJust"));
            d.cOrgaoAutor = c.inteiro(QStringLiteral("cOrgaoAutor"));
            d.tpAutor = c.codigo(QStringLiteral("tpAutor"), StrToTipoAutor);
            d.verAplic = c.texto(QStringLiteral("verAplic"));
            d.dhEmi = c.dataHora(QStringLiteral("dhEmi"));
            d.tpNF = c.codigo(QStringLiteral("tpNF"), StrToTpNF);
            d.IE = c.texto(QStringLiteral("IE"));
            d.dhEntrega = c.dataHora(QStringLiteral("dhEntrega"));
            d.nDoc = c.texto(QStringLiteral("nDoc"));
            d.xNome = c.texto(QStringLiteral("xNome"));
            d.latGPS = c.decimal(QStringLiteral("latGPS")).toDouble();
            d.longGPS = c.decimal(QStringLiteral("longGPS")).toDouble();
            d.hashComprovante = c.texto(QStringLiteral("hashComprovante"));
            d.dhHashComprovante = c.dataHora(QStringLiteral("dhHashComprovante"));
            d.nProtEvento = c.texto(QStringLiteral("nProtEvento"));
            d.tpAutorizacao = c.codigo(QStringLiteral("tpAutorizacao"), StrTotpAutorizacao);
            // From here dest is the current group, so the fields of detEvento itself have to be
            // read above. The tag IE occurs in both places, and only the current group tells them
            // apart.
            if (c.grupo(4, QStringLiteral("dest"))) {
                d.dest.UF = c.texto(QStringLiteral("UF"));
                d.dest.CNPJCPF = c.cnpjCpf();
                d.dest.idEstrangeiro = c.texto(QStringLiteral("idEstrangeiro"));
                d.dest.IE = c.texto(QStringLiteral("IE"));
                // The totals are read inside dest but stored in the detail; without a dest group
                // they keep their initial values.
                d.vNF = c.decimal(QStringLiteral("vNF"));
                d.vICMS = c.decimal(QStringLiteral("vICMS"));
                d.vST = c.decimal(QStringLiteral("vST"));
            }
            // Occurrences count from 1 and the first missing one ends the loop: with two autXML
            // groups, k = 3 stops it.
            for (int k = 1; c.grupo(4, QStringLiteral("autXML"), k); ++k)
                d.autXML.New().CNPJCPF = c.cnpjCpf();
        }
    }
    if (c.grupo(2, QStringLiteral("Signature"))) {
        Signature.URI = c.atributo(QStringLiteral("Reference URI="));
        Signature.DigestValue = c.texto(QStringLiteral("DigestValue"));
        Signature.SignatureValue = c.texto(QStringLiteral("SignatureValue"));
        Signature.X509Certificate = c.texto(QStringLiteral("X509Certificate"));
    }
    // The evento group alone is enough for true, even without infEvento or Signature.
    return true;
}

bool TRetEventoNFe::lerRetorno()
{
    const CamposLeitor c(Leitor);
    // The answer to a batch is tried first; a lone retEvento, as stored beside its event, is the
    // second choice.
    if (!c.grupo(1, QStringLiteral("retEnvEvento")) && !c.grupo(1, QStringLiteral("retEvento")))
        return false;
    versao = c.atributo(QStringLiteral("versao="));
    idLote = c.inteiro64(QStringLiteral("idLote"));
    tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
    verAplic = c.texto(QStringLiteral("verAplic"));
    cOrgao = c.inteiro(QStringLiteral("cOrgao"));
    cStat = c.inteiro(QStringLiteral("cStat"));
    xMotivo = c.texto(QStringLiteral("xMotivo"));
    for (int k = 1; c.grupo(2, QStringLiteral("infEvento"), k); ++k) {
        TRetInfEvento& r = retEvento.New();
        // Taken while infEvento is still the current group, before the chNFePend loop below
        // selects others.
        r.XML = comDeclaracao(Leitor.Grupo());
        r.Id = c.atributo(QStringLiteral("Id="));
        r.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        r.verAplic = c.texto(QStringLiteral("verAplic"));
        r.cOrgao = c.inteiro(QStringLiteral("cOrgao"));
        r.cStat = c.inteiro(QStringLiteral("cStat"));
        r.xMotivo = c.texto(QStringLiteral("xMotivo"));
        r.chNFe = c.texto(QStringLiteral("chNFe"));
        r.tpEvento = c.codigo(QStringLiteral("tpEvento"), StrToTpEventoNFe);
        r.xEvento = c.texto(QStringLiteral("xEvento"));
        r.nSeqEvento = c.inteiro(QStringLiteral("nSeqEvento"));
        r.CNPJDest = c.texto(QStringLiteral("CNPJDest"));
        if (r.CNPJDest.isEmpty())
            r.CNPJDest = c.texto(QStringLiteral("CPFDest"));
        r.emailDest = c.texto(QStringLiteral("emailDest"));
        r.cOrgaoAutor = c.inteiro(QStringLiteral("cOrgaoAutor"));
        r.dhRegEvento = c.dataHora(QStringLiteral("dhRegEvento"));
        r.nProt = c.texto(QStringLiteral("nProt"));
        // Runs last because it changes the current group; the outer loop then selects the next
        // infEvento anew.
        for (int p = 1; c.grupo(3, QStringLiteral("chNFePend"), p); ++p)
            r.chNFePend.New().chNFePend = c.texto(QStringLiteral("chNFePend"));
    }
    return true;
}

} // namespace pellurix::dfe::nfe
