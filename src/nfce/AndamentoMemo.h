#pragma once

#include <QString>
#include <QStringList>

namespace pellurix {

// Marks a progress line that the NF manager's box shows with the moment in its place.
inline constexpr const char* kMarcaGerenciador = "|GERENCIADOR|";

// Adds the text to the progress memo in lines of 109 characters: the first trimmed, each "|GERENCIADOR|"
// in it replaced by the moment "DD/MM/YYYY hh:mm:ss"; then up to 30 further slices of 109, trimmed,
// stopping at the first empty one.
void Registra_Andamento_Memo(const QString& texto, QStringList& memo);

} // namespace pellurix
