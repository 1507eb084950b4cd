#pragma once

#include <QString>
#include <optional>

// The order-save log: one file per order or quote save under "LogPellu\Grava_PedOrc\<day>\".
namespace pellurix {

// Creates the day folder and chooses the file name prefix + "_Hora<hh>_Min<mm>_Seg<ss>_Ms<zzz>" + the
// first free letter + ".txt"; fills sPastaLogPedOrc (with a trailing backslash) and sNomeLogPedOrc.
// The order entry then points sArquivoLogAtual at that file.
bool Prepara_Arquivo_Log_PedOrc(const QString& prefixo);

// Appends a dated line to the open order-save log (sArquivoLogAtual) when one is open and
// PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC is "S"; otherwise does nothing. False only when the line could
// not be written (reported on the error output).
bool Grava_Log_PedOrc(const QString& prefixo, const QString& identificador, const QString& texto);

// The progress line the order-saving memo shows (Mostra_Andamento_Gravacao_Memo): only when
// PEDIDO-EXIBIR_MSG_DETALHADAS_DO_ANDAMENTO_GRAVACAO_PED_ORC is "S" or the text holds "|FORCADO|"
// (removed). A text holding a run of 35 "-" gets the time in front.
std::optional<QString> Linha_Andamento_Gravacao(const QString& texto);

} // namespace pellurix
