#include "devices/tef/EstadoTef.h"
#include "devices/tef/TrocaTef.h"
#include "sales/cupomfiscal/EmissaoCupomFiscalTef.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/tables/EscritaMesa.h"
#include "sales/tables/FechamentoMesa.h"
#include "sales/tables/Mesas.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/mes/VendasEstacao.h"
#include "testsupport/mes/mesas/EstradaMesas.h"
#include "testsupport/passeio/estradas/AtendimentoMesas.h"
#include "testsupport/passeio/estradas/BalcaoDaEstacao.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/PedidoDoBalcao.h"
#include "testsupport/passeio/estradas/TrocaDeFormas.h"

#include <QThread>

namespace pellurix::passeio {

namespace {

QString nomeDaMesa(const MesaAbertaAgora& mesa)
{
    return QStringLiteral("mesa %1 (pedido %2)").arg(mesa.mesa, mesa.numero);
}

// ---- The waiter ---------------------------------------------------------------------------------------------

// A line of the table's grid changed as the tables screen writes it: the quantity typed over the line shown.
Desfecho alterarLinha(ContextoPasso& c, const MesaAbertaAgora& mesa, const ItemMesa& linha)
{
    const Decimal qtde(c.sortear(1, 4));
    c.encontro();
    Altera_Item_Mesa(mesa.chave, linha, qtde, linha.unitario);
    return Desfecho::feito(QStringLiteral("%1: item %2 (%3) com %4")
                               .arg(nomeDaMesa(mesa), linha.ordemTexto(), linha.produto, qtde.toString(0)));
}

Desfecho excluirLinha(ContextoPasso& c, const MesaAbertaAgora& mesa, const ItemMesa& linha)
{
    c.encontro();
    Exclui_Item_Mesa(mesa.chave, linha);
    return Desfecho::feito(
        QStringLiteral("%1: item %2 (%3) excluído").arg(nomeDaMesa(mesa), linha.ordemTexto(), linha.produto));
}

// The waiter at an open table of the day (or one he opens): more lines typed, a line's quantity changed, or a line
// taken off, each as the tables screen writes it on the table as it shows it.
Desfecho servirNaMesa(ContextoPasso& c)
{
    QString motivo;
    const auto mesa = mesaParaAtender(c, 25, motivo);
    if (!mesa)
        return Desfecho::semAlvo(motivo);
    const QList<ItemMesa> linhas = Itens_Mesa(mesa->chave);
    const int acao = c.sortear(1, 100);
    if (linhas.isEmpty() || acao <= 50) {
        c.encontro();
        const int antes = int(linhas.size());
        servirMesa(c, mesa->chave, c.sortear(1, 2));
        const int depois = int(Itens_Mesa(mesa->chave).size());
        if (depois <= antes)
            return Desfecho::recusado(nomeDaMesa(*mesa) + QStringLiteral(": nada servido"));
        return Desfecho::feito(QStringLiteral("%1: %2 linha(s) servida(s)").arg(nomeDaMesa(*mesa)).arg(depois - antes));
    }
    const ItemMesa& linha = c.escolher(linhas);
    return acao <= 80 ? alterarLinha(c, *mesa, linha) : excluirLinha(c, *mesa, linha);
}

// Whether the table holds a line the charge is on (a product that takes it, not the charge itself).
bool temLinhaComTaxa(int chave, const QString& produtoDaTaxa)
{
    return Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM VEN_ITENS I JOIN PRODUTOS P ON P.CODIGO = "
                                         "I.CODIGO_PRODUTO WHERE I.CHAVE_TABELA = ? AND P.POSSUI_TAXA_DE_SERV = 'S' "
                                         "AND I.CODIGO_PRODUTO <> ?"),
        { chave, produtoDaTaxa })
        .next();
}

