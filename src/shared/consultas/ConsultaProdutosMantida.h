#pragma once

#include "shared/consultas/Consultas.h"

#include <QStringList>
#include <functional>
#include <memory>

// The product look-up a screen keeps between uses (the order screen's "Manter"): created once, shown for
// each item, hidden instead of freed, so its search and position survive. The order screen cannot reach
// the product windows; they install the factory at start.
namespace pellurix {

class ConsultaProdutosMantida : public FormularioConsulta {
public:
    // The price list was shown when the look-up closed: the "TabPreco..." fields give the chosen price row.
    virtual bool precosVisiveis() const = 0;
    // The list holds rows.
    virtual bool temLinhas() const = 0;
    // Marks the row of a product taken into the order; nothing when the list does not hold it.
    virtual void marcarProduto(const QString& codigo) = 0;
};

// `lstProdutosRetirados` holds a "|code|" line per product deleted from the order while the look-up is kept;
// a kept look-up clears their marks when shown again and empties it. The list must outlive the look-up.
using FabricaConsultaProdutosMantida
    = std::function<std::unique_ptr<ConsultaProdutosMantida>(QStringList& lstProdutosRetirados)>;
void definirConsultaProdutosMantida(FabricaConsultaProdutosMantida fabrica);
// nullptr when the product windows are not installed.
std::unique_ptr<ConsultaProdutosMantida> Cria_Consulta_Produtos_Mantida(QStringList& lstProdutosRetirados);

} // namespace pellurix
