#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

// The store's own cheques (table CH_IMP): the leaves of its cheque books, entered one by one or as a
// sequence, each later written (payee, value, date) or cancelled. One number exists once in the table,
// whatever the account; the internal code comes from a generator and is unique too.
namespace pellurix {

struct TDescTransacao;

// A typed cheque number as stored: 12 digits with leading zeros; nothing when it is not a number of up
// to 12 digits.
std::optional<QString> Numero_Cheque_12(const QString& digitado);

struct ChequeImprimir {
    qint64 codigo = 0; // 0 for a new cheque
    QString conta;
    QString numero; // 12 digits
    QString banco; // empty: the account's bank
    QString situacao; // D, U, C; empty for numbers of a sequence
    QString tipo; // I printed, M by hand
    QDate emissao;
    QString nominal;
    Decimal valor;
};

// "Disponível", "Usado", "Cancelado"; empty otherwise.
QString Nome_Situacao_Cheque(const QString& situacao);

bool Cheque_Existe(const QString& numero12);
// True when the table holds any cheque.
bool Existe_Cheque_Cadastrado();
std::optional<ChequeImprimir> Le_Cheque_Imprimir(qint64 codigo);
std::optional<ChequeImprimir> Le_Cheque_Por_Numero(const QString& numero12);

// Inserts the cheque in the caller's transaction with a code from the generator (written back), the
// account's bank when none is given; a number already stored fails on the key.
void Insere_Cheque_Imprimir(ChequeImprimir& cheque, TDescTransacao& transacao);

// The register's fields as typed.
struct ChequeDigitado {
    qint64 codigo = 0;
    QString conta;
    QString numero;
    QString banco;
    QString situacao;
    QString emissao; // "dd/MM/yyyy" or blank
    QString tipo;
    QString valor;
    QString nominal;
};

// The register's save: its checks (each told; `campo` "CONTA", "NUMERO", "EMISSAO", "VALOR"), then one unit
// of work with its audit line. The code of the saved cheque, nothing when refused or failed.
struct ResultadoCheque {
    std::optional<qint64> codigo;
    QString campo;
};
ResultadoCheque Grava_Cheque_Imprimir(const ChequeDigitado& cheque);

// Edit refused for "U" and "C" (told, title "ALTERAR").
bool Pode_Alterar_Cheque(const QString& situacao);

// Delete: refused for "U" and while copy lines exist; after the question. True when deleted.
bool Exclui_Cheque_Imprimir(qint64 codigo);

// "Nr. Inicial" the sequence dialog proposes: the greatest stored number plus 1, 12 digits; empty when that
// number is not a number.
QString Proximo_Numero_Sequencia();

// Inserts the numbers from `inicial` to `final` for the account in one unit of work (all or none); the
// number of cheques inserted, 0 when refused, declined or failed (told).
int Insere_Sequencia_Cheques(const QString& conta, const QString& inicial, const QString& final);

} // namespace pellurix
