#include "shared/sistema/AvisoAguarde.h"

#include "shared/ui/Espera.h"

namespace pellurix {

namespace {
struct Aviso {
    std::function<void(const QString&)> mostrar;
    std::function<void()> fechar;
};

Aviso& aviso()
{
    static Aviso atual;
    return atual;
}
} // namespace

void mostrarAvisoAguarde(const QString& texto)
{
    if (aviso().mostrar)
        aviso().mostrar(texto);
    else
        Mostra_TEFAguarde(texto);
}

void fecharAvisoAguarde()
{
    if (aviso().fechar)
        aviso().fechar();
    else
        Fecha_TEFAguarde();
}

void definirAvisoAguarde(std::function<void(const QString&)> mostrar, std::function<void()> fechar)
{
    aviso() = { std::move(mostrar), std::move(fechar) };
}

} // namespace pellurix
