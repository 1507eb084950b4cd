#include "devices/ImpressoraFiscal.h"
#include "finance/cash/CargaDocumentoCaixa.h"
#include "finance/cash/RecebimentoCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/vendas/NotasDaVenda.h"
#include "testsupport/passeio/estradas/BalcaoDaEstacao.h"
#include "testsupport/passeio/estradas/CaixaDoPasso.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/PedidoDoBalcao.h"
#include "testsupport/passeio/estradas/TrocaDeFormas.h"

#include <QSqlQuery>

// The cashier's screen of a workstation with a fiscal printer: an order made at the counter received with its fiscal
// coupon ("F12"), and the printer's last coupon cancelled ("F6").
namespace pellurix::passeio {

namespace {

// Live orders of the branch not settled, nor being received at another till, nor a table still open (paid by its
// closing on the tables' screen), without a live note (a coupon is the sale's fiscal document when no NFC-e or NF-e
// is): mostly those never received; now and then one whose coupon was printed already (a re-print).
int pedidoParaOCupom(ContextoPasso& c)
{
    const QString pedidos = QStringLiteral(
        "SELECT B.CHAVE_TABELA FROM VEN_BASIC B WHERE B.TIPO_DOC = 'PED' AND B.FILIAL = ? AND B.CANCELADO IS DISTINCT "
        "FROM 'S' AND B.STATUS IS DISTINCT FROM 'Q' AND B.RECEBIDO IS DISTINCT FROM 'P' AND EXISTS (SELECT 1 FROM "
        "VEN_ITENS I WHERE I.CHAVE_TABELA = B.CHAVE_TABELA) AND NOT (COALESCE(B.MESA, '') <> '' AND B.DATA_QUITACAO "
        "IS NULL)");
    const QString naoRecebidos = QStringLiteral(" AND B.RECEBIDO IS DISTINCT FROM 'S'");
    const QVariantList filial { sessao().iCodigoFilial };
    QStringList semNota { QStringLiteral("0") };
    QSqlQuery q = Executa_Select(
        pedidos + (c.moeda(85) ? naoRecebidos : QString()) + QStringLiteral(" ORDER BY B.CHAVE_TABELA"), filial);
    while (q.next()) {
        if (!Primeira_Viva(Notas_Da_Venda(q.value(0).toInt())))
            semNota << QString::number(q.value(0).toInt());
    }
    // The keys are the database's own numbers, read just above; the latest orders only, as the statement's list holds.
    constexpr int kUltimos = 1000;
    if (semNota.size() > kUltimos)
        semNota = semNota.mid(semNota.size() - kUltimos);
    return c.escolherAlvo(QStringLiteral("venda"),
        QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE FILIAL = ? AND CHAVE_TABELA IN (%1) ORDER BY "
                       "CHAVE_TABELA")
            .arg(semNota.join(QLatin1Char(','))),
        QStringLiteral(
            "SELECT CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND FILIAL = ? ORDER BY CHAVE_TABELA"),
        filial);
}

// When no order waits for the till, the cashier first saves one at the counter, in kPorCentoGravaAntes of those steps
// (the others find nothing).
constexpr int kPorCentoGravaAntes = 85;

// The order the till receives: one drawn among those waiting, else one saved at the counter first. Without a key, the
// outcome of the step (nothing waiting, the save refused).
PedidoDoBalcao pedidoAReceber(ContextoPasso& c)
{
    if (const int chave = pedidoParaOCupom(c))
        return { Desfecho::feito(), chave };
    if (!c.moeda(kPorCentoGravaAntes))
        return { Desfecho::semAlvo(QStringLiteral("nenhum pedido a receber")) };
    PedidoDoBalcao gravado = gravarPedidoDoBalcao(c, false);
    if (gravado.chave)
        c.marcarAlvo(QStringLiteral("venda"), gravado.chave);
    return gravado;
}

// In kPorCentoCartaoNegado of the receipts of an order paid by card, the network refuses the card and the cashier moves
// what it was to pay to another plan in the coupon's payment change dialog (the order's money moving with it, its shift
// closed or not).
constexpr int kPorCentoCartaoNegado = 25;

bool pagoComCartao(int chave)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_PLANO P JOIN PLANOS_PG G ON G.CODIGO_PLANO = "
                                             "P.CODIGO_PLANO WHERE P.CHAVE_TABELA = ? AND TRIM(G.NATUREZA) STARTING "
                                             "WITH 'CARTAO'"),
               { chave })
               .toInt()
        > 0;
}

