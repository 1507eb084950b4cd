#pragma once

#include <QString>
#include <functional>
#include <optional>

// The barcode reader of the workstation (local settings of section "Imp_Fiscal") and the reading dialog
// where the operator gives a quantity and the barcode, typed or read by the scanner.
namespace pellurix {

// 0 keyboard reader, 1 serial reader.
int Retorna_Tipo_Leitor();
// Serial port of the reader ("COM1").
QString Retorna_Porta_Leitor();
// Field of the reading dialog the reader serves: 0 "Código de Barras", 1 "Quantidade".
int Retorna_Foco_Leitor();

// What the reading dialog gives on OK: the texts of its quantity and barcode fields.
struct LeituraDoLeitor {
    QString quantidade;
    QString codigoBarras;
};
// Shows the reading dialog modally, with its quantity field enabled or not, at the given left and top
// (a coordinate of 0 leaves it where it opens); nothing when cancelled. The program installs the real
// dialog at start-up; tests install a scripted one.
using DialogoLeitor = std::function<std::optional<LeituraDoLeitor>(bool quantidadeHabilitada, int esquerda, int topo)>;
void definirDialogoLeitor(DialogoLeitor dialogo);

// The quantity, "|" and the barcode read ("1|7891234567895"); empty when cancelled or when no dialog is
// installed. The purpose the callers name ("Consultar") is not shown.
QString Le_Codigo_Barras(const QString& finalidade, bool quantidadeHabilitada, int esquerda, int topo);

} // namespace pellurix
