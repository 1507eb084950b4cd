#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The overdue-receivables check the sales screens run before a client buys: a client with open
// receivables due before today is shown them with their total, and the sale goes on only when the user
// confirms and holds the right PED_REC_ATRASO (or another user authorises it).
namespace pellurix {

// True at once when Pedido-AlertaDupRec_Vencidas is not "S", for a code that is not a registered client or
// is the consumer (1), for a quote ("ORC") or a fiscal coupon ("ECF"), and for a client with nothing overdue.
bool Validar_contas_a_receber_do_cliente(const QString& codigoCliente, const QString& tipoDocumento);

// One open receivable of the client due before today.
struct DuplicataVencida {
    QString numero;
    QDate emissao;
    QString historico;
    QDate vencimento;
    Decimal valor;
};
QList<DuplicataVencida> Duplicatas_Vencidas_Cliente(qint64 cliente, const QDate& hoje);

// What the display of overdue receivables shows: "00010 - JOAO", the rows and the total line
// ("Total de duplicata vencida.: 1.234,56" for one row, "Total de duplicatas vencidas.: ..." for more).
struct ExibicaoVencidas {
    QString cliente;
    QList<DuplicataVencida> linhas;
    QString linhaTotal;
};
ExibicaoVencidas Monta_Exibicao_Vencidas(qint64 cliente, const QString& nome, const QList<DuplicataVencida>& linhas);

// The display (TF_DupRecebDisplayVencidas), registered by the windows library: true when closed with OK.
// Without it the rows are listed in the shared question box.
void registrarExibicaoVencidas(std::function<bool(const ExibicaoVencidas&)> exibir);

} // namespace pellurix
