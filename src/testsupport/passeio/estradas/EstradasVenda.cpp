#include "finance/cash/CargaDocumentoCaixa.h"
#include "finance/cash/RecebimentoCaixa.h"
#include "sales/consultation/QuitacaoVenda.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/EntradaItens.h"
#include "sales/orders/InteracaoItens.h"
#include "sales/orders/VendedorPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/fechamento/EditorPlanos.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/salvos/TransferenciasPedido.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/vendas/NotasDaVenda.h"
#include "testsupport/mes/VendasEstacao.h"
#include "testsupport/passeio/estradas/CaixaDoPasso.h"
#include "testsupport/passeio/estradas/Digitacao.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"
#include "testsupport/passeio/estradas/PedidoDoBalcao.h"
#include "testsupport/passeio/estradas/TelasDasNotas.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

Desfecho gravarVenda(ContextoPasso& c)
{
    return gravarPedidoDoBalcao(c, true).desfecho;
}

// The orders of the branch (alias B), and what narrows them to the kinds of target a road seeks first in a share of
// its steps.
const QString kPedidosDaFilial
    = QStringLiteral("SELECT B.CHAVE_TABELA FROM VEN_BASIC B WHERE B.TIPO_DOC = 'PED' AND B.FILIAL = ?");
const QString kVivo = QStringLiteral(" AND B.CANCELADO IS DISTINCT FROM 'S'");
// Counted in a shift that is closed now.
QString doTurnoFechado()
{
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM AB_CAIX A WHERE A.FILIAL = B.FILIAL AND A.DATA = B.DATA_EMISSAO "
                          "AND A.TURNO = COALESCE(NULLIF(TRIM(B.TURNO), ''), '01') AND A.SITUACAO = 'F'%1)")
        .arg(RegrasCaixa::ler().porOperador ? QStringLiteral(" AND A.OPERADOR = B.CODIGO_VENDEDOR") : QString());
}
// Altered once its shift had closed: a later day holds what the alteration changed in its money.
const QString kAlteradoDepoisDoTurno = QStringLiteral(
    " AND EXISTS (SELECT 1 FROM CAIXA X WHERE X.CHAVE_VENDA = B.CHAVE_TABELA AND X.ALTERACAO_VENDA = 'S')");
// With lines still (a whole return deletes them): what the order screen reopens.
const QString kComItens
    = QStringLiteral(" AND EXISTS (SELECT 1 FROM VEN_ITENS I WHERE I.CHAVE_TABELA = B.CHAVE_TABELA)");
// No line of a product (or of the product its stock is taken from) whose stock other documents took below zero since:
// the save checks every line's stock again, the order's own quantity given back, and refuses a shortage.
QString semItemEmFalta()
{
    return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM VEN_ITENS I JOIN PRODUTOS P ON P.CODIGO = I.CODIGO_PRODUTO "
                          "LEFT JOIN PRODUTOS L ON L.CODIGO = NULLIF(TRIM(P.PRODUTO_BAIXA), '') WHERE "
                          "I.CHAVE_TABELA = B.CHAVE_TABELA AND COALESCE(L.ESTOQUE_ATUAL_FILIAL%1, "
                          "P.ESTOQUE_ATUAL_FILIAL%1, 0) < 0)")
        .arg(sessao().iCodigoFilial);
}
// Not settled, nor being received at a till.
const QString kAQuitar = QStringLiteral(" AND B.STATUS IS DISTINCT FROM 'Q' AND B.RECEBIDO IS DISTINCT FROM 'P'");

QList<int> chavesDe(const QString& sql)
{
    QList<int> chaves;
    QSqlQuery q = Executa_Select(sql + QStringLiteral(" ORDER BY B.CHAVE_TABELA"), { sessao().iCodigoFilial });
    while (q.next())
        chaves << q.value(0).toInt();
    return chaves;
}

// The step's order: the meeting host's when the list drawn holds it, else one of it. The lists are taken in turn,
// each in its share of the steps when it has any order (the last one, what the road can act on, always); in
// kPorCentoAlvoQualquer of the steps any order of the branch.
int escolherPedido(ContextoPasso& c, const QList<std::pair<QList<int>, int>>& listas)
{
    QList<int> chaves;
    if (c.moeda(ContextoPasso::kPorCentoAlvoQualquer))
        chaves = chavesDe(kPedidosDaFilial);
    else {
        for (qsizetype i = 0; i < listas.size(); ++i) {
            const auto& [lista, porCento] = listas.at(i);
            if (i + 1 == listas.size() || (!lista.isEmpty() && c.moeda(porCento))) {
                chaves = lista;
                break;
            }
        }
    }
    if (chaves.isEmpty())
        return 0;
    const AlvoPasso& doAnfitriao = c.alvoDoAnfitriao();
    const int chave = doAnfitriao.tipo == QLatin1String("venda") && chaves.contains(doAnfitriao.chave)
        ? doAnfitriao.chave
        : c.escolher(chaves);
    c.marcarAlvo(QStringLiteral("venda"), chave);
    return chave;
}

