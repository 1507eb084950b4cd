#pragma once

// The functions of the Elgin library (Elgin.DLL) that the type-10 driver calls. Texts go as NUL-terminated
// Windows-1252 strings; the reading functions fill the caller's buffer. Every function answers the
// library's return code (1 = done); the text of another code is asked of Elgin_RetornoImpressora.
namespace pellurix::elgin {

inline constexpr const char* AbrePortaSerial = "Elgin_AbrePortaSerial";
inline constexpr const char* FechaPortaSerial = "Elgin_FechaPortaSerial";
inline constexpr const char* AbreCupom = "Elgin_AbreCupom"; // (consumer)
// (code, description, aliquot, "F", quantity, decimals of the unit value, unit value, "$", discount)
inline constexpr const char* VendeItem = "Elgin_VendeItem";
inline constexpr const char* IniciaFechamentoCupom = "Elgin_IniciaFechamentoCupom"; // (kind, "$", value)
inline constexpr const char* EfetuaFormaPagamento = "Elgin_EfetuaFormaPagamento"; // (name, value)
inline constexpr const char* TerminaFechamentoCupom = "Elgin_TerminaFechamentoCupom"; // (message)
inline constexpr const char* CancelaCupom = "Elgin_CancelaCupom";
inline constexpr const char* LeituraX = "Elgin_LeituraX";
inline constexpr const char* ReducaoZ = "Elgin_ReducaoZ"; // (date, time)
inline constexpr const char* ProgramaHorarioVerao = "Elgin_ProgramaHorarioVerao";
inline constexpr const char* AcionaGaveta = "Elgin_AcionaGaveta";
inline constexpr const char* Sangria = "Elgin_Sangria"; // (value)
inline constexpr const char* Suprimento = "Elgin_Suprimento"; // (value, form)
inline constexpr const char* FlagsFiscais = "Elgin_FlagsFiscais"; // (int* flags)
inline constexpr const char* ProgramaFormaPagamentoMFD = "Elgin_ProgramaFormaPagamentoMFD"; // (name, TEF "1"/"0")
inline constexpr const char* LeituraMemoriaFiscalData = "Elgin_LeituraMemoriaFiscalData"; // (first, last, "c")
inline constexpr const char* VerificaEstadoImpressora = "Elgin_VerificaEstadoImpressora"; // (int* ACK, ST1, ST2)
inline constexpr const char* RetornoImpressora = "Elgin_RetornoImpressora"; // (int* error, buffer of 100)
inline constexpr const char* NumeroCupom = "Elgin_NumeroCupom"; // (buffer of 6)
// (name, value, coupon number)
inline constexpr const char* AbreComprovanteVinculado = "Elgin_AbreComprovanteNaoFiscalVinculado";
inline constexpr const char* UsaComprovanteVinculado = "Elgin_UsaComprovanteNaoFiscalVinculado"; // (text)
inline constexpr const char* FechaComprovanteVinculado = "Elgin_FechaComprovanteNaoFiscalVinculado";
inline constexpr const char* AbreRelatorioGerencial = "Elgin_AbreRelatorioGerencial";
inline constexpr const char* RelatorioGerencial = "Elgin_RelatorioGerencial"; // (text)
inline constexpr const char* FechaRelatorioGerencial = "Elgin_FechaRelatorioGerencial";
inline constexpr const char* NumeroReducoes = "Elgin_NumeroReducoes"; // (buffer of 4)
inline constexpr const char* NumeroSerie = "Elgin_NumeroSerie"; // (buffer of 20)
inline constexpr const char* GrandeTotal = "Elgin_GrandeTotal"; // (buffer of 18)
inline constexpr const char* NumeroOperacoesNaoFiscais = "Elgin_NumeroOperacoesNaoFiscais"; // (buffer of 6)
inline constexpr const char* VendaBruta = "Elgin_VendaBruta"; // (buffer of 14)

} // namespace pellurix::elgin
