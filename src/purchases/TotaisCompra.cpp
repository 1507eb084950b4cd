/*
 * Computes a purchase's totals from the lines and header passed in, keeping no state between
 * calls. Amounts flow up from the lines to the header in Totaliza_Itens and down from the header
 * to the lines in Rateia_Valores_Itens. Totaliza_Itens carries totalNF over from the current
 * header unchanged, so Calcula_Total_NF has to run on its result to get a matching document total.
 */
#include "purchases/TotaisCompra.h"

namespace pellurix::compras {

namespace {
// The places the lines' share columns keep.
constexpr int kCasasRateio = 8;
} // namespace

Decimal Calcula_Total_NF(const TotaisCabecalho& t)
{
    return t.produtos + t.icmsSubst + t.freteFob + t.seguro + t.despesas + t.ipi - t.desconto;
}

Decimal Soma_Itens(const QList<ItemCompra>& itens)
{
    Decimal soma;
    for (const ItemCompra& i : itens)
        soma += i.valorTotal;
    return soma;
}

Decimal Soma_Ipi(const QList<ItemCompra>& itens)
{
    Decimal soma;
    // Keeps eight places per line, where the ICMS of Totaliza_Itens is rounded to two.
    for (const ItemCompra& i : itens)
        soma += (i.valorTotal * i.aliquotaIpi).dividido(Decimal(100), kCasasRateio, Arredondamento::MeioParaCima);
    return soma;
}

std::optional<TotaisCabecalho> Totaliza_Itens(
    const QList<ItemCompra>& itens, const TotaisCabecalho& atuais, const Decimal& valorProdutosDigitado)
{
    TotaisCabecalho t = atuais;
    t.icms = t.icmsSubst = t.ipi = t.freteFob = t.seguro = t.despesas = t.desconto = t.produtos = t.icmsDif = Decimal();
    for (const ItemCompra& i : itens) {
        // Rounded to cents line by line, so the sum can differ from the rate over the grand total:
        // two lines of 0.10 at 5% give 0.01 + 0.01 = 0.02, while 0.20 at 5% is 0.01.
        t.icms += (i.valorTotal * i.aliquotaIcms).dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
        t.icmsSubst += i.vrIcmsSubst;
        t.ipi += i.ipi;
        t.freteFob += i.frete;
        t.seguro += i.seguro;
        t.despesas += i.despesas;
        t.desconto += i.desconto;
        t.produtos += i.valorTotal;
        t.icmsDif += i.icmsDif;
    }
    // With 100.00 typed, lines summing 99.99 are refused and lines summing 100.00 are taken.
    if (t.produtos < valorProdutosDigitado)
        return std::nullopt;
    // No line feeds freight CIF here, so the value copied from atuais is cleared.
    t.freteCif = Decimal();
    return t;
}

bool Rateia_Valores_Itens(QList<ItemCompra>& itens, const TotaisCabecalho& cabecalho)
{
    Decimal base;
    for (const ItemCompra& i : itens)
        base += i.valorUnitario * i.qtde;
    if (base.isZero() || itens.isEmpty())
        return false;
    // Each charge is shared by the line's weight; the last line takes the remainder so nothing is lost.
    const auto ratear = [&](const Decimal& total, Decimal ItemCompra::*campo) {
        Decimal distribuido;
        for (qsizetype n = 0; n < itens.size(); ++n) {
            ItemCompra& item = itens[n];
            // 10.00 over three equal lines gives 3.33333333 twice and 3.33333334 to the last.
            if (n + 1 == itens.size()) {
                item.*campo = total - distribuido;
                break;
            }
            const Decimal peso = item.valorUnitario * item.qtde;
            item.*campo = (total * peso).dividido(base, kCasasRateio, Arredondamento::MeioParaCima);
            distribuido += item.*campo;
        }
    };
    ratear(cabecalho.freteFob, &ItemCompra::frete);
    ratear(cabecalho.despesas, &ItemCompra::percOutrasDesp);
    ratear(cabecalho.desconto, &ItemCompra::desconto);
    ratear(cabecalho.seguro, &ItemCompra::seguro);
    ratear(cabecalho.despesas, &ItemCompra::despesas);
    return true;
}

Decimal Custo_Unitario_Pelo_Item(const ItemCompra& item)
{
    // A negative quantity also gives the unit price, and the divisions below never meet a zero
    // divisor.
    if (item.qtde <= Decimal())
        return item.valorUnitario;
    Decimal custo = item.valorUnitario;
    const auto porUnidade = [&](const Decimal& valor) {
        return valor > Decimal() ? valor.dividido(item.qtde, kCasasRateio, Arredondamento::MeioParaCima) : Decimal();
    };
    // For 3 units at 10.00 with 1.00 of IPI, the IPI adds 0.33333333 and the cost is 10.33333333.
    custo += porUnidade(item.vrIcmsSubst) + porUnidade(item.ipi) + porUnidade(item.frete) + porUnidade(item.despesas)
        + porUnidade(item.icmsDif) + porUnidade(item.seguro);
    custo -= porUnidade(item.desconto);
    return custo.normalizado();
}

} // namespace pellurix::compras
