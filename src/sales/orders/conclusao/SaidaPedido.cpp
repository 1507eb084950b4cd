/*
 * Gives each order output a default that answers "not done" and holds the two replaceable pieces:
 * the installed SaidaPedido and the NFC-e functions. Callers go through saidaPedido(), whose base
 * NFC-e methods forward to the functions.
 */
#include "sales/orders/conclusao/SaidaPedido.h"

namespace pellurix {

std::optional<EscolhaSaida> SaidaPedido::escolher(int, bool)
{
    return std::nullopt;
}

bool SaidaPedido::imprimirGrafico(int, bool, bool)
{
    return false;
}

bool SaidaPedido::imprimirTexto(int, const QString&, const QString&)
{
    return false;
}

bool SaidaPedido::imprimirComanda(int, bool)
{
    return false;
}

namespace {
SaidaNFCePedido& saidaNFCe()
{
    // Created on first use, so registration works whatever the order in which other static objects
    // start.
    static SaidaNFCePedido saida;
    return saida;
}
} // namespace

void definirSaidaNFCePedido(SaidaNFCePedido saida)
{
    saidaNFCe() = std::move(saida);
}

bool SaidaPedido::emitirNFCe(int chave, int chaveContingenciaPendente)
{
    // Calling an empty std::function throws, so it is tested first.
    return saidaNFCe().emitir && saidaNFCe().emitir(chave, chaveContingenciaPendente);
}

bool SaidaPedido::emissaoNFCeDisponivel()
{
    return bool(saidaNFCe().emitir);
}

bool SaidaPedido::reimprimirNFCe(int chaveNFCe, bool visualizar)
{
    return saidaNFCe().reimprimir && saidaNFCe().reimprimir(chaveNFCe, visualizar);
}

bool SaidaPedido::emitirCupomFiscal(int, int)
{
    return false;
}

bool SaidaPedido::enviarEmail(const TIDDocVenda&, const QString&)
{
    return false;
}

bool SaidaPedido::imprimirNotasPromissorias(const TIDDocVenda&, const QString&)
{
    return false;
}

bool SaidaPedido::imprimirCarne(const TIDDocVenda&, const QString&)
{
    return false;
}

namespace {
std::unique_ptr<SaidaPedido>& instalada()
{
    static std::unique_ptr<SaidaPedido> saida = std::make_unique<SaidaPedido>();
    return saida;
}
} // namespace

void definirSaidaPedido(std::unique_ptr<SaidaPedido> saida)
{
    // Null restores the defaults, so saidaPedido() has an object to return. The previous object is
    // destroyed; do not keep references to it.
    instalada() = saida ? std::move(saida) : std::make_unique<SaidaPedido>();
}

SaidaPedido& saidaPedido()
{
    return *instalada();
}

} // namespace pellurix
