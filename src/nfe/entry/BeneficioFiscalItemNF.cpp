/*
 * Asks for confirmation when an item's CST may need a benefit code that its product lacks, and
 * lets every other item through without a question.
 */
#include "nfe/entry/BeneficioFiscalItemNF.h"

#include "nfe/entry/ColunasCadastroNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

bool Confirma_Sem_Beneficio_Fiscal(const QString& codigoProduto, const QString& cst)
{
    static const QStringList comBeneficio { QStringLiteral("020"), QStringLiteral("030"), QStringLiteral("040"),
        QStringLiteral("041"), QStringLiteral("050"), QStringLiteral("070") };
    const QString informado = cst.trimmed();
    // The CST must match with all three digits, so "20" or "120" passes unasked. The product's
    // register is read only for a listed CST.
    if (!comBeneficio.contains(informado) || !Coluna_Produto(codigoProduto, "BENEFICIO_FISC").isEmpty())
        return true;
    // Any answer other than "Sim" counts as a refusal.
    return ExibeMsg(t("Atenção!||O CST informado (") + informado
                   + t(") pode exigir o Código do Benefício Fiscal ao emitir uma NFC-e.|Caso não informe o Código do "
                       "Benefício Fiscal, a SEFAZ poderá rejeitar a nota.||Para informar o código, vá ao cadastro de "
                       "produtos, guia impostos.||Deseja prosseguir mesmo assim?"),
               t("Benefício Fiscal"), MsgPergunta)
        == RespSim;
}

} // namespace pellurix::nfe
