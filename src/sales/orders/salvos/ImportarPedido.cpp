/*
 * Turns a saved sale document into a new, unsaved one: the saved rows are loaded in copy mode,
 * then whatever ties the result to its source is wiped. The access right is checked before the
 * document is touched, and a key of zero or less is first replaced by the user's choice.
 */
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/NovoDocumento.h"
#include "sales/orders/salvos/CargaPedidoSalvo.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/SelecaoDocumento.h"

namespace pellurix {

bool Importar(DocumentoPedido& documento, int chave)
{
    if (!Verifica_Acesso(QStringLiteral("PED_CONS_PED_P"), true))
        return false;
    if (chave <= 0) {
        TIDDocVenda escolhido;
        Seleciona_Documento_Venda(QStringLiteral("PED_E_ORC"), false, false, false, QString(), false, escolhido);
        chave = escolhido.CHAVE_TABELA.trimmed().toInt();
    }
    // Read before the load because only the refusal text needs it; without a key it stays empty.
    const QString numero = chave > 0 ? MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
                               QString::number(chave), QStringLiteral("NR_PED_ORC_OS"))
                                           .trimmed()
                                     : QString();
    // The key is tested first, so nothing is loaded for key 0. Other load outcomes go on to the
    // item check at the end.
    if (chave <= 0 || CarregaDocumentoSalvo(documento, chave, ModoCarga::Copia) == DesfechoCarga::SemCabecalho) {
        Prepara_Novo_Documento(documento);
        ExibeMsg(QStringLiteral("Não foi escolhido nenhum documento para importar, ou |documento ") + numero
                + QStringLiteral(" é inválido - Operação cancelada !|MSG-31052015231606x"),
            QStringLiteral("IMPORTAR DOC"), MsgInformacao);
        return false;
    }
    // A copy has no saved identity and no transfers of its own; an unreadable item left a blank document.
    documento.ChaveTab_EM_EDICAO.clear();
    documento.NrDocEmEdicao.clear();
    documento.versaoEmEdicao.reset();
    documento.sTransferenciasDoPedido.clear();
    return documento.temItens();
}

} // namespace pellurix
