/*
 * Writes the query about one access key as XML and reads the answer back into fields. Writing goes
 * through the Gerador, whose alert list decides the result. Reading goes through CamposLeitor over
 * the object's own Leitor: a grupo call that succeeds sets the group the next field reads look in,
 * so the order of the calls matters. The answer's own fields come first, because its cStat decides
 * whether a protocol or a cancellation is looked for at all.
 */
#include "dfe/nfe/mensagens/Situacao.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/leitura/CamposLeitor.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "shared/texto/Texto.h"

#include <algorithm>

namespace pellurix::dfe::nfe {

bool TConsSitNFe::GerarXML()
{
    // The Gerador lives as long as the object, so without these two lines a second call would
    // append to the old text and fail on old alerts.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    Gerador.wGrupo(QStringLiteral("consSitNFe xmlns=\"%1\" versao=\"%2\"").arg(kNameSpaceNFe, Versao));
    Gerador.wCampo(TTipoCampoXML::tcTexto, QStringLiteral("EP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
        QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(
        TTipoCampoXML::tcTexto, QStringLiteral("EP04"), QStringLiteral("xServ"), 9, 9, 1, QStringLiteral("CONSULTAR"));
    Gerador.wCampo(TTipoCampoXML::tcTexto, QStringLiteral("EP05"), QStringLiteral("chNFe"), 44, 44, 1, chNFe,
        QStringLiteral("Chave da NFe"));
    // A key refused here only adds an alert: the XML is still written to its end, but the method
    // returns false.
    if (!Somente_Numeros(chNFe))
        Gerador.wAlerta(QStringLiteral("EP05"), QStringLiteral("chNFe"), QStringLiteral("Chave da NFe"),
            QStringLiteral("Conteúdo inválido"));
    Gerador.wGrupo(QStringLiteral("/consSitNFe"));
    return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetConsSitNFe::LerXml()
{
    const CamposLeitor c(Leitor);
    try {
        if (!c.grupo(1, QStringLiteral("retConsSitNFe")))
            return false;
        lerTudo();
        return true;
    } catch (const std::exception&) {
        // Fields read before the exception keep their new values, so a false result can leave the
        // object half filled.
        return false;
    }
}

void TRetConsSitNFe::lerTudo()
{
    const CamposLeitor c(Leitor);
    versao = c.atributo(QStringLiteral("versao="));
    tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
    verAplic = c.texto(QStringLiteral("verAplic"));
    nRec = c.texto(QStringLiteral("nRec"));
    cStat = c.inteiro(QStringLiteral("cStat"));
    xMotivo = c.texto(QStringLiteral("xMotivo"));
    cUF = c.inteiro(QStringLiteral("cUF"));
    dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
    chNFe = c.texto(QStringLiteral("chNFe"));

    static const int kComProtocolo[] = { 100, 101, 104, 110, 150, 151, 155, 301, 302, 303 };
    // The status is tested first, so with a code outside the list, such as 217, grupo is not
    // called and the current group stays where it was.
    if (std::find(std::begin(kComProtocolo), std::end(kComProtocolo), cStat) != std::end(kComProtocolo)
        && c.grupo(1, QStringLiteral("protNFe"))) {
        // Taken before the next grupo call narrows the current group to infProt, so the kept text
        // is the whole protNFe.
        XMLprotNFe = Leitor.Grupo();
        if (c.grupo(2, QStringLiteral("infProt"))) {
            protNFe.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
            protNFe.verAplic = c.texto(QStringLiteral("verAplic"));
            protNFe.chNFe = c.texto(QStringLiteral("chNFe"));
            protNFe.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
            protNFe.nProt = c.texto(QStringLiteral("nProt"));
            protNFe.digVal = c.texto(QStringLiteral("digVal"));
            protNFe.cStat = c.inteiro(QStringLiteral("cStat"));
            protNFe.xMotivo = c.texto(QStringLiteral("xMotivo"));
            protNFe.cMsg = c.inteiro(QStringLiteral("cMsg"));
            protNFe.xMsg = c.texto(QStringLiteral("xMsg"));
        }
    }
    // Zero means that the answer brought no cancellation, also when the same object reads a second
    // answer.
    retCancNFe.cStat = 0;
    if ((cStat == 101 || cStat == 151 || cStat == 155) && c.grupo(1, QStringLiteral("infCanc"))) {
        retCancNFe.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        retCancNFe.verAplic = c.texto(QStringLiteral("verAplic"));
        retCancNFe.cStat = c.inteiro(QStringLiteral("cStat"));
        retCancNFe.xMotivo = c.texto(QStringLiteral("xMotivo"));
        retCancNFe.cUF = c.inteiro(QStringLiteral("cUF"));
        retCancNFe.chNFe = c.texto(QStringLiteral("chNFe"));
        retCancNFe.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
        retCancNFe.nProt = c.texto(QStringLiteral("nProt"));
    }
    procEventoNFe.Clear();
    // Asks for the first, second, third occurrence and so on, and stops at the first one missing;
    // an answer without events leaves the list empty.
    for (int k = 1; c.grupo(1, QStringLiteral("procEventoNFe"), k); ++k) {
        TRetEventoNFe& evento = procEventoNFe.New();
        // Each event parses its own text with its own reader, so this Leitor is not moved. The
        // result of LerXml is not looked at, and the event stays listed with its XML.
        evento.Leitor.Arquivo = Leitor.Grupo();
        evento.XML = Leitor.Grupo();
        evento.LerXml();
    }
}

} // namespace pellurix::dfe::nfe
