/*
 * Runs the emission steps one at a time for a send page, keeping a host object that carries step
 * state from one step to the next. Around each step the state makes a round trip: the page's
 * labels and memos are read into the host, the step runs, and the host's result is written back to
 * the page. The free function at the end starts the whole chain for a saved NF.
 */
#include "nfe/emission/PassosNFe.h"

#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/AssinaValidaNF.h"
#include "nfe/emission/ConsultaNF.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/GeraXMLNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "shared/data/SqlGenerico.h"
#include "shared/logs/EstadoLogs.h"

namespace pellurix::nfe {

HospedeEmissaoNFe& PassosEmissaoNFe::hospedePara(EnvioNF& envio)
{
    // The host is tied to the page by address, so another EnvioNF gets a fresh host even in the
    // middle of a chain. The page must outlive the host, which is compared with it on the next
    // call.
    if (!m_hospede || &m_hospede->envio != &envio) {
        m_hospede = std::make_unique<HospedeEmissaoNFe>(envio);
        // Copied only at creation: changing dormir later affects the next host, not the current
        // one.
        m_hospede->dormir = dormir;
        m_hospede->filialNF = Consulta_Valor_SQL(
            QStringLiteral("select FILIAL from VEN_BASIC where CHAVE_TABELA = ?"), { envio.chaveTabela.toLongLong() })
                                  .toInt();
    }
    return *m_hospede;
}

namespace {

// The page shows the six steps ("Passo-1" .. "Passo-6") as the host holds them, and the send log in use.
void mostrarNaPagina(const HospedeEmissaoNFe& h, EnvioNF& envio)
{
    // The position in this array is the page's index, so it must keep the same order as the array
    // in lerDaPagina; otherwise a step would come back with another step's memo.
    static const EtapaNFe etapas[] = { EtapaNFe::StatusServico, EtapaNFe::GeraXML, EtapaNFe::Assina, EtapaNFe::Envio,
        EtapaNFe::ConsultaRecibo, EtapaNFe::ConsultaChave };
    for (int i = 0; i < 6; ++i) {
        const QuadroEtapaNFe& q = h.quadros.at(etapas[i]);
        envio.statusPassos[i] = q.rotulo;
        envio.memosPassos[i] = q.memo;
    }
    const EstadoLogs& logs = estadoLogs();
    // With no log name set, the page keeps the path it already had.
    if (!logs.sNomeLogEnvioNFe.isEmpty())
        envio.arquivoLogEnvio = logs.sPastaLogEnvioNFe + logs.sNomeLogEnvioNFe;
}

// The host's step state taken from the page (a step the page reset or a memo it still shows).
void lerDaPagina(HospedeEmissaoNFe& h, const EnvioNF& envio)
{
    static const EtapaNFe etapas[] = { EtapaNFe::StatusServico, EtapaNFe::GeraXML, EtapaNFe::Assina, EtapaNFe::Envio,
        EtapaNFe::ConsultaRecibo, EtapaNFe::ConsultaChave };
    // Steps beyond the page's memo list keep the host's own state.
    for (int i = 0; i < 6 && i < envio.memosPassos.size(); ++i) {
        QuadroEtapaNFe& q = h.quadro(etapas[i]);
        q.memo = envio.memosPassos.at(i);
        q.rotulo = envio.statusPassos.value(i, QStringLiteral("_"));
        // Completion is derived from the label alone, so a page that resets a label to "_" also
        // reopens that step.
        q.concluido = q.rotulo == QLatin1String("CONCLUIDO");
    }
}

} // namespace

QString PassosEmissaoNFe::executar(PassoEmissao passo, EnvioNF& envio)
{
    // A chain starts with the status step (a filling alone, with the filling): both on a new host.
    if (passo == PassoEmissao::StatusServico || passo == PassoEmissao::AlimentaDocumento)
        m_hospede.reset();
    HospedeEmissaoNFe& h = hospedePara(envio);
    // Reading after the reset lets a new host start from what the page shows.
    lerDaPagina(h, envio);
    QString resultado;
    switch (passo) {
    case PassoEmissao::StatusServico:
        resultado = Status_WebService(h);
        break;
    case PassoEmissao::AlimentaDocumento:
        resultado = Alimenta_DataSet(h, true);
        break;
    case PassoEmissao::GeraXML:
        resultado = Gera_XML_NF(h, false);
        break;
    case PassoEmissao::Assina:
        resultado = Assina_XML(h);
        break;
    case PassoEmissao::ValidaLote:
        resultado = Valida_Lote_ParaEnvio(h);
        break;
    case PassoEmissao::Envia:
        resultado = Envia_NF(h);
        break;
    case PassoEmissao::Imprime:
        // Printing takes its input from the page, not from the host.
        resultado = Imprime_NF(envio.chaveTabela, envio.codigoCliente.toLongLong(), envio.politica);
        break;
    case PassoEmissao::ConsultaRecibo:
        resultado = Consulta_PeloNr_Recibo(h);
        break;
    case PassoEmissao::ConsultaChave:
        resultado = Consulta_NF(h, envio.chaveAcesso, envio.status, QString());
        break;
    }
    // Reached only when the step returns; if it throws, the page keeps its earlier labels and
    // memos.
    mostrarNaPagina(h, envio);
    return resultado;
}

bool Emite_NFe(EnvioNF& envio, qint64 chaveTabela, PassosEmissaoNFe& passos)
{
    // The key goes into the shared log state before the log object is created and the chain
    // starts.
    estadoLogs()._iChaveVenda_NFe = int(chaveTabela);
    LogGravacaoNFe log(QString(), QString::number(chaveTabela), false);
    return EnviarNFeDFX(envio, chaveTabela, passos, log);
}

} // namespace pellurix::nfe
