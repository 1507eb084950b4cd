/*
 * Turns the document's states, quantities and positions into the fixed texts that are shown and
 * saved, and resolves the selected item row. Nothing here changes the document.
 */
#include "sales/orders/DocumentoPedido.h"

#include "shared/numeros/FormatoNumero.h"

namespace pellurix {

QString textoOperacao(OperacaoDocumento operacao)
{
    switch (operacao) {
    case OperacaoDocumento::Incluindo:
        return QStringLiteral("INCLUINDO");
    case OperacaoDocumento::Alterando:
        return QStringLiteral("ALTERANDO");
    case OperacaoDocumento::Nenhuma:
        break;
    }
    return {};
}

QString textoOperacaoItem(OperacaoItem operacao)
{
    switch (operacao) {
    case OperacaoItem::Incluindo:
        return QStringLiteral("INCLUINDO_ITEM");
    case OperacaoItem::Alterando:
        return QStringLiteral("ALTERANDO_ITEM");
    case OperacaoItem::Navegando:
        break;
    }
    return QStringLiteral("NAVEGANDO_ITEM");
}

QString textoTipoDocumento(TipoDocumento tipo)
{
    return tipo == TipoDocumento::Orcamento ? QStringLiteral("ORC") : QStringLiteral("PED");
}

QString ItemPedido::textoQtde() const
{
    return FormatNumAuto(QStringLiteral("QTDE"), quantidade);
}

QString ItemPedido::textoVrUnit() const
{
    return FormatNumAuto(QStringLiteral("MONET"), valorUnitario);
}

QString textoSeqPlano(const PlanoPedido& plano, int quantidadeLinhas, bool comEntrada)
{
    const int numero = comEntrada ? plano.ORDEM + 1 : plano.ORDEM;
    return QStringLiteral("%1/%2").arg(numero, 2, 10, QLatin1Char('0')).arg(quantidadeLinhas, 2, 10, QLatin1Char('0'));
}

const ItemPedido* DocumentoPedido::itemAtual() const
{
    // The index is checked at each call, so -1 or a position left past the end after a removal
    // gives nullptr. The pointer holds only until TabItens next changes size.
    return itemSelecionado >= 0 && itemSelecionado < TabItens.size() ? &TabItens[itemSelecionado] : nullptr;
}

ItemPedido* DocumentoPedido::itemAtual()
{
    return itemSelecionado >= 0 && itemSelecionado < TabItens.size() ? &TabItens[itemSelecionado] : nullptr;
}

QString textoOrdemItem(int numero)
{
    return QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
}

} // namespace pellurix
