/*
 * Builds a complete RegistroProduto for tests to share, so that a test can change one field and
 * know that any refusal comes from that change.
 */
#pragma once

#include "registry/products/RegistroProduto.h"

namespace pellurix {

// A new product that passes every check against the demo database.
inline RegistroProduto produtoNovoValido()
{
    RegistroProduto p;
    p.nome = QStringLiteral("GRAMPEADOR DE MESA");
    p.tipo = QStringLiteral("PRODUTO");
    p.unidade = QStringLiteral("UN     - UNIDADE");
    p.grupo = p.subGrupo = p.fornecedor = p.grupoComissao = QStringLiteral("1");
    p.codigoBarra = QStringLiteral("SEM GTIN");
    p.ncm = QStringLiteral("84729010");
    p.cstDentro = p.cstFora = QStringLiteral("000 - TRIBUTADA INTEGRALMENTE");
    p.csosnDentro = p.csosnFora = QStringLiteral("102 - SEM PERMISSAO DE CREDITO");
    p.cfopDentro = QStringLiteral("5,102");
    p.cfopFora = QStringLiteral("6,102");
    p.cfopExterior = QStringLiteral("7,102");
    p.aliquotaIcmsInterna = QStringLiteral("18");
    // Cost and sale price agree with the margin below: 29.90 / 12.40 = 2.4113, which is 141.13 %
    // over cost. Change the three together.
    p.custo = p.precoCompra = Decimal::fromString(u"12.40");
    p.precos = { { QStringLiteral("1"), Decimal::fromString(u"29.90"), Decimal::fromString(u"141.13") } };
    return p;
}

} // namespace pellurix
