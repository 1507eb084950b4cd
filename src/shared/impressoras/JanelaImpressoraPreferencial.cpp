#include "shared/impressoras/JanelaImpressoraPreferencial.h"

namespace pellurix {

namespace {
std::function<void()>& janelaInstalada()
{
    static std::function<void()> janela;
    return janela;
}
} // namespace

void definirJanelaImpressoraPreferencial(std::function<void()> janela)
{
    janelaInstalada() = std::move(janela);
}

bool Abre_Impressora_Preferencial()
{
    if (!janelaInstalada())
        return false;
    janelaInstalada()();
    return true;
}

} // namespace pellurix
