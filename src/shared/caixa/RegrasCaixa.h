#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The configuration every cash-register routine works under, read afresh at each call.
namespace pellurix {

struct RegrasCaixa {
    bool caixaUnico = false; // Geral-CaixaUnico of branch 1 is "S": the whole firm books on branch 1
    QString dataCaixa; // Geral-Data_Caixa: "N" accepts any date; "S" dates by the open register
    bool porOperador = false; // GERAL-CAIXAPOROPERADOR: registers are opened per operator

    static RegrasCaixa ler();
    // The branch whose registers a routine reads or writes.
    int filialDoCaixa(int filial) const { return caixaUnico ? 1 : filial; }
};

// An operator code as stored in AB_CAIX and CAIXA: its number, or NULL when none is given.
QVariant valorOperador(const QString& operador);

} // namespace pellurix
