#pragma once

#include "registry/products/ImpressaoEtiquetas.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// "Export. Excel" of the label screen: the listed products, three to a row, into a workbook that label
// design programs merge.
namespace pellurix {

// The codes of every row, column 1 to 3, row after row, empty ones skipped.
QStringList Produtos_A_Consultar(const QList<LinhaEtiqueta>& linhas);

// One row of the export list: field name ("1_CODIGO" ...) -> value; an empty map is an empty row.
using LinhaExportacao = QMap<QString, QString>;
QList<LinhaExportacao> Preencher_Dados_Exportacao(const QStringList& codigos);

// The 36 columns in the workbook's order.
const QStringList& Colunas_Exportacao_Etiquetas();
// The heading row and the rows, as workbook bytes.
QByteArray Planilha_Exportacao_Etiquetas(const QList<LinhaExportacao>& linhas);

// "Etiquetas/Etiqueta.xls" in the program folder; the path, or empty after the failure message.
QString Exporta_Dados_Etiquetas(const QList<LinhaExportacao>& linhas);

// "Export. Excel": the rows' products into the workbook, offering to open it; the workbook's path, empty when
// nothing was exported (told).
QString Exporta_Etiquetas_Excel(const QList<LinhaEtiqueta>& linhas);

// Part 1 or 2 of a name cut near 35 characters at a word's end (blanks and commas part the words, a
// quoted part is one word).
QString DivideNomeProduto(const QString& nome, int parte);

} // namespace pellurix
