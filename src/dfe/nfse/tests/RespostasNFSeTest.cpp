/*
 * Checks two rules that the service responses in TWebServices share: a response with an error
 * never counts as successful, and Clear() wipes the previous call's result. Both tests walk the
 * same list of responses through their common base type. The second one then checks the fields
 * that belong to particular responses, whose defaults are not always zero or empty.
 */
#include "dfe/nfse/webservice/WebServicesNFSe.h"

#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

// The pointers lead into ws and are valid only while it lives. A response missing from this list
// is skipped by the shared checks of both tests.
std::vector<TNFSeWebserviceResponse*> respostasDe(TWebServices& ws)
{
    return { &ws.Gerar, &ws.Emite, &ws.ConsultaSituacao, &ws.ConsultaLoteRps, &ws.ConsultaNFSeporRps, &ws.ConsultaNFSe,
        &ws.ConsultaLinkNFSe, &ws.CancelaNFSe, &ws.SubstituiNFSe, &ws.GerarToken, &ws.EnviarEvento, &ws.ConsultarEvento,
        &ws.ConsultarDFe, &ws.ConsultarParam, &ws.ConsultarSeqRps };
}

TEST(RespostasNFSe, ComErroNuncaSucesso)
{
    TWebServices ws;
    for (TNFSeWebserviceResponse* resposta : respostasDe(ws)) {
        resposta->SetSucesso(true);
        EXPECT_TRUE(resposta->Sucesso());
        resposta->Alertas.New().Codigo = QStringLiteral("A1");
        EXPECT_TRUE(resposta->Sucesso()) << "um alerta não muda o resultado";
        // The error is added after success was set, and success is set again afterwards, so the
        // rule is checked in both orders.
        TNFSeEventoCollectionItem& erro = resposta->Erros.New();
        erro.Codigo = QStringLiteral("L000");
        EXPECT_FALSE(resposta->Sucesso());
        resposta->SetSucesso(true);
        EXPECT_FALSE(resposta->Sucesso()) << "sucesso marcado depois de um erro";
    }
}

TEST(RespostasNFSe, ClearNaoDeixaResultadoAnterior)
{
    TWebServices ws;
    for (TNFSeWebserviceResponse* resposta : respostasDe(ws)) {
        resposta->Erros.New();
        resposta->Alertas.New();
        resposta->Resumos.New().NumeroNota = QStringLiteral("45");
        resposta->DataCanc = QDateTime(QDate(2026, 12, 11), QTime(9, 0));
        resposta->Data = resposta->DataCanc;
        resposta->SetXmlRetorno(QStringLiteral("<a/>"));
        resposta->SetSucesso(true);
    }
    // These values differ from the defaults expected below; otherwise the checks would pass even
    // if Clear() did nothing.
    ws.Emite.ModoEnvio = meLoteSincrono;
    ws.Emite.MaxRps = 50;
    ws.ConsultaNFSe.Metodo = tmConsultarNFSePorFaixa;
    ws.ConsultaNFSe.InfConsultaNFSe.Pagina = 3;
    ws.ConsultaNFSe.InfConsultaNFSe.DataInicial = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    ws.ConsultaLinkNFSe.InfConsultaLinkNFSe.Pagina = 2;
    ws.CancelaNFSe.InfCancelamento->NumeroNFSe = QStringLiteral("45");
    ws.CancelaNFSe.RetCancelamento->DataHora = QDateTime(QDate(2026, 12, 11), QTime(9, 0));
    ws.CancelaNFSe.RetCancelamento->Pedido.CodigoCancelamento = QStringLiteral("2");
    ws.SubstituiNFSe.InfCancelamento->NumeroNFSe = QStringLiteral("45");
    ws.ConsultarParam.Parametros << QStringLiteral("x");
    ws.ConsultarDFe.NSU = 7;

    // One call on the container has to reset the responses and the request data they carry.
    ws.Clear();
    for (TNFSeWebserviceResponse* resposta : respostasDe(ws)) {
        EXPECT_TRUE(resposta->Erros.isEmpty());
        EXPECT_TRUE(resposta->Alertas.isEmpty());
        EXPECT_TRUE(resposta->Resumos.isEmpty());
        EXPECT_FALSE(resposta->DataCanc.isValid());
        EXPECT_FALSE(resposta->Data.isValid());
        EXPECT_TRUE(resposta->XmlRetorno().isEmpty());
        EXPECT_FALSE(resposta->Sucesso());
    }
    EXPECT_EQ(ws.Emite.ModoEnvio, meLoteAssincrono);
    EXPECT_EQ(ws.Emite.MaxRps, 0);
    EXPECT_EQ(ws.ConsultaNFSe.Metodo, tmConsultarNFSe);
    // The two page counters restart differently: 3 goes back to 1 here, while the link query's 2
    // goes back to 0.
    EXPECT_EQ(ws.ConsultaNFSe.InfConsultaNFSe.Pagina, 1);
    EXPECT_FALSE(ws.ConsultaNFSe.InfConsultaNFSe.DataInicial.isValid());
    EXPECT_EQ(ws.ConsultaLinkNFSe.Metodo, tmConsultarLinkNFSe);
    EXPECT_EQ(ws.ConsultaLinkNFSe.InfConsultaLinkNFSe.Pagina, 0);
    // The cast gives both entries the same pointer type, which the braced list needs in order to
    // be deduced.
    for (TNFSeCancelaNFSeResponse* cancelamento :
        { &ws.CancelaNFSe, static_cast<TNFSeCancelaNFSeResponse*>(&ws.SubstituiNFSe) }) {
        // Clear() has to leave both objects in place, empty but not null. The assertion stops the
        // test before a null pointer is dereferenced below.
        ASSERT_TRUE(cancelamento->InfCancelamento && cancelamento->RetCancelamento);
        EXPECT_TRUE(cancelamento->InfCancelamento->NumeroNFSe.isEmpty());
        EXPECT_FALSE(cancelamento->RetCancelamento->DataHora.isValid());
        EXPECT_TRUE(cancelamento->RetCancelamento->Pedido.CodigoCancelamento.isEmpty());
    }
    EXPECT_TRUE(ws.ConsultarParam.Parametros.isEmpty());
    EXPECT_EQ(ws.ConsultarParam.tpParamMunic, pmConvenio);
    // The cleared value is -1, not 0, so a leftover 7 and a plain zero would both fail.
    EXPECT_EQ(ws.ConsultarDFe.NSU, -1);
    EXPECT_EQ(ws.ConsultarEvento.tpEvento, 16);
}

} // namespace
} // namespace pellurix::dfe::nfse
