/*
 * Lays small sets of database rows for one area of the shop at a time and asks the shop's truths
 * whether those rows agree with each other. LinhasDaLoja::lancar turns a Grupo into rows plus a
 * ContextoVerdades, and Verdade::conferir takes that context and answers with a list of
 * complaints, where an empty list means the truth holds. GrupoSao asks the whole list of truths
 * about a sound group, while FalhaPlantada asks one truth before and after a Caso has spoiled the
 * rows. Day 0 has to be read between a group's two sets of statements, because the truths measure
 * movements from it. The context is built once per test and reused after later changes, since
 * conferir sees the rows as they stand when it is called.
 */
#include "testsupport/passeio/verdades/Verdades.h"

#include "testsupport/AmbienteTeste.h"

#include <gtest/gtest.h>
#include <vector>

// The shop's truths on a few rows each: a group's rows as the roads leave them satisfy every truth, and one fault
// planted on them is named by the truth that owns it.
namespace pellurix::passeio {
namespace {

using Comandos = std::vector<const char*>;

// A group of the shop: what day 0 leaves (before the truths read it), then the walk's rows, sound; and what the
// authority's and the municipality's doubles hold of them.
struct Grupo {
    // Run before lerDiaZero(), so whatever these statements leave is the baseline and not a
    // movement. Settings and master rows belong here too: kEstoque puts its products, branch 2 and
    // the average cost settings in this list. A group that measures nothing against a starting
    // point leaves it empty, and the baseline is then whatever the fixture's database already
    // holds.
    Comandos diaZero;
    // Run in list order after the baseline was read, and not limited to inserts: kEstoque also
    // updates balances and deletes purchase 312, which day 0 had created. Order can matter inside
    // the list. In kNotas the INSERT ... SELECT that gives a line to the notes comes last, because
    // it reaches just the VEN_NF rows that exist when it runs; a note added after it would have no
    // line and break notas.com_itens.
    Comandos documentos;
    // Access key and the status the tax authority gives for it: 100 for an authorized note, 135
    // for a cancelled one. A key left out stands for a note the authority does not know. In kNotas
    // document 202 has a key in the database and none here; it is sound while its status is NULL,
    // and the case that sets it to 100 gets the complaint that the note is unknown to the
    // authority.
    std::vector<std::pair<const char*, int>> sefaz;
    // The RPS number first, then the number of the NFS-e the municipality issued for it. With {
    // "1", "10" } document 241 is sound because it holds RPS 1 and NFS-e 10. A document holding
    // NFS-e 10 with RPS 2 is told that the number was issued for RPS 1, and one holding NFS-e 12
    // is told that the municipality did not issue it.
    std::vector<std::pair<const char*, const char*>> rps;
    // The numbers the authority voided ("<CNPJ>|<model>|<series>|<number>").
    std::vector<const char*> inutilizados = {};
};

// The till: shift 01 of 02/03 took a supply of 100,00, a cash sale of 50,00 and a cash receipt of 20,00, and gave
// out a withdrawal of 30,00 and a cash payment of 15,00: closed with 125,00. Shift 02 carried it, took an entry of
// 10,00 (and an extra-cash one, no money of the drawer) and closed with 135,00; 03/03 carried that and is open. The
// treasury's first day, 03/03, took a cash receipt of 40,00 and closed with it.
const Grupo kCaixa {
    {},
    {
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2031-03-02', '01', 'LOJA', 'F')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2031-03-02', '02', 'LOJA', 'F')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2031-03-03', '01', 'LOJA', 'A')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9001, '2031-03-02', 1, '01', 'LOJA', -17, 'SALDO ANTERIOR', 0, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9002, '2031-03-02', 1, '01', 'LOJA', -10, 'SUPRIMENTO', 100, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9003, '2031-03-02', 1, '01', 'LOJA', -11, 'SANGRIA', 30, 'N')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, TURNO, "
        "STATUS, VENDA, CANCELADO, CODIGO_VENDEDOR, TROCO, VR_TOTAL_LIQUIDO) VALUES (100, 'PED', 'PED01-100', 1, 1, "
        "'2031-03-02', '01', 'F', 'S', 'N', 1, 0, 50)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (100, 1, "
        "1, "
        "50, 50, 0)",
        // The branch's till works without register days: a sale of a date whose register was never opened waits for it.
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, TURNO, "
        "STATUS, VENDA, CANCELADO, CODIGO_VENDEDOR, TROCO, VR_TOTAL_LIQUIDO) VALUES (102, 'PED', 'PED01-102', 1, 1, "
        "'2031-03-05', '01', 'F', 'S', 'N', 1, 0, 15)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (102, 1, "
        "1, 15, 15, 0)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, TURNO_CAIXA, DEPARTAMENTO_CAIXA) VALUES ('D1', 1, 0, 1, 20, "
        "'Q', '2031-03-02', 20, 0, 0, 1, '01', 'LOJA')",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, VALOR_PAGO, "
        "ACRESCIMOS, DESCONTOS, TURNO_CAIXA, DEPARTAMENTO_CAIXA) VALUES (1, 'P1', 1, 15, 'Q', '2031-03-02', 15, 0, 0, "
        "'01', 'LOJA')",
        "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (1, 1, 'D', 15)",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9004, '2031-03-02', 1, '01', 'LOJA', -16, 'SALDO DE CAIXA', 125, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9005, '2031-03-02', 1, '02', 'LOJA', -17, 'SALDO ANTERIOR', 125, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9006, '2031-03-02', 1, '02', 'LOJA', -15, 'ENTRADA', 10, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9007, '2031-03-02', 1, '02', 'LOJA', -15, 'TRANSFERENCIA', 99, 'S')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9008, '2031-03-02', 1, '02', 'LOJA', -16, 'SALDO DE CAIXA', 135, 'N')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) "
        "VALUES (9009, '2031-03-03', 1, '01', 'LOJA', -17, 'SALDO ANTERIOR', 135, 'N')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2031-03-03', '01', "
        "'TESOURARIA', 'F')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (9011, '2031-03-03', 1, '01', 'TESOURARIA', -17, 'SALDO ANTERIOR', 0, 'N')",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, TURNO_CAIXA, DEPARTAMENTO_CAIXA) VALUES ('D2', 2, 0, 1, 40, "
        "'Q', '2031-03-03', 40, 0, 0, 1, '01', 'TESOURARIA')",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (9012, '2031-03-03', 1, '01', 'TESOURARIA', -16, 'SALDO DE CAIXA', 40, 'N')",
    },
    {},
    {},
};

// Notes: PED01-200 with its NFC-e 1 (and an NFC-e abandoned on the way for a contingency one, no note), PED01-210
// taken over by the NF-e 5, PED01-220 with a fiscal coupon and the NF-e of CFOP 5.929 that covers it, PED01-230
// cancelled with its NFC-e, the service order OS01-240 with its NFS-e (RPS 1, NFS-e 10); the NF-e number 7 voided.
const Grupo kNotas {
    {},
    {
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
        "VINCULO_TIPO_DOC, VINCULO_DOC) VALUES (200, 'PED', 'PED01-200', 1, 'F', 'S', 'N', 'NFC', 'NFC01-1')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC, CANCELADO) VALUES (201, 'NFC', 'NFC01-1-201', 1, 1, 1, 'PED01-200', 'PED', 'N')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, CHAVE_NFE, STATUS_NF, NFE_ENVIADA) VALUES (201, "
        "'53310311222333000181650010000000011000000011', '100', 'S')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC, CANCELADO) VALUES (202, 'NFC', 'NFC01-2-202', 1, 1, 2, 'PED01-200', 'PED', 'N')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, CHAVE_NFE, STATUS_NF, NFE_ENVIADA) VALUES (202, "
        "'53310311222333000181650010000000021000000021', NULL, 'A')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
        "VINCULO_TIPO_DOC, VINCULO_DOC) VALUES (210, 'PED', 'PED01-210', 1, 'F', 'S', 'N', 'NF', 'NF01-5')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC, CANCELADO) VALUES (211, 'NF', 'NF01-5', 1, 1, 5, 'PED01-210', 'PED', 'N')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, CHAVE_NFE, STATUS_NF, PEDIDO_RECUPERADO, NATUREZA_OP) VALUES (211, "
        "'53310311222333000181550010000000051000000051', '100', 210, 5.102)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
        "VINCULO_TIPO_DOC, VINCULO_DOC) VALUES (220, 'PED', 'PED01-220', 1, 'F', 'S', 'N', 'ECF', '77')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_CUPOM_FISCAL, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC, CANCELADO) VALUES (221, 'ECF', 'ECF01-77-221', 1, '77', 'PED01-220', 'PED', 'N')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC, CANCELADO) VALUES (222, 'NF', 'NF01-6', 1, 1, 6, 'PED01-220', 'PED', 'N')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, CHAVE_NFE, STATUS_NF, NATUREZA_OP) VALUES (222, "
        "'53310311222333000181550010000000061000000061', '100', 5.929)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES (213, "
        "'NF', 'INUTILIZAR01-7', 1, 1, 7, 'N')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (213, '102')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
        "VINCULO_TIPO_DOC, VINCULO_DOC) VALUES (230, 'PED', 'PED01-230', 1, 'F', 'N', 'S', 'NFC', 'NFC01-3')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
        "CANCELADO) VALUES (231, 'NFC', 'NFC01-3-231', 1, 1, 3, 'PED01-230', 'S')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, CHAVE_NFE, STATUS_NF, NFE_ENVIADA) VALUES (231, "
        "'53310311222333000181650010000000031000000031', '135', 'S')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO) VALUES (240, "
        "'OS', 'OS01-240', 1, 'A', 'N', 'N')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, ORIGEM_DOC) "
        "VALUES (241, 'NFS', 'NFS01-241', 1, 'F', 'S', 'N', 'OS01-240')",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, NR_NF_T1C5, SERIE_T1C6, STATUS_T1C44, "
        "FILIAL_T1C45) VALUES (241, '2031-03-04', 1, 10, 1, 'A', 1)",
        // Every note with an access key was built with a line.
        "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, DESCRICAO, QTDE, VALOR_UNITARIO) SELECT CHAVE_TABELA, 1, "
        "'INSTALACAO', 1, 10 FROM VEN_NF",
    },
    { { "53310311222333000181650010000000011000000011", 100 }, { "53310311222333000181550010000000051000000051", 100 },
        { "53310311222333000181550010000000061000000061", 100 },
        { "53310311222333000181650010000000031000000031", 135 } },
    { { "1", "10" } },
    { "11222333000181|55|1|7" },
};

