/*
 * Holds one export function for orders and one for service orders, and passes each export request
 * to the matching one. The define functions replace what was installed before; until one is
 * installed, its export answers false.
 */
#include "email/ExportacaoDocumentoEmail.h"

namespace pellurix::email {

namespace {
ExportaDocumentoEmail& pedido()
{
    static ExportaDocumentoEmail exporta;
    return exporta;
}

ExportaDocumentoEmail& ordemServico()
{
    static ExportaDocumentoEmail exporta;
    return exporta;
}

bool exportar(const ExportaDocumentoEmail& exporta, int chave, const QString& formato, QString* arquivoGerado)
{
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    return exporta && exporta(chave, formato, arquivoGerado);
}
} // namespace

void definirExportacaoPedidoEmail(ExportaDocumentoEmail exporta)
{
    pedido() = std::move(exporta);
}

void definirExportacaoOrdemServicoEmail(ExportaDocumentoEmail exporta)
{
    ordemServico() = std::move(exporta);
}

bool Exporta_Pedido_Email(int chave, const QString& formato, QString* arquivoGerado)
{
    return exportar(pedido(), chave, formato, arquivoGerado);
}

bool Exporta_Ordem_Servico_Email(int chave, const QString& formato, QString* arquivoGerado)
{
    return exportar(ordemServico(), chave, formato, arquivoGerado);
}

} // namespace pellurix::email
