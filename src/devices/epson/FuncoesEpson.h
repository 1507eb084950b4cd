#pragma once

// The functions of the Epson library (InterfaceEpson) that the type-12 driver calls, in the order of
// their arguments. Texts go as NUL-terminated Windows-1252 strings, numbers as 32-bit integers; amounts
// as texts of digits scaled by their decimals. Every function answers 0 when it was done.
namespace pellurix::epson {

inline constexpr const char* SerialAbrirPorta = "EPSON_Serial_Abrir_Porta"; // (baud rate, port number)
inline constexpr const char* SerialFecharPorta = "EPSON_Serial_Fechar_Porta";
// (printer state 16, fiscal state 16, command return 4, execution message 100)
inline constexpr const char* ObterEstadoImpressoraEX = "EPSON_Obter_Estado_ImpressoraEX";
inline constexpr const char* ObterEstadoImpressora = "EPSON_Obter_Estado_Impressora"; // (buffer 20)
// (CPF/CNPJ, name, address 1, address 2, 2)
inline constexpr const char* FiscalAbrirCupom = "EPSON_Fiscal_Abrir_Cupom";
inline constexpr const char* AbrirJornada = "EPSON_RelatorioFiscal_Abrir_Jornada";
// (code, description, quantity, its decimals, unit, price, its decimals, aliquot, lines per item)
inline constexpr const char* FiscalVenderItem = "EPSON_Fiscal_Vender_Item";
// (value, decimals, 1 discount / 0 surcharge, 0 not a percentage)
inline constexpr const char* FiscalDescontoAcrescimoSubtotal = "EPSON_Fiscal_Desconto_Acrescimo_Subtotal";
inline constexpr const char* FiscalPagamento = "EPSON_Fiscal_Pagamento"; // (index, value, decimals, "", "")
inline constexpr const char* FiscalImprimirMensagem = "EPSON_Fiscal_Imprimir_Mensagem"; // (eight lines)
inline constexpr const char* FiscalFecharCupom = "EPSON_Fiscal_Fechar_Cupom"; // (1 cut paper, 0)
inline constexpr const char* FiscalCancelarCupom = "EPSON_Fiscal_Cancelar_Cupom";
inline constexpr const char* LeituraX = "EPSON_RelatorioFiscal_LeituraX";
inline constexpr const char* ReducaoZ = "EPSON_RelatorioFiscal_RZ"; // ("", "", 2, buffer 5)
// (first "ddmmyyyy", second, 5, buffer 10000, file name, int* size, 10000)
inline constexpr const char* LeituraMF = "EPSON_RelatorioFiscal_Leitura_MF";
inline constexpr const char* ObterDadosJornada = "EPSON_Obter_Dados_Jornada"; // (buffer 70)
inline constexpr const char* ObterEstadoCupom = "EPSON_Obter_Estado_Cupom"; // (buffer 57)
inline constexpr const char* ObterTabelaPagamentos = "EPSON_Obter_Tabela_Pagamentos"; // (buffer 881)
inline constexpr const char* ConfigFormaPagamento = "EPSON_Config_Forma_Pagamento"; // (TEF 1/0, index, name)
// (source index, target index, value, decimals)
inline constexpr const char* CancelarPagamento = "EPSON_NaoFiscal_Cancelar_Pagamento";
inline constexpr const char* ConfigAliquota = "EPSON_Config_Aliquota"; // (rate, 0)
inline constexpr const char* ConfigHorarioVerao = "EPSON_Config_Horario_Verao";
inline constexpr const char* AbrirGaveta = "EPSON_Impressora_Abrir_Gaveta";
inline constexpr const char* Sangria = "EPSON_NaoFiscal_Sangria"; // (value, decimals)
inline constexpr const char* FundoTroco = "EPSON_NaoFiscal_Fundo_Troco"; // (value, decimals)
inline constexpr const char* AbrirCCD = "EPSON_NaoFiscal_Abrir_CCD"; // (index, value, decimals, "1")
inline constexpr const char* ImprimirLinha = "EPSON_NaoFiscal_Imprimir_Linha"; // (text of 56)
inline constexpr const char* FecharCCD = "EPSON_NaoFiscal_Fechar_CCD"; // (1)
inline constexpr const char* AbrirRelatorioGerencial = "EPSON_NaoFiscal_Abrir_Relatorio_Gerencial"; // ("1")
inline constexpr const char* FecharRelatorioGerencial = "EPSON_NaoFiscal_Fechar_Relatorio_Gerencial"; // (1)

} // namespace pellurix::epson
