#pragma once

#include <QString>
#include <optional>

// How each kind of document changes state, in one place: a sale (an order, a quote, its fiscal coupon), a service
// order (and its quote), the return of a sale's goods (a change of the sale it returns), and a purchase. A change may
// start only from the states its row names; every writer of a state asks here, inside its unit of work, about the
// state it took from the stored row (the doors: VendaGuardada, CompraGuardada). The checks a screen makes before a
// question are courtesy: what another workstation did meanwhile is found by the door.
namespace pellurix {

// The kinds of document kept in VEN_BASIC that change state, by TIPO_DOC: a service order ("OS", "OSO") or a sale
// (any other: "PED", "ORC", "ECF").
enum class EspecieVenda { Pedido, OrdemServico };

// A sale is closed once saved ("F"; an older cancelled settlement left some "A") and settled ("Q"); a service order is
// open ("A"), closed ("F") or settled ("Q"). Cancelled is its own mark (CANCELADO "S"); deleted, the row is gone.
enum class EstadoVenda { Aberta, Fechada, Quitada, Cancelada, Excluida };

enum class MudancaVenda {
    Gravar, // saved again: its items, values and payment lines may change
    AlterarDados, // saved again with its items, values and payment lines as they are (a closed service order's data)
    Fechar,
    Reabrir,
    Quitar,
    CancelarQuitacao,
    Cancelar,
    Excluir,
    Devolver, // a return of its goods (and an exchange) saved against it
    EmitirNota, // a fiscal note made from it
};

inline constexpr EstadoVenda kEstadosVenda[] = { EstadoVenda::Aberta, EstadoVenda::Fechada, EstadoVenda::Quitada,
    EstadoVenda::Cancelada, EstadoVenda::Excluida };
inline constexpr MudancaVenda kMudancasVenda[] = { MudancaVenda::Gravar, MudancaVenda::AlterarDados,
    MudancaVenda::Fechar, MudancaVenda::Reabrir, MudancaVenda::Quitar, MudancaVenda::CancelarQuitacao,
    MudancaVenda::Cancelar, MudancaVenda::Excluir, MudancaVenda::Devolver, MudancaVenda::EmitirNota };

EspecieVenda Especie_Venda(const QString& tipoDoc);
// The state of a stored row: its CANCELADO, then its STATUS as its kind reads it.
EstadoVenda Estado_Venda(EspecieVenda especie, const QString& status, const QString& cancelado);
// The STATUS a state is stored as ("A", "F", "Q"); empty for cancelled and deleted (their own marks).
QString Status_Venda(EstadoVenda estado);

// The state the change leaves from `de`; nothing when the change may not start there.
std::optional<EstadoVenda> Estado_Apos(EspecieVenda especie, EstadoVenda de, MudancaVenda mudanca);

// A purchase is an order ("OC", it posted nothing), a purchase posted ("NF"), or a purchase with a payment done (a
// payable settled, a cheque cleared): that one changes only after the payment is undone.
enum class EstadoCompra { Ordem, Lancada, Paga };
enum class MudancaCompra { Gravar, Excluir };

inline constexpr EstadoCompra kEstadosCompra[] = { EstadoCompra::Ordem, EstadoCompra::Lancada, EstadoCompra::Paga };
inline constexpr MudancaCompra kMudancasCompra[] = { MudancaCompra::Gravar, MudancaCompra::Excluir };

bool Mudanca_Compra_Permitida(EstadoCompra de, MudancaCompra mudanca);

} // namespace pellurix
