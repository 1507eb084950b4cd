#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// The copy of an own cheque (CH_IMP) with the payables it pays, one line each in COPIA_CHQ: recorded,
// changed, cancelled (reopening those payables) and deleted.
namespace pellurix {

struct LinhaCopiaCheque {
    QString duplicata; // the payable's NUMERO_DOC
    QString fornecedor; // code
    QString conta; // cash account
    QString historico;
    Decimal valor;
};

struct CopiaCheque {
    qint64 codigo = 0; // CODIGO_CHEQUE, 0 for a new cheque
    QString situacao = QStringLiteral("D");
    QString conta;
    QString numero;
    QString tipo; // "I" or "M"
    QString emissao; // "dd/MM/yyyy"
    QString valor;
    QString nominal;
    QString totalPagar;
    QList<LinhaCopiaCheque> linhas;
};

// The copy's save with its checks and questions in the register's order (`campo` names the field to fix:
// "LINHAS", "CONTA", "NUMERO", "DATA", "TOTAL"), in one unit of work: the cheque inserted or changed by its
// number, its lines rewritten. The 12-digit number saved, nothing when refused, declined or failed (told).
struct ResultadoCopia {
    std::optional<QString> numero;
    QString campo;
};
ResultadoCopia Grava_Copia_Cheque(const CopiaCheque& copia);

// The cheque with its stored lines; nothing when the code is unknown.
std::optional<CopiaCheque> Le_Copia_Cheque(qint64 codigo);

// Edit refused for "U" and "C" (told).
bool Pode_Editar_Copia(const QString& situacao);

// Cancels the cheque after the question: the payables of its stored lines (by document and supplier) are
// reopened, the cheque becomes "C" without type, value or payee. Refused (told) while one of those payables stands
// settled with payment forms: its settlement's cancellation gives its money back first. True when cancelled.
bool Cancela_Copia_Cheque(const QString& numero12);

// Deletes a cancelled cheque found by its number, with its lines, after the question. True when deleted.
bool Exclui_Copia_Cheque(const QString& numero12);

// A payable for a line, by its document number: the line filled, nothing when there is none.
std::optional<LinhaCopiaCheque> Busca_Duplicata_Copia(const QString& documento);

} // namespace pellurix
