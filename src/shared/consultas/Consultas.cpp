/*
 * Opens look-up forms by name through a replaceable presenter. Abre_Consulta hands the request to
 * the current presenter; the real one calls Abre_Consulta_Registrada, which finds the factory,
 * builds the form, runs it and copies the requested fields. Factories and presenter live in
 * function-local statics, created at first use, so registering works however early it happens.
 */
#include "shared/consultas/Consultas.h"

#include "shared/mensagens/ExibeMsg.h"

#include <QHash>

namespace pellurix {

namespace {
QHash<QString, FabricaConsulta>& fabricas()
{
    static QHash<QString, FabricaConsulta> registro;
    return registro;
}

class ApresentadorReal : public ApresentadorConsultas {
public:
    RespostaConsulta abrir(const PedidoConsulta& pedido) override { return Abre_Consulta_Registrada(pedido); }
};
} // namespace

RespostaConsulta Abre_Consulta_Registrada(const PedidoConsulta& pedido)
{
    RespostaConsulta resposta;
    const auto fabrica = fabricas().constFind(pedido.formulario);
    if (fabrica == fabricas().constEnd() || !*fabrica) {
        // The answer keeps its default Cancel, so a caller sees the same result as when the user
        // closes the look-up.
        ExibeMsg(QStringLiteral("A consulta ") + pedido.formulario
                + QStringLiteral(" não está disponível nesta instalação."),
            QStringLiteral("CONSULTA"), MsgErro);
        return resposta;
    }
    // The form is freed on every way out, also when reading a field fails.
    std::unique_ptr<FormularioConsulta> formulario = (*fabrica)();
    // The set-up goes in before the modal run, and the fields are read after it, while the form
    // still exists.
    formulario->ajustar(pedido.ajustes);
    resposta.resultado = formulario->executar();
    if (resposta.resultado != ResultadoCancelar) {
        for (const QString& nome : pedido.campos)
            resposta.campos.insert(nome, formulario->campo(nome));
    }
    return resposta;
}

namespace {
std::unique_ptr<ApresentadorConsultas>& atual()
{
    static std::unique_ptr<ApresentadorConsultas> apresentador = std::make_unique<ApresentadorReal>();
    return apresentador;
}
} // namespace

void registrarFormularioConsulta(const QString& formulario, FabricaConsulta fabrica)
{
    fabricas().insert(formulario, std::move(fabrica));
}

bool Formulario_Consulta_Registrado(const QString& formulario)
{
    return fabricas().contains(formulario);
}

QStringList Formularios_Consulta_Registrados()
{
    QStringList nomes = fabricas().keys();
    nomes.sort();
    return nomes;
}

void definirApresentadorConsultas(std::unique_ptr<ApresentadorConsultas> apresentador)
{
    atual() = apresentador ? std::move(apresentador) : std::make_unique<ApresentadorReal>();
}

ApresentadorConsultas& apresentadorConsultas()
{
    // The reference lasts only until the next definirApresentadorConsultas, which frees the
    // presenter; fetch it again rather than keep it.
    return *atual();
}

RespostaConsulta Abre_Consulta(const PedidoConsulta& pedido)
{
    return apresentadorConsultas().abrir(pedido);
}

} // namespace pellurix
