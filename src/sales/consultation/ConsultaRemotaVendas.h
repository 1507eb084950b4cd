#pragma once

#include "sales/consultation/ConsultaVendas.h"
#include "sales/consultation/RegrasConsultaVendas.h"

#include <QDate>
#include <QString>
#include <vector>

// The order consultation of a remote installation: the orders and quotes other installations of the firm
// sent through the web base, read with the base's retry, and the search among the rows already read.
namespace pellurix {

struct FiltroConsultaRemota {
    QString codigoCliente; // the firm in the base (COD_NORVADESK)
    int filialEcf = 0; // the cashier terminal's branch
    bool todosPeriodos = false;
    QDate inicio;
    QDate fim;
    bool apenasCupomFiscal = false; // the tablet's "Mostrar apenas Cupom Fiscal": ECF in place of orders and quotes
};

// The statement of the filter, every value bound. Raises std::invalid_argument when a date is missing
// without "all periods".
SqlConsulta Monta_Consulta_Remota(const FiltroConsultaRemota& filtro);

// Reads the rows, retrying every second; after four failures in a row the user decides whether to go on.
// False when the user gave up (the rows are then empty).
bool Consulta_Remota(const FiltroConsultaRemota& filtro, std::vector<LinhaConsultaVenda>& linhas);

// What a change of the search text does in the remote list: never a new query. An empty text orders by
// date and hour; digits locate the number; any other text orders by client and locates the name.
PassoPesquisaVenda Passo_Pesquisa_Remota(const QString& texto);

} // namespace pellurix