// Stock: P1 stands alone; P2's stock is held by P3, two per unit; P4 is made of 1,5 of the sub-product S1. From
// day 0 (P1, P3 and P4 100, S1 50, S2 10) the walk sold P1 3, P2 2 and P4 2 (a cancelled order of 5 P1 moved
// nothing), bought P1 10, P4 2 and 1,237 of S2 (1,24 in its column of two places; a purchase order moved nothing),
// adjusted 1 P1 out, sent 4 P1 to branch 2, closed a service order with 1 P1, and gave 1 P1 in exchange on a return
// of the sale; a table still open was served 2 P1, which leave the stock when it is closed. The average cost by the
// average:
// P1 at 8,00 with 30 in stock takes 10 at 11,00: 8,75. P5 (20 on day 0, after a purchase of 6 and an order of 2 of
// that day) lost the purchase, deleted in the walk, and 1 more to the order, altered to 3; a purchase of 4 at 99,00
// answered "Não" to the prices left its average at 3,00: 17. P6, without an average cost and 3 short on day 0, took
// the cost of the first purchase that reached it (2 at 12,00), answered "Não" to the prices too; an order of 1 at
// 13,00, older, turned into a purchase after it and met the stock still short: 12,00.
const Grupo kEstoque {
    {
        "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'OFICINA', 'OFICINA', 'S')",
        "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (90001, 'PEDIDO-BX_ESTOQUE_PEDIDO', "
        "'S', 1)",
        "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (90002, "
        "'PRODUTOS-CALCULARCUSTOMEDIO', '2', 1)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, CUSTO_MEDIO, PCO_CUSTO) "
        "VALUES ('P1', 'P1', 'PARAFUSO', 'P', 100, 8, 8)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1) VALUES ('P3', 'P3', 'CAIXA "
        "DE PORCAS', 'P', 100)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, PRODUTO_BAIXA, "
        "QTDE_BAIXA_PROD) VALUES ('P2', 'P2', 'PORCA', 'P', 0, 'P3', 2)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, CUSTO_MEDIO, PCO_CUSTO) "
        "VALUES ('P4', 'P4', 'CAFE', 'P', 100, 5, 5)",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('S1', 'PO DE CAFE', 50)",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('S2', 'FILTRO', 10)",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('P4', 'S1', 1.5)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, CUSTO_MEDIO, PCO_CUSTO) "
        "VALUES ('P5', 'P5', 'ARRUELA', 'P', 20, 3, 3)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, CUSTO_MEDIO, PCO_CUSTO) "
        "VALUES ('P6', 'P6', 'BUCHA', 'P', -3, 0, 0)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO) VALUES (312, '2031-02-20', 1, 'NF', 'D')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR) "
        "VALUES (312, 1, 'PF', 'P5', 6, 3, 16)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, STATUS, "
        "VENDA, CANCELADO) VALUES (302, 'PED', 'PED01-302', 1, 1, '2031-02-20', 'F', 'S', 'N')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (302, 1, 'P5', 2)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, CUSTO_MEDIO, PCO_CUSTO) "
        "VALUES ('P7', 'P7', 'TRINCO', 'P', 0, 0, 0)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO) VALUES (308, '2031-02-20', 1, 'OC', 'D')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO) VALUES (308, 1, 'PF', "
        "'P7', 2, 6)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, CUSTO_MEDIO, PCO_CUSTO) "
        "VALUES ('P8', 'P8', 'DOBRADICA', 'P', 2, 4, 0)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO, ENTROU_CUSTO_MEDIO) VALUES (306, "
        "'2031-02-20', 1, 'NF', 'D', 'N')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR, "
        "DEU_CUSTO_MEDIO) VALUES (306, 1, 'PF', 'P8', 1, 4, 0, 'S')",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO, ENTROU_CUSTO_MEDIO) VALUES (307, "
        "'2031-02-20', 1, 'NF', 'D', 'N')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR) "
        "VALUES (307, 1, 'PF', 'P8', 1, 5, 0)",
    },
    {
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, STATUS, "
        "VENDA, CANCELADO) VALUES (300, 'PED', 'PED01-300', 1, 1, '2031-03-02', 'F', 'S', 'N')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (300, 1, 'P1', 3)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (300, 2, 'P2', 2)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (300, 3, 'P4', 2)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, STATUS, "
        "VENDA, CANCELADO) VALUES (301, 'PED', 'PED01-301', 1, 1, '2031-03-02', 'F', 'N', 'S')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (301, 1, 'P1', 5)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, DATA_EMISSAO, MESA, "
        "VENDA, CANCELADO, JA_BAIXOU_ESTOQ_CONTROLE_MESA) VALUES (303, 'PED', 'PED01-303', 1, 1, '2031-03-05', '01', "
        "'S', 'N', 'N')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (303, 1, 'P1', 2)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO) VALUES (310, '2031-03-03', 1, 'NF', 'D')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR) "
        "VALUES (310, 1, 'PF', 'P1', 10, 11, 30)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR) "
        "VALUES (310, 2, 'PF', 'P4', 2, 5, 98)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, CUSTO_UNITARIO) "
        "VALUES (310, 3, 'SP', 'P4', 'S2', 1.237, 3)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO) VALUES (311, '2031-03-03', 1, 'OC', 'D')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO) VALUES (311, 1, 'PF', "
        "'P1', 7, 1)",
        "INSERT INTO AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL) VALUES "
        "(1, 1, '2031-03-04', 'P1', 'S', 1, 1)",
        "INSERT INTO TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO) VALUES (320, '2031-03-04', 1, 2)",
        "INSERT INTO TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (320, 1, 'P1', 4)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, DATA_FECHAMENTO, STATUS, "
        "VENDA, CANCELADO, ESTOQUE_OS) VALUES (330, 'OS', 'OS01-330', 1, '2031-03-04', '2031-03-04', 'F', 'S', 'N', "
        "'S')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (330, 1, 'P1', 1)",
        "INSERT INTO TROCA (CHAVE_TROCA, DATA, FILIAL) VALUES (1, '2031-03-05', 1)",
        "INSERT INTO TROCA_PEDIDO (CHAVE, CHAVE_TROCA, CHAVE_VENBASIC) VALUES (1, 1, 300)",
        "INSERT INTO TROCA_ITENS (CHAVE_TROCA_PEDIDO, TIPO, CODIGO_PRODUTO, QTDE_DEVOLVIDA) VALUES (1, 'S', 'P1', 1)",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100, ESTOQUE_ATUAL_FILIAL2 = 4, CUSTO_MEDIO = 8.75 WHERE CODIGO = "
        "'P1'",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 96 WHERE CODIGO = 'P3'",
        "UPDATE SUB_PRODUTO SET ESTOQUE_ATUAL_FILIAL1 = 47 WHERE CODIGO = 'S1'",
        "UPDATE SUB_PRODUTO SET ESTOQUE_ATUAL_FILIAL1 = 11.24 WHERE CODIGO = 'S2'",
        "DELETE FROM COM_ITENS WHERE CHAVE_COMPRA = 312",
        "DELETE FROM COM_BASIC WHERE CHAVE_COMPRA = 312",
        "UPDATE VEN_ITENS SET QTDE = 3 WHERE CHAVE_TABELA = 302",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO, ENTROU_CUSTO_MEDIO) VALUES (313, "
        "'2031-03-05', 1, 'NF', 'D', 'N')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR) "
        "VALUES (313, 1, 'PF', 'P5', 4, 99, 13)",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 17 WHERE CODIGO = 'P5'",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO, ENTROU_CUSTO_MEDIO) VALUES (314, "
        "'2031-03-05', 1, 'NF', 'D', 'N')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR) "
        "VALUES (314, 1, 'PF', 'P6', 2, 12, -3)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO, ENTROU_CUSTO_MEDIO) VALUES (309, "
        "'2031-03-05', 1, 'NF', 'D', 'N')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR) "
        "VALUES (309, 1, 'PF', 'P6', 1, 13, -1)",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 0, CUSTO_MEDIO = 12 WHERE CODIGO = 'P6'",
        // Day 0's order turned into a purchase in the walk: dated before it, its goods came in during it.
        "UPDATE COM_BASIC SET TIPO = 'NF', ENTROU_CUSTO_MEDIO = 'N' WHERE CHAVE_COMPRA = 308",
        "UPDATE COM_ITENS SET ESTOQ_ANTERIOR = 0, DEU_CUSTO_MEDIO = 'S' WHERE CHAVE_COMPRA = 308",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 2, CUSTO_MEDIO = 6 WHERE CODIGO = 'P7'",
        // Day 0's purchase that gave a first cost deleted in the walk: the other line that met no stock gives it.
        "DELETE FROM COM_ITENS WHERE CHAVE_COMPRA = 306",
        "DELETE FROM COM_BASIC WHERE CHAVE_COMPRA = 306",
        "UPDATE COM_ITENS SET DEU_CUSTO_MEDIO = 'S' WHERE CHAVE_COMPRA = 307",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 1, CUSTO_MEDIO = 5 WHERE CODIGO = 'P8'",
    },
    {},
    {},
};

