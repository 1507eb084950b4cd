#include "testsupport/passeio/estradas/GruposEstradas.h"

#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/core/Sessao.h"
#include "testsupport/mes/VendasEstacao.h"

namespace pellurix::passeio {

namespace {

// An order typed at the counter and saved, paid in a form drawn.
Desfecho gravarVenda(ContextoPasso& c)
{
    const auto forma = mes::FormaPagamento(c.sortear(0, mes::kFormasPagamento - 1));
    const auto pedido = mes::pedidoDoBalcao(c.data(), c.sorteio(), forma);
    if (!pedido)
        return Desfecho::semAlvo(QStringLiteral("sem produtos em estoque ou clientes"));
    c.encontro();
    const ResultadoGravacaoPedido gravado = GravarPed(*pedido);
    if (!gravado.gravado())
        return Desfecho::recusado(QStringLiteral("pedido não gravado"));
    return Desfecho::feito(QStringLiteral("pedido %1 (%2) gravado").arg(gravado.numero, mes::nomeForma(forma)));
}

// An order of the branch cancelled from the consultation, its questions answered as drawn: mostly a live one,
// sometimes one already cancelled (which the program refuses).
Desfecho cancelarVenda(ContextoPasso& c)
{
    const QString vivas = c.moeda(85) ? QStringLiteral(" AND CANCELADO IS DISTINCT FROM 'S'") : QString();
    const int chave = c.escolherChave(
        QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND FILIAL = ?") + vivas
            + QStringLiteral(" ORDER BY CHAVE_TABELA"),
        { sessao().iCodigoFilial });
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    if (!Cancela_Documento(chave, true))
        return Desfecho::recusado(QStringLiteral("pedido %1 não cancelado").arg(chave));
    return Desfecho::feito(QStringLiteral("pedido %1 cancelado").arg(chave));
}

} // namespace

QList<Estrada> estradasDeVenda()
{
    return { { QStringLiteral("venda.gravar"), 1, gravarVenda },
        { QStringLiteral("venda.cancelar"), 1, cancelarVenda } };
}

} // namespace pellurix::passeio
