#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QString>
#include <optional>

// The employee vouchers report: settled or open vouchers of a range of employees issued in a period.
namespace pellurix::relatorios {

struct FiltroVales {
    bool baixados = false; // settled ("Q"); open ("A") otherwise
    QString dataInicial, dataFinal;
    QString funcionarioInicial, funcionarioFinal;
    QString nomeInicial, nomeFinal; // for the title line
};

// The statement, or nothing after the box naming what is wrong (dates, or codes that are no whole numbers).
std::optional<ConsultaRelatorio> Consulta_Vales(const FiltroVales& filtro);
// "FUNCIONARIO : " with both names cut to 17 characters, or the one name whole when the codes are equal.
QString Titulo_Vales(const FiltroVales& filtro);
// "(Período : 01/02/26 a 28/02/26). - Vales em aberto"
QString Periodo_Vales(const FiltroVales& filtro);
// "Aberto " (trailing blank), "Quitado" or "".
QString Nome_Situacao_Vale(const QString& situacao);

} // namespace pellurix::relatorios
