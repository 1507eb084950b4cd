#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

// The till as its definitions put it: a register is a branch and a department, and an operator where registers
// run per operator; a register day is an AB_CAIX row of it; what a day counts is its cash movements (CAIXA),
// the cash-paid part of the sales saved in its shift, and the receipts and payments booked into it.
namespace pellurix::passeio::verdades {

// The till's settings, read once per check.
struct RegrasDoCaixa {
    bool caixaUnico = false; // Geral-CaixaUnico of branch 1: every register day is branch 1's
    QMap<int, bool> porOperador; // GERAL-CAIXAPOROPERADOR per branch
    QMap<int, bool> dataFixa; // Geral-Data_Caixa per branch: the till works on open register days only
    QMap<int, QString> uf; // EMPRESA-UF per branch: outside "DF" a cash sale's change leaves the drawer

    static RegrasDoCaixa ler();
    int filialDoCaixa(int filial) const { return caixaUnico ? 1 : filial; }
};

struct DiaDoCaixa {
    int filial = 0;
    QDate data;
    QString turno;
    QString departamento;
    QVariant operador; // NULL when the day has none
    bool fechado = false;

    QString texto() const; // "caixa de 02/03/2026 turno 01 (LOJA)"
};

// One register's days run in date and shift order; a register per operator counts its operator.
bool mesmoRegistro(const DiaDoCaixa& a, const DiaDoCaixa& b, const RegrasDoCaixa& regras);

// Every register day, register by register, each in date and shift order.
QList<DiaDoCaixa> diasDoCaixa(const RegrasDoCaixa& regras);

// What a register day counts, as its statement defines it: entries and exits; `fechamento` (a CAIXA key) is
// the closing row left out of the exits.
struct MovimentoDoDia {
    Decimal saldoAnterior; // the carry (account -17)
    Decimal entradas; // the carry included
    Decimal saidas;
    Decimal vendas; // of the entries, the sales' cash
};
MovimentoDoDia movimentoDoDia(const DiaDoCaixa& dia, const RegrasDoCaixa& regras, qint64 fechamento);

// The day's closing: its last "SALDO DE CAIXA" (account -16) row, key and value; nothing when it has none.
struct Fechamento {
    qint64 chave = 0;
    Decimal valor;
};
std::optional<Fechamento> fechamentoDoDia(const DiaDoCaixa& dia, const RegrasDoCaixa& regras);

// The day's carried balance rows (account -17).
QList<Decimal> saldosAnteriores(const DiaDoCaixa& dia, const RegrasDoCaixa& regras);

} // namespace pellurix::passeio::verdades
