#pragma once

#include <QString>

// The open issues whose faults break a truth, by their titles: a truth so owned is reported but left out of the
// suite's walks until its issue is mended. One title each, in the issues' order.
namespace pellurix::passeio::donas {

} // namespace pellurix::passeio::donas
