#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Questions the screens ask of a sales document before acting on it: is it cancelled, is it a coupon,
// which fiscal document was issued for an order and is it authorised, which document was made from it,
// which offline NFC-e still wait to be sent. Each answers a neutral value (false, 0, "0", empty) rather
// than failing.
namespace pellurix {

// True, after the "DOCUMENTO CANCELADO" warning naming the document by its type, when it is cancelled.
bool Documento_Cancelado(int chave, const QString& numero);
// The same warning for a document whose CANCELADO and TIPO_DOC were already read with its row.
bool Avisa_Documento_Cancelado(const QString& cancelado, const QString& tipo, const QString& numero);
// True, after the warning, when the document is a fiscal-printer coupon (which cannot be altered).
bool E_Cupom_Fiscal(int chave);
// Highest key of a coupon document of any branch; 0 when none.
int Ultima_Chave_Cupom_ECF();
// The live coupon document of a till's coupon: its coupon number, branch and printer serial number (a document
// stored without a serial matches by number and branch); the newest when several. 0 when none.
int Chave_Cupom_ECF(const QString& cupom, const QString& serie, int filial);
// Number of the order brought into the NF-e of that key; "0" when none or not an order.
void Pedido_Recuperado_NF(const QString& chaveNF, QString& pedido);
// The same number only when that document lowered the stock itself (an order saved under
// Pedido-Bx_Estoque_Pedido "S", a fiscal coupon); "0" otherwise: then the NF moves the stock, and gives it
// back when it is altered or cancelled.
void Pedido_Baixou_Estoque_NF(const QString& chaveNF, QString& pedido);
// The kinds of document (TIPO_DOC) that lowered the stock themselves, so an NF made from one moves none:
// a fiscal coupon always, an order only under Pedido-Bx_Estoque_Pedido "S".
QStringList Tipos_Doc_Que_Baixaram_Estoque_Da_NF();
// The order's NFC-e is done: an NF-e was issued instead, its NFC-e number was voided, or its latest NFC-e
// is authorised ("100") or stored in offline contingency ("-50").
bool NFCe_Pedido_Concluida(int chavePedido);
// Key of the latest document of the logged branch made from the order; empty when none.
void Ultimo_Documento_Gerado_Pedido(const QString& numeroPedido, QString& chave);
// The NF-e ("NF01-45") or NFC-e ("NFC01-123") named by the text is stored and authorised ("100", "150").
bool Documento_Vinculado_Autorizado(const QString& documento);
// The order with its authorised fiscal documents in little room: "P1-77  NFC1-123". Unchanged on error.
void Resume_Documentos_Vinculados(const QString& numeroPedido, QString& resumo);
// Opens the NFC-e of the logged branch issued in offline contingency that still wait to be sent.
bool Lista_NFCe_Contingencia_Pendentes(QSqlQuery& consulta);

} // namespace pellurix
