#pragma once

#include "reports/bank/FichaRazao.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

// A year of a shop's cheques and bank accounts, written into the open database, and beside it what the cheque
// and bank reports must show of it, summed here as the rows were written (never read back). The report tests
// and the bench share it; the bench only makes it larger.
namespace pellurix::relatorios::teste {

struct TamanhoMovimentoAnual {
    QList<int> movimentosPorConta { 400, 250, 150 }; // one own account each
    int cheques = 400; // pre-dated: open, deposited, handed over to a supplier, returned
    int devolvidos = 40;
};

// One account's movements of the year, in date then key order; a few movements of December before it give the
// opening balance.
struct ContaDoAno {
    QString numero;
    int movimentos = 0;
    Decimal saldoInicial, creditos, debitos;
    Decimal saldoFinal; // the stored balance of the year's last movement
};

// An issued cheque and the payables it paid.
struct CopiaDoAno {
    QString numero; // twelve digits
    QString conta;
    Decimal valor; // the cheque's amount: the sum of its payables
    int duplicatas = 0;
};

struct MovimentoAnual {
    QList<ContaDoAno> contas;
    FichaRazao preDatados; // the pre-dated ledger of the year
    FichaRazao devolvidos; // the returned-cheque ledger of the year
    QMap<QDate, Decimal> depositosPorDia; // the year's pre-dated cheques by deposit date
    QList<CopiaDoAno> copias;
};

Periodo Periodo_Do_Ano();
// Writes the year in one transaction on the main connection; a statement that fails raises.
MovimentoAnual Povoa_Movimento_Anual(const TamanhoMovimentoAnual& tamanho = {});

} // namespace pellurix::relatorios::teste
