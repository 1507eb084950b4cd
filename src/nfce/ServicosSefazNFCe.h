#pragma once

#include <QString>
#include <functional>

// The tax authority's services the NFC-e consultation, cancellation, voiding and contingency routines call,
// as one set: the settings object's one-call services (each prepares and frees its own component). Tests
// may put a set of their own in place (a failing connection), restored afterwards.
namespace pellurix {

struct ServicosSefazNFCe {
    // TConfigNFE_DFX::ConsultarNFeDFX
    std::function<QString(
        const QString& chave, const QString& recibo, const QString& cnpj, const QString& arquivoXml, QString& resposta)>
        consultar;
    // TConfigNFE_DFX::ConsultarXMLNFCe
    std::function<QString(const QString& arquivoXml, const QString& cnpj, QString& resposta)> consultarXML;
    // TConfigNFE_DFX::CancelarNFeDFX
    std::function<QString(const QString& lote, const QString& chave, const QString& protocolo,
        const QString& justificativa, const QString& cnpj, const QString& modelo, QString& resposta)>
        cancelar;
    // TConfigNFE_DFX::InutilizarNumeracaoDFX
    std::function<QString(const QString& ano, const QString& justificativa, const QString& serie,
        const QString& numeroInicial, const QString& numeroFinal, const QString& modelo, const QString& cnpj,
        QString& resposta)>
        inutilizar;
};

// The set in use; the settings object's unless a test put another.
const ServicosSefazNFCe& servicosSefazNFCe();
// Puts a set in place (an empty one: the settings object's again).
void definirServicosSefazNFCe(ServicosSefazNFCe servicos);
// The settings object's set (for a test that wraps it).
ServicosSefazNFCe servicosSefazNFCePadrao();

} // namespace pellurix
