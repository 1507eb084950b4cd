#pragma once

#include "dfe/core/tabelas/EventosDFe.h"

#include <QString>
#include <cstdint>

// The code tables that belong to NF-e and NFC-e alone (the shared ones are in dfe/core/tabelas): each
// enumeration with the code its element carries. None of the conversions fails: an unknown code reads as
// the table's first value with `ok` false (the last matching entry wins), and a value outside a table
// writes as the empty text, which leaves an optional element out.
namespace pellurix::dfe::nfe {

// The namespace of the published NF-e schemas.
inline const QString kNameSpaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

enum class TdfxVersaoDF : uint8_t { ve200, ve300, ve310, ve400 };
enum class TdfxModeloDF : uint8_t { moNFe, moNFCe };
enum class TdfxVersaoQrCode : uint8_t { veqr000, veqr100, veqr200 };
// A DANFC-e setting: where the payments are printed (no code).
enum class TdfxInformacoesDePagamento : uint8_t { eipNunca, eipAdicionais, eipQuadro };
enum class TdfxFinalidadeNFe : uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum class TdfxIndIntermed : uint8_t { iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador };
enum class TdfxIndicadorEscala : uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
enum class TdfxModalidadeFrete : uint8_t {
    mfContaEmitente,
    mfContaDestinatario,
    mfContaTerceiros,
    mfProprioRemetente,
    mfProprioDestinatario,
    mfSemFrete
};
enum class TdfxTipoAto : uint8_t { taNenhum, ta08, ta10, ta12, ta14, ta15 };
enum class TdfxIndImport : uint8_t { iiNacional, iiImportado };
enum class TdfxTipoOperacaoVeic : uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum class TdfxCondicaoVeiculo : uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum class TdfxTipoArma : uint8_t { taUsoPermitido, taUsoRestrito };
enum class TdfxTipoAutorizacao : uint8_t { taNaoPermite, taPermite };
enum class TdfxMotRedAdRem : uint8_t { motTranspColetivo, motOutros };

// The schema that validates a document or message.
enum class TSchemaNFe : uint8_t {
    schErro,
    schNfe,
    schcancNFe,
    schInutNFe,
    schEnvCCe,
    schEnvEventoCancNFe,
    schEnvConfRecebto,
    schEnvEPEC,
    schconsReciNFe,
    schconsSitNFe,
    schconsStatServ,
    schconsCad,
    schenvEvento,
    schconsNFeDest,
    schdownloadNFe,
    schretEnviNFe,
    schadmCscNFCe,
    schdistDFeInt,
    scheventoEPEC,
    schCancSubst,
    schPedProrrog1,
    schPedProrrog2,
    schCanPedProrrog1,
    schCanPedProrrog2,
    schManifDestConfirmacao,
    schManifDestCiencia,
    schManifDestDesconhecimento,
    schManifDestOperNaoRealizada,
    schCompEntrega,
    schCancCompEntrega,
    schAtorInteressadoNFe
};

// The web-service layouts of the component; the last three are addresses of the services table, not services.
enum class TLayOut : uint8_t {
    LayNfeRecepcao,
    LayNfeRetRecepcao,
    LayNfeCancelamento,
    LayNfeInutilizacao,
    LayNfeConsulta,
    LayNfeStatusServico,
    LayNfeCadastro,
    LayNFeCCe,
    LayNFeEvento,
    LayNFeEventoAN,
    LayNFeConsNFeDest,
    LayNFeDownloadNFe,
    LayNfeAutorizacao,
    LayNfeRetAutorizacao,
    LayAdministrarCSCNFCe,
    LayDistDFeInt,
    LayNFCeEPEC,
    LayNFeURLQRCode,
    LayURLConsultaNFe,
    LayURLConsultaNFCe
};

QString VersaoDFToStr(TdfxVersaoDF v);
double VersaoDFToDbl(TdfxVersaoDF v);
// Below 3 ve200, below 3.1 ve300, below 4 ve310, else ve400; `ok` is always set.
TdfxVersaoDF DblToVersaoDF(bool& ok, double versao);

QString ModeloDFToStr(TdfxModeloDF v);
TdfxModeloDF StrToModeloDF(bool& ok, const QString& s);
// "NFCe" or "NFe", for file and folder names.
QString ModeloDFToPrefixo(TdfxModeloDF v);

QString VersaoQrCodeToStr(TdfxVersaoQrCode v);
double VersaoQrCodeToDbl(TdfxVersaoQrCode v);

QString FinNFeToStr(TdfxFinalidadeNFe v);
TdfxFinalidadeNFe StrToFinNFe(bool& ok, const QString& s);
QString IndIntermedToStr(TdfxIndIntermed v);
TdfxIndIntermed StrToIndIntermed(bool& ok, const QString& s);
QString indEscalaToStr(TdfxIndicadorEscala v);
TdfxIndicadorEscala StrToindEscala(bool& ok, const QString& s);
QString modFreteToStr(TdfxModalidadeFrete v);
TdfxModalidadeFrete StrToModFrete(bool& ok, const QString& s);
QString tpAtoToStr(TdfxTipoAto v);
TdfxTipoAto StrTotpAto(bool& ok, const QString& s);
QString indImportToStr(TdfxIndImport v);
TdfxIndImport StrToindImport(bool& ok, const QString& s);
QString tpOpToStr(TdfxTipoOperacaoVeic v);
TdfxTipoOperacaoVeic StrTotpOp(bool& ok, const QString& s);
QString condVeicToStr(TdfxCondicaoVeiculo v);
TdfxCondicaoVeiculo StrTocondVeic(bool& ok, const QString& s);
QString tpArmaToStr(TdfxTipoArma v);
TdfxTipoArma StrTotpArma(bool& ok, const QString& s);
QString tpAutorizacaoToStr(TdfxTipoAutorizacao v);
TdfxTipoAutorizacao StrTotpAutorizacao(bool& ok, const QString& s);
QString motRedAdRemToStr(TdfxMotRedAdRem v);
TdfxMotRedAdRem StrTomotRedAdRem(bool& ok, const QString& s);

// The name under which the services table lists the layout; empty for the three address keys.
QString LayOutToServico(TLayOut v);
// "RecepcaoEvento" names three layouts; the last of them (the national environment's) wins.
TLayOut ServicoToLayOut(bool& ok, const QString& servico);
TSchemaNFe LayOutToSchema(TLayOut v);
// The value's name without "sch" ("Nfe", "envEvento").
QString SchemaNFeToStr(TSchemaNFe v);
// The prefix of an event's schema file ("e110111"); empty for the schemas that are no event.
QString SchemaEventoToStr(TSchemaNFe v);

// The DF-e event type of an NF-e event code; "110112" is the cancellation by substitution. Registered
// under "NFe" for the DF-e event routines.
TdfxTpEvento StrToTpEventoNFe(bool& ok, const QString& codigo);

} // namespace pellurix::dfe::nfe
