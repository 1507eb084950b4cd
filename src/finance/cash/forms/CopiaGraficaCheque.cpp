/*
 * Keeps one program-wide function that opens the graphic copy of a cheque and calls it on request.
 * Until one is installed, a request only shows an error message and returns false.
 */
#include "finance/cash/forms/CopiaGraficaCheque.h"

#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {
namespace {

// Built on first use, so it exists however early the opener is installed.
AberturaCopiaGrafica& aberturaCopiaGrafica()
{
    static AberturaCopiaGrafica abrir;
    return abrir;
}

} // namespace

void Define_Abertura_Copia_Grafica(AberturaCopiaGrafica abrir)
{
    aberturaCopiaGrafica() = std::move(abrir);
}

bool Abre_Copia_Grafica_Cheque(const QString& numeroCheque, const QString& conta)
{
    if (!aberturaCopiaGrafica()) {
        ExibeMsg(QStringLiteral("A cópia gráfica de cheques não está disponível nesta instalação."),
            QStringLiteral("CÓPIA DE CHEQUE"), MsgErro);
        return false;
    }
    aberturaCopiaGrafica()(numeroCheque, conta);
    return true;
}

} // namespace pellurix
