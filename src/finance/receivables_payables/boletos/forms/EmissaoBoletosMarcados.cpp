/*
 * Turns marked receivables into slips and opens the slip form on them. Both entry points check the
 * access right first and then share one routine, differing only in the function that supplies the
 * bank. The form is filled while still hidden and shown once the whole list has passed.
 */
#include "finance/receivables_payables/boletos/forms/EmissaoBoletosMarcados.h"

#include "finance/receivables_payables/boletos/forms/TF_DupRecebEmitirBoletaGraf.h"
#include "finance/receivables_payables/boletos/forms/TF_SelecionaPortador.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <functional>

namespace pellurix {

namespace {

// The bank is chosen once there is a receivable to issue, and only once for all of them.
bool emitir(const QList<qint64>& ordens, const std::function<QString()>& escolheBanco)
{
    TF_DupRecebEmitirBoletaGraf tela;
    QString banco;
    // An empty list skips the bank choice, which keeps ordens.first() below from running on it,
    // and ends in the message for no marked document.
    if (!ordens.isEmpty()) {
        banco = escolheBanco();
        if (banco.isEmpty())
            return false;
    }
    int linhas = 0;
    for (const qint64 ordem : ordens) {
        // A receivable that yields no slip is passed over silently and not counted.
        const std::optional<BoletoRemessa> boleto = Boleto_Do_Receber(ordem, banco);
        if (!boleto)
            continue;
        // One overdue slip stops the whole issue, dropping the rows already added with the local
        // form; a due date of today is accepted.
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

bool podeEmitir()
{
    return Verifica_Acesso(QStringLiteral("DPR_BOLETO_BARR"), true);
}

} // namespace

bool EmitirBoletasMarcadas(const QList<qint64>& ordens, const QString& banco)
{
    return podeEmitir() && emitir(ordens, [&banco] { return banco; });
}

bool EmitirBoletasMarcadas(const QList<qint64>& ordens)
{
    return podeEmitir() && emitir(ordens, [&ordens] {
        const QString portador = Consulta_Valor_SQL(
            QStringLiteral("SELECT CODIGO_PORTADOR FROM DUP_REC WHERE ORDEM = ?"), { ordens.first() })
                                     .toString();
        return Seleciona_Portador(portador);
    });
}

} // namespace pellurix
