#include "finance/receivables_payables/boletos/forms/EmissaoBoletosMarcados.h"

#include "finance/receivables_payables/boletos/forms/TF_DupRecebEmitirBoletaGraf.h"
#include "platform/Relogio.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

namespace pellurix {

bool EmitirBoletasMarcadas(const QList<qint64>& ordens, const QString& banco)
{
    if (!Verifica_Acesso(QStringLiteral("DPR_BOLETO_BARR"), true))
        return false;
    TF_DupRecebEmitirBoletaGraf tela;
    int linhas = 0;
    for (const qint64 ordem : ordens) {
        const std::optional<BoletoRemessa> boleto = Boleto_Do_Receber(ordem, banco);
        if (!boleto)
            continue;
        if (boleto->vencimento < plataforma::hoje()) {
            ExibeMsg(QStringLiteral("Data de vencimento inválida. |Impossível emitir boleto com data de vencimento "
                                    "|menor que data atual. "),
                QStringLiteral("ERRO VENCIMENTO DOCUMENTO"), MsgErro);
            return false;
        }
        tela.adicionaBoleto(*boleto, banco);
        ++linhas;
    }
    if (linhas == 0) {
        ExibeMsg(
            QStringLiteral("Erro! Não foi marcado nenhum documento."), QStringLiteral("ERRO EMISSÃO BOLETO"), MsgErro);
        return false;
    }
    tela.exec();
    return true;
}

} // namespace pellurix
