#pragma once

#include "finance/cash/BobinaFechamento.h"
#include "finance/cash/DemonstrativoCaixa.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/ui/RelatorioBandas.h"

// The two closing prints of the cash-movement screen: the graphic page (80 x 297 mm) built on the band
// layer, and the 40-column roll on the text-page engine.
namespace pellurix {

// The light green of entries and of a balance above 0, the light red of exits and of a shortage: the
// screen's columns and the print's balance box.
inline const QColor kVerdeCaixa(156, 220, 194);
inline const QColor kVermelhoCaixa(255, 168, 168);

struct PeriodoFechamento {
    QDate inicio;
    QDate fim;
    bool aberto = true; // the register day's state, in the title
};

// "FECHAMENTO DE CAIXA [dd/mm/yyyy] ATÉ [dd/mm/yyyy] ABERTO|FECHADO"
QString Titulo_Fechamento_Caixa(const PeriodoFechamento& periodo);
RelatorioBandas Relatorio_Fechamento_Grafico(const DemonstrativoCaixa& demonstrativo, const PeriodoFechamento& periodo);
// The roll's lines as a one-page text report for the receipt printer of the workstation.
RelatorioTexto Relatorio_Bobina_Fechamento(const QStringList& linhas);

} // namespace pellurix
