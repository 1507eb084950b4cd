#pragma once

#include "shared/impressao/RelatorioTexto.h"

#include <QString>
#include <optional>

// The order, quote, coupon copy or receipt as fixed-pitch text for a dot-matrix printer: a full 11-inch
// page ("PAGINA_INTEIRA", 66 lines at 6 lpi, 31 items) or a half page ("PAGINA_MEIA", 44 lines at 8 lpi,
// 21 items), both on a 137-column grid. Each page has the header, the client block, the items, the totals
// at a fixed place ("Continua" on every page but the last), the payment plan and the footer.
namespace pellurix {

struct PedidoImpressao;
struct ParcelaImpressao;

struct DadosModoTexto {
    // Lines 3-6 of the header (CONFIG Pedido-NomeEmprPedTXT, -NomeEmpr2PedTXT, -NomeEmpr3PedTXT, -EnderPedTXT).
    QString nomeEmpresa, nomeEmpresa2, nomeEmpresa3, endereco;
    QString nomeDocumento; // "PEDIDO", "ORÇAMENTO", "Cupom Fiscal", "Recibo"
    QString dataEmissao, horaEmissao; // as stored text of the printed sale
    QString nomeFilialEstoque;
    bool distritoFederal = false; // EMPRESA-UF is "DF": the delivery-period line
    bool paginaDinamica = false; // Pedido-ImpressaoPagDinamica: full-page totals follow the last item
    QString formatoQtde = QStringLiteral("0");
    QString mascaraMoeda = QStringLiteral(",##0.00");
    int casasMoeda = 2;
    QString rodapeSistema; // the developer credit line
};

// The pages of the print. `pagina` must be "PAGINA_INTEIRA" or "PAGINA_MEIA" (the caller checks it);
// `plano` the twelve slots of the instalments.
RelatorioTexto Compoe_Pedido_ModoTexto(const PedidoImpressao& pedido, const DadosModoTexto& dados,
    const QList<ParcelaImpressao>& plano, const QString& pagina, const QString& tipo);

// The print form's text output: loads the document of the key, composes it, then previews it ("VISUALIZAR"),
// keeps its pages for the remote printing service ("PRINT_REMOTO") or sends it to the printer after its
// set-up; a wrong page kind or a document that cannot be loaded give their error boxes and print nothing.
void Imprime_ModoTexto(int chave, const QString& pagina, const QString& tipo);

// "PRINT_REMOTO": the printer's bytes of the pages in the program folder, named by the client code of the
// installation (FTP-CodigoClienteNorvadesk, 0 when not a number) and the user: "12_usuario_3_rdp.rdp".
QString Arquivo_Impressao_Remota();
bool Grava_Impressao_Remota(const RelatorioTexto& relatorio);

} // namespace pellurix
