/*
 * Works on sender entries that begin with the account number: extracts it, stores the last entry
 * and empties an account after authorisation.
 */
#include "email/RemetenteEmail.h"

#include "email/ContasEmail.h"
#include "shared/data/DadosCad.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

namespace pellurix::email {

QString Conta_Do_Remetente(const QString& item)
{
    return item.left(1);
}

void Lembra_Remetente(const QString& item)
{
    Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), QStringLiteral("ULTIMO_EMAIL"), item);
}

bool Exclui_Remetente(const QString& item)
{
    if (item.isEmpty())
        return false;
    if (!Pede_Autorizacao_Tecnica(QStringLiteral("EXCLUIR DADOS DO REMETENTE DE EMAILS ") + item))
        return false;
    Limpa_Conta_Email(item.left(2).trimmed());
    return true;
}

} // namespace pellurix::email
