#pragma once

#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QString>

// The codes and texts of the NFS-e enumerations. Code to value: letter case ignored, the last matching
// code wins; an unknown text gives the first value of the table with `ok` false. Value to code: the empty
// text for a value the table does not hold.
namespace pellurix::dfe::nfse {

QString NaturezaOperacaoToStr(TnfseNaturezaOperacao t);
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, const QString& s);
TStatusNFSe StrToStatusNFSe(bool& ok, const QString& s);
QString TipoEmissaoToStr(TTipoEmissao t);
QString EmpreitadaGlobalToStr(TEmpreitadaGlobal t);
QString CanhotoToStr(TnfseCanhoto t);
QString RegRecToStr(TRegRec t);
TRegRec StrToRegRec(bool& ok, const QString& s);
QString FrmRecToStr(TFrmRec t);
TFrmRec StrToFrmRec(bool& ok, const QString& s);
QString tpEmitToStr(TtpEmit t);
TtpEmit StrTotpEmit(bool& ok, const QString& s);
QString OptanteSNToStr(TOptanteSN t);
TOptanteSN StrToOptanteSN(bool& ok, const QString& s);
QString OptanteSNToDesc(TOptanteSN t);
QString RegimeApuracaoSNToStr(TRegimeApuracaoSN t);
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, const QString& s);

QString cMotivoToStr(TcMotivo t);
TcMotivo StrTocMotivo(bool& ok, const QString& s);
QString NaoNIFToStr(TNaoNIF t);
TNaoNIF StrToNaoNIF(bool& ok, const QString& s);
QString mdPrestacaoToStr(TmdPrestacao t);
TmdPrestacao StrTomdPrestacao(bool& ok, const QString& s);
QString vincPrestToStr(TvincPrest t);
TvincPrest StrTovincPrest(bool& ok, const QString& s);
QString MecAFComexPToStr(TMecAFComexP t);
TMecAFComexP StrToMecAFComexP(bool& ok, const QString& s);
QString MecAFComexTToStr(TMecAFComexT t);
TMecAFComexT StrToMecAFComexT(bool& ok, const QString& s);
QString MovTempBensToStr(TMovTempBens t);
TMovTempBens StrToMovTempBens(bool& ok, const QString& s);
QString categToStr(Tcateg t);
Tcateg StrTocateg(bool& ok, const QString& s);
QString objetoToStr(Tobjeto t);
Tobjeto StrToobjeto(bool& ok, const QString& s);
QString categVeicToStr(TcategVeic t);
TcategVeic StrTocategVeic(bool& ok, const QString& s);
QString rodagemToStr(Trodagem t);
QString tpDedRedToStr(TtpDedRed t);
TtpDedRed StrTotpDedRed(bool& ok, const QString& s);
QString tribISSQNToStr(TtribISSQN t);
TtribISSQN StrTotribISSQN(bool& ok, const QString& s);
QString tpImunidadeToStr(TtpImunidade t);
TtpImunidade StrTotpImunidade(bool& ok, const QString& s);
QString tpRetISSQNToStr(TtpRetISSQN t);
TtpRetISSQN StrTotpRetISSQN(bool& ok, const QString& s);
QString tpBMToStr(TtpBM t);
TtpBM StrTotpBM(bool& ok, const QString& s);
QString tpSuspToStr(TtpSusp t);
TtpSusp StrTotpSusp(bool& ok, const QString& s);
QString CSTPisCofinsToStr(TCSTPisCofins t);
TCSTPisCofins StrToCSTPisCofins(bool& ok, const QString& s);
QString tpRetPisCofinsToStr(TtpRetPisCofins t);
TtpRetPisCofins StrTotpRetPisCofins(bool& ok, const QString& s);
QString indTotTribToStr(TindTotTrib t);
TindTotTrib StrToindTotTrib(bool& ok, const QString& s);
TambGer StrToambGer(bool& ok, const QString& s);
TtpEmis StrTotpEmis(bool& ok, const QString& s);
TprocEmi StrToprocEmi(bool& ok, const QString& s);

QString TipoFreteToStr(TTipoFrete t);
TTipoFrete StrToTipoFrete(bool& ok, const QString& s);
QString OperacaoToStr(TOperacao t);
TOperacao StrToOperacao(bool& ok, const QString& s);
QString UnidadeToStr(TUnidade t);
TUnidade StrToUnidade(bool& ok, const QString& s);
QString TipoLancamentoToStr(TTipoLancamento t);
TTipoLancamento StrToTipoLancamento(bool& ok, const QString& s);

QString MetodoToStr(TMetodo t);
// The same text by the operation's ordinal; empty outside the 25 operations.
QString MetodoNFSeToStr(int metodo);
QString ModoEnvioToStr(TmodoEnvio t);
QString tpConsultaToStr(TtpConsulta t);
QString tpEventoToStr(TtpEvento t);
TtpEvento StrTotpEvento(bool& ok, const QString& s);
QString tpEventoToDesc(TtpEvento t);
QString ParamMunicToStr(TParamMunic t);

QString VersaoNFSeToStr(TVersaoNFSe t);
TVersaoNFSe StrToVersaoNFSe(bool& ok, const QString& s);
// "pro" + the name, exactly as given, against the value names (ASCII case ignored); proNenhum when none.
TnfseProvedor StrToProvedor(const QString& nome);

} // namespace pellurix::dfe::nfse
