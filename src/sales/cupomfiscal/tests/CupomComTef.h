/*
 * Gives coupon tests a stored sale to issue and a way to look up what reached the log. SetUp
 * writes the plans and the sale on top of the base fixture. After issuing, a test calls lerDiario
 * to take a copy of the log and then comandos to pick lines from it; both share m_diario, which is
 * empty until the first lerDiario.
 */
#pragma once

#include "devices/tests/GerenciadorTefTeste.h"
#include "shared/data/SqlGenerico.h"

#include <gtest/gtest.h>

namespace pellurix {

// Coupon document 100 of branch 1: two items, cash 10,00 (plan 1) and credit card 20,75 (plan 4), on the
// fake type-1 library and the fake TEF manager.
class CupomComTef : public ComGerenciadorTef {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function, so the check stops the
        // inserts from running on a half-made fixture.
        ComGerenciadorTef::SetUp();
        if (HasFatalFailure())
            return;
        // The amounts must keep agreeing when changed: items 6.25 + 24.50 = 30.75, payments 20.75
        // + 10 = 30.75, equal to VR_TOTAL_LIQUIDO and VR_RECEBIDO, hence TROCO 0.
        executarSql({
            "UPDATE PLANOS_PG SET NOME_PLANO_JUNTO_AO_ECF = 'DINHEIRO', INDICE_ECF = '01' WHERE CODIGO_PLANO = 1",
            "UPDATE PLANOS_PG SET NOME_PLANO_JUNTO_AO_ECF = 'CHEQUE', INDICE_ECF = '02' WHERE CODIGO_PLANO = 2",
            "UPDATE PLANOS_PG SET NOME_PLANO_JUNTO_AO_ECF = 'CARTAO CREDITO', INDICE_ECF = '04' WHERE CODIGO_PLANO = 4",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, DESCONTO_PERCENT, "
            "DESCONTO_VALOR, FRETE, VR_TOTAL_LIQUIDO, VR_RECEBIDO, TROCO, DATA_EMISSAO) "
            "VALUES (100, 'PED', 'PED01-7', 1, 1, 0, 1.5, 0, 30.75, 30.75, 0, '2026-12-01')",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, CGC_CPF) VALUES (100, 'JOÃO', '529.982.247-25')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, SITUACAO_TRIB, VALOR_UNITARIO, "
            "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) VALUES (100, 1, '000000002.75', 2.5, '000', 2.5, 6.25, 6.25)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, SITUACAO_TRIB, VALOR_UNITARIO, "
            "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) VALUES (100, 2, '000000003.52', 1, '060', 24.5, 24.5, 24.5)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, ADMINISTRADORA_TEF) "
            "VALUES (100, 1, 4, '2027-01-10', 20.75, 'REDECARD')",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, ADMINISTRADORA_TEF) "
            "VALUES (100, 2, 1, '2026-12-14', 10, NULL)",
        });
        diario();
    }
    // Keeps the log's order, so positions in the result show which command came first; no match
    // gives an empty list.
    QStringList comandos(const QString& prefixo)
    {
        QStringList achados;
        for (const QString& l : m_diario)
            if (l.startsWith(prefixo))
                achados << l;
        return achados;
    }
    void lerDiario() { m_diario = diario(); }
    QStringList m_diario;
};

} // namespace pellurix
