#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QFont>
#include <QImage>

namespace pellurix::dfe::nfe {
class TNFe;
}

// The two reports of the 80 mm roll: the sale receipt and the cancellation receipt, as band reports one
// roll wide and as long as their content.
namespace pellurix::dfe::printing {

class TDfxNFeDANFCEClass;

struct EstiloBobina {
    QFont fonteLinhaItem;
    QImage logo; // null: no logo
    int larguraLogoPx = 77;
    int alturaLogoPx = 50;
};

// resumido: no item lines (the summary form, or ImprimeItens off).
RelatorioBandas Layout_DANFCe_Venda(
    const TDfxNFeDANFCEClass& danfce, const nfe::TNFe& nfe, bool resumido, const EstiloBobina& estilo);
RelatorioBandas Layout_DANFCe_Cancelamento(const TDfxNFeDANFCEClass& danfce, const nfe::TNFe& nfe);

// The roll's page: LarguraBobina wide, the object's margins, as long as the content.
void ConfiguraPaginaBobina(RelatorioBandas& relatorio, const TDfxNFeDANFCEClass& danfce);

} // namespace pellurix::dfe::printing
