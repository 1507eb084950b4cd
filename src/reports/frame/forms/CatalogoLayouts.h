#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <any>
#include <functional>
#include <stdexcept>
#include <tuple>

// The one catalogue of report layouts. Each layout is a routine that lays out the rows of one output; it is
// registered at start under its name, and a report screen lists the names that begin with its prefix.
namespace pellurix::relatorios {

// What a layout receives: the rows, the texts of its title labels by label name ("C_Titulo", "C_Periodo") and
// the screen's options (which name column prints, whether a group breaks...), each layout naming those it reads.
struct DadosLayout {
    const LinhasRelatorio* linhas = nullptr;
    QMap<QString, QString> rotulos;
    QVariantMap opcoes;
    // The documents that read their own data (a purchase mirror, a stock report) hand it to their layout here,
    // as it was read: the arguments of the layout routine.
    std::any documento;

    QString rotulo(const QString& nome) const { return rotulos.value(nome); }
};

using RotinaLayout = std::function<RelatorioBandas(const DadosLayout&)>;

// A later registration under the same name replaces the earlier one.
void Registra_Layout(const QString& nome, RotinaLayout rotina);
// The names beginning with the prefix (letter case aside, as the file names of the system were), in name order.
QStringList Layouts_Do_Prefixo(const QString& prefixo);
// Nothing for a name that is not in the catalogue.
const RotinaLayout* Layout_Registrado(const QString& nome);

// A layout over a document's own data, registered from its routine: `Registra_Layout_Documento("Inventario",
// &Inventario)`. It is produced by `Monta_Layout_Documento` with the routine's arguments, of the same types.
template <typename... Dados>
void Registra_Layout_Documento(const QString& nome, RelatorioBandas (*rotina)(const Dados&...))
{
    Registra_Layout(nome, [rotina](const DadosLayout& d) {
        return std::apply(rotina, std::any_cast<std::tuple<const Dados&...>>(d.documento));
    });
}

// The layout of the name over the document; a name not in the catalogue, or arguments not of its routine's
// types, are a fault of the program and raise.
template <typename... Dados>
RelatorioBandas Monta_Layout_Documento(const QString& nome, const Dados&... dados)
{
    const RotinaLayout* rotina = Layout_Registrado(nome);
    if (!rotina)
        throw std::runtime_error(
            (QStringLiteral("O modelo de relatório \"") + nome + QStringLiteral("\" não existe.")).toStdString());
    DadosLayout d;
    d.documento = std::tuple<const Dados&...>(dados...);
    return (*rotina)(d);
}

} // namespace pellurix::relatorios
