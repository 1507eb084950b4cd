#pragma once

#include "reports/bank/FichaRazao.h"
#include "shared/impressao/RelatorioTexto.h"

// The pre-dated cheque ledger on the 80-column text printer: balances boxed at the top, a line per day, the
// totals and the closing balance; header and column heading again on every page.
namespace pellurix::relatorios {

struct CabecalhoFichaTexto {
    QString dataInicial, dataFinal; // as typed
    QDate final;
    QString filial; // branch name and code, "LOJA-001"
    bool separadorLinhas = true; // the day lines underlined
};

RelatorioTexto Compoe_Ficha_Razao_Texto(const FichaRazao& ficha, const CabecalhoFichaTexto& cabecalho);

} // namespace pellurix::relatorios
