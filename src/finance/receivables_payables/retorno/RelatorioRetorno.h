#pragma once

#include "shared/impressao/RelatorioTexto.h"

#include <QString>
#include <optional>

// The 137-column text report of bank return files ("Resposta do banco"): a page header taken from the first
// file, three lines per transaction record (values; occurrence and reason in words; a dashed line; a record with a
// figure that is no number marked refused on a line of its own), the paid slips that settled nothing and the
// totals of every trailer read. The path may name several files with wildcards; each file is read by the
// layout of the bank its header names, and every file must be of the bank chosen on the screen.
namespace pellurix::retorno {

inline constexpr int kColunasRelatorio = 137;
inline constexpr int kLinhasPagina = 66;

// The composed report, or nothing after the box that says why (no file chosen, none found, a file that
// cannot be read or is of another bank).
std::optional<RelatorioTexto> Compoe_Relatorio_Retorno(const QString& banco, const QString& caminho);

} // namespace pellurix::retorno
