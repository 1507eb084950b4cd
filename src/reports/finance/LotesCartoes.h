#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QString>
#include <optional>

// The card-batch receivables report: the batches of a range of card administrators by situation and by the
// deposit, sale or settlement date in a period or over all time.
namespace pellurix::relatorios {

enum class TipoDataLote { Deposito, Venda, Baixa };
enum class StatusLote { Abertos, Quitados, Todos };

struct FiltroLotes {
    QString administradoraInicial, administradoraFinal;
    TipoDataLote tipoData = TipoDataLote::Deposito;
    StatusLote status = StatusLote::Abertos;
    QString dataInicial, dataFinal;
    bool todoPeriodo = false;
};

// The statement, or nothing after the box naming what is wrong (dates, or codes that are no whole numbers).
std::optional<ConsultaRelatorio> Consulta_Lotes(const FiltroLotes& filtro);
QString Texto_Status_Lote(StatusLote status);
QString Texto_Tipo_Data_Lote(TipoDataLote tipo);

} // namespace pellurix::relatorios
