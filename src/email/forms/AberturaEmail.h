#pragma once

#include <QString>

// The openings of the document e-mail screen: a sales document under the caller's heading, or a graphic
// report. Each shows the screen modally and frees it.
namespace pellurix {

struct TIDDocVenda;
struct RelatorioBandas;

// The heading is the trimmed prefix ("Carne Pedido:", "Ordem de serviço (O.S.):", ":"...), a blank and
// the trimmed number. Installed as the shared sending of sales documents (Envia_Email_Documento_Venda).
void Abre_Email_Documento_Venda(const TIDDocVenda& documento, const QString& numero, const QString& prefixo);
// The report goes as "Rel" + day, month, minute and second, in the chosen format.
void Envia_Email_Relatorio(const RelatorioBandas& relatorio, const QString& titulo);

} // namespace pellurix