// Receivables: PED01-400 by two slips of 50,00, one open, the other settled by a bank credit of 45,00 with a
// discount of 5,00; PED01-401 by a slip of 100,00 settled with 60,00, its balance of 40,00 open; the service order
// OS01-410 closed in the open shift by a card (its receivable) and a pre-dated cheque; a batch of two receivables of
// 100,00 settled with 150,00 and a balance of 50,00; a batch of two of 10,00 settled with 19,99 and a discount of 0,01;
// a receivable of a bank form closed by an exchange that took it back whole (nothing received, nothing credited).
// The account's ledger: the credit of 45,00 and a debit of 10,00.
const Grupo kRecebiveis {
    { "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (90001, 'EXIBIR_FORMA_PAGTO_CARTEIRA', "
      "'N', 1)" },
    {
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO) VALUES (400, "
        "'PED', 'PED01-400', 1, 'F', 'S', 'N')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (400, 1, 8, 50)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (400, 2, 8, 50)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, VALOR_RECEBIDO) "
        "VALUES ('PED01-400/01', 1, 400, 1, 50, 'A', 0)",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SALDO) VALUES "
        "(501, '1', 1, '2031-03-05', 'C', 45, 45)",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SALDO) VALUES "
        "(502, '1', 1, '2031-03-06', 'D', 10, 35)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, NUMERO_LCTO_BANC) VALUES ('PED01-400/02', 2, 400, 1, 50, "
        "'Q', "
        "'2031-03-05', 45, 5, 0, 4, 501)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO) VALUES (401, "
        "'PED', 'PED01-401', 1, 'F', 'S', 'N')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (401, 1, 8, 100)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, VALOR_RECEBIDO) "
        "VALUES ('DIF401/02', 4, 401, 1, 40, 'A', 0)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, DIF_GERADA, ORDEM_DIF_GERADA) VALUES ('PED01-401/01', 3, "
        "401, 1, 100, 'Q', '2031-03-05', 60, 0, 0, 3, 'DIF401', 4)",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2031-03-05', '01', 'LOJA', 'A')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
        "DATA_FECHAMENTO, TURNO) VALUES (410, 'OS', 'OS01-410', 1, 'F', 'S', 'N', '2031-03-05', '01')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (410, 1, 4, 30)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (410, 2, 5, 20)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, VALOR_RECEBIDO) "
        "VALUES ('OS01-410/01', 5, 410, 1, 30, 'A', 0)",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, NUMERO_CHEQ, VALOR_CHEQ, CHAVE_TABELA_VENDA) VALUES (1, '000123', 20, "
        "410)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, VALOR_RECEBIDO) "
        "VALUES ('DIF_8', 8, 0, 1, 50, 'A', 0)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, LOTE_BAIXA, DIF_GERADA, ORDEM_DIF_GERADA) VALUES ('A-1', 6, "
        "0, 1, 100, 'Q', '2031-03-05', 75, 0, 0, 3, 7, 'DIF_8', 8)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, LOTE_BAIXA) VALUES ('B-1', 7, 0, 1, 100, 'Q', '2031-03-05', "
        "75, 0, 0, 3, 7)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, LOTE_BAIXA) VALUES ('C-1', 9, 0, 1, 10, 'Q', '2031-03-05', "
        "9.99, 0.01, 0, 3, 8)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG, LOTE_BAIXA) VALUES ('C-2', 10, 0, 1, 10, 'Q', '2031-03-05', "
        "10, 0, 0, 3, 8)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG) VALUES ('E-1', 20, 0, 1, 0, 'Q', '2031-03-05', 0, 0, 0, 4)",
    },
    {},
    {},
};

// Payables: purchase 600 by two payables of 100,00 (the first paid 95,00 with a discount of 5,00, 50,00 in cash
// and 45,00 by PIX; the second open), 610 paid in cash, 620 a purchase order.
const Grupo kPagar {
    {},
    {
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, CODIGO_FORNECEDOR, NUMERO_DOC, TIPO, TIPO_PGTO) VALUES "
        "(600, '2031-03-02', 1, 1, '123', 'NF', 'P')",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, NUMERO_COMPRA, FILIAL, VALOR, SITUACAO, "
        "DATA_PAGAMENTO, VALOR_PAGO, ACRESCIMOS, DESCONTOS) VALUES (601, '123/1', 1, 600, 1, 100, 'Q', '2031-03-03', "
        "95, 0, 5)",
        "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (601, 1, 'A', 50)",
        "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (601, 2, 'X', 45)",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, NUMERO_COMPRA, FILIAL, VALOR, SITUACAO, "
        "ACRESCIMOS, DESCONTOS) VALUES (602, '123/2', 1, 600, 1, 100, 'A', 0, 0)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, CODIGO_FORNECEDOR, NUMERO_DOC, TIPO, TIPO_PGTO) VALUES "
        "(610, '2031-03-02', 1, 1, '124', 'NF', 'D')",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, CODIGO_FORNECEDOR, NUMERO_DOC, TIPO, TIPO_PGTO) VALUES "
        "(620, '2031-03-02', 1, 1, '125', 'OC', 'P')",
    },
    {},
    {},
};

// Document states: service orders open, closed and settled, an order closed and one cancelled, a transfer
// cancelled; and the numbering's documents: two orders, NFC-e 1 and 2 and NF-e 1 of series 1.
const Grupo kEstados {
    {},
    {
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO) VALUES (700, "
        "'OS', 'OS01-700', 1, 'A', 'N', 'N')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
        "DATA_FECHAMENTO) VALUES (701, 'OS', 'OS01-701', 1, 'F', 'S', 'N', '2031-03-02')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO, "
        "DATA_FECHAMENTO, DATA_QUITACAO) VALUES (702, 'OS', 'OS01-702', 1, 'Q', 'S', 'N', '2031-03-02', '2031-03-03')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO) VALUES (703, "
        "'PED', 'PED01-703', 1, 'F', 'S', 'N')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO) VALUES (704, "
        "'PED', 'PED01-704', 1, 'F', 'N', 'S')",
        "INSERT INTO TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO, STATUS, DATA_CANCELAMENTO, CHAVE_VENDA) VALUES "
        "(705, '2031-03-02', 1, 1, 'C', '2031-03-03', 704)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, DATA_PAGAMENTO, "
        "VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS, FORMA_PG) VALUES ('X-1', 1, 0, 1, 10, 'Q', '2031-03-03', 10, 0, 0, 3)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
        "(711, "
        "'NFC', 'NFC01-1-711', 1, 1, 1, 'N')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
        "(712, "
        "'NFC', 'NFC01-2-712', 1, 1, 2, 'N')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
        "(713, "
        "'NF', 'NF01-1', 1, 1, 1, 'N')",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, NUMERO_COMPRA, FILIAL, VALOR, SITUACAO) "
        "VALUES (720, '55', 1, 730, 1, 10, 'A')",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, CODIGO_FORNECEDOR, NUMERO_DOC, TIPO, TIPO_PGTO) VALUES "
        "(730, '2031-03-02', 1, 1, '55', 'NF', 'P')",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, CODIGO_FORNECEDOR, NUMERO_DOC, TIPO, TIPO_PGTO) VALUES "
        "(731, '2031-03-02', 1, 1, '56', 'NF', 'D')",
    },
    {},
    {},
};

// One row of the table behind FalhaPlantada: which sound group to lay, which truth to ask, what to
// spoil and what the truth must then say. The test framework takes the entries by value, so the
// pointers in it have to refer to things that outlive the tests, here string literals and the
// constant groups above.
struct Caso {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // ASCII letters, digits and underscores, as GoogleTest asks of parameter names. That is why
    // the Portuguese words here carry no accents, unlike the ones in texto.
    const char* nome;
    // Points to a constant that many cases share. A case never changes the group itself: its
    // statements spoil the rows laid in the database, so the next case that names the same group
    // starts again from the same text.
    const Grupo* grupo;
    // The truth's exact name, as LinhasDaLoja::verdade compares it; a name that matches nothing
    // throws and fails the case. Only this truth is asked. A fault may well upset others too, as a
    // sale cancelled in kCaixa changes what the shift took, but the case does not look at them.
    const char* verdade;
    // Run in order on top of rows that are already there, so new rows need keys the group does not
    // use: kCaixa goes from 9009 to 9011, and the cases that add a till entry take 9010. A fault
    // may need several statements to be the intended one. A note, for instance, takes a VEN_BASIC
    // row and its VEN_NF row, since the status the truths read is in the second.
    Comandos falha; // the fault planted on the group's sound rows
    // Searched for inside a complaint, numbers included, so it also pins the truth's arithmetic
    // and format. In the first case the entries are supply 100 + sale 50 + receipt 20 + late entry
    // 5 = 175.00, and the exits are withdrawal 30 + payment 15 = 45.00. That gives 0 + 175 - 45 =
    // 130.00 against a closing of 125.00. Money shows two decimals, average costs four (8.7500),
    // and stock quantities no padding (105).
    const char* texto; // what the truth says of it (a part)
};

