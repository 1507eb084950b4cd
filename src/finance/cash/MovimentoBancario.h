#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// A movement of the store's bank accounts (table MOV_BANC) as the bank-movement screen edits it, and the
// operations of that screen: save, delete, settle, the cheque copy of a movement.
namespace pellurix {

struct TDescTransacao;

// Launch types, in the order the screen offers them.
struct TipoLancamentoBancario {
    const char* codigo;
    const char* nome;
};
const QList<TipoLancamentoBancario>& Tipos_Lancamento_Bancario();
// "Depósito em cheque" ..., empty for an unknown code.
QString Nome_Tipo_Lancamento(const QString& codigo);

// The fields as typed.
struct MovimentoBancario {
    qint64 chave = 0; // 0 for a new movement
    QString filial; // "001 - LOJA" or the number
    QString conta; // bank account
    QString documento;
    QString valor; // "1.234,56"
    QString dataLancamento; // "dd/MM/yyyy"
    QString dataCaixa;
    QString tipo; // DC, DD, DP, OU, PE
    QString debitoCredito; // D or C
    QString contaPlano;
    QString historico;
    // Read back only.
    QString situacao; // AB or OK
    Decimal saldo;
};

// Save: the checks in the screen's order (each told, the field to fix named in `campo`: "CONTA",
// "PLANO", "DOCUMENTO", "DEBCRED", "HISTORICO", "VALOR", "DATA_LCTO", "DATA_CAIXA", "TIPO"), then one unit of
// work that locks the account, writes the row with its audit line and recomputes the account's balances
// from the first row it moved. The key of the saved movement, nothing when refused or failed (told).
struct ResultadoMovimento {
    std::optional<qint64> chave;
    QString campo;
};
ResultadoMovimento Grava_Movimento_Bancario(const MovimentoBancario& movimento);

std::optional<MovimentoBancario> Le_Movimento_Bancario(qint64 chave);

// The movement's row taken in the caller's unit while it is not compensated (`baixar`: compensating it there): what
// another workstation did to it since a screen loaded it decides, not the loaded copy. A change of another kind that
// committed meanwhile raises a conflict, so the unit runs again.
enum class TomadaMovimento { Tomada, Baixada, Excluida };
TomadaMovimento Toma_Movimento_Nao_Baixado(qint64 chave, bool baixar, TDescTransacao& transacao);

// Delete after the right MBC_EXC, the open register day and the question; the balances after it are
// recomputed in the same unit. True when deleted.
bool Exclui_Movimento_Bancario(qint64 chave);

// Settles ("OK") the movement after the right MBC_COMP, the open register day and the question.
bool Baixa_Movimento_Bancario(qint64 chave);

// The label of the account balance box: "Saldo positivo", "Saldo negativo", or "Saldo" for exactly 0.
QString Rotulo_Saldo_Conta(const Decimal& saldo);

// Registers the movement's cheque as a cheque to print (right CHQIMP_IMP, type "OU" only, questions of the
// screen); true when it is registered now or already was.
bool Registra_Cheque_Copia(const MovimentoBancario& movimento);

// Greatest key plus 1, proposed as a document number.
QString Propoe_Numero_Documento();

} // namespace pellurix
