#pragma once

#include <QByteArray>

namespace pellurix::dfe::nfe {

// The gzip packing of a zipped authorisation batch.
QByteArray CompactarGzip(const QByteArray& dados);

} // namespace pellurix::dfe::nfe