const Caso kCasos[] = {
    // The till.
    { "MovimentoGravadoDepoisDoFechamento", &kCaixa, "caixa.fechamento",
        { "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
          "EXTRA_CAIXA) "
          "VALUES (9010, '2031-03-02', 1, '01', 'LOJA', -15, 'ENTRADA', 5, 'N')" },
        "caixa de 02/03/2031 turno 01 (LOJA): fechamento 125.00, mas saldo anterior 0.00 + entradas 175.00 - saídas "
        "45.00 = 130.00" },
    { "VendaDoTurnoFechadoCanceladaDepois", &kCaixa, "caixa.fechamento",
        { "UPDATE VEN_BASIC SET CANCELADO = 'S', VENDA = 'N' WHERE CHAVE_TABELA = 100" },
        "caixa de 02/03/2031 turno 01 (LOJA): fechamento 125.00, mas saldo anterior 0.00 + entradas 120.00 - saídas "
        "45.00 = 75.00" },
    { "FechadoSemSaldoDeCaixa", &kCaixa, "caixa.fechamento", { "DELETE FROM CAIXA WHERE CHAVE_CAIXA = 9008" },
        "caixa de 02/03/2031 turno 02 (LOJA) fechado sem o lançamento \"SALDO DE CAIXA\"" },
    { "TurnoLevaOutroSaldo", &kCaixa, "caixa.saldo_levado", { "UPDATE CAIXA SET VALOR = 120 WHERE CHAVE_CAIXA = 9005" },
        "caixa de 02/03/2031 turno 02 (LOJA): saldo anterior 120.00, mas o caixa de 02/03/2031 turno 01 (LOJA) fechou "
        "com 125.00" },
    { "DiaSeguinteLevaUmTurnoQueNaoEOUltimo", &kCaixa, "caixa.saldo_levado",
        { "UPDATE CAIXA SET VALOR = 125 WHERE CHAVE_CAIXA = 9009" },
        "caixa de 03/03/2031 turno 01 (LOJA): saldo anterior 125.00, mas o caixa de 02/03/2031 turno 02 (LOJA) fechou "
        "com 135.00" },
    { "TurnoReabertoComOSeguinteAberto", &kCaixa, "caixa.um_turno_aberto",
        { "UPDATE AB_CAIX SET SITUACAO = 'A' WHERE DATA = '2031-03-02' AND TURNO = '01'" },
        "caixa de 02/03/2031 turno 01 (LOJA) aberto, e o caixa de 02/03/2031 turno 02 (LOJA) também foi aberto" },
    { "DiaAnteriorAbertoComOSeguinte", &kCaixa, "caixa.um_dia_aberto",
        { "UPDATE AB_CAIX SET SITUACAO = 'A' WHERE DATA = '2031-03-02' AND TURNO = '02'" },
        "caixa de 02/03/2031 turno 02 (LOJA) aberto, e o caixa de 03/03/2031 turno 01 (LOJA) também foi aberto" },
    { "LancamentoSemDiaDeCaixa", &kCaixa, "caixa.dinheiro_no_dia",
        { "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, HISTORICO, VALOR, "
          "EXTRA_CAIXA) "
          "VALUES (9010, '2031-03-02', 1, '03', 'LOJA', -15, 'ENTRADA', 5, 'N')" },
        "lançamento de caixa 9010 (ENTRADA de 5.00) em 02/03/2031 turno 03 LOJA, dia de caixa inexistente" },
    { "VendaEmTurnoQueNaoExiste", &kCaixa, "caixa.dinheiro_no_dia",
        { "UPDATE VEN_BASIC SET TURNO = '03' WHERE CHAVE_TABELA = 100" },
        "venda PED01-100 com dinheiro no caixa de 02/03/2031 turno 03, dia de caixa inexistente" },
    { "VendaSemDiaComCaixaControlado", &kCaixa, "caixa.dinheiro_no_dia",
        { "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (90001, 'GERAL-DATA_CAIXA', 'S', "
          "1)" },
        "venda PED01-102 com dinheiro no caixa de 05/03/2031 turno 01, dia de caixa inexistente" },
    { "RecebimentoNoCaixaDeOutroOperador", &kCaixa, "caixa.dinheiro_no_dia",
        { "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (90001, 'GERAL-CAIXAPOROPERADOR', "
          "'S', 1)",
            "UPDATE AB_CAIX SET OPERADOR = 1", "UPDATE CAIXA SET OPERADOR = 1", "UPDATE DUP_PAG SET OPERADOR_CAIXA = 1",
            "UPDATE DUP_REC SET OPERADOR_CAIXA = 2" },
        "recebimento do documento D1 no caixa de 02/03/2031 turno 01 LOJA operador 2, dia de caixa inexistente" },
    { "PagamentoEmDepartamentoSemDia", &kCaixa, "caixa.dinheiro_no_dia",
        { "UPDATE DUP_PAG SET DEPARTAMENTO_CAIXA = 'TESOURARIA'" },
        "pagamento do documento P1 no caixa de 02/03/2031 turno 01 TESOURARIA, dia de caixa inexistente" },
    // Notes.
    { "NFCeENFeDaMesmaVenda", &kNotas, "notas.uma_viva_por_venda",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
          "(212, 'NF', 'NF01-7', 1, 1, 7, 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, PEDIDO_RECUPERADO, NATUREZA_OP) VALUES (212, '100', 200, "
            "5.102)" },
        "venda PED01-200 com 2 notas vivas: NFC01-1-201, NF01-7" },
    { "NotaSemRespostaEVivaAoLadoDeOutra", &kNotas, "notas.uma_viva_por_venda",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
          "CANCELADO) VALUES (203, 'NFC', 'NFC01-4-203', 1, 1, 4, 'PED01-200', 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) VALUES (203, '204', 'S')" },
        "venda PED01-200 com 2 notas vivas: NFC01-1-201, NFC01-4-203" },
    { "VendaApontaOutraNota", &kNotas, "notas.uma_viva_por_venda",
        { "UPDATE VEN_BASIC SET VINCULO_DOC = 'NFC01-2' WHERE CHAVE_TABELA = 200" },
        "venda PED01-200 aponta NFC NFC01-2, mas sua nota viva é NFC01-1-201" },
    { "VendaCanceladaComNFeViva", &kNotas, "notas.venda_e_nota_juntas",
        { "UPDATE VEN_BASIC SET CANCELADO = 'S', VENDA = 'N' WHERE CHAVE_TABELA = 210" },
        "venda PED01-210 cancelada com a nota NF01-5 viva" },
    { "NFCeCanceladaComAVendaViva", &kNotas, "notas.venda_e_nota_juntas",
        { "UPDATE VEN_NF SET STATUS_NF = '135' WHERE CHAVE_TABELA = 201" },
        "venda PED01-200 viva com a NFC-e NFC01-1 cancelada" },
    { "NotaSemItens", &kNotas, "notas.com_itens", { "DELETE FROM VEN_SERV WHERE CHAVE_TABELA = 211" },
        "nota NF01-5 (chave 53310311222333000181550010000000051000000051, status \"100\") sem itens" },
    { "DuasNFSeDaMesmaOS", &kNotas, "notas.uma_nfse_por_os",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO, ORIGEM_DOC) VALUES (242, "
          "'NFS', 'NFS01-242', 1, 'N', 'OS01-240')",
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, SERIE_T1C6, STATUS_T1C44, FILIAL_T1C45) VALUES (242, 1, 'P', "
            "1)" },
        "O.S. OS01-240 com 2 NFS-e vivas" },
    { "CanceladaNaSefazAutorizadaNoBanco", &kNotas, "notas.situacao_na_sefaz",
        { "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 231" },
        "nota NFC01-3-231 (chave 53310311222333000181650010000000031000000031) cancelada na SEFAZ e com status "
        "\"100\" no banco" },
    { "AutorizadaNaSefazSemConsultaNoBanco", &kNotas, "notas.situacao_na_sefaz",
        { "UPDATE VEN_NF SET STATUS_NF = '204' WHERE CHAVE_TABELA = 201" },
        "autorizada na SEFAZ e com status \"204\" no banco" },
    { "AutorizadaNoBancoDesconhecidaDaSefaz", &kNotas, "notas.situacao_na_sefaz",
        { "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 202" },
        "nota NFC01-2-202 (chave 53310311222333000181650010000000021000000021) autorizada no banco e desconhecida da "
        "SEFAZ" },
    { "AutorizadaNaSefazCanceladaSoNoBanco", &kNotas, "notas.situacao_na_sefaz",
        { "UPDATE VEN_BASIC SET CANCELADO = 'S' WHERE CHAVE_TABELA = 201" },
        "nota NFC01-1-201 (chave 53310311222333000181650010000000011000000011) autorizada na SEFAZ e com o documento "
        "cancelado no banco" },
    { "InutilizadaNaSefazComNotaViva", &kNotas, "notas.situacao_na_sefaz",
        { "UPDATE VEN_BASIC SET NR_PED_ORC_OS = 'NF01-7' WHERE CHAVE_TABELA = 213",
            "UPDATE VEN_NF SET STATUS_NF = NULL WHERE CHAVE_TABELA = 213" },
        "NF-e 7 da série 1 (CNPJ 11222333000181) inutilizada na SEFAZ e com a nota NF01-7 viva no banco" },
    { "InutilizadaSoNoBanco", &kNotas, "notas.situacao_na_sefaz",
        { "UPDATE VEN_BASIC SET NR_NF = 8, NR_PED_ORC_OS = 'INUTILIZAR01-8' WHERE CHAVE_TABELA = 213" },
        "NF-e 8 da série 1 (CNPJ 11222333000181) inutilizada no banco (INUTILIZAR01-8) e não na SEFAZ" },
    { "InutilizadaNaSefazSemRegistro", &kNotas, "notas.situacao_na_sefaz",
        { "UPDATE VEN_BASIC SET NR_NF = 8, NR_PED_ORC_OS = 'INUTILIZAR01-8' WHERE CHAVE_TABELA = 213" },
        "NF-e 7 da série 1 (CNPJ 11222333000181) inutilizada na SEFAZ e sem registro de inutilização no banco" },
    // An NF-e that covers a coupon's goods is a note of its sale.
    { "DuasNFeDeCupomDaMesmaVenda", &kNotas, "notas.uma_viva_por_venda_com_cupom",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
          "CANCELADO) VALUES (223, 'NF', 'NF01-8', 1, 1, 8, 'PED01-220', 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NATUREZA_OP) VALUES (223, '100', 5.929)" },
        "venda PED01-220 com 2 NF-e de cupom vivas: NF01-6, NF01-8" },
    { "NFeDeCupomPelosItens", &kNotas, "notas.uma_viva_por_venda_com_cupom",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
          "(223, 'NF', 'NF01-8', 1, 1, 8, 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, PEDIDO_RECUPERADO, NATUREZA_OP) VALUES (223, '100', 220, "
            "5.102)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, CFOP_ITENS) VALUES "
            "(223, 1, '000000001.98', 1, 10, '5,929')" },
        "venda PED01-220 com 2 NF-e de cupom vivas: NF01-6, NF01-8" },
    { "NFCeDepoisDaNFeDeCupom", &kNotas, "notas.uma_viva_por_venda_com_cupom",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
          "CANCELADO) VALUES (224, 'NFC', 'NFC01-9-224', 1, 1, 9, 'PED01-220', 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) VALUES (224, '100', 'S')" },
        "venda PED01-220 com a nota NFC01-9-224 emitida depois da NF-e de cupom NF01-6" },
    { "NFeDeCupomAoLadoDaNFe", &kNotas, "notas.uma_viva_por_venda_com_cupom",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, ORIGEM_DOC, "
          "CANCELADO) VALUES (225, 'NF', 'NF01-9', 1, 1, 9, 'PED01-210', 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NATUREZA_OP) VALUES (225, '100', 5.929)" },
        "venda PED01-210 com a NF-e NF01-5 e a NF-e de cupom NF01-9" },
    { "NFeDeCupomCobraDeNovo", &kNotas, "notas.uma_viva_por_venda_com_cupom",
        { "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, VALOR_RECEBIDO) "
          "VALUES ('NF01-6-01/01', 12, 222, 1, 75, 'A', 0)" },
        "NF-e de cupom NF01-6 da venda PED01-220 com contas a receber de 75.00" },
    { "RpsEmDoisDocumentos", &kNotas, "numeracao.rps",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO) VALUES (243, 'NFS', "
          "'NFS01-243', 1, 'N')",
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_RPS_T1C3, SERIE_T1C6, STATUS_T1C44, FILIAL_T1C45) VALUES "
            "(243, 1, 1, 'P', 1)" },
        "RPS 1 da série 1 (filial 1) em mais de um documento (chaves 241, 243)" },
    { "NFSeDeOutroDocumento", &kNotas, "numeracao.rps",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO) VALUES (243, 'NFS', "
          "'NFS01-243', 1, 'N')",
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_RPS_T1C3, NR_NF_T1C5, SERIE_T1C6, STATUS_T1C44, "
            "FILIAL_T1C45) VALUES (243, 2, 10, 1, 'A', 1)" },
        "documento 243 guarda a NFS-e 10 com o RPS 2; a prefeitura a emitiu para o RPS 1" },
    { "NFSeCanceladaSoNoBanco", &kNotas, "numeracao.rps",
        { "UPDATE VEN_NFS_T1 SET STATUS_T1C44 = 'C' WHERE CHAVE_TABELA_T1C1 = 241" },
        "documento 241 guarda a NFS-e 10 com status \"C\"; na prefeitura ela está autorizada" },
    { "NFSeQueAPrefeituraNaoEmitiu", &kNotas, "numeracao.rps",
        { "UPDATE VEN_NFS_T1 SET NR_NF_T1C5 = 12 WHERE CHAVE_TABELA_T1C1 = 241" },
        "documento 241 guarda a NFS-e 12 (RPS 1), que a prefeitura não emitiu" },
    // Stock.
    { "CancelamentoDevolveDuasVezes", &kEstoque, "estoque.produtos_simples",
        { "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 105 WHERE CODIGO = 'P1'" },
        "estoque do produto P1 na filial 1 é 105; dia zero 100 + movimentos 0 = 100" },
    { "TransferenciaCanceladaSemDevolver", &kEstoque, "estoque.produtos_simples",
        { "UPDATE TRF_BASIC SET STATUS = 'C', DATA_CANCELAMENTO = '2031-03-05' WHERE CHAVE_TRANSF = 320" },
        "estoque do produto P1 na filial 2 é 4; dia zero 0 + movimentos 0 = 0" },
    { "ProdutoDeEstoqueAlheioMoveOProprio", &kEstoque, "estoque.vinculados",
        { "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = -2 WHERE CODIGO = 'P2'",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO = 'P3'" },
        "estoque do produto P3 na filial 1 é 100; dia zero 100 + movimentos -4 = 96" },
    { "VendaNaoConsomeSubProdutos", &kEstoque, "estoque.vinculados",
        { "UPDATE SUB_PRODUTO SET ESTOQUE_ATUAL_FILIAL1 = 50 WHERE CODIGO = 'S1'" },
        "estoque do sub-produto S1 na filial 1 é 50; dia zero 50 + movimentos -3 = 47" },
    { "CompraMoveSubProdutos", &kEstoque, "estoque.vinculados",
        { "UPDATE SUB_PRODUTO SET ESTOQUE_ATUAL_FILIAL1 = 44 WHERE CODIGO = 'S1'" },
        "estoque do sub-produto S1 na filial 1 é 44; dia zero 50 + movimentos -3 = 47" },
    { "CustoMedioDeCompraExcluida", &kEstoque, "estoque.custo_medio",
        { "UPDATE PRODUTOS SET CUSTO_MEDIO = 6.5 WHERE CODIGO = 'P1'" },
        "custo médio do produto P1 é 6.5000; as compras vivas dão 8.7500" },
    { "PrimeiroCustoMedioDeCompraExcluida", &kEstoque, "estoque.custo_medio",
        { "DELETE FROM COM_ITENS WHERE CHAVE_COMPRA = 314", "DELETE FROM COM_BASIC WHERE CHAVE_COMPRA = 314",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL, TIPO, TIPO_PGTO, ENTROU_CUSTO_MEDIO) VALUES (315, "
            "'2031-03-05', 1, 'NF', 'D', 'N')",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, CUSTO_UNITARIO, ESTOQ_ANTERIOR) "
            "VALUES (315, 1, 'PF', 'P6', 2, 12, 5)" },
        "custo médio do produto P6 é 12.0000; as compras vivas dão 13.0000" },
    { "PrimeiroCustoMedioDoDiaZeroExcluido", &kEstoque, "estoque.custo_medio",
        { "UPDATE PRODUTOS SET CUSTO_MEDIO = 4 WHERE CODIGO = 'P8'" },
        "custo médio do produto P8 é 4.0000; as compras vivas dão 5.0000" },
    { "PrimeiroCustoMedioDeOrdemDoDiaZeroConvertida", &kEstoque, "estoque.custo_medio",
        { "UPDATE PRODUTOS SET CUSTO_MEDIO = 0 WHERE CODIGO = 'P7'" },
        "custo médio do produto P7 é 0.0000; as compras vivas dão 6.0000" },
    // Receivables and the bank.
    { "SegundaContaParaVendaJaPaga", &kRecebiveis, "recebiveis.do_plano",
        { "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, VALOR_RECEBIDO) "
          "VALUES ('NF01-9-01/01', 11, 401, 1, 75, 'A', 0)" },
        "PED01-401: contas a receber somam 175.00, o plano dá 100.00" },
    { "OSAlteradaDepoisDeFechada", &kRecebiveis, "recebiveis.do_plano",
        { "UPDATE VEN_PLANO SET VALOR = 4 WHERE CHAVE_TABELA = 410 AND ORDEM = 1" },
        "OS01-410: contas a receber somam 30.00, o plano dá 4.00" },
    { "ChequeAlemDoPlano", &kRecebiveis, "recebiveis.do_plano",
        { "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, NUMERO_CHEQ, VALOR_CHEQ, CHAVE_TABELA_VENDA) VALUES (2, '000124', 20, "
          "410)" },
        "OS01-410: cheques pré-datados somam 40.00, o plano dá 20.00" },
    { "VendaCanceladaComContaAReceber", &kRecebiveis, "recebiveis.nada_do_cancelado",
        { "UPDATE VEN_BASIC SET CANCELADO = 'S', VENDA = 'N' WHERE CHAVE_TABELA = 400" },
        "PED01-400 cancelada tem a conta a receber PED01-400/01 (aberta) de 50.00" },
    { "NFeCanceladaComContaAReceber", &kRecebiveis, "recebiveis.da_nfe_cancelada",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
          "(450, 'NF', 'NF01-9-450', 1, 1, 9, 'S')",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO, VALOR_RECEBIDO) "
            "VALUES ('NF01-9/01', 90, 450, 1, 30, 'A', 0)" },
        "NF01-9-450 cancelada tem a conta a receber NF01-9/01 (aberta) de 30.00" },
    { "PedidoDeNFeCanceladaSemSuasContas", &kRecebiveis, "recebiveis.da_nfe_cancelada",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
          "(450, 'NF', 'NF01-9-450', 1, 1, 9, 'S')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, PEDIDO_RECUPERADO) VALUES (450, '135', 400)",
            "UPDATE DUP_REC SET CHAVE_TABELA_VENDA = 450 WHERE CHAVE_TABELA_VENDA = 400" },
        "PED01-400: contas a receber somam 0.00, o plano dá 100.00" },
    { "OSReabertaComSeusTitulos", &kRecebiveis, "recebiveis.nada_do_cancelado",
        { "UPDATE VEN_BASIC SET STATUS = 'A', VENDA = 'N', DATA_FECHAMENTO = NULL WHERE CHAVE_TABELA = 410" },
        "OS01-410 aberta tem o cheque pré-datado 000123 de 20.00" },
    { "BaixaQueNaoSoma", &kRecebiveis, "recebiveis.baixa_soma",
        { "UPDATE DUP_REC SET DESCONTOS = 0.01 WHERE NUMERO_DUPLIC = 'PED01-400/02'" },
        "baixa de PED01-400/02: recebido 45.00 + descontos 0.01 - acréscimos 0.00 + saldo 0.00 = 45.01, o valor é "
        "50.00" },
    { "LoteComSaldoQueNaoSoma", &kRecebiveis, "recebiveis.baixa_soma",
        { "UPDATE DUP_REC SET VALOR = 40 WHERE ORDEM = 8" },
        "baixa de A-1, B-1: recebido 150.00 + descontos 0.00 - acréscimos 0.00 + saldo 40.00 = 190.00, o valor é "
        "200.00" },
    { "LoteComDescontoRateadoAParte", &kRecebiveis, "recebiveis.baixa_soma",
        { "UPDATE DUP_REC SET VALOR_RECEBIDO = 10 WHERE ORDEM = 9",
            "UPDATE DUP_REC SET VALOR_RECEBIDO = 9.99 WHERE ORDEM = 10" },
        "baixa em lote de C-1: recebido 10.00 + descontos 0.01 - acréscimos 0.00 = 10.01, o valor é 10.00" },
    { "CreditoBancarioDeOutroValor", &kRecebiveis, "banco.creditos_das_baixas",
        { "UPDATE MOV_BANC SET VALOR = 40 WHERE CHAVE_MOV_BANC = 501" },
        "crédito bancário 501 é C 40.00; recebido nas baixas (PED01-400/02) soma 45.00" },
    { "LoteEmCreditoSemLancamento", &kRecebiveis, "banco.creditos_das_baixas",
        { "UPDATE DUP_REC SET FORMA_PG = 4, NUMERO_LCTO_BANC = NULL WHERE LOTE_BAIXA = 7" },
        "A-1 baixada por crédito bancário (75.00) sem o crédito no extrato" },
    { "RazaoForaDaSomaCorrente", &kRecebiveis, "banco.razao",
        { "UPDATE MOV_BANC SET SALDO = 30 WHERE CHAVE_MOV_BANC = 502" },
        "conta 1: movimento 502 de 06/03/2031 com saldo 30.00, a soma corrente é 35.00" },
    // Payables.
    { "DuplicataDeCompraExcluida", &kPagar, "pagar.das_compras", { "DELETE FROM COM_BASIC WHERE CHAVE_COMPRA = 600" },
        "duplicata a pagar 123/1 da compra 600, que não existe" },
    { "DuplicataDeOrdemDeCompra", &kPagar, "pagar.das_compras",
        { "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, NUMERO_COMPRA, FILIAL, VALOR, SITUACAO) "
          "VALUES (621, '125/1', 1, 620, 1, 10, 'A')" },
        "duplicata a pagar 125/1 da compra 620 (OC, pagamento \"P\")" },
    { "CompraEmDuplicataSemDuplicatas", &kPagar, "pagar.das_compras",
        { "UPDATE COM_BASIC SET TIPO_PGTO = 'P' WHERE CHAVE_COMPRA = 610" },
        "compra 610 (NF 124) paga \"P\" sem duplicatas a pagar" },
    { "PagamentoNegativo", &kPagar, "pagar.sem_negativo",
        { "UPDATE DUP_PAG SET SITUACAO = 'Q', DATA_PAGAMENTO = '2031-03-04', DESCONTOS = 150, VALOR_PAGO = -50 WHERE "
          "CHAVE_DUP_PAG = 602",
            "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (602, 1, 'D', -50)" },
        "duplicata a pagar 123/2 de 100.00 (acréscimos 0.00, descontos 150.00) paga com -50.00" },
    { "FormasQueNaoSomamOPago", &kPagar, "pagar.formas_somam",
        { "UPDATE DUP_PAG_TIPO_PGTO SET VALOR_PAGO = 40 WHERE CHAVE_DUP_PAG = 601 AND ORDEM = 2" },
        "duplicata a pagar 123/1: pago 95.00, as formas de pagamento somam 90.00" },
    { "FormasNumaDuplicataAberta", &kPagar, "pagar.formas_somam",
        { "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO) VALUES (602, 1, 'D', 100)" },
        "duplicata a pagar 123/2 aberta com pagamento de 0.00 em 1 forma(s)" },
    // Document states, a cancelled document, the numbering.
    { "OSVoltaAAbertaPelaBaixaCancelada", &kEstados, "estados.permitidos",
        { "UPDATE VEN_BASIC SET STATUS = 'A', DATA_QUITACAO = NULL WHERE CHAVE_TABELA = 702" },
        "O.S. OS01-702 aberta com data de fechamento ou como venda" },
    { "VendaEmEstadoDesconhecido", &kEstados, "estados.permitidos",
        { "UPDATE VEN_BASIC SET STATUS = 'X' WHERE CHAVE_TABELA = 703" }, "venda PED01-703 no estado \"X\"" },
    { "BaixaSemData", &kEstados, "estados.permitidos", { "UPDATE DUP_REC SET DATA_PAGAMENTO = NULL WHERE ORDEM = 1" },
        "conta a receber X-1 no estado \"Q\" com a data e o valor da baixa desencontrados" },
    { "CanceladaContadaComoVenda", &kEstados, "estados.cancelado_nao_move",
        { "UPDATE VEN_BASIC SET VENDA = 'S' WHERE CHAVE_TABELA = 704" },
        "documento PED01-704 cancelado e contado como venda" },
    { "CanceladaComTransferenciaViva", &kEstados, "estados.cancelado_nao_move",
        { "UPDATE TRF_BASIC SET STATUS = NULL, DATA_CANCELAMENTO = NULL WHERE CHAVE_TRANSF = 705" },
        "venda PED01-704 cancelada com a transferência automática 705 viva" },
    { "PedidoDeNumeroRepetido", &kEstados, "numeracao.documentos",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, VENDA, CANCELADO) VALUES "
          "(706, "
          "'PED', 'PED01-703', 1, 'F', 'S', 'N')" },
        "número PED01-703 em mais de um documento (chaves 703, 706)" },
    { "NFCeDeNumeroRepetido", &kEstados, "numeracao.fiscal",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
          "(714, 'NFC', 'NFC01-2-714', 1, 1, 2, 'N')" },
        "NFC-e filial 1 série 1: número 2 em 2 documentos" },
    { "NFCePuladaSemInutilizar", &kEstados, "numeracao.fiscal",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF, CANCELADO) VALUES "
          "(714, 'NFC', 'NFC01-5-714', 1, 1, 5, 'N')" },
        "NFC-e filial 1 série 1: números 3 a 4 sem documento nem inutilização" },
    { "DuplicataDoFornecedorEmDuasCompras", &kEstados, "numeracao.titulos",
        { "UPDATE COM_BASIC SET TIPO_PGTO = 'P' WHERE CHAVE_COMPRA = 731",
            "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, NUMERO_COMPRA, FILIAL, VALOR, "
            "SITUACAO) "
            "VALUES (721, '55', 1, 731, 1, 10, 'A')" },
        "duplicata 55 do fornecedor 1 em mais de uma compra (730, 731)" },
    { "MesaDeOntemPagaHoje", &kEstados, "mesas.dinheiro_no_dia_pago",
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, MESA, DATA_EMISSAO, DATA_QUITACAO, "
          "STATUS, VENDA, CANCELADO) VALUES (740, 'PED', 'PED01-740', 1, '07', '2031-03-02', '2031-03-03', 'F', 'S', "
          "'N')" },
        "mesa 07 (PED01-740) paga em 03/03/2031 conta no caixa de 02/03/2031" },
    { "DuplicataQueOBancoLeIgual", &kEstados, "numeracao.titulos",
        { "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, FILIAL, VALOR, SITUACAO) VALUES ('0x-1', 2, "
          "0, "
          "1, 10, 'A')" },
        "número de duplicata X-1 em mais de um documento a receber" },
};

