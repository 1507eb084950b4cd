#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "reports/services/FiltroOrdensServico.h"

// The service-order report's rows: one per document (summary) or one per product and service line (detailed),
// each with its value after the document discount is apportioned as the shop chose. Money is exact; each
// document's apportioned shares add up to its total to the cent.
namespace pellurix::relatorios {

// The statements the rows are read from, in order: the documents, their product lines, their service lines.
// The summary reads them through the summary's builder, the detailed lines through the other.
QList<ConsultaRelatorio> Consultas_OS(const FiltroOS& filtro, ConstrutorOS construtor);

// "OS-Ratear_Descontos": 0 over products and services, 1 over the products, 2 over the services. A missing key
// reads 0 after the configuration's own message, and so does a value that is none of the three.
int Modo_Rateio_OS();

// Columns CHAVEPERS, NR_PED_ORC_OS_INFORMADO, CODIGO_CLIENTE, NOME, ANDA_OS, LOCAL_OS, DATA_EMISSAO, HORA,
// DATA_FECHAMENTO, DATA_QUITACAO, STATUS, MAO_OBRA, VR_TOTAL_LIQUIDO, DESCONTO_PERCENT, DESCONTO_VALOR,
// OBSERV1, OBSERV2, CHAVE_TABELA, TOTAL_PRODUTOS, TOTAL_SERVICOS, TOTAL; ordered by the date, the number and
// the key.
LinhasRelatorio Resumo_OS(const FiltroOS& filtro, int modo);

// The document columns and NOME_CLIENTE, FILIAL, TIPO_DOC, NR_PED_ORC_OS, NOME_VENDEDOR, VTECNICOVENDEDOR,
// VORDEM_ITEM, VCODIGO_ITEM, VNOME_ITEM, VQTDE_ITEM, VR_ITEM_UNIT, VVALOR_TOTAL_ITEM; ordered by document key
// and line order.
LinhasRelatorio Detalhe_OS(const FiltroOS& filtro, int modo);

// "Movimentação produto: "<service 2>"   -   Qtde Vend.: 3,0   -   Total Liq. Vend.: 1.234,00"
QString Movimentacao_Servico_Generico(const FiltroOS& filtro);
// The note on how the discount was apportioned, printed under the totals.
QString Rodape_Rateio_OS(int modo);
// The profit of the products sold, "1.234,56".
QString Lucro_Produtos_OS(const FiltroOS& filtro);

} // namespace pellurix::relatorios
