#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A cheque that came back unpaid (CHEQ_DEV), kept against the client until paid: its register's save,
// delete, settlement and its cancellation. The settlement writes only the cheque's own row.
namespace pellurix {

struct LinhaChequePre;

struct ChequeDevolvido {
    qint64 ordem = 0; // 0 for a new cheque
    QString codigoCliente;
    QString banco;
    QString agencia;
    QString conta;
    QString numero;
    QString emitente;
    QString cpfCnpj;
    QString fone;
    Decimal valor;
    QString observacao;
    QDate devolucao;
    QDate baixa; // shown only; a date here needs its register open to save
    QString situacao; // "A" open, "Q" settled
};

std::optional<ChequeDevolvido> Le_Cheque_Devolvido(qint64 ordem);

// The look-up's list: the period on the return date (or the settlement date), "Todos", "Abertos" or
// "Quitados", ordered by the column named ("NUMERO_CHEQUE", "CONTA", "EMITENTE", "CPF_CGC", empty: the date).
struct FiltroChequesDevolvidos {
    QDate de;
    QDate ate;
    bool porBaixa = false;
    QString situacao = QStringLiteral("Todos");
    QString ordem;
};
QList<ChequeDevolvido> Consulta_Cheques_Devolvidos(const FiltroChequesDevolvidos& filtro);

// The cheque the register fills from a post-dated cheque chosen in its look-up, on the client's name.
ChequeDevolvido Copia_De_Cheque_Pre(const LinhaChequePre& cheque);

// Where the save stopped: "CLIENTE", "BANCO", "CPF_CGC", "DEVOLUCAO", "BAIXA", "SITUACAO", empty after a
// failure of the write.
struct ResultadoChequeDevolvido {
    qint64 ordem = 0;
    QString campo;
};
// The checks in the register's order (each told), then the row and its audit line in one unit of work. A
// settled cheque is not edited. Situation, settlement date and branch are never changed by an edit.
ResultadoChequeDevolvido Grava_Cheque_Devolvido(const ChequeDevolvido& cheque);

// Refused for a settled cheque; the register of the return date, the question. True when deleted.
bool Exclui_Cheque_Devolvido(qint64 ordem);
// Settles an open cheque on the date (register of that date open). True when settled.
bool Baixa_Cheque_Devolvido(qint64 ordem, const QDate& data);
// Reopens a settled cheque (register of its settlement date open). True when reopened.
bool Cancela_Baixa_Cheque_Devolvido(qint64 ordem);

} // namespace pellurix
