#include "shared/estados/EstadosDocumentos.h"

namespace pellurix {

namespace {

struct LinhaTabelaVenda {
    EspecieVenda especie;
    MudancaVenda mudanca;
    EstadoVenda de;
    EstadoVenda para;
};

using EV = EstadoVenda;
using MV = MudancaVenda;
constexpr EspecieVenda kTabelaPedido = EspecieVenda::Pedido;
constexpr EspecieVenda kTabelaOS = EspecieVenda::OrdemServico;

// Every change a document may make, from where to where; a pair that is not here is refused.
constexpr LinhaTabelaVenda kTabelaVenda[] = {
    // A sale is closed when saved and settled when paid; a settlement cancelled takes it back to closed, never
    // further. A cancelled sale changes no more.
    { kTabelaPedido, MV::Gravar, EV::Fechada, EV::Fechada },
    { kTabelaPedido, MV::Gravar, EV::Quitada, EV::Quitada },
    { kTabelaPedido, MV::Quitar, EV::Fechada, EV::Quitada },
    { kTabelaPedido, MV::CancelarQuitacao, EV::Quitada, EV::Fechada },
    { kTabelaPedido, MV::Cancelar, EV::Fechada, EV::Cancelada },
    { kTabelaPedido, MV::Cancelar, EV::Quitada, EV::Cancelada },
    { kTabelaPedido, MV::Devolver, EV::Fechada, EV::Fechada },
    { kTabelaPedido, MV::Devolver, EV::Quitada, EV::Quitada },
    { kTabelaPedido, MV::EmitirNota, EV::Fechada, EV::Fechada },
    { kTabelaPedido, MV::EmitirNota, EV::Quitada, EV::Quitada },
    // A service order changes its items, values and payment lines only while open: closed, its money is in the
    // receivables and its parts out of stock, and it changes them only by being reopened. Its other data may change
    // in any state (where the installation lets a closed order be altered at all).
    { kTabelaOS, MV::Gravar, EV::Aberta, EV::Aberta },
    { kTabelaOS, MV::AlterarDados, EV::Aberta, EV::Aberta },
    { kTabelaOS, MV::AlterarDados, EV::Fechada, EV::Fechada },
    { kTabelaOS, MV::AlterarDados, EV::Quitada, EV::Quitada },
    { kTabelaOS, MV::Fechar, EV::Aberta, EV::Fechada },
    { kTabelaOS, MV::Reabrir, EV::Fechada, EV::Aberta },
    { kTabelaOS, MV::Quitar, EV::Fechada, EV::Quitada },
    { kTabelaOS, MV::CancelarQuitacao, EV::Quitada, EV::Fechada },
    { kTabelaOS, MV::Excluir, EV::Aberta, EV::Excluida },
    { kTabelaOS, MV::Cancelar, EV::Aberta, EV::Cancelada },
    { kTabelaOS, MV::Cancelar, EV::Fechada, EV::Cancelada },
    { kTabelaOS, MV::Cancelar, EV::Quitada, EV::Cancelada },
    { kTabelaOS, MV::Devolver, EV::Fechada, EV::Fechada },
    { kTabelaOS, MV::Devolver, EV::Quitada, EV::Quitada },
    // Its NFC-e may be issued while open (the authorisation closes it), its NFS-e in any state but cancelled.
    { kTabelaOS, MV::EmitirNota, EV::Aberta, EV::Aberta },
    { kTabelaOS, MV::EmitirNota, EV::Fechada, EV::Fechada },
    { kTabelaOS, MV::EmitirNota, EV::Quitada, EV::Quitada },
};

struct LinhaTabelaCompra {
    MudancaCompra mudanca;
    EstadoCompra de;
};

// An order or a purchase posted may be saved again (an order becoming a purchase) or deleted; a payment done stands
// in the way of both: its payable would go with the money it booked.
constexpr LinhaTabelaCompra kTabelaCompra[] = {
    { MudancaCompra::Gravar, EstadoCompra::Ordem },
    { MudancaCompra::Gravar, EstadoCompra::Lancada },
    { MudancaCompra::Excluir, EstadoCompra::Ordem },
    { MudancaCompra::Excluir, EstadoCompra::Lancada },
};

} // namespace

EspecieVenda Especie_Venda(const QString& tipoDoc)
{
    const QString tipo = tipoDoc.trimmed();
    return tipo == QLatin1String("OS") || tipo == QLatin1String("OSO") ? EspecieVenda::OrdemServico
                                                                       : EspecieVenda::Pedido;
}

EstadoVenda Estado_Venda(EspecieVenda especie, const QString& status, const QString& cancelado)
{
    if (cancelado.trimmed() == QLatin1String("S"))
        return EstadoVenda::Cancelada;
    const QString s = status.trimmed();
    if (s == QLatin1String("Q"))
        return EstadoVenda::Quitada;
    if (especie == EspecieVenda::Pedido)
        return EstadoVenda::Fechada; // a sale saved is closed, whatever an older version left in its status
    return s == QLatin1String("F") ? EstadoVenda::Fechada : EstadoVenda::Aberta;
}

QString Status_Venda(EstadoVenda estado)
{
    switch (estado) {
    case EstadoVenda::Aberta:
        return QStringLiteral("A");
    case EstadoVenda::Fechada:
        return QStringLiteral("F");
    case EstadoVenda::Quitada:
        return QStringLiteral("Q");
    case EstadoVenda::Cancelada:
    case EstadoVenda::Excluida:
        break;
    }
    return {};
}

std::optional<EstadoVenda> Estado_Apos(EspecieVenda especie, EstadoVenda de, MudancaVenda mudanca)
{
    for (const LinhaTabelaVenda& l : kTabelaVenda) {
        if (l.especie == especie && l.mudanca == mudanca && l.de == de)
            return l.para;
    }
    return std::nullopt;
}

bool Mudanca_Compra_Permitida(EstadoCompra de, MudancaCompra mudanca)
{
    for (const LinhaTabelaCompra& l : kTabelaCompra) {
        if (l.mudanca == mudanca && l.de == de)
            return true;
    }
    return false;
}

} // namespace pellurix
