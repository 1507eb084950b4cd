// The bank accounts of the slip settings, checked as the remittance writes them before anything is saved.
#include "config/AbasFormularios.h"
#include "finance/receivables_payables/boletos/ContaBoleto.h"

namespace pellurix {

// Takes the agency, account and check digit of three banks from the screen's values, has
// Recusa_Conta_Boleto judge each bank, and turns the first refusal into one that names the tab and
// control to correct; no value means no bank was refused.
std::optional<RecusaConfig> Verifica_Contas_Boletos(const ValoresTela& tela)
{
    struct ContaNaTela {
        QString banco;
        const char* agencia;
        const char* conta;
        const char* digito;
    };
    // The order decides what is reported: with Bradesco and Safra both refused, only Bradesco's
    // refusal is returned.
    const ContaNaTela contas[] = { { kBradesco, "C_FinAgencia", "C_FinCC", "C_FinDigitoCC" },
        { kSafra, "C_SafraAgencia", "C_SafraContaCorrente", "C_SafraDacContaCorrente" },
        { kBancoBrasil, "C_BBAgencia", "C_BBContaCorrente", "C_BBDacContaCorrente" } };
    for (const ContaNaTela& c : contas) {
        ConfiguracaoBoleto config;
        config.banco = c.banco;
        config.agencia = tela.valor(QLatin1String(c.agencia)).trimmed();
        config.contaCorrente = tela.valor(QLatin1String(c.conta)).trimmed();
        config.digitoConta = tela.valor(QLatin1String(c.digito)).trimmed();
        // A bank left blank, or holding only spaces, is skipped, but a lone check digit is enough
        // to have it checked.
        if (config.agencia.isEmpty() && config.contaCorrente.isEmpty() && config.digitoConta.isEmpty())
            continue;
        const std::optional<RecusaContaBoleto> recusa = Recusa_Conta_Boleto(config);
        if (!recusa)
            continue;
        using Campo = RecusaContaBoleto::Campo;
        // A field other than Agencia or Conta falls to the digit's control, including any value
        // later added to Campo.
        const char* controle
            = recusa->campo == Campo::Agencia ? c.agencia : (recusa->campo == Campo::Conta ? c.conta : c.digito);
        return RecusaConfig { recusa->motivo, QStringLiteral("ERRO CONTA DO BOLETO"),
            QString::fromUtf8(kAbaBoletasCodigoBarras), QLatin1String(controle) };
    }
    return std::nullopt;
}

} // namespace pellurix
