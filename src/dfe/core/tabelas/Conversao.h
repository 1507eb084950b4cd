#pragma once

#include "dfe/core/tabelas/Enumerados.h"

#include <QString>

// Conversions between the coded fields of the fiscal layouts and their enumerations. None fails: a code
// that is not in a table reads as the table's first value with `ok` false, and a value that is not in a
// table writes as the empty text. Codes are compared without regard to letter case.
namespace pellurix::dfe {

QString IndpagToStr(TdfxIndPag v);
TdfxIndPag StrToIndpag(bool& ok, const QString& s);
QString TpImpToStr(TdfxTipoImpressao v);
TdfxTipoImpressao StrToTpImp(bool& ok, const QString& s);
QString TpEmisToStr(TdfxTipoEmissao v);
TdfxTipoEmissao StrToTpEmis(bool& ok, const QString& s);
QString TpAmbToStr(TdfxTipoAmbiente v);
TdfxTipoAmbiente StrToTpAmb(bool& ok, const QString& s);
QString procEmiToStr(TdfxProcEmi v);
TdfxProcEmi StrToprocEmi(bool& ok, const QString& s);
QString OrigToStr(TdfxOrig v);
TdfxOrig StrToOrig(bool& ok, const QString& s);
QString CSOSNIcmsToStr(TdfxCSOSN v);
TdfxCSOSN StrToCSOSNIcms(bool& ok, const QString& s);
// Writing and reading use different lists: the partition, repasse and other-state variants are written
// with the plain code ("10", "90", "41", "60") but read only from their own codes ("10part", "91" ...).
QString CSTICMSToStr(TdfxCSTICMS v);
TdfxCSTICMS StrToCSTICMS(bool& ok, const QString& s);
QString ModBCToStr(TdfxModBC v);
TdfxModBC StrToModBC(bool& ok, const QString& s);
QString ModBCSTToStr(TdfxModBCST v);
TdfxModBCST StrToModBCST(bool& ok, const QString& s);
QString MotDesICMSToStr(TdfxMotDesICMS v);
TdfxMotDesICMS StrToMotDesICMS(bool& ok, const QString& s);
QString CSTIPIToStr(TdfxCSTIPI v);
TdfxCSTIPI StrToCSTIPI(bool& ok, const QString& s);
QString CSTPISToStr(TdfxCSTPIS v);
TdfxCSTPIS StrToCSTPIS(bool& ok, const QString& s);
QString CSTCOFINSToStr(TdfxCSTCOFINS v);
TdfxCSTCOFINS StrToCSTCOFINS(bool& ok, const QString& s);
QString IndProcToStr(TdfxIndProc v);
TdfxIndProc StrToIndProc(bool& ok, const QString& s);
QString CRTToStr(TdfxCRT v);
TdfxCRT StrToCRT(bool& ok, const QString& s);
QString indTotToStr(TdfxIndTot v);
TdfxIndTot StrToindTot(bool& ok, const QString& s);
QString ECFModRefToStr(TdfxModRefECF v);
TdfxModRefECF StrToECFModRef(bool& ok, const QString& s);
QString ISSQNcSitTribToStr(TdfxCSitTrib v);
TdfxCSitTrib StrToISSQNcSitTrib(bool& ok, const QString& s);
QString DestinoOperacaoToStr(TdfxIdDest v);
TdfxIdDest StrToDestinoOperacao(bool& ok, const QString& s);
QString ConsumidorFinalToStr(TdfxIndFinal v);
TdfxIndFinal StrToConsumidorFinal(bool& ok, const QString& s);
QString PresencaCompradorToStr(TdfxIndPres v);
TdfxIndPres StrToPresencaComprador(bool& ok, const QString& s);
QString FormaPagamentoToStr(TdfxTPag v);
TdfxTPag StrToFormaPagamento(bool& ok, const QString& s);
QString BandeiraCartaoToStr(TdfxTBand v);
TdfxTBand StrToBandeiraCartao(bool& ok, const QString& s);
QString RegTribISSQNToStr(TdfxCRegTrib v);
TdfxCRegTrib StrToRegTribISSQN(bool& ok, const QString& s);
QString indIEDestToStr(TdfxIndIEDest v);
TdfxIndIEDest StrToindIEDest(bool& ok, const QString& s);
QString TipoViaTranspToStr(TdfxTpViaTransp v);
TdfxTpViaTransp StrToTipoViaTransp(bool& ok, const QString& s);
QString TipoIntermedioToStr(TdfxTpIntermedio v);
TdfxTpIntermedio StrToTipoIntermedio(bool& ok, const QString& s);
QString indISSToStr(TdfxIndISS v);
TdfxIndISS StrToindISS(bool& ok, const QString& s);
QString indIncentivoToStr(TdfxIndIncentivo v);
TdfxIndIncentivo StrToindIncentivo(bool& ok, const QString& s);
QString TipoAutorToStr(TdfxTpAutor v);
TdfxTpAutor StrToTipoAutor(bool& ok, const QString& s);
QString IndOperacaoToStr(TdfxIndOp v);
TdfxIndOp StrToIndOperacao(bool& ok, const QString& s);
TdfxCSitNFe StrToSituacaoDFe(bool& ok, const QString& s);
TdfxModal StrToTpModal(bool& ok, const QString& s);
QString tpIntegraToStr(TdfxTpIntegra v);
TdfxTpIntegra StrTotpIntegra(bool& ok, const QString& s);
QString tpNFToStr(TdfxTpNF v);
TdfxTpNF StrToTpNF(bool& ok, const QString& s);
QString indSomaPISSTToStr(TdfxIndSomaPISST v);
TdfxIndSomaPISST StrToindSomaPISST(bool& ok, const QString& s);
QString indSomaCOFINSSTToStr(TdfxIndSomaCOFINSST v);
TdfxIndSomaCOFINSST StrToindSomaCOFINSST(bool& ok, const QString& s);

// Suffixes with which the document writer names an item's ICMS group ("ICMS"/"ICMSSN" + suffix) and the
// group's field identifier ("N" + suffix).
QString CSTICMSToSufixoID(TdfxCSTICMS v);
QString CSOSNIcmsToSufixoGrupo(TdfxCSOSN v);
QString CSOSNIcmsToSufixoID(TdfxCSOSN v);

// Descriptive texts of the print-outs.
QString IndProcToDescricao(TdfxIndProc v);
QString FormaPagamentoToDescricao(TdfxTPag v, const QString& descricaoLivre = {});
QString BandeiraCartaoToDescStr(TdfxTBand v);

} // namespace pellurix::dfe
