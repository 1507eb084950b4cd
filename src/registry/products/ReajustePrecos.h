#pragma once

#include "shared/core/Decimal.h"
#include "shared/produtos/ReajusteLinhas.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// "Reajuste Preço (%)": the sale prices (PCO_PROD) and cost prices (PRODUTOS) of every product, or of one
// supplier, group, sub-group or product, raised or lowered by a percentage, or by the change of the foreign
// currency's rate (Geral-MoedaExterna). The plan (each row's key, old and new value) is read first; applying
// it is one unit of work that changes each row only where it still holds the value read, with the new rate
// in the same unit: every price changes, or none.
namespace pellurix {

enum class EscopoReajuste { Geral = 0, Fornecedor = 1, Grupo = 2, SubGrupo = 3, Produto = 4, Moeda = 5 };

// v + v x p / 100, rounded to cents (half up).
Decimal ValorReajustar(const Decimal& valor, const Decimal& percentual);
// (new - old) x 100 / old rounded to cents; nothing when the stored rate is 0 or missing.
std::optional<Decimal> Percentual_Moeda_Externa(const QString& taxaAntiga, const QString& taxaNova);
// The stored rate of Geral-MoedaExterna as a number (0 when it is none).
Decimal Taxa_Moeda_Externa();

struct PedidoReajuste {
    EscopoReajuste escopo = EscopoReajuste::Geral;
    QString codigo; // supplier, group, sub-group or product
    bool venda = false;
    bool custo = false;
    QString percentual; // as typed; in the currency mode the new rate
};

struct PlanoReajuste {
    Decimal percentual;
    QList<LinhaReajuste> vendas;
    QList<LinhaReajuste> custos;
    std::optional<QString> novaTaxa; // the currency mode's new rate, stored with the prices
};

// The percentage to four decimals, the currency's percentage from the stored rate; nothing (after its box)
// when it is 0 or the stored rate is 0.
std::optional<Decimal> Percentual_Reajuste(const PedidoReajuste& pedido);
// The rows of the scope with their new values (nothing written).
PlanoReajuste Planeja_Reajuste(const PedidoReajuste& pedido, const Decimal& percentual);

// Applies the plan in one unit of work. A row another workstation changed since the plan was read makes the
// whole unit roll back: its product is named in `alterado`. Raises on a database failure (rolled back).
struct ResultadoReajuste {
    bool aplicado = false;
    QString alterado;
};
ResultadoReajuste Aplica_Reajuste(const PlanoReajuste& plano);

// OK of the screen: the checks (each told), the question, the plan, the apply and the boxes. True when the
// prices were changed.
bool Reajusta_Precos(const PedidoReajuste& pedido);

} // namespace pellurix
