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
    if (!m_hospede || &m_hospede->envio != &envio) {
        m_hospede = std::make_unique<HospedeEmissaoNFe>(envio);
        m_hospede->dormir = dormir;
        m_hospede->filialNF
            = Consulta_Valor_SQL(QStringLiteral("select FILIAL from VEN_BASIC where CHAVE_TABELA = ?"), { envio.chaveTabela.toLongLong() })
                  .toInt();
    }
    return *m_hospede;
}

QString PassosEmissaoNFe::executar(PassoEmissao passo, EnvioNF& envio)
{
    if (passo == PassoEmissao::StatusServico)
        m_hospede.reset();
    HospedeEmissaoNFe& h = hospedePara(envio);
    const QString resposta = executarNo(h, passo, envio);
    // The send page shows the six step panels as the host left them.
    for (const auto& [etapa, quadro] : h.quadros) {
        const int i = int(etapa);
        if (i >= 0 && i < envio.statusPassos.size()) {
            envio.statusPassos[i] = quadro.concluido ? QStringLiteral("CONCLUIDO") : quadro.rotulo;
            envio.memosPassos[i] = quadro.memo;
        }
    }
    return resposta;
}

QString PassosEmissaoNFe::executarNo(HospedeEmissaoNFe& h, PassoEmissao passo, EnvioNF& envio)
{
    switch (passo) {
    case PassoEmissao::StatusServico:
        return Status_WebService(h);
    case PassoEmissao::AlimentaDocumento:
        return Alimenta_DataSet(h, true);
    case PassoEmissao::GeraXML:
        return Gera_XML_NF(h, false);
    case PassoEmissao::Assina:
        return Assina_XML(h);
    case PassoEmissao::ValidaLote:
        return Valida_Lote_ParaEnvio(h);
    case PassoEmissao::Envia:
        return Envia_NF(h);
    case PassoEmissao::Imprime:
        return Imprime_NF(envio.chaveTabela, envio.codigoCliente.toLongLong());
    case PassoEmissao::ConsultaRecibo:
        return Consulta_PeloNr_Recibo(h);
    case PassoEmissao::ConsultaChave:
        return Consulta_NF(h, envio.chaveAcesso, envio.status, QString());
    }
    return {};
}

bool Emite_NFe(EnvioNF& envio, qint64 chaveTabela, PassosEmissaoNFe& passos)
{
    estadoLogs()._iChaveVenda_NFe = int(chaveTabela);
    LogGravacaoNFe log(QString(), QString::number(chaveTabela), false);
    return EnviarNFeDFX(envio, chaveTabela, passos, log);
}

} // namespace pellurix::nfe
