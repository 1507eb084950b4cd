#pragma once

#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/LinhasRelatorio.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>

// The cheque ledger: day by day the cheques that came in and those settled, between the balance of everything
// before the range (counted from 01/01/1991) and the closing balance.
namespace pellurix::relatorios {

enum class TipoFichaRazao { PreDatados, Devolvidos };

struct DiaFichaRazao {
    QDate data;
    Decimal entradas;
    Decimal recebimentos;
};

struct FichaRazao {
    Decimal saldoAnterior;
    Decimal totalEntradas;
    Decimal totalRecebimentos;
    QList<DiaFichaRazao> dias; // in date order; a day with both movements is one row
    Decimal saldoAte() const { return saldoAnterior + totalEntradas - totalRecebimentos; }
};

FichaRazao Monta_Ficha_Razao(TipoFichaRazao tipo, const Periodo& periodo);

// The ledger as report rows (DATA, CHQUE_PRE, RECEBIMENTO) for the layouts.
LinhasRelatorio Linhas_Ficha_Razao(const FichaRazao& ficha);

} // namespace pellurix::relatorios