// A line of a product that takes the charge typed by the waiter on the table.
void servirComTaxa(ContextoPasso& c, int chave, const QString& produtoDaTaxa)
{
    QList<mes::ProdutoMesa> produtos = mes::Produtos_Serviveis(sessao().iCodigoFilial);
    produtos.removeIf([&](const mes::ProdutoMesa& p) {
        return p.codigo == produtoDaTaxa
            || Consulta_Valor_SQL(
                   QStringLiteral("SELECT POSSUI_TAXA_DE_SERV FROM PRODUTOS WHERE CODIGO = ?"), { p.codigo })
                   .toString()
                   .trimmed()
            != QLatin1String("S");
    });
    mes::Serve_Mesa(chave, produtos, c.sorteio(), 1);
}

// The waiter's 10 % charge on an open table ("Taxa de Serviço"), as the tables screen writes it. The charge is on the
// products that take it: a table with none gets such a line first, save in kPorCentoAlvoQualquer of the steps, which
// try the charge on whatever the table holds (refused when nothing of it takes the charge).
Desfecho cobrarTaxa(ContextoPasso& c)
{
    QString motivo;
    const auto mesa = mesaParaAtender(c, 20, motivo);
    if (!mesa)
        return Desfecho::semAlvo(motivo);
    if (const std::optional<Gorjeta> gorjeta = Le_Gorjeta();
        gorjeta && !c.moeda(ContextoPasso::kPorCentoAlvoQualquer) && !temLinhaComTaxa(mesa->chave, gorjeta->produto))
        servirComTaxa(c, mesa->chave, gorjeta->produto);
    c.encontro();
    const Decimal taxa = Aplica_Gorjeta(mesa->chave);
    return Desfecho::feito(QStringLiteral("%1: taxa de serviço de %2").arg(nomeDaMesa(*mesa), taxa.toString(2)));
}

// ---- The cashier ----------------------------------------------------------------------------------------------

// An open table cancelled from the tables screen ("Cancelar Mesa"), its questions answered.
Desfecho cancelarMesa(ContextoPasso& c)
{
    QString motivo;
    const auto mesa = mesaParaAtender(c, 30, motivo);
    if (!mesa)
        return Desfecho::semAlvo(motivo);
    if (!caixaDoDiaAberto(c, 90))
        return Desfecho::recusado(QStringLiteral("caixa de hoje não aberto para cancelar a ") + nomeDaMesa(*mesa));
    c.encontro();
    if (!Cancela_Mesa(mesa->chave, true))
        return Desfecho::recusado(
            nomeDaMesa(*mesa) + QStringLiteral(" não cancelada (") + c.ultimaCaixa() + QLatin1Char(')'));
    return Desfecho::feito(nomeDaMesa(*mesa) + QStringLiteral(" cancelada"));
}

// Two open tables joined on the tables screen ("Juntar Mesas"): the party of another table moves to the one drawn
// (a table sat at for it when the room has no other).
Desfecho juntarMesas(ContextoPasso& c)
{
    QString motivo;
    const auto destino = mesaParaAtender(c, 10, motivo);
    if (!destino)
        return Desfecho::semAlvo(motivo);
    QList<MesaAberta> outras = Lista_Mesas_Abertas(sessao().iCodigoFilial);
    outras.removeIf([&](const MesaAberta& m) { return m.chave == destino->chave || m.emissao != c.data(); });
    std::optional<MesaAbertaAgora> origem;
    if (!outras.isEmpty() && c.moeda(70)) {
        const MesaAberta& m = c.escolher(outras);
        origem = MesaAbertaAgora { m.chave, m.numero, m.mesa };
    } else {
        origem = novaMesa(motivo);
        if (!origem)
            return Desfecho::recusado(motivo);
        servirMesa(c, origem->chave, c.sortear(1, 2));
    }
    if (!caixaDoDiaAberto(c, 90))
        return Desfecho::recusado(QStringLiteral("caixa de hoje não aberto para juntar as mesas"));
    c.encontro();
    if (!Juntar_Mesas(destino->chave, origem->chave))
        return Desfecho::recusado(
            QStringLiteral("%1 não juntada à %2 (%3)").arg(nomeDaMesa(*origem), nomeDaMesa(*destino), c.ultimaCaixa()));
    return Desfecho::feito(QStringLiteral("%1 juntada à %2").arg(nomeDaMesa(*origem), nomeDaMesa(*destino)));
}

