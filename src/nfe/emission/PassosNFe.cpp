#include "nfe/emission/PassosNFe.h"

#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/AssinaValidaNF.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/GeraXMLNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "shared/logs/EstadoLogs.h"

namespace pellurix::nfe {

QString PassosEmissaoNFe::executar(PassoEmissao passo, EnvioNF& envio)
{
    (void)envio; // the host's own send page
    switch (passo) {
    case PassoEmissao::StatusServico:
        return Status_WebService(m_hospede);
    case PassoEmissao::AlimentaDocumento:
        return Alimenta_DataSet(m_hospede, true);
    case PassoEmissao::GeraXML:
        return Gera_XML_NF(m_hospede, false);
    case PassoEmissao::Assina:
        return Assina_XML(m_hospede);
    case PassoEmissao::ValidaLote:
        return Valida_Lote_ParaEnvio(m_hospede);
    case PassoEmissao::Envia:
        return Envia_NF(m_hospede);
    case PassoEmissao::Imprime:
        return Imprime_NF(m_hospede.envio.chaveTabela, m_hospede.envio.codigoCliente.toLongLong());
    }
    return {};
}

bool Emite_NFe(HospedeEmissaoNFe& hospede, qint64 chaveTabela)
{
    estadoLogs()._iChaveVenda_NFe = int(chaveTabela);
    PassosEmissaoNFe passos(hospede);
    LogGravacaoNFe log(QString(), QString::number(chaveTabela), false);
    return EnviarNFeDFX(hospede.envio, chaveTabela, passos, log);
}

} // namespace pellurix::nfe
