#include "shared/dialogos/Entradas.h"

#include <QDialog>

namespace pellurix {

namespace {
class ApresentadorReal : public ApresentadorEntradas {
public:
    int executar(DialogoEntrada& dialogo) override { return dialogo.janela()->exec(); }
};

std::unique_ptr<ApresentadorEntradas>& atual()
{
    static std::unique_ptr<ApresentadorEntradas> apresentador = std::make_unique<ApresentadorReal>();
    return apresentador;
}
} // namespace

int DialogoEntrada::teclaConfirmar() const
{
    return Qt::Key_F12;
}

int DialogoEntrada::teclaCancelar() const
{
    return Qt::Key_Escape;
}

void definirApresentadorEntradas(std::unique_ptr<ApresentadorEntradas> apresentador)
{
    atual() = apresentador ? std::move(apresentador) : std::make_unique<ApresentadorReal>();
}

ApresentadorEntradas& apresentadorEntradas()
{
    return *atual();
}

int Executa_Dialogo(DialogoEntrada& dialogo)
{
    return apresentadorEntradas().executar(dialogo);
}

} // namespace pellurix
