#pragma once

#include <QString>

class QPlainTextEdit;

// The memos that show and keep the logs' lines.
namespace pellurix {

// Replaces the file with the memo's lines (see the list form in shared/logs/ArquivosTexto.h).
bool Grava_Memo_Arquivo(const QString& caminho, const QPlainTextEdit& memo, int maximo);

// Adds the progress line of the order save to the memo, when there is one (Linha_Andamento_Gravacao).
void Mostra_Andamento_Gravacao_Memo(QPlainTextEdit* memo, const QString& texto);

} // namespace pellurix
