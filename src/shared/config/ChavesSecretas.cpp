#include "shared/config/ChavesSecretas.h"

namespace pellurix {

const QStringList& Chaves_Config_Secretas()
{
    static const QStringList chaves = {
        // Sender e-mail accounts 1 to 5.
        QStringLiteral("GERAL-EMAILSMTP_SENHACONTA"),
        QStringLiteral("GERAL-EMAILSMTP_SENHACONTA_2"),
        QStringLiteral("GERAL-EMAILSMTP_SENHACONTA_3"),
        QStringLiteral("GERAL-EMAILSMTP_SENHACONTA_4"),
        QStringLiteral("GERAL-EMAILSMTP_SENHACONTA_5"),
        QStringLiteral("FTP-SENHA"),
        // The installation's default FTP account (branch 1), which fills a blank FTP password.
        QStringLiteral("GERAL-FTP_PADRAO_SENHA"),
        // Code that turns an installation into a remote one.
        QStringLiteral("GERAL-PASSAPORTE_PARA_TORNAR_ESTE_SISTEMA_EM_REMOTO"),
        // A1 certificate of the electronic invoices.
        QStringLiteral("NOTA_FISCAL_ELETRONICA_SENHA_CERTIFICADO"),
        // Security code of the technical responsible, which signs the invoices' hash.
        QStringLiteral("CSRT_RESPONSAVEL_TECNICO"),
        // Credentials of the city's NFS-e web service.
        QStringLiteral("NFSE_WS_SENHA"),
        QStringLiteral("NFSE_WS_FRASE_SEC"),
        QStringLiteral("NFSE_WS_CHAVE_ACESSO"),
        QStringLiteral("NFSE_WS_CHAVE_AUTORIZ"),
    };
    return chaves;
}

const QStringList& Chaves_Config_Nao_Secretas()
{
    static const QStringList chaves = {
        // Identifier of the security code, sent in the clear inside every invoice.
        QStringLiteral("IDCSRT_RESPONSAVEL_TECNICO"),
        // Switch: ask the seller's password before closing an order.
        QStringLiteral("PEDIDO-EXIGIR_SENHA_FX_PEDIDO"),
        // A salted slow hash, only compared, never read back as a password.
        QStringLiteral("GERAL-HASH_SENHA_MESTRE_SUPORTE"),
        QStringLiteral("GERAL-HASH_PALAVRA_PASSE_DADOS_SW"),
        QStringLiteral("PRODUTOS-HASH_SENHA_MANUTENCAO"),
    };
    return chaves;
}

bool Nome_Sugere_Segredo(const QString& chave)
{
    static const char* const palavras[]
        = { "SENHA", "TOKEN", "CSC", "FRASE", "CHAVE_ACESSO", "CHAVE_AUTORIZ", "CSRT", "PASSAPORTE" };
    const QString nome = chave.toUpper();
    for (const char* palavra : palavras) {
        if (nome.contains(QLatin1String(palavra)))
            return true;
    }
    return false;
}

bool Chave_Config_Secreta(const QString& chave)
{
    const QString nome = chave.toUpper();
    if (Chaves_Config_Secretas().contains(nome))
        return true;
    if (Chaves_Config_Nao_Secretas().contains(nome))
        return false;
    return Nome_Sugere_Segredo(nome);
}

} // namespace pellurix
