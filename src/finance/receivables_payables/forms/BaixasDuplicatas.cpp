/*
 * Guards the way into the two receivable settlement dialogs. Each function runs its checks in a
 * fixed order and returns false at the first refusal; only then does it build the modal dialog and
 * turn Accepted into true. The settlement itself is left to the dialogs, so the checks here only
 * read data, show messages and ask for rights.
 */
#include "finance/receivables_payables/forms/BaixasDuplicatas.h"

#include "finance/receivables_payables/BaixaDuplicatasMarcadas.h"
#include "finance/receivables_payables/DuplicataReceber.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixar.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixarMarcadas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

namespace pellurix {

bool BaixarDuplicataReceb(qint64 ordem, const QString& valorProposto)
{
    const std::optional<DuplicataReceber> d = Le_Duplicata_Receber(ordem);
    if (!d || !Verifica_Acesso(QStringLiteral("DPR_BX"), true))
        return false;
    // A receivable with sale key 0 has no sale to look up: the type stays empty and OS_QUITAR is
    // not asked. The trim matters because a blank-padded type would not equal "OS".
    const QString tipo = d->chaveVenda != 0
        ? Consulta_Valor_SQL(QStringLiteral("SELECT TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { d->chaveVenda })
              .toString()
              .trimmed()
        : QString();
    if (tipo == QLatin1String("OS") && !Verifica_Acesso(QStringLiteral("OS_QUITAR"), true))
        return false;
    if (d->situacao == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("O documento já foi baixado. Impossível baixar novamente."),
            QStringLiteral("ERRO BAIXA"), MsgErro);
        return false;
    }
    TF_DupRecebBaixar tela(ordem, valorProposto);
    return tela.exec() == QDialog::Accepted;
}

bool BaixarDuplRecebSel(const QList<qint64>& ordens)
{
    if (ordens.isEmpty()) {
        ExibeMsg(QStringLiteral("Erro ! Primeiro você deve marcar pelo menos um documento!"),
            QStringLiteral("ERRO MARCAR DOC."), MsgErro);
        return false;
    }
    // This warning does not stop the flow, and it comes before the DPR_BX check, so a user without
    // that right sees it too.
    if (Varios_Clientes_Marcados(ordens))
        ExibeMsg(
            QStringLiteral("As opções de Descontos e Acréscimos vão ser desabilitadas. Porque você marcou documentos "
                           "de mais de um cliente"),
            QStringLiteral("ATENÇÃO"), MsgAviso);
    if (!Verifica_Acesso(QStringLiteral("DPR_BX"), true))
        return false;
    TF_DupRecebBaixarMarcadas tela(ordens);
    return tela.exec() == QDialog::Accepted;
}

} // namespace pellurix
