#pragma once

#include <QString>

// The report components that show the freight, and the band events of the layouts that set them: the
// contract between the turnover layouts and their data.
namespace pellurix {

// The component an event sets to the total freight; empty for an event that sets none (below cost) or
// that is not a freight event.
QString componenteFreteDoEvento(const QString& evento);

} // namespace pellurix
