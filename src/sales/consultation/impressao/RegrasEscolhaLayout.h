#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the text-printer output chooser, applied to the sales document in hand (its key): the one
// layout marked, the NFC-e guards, the quote rule and the checks before printing. Each refusal has told
// the user; the chooser then stays open.
namespace pellurix {

// The path of the one marked layout (program folder, "Dados\", item); empty for an empty list. Nothing
// when none or several are marked (after the warning).
std::optional<QString> Valida_Layout_Marcado(const QStringList& layouts, const QList<int>& marcados);

// True (refuse) when the NFC-e layout is chosen for an order whose NFC-e was cancelled.
bool NFCe_Do_Pedido_Cancelada(int chaveDocumento, const QString& arquivoLayout);
// True (refuse) when the NFC-e layout is chosen for a quote.
bool NFCe_De_Orcamento(int chaveDocumento, const QString& arquivoLayout);
// True (refuse) when the document is a quote and the branch does not issue coupons from quotes.
bool Orcamento_Sem_Cupom(int chaveDocumento);
// The checks of Imprimir and Imp. Remoto: the quote right, the coupon right, a re-printed coupon, an
// installed printer. True when the print may go on.
bool Conclui_Impressao_Permitida(int chaveDocumento, const QString& acao, bool cupomMarcado);

} // namespace pellurix
