#pragma once

// A complete product record that passes the save checks, numbered so each saved one is distinct: the
// record the product benches save.
#include "PovoamentoBench.h"
#include "registry/products/RegistroProduto.h"
#include "shared/core/Decimal.h"

#include <QString>

namespace pellurix::bench {

// What the saved products name (branches 2 and 3, the export CFOP, price groups 2 to 5), whether or not the
// demo data has it already.
inline void prepararCadastrosProduto()
{
    executar(
        QStringLiteral("UPDATE OR INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'F2', 'S') MATCHING (CODIGO)"));
    executar(
        QStringLiteral("UPDATE OR INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (3, 'F3', 'S') MATCHING (CODIGO)"));
    executar(QStringLiteral("UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (7.102, 'SAÍDA', "
                            "'EXTERIOR') MATCHING (CODIGO_NATUREZA)"));
    for (int g = 2; g <= 5; ++g)
        executar(QStringLiteral("UPDATE OR INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (%1, 'G%1') MATCHING (CODIGO)")
                     .arg(g));
}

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
