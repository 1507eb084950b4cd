#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The instalment dialog (TF_GeraParcelasVen) as the screens that generate instalments ask it: prefilled
// with the total and, when the screen has lines already, their plan, count, first due date and down
// payment; it answers one text that the screen reads back. The dialog is registered by
// the windows library at start; without it nothing can be asked and the answer is empty.
namespace pellurix {

struct PreenchimentoParcelas {
    QString total; // "100,00"
    QString valorEntrada; // "10,00"; "0,00" or empty for none
    QString planoEntrada;
    QString inicio; // first due date "dd/MM/yyyy"
    QString plano;
    QString quantidade;
};

// The answer text: "C" (every N days) or "T" (day N of every month), "S" with a down payment else "N",
// "|", count, "|", plan (six digits), "+", days or day, "^", down-payment plan, "*", start date, "-", the
// down payment with a decimal point. Empty when cancelled.
QString Dialogo_Gerar_Parcelas(bool tablet, const PreenchimentoParcelas& preenchimento);

// What the operator typed in the dialog.
struct RespostaParcelas {
    Decimal total;
    bool todoDia = false; // "Vencer todo dia:" rather than "Vencer a cada:"
    QString valorEntrada; // "10,00"
    QString planoEntrada;
    QString plano;
    QString quantidade;
    QString vencer; // days between instalments, or the day of the month
    QString inicio; // "dd/MM/yyyy"; empty: today
};

// The dialog's OK: the answer text, or the message and the field (object name) to fix.
struct ConferenciaParcelas {
    QString respostaParcelas;
    QString mensagem;
    QString campo;
    bool aviso = false; // a warning rather than an error
};
ConferenciaParcelas Confere_Parcelas(const RespostaParcelas& resposta);

// The instalments of (total - down payment) in n, by the one rule every split of the program follows
// (DivideEmParcelas: the rounding remainder a unit at a time from the first; 100 in 6 gives 16,66 + 16,66 and
// four of 16,67). For the preview: the last instalment's value, the first's and how many of the first ones bear
// the first's value when it differs (0 when all are equal). Valid when the amount can be split so (at least a
// unit of the money's places each); nothing when n is not above 0.
struct ValorParcelas {
    QList<Decimal> parcelas;
    Decimal parcela;
    Decimal primeira;
    int primeiras = 0;
    bool valida = false;
};
ValorParcelas Calcula_Valor_Parcelas(const Decimal& total, const Decimal& entrada, int n, int casas);

// The first due date of the rule: today + `vencer` days, or ("Vencer todo dia:") day `vencer` of this month
// when it is still to come, else of the next month. Above 31 the day is 31; a day this month lacks steps back
// to its last day, written back into `vencer`.
QDate Calcula_Primeiro_Vencimento(bool todoDia, int& vencer, const QDate& hoje);

// What the operator typed in the tablet dialog, which has no total, start date or down-payment value.
struct RespostaParcelasTablet {
    bool todoDia = false;
    bool comEntrada = false; // "Com entrada"
    QString quantidade;
    QString plano;
    QString vencer;
};
// The tablet dialog's OK: "C" or "T", "S" with a down payment else "N", "|", count, "|", plan (six digits),
// "+", days or day; or the message and the field to fix.
ConferenciaParcelas Confere_Parcelas_Tablet(const RespostaParcelasTablet& resposta);

void registrarDialogoParcelas(std::function<QString(bool tablet, const PreenchimentoParcelas&)> dialogo);

} // namespace pellurix