// A group's rows laid down as the walk would: day 0 first (what the truths measure against), then the documents.
class LinhasDaLoja : public BancoTeste {
protected:
    // Builds the state a truth is asked about: baseline rows, the reading of day 0, the outside
    // records, then the walk's rows. The tests lay at most one group each, and the groups are not
    // made to be combined: kEstoque and kRecebiveis both write the CONFIG row 90001. A fatal
    // assertion raised in a helper ends just that helper, so callers test HasFatalFailure() before
    // they use the returned context.
    ContextoVerdades lancar(const Grupo& grupo)
    {
        // Must come before lerDiaZero() below. Rows laid later would be missing from the baseline:
        // P1 starts with 100 in branch 1 here, and without that figure its sales and purchases
        // would have nothing to be added to.
        executar(grupo.diaZero);
        // Fields not set below keep their defaults. The card charges in cartoes are among them, so
        // the groups put no charge before the card truth; the test with its own charges further
        // down does that.
        ContextoVerdades contexto;
        // The first day of the walk. The groups' day 0 documents that carry a date are from
        // 20/02/2031, before this day, and the documents added by the walk are dated from 02/03
        // on. Fixed dates, and not today's, keep the outcome the same on whatever day the tests
        // run, and keep the dates quoted in the expected texts true.
        contexto.inicio = QDate(2031, 3, 1);
        // The last day of the walk. The latest date in the groups is 06/03/2031, the bank debit of
        // 10,00 in kRecebiveis, so the whole of the rows dated in the walk falls between the two
        // ends with room for a case to add later ones.
        contexto.fim = QDate(2031, 3, 31);
        // Reads the baseline at the one point where it is right, after diaZero and before
        // documentos. Product P3 shows why: it has 100 here and 96 after the walk, whose movements
        // are -4, so 100 - 4 = 96 agrees. Read after the documents, the baseline would be 96 and
        // the expected stock 96 - 4 = 92, and a sound group would be reported as broken.
        contexto.diaZero = lerDiaZero();
        // Stands in for asking the tax authority. The keys are plain digits, so Latin-1 reads them
        // exactly, and they must equal CHAVE_NFE character for character: a key mistyped on one
        // side would show up as a note the authority does not know.
        for (const auto& [chave, situacao] : grupo.sefaz)
            contexto.sefaz.insert(QString::fromLatin1(chave), situacao);
        // The text is built the same way on both sides, so the parts and their order have to
        // match: "11222333000181|55|1|7" is what keeps the voided row 213, NF-e number 7 of series
        // 1, in agreement with the authority. Groups that void nothing may leave the list out,
        // since the member has an empty default.
        for (const char* numero : grupo.inutilizados)
            contexto.inutilizadosSefaz.insert(QString::fromLatin1(numero));
        // Both numbers travel as text, although the database columns are filled with plain numbers
        // in kNotas. The pair keeps its order, RPS first and NFS-e second; swapped, document 241
        // would seem to hold an NFS-e the municipality never issued.
        for (const auto& [rps, nota] : grupo.rps)
            contexto.rpsAutorizados.append({ QString::fromLatin1(rps), QString::fromLatin1(nota) });
        // The walk's rows go in last, once the baseline is held in the context. The outside
        // records above could be filled on either side of this call, as they live in memory and
        // touch no table; the reading of day 0 could not.
        executar(grupo.documentos);
        // The context carries the period, the baseline and the outside records, but not the walk's
        // documents. Those are read from the database by conferir, which is why a test may change
        // rows after this call and ask again with the same context.
        return contexto;
    }
    // Runs the statements one by one in list order, for the two halves of a group and for a case's
    // fault alike. A long statement is written as adjacent string literals that the compiler
    // joins, so the comma is what ends a statement: without it two statements would become one
    // text. The tests check HasFatalFailure() after calling it.
    void executar(const Comandos& comandos)
    {
        // Order is kept because later statements may depend on earlier ones: kEstoque first
        // inserts purchase 309 and its line and then sets the stock and average cost of P6 to what
        // the purchases left, 0 and 12.
        for (const char* sql : comandos)
            executarSql({ sql });
    }
    // Finds a truth by name in the list the application itself offers, so the cases test the same
    // objects that GrupoSao goes through and not copies made for the test. The returned reference
    // points into that list. It is static because it needs neither the database nor the rows.
    static const Verdade& verdade(const QString& nome)
    {
        // A plain search in list order, comparing the full name with its case; the first match is
        // returned. The list is short and each case looks up one name, so nothing is indexed.
        for (const Verdade& v : verdadesDaLoja()) {
            if (v.nome == nome)
                return v;
        }
        // Falling out of the loop means that no truth has this name, for example after one was
        // renamed and its cases were not. Throwing makes GoogleTest report the test as failed with
        // the name in the message; there is no truth to return a reference to, and an unknown name
        // must not pass as a truth with nothing to say.
        throw std::runtime_error("verdade desconhecida: " + nome.toStdString());
    }
};

