#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An Excel 97-2003 workbook (".XLS": a BIFF8 "Workbook" stream in a compound file) of one sheet of text
// cells, as the report exports write it. Only what a printed report needs: texts at rows and columns and
// the column widths.
namespace pellurix {

struct CelulaPlanilha {
    int linha = 0; // 0-based
    int coluna = 0; // 0-based, at most 255
    QString texto;
};

struct Planilha {
    QString nome = QStringLiteral("Planilha1"); // at most 31 characters
    QList<CelulaPlanilha> celulas;
    QList<qreal> largurasColunas; // mm, by column; missing columns keep Excel's width
};

QByteArray Gera_Planilha_Xls(const Planilha& planilha);

} // namespace pellurix
