#include "shared/forms/AplicaAparencia.h"

#include <QGuiApplication>
#include <QWidget>

namespace pellurix {

namespace {
AplicadorAparencia& aplicadorAtual()
{
    static AplicadorAparencia aplicador;
    return aplicador;
}
} // namespace

void definirAparenciaFormularios(AplicadorAparencia aplicador)
{
    aplicadorAtual() = std::move(aplicador);
}

void Aplica_Aparencia(QWidget& formulario, const QString& tipo)
{
    if (aplicadorAtual())
        aplicadorAtual()(formulario, tipo);
}

void elevarJanela(QWidget& janela)
{
    // The headless platform of the tests has no stacking and only complains about it.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        janela.raise();
}

} // namespace pellurix