// Those of the orders no live note holds.
QList<int> semNotaViva(const QList<int>& chaves)
{
    QList<int> sem;
    for (const int chave : chaves) {
        if (!Primeira_Viva(Notas_Da_Venda(chave)))
            sem << chave;
    }
    return sem;
}

// An order of the branch cancelled from the consultation, its questions answered as drawn. What the program cancels
// is a live order without a live note: mostly one of those, first (in shares) one altered once its shift had closed,
// then one of a closed shift; the register day, which gets a closed shift's money back, opened first when it is not.
Desfecho cancelarVenda(ContextoPasso& c)
{
    const QList<int> semNota = semNotaViva(chavesDe(kPedidosDaFilial + kVivo));
    const auto semNotaDe = [&](const QString& sql) {
        QList<int> chaves;
        for (const int chave : chavesDe(sql)) {
            if (semNota.contains(chave))
                chaves << chave;
        }
        return chaves;
    };
    const int chave = escolherPedido(c,
        { { semNotaDe(kPedidosDaFilial + kVivo + kAlteradoDepoisDoTurno), 40 },
            { semNotaDe(kPedidosDaFilial + kVivo + doTurnoFechado()), 40 }, { semNota, 100 } });
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    caixaAbertoDoPasso(c, kPorCentoAbreOCaixa);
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

// The closing tab entered and the whole bill moved to one payment kind by its one-click button, or then into a series
// of bank slips by the instalment button: the term plans make receivables of it.
QString mudarPagamento(ContextoPasso& c, DocumentoPedido& d)
{
    static const QList<std::pair<TipoPagamento, QString>> formas { { TipoPagamento::Dinheiro,
                                                                       QStringLiteral("dinheiro") },
        { TipoPagamento::CartaoCred, QStringLiteral("cartão de crédito") },
        { TipoPagamento::CartaoDeb, QStringLiteral("cartão de débito") }, { TipoPagamento::Pix, QStringLiteral("PIX") },
        { TipoPagamento::Prazo, QStringLiteral("crediário") }, { TipoPagamento::Prazo, QStringLiteral("boleto") } };
    const auto& [tipo, nome] = c.escolher(formas);
    TabSheet_FechamentoEnter(d);
    if (!PagamentoUmClique(d, tipo, c.data())) {
        ExibeMsg(mensagemPlanoPadraoAusente(tipo), QStringLiteral("Plano Padrão Não Cadastrado"), MsgErro);
        return {};
    }
    if (nome != QLatin1String("boleto"))
        return QStringLiteral("pago em ") + nome;
    PedidoParcelas p;
    p.totalLiquido = d.fechamento.C_TotalLiq;
    // A cashier keeps within the seller's mean term (a slip a month); the manager may give more.
    p.quantidade = c.sortear(1, sessao().iCodigoUsuario == kPrincipal ? 3 : 1);
    p.planoParcelas = planoPadraoNatureza(QStringLiteral("BOLETO"));
    p.inicio = c.data().addDays(30);
    p.dataDocumento = c.data();
    p.hoje = c.data();
    GerarParcelas(d, p);
    if (d.TabPlanos.isEmpty())
        return {};
    return QStringLiteral("pago em %1 boleto(s)").arg(p.quantidade);
}

// A saved order of the branch reopened as "&Alterar" of the consultation does, a line's quantity or the payment
// changed on the order screen, then concluded: its checks, and the save in place. What the program alters is a live
// order with lines, no live note (nor a live NF-e made of it), no settled receivable (the program keeps its total as
// it is) and no table still open (its lines change on the tables' screen): mostly one of those with no line short of
// stock (when there is none, one short, refused), half of the steps one of a closed shift (what its money changes goes
// into the day open now, opened first when it is not); one its coupon is linked to reopened with the manager's
// password, as the screen asks; in kPorCentoAlvoQualquer of the steps any order, a cancelled or invoiced one refused
// or asked about.
Desfecho alterarVenda(ContextoPasso& c)
{
    const QString alteraveis = kPedidosDaFilial + kVivo + kComItens
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM DUP_REC R WHERE R.CHAVE_TABELA_VENDA = B.CHAVE_TABELA AND "
                         "R.SITUACAO = 'Q') AND NOT EXISTS (SELECT 1 FROM VEN_BASIC N WHERE N.ORIGEM_DOC = "
                         "B.NR_PED_ORC_OS AND N.TIPO_DOC IN ('NF', 'NFC') AND N.CANCELADO IS DISTINCT FROM 'S') AND "
                         "B.JA_BAIXOU_ESTOQ_CONTROLE_MESA IS DISTINCT FROM 'N'");
    const QString estocados = alteraveis + semItemEmFalta();
    const int chave = escolherPedido(c,
        { { semNotaViva(chavesDe(estocados + doTurnoFechado())), 50 }, { semNotaViva(chavesDe(estocados)), 100 },
            { semNotaViva(chavesDe(alteraveis)), 100 } });
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido"));
    caixaAbertoDoPasso(c, kPorCentoAbreOCaixa);
    const QString numero = numeroDoPedido(chave);
    // An order its fiscal-printer coupon is linked to is altered only with the manager's password: he types it.
    std::optional<Digitacao> gerente;
    if (Consulta_Valor_SQL(QStringLiteral("SELECT VINCULO_TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
            .toString()
            .trimmed()
        == QLatin1String("ECF"))
        gerente.emplace(QStringList {}, QStringList { senhaDoOperador(kPrincipal) });
    DocumentoPedido d;
    if (!AlterarFromCaixa(d, chave, numero))
        return Desfecho::recusado(QStringLiteral("pedido %1 não reaberto: %2").arg(numero, c.ultimaCaixa()));
    gerente.reset();
    if (!d.temItens())
        return Desfecho::recusado(QStringLiteral("pedido %1 reaberto sem itens").arg(numero));
    // A receivable settled since it was drawn locks the payment lines (and the total): the save refuses the change.
    const QString mudanca = d.bPlanosBloqueados || c.moeda(40) ? mudarQuantidade(c, d) : mudarPagamento(c, d);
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

// An order not settled yet, of the branch: mostly a live one; in kPorCentoAlvoQualquer of the steps any.
int escolherAQuitar(ContextoPasso& c)
{
    return escolherPedido(c, { { chavesDe(kPedidosDaFilial + kVivo + kAQuitar), 100 } });
}

// "&Quitar Venda F3" of the order consultation on an order not settled yet, the day's register opened first when it
// is not.
Desfecho quitarVenda(ContextoPasso& c)
{
    const int chave = escolherAQuitar(c);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido a quitar"));
    caixaAbertoDoPasso(c, kPorCentoAbreOCaixa);
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT B.NR_PED_ORC_OS, O.CLIENTE FROM VEN_BASIC B LEFT JOIN VEN_ORCA O ON "
                                        "O.CHAVE_TABELA = B.CHAVE_TABELA WHERE B.CHAVE_TABELA = ?"),
            { chave });
    if (!q.next())
        return Desfecho::semAlvo(QStringLiteral("pedido %1 excluído").arg(chave));
    const VendaAQuitar venda { chave, q.value(0).toString().trimmed(), q.value(1).toString().trimmed() };
    c.encontro();
    if (!Quita_Documento_Venda(venda))
        return Desfecho::recusado(QStringLiteral("pedido %1 não quitado").arg(venda.numero));
    return Desfecho::feito(QStringLiteral("pedido %1 quitado na consulta").arg(venda.numero));
}

// The cashier's screen: an order not settled yet loaded by its key, the amount handed typed (the total, now and then
// more), then "F7" settles it without a coupon; the register day opened first when it is not.
Desfecho receberNoCaixa(ContextoPasso& c)
{
    const int chave = escolherAQuitar(c);
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido a receber"));
    caixaAbertoDoPasso(c, kPorCentoAbreOCaixa);
    caixa::DocumentoNoCaixa doc;
    if (!caixa::Carrega_Documento_Local(doc, chave))
        return Desfecho::recusado(QStringLiteral("pedido %1 não carregado no caixa").arg(chave));
    const QString numero = doc.numero;
    doc.recebido = c.moeda(70)
        ? doc.total
        : formatarComMascara(Valor_Texto_Para_Float(doc.total) + Decimal(c.sortear(1, 20)), QStringLiteral("0.00"));
    c.encontro();
    if (!caixa::Quita_Documento(doc))
        return Desfecho::recusado(QStringLiteral("pedido %1 não recebido no caixa").arg(numero));
    return Desfecho::feito(QStringLiteral("pedido %1 recebido no caixa").arg(numero));
}

} // namespace

