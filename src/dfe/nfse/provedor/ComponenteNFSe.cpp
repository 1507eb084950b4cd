/*
 * Finds a note by RPS or NFS-e number. Both public searches pass Procurar a key function and the
 * wanted number; it sorts the list when needed, then searches by halves.
 */
#include "dfe/nfse/provedor/ComponenteNFSe.h"

#include "dfe/nfse/modelo/NFSe.h"

namespace pellurix::dfe::nfse {

namespace {
qint64 numeroDaNota(const QString& texto)
{
    bool ok = false;
    const qint64 numero = texto.trimmed().toLongLong(&ok);
    return ok ? numero : 0;
}
} // namespace

TNotaFiscal* TNotasFiscais::Procurar(OrdemLista ordem, const ChaveOrdenacao& chave, qint64 procurado)
{
    if (Count() == 0)
        return nullptr;
    // Skipping the sort relies on Desordenar having reset m_ordem when notes were added.
    if (m_ordem != ordem) {
        Ordenar(chave);
        m_ordem = ordem;
    }
    int inicio = 0;
    int fim = Count() - 1;
    TNotaFiscal* achada = nullptr;
    // The first of equal numbers: keep halving to the left after a hit.
    while (inicio <= fim) {
        const int meio = inicio + (fim - inicio) / 2;
        const qint64 valor = chave(Item(meio));
        if (valor < procurado)
            inicio = meio + 1;
        else {
            if (valor == procurado)
                achada = &Item(meio);
            // With keys 3, 5, 5, 8 and 5 wanted, index 1 hits, index 0 holds 3, and index 1 is
            // returned.
            fim = meio - 1;
        }
    }
    return achada;
}

TNotaFiscal* TNotasFiscais::FindByRps(const QString& numeroRps)
{
    return Procurar(
        OrdemLista::PorRps, [](TNotaFiscal& n) { return numeroDaNota(n.NFSe().IdentificacaoRps.Numero); },
        numeroDaNota(numeroRps));
}

TNotaFiscal* TNotasFiscais::FindByNFSe(const QString& numeroNFSe)
{
    return Procurar(
        OrdemLista::PorNFSe, [](TNotaFiscal& n) { return numeroDaNota(n.NFSe().Numero); }, numeroDaNota(numeroNFSe));
}

} // namespace pellurix::dfe::nfse
