#pragma once

#include "devices/BibliotecaFabricante.h"

// The functions of the Daruma library (DarumaFramework) that the type-11 driver calls, with their argument
// order. Texts go as NUL-terminated Windows-1252 strings; the reading functions fill the caller's buffer.
// Every function answers the method's return code (1 = done); whether the printer took the command is read
// afterwards with rStatusUltimoCmd ("000" = no error).
namespace pellurix::daruma {

using SemArgumentos = int PELLURIX_ECF_CHAMADA();
using UmTexto = int PELLURIX_ECF_CHAMADA(char*);
using DoisTextos = int PELLURIX_ECF_CHAMADA(char*, char*);
using TresTextos = int PELLURIX_ECF_CHAMADA(char*, char*, char*);
// Error number, warning number (buffers of 4), two integers the driver does not use.
using StatusUltimoCmd = int PELLURIX_ECF_CHAMADA(char*, char*, int*, int*);
// Method return code, interpretation (buffer of 300).
using InterpretarRetorno = int PELLURIX_ECF_CHAMADA(int, char*);
// One-character status, integer status (1 = coupon open).
using VerificarStatus = int PELLURIX_ECF_CHAMADA(char*, int*);
// Aliquot, quantity, unit value, discount kind, discount, code, unit, description.
using Vender = int PELLURIX_ECF_CHAMADA(char*, char*, char*, char*, char*, char*, char*, char*);
// Payment name, installments, coupon number, value, CPF, name, address.
using CcdAbrir = int PELLURIX_ECF_CHAMADA(char*, char*, char*, char*, char*, char*, char*);

inline constexpr const char* RetornarAvisoErro = "eRetornarAvisoErroUltimoCMD_ECF_Daruma"; // (warning, error)
inline constexpr const char* StatusUltimoCmdNome = "rStatusUltimoCmd_ECF_Daruma";
inline constexpr const char* InterpretarRetornoNome = "eInterpretarRetorno_ECF_Daruma";
inline constexpr const char* CFAbrir = "iCFAbrir_ECF_Daruma"; // (CPF/CNPJ, name, address)
inline constexpr const char* CFVender = "iCFVender_ECF_Daruma";
inline constexpr const char* CFTotalizarCupom = "iCFTotalizarCupom_ECF_Daruma"; // (kind, value)
inline constexpr const char* CFEfetuarPagamento = "iCFEfetuarPagamento_ECF_Daruma"; // (name, value, extra)
inline constexpr const char* CFEncerrarConfigMsg = "iCFEncerrarConfigMsg_ECF_Daruma"; // (message)
inline constexpr const char* CFCancelar = "iCFCancelar_ECF_Daruma";
inline constexpr const char* CFVerificarStatus = "rCFVerificarStatus_ECF_Daruma";
inline constexpr const char* LeituraX = "iLeituraX_ECF_Daruma";
inline constexpr const char* VerificarReducaoZ = "rVerificarReducaoZ_ECF_Daruma"; // (buffer of 1)
inline constexpr const char* ReducaoZ = "iReducaoZ_ECF_Daruma"; // (date, time)
inline constexpr const char* AlterarValor = "regAlterarValor_Daruma"; // (key, value)
inline constexpr const char* MFLer = "iMFLer_ECF_Daruma"; // (first, last: "ddmmyy")
inline constexpr const char* Sangria = "iSangria_ECF_Daruma"; // (value, text)
inline constexpr const char* Suprimento = "iSuprimento_ECF_Daruma"; // (value, text)
inline constexpr const char* AbrirGaveta = "eAbrirGaveta_ECF_Daruma";
inline constexpr const char* HabilitarHorarioVerao = "confHabilitarHorarioVerao_ECF_Daruma";
inline constexpr const char* DesabilitarHorarioVerao = "confDesabilitarHorarioVerao_ECF_Daruma";
inline constexpr const char* CadastrarPadrao = "confCadastrarPadrao_ECF_Daruma"; // ("FPGTO", name)
inline constexpr const char* RetornarInformacao = "rRetornarInformacao_ECF_Daruma"; // (index, buffer)
inline constexpr const char* CCDAbrir = "iCCDAbrir_ECF_Daruma";
inline constexpr const char* CCDImprimirTexto = "iCCDImprimirTexto_ECF_Daruma"; // (text)
inline constexpr const char* CCDFechar = "iCCDFechar_ECF_Daruma";
inline constexpr const char* RGAbrir = "iRGAbrir_ECF_Daruma"; // (report name)
inline constexpr const char* RGImprimirTexto = "iRGImprimirTexto_ECF_Daruma"; // (text)
inline constexpr const char* TEFFechar = "iTEF_Fechar_ECF_Daruma";
inline constexpr const char* BuscarPortaVelocidade = "eBuscarPortaVelocidade_ECF_Daruma";
inline constexpr const char* LerAliquotas = "rLerAliquotas_ECF_Daruma"; // (buffer of 330)

} // namespace pellurix::daruma
