#pragma once

#include "shared/core/Decimal.h"
#include "shared/data/ValoresSql.h"

#include <QList>
#include <QString>
#include <functional>

// Salespeople's commissions: the rate of a seller for a payment plan and a discount band, and the commission
// a sale earns, by that rate or by the commission groups of its products.
namespace pellurix {

// COMISSAO of FUNCIONA_COMISSAO for the employee and plan: the first rate whose discount band holds the discount, or
// that has no band (both limits 0 or empty); 0 without one.
Decimal Percentual_Comissao_Funcionario(int funcionario, int plano, const Decimal& desconto);

// The sale's total discount percentage from its net total, discount value and discount percentage: 0 for
// a net total of 0, 100 when the percentage given is 100 or more (nothing was left to pay).
Decimal Desconto_Total_Venda(const Decimal& liquido, const Decimal& descontoValor, const Decimal& descontoPercentual);

struct VendaComissao {
    Decimal liquido; // VR_TOTAL_LIQUIDO
    Decimal valorPlano; // VR_LIQ_PECAS + VR_LIQ_SERV of the plan's line
    Decimal descontoValor;
    Decimal descontoPercentual;
};
struct ItemGrupoComissao {
    Decimal valor; // VALOR_TOTAL_COM_DESCONTO
    Decimal comissao; // the group's percentage
};

// The commission of one sale for the seller and plan, rounded to cents once: the seller's rate on the plan's
// share, or the groups' rates on their items and the seller's rate on the rest of the sale.
Decimal Comissao_Venda(int vendedor, int plano, const VendaComissao& venda, const QList<ItemGrupoComissao>& itens);
// The same, with the seller's rate for the sale's total discount (rounded to cents) given by the caller,
// asked only when the sale needs it (a report over many sales keeps the rates it has read).
Decimal Comissao_Venda(const VendaComissao& venda, const QList<ItemGrupoComissao>& itens,
    const std::function<Decimal(const Decimal& desconto)>& taxaVendedor);
// The same before its rounding: a report that splits one sale's commission by plan rounds the sale's once.
Decimal Comissao_Venda_Exata(const VendaComissao& venda, const QList<ItemGrupoComissao>& itens,
    const std::function<Decimal(const Decimal& desconto)>& taxaVendedor);

// The commission of the seller's sales ("VENDA" 'S') of the plan, under the condition (bound values) the
// report adds: the sum of Comissao_Venda over them.
Decimal Calcula_Comissao_Vendedor(int vendedor, int plano, const Condicao& condicao = {});

// The seller's code as a quoted three-digit text ("'005'"); "'000'" for no such seller.
QString Valida_Codigo_Vendedor(int vendedor);
// True when the sale's seller is within the range.
bool Documento_Do_Vendedor(qint64 chaveVenda, int primeiro, int ultimo);
// " And <alias>.CODIGO_VENDEDOR between <first> and <last>".
QString Filtro_Vendedor(const QString& alias, int primeiro, int ultimo);

} // namespace pellurix