// Takes the group by pointer, so the framework passes around an address and not the long lists of
// statements. The parameter interface is added beside LinhasDaLoja because that class already
// brings the test fixture with its database.
class GrupoSao : public LinhasDaLoja, public testing::WithParamInterface<const Grupo*> { };

// Asks every truth about every group, not just the ones of the group's own area: the rows of
// kPagar, for instance, must also satisfy the till, stock and numbering truths. So a row added to
// a group has to be complete enough for the other areas as well, and a truth added to the list has
// to hold on all the groups given below.
TEST_P(GrupoSao, SatisfazTodasAsVerdades)
{
    // The whole group is laid before the first truth is asked, because its rows are sound only
    // together: the closing of 125,00 in kCaixa agrees with the day only once the sale, the
    // receipt and the payment are there too.
    const ContextoVerdades contexto = lancar(*GetParam());
    // Stops here if laying the rows failed fatally. Going on would ask the truths about half a
    // group, and their complaints about missing rows would bury the error that caused them.
    ASSERT_FALSE(HasFatalFailure());
    // Uses EXPECT and not ASSERT so that one broken truth does not hide the next. The complaints
    // are joined and compared with an empty text, not merely counted, so a failure prints what the
    // truth said, followed by the truth's name.
    for (const Verdade& v : verdadesDaLoja())
        EXPECT_EQ(v.conferir(contexto).join(u'\n').toStdString(), "") << v.nome.toStdString();
}

