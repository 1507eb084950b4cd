/*
 * Keeps two show/close pairs, the registered one and an installed one that takes precedence, and
 * sends each request to the pair in force at that moment.
 */
#include "shared/sistema/AvisoAguarde.h"

namespace pellurix {

namespace {
struct Aviso {
    std::function<void(const QString&)> mostrar;
    std::function<void()> fechar;
};

Aviso& registrado()
{
    static Aviso aviso;
    return aviso;
}

Aviso& definido()
{
    static Aviso aviso;
    return aviso;
}

const Aviso& atual()
{
    // The pair is chosen whole by its `mostrar`, so an installed pair without a close does not
    // fall back to the registered close.
    return definido().mostrar ? definido() : registrado();
}
} // namespace

void mostrarAvisoAguarde(const QString& texto)
{
    if (atual().mostrar)
        atual().mostrar(texto);
}

void fecharAvisoAguarde()
{
    if (atual().fechar)
        atual().fechar();
}

void registrarAvisoAguarde(std::function<void(const QString&)> mostrar, std::function<void()> fechar)
{
    registrado() = { std::move(mostrar), std::move(fechar) };
}

void definirAvisoAguarde(std::function<void(const QString&)> mostrar, std::function<void()> fechar)
{
    definido() = { std::move(mostrar), std::move(fechar) };
}

} // namespace pellurix
