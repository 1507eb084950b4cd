/*
 * Registers two hooks for the test environment: one installs a fresh scripted presenter and keeps
 * a raw pointer through which the fixtures reach it, the other turns its unanswered prompts into
 * test failures and then removes it.
 */
#include "testsupport/janelas/AmbienteJanelas.h"

#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {

namespace {
EntradasRoteirizadas* entradasAtuais = nullptr; // owned by the input dialog seam
} // namespace

EntradasRoteirizadas& AmbienteTeste::entradas()
{
    if (!entradasAtuais)
        throw std::logic_error("entradas roteirizadas fora de um ambiente de teste");
    return *entradasAtuais;
}

void instalarEntradasNosAmbientes()
{
    definirExtensaoAmbiente({
        [] {
            auto entradas = std::make_unique<EntradasRoteirizadas>();
            entradasAtuais = entradas.get();
            definirApresentadorEntradas(std::move(entradas));
        },
        [] {
            // The prompts are read before the presenter is replaced, because the pointer does not
            // own it and must not be used afterwards.
            if (entradasAtuais) {
                for (const QString& texto : entradasAtuais->inesperadas())
                    ADD_FAILURE() << "pergunta sem resposta preparada: " << texto.toStdString();
            }
            definirApresentadorEntradas(nullptr);
            entradasAtuais = nullptr;
        },
    });
}

} // namespace pellurix