// Gives each group's test a readable name. The parameter is a bare pointer, which says nothing
// about the group it leads to, so the name comes from the parameter's position in the list and not
// from its value.
std::string nomeDoGrupo(const testing::TestParamInfo<const Grupo*>& info)
{
    // Must keep the order and the length of the Values list below, since nothing ties a name to
    // its group but the position. Index 2 gives "Estoque" because &kEstoque stands third there; a
    // group inserted before it moves the names of those after it, and a group added at the end
    // needs its name added here.
    static const char* const nomes[] = { "Caixa", "Notas", "Estoque", "Recebiveis", "Pagar", "Estados" };
    // The index counts from zero over the values of the one instantiation below. The text is
    // converted to std::string, the type the framework expects from a name function.
    return nomes[info.index];
}

// Without an instantiation a TEST_P has no parameters to run with. This one yields six tests, with
// names such as Loja/GrupoSao.SatisfazTodasAsVerdades/Caixa. The addresses are listed in the same
// order as the names in nomeDoGrupo, and a new group has to be added in both places.
INSTANTIATE_TEST_SUITE_P(
    Loja, GrupoSao, testing::Values(&kCaixa, &kNotas, &kEstoque, &kRecebiveis, &kPagar, &kEstados), nomeDoGrupo);

// Carries a whole Caso by value, unlike GrupoSao's pointer. The copy brings its own list of
// statements, while the group behind it stays shared through the pointer inside.
class FalhaPlantada : public LinhasDaLoja, public testing::WithParamInterface<Caso> { };

