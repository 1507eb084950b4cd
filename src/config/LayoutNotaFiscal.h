#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The layout of the invoice printed on pre-printed paper: for each of the 105 fields of the form whether
// it prints, its line and its column, and the printed size of the product code ("Nota_Fiscal-" keys of the
// logged branch, 316 in all).
namespace pellurix {

struct CampoLayoutNF {
    QString nome; // "Numero_NF"
    QString legenda; // "Número da NF"
    int pagina = 0; // 0 "Configurar", 1 and 2 "Continua ..."
};
const QList<CampoLayoutNF>& Campos_Layout_NF();

struct PosicaoLayoutNF {
    bool imprime = false;
    QString linha;
    QString coluna;
};

struct LayoutNF {
    QHash<QString, PosicaoLayoutNF> campos; // by field name
    int tamanhoCodigo = 12; // 1 to 12
};

// "Nota_Fiscal-" + kind + "_" + field, upper-cased as stored.
QString Chave_Layout_NF(char tipo, const QString& campo);

// The branch's rows matched by their exact upper-case key; a size that is no number, at most 1, or above 12
// shows 12.
LayoutNF Carrega_Layout_NF();

// A line or column as stored: its digits, "1" for blank, "0" or nothing above 0 ("007" stays).
QString Normaliza_Posicao_NF(const QString& texto);

// Writes the 316 keys in one unit of work: every key or none (the unit's error is raised).
void Grava_Layout_NF(const LayoutNF& layout);

} // namespace pellurix
