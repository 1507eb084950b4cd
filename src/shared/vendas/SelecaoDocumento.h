#pragma once

#include "shared/core/Sessao.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QList>

// The document pickers of the order screen, the NF-e entry, the cash register, the exchange and delivery
// screens and the service-order screen: they open the order or service-order consultation and hand back
// the chosen document. The output record is emptied first, so a cancelled choice leaves it empty; callers
// test NR_PED_ORC_OS.
namespace pellurix {

// Shared with the order consultation: the kind of documents it opens with ("PED", "ORC", "PED_E_ORC",
// "NFC", "NFE", "INU", "OS", "ECF", "ALL"; any other text presets none), and whether the user confirmed
// a row of a non-empty list.
struct EscolhaDocumento {
    QString sTipoDocConsulta;
    bool bDocumentoEscolhido = false;
    // The row the consultation closed on with OK.
    int iFilialDocEscolhido = 0;
    QString sTipoDocEscolhido;
    int iChaveDocEscolhido = 0;
    // Keys of the orders marked for one NF-e ("&Marcar Doc F9"); 0 is a removed mark, and every entry
    // becomes 0 when the consultation opens; the NF-e entry reads them.
    QList<int> aChavesMarcadas;
};
inline EscolhaDocumento& escolhaDocumento()
{
    return estadoDaSessao<EscolhaDocumento>();
}

// Document kind of the consultation ("PED", "ORC", "PED_E_ORC", "NFC", "NFE", "INU", "OS", "ECF", "ALL").
// The tablet consultation takes type, number and key; the full one also the link, branch, client, access
// key and the linked NF-e or NFC-e, and only when the user confirmed a row. Read-only disables the
// consultation's changing buttons (Enter confirms); standalone tells it that no order screen is open.
// With the check-right flag a chosen order needs the right "PED_CCONS" (or an authorising password):
// refused, the number is emptied.
void Seleciona_Documento_Venda(const QString& tipo, bool verificarAcesso, bool tablet, bool avulsa,
    const QString& textoPesquisa, bool somenteLeitura, TIDDocVenda& documento);
// A service order chosen in the order consultation opened in its service-order mode.
void Seleciona_OS_Consulta_Pedidos(const QString& tipo, bool verificarAcesso, bool tablet, TIDDocVenda& documento);
// A service order chosen in the service-order consultation.
void Seleciona_Documento_OS(TIDDocVenda& documento);
// An order chosen by the cash manager.
void Seleciona_Pedido_Caixa(TIDDocVenda& documento);

} // namespace pellurix
