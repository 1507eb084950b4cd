/*
 * Passes events to Qt inside a guard, handing what a handler throws to Trata_Excecao_Evento and
 * answering false.
 */
#include "shared/forms/AplicacaoPellurix.h"

#include "shared/sistema/ExcecaoEvento.h"

namespace pellurix {

AplicacaoPellurix::AplicacaoPellurix(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool AplicacaoPellurix::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& erro) {
        Trata_Excecao_Evento(&erro);
    } catch (...) {
        // Null stands for a thrown value that does not derive from std::exception.
        Trata_Excecao_Evento(nullptr);
    }
    return false;
}

} // namespace pellurix
