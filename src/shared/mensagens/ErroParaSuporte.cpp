/*
 * Logs a failure together with its routine, then shows the user the message without the routine.
 */
#include "shared/mensagens/ErroParaSuporte.h"

#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

int ExibeErroSuporte(
    const QString& mensagem, const QString& codigo, const QString& rotina, const QString& titulo, int tipo)
{
    const QString onde = codigo.isEmpty() ? rotina : codigo + QStringLiteral(" ") + rotina;
    Grava_Log_Diversos(QStringLiteral("|SUPORTE|"), onde + QStringLiteral(": ") + mensagem);
    // The double "|" puts a blank line before the code: "Falha||MSG-7" shows the code two lines
    // below the text.
    return ExibeMsg(codigo.isEmpty() ? mensagem : mensagem + QStringLiteral("||") + codigo, titulo, tipo);
}

} // namespace pellurix
