/*
 * Handles the buttons of the sending screen: repeating one step, sending again, printing again and
 * cancelling the attempts. The state is shared through `EnvioNF`, whose status and memo lists hold
 * one entry per step, and the work itself is done by `PassosEmissaoNF`. Repeating and sending
 * again first make sure the NF was not already accepted or denied.
 */
#include "nfe/entry/BotoesEnvioNF.h"

#include "shared/logs/LogEnvioNFe.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {
const QString kAspas = QStringLiteral("\"");

bool recusaBotoesEnvioNF(const QString& texto, const QString& titulo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return false;
}
} // namespace

bool Repete_Passo_EnvioNF(EnvioNF& envio, int passo, PassosEmissaoNF& passos)
{
    // The range is tested first because `passo` indexes the tables and lists below. These refusals
    // show no message here.
    if (passo < 1 || passo > 6 || NF_Ja_EnviadaComSucesso_ouDenegada(envio.chaveTabela, QStringLiteral("ENVIAR")))
        return false;
    static const char* const codigosCancelado[] = { "16112015214059", "16112015214159", "16112015214213",
        "16112015214226", "16112015214245", "16112015214257" };
    if (envio.cancelarTentativas)
        return recusaBotoesEnvioNF(t("Para executar este passo, |desmarque primeiro o ") + kAspas + t("Cancelar tentativas") + kAspas
                + t(" |MSG-") + QString::fromLatin1(codigosCancelado[passo - 1]) + QStringLiteral("||"),
            QStringLiteral("ERRO"));
    static const struct {
        const char* titulo;
        const char* codigo;
    } anteriores[] = { { "ERRO PASSO-3 - ASSINA NF", "16112015212140" },
        { "ERRO PASSO-4 - ENVIA NF", "16112015212232" }, { "ERRO PASSO-5 - CONSULTA RECIBO", "16112015212307" } };
    // The lists count from 0, so `passo - 2` is the memo of the step before: step 4 needs the memo
    // of step 3, at index 2. Steps 1, 2 and 6 have no such condition.
    if (passo >= 3 && passo <= 5 && envio.memosPassos.at(passo - 2).trimmed().isEmpty()) {
        const QString n = QString::number(passo);
        const QString anterior = QString::number(passo - 1);
        return recusaBotoesEnvioNF(t("Para executar o ") + kAspas + t("Passo-") + n + kAspas + t(",|")
                + (passo == 3 ? t("Você") : t("você")) + t(" tem que executar primeiro o ") + kAspas + t("Passo-")
                + anterior + kAspas + t("|MSG-") + QString::fromLatin1(anteriores[passo - 3].codigo)
                + t("||O resultado (Memo) do ") + kAspas + t("Passo-") + anterior + kAspas + t(" está vazio.|"),
            t(anteriores[passo - 3].titulo));
    }
    // The old result is wiped before the step runs, so it cannot be taken for the new one.
    envio.statusPassos[passo - 1] = QStringLiteral("_");
    envio.memosPassos[passo - 1].clear();
    if (passo == 5)
        passos.executar(PassoEmissao::ConsultaRecibo, envio);
    else if (passo == 6)
        passos.executar(PassoEmissao::ConsultaChave, envio);
    // Tells that the step was accepted, not that it succeeded: what `executar` returns is not
    // read.
    return true;
}

bool Reenvia_NFe(EnvioNF& envio, PassosEmissaoNF& passos, LogGravacaoNFe& log)
{
    if (NF_Ja_EnviadaComSucesso_ouDenegada(envio.chaveTabela, QStringLiteral("ENVIAR")))
        return false;
    return EnviarNFeDFX(envio, envio.chaveTabela.trimmed().toLongLong(), passos, log);
}

bool Reimprime_NFe(EnvioNF& envio, PassosEmissaoNF& passos)
{
    // Only the text "OK", spaces aside, counts as printed. There is no check on the sending state,
    // so this also works for an NF already accepted.
    return passos.executar(PassoEmissao::Imprime, envio).trimmed() == QLatin1String("OK");
}

void Cancelar_Tentativas_Click(EnvioNF& envio, const QDateTime& agora)
{
    Adiciona_Msg_Andamento(envio, t("- Operação cancelada pelo usuário"), QStringLiteral("17102015145849"), agora);
    // Only into a send log a step opened: an empty name would start a new one.
    if (!envio.arquivoLogEnvio.isEmpty())
        Grava_Log_Envio_NFe(
            envio.arquivoLogEnvio, QStringLiteral("17102015145930"), t("Operação cancelada pelo usuário"));
    // Lowered before the message appears, so the wait is already marked as over while the user
    // reads it.
    envio.aguardando = false;
    ExibeMsg(
        t("Operação cancelada pelo usuário MSG-14112015171149 ||Se desejar, leia as mensagens, caso contrário você "
          "já pode clicar botão OK ou pressionar F12 para voltar para tela inicial da NF."),
        t("ENVIO DA NF PARA SEFAZ"), MsgInformacao);
}

} // namespace pellurix::nfe
