#include "finance/cash/FechamentoCaixa.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/returns/Troca.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "stock/ProdutosEstoque.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/mes/VendasEstacao.h"
#include "testsupport/passeio/estradas/CaixaDoDiaZero.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

#include <QSqlQuery>
#include <variant>

namespace pellurix::passeio {

namespace {

using trocas::Devolucao;
using trocas::LinhaTroca;
using trocas::LinhaVendida;

// "Pedido" on the returns screen: the sale chosen is loaded as the screen loads it, with the screen's refusals (a
// cancelled sale, a quote, the clerk who does not go on with a sale whose fiscal note was issued).
std::variant<Devolucao, Desfecho> carregarVenda(ContextoPasso& c, int chave)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("select TIPO_DOC, CANCELADO, FILIAL, CODIGO_CLIENTE, "
                                        "VINCULO_TIPO_DOC, NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"),
            { chave });
    if (!q.next())
        return Desfecho::semAlvo(QStringLiteral("venda %1 não existe mais").arg(chave));
    const QString tipo = textoDoCampo(q, 0).trimmed();
    const QString numero = textoDoCampo(q, 5).trimmed();
    if (textoDoCampo(q, 1).trimmed() == QLatin1String("S"))
        return Desfecho::recusado(
            QStringLiteral("%1: Pedido cancelado, não é possível realizar devolução.").arg(numero));
    if (tipo == QLatin1String("ORC"))
        return Desfecho::recusado(QStringLiteral("%1 é um orçamento").arg(numero));
    static const QStringList fiscais { QStringLiteral("ECF"), QStringLiteral("NF"), QStringLiteral("NFC") };
    // "Já foi emitido ... deste documento !": the clerk mostly goes on (a return note is the office's task).
    if ((fiscais.contains(tipo) || fiscais.contains(textoDoCampo(q, 4).trimmed())) && !c.moeda(85))
        return Desfecho::recusado(QStringLiteral("%1 tem nota fiscal: o balconista desistiu").arg(numero));
    const int filial = q.value(2).toInt();
    Devolucao d;
    d.codigoCliente = q.value(3).toInt();
    d.textoFilial = QStringLiteral("%1 - ").arg(filial, 3, 10, QLatin1Char('0'))
        + MostraCampo_Txt(
            QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(filial), QStringLiteral("APELIDO"));
    d.vendidos = trocas::Itens_Da_Venda(chave);
    return d;
}

// The lines that come back: one or two of the sale's, each whole or in part.
std::optional<Desfecho> marcarDevolvidos(ContextoPasso& c, Devolucao& d)
{
    // The screen takes a product of the sale once: its first line with a quantity.
    QList<int> comQuantidade;
    QStringList produtos;
    for (int i = 0; i < d.vendidos.size(); ++i) {
        if (d.vendidos[i].qtde > Decimal() && !produtos.contains(d.vendidos[i].codigo)) {
            comQuantidade << i;
            produtos << d.vendidos[i].codigo;
        }
    }
    if (comQuantidade.isEmpty())
        return Desfecho::recusado(QStringLiteral("venda sem produtos a devolver"));
    const int quantas = c.sortear(1, std::min(2, int(comQuantidade.size())));
    for (int n = 0; n < quantas; ++n) {
        const int linha = comQuantidade.takeAt(c.sortear(0, int(comQuantidade.size()) - 1));
        const LinhaVendida& vendida = d.vendidos[linha];
        const int inteiras = int(vendida.qtde.parteInteira());
        const Decimal qtde = inteiras > 1 && c.moeda(40) ? Decimal(c.sortear(1, inteiras - 1)) : vendida.qtde;
        if (const auto recusa = trocas::Devolve_Item(d, linha, qtde))
            return Desfecho::recusado(recusa->texto);
    }
    return std::nullopt;
}