// A table closed and paid: mostly an open table of the day (another workstation's, met there) or a new one served
// now; in a stated share a table left open from an earlier day, paid after its register day closed. The cashier
// opens the day's register when the shop has none open, closes the table ("Fechar Mesa"), takes the bill on its sale
// and concludes the sale, whose output is the NFC-e the installation's settings ask for.
Desfecho fecharMesa(ContextoPasso& c)
{
    std::optional<MesaAbertaAgora> mesa;
    const bool deOntem = c.alvoDoAnfitriao().tipo != QLatin1String("mesa") && c.moeda(20);
    if (deOntem)
        mesa = mesaAbertaDoPasseio(c, DiaDaMesa::Anterior);
    QString motivo;
    if (!mesa)
        mesa = mesaParaAtender(c, 40, motivo);
    if (!mesa)
        return Desfecho::semAlvo(motivo);
    const QString qual = nomeDaMesa(*mesa);
    if (!caixaDoDiaAberto(c, 90))
        return Desfecho::recusado(QStringLiteral("caixa de hoje não aberto para a ") + qual);
    if (!Confirma_Fechamento_Mesa(mesa->chave))
        return Desfecho::recusado(qual + QStringLiteral(" não fechada (") + c.ultimaCaixa() + QLatin1Char(')'));
    DocumentoPedido venda;
    if (!AlterarFromMesa(venda, mesa->chave, mesa->numero))
        return Desfecho::recusado(qual + QStringLiteral(" não reaberta para a venda"));
    Decimal troco;
    if (!mes::Paga_Mesa(venda, c.sorteio(), c.data(), troco))
        return Desfecho::recusado(qual + QStringLiteral(": pagamento não aceito"));
    c.encontro();
    const ResultadoConclusao r = BtnConcluirClick(venda);
    if (r.chave != mesa->chave)
        return Desfecho::recusado(
            qual + QStringLiteral(": venda não concluída (") + c.ultimaCaixa() + QLatin1Char(')'));
    return Desfecho::feito(qual + QStringLiteral(" paga; saídas: ") + r.saidas.join(QStringLiteral(", ")));
}

// ---- The card at the counter ------------------------------------------------------------------------------------

// While the card's receipt prints, after the approval: the step's meeting point, and where its kill lands when the
// schedule drew one (a kill drawn in a round started together waits here for the coordinator).
void comprovanteComoPontoDoPasso(ContextoPasso& c)
{
    aoImprimirComprovante([&c] {
        if (c.passo().matarAposMs > 0) {
            for (int espera = 0; espera < 1000; ++espera)
                QThread::msleep(20);
        }
        c.encontro();
    });
}

// An order typed at the counter of well-stocked goods, paid by card, and saved; its key, 0 (with the road's answer in
// `desfecho`) when none.
int vendaNoCartao(ContextoPasso& c, Desfecho& desfecho)
{
    if (!caixaDoDiaAberto(c, 90)) {
        desfecho = Desfecho::recusado(QStringLiteral("caixa de hoje não aberto para a venda no cartão"));
        return 0;
    }
    const auto pedido = mes::pedidoDoBalcao(c.data(), c.sorteio(), mes::FormaPagamento::Cartao, kEstoqueParaVender);
    if (!pedido) {
        desfecho = Desfecho::semAlvo(QStringLiteral("sem produtos em estoque ou clientes"));
        return 0;
    }
    const ResultadoGravacaoPedido gravado = GravarPed(*pedido);
    if (!gravado.gravado()) {
        desfecho = Desfecho::recusado(QStringLiteral("pedido no cartão não gravado"));
        return 0;
    }
    c.marcarAlvo(QStringLiteral("venda"), gravado.chave);
    return gravado.chave;
}

// The coupon of the order as its conclusion issues it when its output is the fiscal coupon: the coupon document made,
// the coupon printed with its card payment through the network, the card's receipt.
Desfecho cupomDoPedido(int pedido, const QString& como)
{
    int chave = pedido;
    if (!cupomfiscal::EmissaoCupomFiscal_TEF(chave, tef::RedeRedecard))
        return Desfecho::recusado(QStringLiteral("cupom do pedido %1 não emitido (%2)").arg(pedido).arg(como));
    return Desfecho::feito(QStringLiteral("cupom (documento %1) do pedido %2 %3").arg(chave).arg(pedido).arg(como));
}

