#pragma once

#include "services/SituacaoOS.h"
#include "shared/financeiro/ChequesPreDatados.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <optional>

// Closing a service order: its parts leave the stock, it becomes a sale, its payment lines become
// receivables. One core serves the screen's "&Fechar O.S." (a date asked, the pre-dated cheques recorded)
// and the closing run after the order's NFC-e (Fecha_OS: today, nothing asked).
namespace pellurix {

struct TDescTransacao;
struct TIDDocVenda;
class LancamentoNoCaixa;

struct PedidoFechamentoOS {
    int chave = 0;
    QDate data; // DATA_FECHAMENTO and the receivables' issue date
    // The shift of the register day the closing's money goes into, stamped on the order (empty: kept as it is).
    QString turno;
    // The screen's closing: every receivable and cheque of the order is replaced, and the cheques typed for
    // the "CHEQ PRE" lines (by the line's ORDEM) are recorded. Otherwise only the receivables this closing
    // writes are replaced and the order's cheques are kept.
    bool daTela = false;
    QMap<int, QList<ChequePreDatado>> cheques;
    // What the screen's action read of the order before its question (nothing for the closing after an NFC-e).
    std::optional<SituacaoOS> vista;
    // Read before the unit of work.
    bool atualizarEstoque = true; // OS-Atualizar_Estoque_Fechamento other than "N"
    bool faturar = true; // OS-Faturar_Fechamento other than "N"
};

struct ResultadoFechamentoOS {
    bool gerouReceber = false; // a line of another nature than "DINHEIRO" / "CHEQ VISTA"
};

// The writes of the closing inside the caller's unit of work. Raises VendaRecusada when the order is no longer an
// open "OS" (closed meanwhile on another workstation), RecusaOS when an instalment number is already taken by another
// receivable; any database failure raises too. The caller rolls back.
ResultadoFechamentoOS Fecha_OS_Na_Transacao(const PedidoFechamentoOS& pedido, TDescTransacao& transacao);

// A closed service order an NF took over gets its receivables back when that NF is cancelled and the order stays:
// the settled ones the NF took from it return to it, and its payment lines give the instalments it no longer holds.
void Repoe_Duplicatas_OS(int chave, qint64 chaveNF, TDescTransacao& transacao);

// Every closing the same way: the register day `caixa` takes inside the caller's unit of work (CaixaFechado when it
// must be and no longer is open), its shift stamped on the order, then the closing above.
ResultadoFechamentoOS Fecha_OS_No_Caixa(
    PedidoFechamentoOS& pedido, const LancamentoNoCaixa& caixa, TDescTransacao& transacao);

// The two settings of the closing, read before the unit of work.
void Le_Config_Fechamento_OS(PedidoFechamentoOS& pedido);

// The shared closing after an NFC-e: the right "OS_FECHAR", the reminder, today's register open, then the
// closing of today in one unit of work; a failure leaves the order as it was, told in "ERRO FECHAR O.S.".
// True when the order was closed.
bool Fecha_OS(const TIDDocVenda& documento);

// The reminder both closings show first.
void Lembrete_Fechamento_OS();

} // namespace pellurix
