#pragma once

#include <QString>
#include <optional>

// Graphic reports written as files, every format from the same laid-out pages so that each keeps the
// layout: PDF; HTML and RTF with every element at its place on its page; an Excel sheet with each text in
// the cell of its row and column; a JPEG picture of the pages one under the other.
namespace pellurix {

struct RelatorioBandas;

enum class FormatoExportacao { PDF, HTML, RTF, XLS, JPG };

// The format of an output target ("PDF", "HTML", "RTF", "XLS", "JPG", any case); nothing for the others.
std::optional<FormatoExportacao> Formato_Exportacao(const QString& alvo);
// ".PDF", ".HTML", ".RTF", ".XLS", ".JPG"
QString Extensao_Exportacao(FormatoExportacao formato);

// Writes the whole file at once; false when it could not be written (nothing half-written is left).
bool Exporta_Relatorio(const RelatorioBandas& relatorio, FormatoExportacao formato, const QString& arquivo);

// The file contents, for the tests and for callers that attach them.
QByteArray Relatorio_Em_Html(const RelatorioBandas& relatorio);
QByteArray Relatorio_Em_Rtf(const RelatorioBandas& relatorio);
QByteArray Relatorio_Em_Xls(const RelatorioBandas& relatorio);

} // namespace pellurix
