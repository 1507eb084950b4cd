#pragma once

#include "sales/orders/gravacao/ContextoGravacao.h"
#include "sales/orders/gravacao/GravaPedido.h"

#include "shared/caixa/TomadaDiaCaixa.h"

#include <QString>
#include <optional>

// Steps shared by the two saves of a document, the insert of a new one and the update of a saved one.
namespace pellurix {

class TravaGravacaoPedido;

// The settings every save reads before its unit of work: the type's prefix, the save-log prefix, the stock
// column of the stock branch, stock, receivable and cost rules.
void PreparaContextoGravacao(ContextoGravacao& contexto);

// The automatic settling of orders paid at sight: the branch asks for it (PEDIDO-AUTO_QUITAR_PEDIDOS_A_VISTA,
// orders only); cash, cards and PIX reach the net total within 2 cents; the user holds (or another user
// authorises) "VDA_RECEB", "VDA_QUITAR" and "PED_CRIAR" (asks: before the unit of work).
bool quitacaoAVistaConfigurada(const PedidoParaGravar& pedido);
bool pagoAVista(const PedidoParaGravar& pedido);
bool direitosQuitacao();

// The stock check of the save (orders, selling without stock not allowed: the setting as the context read it),
// before the unit of work: a shortage is told and the save stops. `chaveSalva` is the saved order being altered
// (0 for a new one).
bool estoqueSuficiente(const ContextoGravacao& contexto, qint64 chaveSalva);

// The register check before a sale's save, and the day the sale goes into, taken again by the save's unit of work:
// under register control the shop floor's open register (per operator: the salesperson's own); told and nothing
// when none is open.
std::optional<LancamentoNoCaixa> caixaDaVenda(const PedidoParaGravar& pedido, const QString& vendedor, bool porOperador);

// Links the document's automatic transfers (those it carries and those written in this save) to its key.
void vinculaTransferencias(const ContextoGravacao& contexto, TDescTransacao& transacao);

// The message of a failed commit (triggers mark bad bar codes and values with the field between "|").
FalhaGravacao falhaDoCommit(const QString& erro);

// The order-saving lock of a save: the holder's text of the logged user, the wait window and the question
// to go on waiting for a live holder (or the test's stand-ins of the options).
TravaGravacaoPedido travaDaGravacao(const OpcoesGravacaoPedido& opcoes);
// The same with the holder's text already built.
TravaGravacaoPedido travaDaGravacao(const OpcoesGravacaoPedido& opcoes, const QString& detentor);
// Waits for its turn at it (no unit of work open; the wait window closed after); false when the user gave
// up waiting: nothing is saved.
bool aguardarTrava(TravaGravacaoPedido& trava, const ContextoGravacao& contexto);
// The question past the wait for a live holder: go on waiting (the default) or leave the document unsaved.
bool continuarAguardandoTrava(const QString& detentor);

// Runs a save so that no failure escapes it: an error outside the save's own handling (the settings, the
// lock, a connection gone) is logged and told, and the answer is "not saved".
ResultadoGravacaoPedido gravacaoProtegida(const std::function<ResultadoGravacaoPedido()>& gravar);

// Frees the order-saving lock after the save; a failure here must not turn a saved document into a
// reported failure (the next saver takes a lock left behind over after its wait).
void liberarTrava(TravaGravacaoPedido& trava, const ContextoGravacao& contexto);

} // namespace pellurix
