#pragma once

// The picture of a text report: its pages drawn with a fixed-pitch font at the places the printer would
// print them, for the screen preview and for a PDF of a text report.
namespace pellurix {

class RelatorioTexto;
struct RelatorioBandas;

RelatorioBandas Relatorio_Texto_Em_Bandas(const RelatorioTexto& relatorio);

} // namespace pellurix