// Checks a truth in both directions on the same rows: silent while they are sound, and speaking of
// the planted fault afterwards. The first half matters as much as the second, because a truth that
// complained about anything at all would otherwise pass its cases.
TEST_P(FalhaPlantada, ANomeiaAVerdadeQueAQuebra)
{
    // A reference to the copy the framework keeps for the test, so the list of statements is not
    // copied once more.
    const Caso& caso = GetParam();
    // Looked up before any row is laid, so a wrong name in the table ends the test at once. The
    // names are plain ASCII, which Latin-1 reads unchanged.
    const Verdade& v = verdade(QString::fromLatin1(caso.verdade));
    // Lays the group and takes the baseline while the rows are still sound. It has to happen
    // before the fault: several faults change the stock columns directly, and a baseline read
    // after them would take the wrong figure as the starting point.
    const ContextoVerdades contexto = lancar(*caso.grupo);
    // If the sound rows could not be laid, a complaint found later could come from a missing row
    // and be mistaken for the planted fault, so the test ends here.
    ASSERT_FALSE(HasFatalFailure());
    // An ASSERT, since the rest proves nothing if the truth already complains: the text searched
    // for at the end might have been there from the start. Only the case's own truth is asked
    // here; the others are asked about the same sound group in GrupoSao.
    ASSERT_EQ(v.conferir(contexto).join(u'\n').toStdString(), "") << "nas linhas sãs";
    // The context is kept as it is and only the rows change. With P1 set to 105, the truth still
    // starts from the 100 of day 0, adds movements that sum to 0 (10 bought, against 3 sold, 1
    // adjusted, 4 sent away, 1 in the service order and 1 in the exchange) and expects 100, so the
    // 5 too many are noticed.
    executar(caso.falha);
    // Tells a fault that could not be planted from a truth that failed to see it. If a statement
    // was refused, the rows may still be sound, and the search below would fail with a misleading
    // message.
    ASSERT_FALSE(HasFatalFailure());
    // Asked anew, so the rows are read as the fault left them. The list is kept apart and not
    // joined, because each complaint is searched on its own and the expected text must lie within
    // a single one.
    const QStringList falhas = v.conferir(contexto);
    // One matching complaint is enough, and others beside it are allowed, as one change may be
    // wrong in more than one way: the note renumbered from 7 to 8 draws two. The expected text is
    // read as UTF-8 because it has accents, as in "saídas"; read as Latin-1 those letters would
    // come out as others and never match. On a mismatch the message shows everything the truth
    // said.
    EXPECT_TRUE(std::any_of(
        falhas.cbegin(), falhas.cend(), [&](const QString& f) { return f.contains(QString::fromUtf8(caso.texto)); }))
        << caso.verdade << " disse:\n"
        << falhas.join(u'\n').toStdString();
}

// A sale cancelled after a partial settlement: its open receivables go with it, the balance the settlement left
// among them, while the settled one stays (its register day counted it). The settlement no longer holds what it left
// owed, and that is not a settlement that fails to add up.
TEST_F(LinhasDaLoja, SaldoDeBaixaDeVendaCanceladaSaiComEla)
{
    // Of this group the test uses PED01-401: its receivable of 100,00 was settled with 60,00, and
    // the 40,00 still owed became the open receivable with ORDEM 4. While both are there the
    // settlement adds up, 60 + 40 = 100.
    const ContextoVerdades contexto = lancar(kRecebiveis);
    ASSERT_FALSE(HasFatalFailure());
    // Both statements form one event and leave the rows as that event would. The settled
    // receivable, ORDEM 3, stays and goes on naming ORDEM 4 as its balance, a row that is gone, so
    // its own figures now give 60,00 for a value of 100,00.
    executar({ "UPDATE VEN_BASIC SET CANCELADO = 'S', VENDA = 'N' WHERE CHAVE_TABELA = 401",
        "DELETE FROM DUP_REC WHERE ORDEM = 4" });
    // Needed before an expectation of silence in particular: had the statements failed, the rows
    // would still be sound and the truth would be silent for the wrong reason.
    ASSERT_FALSE(HasFatalFailure());
    // Silent although 60,00 does not make 100,00, since the sale is cancelled and took its open
    // balance with it. Only the settlement truth is asked about this state.
    EXPECT_EQ(verdade(QStringLiteral("recebiveis.baixa_soma")).conferir(contexto).join(u'\n').toStdString(), "");
    // A live sale's balance gone is still a settlement that does not add up.
    executar({ "UPDATE VEN_BASIC SET CANCELADO = 'N', VENDA = 'S' WHERE CHAVE_TABELA = 401" });
    // Nothing changed since the silent answer above except the two flags of the sale, so the
    // complaint shows that the missing 40,00 is forgiven because the sale is cancelled, and not
    // because a missing balance goes unnoticed. Any complaint is accepted; its words are not
    // compared.
    EXPECT_NE(verdade(QStringLiteral("recebiveis.baixa_soma")).conferir(contexto).join(u'\n').toStdString(), "");
}

// The card network's confirmed charges against the coupons: a charge confirmed and not cancelled pays a coupon closed
// on its workstation's printer whose document lives; one approved and undone, or cancelled after its confirmation, pays
// nothing and needs none. Each fault planted on the sound charges is named.
TEST_F(LinhasDaLoja, CartaoConfirmadoPagaUmCupomDePe)
{
    // Two coupon documents are enough here, so no group is laid and no day 0 is read. Document 801
    // lives and document 802 is cancelled, and the key 803 is left unused on purpose of the last
    // fault below, which needs a document that does not exist.
    executar({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO, VR_TOTAL_LIQUIDO) "
               "VALUES (801, 'ECF', 'ECF01-1001-801', 1, 'N', 30.75)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO, VR_TOTAL_LIQUIDO) "
        "VALUES (802, 'ECF', 'ECF01-1002-802', 1, 'S', 12)" });
    // The documents have to be there before the sound charges are judged: without 801 the sound
    // charge would be taken for one whose coupon's document does not exist.
    ASSERT_FALSE(HasFatalFailure());
    // The sound charge: NSU 5001 on workstation 1, coupon 001002, confirmed and not cancelled,
    // with its coupon leading to document 801. The amount is text in cents, so "3075" is the 30.75
    // of that document. The values are given by position and must follow the order of the struct's
    // members.
    const CobrancaCartao paga { 1, QStringLiteral("5001"), QStringLiteral("001002"), QStringLiteral("3075"), true,
        false, 801 };
    // The two charges that pay nothing are made by copying and then changing what differs, so they
    // share the workstation, the coupon number and the amount of the sound one. Each gets its own
    // NSU, the number by which a complaint names a charge.
    CobrancaCartao desfeita = paga;
    desfeita.nsu = QStringLiteral("5002");
    // Approved but never confirmed, so the truth must not ask it for a coupon.
    desfeita.confirmada = false;
    // Zero stands for no closed coupon. The first of the faults below puts the same value on the
    // confirmed charge, where it is wrong.
    desfeita.chaveDoCupom = 0;
    // Copied from the undone charge and not from the paid one, so it already has no coupon. What
    // remains to be set is its own NSU and the two flags.
    CobrancaCartao estornada = desfeita;
    estornada.nsu = QStringLiteral("5003");
    // Both flags are needed. Confirmed alone, with no coupon, would be exactly the first planted
    // fault; the cancellation after it is what frees the charge from needing a coupon.
    estornada.confirmada = estornada.cancelada = true;
    const Verdade& v = verdade(QStringLiteral("cartao.confirmado_com_venda"));
    // Built by hand and not by lancar: the period, the baseline and the authority's records keep
    // their defaults, as this test asks one truth and gives it charges and two documents to judge.
    ContextoVerdades contexto;
    // The three kinds go in together, so the silence below covers the two that need no coupon as
    // well as the one that has it.
    contexto.cartoes = { paga, desfeita, estornada };
    // Ends the test if the sound charges already draw a complaint, because the texts looked for in
    // the loop would then prove nothing about the planted coupon keys.
    ASSERT_EQ(v.conferir(contexto).join(u'\n').toStdString(), "") << "nas cobranças sãs";

    // Local to this test and smaller than Caso: the fault is in the charge handed over through the
    // context and not in the rows, so there is no statement to run, just a key to replace.
    struct Falha {
        int chaveDoCupom; // what the printer holds of the confirmed charge's coupon
        // A part of the expected complaint, searched as in the cases table. The first names the
        // charge in full, while the other two quote the words about the document and its key.
        const char* texto;
    };
    // The three ways a confirmed charge can lack a living coupon: none closed (0), one whose
    // document is cancelled (802, inserted so above), and one whose key leads to no document (803,
    // never inserted).
    const Falha falhas[] = {
        { 0, "cartão NSU 5001 de 3075 centavos (cupom 001002, estação 1) confirmado pela rede sem cupom fechado" },
        { 802, "o documento 802 do cupom está cancelado" },
        { 803, "o documento 803 do cupom não existe" },
    };
    // The faults do not build on each other: each turn starts again from the sound charge, and the
    // documents in the database stay as they were laid.
    for (const Falha& f : falhas) {
        // A copy, so paga itself stays sound for the next turn.
        CobrancaCartao plantada = paga;
        plantada.chaveDoCupom = f.chaveDoCupom;
        // Replaces the whole list, so the charge planted in the turn before is gone. The two
        // charges that need no coupon stay beside the planted one, as in the sound list.
        contexto.cartoes = { plantada, desfeita, estornada };
        // The complaints are joined into one text, which serves both for the search and for the
        // message on failure. The expected parts contain no line break, so joining cannot hide one
        // of them.
        const QString disse = v.conferir(contexto).join(u'\n');
        // An EXPECT, so the remaining faults are still tried when one is not named. The message
        // sets the expected text beside what the truth really said.
        EXPECT_TRUE(disse.contains(QString::fromUtf8(f.texto))) << f.texto << " -> " << disse.toStdString();
    }
}

// Makes one test for each entry of kCasos, named after its nome, as in
// Loja/FalhaPlantada.ANomeiaAVerdadeQueAQuebra/NotaSemItens. A new entry in the table needs no
// change here, unlike a new group, because the name travels with the case and does not depend on
// its position. The prefix Loja may repeat the one used above since the fixture differs.
INSTANTIATE_TEST_SUITE_P(Loja, FalhaPlantada, testing::ValuesIn(kCasos),
    [](const testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace pellurix::passeio
