/*
 * Asks for the result of a batch by its receipt number and reads the two answers involved.
 * TretEnvNFe yields the receipt in infRec.nRec, which is the value TConsReciDFe needs in nRec;
 * TRetConsReciDFe then reads the outcome and one protocol per document. TagGrupoMsg completes the
 * element names, so with "NFe" the root is consReciNFe and the protocols are protNFe.
 */
#include "dfe/nfe/mensagens/Recibo.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/leitura/CamposLeitor.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

bool TConsReciDFe::GerarXML()
{
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    // Namespace is placed as it stands between the name and versao, so it must hold the whole
    // attribute, xmlns included.
    Gerador.wGrupo(QStringLiteral("consReci%1 %2 versao=\"%3\"").arg(TagGrupoMsg, Namespace, Versao));
    Gerador.wCampo(TTipoCampoXML::tcTexto, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
        QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(TTipoCampoXML::tcTexto, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec,
        QStringLiteral("Numero do recibo"));
    // Fifteen characters are not enough: they must also be digits. The alert makes the result
    // false, though the text is still completed.
    if (!Somente_Numeros(nRec))
        Gerador.wAlerta(QStringLiteral("BP04"), QStringLiteral("nRec"), QStringLiteral("Numero do recibo"),
            QStringLiteral("Conteúdo inválido"));
    Gerador.wGrupo(QStringLiteral("/consReci") + TagGrupoMsg);
    return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetConsReciDFe::LerXml()
{
    const CamposLeitor c(Leitor);
    try {
        // Starts again from the whole text, as an earlier read leaves Leitor on an inner group.
        Leitor.setGrupo(Leitor.Arquivo);
        if (!c.grupo(1, QStringLiteral("retConsReci") + TagGrupoMsg))
            return false;
        versao = c.atributo(QStringLiteral("versao="));
        tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        verAplic = c.texto(QStringLiteral("verAplic"));
        nRec = c.texto(QStringLiteral("nRec"));
        cStat = c.inteiro(QStringLiteral("cStat"));
        xMotivo = c.texto(QStringLiteral("xMotivo"));
        cUF = c.inteiro(QStringLiteral("cUF"));
        cMsg = c.inteiro(QStringLiteral("cMsg"));
        xMsg = c.texto(QStringLiteral("xMsg"));
        // With any other status the answer is read successfully, but no protocol is looked for.
        if (cStat != 104)
            return true;
        // k is the occurrence wanted, from 1; the loop ends at the first one not found.
        for (int k = 1; c.grupo(1, QStringLiteral("prot") + TagGrupoMsg, k); ++k) {
            TProtDFeCollectionItem& p = ProtDFe.New();
            // Taken before the step into infProt, which would leave only the inner part in Grupo.
            p.XMLprotDFe = Leitor.Grupo();
            // The item is already in the list, so a protocol without infProt stays there with just
            // its XML.
            if (!c.grupo(2, QStringLiteral("infProt")))
                continue;
            p.Id = c.atributo(QStringLiteral("Id="));
            p.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
            p.verAplic = c.texto(QStringLiteral("verAplic"));
            p.chDFe = c.texto(QStringLiteral("ch") + TagGrupoMsg);
            p.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
            p.nProt = c.texto(QStringLiteral("nProt"));
            p.digVal = c.texto(QStringLiteral("digVal"));
            p.cStat = c.inteiro(QStringLiteral("cStat"));
            p.xMotivo = c.texto(QStringLiteral("xMotivo"));
            p.cMsg = c.inteiro(QStringLiteral("cMsg"));
            p.xMsg = c.texto(QStringLiteral("xMsg"));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TretEnvNFe::LerXml()
{
    const CamposLeitor c(Leitor);
    try {
        Leitor.setGrupo(Leitor.Arquivo);
        if (!c.grupo(1, QStringLiteral("retEnviNFe")))
            return false;
        versao = c.atributo(QStringLiteral("versao="));
        tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        verAplic = c.texto(QStringLiteral("verAplic"));
        cStat = c.inteiro(QStringLiteral("cStat"));
        xMotivo = c.texto(QStringLiteral("xMotivo"));
        cUF = c.inteiro(QStringLiteral("cUF"));
        // Read straight from the retEnviNFe group, with no step into an inner one.
        infRec.nRec = c.texto(QStringLiteral("nRec"));
        infRec.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
        infRec.tMed = c.inteiro(QStringLiteral("tMed"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix::dfe::nfe
