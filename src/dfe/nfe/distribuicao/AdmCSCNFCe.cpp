/*
 * Writes the request that administers a branch's NFC-e security codes (CSC) and reads the
 * authority's answer. The request goes through the shared XML writer, whose alert list decides the
 * result; the answer is read from Leitor, which must already hold the XML. Both methods report
 * trouble as false.
 */
#include "dfe/nfe/distribuicao/AdmCSCNFCe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/leitura/CamposLeitor.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

namespace pellurix::dfe::nfe {

bool TAdmCSCNFCe::GerarXML()
{
    using C = TTipoCampoXML;
    // Text and alerts are cleared first, so a second call neither appends to the old XML nor fails
    // on old alerts.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    Gerador.wGrupo(QStringLiteral("admCscNFCe xmlns=\"%1\" versao=\"%2\"").arg(kNameSpaceNFe, Versao));
    Gerador.wCampo(C::tcTexto, QStringLiteral("AP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
        QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(C::tcTexto, QStringLiteral("AP04"), QStringLiteral("indOp"), 1, 1, 1, IndOperacaoToStr(indOp),
        QStringLiteral("Indicador de Operação"));
    Gerador.wCampo(C::tcTexto, QStringLiteral("AP05"), QStringLiteral("raizCNPJ"), 8, 8, 1, raizCNPJ,
        QStringLiteral("Raiz do CNPJ"));
    // Only a revocation has to say which code it means; the other operations send no dadosCsc
    // group. An idCsc of 1 is written as "000001".
    if (indOp == TdfxIndOp::ioRevogaCSC) {
        Gerador.wGrupo(QStringLiteral("dadosCsc"));
        Gerador.wCampo(C::tcTexto, QStringLiteral("AP07"), QStringLiteral("idCsc"), 6, 6, 1,
            QString::number(idCsc).rightJustified(6, QLatin1Char('0')), QStringLiteral("Identificador do CSC"));
        Gerador.wCampo(C::tcTexto, QStringLiteral("AP08"), QStringLiteral("codigoCsc"), 16, 16, 1, codigoCsc,
            QStringLiteral("Código do CSC"));
        Gerador.wGrupo(QStringLiteral("/dadosCsc"));
    }
    Gerador.wGrupo(QStringLiteral("/admCscNFCe"));
    // The XML is written to the end even when a field raises an alert; false tells the caller not
    // to rely on it.
    return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetAdmCSCNFCe::LerXml()
{
    const CamposLeitor c(Leitor);
    try {
        if (!c.grupo(1, QStringLiteral("retAdmCscNFCe")))
            return false;
        versao = c.atributo(QStringLiteral("versao="));
        tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        indOp = c.codigo(QStringLiteral("indOp"), StrToIndOperacao);
        cStat = c.inteiro(QStringLiteral("cStat"));
        xMotivo = c.texto(QStringLiteral("xMotivo"));
        int k = 1;
        // Groups are numbered from 1, and k moves on only after a group was found.
        for (; c.grupo(2, QStringLiteral("dadosCsc"), k); ++k) {
            TRetdadosCscCollectionItem& d = dadosCsc.New();
            d.idCsc = c.inteiro(QStringLiteral("idCsc"));
            d.codigoCsc = c.texto(QStringLiteral("codigoCsc"));
        }
        // k still at 1 means the answer brought no code: one blank item is added, so after success
        // dadosCsc has at least one element.
        if (k == 1)
            dadosCsc.New();
        return true;
    } catch (const std::exception&) {
        // Fields read before the failure keep their new values, so the object is not to be used
        // after false.
        return false;
    }
}

} // namespace pellurix::dfe::nfe