// The seller is the logged user's own code, as the screen proposes (and the default deliverer it proposes: the
// conclusion refuses an employee who is not one).
PedidoDoBalcao gravarPedidoDoBalcao(ContextoPasso& c, bool encontroNaGravacao)
{
    const auto forma = mes::FormaPagamento(c.sortear(0, mes::kFormasPagamento - 1));
    auto pedido = mes::pedidoDoBalcao(c.data(), c.sorteio(), forma);
    if (!pedido)
        return { Desfecho::semAlvo(QStringLiteral("sem produtos em estoque ou clientes")) };
    pedido->vendedor = sessao().iCodigoUsuario;
    pedido->entregador = CodigoEntregadorPadrao;
    caixaAbertoDoPasso(c, kPorCentoAbreOCaixa);
    if (encontroNaGravacao)
        c.encontro();
    const ResultadoGravacaoPedido gravado = GravarPed(*pedido);
    if (!gravado.gravado())
        return { Desfecho::recusado(QStringLiteral("pedido não gravado")) };
    return { Desfecho::feito(QStringLiteral("pedido %1 (%2) gravado").arg(gravado.numero, mes::nomeForma(forma))),
        gravado.chave };
}

QList<Estrada> estradasDeVenda()
{
    return { { QStringLiteral("venda.gravar"), 1, gravarVenda }, { QStringLiteral("venda.alterar"), 1, alterarVenda },
        { QStringLiteral("venda.cancelar"), 1, cancelarVenda }, { QStringLiteral("venda.quitar"), 1, quitarVenda },
        { QStringLiteral("caixa.receber_pedido"), 1, receberNoCaixa } };
}

} // namespace pellurix::passeio
