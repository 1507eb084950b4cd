#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QImage>

namespace pellurix::dfe::nfe {
class TNFe;
class TNFeInutilizacao;
struct TInfEventoCollectionItem;
} // namespace pellurix::dfe::nfe

// The printed NF-e events (correction letter, cancellation, manifestations, EPEC) and the printed number
// voiding, each an A4 page of its own. The note is optional; without it the event prints neither issuer nor
// recipient. The objects must outlive the report.
namespace pellurix::dfe::printing {

class TDfxNFeDANFeRL;

// The event's title ("CARTA DE CORREÇÃO ELETRÔNICA", "CANCELAMENTO DE NF-E" ...; "NOME DO EVENTO" for a
// type without one).
QString TituloEvento(const nfe::TInfEventoCollectionItem& evento);

RelatorioBandas Layout_Evento(
    const TDfxNFeDANFeRL& danfe, const nfe::TInfEventoCollectionItem& evento, const nfe::TNFe* nfe, const QImage& logo);
RelatorioBandas Layout_Inutilizacao(const TDfxNFeDANFeRL& danfe, const nfe::TNFeInutilizacao& inutilizacao);

// The footer line of the voiding: Sistema, " - " Usuario, or the credit line when both are empty.
QString RodapeInutilizacao(const TDfxNFeDANFeRL& danfe);

} // namespace pellurix::dfe::printing
