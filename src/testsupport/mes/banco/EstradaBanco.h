#pragma once

#include "finance/receivables_payables/boletos/EmissaoBoletos.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <random>

// The month's bank collection, as the office runs it: the open BOLETO receivables get their slips (nosso número,
// bar code, typed line) and go to the bank in one CNAB remittance; the bank pays a share of them and answers with
// a return file, which the office reads to settle them and book their credits; the account's ledger is then
// reprocessed and must come out as it stood. Everything runs in the process's connected database through the
// receivables' cores, the questions answered on the scripted message box.
namespace pellurix::mes {

struct PedidoBanco {
    QDate desde, ate; // the receivables' issue dates taken
    QDate diaRemessa; // the slips and the remittance go out on this day
    QDate diaRetorno; // the bank's credit day
    QString pastaMes; // the return file is written under "<pastaMes>/banco"
    QString banco = QStringLiteral("237");
    int percentualPago = 80;
    int filial = 1; // the branch the credits are booked to
};

struct BoletoDoMes {
    qint64 ordem = 0; // DUP_REC
    QString numeroDuplicata;
    QString nossoNumero; // as the remittance wrote it, with its check digit
    QString linhaDigitavel;
    Decimal valor;
    QDate vencimento;
    bool pago = false; // the bank's return says it was paid
};

struct ResultadoBanco {
    QList<BoletoDoMes> boletos;
    QString arquivoRemessa;
    qint64 numeroRemessa = 0;
    QString arquivoRetorno;
    int baixadas = 0; // receivables the return's settlement counted
    Decimal totalBoletos;
    Decimal totalPago; // what the return file says was paid
    QString contaBancaria; // the account the return names (CTA_BAN.NUMERO_CONTA)
    Decimal saldoAntes, saldoDepois; // the account's balance before the return and after it
    Decimal saldoReprocessado; // after the ledger's reprocessing
    QStringList falhas; // what went wrong, in Portuguese
};

ResultadoBanco Executa_Estrada_Banco(const PedidoBanco& pedido, std::mt19937& sorteio);

// The slip form's rows for those receivables, as it lists them for the bank: each one's slip with the bank's
// standard instructions, in the order given; a receivable no longer there gives none.
QList<LinhaBoleto> Linhas_Boleto_Dos_Receber(const QList<qint64>& ordens, const QString& banco);

} // namespace pellurix::mes