// A sale paid by card on a workstation with a fiscal printer and a card reader: mostly approved and printed; in a
// stated share the network's answer carries no receipt lines, so the receipt fails after the approval. The network's
// answer is set each time: a refusal a card payment change set up and never sent stays for the next card otherwise.
Desfecho venderNoCartaoComCupom(ContextoPasso& c)
{
    const BalcaoLigado balcao;
    Desfecho desfecho;
    const int pedido = vendaNoCartao(c, desfecho);
    if (!pedido)
        return desfecho;
    const bool semComprovante = c.moeda(15);
    proximaRespostaDaRede(semComprovante ? QStringLiteral("semcomprovante") : QStringLiteral("ok"));
    comprovanteComoPontoDoPasso(c);
    return cupomDoPedido(
        pedido, semComprovante ? QStringLiteral("aprovado sem comprovante") : QStringLiteral("pago no cartão"));
}

// A sale paid by card whose card the network refuses: the coupon's payment form change, where the cashier moves what
// the card was to pay to another plan and the coupon ends paid so.
Desfecho trocarFormasNoCupom(ContextoPasso& c)
{
    const BalcaoLigado balcao;
    Desfecho desfecho;
    const int pedido = vendaNoCartao(c, desfecho);
    if (!pedido)
        return desfecho;
    proximaRespostaDaRede(QStringLiteral("nega"));
    Desfecho d;
    QString troca;
    comTrocaDeFormas(
        c,
        [&] {
            d = cupomDoPedido(pedido, QStringLiteral("com o cartão negado"));
            return d.tipo == Desfecho::Tipo::Feito;
        },
        troca);
    return d.tipo == Desfecho::Tipo::Feito ? Desfecho::feito(d.detalhe + QStringLiteral(", ") + troca) : d;
}

} // namespace

QList<Estrada> estradasDoBalcao()
{
    return { { QStringLiteral("mesa.servir"), 1, servirNaMesa }, { QStringLiteral("mesa.taxa"), 1, cobrarTaxa },
        { QStringLiteral("mesa.cancelar"), 1, cancelarMesa }, { QStringLiteral("mesa.juntar"), 1, juntarMesas },
        { QStringLiteral("mesa.fechar"), 1, fecharMesa }, { QStringLiteral("cupom.cartao"), 1, venderNoCartaoComCupom },
        { QStringLiteral("cupom.troca_formas"), 1, trocarFormasNoCupom } };
}

QStringList prepararBalcao()
{
    QStringList falhas;
    // Every plan has its name on the fiscal printer; the card reader's manager answers within seconds.
    if (!Executa_SQL_Transacao(QStringLiteral("UPDATE PLANOS_PG SET NOME_PLANO_JUNTO_AO_ECF = UPPER(ABREVIATURA), "
                                              "INDICE_ECF = LPAD(CODIGO_PLANO, 2, '0')"),
            QStringLiteral("planos no ECF")))
        falhas << QStringLiteral("planos sem nome no ECF");
    if (!ConfigGrava(QStringLiteral("TEF-TempoEsperaRespostaGP"), QStringLiteral("5"), QString()))
        falhas << QStringLiteral("espera do gerenciador de TEF não configurada");
    // The demo's service product is the waiter's 10 %, and the goods the tables serve bear it.
    if (!ConfigGrava(
            QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), QStringLiteral("000000001.98"), QStringLiteral("N")))
        falhas << QStringLiteral("serviço de garçom não configurado");
    if (!Executa_SQL_Transacao(
            QStringLiteral("UPDATE PRODUTOS SET POSSUI_TAXA_DE_SERV = 'S' WHERE TIPO = 'P'"), QStringLiteral("taxa")))
        falhas << QStringLiteral("mercadorias sem a taxa de serviço");
    return falhas;
}

} // namespace pellurix::passeio
