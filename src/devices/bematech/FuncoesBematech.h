#pragma once

#include "devices/BibliotecaFabricante.h"

// The functions of the Bematech library (BEMAFI32) that the type-1 driver calls, with their argument
// order. Texts go as NUL-terminated Windows-1252 strings; the reading functions fill the caller's buffer.
// Every function answers the library's return code (1 = done).
namespace pellurix::bematech {

using SemArgumentos = int PELLURIX_ECF_CHAMADA();
using UmTexto = int PELLURIX_ECF_CHAMADA(char*);
using DoisTextos = int PELLURIX_ECF_CHAMADA(char*, char*);
using TresTextos = int PELLURIX_ECF_CHAMADA(char*, char*, char*);
// ACK, ST1, ST2.
using Retorno = int PELLURIX_ECF_CHAMADA(int*, int*, int*);
using Inteiro = int PELLURIX_ECF_CHAMADA(int*);
// Code, description, aliquot, quantity kind, quantity, decimals of the unit value, unit value, discount
// kind, discount.
using VendeItem = int PELLURIX_ECF_CHAMADA(char*, char*, char*, char*, char*, int, char*, char*, char*);
// Rate, ICMS (1) or ISS (0).
using Aliquota = int PELLURIX_ECF_CHAMADA(char*, int);

inline constexpr const char* VerificaImpressoraLigada = "Bematech_FI_VerificaImpressoraLigada";
inline constexpr const char* RetornoImpressora = "Bematech_FI_RetornoImpressora";
inline constexpr const char* ResetaImpressora = "Bematech_FI_ResetaImpressora";
inline constexpr const char* AbrePortaSerial = "Bematech_FI_AbrePortaSerial";
inline constexpr const char* FechaPortaSerial = "Bematech_FI_FechaPortaSerial";
inline constexpr const char* AbreCupom = "Bematech_FI_AbreCupom"; // (CPF/CNPJ)
inline constexpr const char* VendeItemNome = "Bematech_FI_VendeItem";
// (surcharge "A" or discount "D", value kind "$", value)
inline constexpr const char* IniciaFechamentoCupom = "Bematech_FI_IniciaFechamentoCupom";
inline constexpr const char* EfetuaFormaPagamento = "Bematech_FI_EfetuaFormaPagamento"; // (name, value)
inline constexpr const char* TerminaFechamentoCupom = "Bematech_FI_TerminaFechamentoCupom"; // (message)
inline constexpr const char* CancelaCupom = "Bematech_FI_CancelaCupom";
inline constexpr const char* FlagsFiscais = "Bematech_FI_FlagsFiscais"; // (flags)
inline constexpr const char* LeituraX = "Bematech_FI_LeituraX";
inline constexpr const char* ReducaoZ = "Bematech_FI_ReducaoZ"; // (date, time)
inline constexpr const char* LeituraMemoriaFiscalData = "Bematech_FI_LeituraMemoriaFiscalData"; // (first, last)
inline constexpr const char* Sangria = "Bematech_FI_Sangria"; // (value)
inline constexpr const char* Suprimento = "Bematech_FI_Suprimento"; // (value, form)
inline constexpr const char* EstornoFormasPagamento = "Bematech_FI_EstornoFormasPagamento"; // (source, target, value)
inline constexpr const char* AcionaGaveta = "Bematech_FI_AcionaGaveta";
inline constexpr const char* ProgramaHorarioVerao = "Bematech_FI_ProgramaHorarioVerao";
inline constexpr const char* VerificaTruncamento = "Bematech_FI_VerificaTruncamento"; // (buffer of 2)
inline constexpr const char* ProgramaTruncamento = "Bematech_FI_ProgramaTruncamento";
inline constexpr const char* ProgramaArredondamento = "Bematech_FI_ProgramaArredondamento";
inline constexpr const char* ProgramaAliquota = "Bematech_FI_ProgramaAliquota";
inline constexpr const char* ProgramaFormaPagamentoMFD = "Bematech_FI_ProgramaFormaPagamentoMFD"; // (name, "0")
inline constexpr const char* NumeroCupom = "Bematech_FI_NumeroCupom"; // (buffer of 6)
inline constexpr const char* NumeroReducoes = "Bematech_FI_NumeroReducoes"; // (buffer of 4)
inline constexpr const char* NumeroSerie = "Bematech_FI_NumeroSerie"; // (buffer of 20)
inline constexpr const char* VendaBruta = "Bematech_FI_VendaBruta"; // (buffer of 18)
inline constexpr const char* GrandeTotal = "Bematech_FI_GrandeTotal"; // (buffer of 18)
// (payment name, value, coupon number)
inline constexpr const char* AbreComprovanteVinculado = "Bematech_FI_AbreComprovanteNaoFiscalVinculado";
inline constexpr const char* UsaComprovanteVinculado = "Bematech_FI_UsaComprovanteNaoFiscalVinculado"; // (text)
inline constexpr const char* FechaComprovanteVinculado = "Bematech_FI_FechaComprovanteNaoFiscalVinculado";
inline constexpr const char* RelatorioGerencial = "Bematech_FI_RelatorioGerencial"; // (text)
inline constexpr const char* FechaRelatorioGerencial = "Bematech_FI_FechaRelatorioGerencial";

} // namespace pellurix::bematech
