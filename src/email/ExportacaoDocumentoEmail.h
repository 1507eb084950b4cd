#pragma once

#include <QString>
#include <functional>

// The print forms that make an e-mail attachment of a saved document: the order's (order or quote) and
// the service order's, each installed at start by its subsystem. Each writes the document by its key as
// a file of the format ("PDF", "RTF", "XLS", "JPG") and answers where; false when nothing was written.
// A form not installed writes nothing, and the e-mail screen says the attachment was not generated.
namespace pellurix::email {

using ExportaDocumentoEmail = std::function<bool(int chave, const QString& formato, QString* arquivoGerado)>;

void definirExportacaoPedidoEmail(ExportaDocumentoEmail exporta);
void definirExportacaoOrdemServicoEmail(ExportaDocumentoEmail exporta);

bool Exporta_Pedido_Email(int chave, const QString& formato, QString* arquivoGerado);
bool Exporta_Ordem_Servico_Email(int chave, const QString& formato, QString* arquivoGerado);

} // namespace pellurix::email
