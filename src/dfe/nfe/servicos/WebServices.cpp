/*
 * Builds the service objects of one component and runs the two operations that need more than a
 * single call to one of them. Envia sends a batch and, when the answer leaves a receipt to follow,
 * passes the receipt number on to the query. Inutiliza checks the taxpayer's document before it
 * fills the voiding service and runs it. In both, a service that reports failure has its Msg
 * handed to the component's GerarException.
 */
#include "dfe/nfe/servicos/WebServices.h"

#include "dfe/core/texto/Auxiliar.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"

namespace pellurix::dfe::nfe {

TWebServices::TWebServices(TDfxNFe& componente, TNotasFiscais& notas, TEventoNFe& eventos)
    : StatusServico(componente)
    , Enviar(componente, notas)
    , Retorno(componente, notas)
    , Recibo(componente)
    , Consulta(componente, notas)
    , Inutilizacao(componente)
    , ConsultaCadastro(componente)
    , EnvEvento(componente, eventos)
    , AdministrarCSCNFCe(componente)
    , DistribuicaoDFe(componente)
    , EnvioWebService(componente)
    , m_componente(componente)
{
}

bool TWebServices::Envia(const QString& lote, bool sincrono, bool zipado)
{
    // Both services are long-lived members, so results of the previous batch, such as the receipt
    // or cStat, must go before the new parameters are set.
    Enviar.Clear();
    Retorno.Clear();
    Enviar.Lote = lote;
    Enviar.Sincrono = sincrono;
    Enviar.Zipado = zipado;
    if (!Enviar.Executar())
        m_componente.GerarException(Enviar.Msg);
    // The flag the batch went with decides: an NFC-e always goes synchronously and its answer already
    // carries the protocol, so there is no receipt to query.
    if (Enviar.Sincrono && (Enviar.Recibo.isEmpty() || Enviar.cStat != 103))
        return true;
    // Reached by an asynchronous batch, and also by a synchronous one answered with 103 and a
    // receipt number.
    Retorno.Recibo = Enviar.Recibo;
    if (!Retorno.Executar())
        m_componente.GerarException(Retorno.Msg);
    return true;
}

void TWebServices::Inutiliza(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
    int numeroInicial, int numeroFinal)
{
    const QString documento = DocumentoSemMascara(cnpj);
    // The length after removal of the mask chooses the check: 14 characters are tested as a CNPJ,
    // 11 or fewer, even none, as a CPF.
    const bool valido
        = documento.size() > 11 ? dfxAuxiliar::ValidarCNPJ(documento) : dfxAuxiliar::ValidarCPF(documento);
    // Thrown before any field of Inutilizacao is touched, so a bad document leaves the earlier
    // request data as they were.
    if (!valido)
        throw EDfxNFeException(QStringLiteral("CNPJ: ") + documento + QStringLiteral(", inválido."));
    Inutilizacao.CNPJ = documento;
    Inutilizacao.Modelo = modelo;
    Inutilizacao.Serie = serie;
    Inutilizacao.Ano = ano;
    Inutilizacao.NumeroInicial = numeroInicial;
    Inutilizacao.NumeroFinal = numeroFinal;
    Inutilizacao.SetJustificativa(justificativa);
    if (!Inutilizacao.Executar())
        m_componente.GerarException(Inutilizacao.Msg);
}

} // namespace pellurix::dfe::nfe
