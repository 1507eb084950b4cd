#pragma once

#include <QString>
#include <QStringList>

// The items of the two choosers from which an item's three-digit ICMS CST is built: the goods origin (the
// item's position is the origin digit) and the ICMS situation (its position gives the two-digit code,
// CST_ICMS_Por_Indice).
namespace pellurix {

QStringList Itens_Origem_Mercadoria();
QStringList Itens_Tributacao_ICMS();
// The origin digit followed by the situation: "2" and "60" give "260"; empty when either is missing.
QString CST_Origem_Situacao(const QString& origem, const QString& situacao);
// The ten Simples Nacional CSOSN items ("101 - TRIBUTADA ..."), in code order.
const QStringList& Itens_CSOSN();

} // namespace pellurix
