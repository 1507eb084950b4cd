/*
 * Keeps one replaceable callback that opens the preferred-printer window and runs it on request,
 * testing it first because calling an empty std::function throws std::bad_function_call.
 */
#include "shared/impressoras/JanelaImpressoraPreferencial.h"

namespace pellurix {

namespace {
std::function<void()>& janelaInstaladaJanelaImpressoraPreferencial()
{
    static std::function<void()> janela;
    return janela;
}
} // namespace

void definirJanelaImpressoraPreferencial(std::function<void()> janela)
{
    janelaInstaladaJanelaImpressoraPreferencial() = std::move(janela);
}

bool Abre_Impressora_Preferencial()
{
    if (!janelaInstaladaJanelaImpressoraPreferencial())
        return false;
    janelaInstaladaJanelaImpressoraPreferencial()();
    return true;
}

} // namespace pellurix
