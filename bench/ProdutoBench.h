#pragma once

// A complete product record that passes the save checks, numbered so each saved one is distinct: the
// record the product benches save.
#include "registry/products/RegistroProduto.h"
#include "shared/core/Decimal.h"

#include <QString>

namespace pellurix::bench {

inline RegistroProduto produtoBench(int n)
{
    RegistroProduto p;
    p.nome = QStringLiteral("BENCH %1").arg(n);
    p.tipo = QStringLiteral("PRODUTO");
    p.unidade = QStringLiteral("UN");
    p.grupo = p.subGrupo = p.fornecedor = p.grupoComissao = QStringLiteral("1");
    p.codigoBarra = QStringLiteral("SEM GTIN");
    p.cstDentro = p.cstFora = QStringLiteral("000");
    p.csosnDentro = p.csosnFora = QStringLiteral("102");
    p.cfopDentro = QStringLiteral("5,102");
    p.cfopFora = QStringLiteral("6,102");
    p.cfopExterior = QStringLiteral("7,102");
    p.aliquotaIcmsInterna = QStringLiteral("18");
    for (int g = 1; g <= 5; ++g)
        p.precos.push_back({ QString::number(g), Decimal(g), {} });
    return p;
}

} // namespace pellurix::bench
