#pragma once

#include <QString>
#include <functional>

// The print form's graphic outputs of a saved order: the A4 page, the half page and the graphic roll,
// each to a target: "TELA" (preview), "PDF", "HTML", "RTF", "XLS" or "JPG" (the file
// "Enviados\PD_<number>.<ext>"), anything else the printer with its dialog. The layout file of the
// current print chooses the receipt title and the two-copy half page.
namespace pellurix {

// False when nothing was output (document not loaded, no graphic printer, cancelled).
bool Imprime_Pedido_Grafico(int chave, const QString& alvo, QString* arquivoGerado = nullptr);
bool Imprime_Pedido_MeiaPagina(int chave, const QString& alvo, QString* arquivoGerado = nullptr);
void Imprime_Comanda_Grafico(int chave);

// The layout named by the current print's layout file ("A-PAGINA_INTEIRA_A4.LAY", "F-RECIBO.LAY": the
// page; "6-MEIA_PAGINA.LAY", "7-MEIA_PAGINA_2_VIAS.LAY": the half page; the file name, with or without
// its folder, compared without regard to case) written as a file of the target ("PDF", "HTML", "RTF",
// "XLS", "JPG") in "Enviados\" for an e-mail attachment. False for any other layout.
bool Exporta_Pedido(int chave, const QString& alvo, QString* arquivoGerado = nullptr);
bool Exporta_PDF(int chave, QString* arquivoGerado = nullptr);
bool Exporta_RTF(int chave, QString* arquivoGerado = nullptr);
bool Exporta_XLS(int chave, QString* arquivoGerado = nullptr);

// The print-mode dialog asked when an order has more items than half a page holds: 1 half pages,
// anything else a full page. Installed by the forms; without it the full page is printed.
void definirEscolhaModoMeiaPagina(std::function<int()> escolha);

} // namespace pellurix
