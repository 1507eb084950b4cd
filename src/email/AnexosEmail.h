#pragma once

#include <QString>
#include <QStringList>

namespace pellurix::email {

// The entries of an attachments text ("|" between paths): the text trimmed and closed by "|", then each
// piece before a "|", as it stands, unless it is blank.
QStringList Lista_Anexos(const QString& texto);

} // namespace pellurix::email
