#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>

// The cashier's handling of a sale made elsewhere: an order or service order received with its fiscal
// coupon (F12), settled without one (F7), and the last coupon cancelled (F6).
namespace pellurix::caixa {

// The document loaded on the cashier's screen.
struct DocumentoNoCaixa {
    int chave = 0; // CHAVE_TABELA of the order (or of the remote sale)
    QString numero; // NR_PED_ORC_OS shown
    QString origem = QStringLiteral("LOCAL"); // sOrigemDados: "LOCAL" or "REMOTO"
    QString cliente;
    QString total; // as shown, "###0.00"
    QString recebido; // as typed
    QString dataCaixa; // "dd/mm/yyyy"
};

// The coupon of the cashier: prints the coupon document's coupon. The coupon subsystem registers its own at start
// (Emite_Cupom_Fiscal_TEF); without one the user is told that it is not available and no coupon is issued.
using EmissorCupomCaixa = std::function<bool(int& chaveCupom, int chavePedido, const QString& origem)>;
void registrarEmissorCupomCaixa(EmissorCupomCaixa emissor);
void definirEmissorCupomCaixa(EmissorCupomCaixa emissor); // tests; empty restores the registered one

// Change shown beside the received amount: received minus total, a text that is no number counting 0,
// written with thousands separators and two decimals.
QString Calcula_Troco(const QString& recebido, const QString& total);

// The received amount is a number not smaller than the total; otherwise the error is shown. True when fine.
bool Valida_Valor_Recebido(const QString& recebido, const QString& total);

// The statement of the payment-lines grid for the document's own lines (never another key that merely
// contains its digits).
QString Sql_Planos_Pagamento();

// Sum of VALOR_TOTAL_COM_DESCONTO of the document's items; 0 on error.
Decimal Total_Itens_Documento(int chave);
bool Documento_Tem_Itens(int chave);
bool Documento_E_Venda(int chave);

// F12: receives the document with a fiscal coupon. The document is claimed by compare-and-set on RECEBIDO
// (naming this till, which stays present while it prints and records) before the coupon, so a second till
// receiving it at the same time waits and is refused; a refused coupon gives the document back untouched; a
// coupon printed whose recording fails is logged and the recording retried (never a second coupon). A claim whose
// till went away is taken over: when its coupon came out of this till's printer the receipt is recorded with it
// (linked, stock taken once) without printing another; otherwise its document is cancelled and a coupon printed.
// The fields of `doc` are cleared on success. True when received.
bool Recebe_Documento_Com_Cupom(DocumentoNoCaixa& doc);

// F7: settles an order without a coupon (STATUS 'Q'). A remote sale, and one being received with a coupon (or
// whose coupon printed without the receipt recorded: F12 finishes it), is refused. True when settled.
bool Quita_Documento(DocumentoNoCaixa& doc);

// F6: cancels the printer's last coupon and, for the local origin, its coupon document. The cards that paid it through
// TEF are cancelled at the network with it; while they cannot be, the coupon is not cancelled.
bool Cancela_Ultimo_Cupom(const QString& origem);

} // namespace pellurix::caixa
