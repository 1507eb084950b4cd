#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// The statement of a register day (or a period): the cash movements by account, the sales by payment plan
// or document by document, the receipts and the payments, with the totals. The cash-movement screen's grid,
// its graphic print and its roll print read the same lines; the closing takes its balance from it.
namespace pellurix {

// Which movements of the till the screen shows.
enum class ExibicaoCaixa { Caixa, ExtraCaixa, Todos };

struct ParametrosDemonstrativo {
    bool resumido = true; // sales summarised by plan; false lists every document first
    QDate inicio;
    QDate fim;
    QString turno;
    QString departamento; // "LOJA" or "TESOURARIA"
    QString operador; // operator code, empty when registers are not per operator
    ExibicaoCaixa exibicao = ExibicaoCaixa::Todos;
    bool emitindoFechamento = false; // a closing print: extra-cash movements are left out
};

// One line of the statement, its texts as the grid shows them.
struct LinhaCaixa {
    QString descricao;
    QString entrada; // "#,##0.00"
    QString saida; // "0.00"
    QString movimento; // informative value, "#,##0.00", empty for 0
    QString entradaTotalizador;
    QString saidaTotalizador;
    QString tipoLinha; // "SIMPLES", "LN_SUBTOT", "LN_VAZIA", "LN_RESUMO"
    QString tipoMovimento; // "ENTRADA", "SAIDA", "VENDA", "PEDIDO", "OS", "RECEBIMENTO", "PAGAMENTO", "TOTAL_..."
    qint64 id = 0; // CHAVE_CAIXA of a cash movement, 0 for every other line
    QString filial;
    QString data;
    QString numeroConta;
    QString extraCaixa;
};

struct DemonstrativoCaixa {
    QList<LinhaCaixa> linhas;
    Decimal entradas;
    Decimal saidas;

    Decimal saldo() const { return entradas - saidas; }
    Decimal sobra() const { return saldo().negativo() ? Decimal() : saldo(); }
    Decimal falta() const { return saldo().negativo() ? saldo().abs() : Decimal(); }
    // The four labels: entries, exits, surplus and shortage ("#0.00").
    static QString rotulo(const Decimal& valor);
};

// The statements a build issued with their values, in order (the benchmark runs them bare).
struct ConsultaEmitida {
    QString sql;
    QVariantList valores;
};

// Builds the statement. Database errors reach the caller. With `emitidas` the statements are kept there.
DemonstrativoCaixa EmitirRelatorioCaixaToDataSet(
    const ParametrosDemonstrativo& parametros, QList<ConsultaEmitida>* emitidas = nullptr);

// "(DIN)", "(CH.PRE)" ... of a receivable's payment form; "(OUTROS)" for any other code.
QString Abreviatura_Forma_Recebimento(int forma);
// "(DIN)", "(CH.EMIT)" ... of a payable's payment type; "(OUTROS)" for any other.
QString Abreviatura_Tipo_Pagamento(const QString& tipo);

} // namespace pellurix
