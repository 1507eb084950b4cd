#pragma once

#include "shared/core/Decimal.h"
#include "shared/fiscal/ChavesNFePorNumero.h"
#include "sped/CalculoItem.h"
#include "sped/NotaPropriaXml.h"
#include "sped/PeriodoSped.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The period's purchases and sales documents of the branch as the database holds them, read once (a handful of
// queries however many documents there are), with the authorised XML of the branch's own notes; the working
// tables are computed from these.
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
    std::optional<Decimal> valorIcms; // VALOR_ICMS, the document's ICMS; nothing when not recorded
    QString tipoPagamento; // TIPO_PGTO
    QString modelo; // MODELO_NF, the document's model as the purchase recorded it ("01" paper, "55" NF-e)
    QList<ItemCompraLido> itens; // by ORDEM
};

// A sales document of the branch: an NF-e (VEN_BASIC type "NF") or an NFC-e ("NFC") of the period, or a number
// of either voided at the tax authority.
struct VendaLida {
    qint64 chave = 0;
    QString modelo; // "55" NF-e, "65" NFC-e
    int cliente = 0;
    QString serie;
    QString numero;
    QDate emissao;
    bool cancelada = false; // the note was cancelled at the authority
    bool inutilizada = false; // a voided number (VEN_NF.STATUS_NF 102): no note, no key
    QString chaveNFe; // the authorised note's access key
    std::optional<NotaPropria> nota; // the authorised XML of a note neither cancelled nor voided
    QStringList naturezasPagamento; // NATUREZA of the payment plans of the sale
};

struct MovimentoSped {
    PeriodoSped periodo;
    QList<CompraLida> compras; // by CHAVE_COMPRA
    // By kind (NF-e, then NFC-e) and number. A note whose key or authorised XML is not found stays out, with a
    // line in Erro_pellu.txt.
    QList<VendaLida> vendas;

    // The registry's data of an item's product (only the code when the registry lacks it).
    ProdutoDoItem produto(const QString& codigo) const;
    const CompraLida* compra(qint64 chave) const;
    const VendaLida* venda(qint64 chave) const;

    QHash<qint64, qsizetype> indiceCompras;
    QHash<qint64, qsizetype> indiceVendas;
    QHash<QString, ProdutoDoItem> produtos;
};

// Raises Erro for a test number that is not a number where the column holds numbers. The NF-e are found by number
// among the stored files (`chaves`); the NFC-e by their recorded key in the NFC-e folders.
MovimentoSped Carrega_Movimento_Sped(const PeriodoSped& periodo, ChavesNFePorNumero& chaves);
MovimentoSped Carrega_Movimento_Sped(const PeriodoSped& periodo);

// The branch issued NFS-e (authorised or awaiting the municipality) in the period: it has ISS of its own.
bool Tem_ISS_No_Periodo(const PeriodoSped& periodo);

} // namespace pellurix::sped
