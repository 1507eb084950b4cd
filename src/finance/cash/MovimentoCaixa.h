#pragma once

#include "shared/caixa/DiaDeCaixa.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

// A cash movement of a register day (table CAIXA): what the cash-movement screen edits, checks and saves,
// and the accounts with a fixed meaning.
namespace pellurix {

// Accounts of the plan with a fixed meaning in the till.
namespace contas_caixa {
inline constexpr int Suprimento = -10;
inline constexpr int Sangria = -11;
inline constexpr int Saida = -13;
inline constexpr int Receita = -14;
inline constexpr int Entrada = -15;
inline constexpr int SaldoDeCaixa = -16;
inline constexpr int SaldoAnterior = -17;
inline constexpr int PagamentoFornecedor = -18;
inline constexpr int Despesa = 1;
} // namespace contas_caixa

// The movement as the screen's fields hold it: texts as typed.
struct LancamentoCaixa {
    QString chave; // empty for a new movement
    QString conta;
    QString filial;
    QString historico;
    QString valor; // "1.234,56"
    bool extraCaixa = false;
};

// Checks the fields in the order the screen asks them and saves the movement in one unit of work with its
// audit line. Each failing check is told (the field named in `campo`: "CONTA", "FILIAL", "HISTORICO",
// "VALOR", "DATA") and nothing is written. A new movement takes its key from the generator; the key is
// returned (also for a change). Nothing happens, and nothing is returned, when every field is empty.
struct ResultadoLancamentoCaixa {
    std::optional<qint64> chave;
    QString campo; // where the cursor goes after a refused check
};
ResultadoLancamentoCaixa Grava_Lancamento_Caixa(const DiaDeCaixa& dia, const LancamentoCaixa& lancamento);

// Deletes the movement after the question; "SALDO ANTERIOR" lines are never deleted. True when deleted.
bool Exclui_Lancamento_Caixa(const DiaDeCaixa& dia, qint64 chave);

// A movement the till wrote for a sale of a closed shift (LancamentoDaVenda.h) is neither deleted nor changed, on the
// screen ("Alterar", "Gravar", "Excluir") or by its routines: false after the box that says why.
bool Lancamento_Caixa_Pode_Mudar(qint64 chave, const QString& titulo);

// The stored movement (for Cancelar); nothing when it is gone.
std::optional<LancamentoCaixa> Le_Lancamento_Caixa(qint64 chave);

// Name of an account of the plan; empty when there is none.
QString Nome_Conta_Caixa(const QString& conta);

} // namespace pellurix
