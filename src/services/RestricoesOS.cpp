/*
 * Answers two yes-or-no questions by comparing an identity from the configuration with an entry of
 * a local INI file. An empty identity or an empty entry never matches, so deletion then stays
 * allowed and alteration in any status stays refused.
 */
#include "services/RestricoesOS.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/texto/Texto.h"

#include <QSettings>

namespace pellurix {

namespace {
QString lerRestricao(const char* chave)
{
    const QSettings arquivo(Arquivo_Restricoes_OS(), QSettings::IniFormat);
    const QVariant valor = arquivo.value(QString::fromLatin1(chave));
    // QSettings returns an unquoted value with commas as a string list, and toString on a list of
    // several gives an empty text, so the pieces are joined again.
    return valor.typeId() == QMetaType::QStringList ? valor.toStringList().join(QLatin1Char(',')) : valor.toString();
}
} // namespace

QString Arquivo_Restricoes_OS()
{
    return plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Dados\\Restricoes_OS.ini"));
}

bool Permite_Excluir_OS()
{
    const QString cnpj = Somente_Digitos(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), false));
    if (cnpj.isEmpty())
        return true;
    for (const QString& listado : lerRestricao("Excluir/CNPJs").split(QLatin1Char(',')))
        if (Somente_Digitos(listado) == cnpj)
            return false;
    return true;
}

bool Altera_OS_Em_Qualquer_Status()
{
    const QString codigo = lerRestricao("Alterar/CodigoCliente").trimmed();
    return !codigo.isEmpty()
        && Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("FTP-CodigoClienteNorvadesk"), false).trimmed()
        == codigo;
}

} // namespace pellurix
