#include "sped/CalculoItens.h"

#include "shared/config/Configuracao.h"
#include "shared/texto/Texto.h"

#include <QRegularExpression>

namespace pellurix::sped {

namespace {

const Decimal kCem(100);

Decimal percentual(const Decimal& aliquota, const Decimal& base)
{
    return centavos((aliquota * base).dividido(kCem, 6, Arredondamento::MeioParaCima));
}

// The item's share of a document discount: value x discount / total; none over a zero total.
Decimal parteDoDesconto(const Decimal& valor, const Decimal& desconto, const Decimal& total, QStringList& problemas)
{
    if (desconto.isZero())
        return centavos(Decimal());
    if (total.isZero()) {
        problemas << QStringLiteral(
            "documento com desconto de %1 e total dos produtos zero: desconto do item considerado 0")
                         .arg(desconto.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')));
        return centavos(Decimal());
    }
    return centavos((valor * desconto).dividido(total, 6, Arredondamento::MeioParaCima));
}

Decimal quantidade(const std::optional<Decimal>& qtde, QStringList& problemas)
{
    if (qtde)
        return *qtde;
    problemas << QStringLiteral("item sem quantidade: considerada 0");
    return Decimal();
}

Decimal aliquotaExigida(const std::optional<Decimal>& aliquota, const QString& cfop, QStringList& problemas)
{
    if (aliquota)
        return *aliquota;
    problemas << QStringLiteral("item de CFOP %1 sem alíquota de ICMS: ICMS considerado 0").arg(cfop);
    return Decimal();
}

} // namespace

Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima).comEscala(4);
}

bool cfopCreditaIcms(const QString& cfop)
{
    return cfop == QLatin1String("1102") || cfop == QLatin1String("2102");
}

bool cfopDebitaIcms(const QString& cfop)
{
    return cfop == QLatin1String("5102") || cfop == QLatin1String("6102");
}

CalculoItem calculaItemCompra(const CompraLida& compra, const ItemCompraLido& item)
{
    CalculoItem c;
    c.qtde = quantidade(item.qtde, c.problemas);
    const Decimal unitario = item.vrUnitario.arredondado(4, Arredondamento::MeioParaCima);
    c.valor = centavos(unitario * c.qtde);
    c.frete = percentual(item.percentualFrete, c.valor);
    c.desconto = parteDoDesconto(c.valor, compra.desconto, compra.totalProdutos, c.problemas);
    c.base = c.valor - c.desconto + c.frete;
    c.aliquotaIcms = item.aliquotaIcms.value_or(Decimal());
    c.icms = cfopCreditaIcms(item.cfop) ? percentual(aliquotaExigida(item.aliquotaIcms, item.cfop, c.problemas), c.base)
                                        : centavos(Decimal());
    c.ipi = percentual(item.aliquotaIpi, c.base);
    c.baseSt = centavos(item.baseSt);
    c.icmsSt = centavos(item.icmsSt);
    c.reducaoBase = centavos(item.reducaoBase);
    c.operacao = c.icmsSt + c.valor + c.frete + c.ipi - c.desconto;
    return c;
}

void calculaItensCompra(CompraLida& compra)
{
    Decimal descontoRepartido;
    for (ItemCompraLido& item : compra.itens) {
        item.calculo = calculaItemCompra(compra, item);
        descontoRepartido += item.calculo.desconto;
    }
    // Over a zero product total no share was made (each item says so): nothing to even out.
    if (compra.itens.isEmpty() || compra.totalProdutos.isZero())
        return;
    compra.itens.last().calculo.operacao += descontoRepartido - centavos(compra.desconto);
}

CalculoItem calculaItemVenda(const ItemVendaLido& item)
{
    CalculoItem c;
    c.qtde = quantidade(item.qtde, c.problemas);
    c.valor = centavos(c.qtde * item.vrUnitario);
    // The item's own value after discount: the same base its C190 and the document's C100 carry.
    c.base = centavos(item.vrTotalComDesconto);
    c.desconto = c.valor - c.base;
    c.frete = centavos(Decimal());
    c.aliquotaIcms = item.aliquotaIcms.value_or(Decimal());
    c.icms = cfopDebitaIcms(item.cfop) ? percentual(aliquotaExigida(item.aliquotaIcms, item.cfop, c.problemas), c.base)
                                       : centavos(Decimal());
    c.ipi = percentual(item.aliquotaIpi, c.base);
    c.baseSt = centavos(Decimal());
    c.icmsSt = centavos(Decimal());
    c.reducaoBase = centavos(Decimal());
    c.operacao = c.valor + c.ipi;
    return c;
}

CalculoItem calculaItemVendaAnalitico(const ItemVendaLido& item, bool valorLiquido)
{
    CalculoItem c;
    c.qtde = item.qtde.value_or(Decimal());
    c.valor = centavos(c.qtde * item.vrUnitario);
    const Decimal comDesconto = centavos(item.vrTotalComDesconto);
    c.aliquotaIcms = item.aliquotaIcms.value_or(Decimal());
    const bool debita = cfopDebitaIcms(item.cfop);
    c.base = debita ? comDesconto : centavos(Decimal());
    c.icms = debita ? percentual(c.aliquotaIcms, c.base) : centavos(Decimal());
    c.ipi = percentual(item.aliquotaIpi, c.base);
    c.frete = c.desconto = c.baseSt = c.icmsSt = c.reducaoBase = centavos(Decimal());
    c.operacao = (valorLiquido ? comDesconto : c.valor) + c.ipi;
    return c;
}

bool instalacaoMantemValorLiquido()
{
    const QString instalacao = Somente_Numeros_Zeros(
        Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("FTP-CodigoClienteNorvadesk"), false), 0);
    const QStringList codigos
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("SPED-CODIGOS_CLIENTE_VALOR_LIQUIDO"), false)
              .split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    if (instalacao == QLatin1String("0"))
        return false;
    for (const QString& codigo : codigos) {
        if (!codigo.trimmed().isEmpty() && Texto_So_Digitos(codigo)
            && Somente_Numeros_Zeros(codigo.trimmed(), 0) == instalacao)
            return true;
    }
    return false;
}

} // namespace pellurix::sped
