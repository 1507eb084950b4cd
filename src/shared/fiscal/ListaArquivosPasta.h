#pragma once

#include <QString>
#include <QStringList>

namespace pellurix {

// The files under the folder and its sub-folders whose names contain the text, with their full paths (in
// the system's form: the folder as given, "\" between levels), sorted; empty for a missing folder.
QStringList Lista_Arquivos_Pasta(const QString& pasta, const QString& parteNome);

} // namespace pellurix
