#include "shared/forms/Memos.h"

#include "shared/logs/ArquivosTexto.h"
#include "shared/logs/LogPedOrc.h"

#include <QPlainTextEdit>

namespace pellurix {

bool Grava_Memo_Arquivo(const QString& caminho, const QPlainTextEdit& memo, int maximo)
{
    QStringList linhas = memo.toPlainText().split(QLatin1Char('\n'));
    // A memo ending in a line break has no empty last line of its own.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return Grava_Memo_Arquivo(caminho, linhas, maximo);
}

void Mostra_Andamento_Gravacao_Memo(QPlainTextEdit* memo, const QString& texto)
{
    const std::optional<QString> linha = Linha_Andamento_Gravacao(texto);
    if (linha && memo)
        memo->appendPlainText(*linha);
}

} // namespace pellurix
