#pragma once

#include "sales/consultation/ConsultaVendas.h"

#include <QString>
#include <optional>

// What the sales and note roads find on the screens they stand on, on a workstation without windows: the order
// consultation's row of an order, and that consultation opened as the NF-e form's order picker.
namespace pellurix::passeio {

// The number of the order (or any sales document) of that key, as the consultation shows it ("PED01-7").
QString numeroDoPedido(qint64 chave);

// The order's row as the order consultation lists it, its number typed in the search; none when it is not listed.
std::optional<LinhaConsultaVenda> linhaDaConsultaDePedidos(const QString& numero);

// While it lives, the NF-e form's "Recuperar Pedido" finds what the user does there: the kind "PED" answered,
// then the order consultation with `numero` typed in its search and that order's row chosen.
class PedidoEscolhidoNaConsulta {
public:
    explicit PedidoEscolhidoNaConsulta(const QString& numero);
    ~PedidoEscolhidoNaConsulta();
    PedidoEscolhidoNaConsulta(const PedidoEscolhidoNaConsulta&) = delete;
    PedidoEscolhidoNaConsulta& operator=(const PedidoEscolhidoNaConsulta&) = delete;
};

} // namespace pellurix::passeio
