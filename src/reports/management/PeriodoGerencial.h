#pragma once

#include "reports/frame/EmissaoRelatorio.h"

#include <optional>

// The typed period of the management reports. An invalid date has its own box ("Data incorreta.") first; a
// blank or invalid one then gives, when a title is named, the box "Preencha corretamente a data inicial e |a
// data final, para a emissão do relatório." under it; either way nothing.
namespace pellurix::relatorios {

std::optional<Periodo> Le_Periodo_Gerencial(
    const QString& dataInicial, const QString& dataFinal, const QString& tituloErro = {});

} // namespace pellurix::relatorios
