#include "dfe/nfse/escrita/NFSeW_ISSNet204.h"

#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"

namespace pellurix::dfe::nfse {

void TNFSeW_ISSNet204::Configuracao()
{
    TNFSeW_ABRASFv2::Configuracao();
    FormatoAliq = TDfxTipoCampo::txDec2;
    NrOcorrCodigoNbs = 0;
    NrOcorrInformacoesComplementares = 0;
    NrOcorrDiscriminacao_1 = -1;
    NrOcorrDiscriminacao_2 = 1;
    NrOcorrCodigoMunic_1 = -1;
    NrOcorrCodigoMunic_2 = 1;
    NrOcorrCodigoPaisTomador = -1;
    NrOcorrCodigoPaisServico = -1;
    TagTomador = QStringLiteral("TomadorServico");
}

bool TNFSeW_ISSNet204::GerarXml()
{
    // A foreign taker makes the service's country required; the Simples Nacional switches come from the
    // municipality's parameters. Set on every note, so one note's taker does not leak into the next.
    const TEndereco& endereco = NFSe->Tomador.Endereco;
    const bool estrangeiro = endereco.CodigoMunicipio.trimmed() == QLatin1String("9999999")
        || endereco.UF.trimmed().compare(QLatin1String("EX"), Qt::CaseInsensitive) == 0;
    NrOcorrCodigoPaisServico = estrangeiro ? 1 : -1;
    const bool simples
        = NFSe->OptanteSimplesNacional == snSim || NFSe->RegimeEspecialTributacao == retMicroempresarioIndividual;
    const TDfxNFSeXConfigParams& params = Provider().GetConfigGeral().Params;
    NrOcorrAliquota = simples && params.TemParametro(QStringLiteral("TagAliquotaObrigSN")) ? 1 : 0;
    NrOcorrValorIss = simples && params.TemParametro(QStringLiteral("TagValorISSObrigSN")) ? 1 : 0;
    return TNFSeW_ABRASFv2::GerarXml();
}

} // namespace pellurix::dfe::nfse
