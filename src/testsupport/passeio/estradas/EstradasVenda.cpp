#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/EntradaItens.h"
#include "sales/orders/InteracaoItens.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/fechamento/EditorPlanos.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/salvos/TransferenciasPedido.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/mes/VendasEstacao.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/TelasDasNotas.h"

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

// An order of the branch: mostly a live one, sometimes one already cancelled (which the program refuses); 0 when
// the branch has none.
int escolherPedidoDaFilial(ContextoPasso& c)
{
    const QString vivas = c.moeda(85) ? QStringLiteral(" AND CANCELADO IS DISTINCT FROM 'S'") : QString();
    return c.escolherChave(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND FILIAL = ?")
            + vivas + QStringLiteral(" ORDER BY CHAVE_TABELA"),
        { sessao().iCodigoFilial });
}

// An order of the branch cancelled from the consultation, its questions answered as drawn.
Desfecho cancelarVenda(ContextoPasso& c)
{
    const int chave = escolherPedidoDaFilial(c);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    if (!Cancela_Documento(chave, true))
        return Desfecho::recusado(QStringLiteral("pedido %1 não cancelado").arg(chave));
    return Desfecho::feito(QStringLiteral("pedido %1 cancelado").arg(chave));
}

// A line of the reopened order taken back into the item line, its quantity typed, written again (Enter in the
// quantity and in the unit price); then the closing tab, whose single-plan lines follow the new total.
QString mudarQuantidade(ContextoPasso& c, DocumentoPedido& d)
{
    InteracaoItens semDialogos;
    EntradaItens entrada(d, semDialogos);
    entrada.recarregarConfig();
    d.itemSelecionado = c.sortear(0, int(d.TabItens.size()) - 1);
    const QString codigo = d.TabItens[d.itemSelecionado].CODIGO;
    const QString quantidade = QString::number(c.sortear(1, 5));
    entrada.funcaoAlterarItem();
    d.linha.quantidade = quantidade;
    if (entrada.enterNaQuantidade() != FocoItem::ValorUnitario || entrada.enterNoValorUnitario() != FocoItem::Codigo)
        return {};
    TabSheet_FechamentoEnter(d);
    return QStringLiteral("%1 de %2").arg(quantidade, codigo);
}

// The closing tab entered and the whole bill moved to one payment kind by its one-click button.
QString mudarPagamento(ContextoPasso& c, DocumentoPedido& d)
{
    static const QList<std::pair<TipoPagamento, QString>> formas {
        { TipoPagamento::Dinheiro, QStringLiteral("dinheiro") },
        { TipoPagamento::CartaoCred, QStringLiteral("cartão de crédito") },
        { TipoPagamento::CartaoDeb, QStringLiteral("cartão de débito") }, { TipoPagamento::Pix, QStringLiteral("PIX") }
    };
    const auto& [tipo, nome] = c.escolher(formas);
    TabSheet_FechamentoEnter(d);
    if (!PagamentoUmClique(d, tipo, c.data())) {
        ExibeMsg(mensagemPlanoPadraoAusente(tipo), QStringLiteral("Plano Padrão Não Cadastrado"), MsgErro);
        return {};
    }
    return QStringLiteral("pago em ") + nome;
}

// A saved order of the branch reopened as "&Alterar" of the consultation does, a line's quantity or the payment
// changed on the order screen, then concluded: its checks, and the save in place. A cancelled or invoiced order is
// refused or asked about.
Desfecho alterarVenda(ContextoPasso& c)
{
    const int chave = escolherPedidoDaFilial(c);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    const QString numero = numeroDoPedido(chave);
    DocumentoPedido d;
    if (!AlterarFromCaixa(d, chave, numero))
        return Desfecho::recusado(QStringLiteral("pedido %1 não reaberto").arg(numero));
    if (!d.temItens())
        return Desfecho::recusado(QStringLiteral("pedido %1 reaberto sem itens").arg(numero));
    // A settled receivable locks the payment lines: only the items change then.
    const QString mudanca = d.bPlanosBloqueados || c.moeda(60) ? mudarQuantidade(c, d) : mudarPagamento(c, d);
    if (mudanca.isEmpty())
        return Desfecho::recusado(QStringLiteral("alteração do pedido %1 recusada na tela").arg(numero));
    if (!VerificaConclusao(d))
        return Desfecho::recusado(QStringLiteral("pedido %1 (%2) não concluído").arg(numero, mudanca));
    c.encontro();
    d.sTransferenciasDoPedido = Carrega_Transferencias_Pedido(chave);
    if (!AlteraPed_Master(d).gravado())
        return Desfecho::recusado(QStringLiteral("alteração do pedido %1 (%2) não gravada").arg(numero, mudanca));
    return Desfecho::feito(QStringLiteral("pedido %1 alterado: %2").arg(numero, mudanca));
}

} // namespace

QList<Estrada> estradasDeVenda()
{
    return { { QStringLiteral("venda.gravar"), 1, gravarVenda }, { QStringLiteral("venda.alterar"), 1, alterarVenda },
        { QStringLiteral("venda.cancelar"), 1, cancelarVenda } };
}

} // namespace pellurix::passeio