// The goods the client takes instead: one product of the shop in stock, not one that comes back, at its price.
std::optional<Desfecho> marcarTrocados(ContextoPasso& c, Devolucao& d)
{
    QString sql
        = QStringLiteral("select CODIGO from PRODUTOS where ESTOQUE_ATUAL_FILIAL%1 >= 2").arg(sessao().iCodigoFilial);
    QSqlQuery q = Executa_Select(sql + QStringLiteral(" order by CODIGO"));
    QStringList produtos;
    while (q.next())
        produtos << textoDoCampo(q, 0).trimmed();
    for (const LinhaVendida& l : d.aDevolver)
        produtos.removeAll(l.codigo.trimmed());
    if (produtos.isEmpty())
        return Desfecho::semAlvo(QStringLiteral("nenhum produto em estoque para a troca"));
    const QString codigo = c.escolher(produtos);
    const LinhaTroca linha { codigo, estoque::Nome_Produto(codigo), Decimal(c.sortear(1, 2)),
        estoque::Preco_1_Produto(codigo) };
    if (const auto recusa = trocas::Grava_Item_Troca(d, linha))
        return Desfecho::recusado(recusa->texto);
    return std::nullopt;
}

// The returns screen: a sale of the shop loaded, lines marked to come back (and, for an exchange, goods taken),
// then "Confirmar": mostly a live sale with goods the client still keeps, sometimes any (the screen refuses a
// cancelled one).
Desfecho devolver(ContextoPasso& c, bool comTroca)
{
    const QString vivas = c.moeda(85) ? QStringLiteral(" and CANCELADO is distinct from 'S' and exists (select 1 from "
                                                       "VEN_ITENS VI where VI.CHAVE_TABELA = VB.CHAVE_TABELA and "
                                                       "VI.QTDE > 0)")
                                      : QString();
    const int chave
        = c.escolherChave(QStringLiteral("select CHAVE_TABELA from VEN_BASIC VB where TIPO_DOC = 'PED' and FILIAL = ?")
                + vivas + QStringLiteral(" order by CHAVE_TABELA"),
            { sessao().iCodigoFilial });
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhuma venda na filial"));
    auto carregada = carregarVenda(c, chave);
    if (auto* desfecho = std::get_if<Desfecho>(&carregada))
        return *desfecho;
    Devolucao& d = std::get<Devolucao>(carregada);
    if (const auto recusa = marcarDevolvidos(c, d))
        return *recusa;
    if (comTroca) {
        if (const auto recusa = marcarTrocados(c, d))
            return *recusa;
    }
    c.encontro();
    if (const auto recusa = trocas::Verifica_Troca(d))
        return Desfecho::recusado(recusa->texto);
    const trocas::TrocaGravada gravada = trocas::Grava_Troca(d);
    const trocas::Totais totais = trocas::Totais_Troca(d);
    return Desfecho::feito(
        QStringLiteral("%1 %2 da venda %3: devolvido %4, trocado %5, haver %6")
            .arg(comTroca ? QStringLiteral("troca") : QStringLiteral("devolução"))
            .arg(gravada.chaveTroca)
            .arg(chave)
            .arg(totais.devolvido.toString(2), totais.trocado.toString(2), gravada.haver.toString(2)));
}

Desfecho devolverMercadoria(ContextoPasso& c)
{
    return devolver(c, false);
}

Desfecho trocarMercadoria(ContextoPasso& c)
{
    return devolver(c, true);
}

} // namespace

QStringList prepararTrocas()
{
    const QDate dia = plataforma::hoje();
    return noCaixaDoDiaZero(dia, QStringLiteral("as vendas das trocas"), [&dia] {
        QStringList falhas;
        std::mt19937 sorteio(20260302);
        for (const auto forma :
            { mes::FormaPagamento::Dinheiro, mes::FormaPagamento::Cartao, mes::FormaPagamento::Boleto }) {
            const auto pedido = mes::pedidoDoBalcao(dia, sorteio, forma);
            if (!pedido || !GravarPed(*pedido).gravado())
                falhas << QStringLiteral("venda (%1) para as trocas não gravada").arg(mes::nomeForma(forma));
        }
        return falhas;
    });
}

QList<Estrada> estradasDeTroca()
{
    return { { QStringLiteral("troca.devolucao"), mes::kFilialLoja, devolverMercadoria },
        { QStringLiteral("troca.troca"), mes::kFilialLoja, trocarMercadoria } };
}

} // namespace pellurix::passeio
