#pragma once

#include <QString>
#include <QtGlobal>

// The coupon document: before a fiscal coupon is printed for an order, a copy of the order of type "ECF"
// stands for the coupon (numbered "ECF" + branch + "-" + coupon + "-" + key) and the order is linked to it.
namespace pellurix {

struct TDescTransacao;

// Makes the coupon document of the order in one unit of work and links the order to it (an earlier coupon
// document of the order cancelled); answers its key, 0 when none was made (no order, a Daruma printer lacking
// an item's tax code, no coupon number from the printer, an error: each told to the user).
int Gera_Doc_Cupom_Fiscal(int chavePedido);

// The coupon document alone, in a unit of work of its own, the order left as it is: a till links it once its
// coupon is out of the printer (Vincula_Doc_Cupom_Fiscal). It names the database connection of the till receiving
// the order (0: none), so another till that takes the receipt over finds it. Its key, 0 as Gera_Doc_Cupom_Fiscal.
int Cria_Doc_Cupom_Fiscal(int chavePedido, qint64 conexao = 0);

// Inside the caller's unit of work: the order linked to the coupon `cupom` of the coupon document `chaveCupom`,
// and the order's earlier coupon document (the one its link names, never this one) cancelled.
void Vincula_Doc_Cupom_Fiscal(int chavePedido, int chaveCupom, const QString& cupom, TDescTransacao& transacao);

// A coupon document no coupon closed for, cancelled in a unit of work of its own: the sale keeps no fiscal document
// that never stood (it would pass for the sale's coupon). A failure goes to the log under `registro`.
void Cancela_Doc_Cupom_Nao_Impresso(int chaveCupom, const QString& registro);

} // namespace pellurix
