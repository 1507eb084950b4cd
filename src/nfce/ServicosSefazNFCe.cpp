/*
 * Keeps one replaceable set of tax authority calls for the whole process: callers read it through
 * servicosSefazNFCe(), and definirServicosSefazNFCe() swaps it. The default set only forwards to
 * TConfigNFE_DFX, passing `resposta` by reference.
 */
#include "nfce/ServicosSefazNFCe.h"

#include "config/ConfigNFE_DFX.h"

namespace pellurix {

namespace {

ServicosSefazNFCe& emUso()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and shows a later replacement.
    static ServicosSefazNFCe s = servicosSefazNFCePadrao();
    return s;
}

} // namespace

ServicosSefazNFCe servicosSefazNFCePadrao()
{
    ServicosSefazNFCe s;
    s.consultar
        = [](const QString& chave, const QString& recibo, const QString& cnpj, const QString& arquivo,
              QString& resposta) { return TConfigNFE_DFX::ConsultarNFeDFX(chave, recibo, cnpj, arquivo, resposta); };
    s.consultarXML = [](const QString& arquivo, const QString& cnpj, QString& resposta) {
        return TConfigNFE_DFX::ConsultarXMLNFCe(arquivo, cnpj, resposta);
    };
    s.cancelar = [](const QString& lote, const QString& chave, const QString& protocolo, const QString& justificativa,
                     const QString& cnpj, const QString& modelo, QString& resposta) {
        return TConfigNFE_DFX::CancelarNFeDFX(lote, chave, protocolo, justificativa, 0, cnpj, modelo, resposta);
    };
    s.inutilizar = [](const QString& ano, const QString& justificativa, const QString& serie, const QString& inicial,
                       const QString& final_, const QString& modelo, const QString& cnpj, QString& resposta) {
        return TConfigNFE_DFX::InutilizarNumeracaoDFX(
            ano, justificativa, serie, inicial, final_, modelo, cnpj, resposta);
    };
    return s;
}

const ServicosSefazNFCe& servicosSefazNFCe()
{
    return emUso();
}

void definirServicosSefazNFCe(ServicosSefazNFCe servicos)
{
    // Only `consultar` tells an empty set from a filled one: a set that has it is taken whole, and
    // calling a member left empty in it throws std::bad_function_call.
    emUso() = servicos.consultar ? std::move(servicos) : servicosSefazNFCePadrao();
}

} // namespace pellurix
