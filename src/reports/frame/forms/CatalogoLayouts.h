#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The one catalogue of report layouts. Each layout is a routine that lays out the rows of one output; it is
// registered at start under its name, and a report screen lists the names that begin with its prefix.
namespace pellurix::relatorios {

// What a layout receives: the rows, the texts of its title labels by label name ("C_Titulo", "C_Periodo") and
// the screen's options (which name column prints, whether a group breaks...), each layout naming those it reads.
struct DadosLayout {
    const LinhasRelatorio* linhas = nullptr;
    QMap<QString, QString> rotulos;
    QVariantMap opcoes;

    QString rotulo(const QString& nome) const { return rotulos.value(nome); }
};

using RotinaLayout = std::function<RelatorioBandas(const DadosLayout&)>;

// A later registration under the same name replaces the earlier one.
void Registra_Layout(const QString& nome, RotinaLayout rotina);
// The names beginning with the prefix (letter case aside, as the file names of the system were), in name order.
QStringList Layouts_Do_Prefixo(const QString& prefixo);
// Nothing for a name that is not in the catalogue.
const RotinaLayout* Layout_Registrado(const QString& nome);

} // namespace pellurix::relatorios
