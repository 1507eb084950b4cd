#pragma once

#include <QString>
#include <cstdint>

// Event types of every DF-e family. Several codes stand twice: the families share them, and each
// document type's converter (registered below) decides which value a code reads as.
namespace pellurix::dfe {

enum class TdfxTpEvento : uint8_t {
    teNaoMapeado,
    teCCe,
    teCancelamento,
    teManifDestConfirmacao,
    teManifDestCiencia,
    teManifDestDesconhecimento,
    teManifDestOperNaoRealizada,
    teEncerramento,
    teEPEC,
    teInclusaoCondutor,
    teMultiModal,
    teRegistroPassagem,
    teRegistroPassagemBRId,
    teEPECNFe,
    teRegistroCTe,
    teRegistroPassagemNFeCancelado,
    teRegistroPassagemNFeRFID,
    teCTeCancelado,
    teMDFeCancelado,
    teVistoriaSuframa,
    tePedProrrog1,
    tePedProrrog2,
    teCanPedProrrog1,
    teCanPedProrrog2,
    teEventoFiscoPP1,
    teEventoFiscoPP2,
    teEventoFiscoCPP1,
    teEventoFiscoCPP2,
    teRegistroPassagemNFe,
    teConfInternalizacao,
    teCTeAutorizado,
    teMDFeAutorizado,
    tePrestDesacordo,
    teGTV,
    teMDFeAutorizado2,
    teNaoEmbarque,
    teMDFeCancelado2,
    teMDFeAutorizadoComCTe,
    teRegPasNfeProMDFe,
    teRegPasNfeProMDFeCte,
    teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe,
    teAverbacaoExportacao,
    teAutCteComplementar,
    teCancCteComplementar,
    teCTeSubstituicao,
    teCTeAnulacao,
    teLiberacaoEPEC,
    teLiberacaoPrazoCanc,
    teAutorizadoRedespacho,
    teAutorizadoRedespIntermed,
    teAutorizadoSubcontratacao,
    teAutorizadoServMultimodal,
    teCancelamentoPorSubstituicao,
    teAlteracaoPoltrona,
    // Values 55 to 61 have no short name; they are named by their code.
    te110180,
    te110181,
    te110115Outro,
    te240140Outro,
    te240150Outro,
    te240170Outro,
    te110116Outro,
    teExcessoBagagem,
    teEncerramentoFisco,
    teComprEntregaNFe,
    teCancComprEntregaNFe,
    teAtorInteressadoNFe,
    teComprEntregaCTe,
    teCancComprEntregaCTe,
    te110117Outro,
    te110118,
    teCancPrestDesacordo,
    teInsucessoEntregaCTe,
    teCancInsucessoEntregaCTe
};

// The six-digit event code ("-99999" for teNaoMapeado).
QString TpEventoToStr(TdfxTpEvento v);
// The short name used in the folders of events; empty for the values that have none.
QString TpEventoToNome(TdfxTpEvento v);

// A document type's converter from event codes to event types.
using TStrToTpEventoDFeFunc = TdfxTpEvento (*)(bool& ok, const QString& codigo);

// The first registration of a document type (compared in upper case) stays; later ones are ignored.
void RegistrarStrToTpEventoDFe(TStrToTpEventoDFeFunc conversor, const QString& tipoDocumento);
// Through the converter registered for the type; with none, teNaoMapeado and `ok` left as the caller set it.
TdfxTpEvento StrToTpEventoDFe(bool& ok, const QString& codigo, const QString& tipoDocumento);

} // namespace pellurix::dfe
