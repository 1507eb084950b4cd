/*
 * Sends input dialogs through one replaceable presenter held in a function-local static.
 * Executa_Dialogo checks for an open transaction first and then calls either the presenter's
 * refusal or its normal run, so callers get a QDialog result code in both cases.
 */
#include "shared/dialogos/Entradas.h"

#include "shared/data/DadosCad.h"

#include <QDialog>
#include <cstdio>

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

int ApresentadorEntradas::recusarComTransacaoAberta(DialogoEntrada& dialogo)
{
    const PedidoEntrada p = dialogo.pedido();
    std::fprintf(stderr, "ERRO de programação: pergunta com transação aberta: [%s] %s: %s\n", qPrintable(p.formulario),
        qPrintable(p.titulo), qPrintable(p.rotulo));
    return QDialog::Rejected;
}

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
    // The assignment destroys the previous presenter, so a reference obtained earlier from
    // apresentadorEntradas() must not be used after this call.
    atual() = apresentador ? std::move(apresentador) : std::make_unique<ApresentadorReal>();
}

ApresentadorEntradas& apresentadorEntradas()
{
    return *atual();
}

int Executa_Dialogo(DialogoEntrada& dialogo)
{
    // While F_DadosCad() answers null there is no transaction to look at, and the dialog runs.
    if (F_DadosCad() && F_DadosCad()->emTransacao())
        return apresentadorEntradas().recusarComTransacaoAberta(dialogo);
    return apresentadorEntradas().executar(dialogo);
}

} // namespace pellurix
