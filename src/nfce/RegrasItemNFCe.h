#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// The rules of one NFC-e item shared by the items and the totals: CFOP, CST, CSOSN, origin, rate and base,
// and the spreading of the header's discount residue and addition over the items.
namespace pellurix {

struct ContextoItemNFCe {
    QString crt; // Nota_Fiscal_Eletronica_CRT of the branch
    QString ufEmpresa; // EMPRESA-UF of the branch
    QString codigoGarcom; // PEDIDO-COD_PROD_REF_SERVICO_GARCON of the branch
};

struct LinhaItemNFCe {
    QString codigoProduto;
    QString cfopItens; // as stored: "5.933", "5,933", "5102"...
    QString situacaoTrib; // origin digit and the two-digit CST
    QString csosn;
    QString csosnParaDentro; // the product's CSOSN_PARA_DENTRO
    Decimal aliquotaIcms;
    Decimal reducaoBase; // percent
    Decimal valorTotal;
    Decimal valorComDesconto;
    Decimal acrescimo; // ACRESC_I17A
};

bool E_Item_Servico_Garcom(const ContextoItemNFCe& c, const LinhaItemNFCe& l);
QString CST_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l);
QString CSOSN_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l);
QString CFOP_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l);
QString Origem_Item(const LinhaItemNFCe& l);
Decimal Aliquota_ICMS_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l);
// The item's ICMS base from the discount it carries on the note (DescontosItensNFCe), as the totals add it up.
Decimal Base_ICMS_Item(const ContextoItemNFCe& c, const LinhaItemNFCe& l, const Decimal& desconto);
// The waiter's item (of a branch in any state) and the CFOP 5933 rows are services: ISSQN instead of ICMS, and a
// service's value in the totals.
bool ItemComoServicoNFCe(const ContextoItemNFCe& c, const LinhaItemNFCe& l);

// cEAN and cEANTrib: the stored barcode only for a product that sends it, and never an in-store code ("2...").
QString CodigoBarrasItemNFCe(bool enviarCodigoBarras, const QString& codigoBarra);
// xProd: the homologation notice on item 1 in homologation; "Gorjeta" for the waiter's item of a DF branch;
// else the name (120 characters) followed, outside the Simples Nacional, by the ICMS rate.
QString DescricaoItemNFCe(
    const ContextoItemNFCe& c, const LinhaItemNFCe& l, const QString& nome, int numeroItem, bool homologacao);
QString NcmItemNFCe(const ContextoItemNFCe& c, const LinhaItemNFCe& l, const QString& ncm);
// The freight share of each item: the header's freight divided evenly, in cents.
Decimal FreteItemNFCe(const Decimal& freteCabecalho, int itens);

// The vDesc of each item: its own discount in cents, and the cents the rounding lost (the header's discount
// minus the items' rounded ones) on the item with the largest total (the first of equals) among those with a
// discount of their own.
QList<Decimal> DescontosItensNFCe(const QList<LinhaItemNFCe>& linhas);

// The vOutro of each item so that they add up to the header's addition: an item that would take the sum
// past it gets none, and the last one takes the difference.
QList<Decimal> AcrescimosItensNFCe(
    const ContextoItemNFCe& c, const QList<LinhaItemNFCe>& linhas, const Decimal& acrescimoCabecalho);

} // namespace pellurix