// "F5" with the order's key, the amount handed typed (the total, now and then more), then "F12": the order received
// with its coupon, the register day of the till opened first when it is not. The printer and the card reader on.
Desfecho receberComCupom(ContextoPasso& c, int chave)
{
    caixaAbertoDoPasso(c, kPorCentoAbreOCaixa);
    caixa::DocumentoNoCaixa doc;
    if (!caixa::Carrega_Documento_Local(doc, chave))
        return Desfecho::recusado(QStringLiteral("pedido %1 não carregado no caixa").arg(chave));
    const QString numero = doc.numero;
    doc.recebido = c.moeda(70) ? doc.total : dinheiro(valorDigitado(doc.total) + Decimal(c.sortear(1, 20)));
    const bool negado = pagoComCartao(chave) && c.moeda(kPorCentoCartaoNegado);
    if (negado)
        proximaRespostaDaRede(QStringLiteral("nega"));
    // Told before the receipt, which clears the screen's fields.
    const QString qual = QStringLiteral("pedido %1 (recebido %2)").arg(numero, dinheiro(valorDigitado(doc.recebido)));
    c.encontro();
    QString troca;
    const bool recebido = comTrocaDeFormas(c, [&] { return caixa::Recebe_Documento_Com_Cupom(doc); }, troca);
    const Desfecho d = respostaDaTela(c, recebido, qual, QStringLiteral("recebido com cupom"));
    return negado && d.tipo == Desfecho::Tipo::Feito
        ? Desfecho::feito(d.detalhe + QStringLiteral(", cartão negado e ") + troca)
        : d;
}

Desfecho receberPedidoComCupom(ContextoPasso& c)
{
    const BalcaoLigado balcao;
    const PedidoDoBalcao pedido = pedidoAReceber(c);
    if (!pedido.chave)
        return pedido.desfecho;
    return receberComCupom(c, pedido.chave);
}

// The coupon document of the printer's last coupon, when it stands: its key, 0 when the printer's last coupon was
// cancelled or is no document of this branch.
int ultimoCupomDeProva()
{
    if (!ECF_AbrePorta())
        return 0;
    QString serie;
    ECF_NumeroSerie(serie);
    const int numero = ECF_NumeroCupom();
    ECF_FechaPorta();
    return Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'ECF' AND "
                                             "NR_CUPOM_FISCAL = ? AND SERIE_ECF = ? AND FILIAL = ? AND CANCELADO IS "
                                             "DISTINCT FROM 'S'"),
        { QString::number(numero), serie.trimmed(), sessao().iCodigoFilial })
        .toInt();
}

// "F6": the printer's last coupon cancelled, and its coupon document with it. A cashier cancels the coupon he has just
// printed wrong: when the printer's last coupon does not stand (none yet, or cancelled), he first receives an order
// with its coupon (in kPorCentoRecebeAntes of those steps; the others hear the printer's refusal or find nothing).
constexpr int kPorCentoRecebeAntes = 85;

Desfecho cancelarUltimoCupom(ContextoPasso& c)
{
    const BalcaoLigado balcao;
    QString antes;
    if (!ultimoCupomDeProva() && c.moeda(kPorCentoRecebeAntes)) {
        const PedidoDoBalcao pedido = pedidoAReceber(c);
        if (!pedido.chave)
            return pedido.desfecho;
        const Desfecho recebido = receberComCupom(c, pedido.chave);
        if (recebido.tipo != Desfecho::Tipo::Feito)
            return recebido;
        antes = recebido.detalhe + QStringLiteral(", ");
    }
    const int documento = ultimoCupomDeProva();
    c.encontro();
    return respostaDaTela(c, caixa::Cancela_Ultimo_Cupom(QStringLiteral("LOCAL")),
        antes + QStringLiteral("último cupom (documento %1)").arg(documento), QStringLiteral("cancelado"));
}

} // namespace

QList<Estrada> estradasDoCupomDoCaixa()
{
    return { { QStringLiteral("caixa.receber_cupom"), 1, receberPedidoComCupom },
        { QStringLiteral("cupom.cancelar_ultimo"), 1, cancelarUltimoCupom } };
}

} // namespace pellurix::passeio
