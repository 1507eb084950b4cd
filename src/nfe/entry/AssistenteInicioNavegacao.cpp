/*
 * Works out which button or destination an arrow key leads to, by arithmetic on the button numbers
 * alone. Nothing is stored and no button is checked for being enabled; the caller applies the
 * result.
 */
#include "nfe/entry/AssistenteInicioNavegacao.h"

#include "nfe/entry/NotaEntrada.h"

namespace pellurix::nfe {

namespace {
constexpr int kEsquerda = 37;
constexpr int kAcima = 38;
constexpr int kDireita = 39;
constexpr int kAbaixo = 40;
constexpr int kMais = 201;
} // namespace

int Navega_Finalidade(int n, int tecla)
{
    if (n == kMais) {
        switch (tecla) {
        case kEsquerda:
        case kDireita:
            return 25;
        case kAcima:
            return 29;
        case kAbaixo:
            return 26;
        default:
            return n;
        }
    }
    switch (tecla) {
    case kAcima:
        return n == 21 ? kMais : n - 1;
    case kAbaixo:
        return n + 1 == 30 ? kMais : n + 1;
    case kDireita: {
        if (n == 25)
            return kMais;
        // Left and right swap two columns of five, with "Mais..." in the place of number 30: right
        // from 22 gives 27, and from 27 gives 32, brought back to 22.
        const int r = n + 5;
        return r >= 30 ? r - 10 : r;
    }
    case kEsquerda: {
        if (n == 25)
            return kMais;
        const int r = n - 5;
        return r <= 20 ? r + 10 : r;
    }
    default:
        return n;
    }
}

int Navega_Presenca(int n, int tecla)
{
    switch (tecla) {
    case kAcima:
        return n == 41 ? 46 : n - 1;
    case kAbaixo:
        return n + 1 == 47 ? 41 : n + 1;
    case kDireita:
        // Two columns of three: 42 goes to 45, and 45 would give 48, so it returns to 42.
        return n + 3 > 46 ? n - 3 : n + 3;
    case kEsquerda:
        return n >= 44 ? n - 3 : n + 3;
    default:
        return n;
    }
}

int Navega_Destino(int tagDestino, int tecla, int maisUsado)
{
    // The key moves on from `maisUsado`, which must be 1 to 3: with 1, left gives 3.
    const int atual = tagDestino >= 1 && tagDestino <= 3 ? tagDestino : maisUsado;
    switch (tecla) {
    case kEsquerda:
    case kAcima:
        return atual == 1 ? 3 : atual - 1;
    case kDireita:
    case kAbaixo:
        return atual == 3 ? 1 : atual + 1;
    default:
        return atual;
    }
}

int Destino_Assistente(int tagDestino)
{
    return tagDestino == 2 || tagDestino == 3 ? tagDestino : 1;
}

bool Setas_Liberadas(const NotaEntrada& nota)
{
    return !nota.paineis.painelAberto && !nota.paineis.devolucaoVisivel;
}

} // namespace pellurix::nfe
