#pragma once

#include "finance/cash/RecebimentoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"

#include <gtest/gtest.h>

// The order the cashier's tests receive.
namespace pellurix::teste {

// Order PED01-12 (key 12, a sale of branch 1) of two units of product 2.75 for 30,00 in one payment line; 10 of the
// product in stock, taken when the order is received (Imp_Fiscal-Bx_Est_Apos_Rec_Cx).
inline void gravarPedido12()
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Imp_Fiscal-Bx_Est_Apos_Rec_Cx"), QStringLiteral("S"), {}));
    for (const char* sql :
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, "
          "VR_RECEBIDO, VENDA, RECEBIDO, DATA_EMISSAO) VALUES (12, 'PED', 'PED01-12', 1, 1, 30, 30, 'S', 'N', "
          "'2026-12-01')",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, CGC_CPF) VALUES (12, 'JOÃO', '529.982.247-25')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, SITUACAO_TRIB, VALOR_UNITARIO, "
            "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) VALUES (12, 1, '000000002.75', 2, '000', 15, 30, 30)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (12, 1, 1, "
            "'2026-12-14', 30)",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = '000000002.75'" })
        ASSERT_TRUE(Executa_SQL_Transacao(QString::fromUtf8(sql), QStringLiteral("teste"))) << sql;
}

// PED01-12 loaded on the cashier's screen, on the register day of 14/12/2026.
inline caixa::DocumentoNoCaixa pedido12(const char* recebido = "30,00")
{
    caixa::DocumentoNoCaixa doc;
    doc.chave = 12;
    doc.numero = QStringLiteral("PED01-12");
    doc.cliente = QStringLiteral("JOÃO");
    doc.total = QStringLiteral("30,00");
    doc.recebido = QString::fromUtf8(recebido);
    doc.dataCaixa = QStringLiteral("14/12/2026");
    return doc;
}

} // namespace pellurix::teste
