#pragma once

#include "finance/receivables_payables/boletos/LayoutRemessa.h"

#include <QList>
#include <QString>
#include <optional>

// The slip form's list (TabDupRec) and its preparation, apart from the window: the bank's codes filled in
// every row, in the list's order, before the slips are shown and at every remittance run.
namespace pellurix {

struct LinhaBoleto {
    BoletoRemessa boleto; // Ordem, client, document, dates, Valor_Doc, address, instructions and the codes
    QString codigoBanco; // CodigoBanco
    QString carteira;
    QString aceite;
    QString usoBanco;
    QString especieDC = QStringLiteral("DM");
    QString moeda = QStringLiteral("R$");
};

// Fills the codes, bank, wallet, acceptance and "uso do banco" of every row for the bank (an unknown code
// counts as "001"); the settings are read once. Gives the total of the slips.
Decimal Prepara_Linhas_Boleto(const QString& banco, QList<LinhaBoleto>& linhas);

// The slips printed (on paper, preview or PDF): each receivable keeps the nosso número its slip carries and the slip's
// bank as its bearer (the slip is that bank's, as a remittance's is: only that bank's return pays it), by the
// receivable's key, in one unit of work, then told. A receivable another workstation deleted since the slips were
// shown gets nothing, and the user is told its slip is void. False when a slip was not recorded (a failure is told,
// nothing written).
bool Grava_Nosso_Numero_Impresso(const QList<LinhaBoleto>& linhas, const QString& banco);

// Interest per day of delay of every slip: that percent of its current value (0 for a zero percent).
void Calcula_Juros_Dia(QList<LinhaBoleto>& linhas, const Decimal& percentual);
// Every slip's value: its receivable's VALOR as stored plus the other expenses (a billed receivable: VALOR alone,
// its remittance added them).
void Aplica_Outras_Despesas(QList<LinhaBoleto>& linhas, const Decimal& outrasDespesas);
// The bank's proposed daily interest percent and other expenses, as stored ("0" when missing).
struct ValoresPropostosBoleto {
    QString percJurosDia;
    QString outrasDespesas;
};
ValoresPropostosBoleto Valores_Propostos_Boleto(const QString& banco);

// The bank's standard instruction texts (codes of three characters separated by "|" in its key), in the
// key's order; a code with no registered instruction gives an empty line.
QStringList Instrucoes_Padrao_Banco(const QString& banco);

// A receivable as a slip row for the bank: document, dates, value and the client's name and address (with its
// district for "001" and "237"). Nothing when there is no such receivable.
std::optional<BoletoRemessa> Boleto_Do_Receber(qint64 ordem, const QString& banco);

// True when the receivable already went into a remittance of the bank: always for "001" and "422"; for "237"
// when a remittance file of its folder dated (its header) within the last `dias` days carries a transaction
// with its ORDEM as nosso número.
bool Verifica_Remessa_Gerada(const QString& banco, qint64 ordem, int dias);

// The texts of the bearer-bank chooser; each begins with the three-digit code.
QStringList Portadores_Boleto();

} // namespace pellurix
