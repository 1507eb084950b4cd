#pragma once

#include "shared/core/Decimal.h"
#include "sped/CalculoItem.h"
#include "sped/PeriodoSped.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The period's purchases and sales NF of the branch as the database holds them, read once (a handful of
// queries however many documents there are); the working tables are computed from these rows.
namespace pellurix::sped {

// What the product registry says of an item's product (0200, 0190).
struct ProdutoDoItem {
    QString codigo;
    QString nome;
    QString medida;
    QString nomeMedida;
    QString codigoBarra;
    QString ncm;
    Decimal aliquotaIcmsInterna;
};

struct ItemCompraLido {
    int ordem = 0;
    QString codigoProduto;
    std::optional<Decimal> qtde;
    Decimal vrUnitario;
    QString cst;
    QString cfop; // digits
    std::optional<Decimal> aliquotaIcms;
    Decimal aliquotaIpi;
    Decimal baseSt;
    Decimal icmsSt;
    Decimal reducaoBase;
    Decimal percentualFrete;
    CalculoItem calculo; // its amounts, made once when read
};

struct CompraLida {
    qint64 chave = 0;
    Decimal naturezaOp;
    int fornecedor = 0;
    QString serie;
    QString numero;
    QString chaveNFe;
    QDate data;
    Decimal valorTotalNF;
    Decimal desconto;
    Decimal totalProdutos;
    Decimal frete;
    Decimal seguro;
    Decimal despesas;
    Decimal baseSt;
    Decimal icmsSt;
    Decimal ipi;
    QString tipoPagamento; // TIPO_PGTO
    QString estadoFornecedor;
    QList<ItemCompraLido> itens; // by ORDEM
};

struct ItemVendaLido {
    int ordem = 0;
    QString codigoProduto;
    std::optional<Decimal> qtde;
    Decimal vrUnitario;
    Decimal vrTotal;
    Decimal vrTotalComDesconto;
    QString cst;
    QString cfop; // digits
    std::optional<Decimal> aliquotaIcms;
    Decimal aliquotaIpi;
    CalculoItem calculo; // its amounts for C170 and the debits, made once when read
    CalculoItem analitico; // for C190 and C100
};

struct VendaLida {
    qint64 chave = 0;
    int cliente = 0;
    QString serie;
    QString numero;
    QDate emissao;
    Decimal totalLiquido;
    QString contaFrete;
    Decimal frete;
    Decimal seguro;
    Decimal despesas;
    Decimal baseSt;
    Decimal icmsSt;
    Decimal ipi;
    Decimal naturezaOp;
    bool cancelada = false; // VEN_BASIC.CANCELADO: the note was cancelled at the authority
    QStringList naturezasPagamento; // NATUREZA of the payment plans of the sale
    QList<ItemVendaLido> itens; // by ORDEM
};

struct MovimentoSped {
    PeriodoSped periodo;
    QList<CompraLida> compras; // by CHAVE_COMPRA
    QList<VendaLida> vendas; // by NR_NF
    // The installation keeps the sales' VALOR_TOTAL_NF and VL_OPR net of discounts (instalacaoMantemValorLiquido).
    bool valorLiquido = false;

    // The registry's data of an item's product (only the code when the registry lacks it).
    ProdutoDoItem produto(const QString& codigo) const;
    const CompraLida* compra(qint64 chave) const;
    const VendaLida* venda(qint64 chave) const;

    QHash<qint64, qsizetype> indiceCompras;
    QHash<qint64, qsizetype> indiceVendas;
    QHash<QString, ProdutoDoItem> produtos;
};

// Raises Erro for a test number that is not a number where the column holds numbers.
MovimentoSped Carrega_Movimento_Sped(const PeriodoSped& periodo);

// The branch issued NFS-e (authorised or awaiting the municipality) in the period: it has ISS of its own.
bool Tem_ISS_No_Periodo(const PeriodoSped& periodo);

} // namespace pellurix::sped
