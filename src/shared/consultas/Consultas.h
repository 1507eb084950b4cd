#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

// The seam of the look-up forms. A look-up belongs to its registry; the shared wrappers open it by its
// form name, adjust it, show it modally and read the fields of the chosen row. The registries register
// their forms at start-up; tests install the scripted presenter (ConsultasRoteirizadas).
namespace pellurix {

// Modal results of the look-ups.
inline constexpr int ResultadoOK = 1;
inline constexpr int ResultadoCancelar = 2;

struct PedidoConsulta {
    QString formulario; // form class: "TF_Cons_Vendedor"
    QVariantMap ajustes; // set-up before showing ("Tag" 99, "Height", "B_Cancelar.Enabled", "Modo", "Caption")
    QStringList campos; // fields read from the chosen row ("TabVendedoresCODIGO")
};

struct RespostaConsulta {
    int resultado = ResultadoCancelar;
    QVariantMap campos; // the fields asked, read when the result was not Cancel
};

// A look-up form as the wrappers see it.
class FormularioConsulta {
public:
    virtual ~FormularioConsulta() = default;
    // Applies the caller's set-up (keys it does not know are ignored).
    virtual void ajustar(const QVariantMap& ajustes) = 0;
    // Shows the form modally; answers its modal result.
    virtual int executar() = 0;
    // A field of the row the look-up stands on (invalid when unknown).
    virtual QVariant campo(const QString& nome) const = 0;
};

using FabricaConsulta = std::function<std::unique_ptr<FormularioConsulta>()>;
// Registers the form class that opens under the name (a later registration replaces an earlier one).
void registrarFormularioConsulta(const QString& formulario, FabricaConsulta fabrica);
bool Formulario_Consulta_Registrado(const QString& formulario);
// The names every registered look-up opens under, sorted.
QStringList Formularios_Consulta_Registrados();

class ApresentadorConsultas {
public:
    virtual ~ApresentadorConsultas() = default;
    virtual RespostaConsulta abrir(const PedidoConsulta& pedido) = 0;
};

// Installs the presenter (the previous one is released); nullptr restores the real one, which opens
// the registered forms (and tells the user when a look-up is not part of this installation yet).
void definirApresentadorConsultas(std::unique_ptr<ApresentadorConsultas> apresentador);
ApresentadorConsultas& apresentadorConsultas();

RespostaConsulta Abre_Consulta(const PedidoConsulta& pedido);
// Opens the registered form itself, whatever presenter is installed (the real presenter's work).
RespostaConsulta Abre_Consulta_Registrada(const PedidoConsulta& pedido);

} // namespace pellurix
