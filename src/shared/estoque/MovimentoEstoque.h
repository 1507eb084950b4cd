#pragma once

#include "shared/core/Decimal.h"

#include <QString>

namespace pellurix {

// One stock row a document moves, in the branch's column.
struct LinhaEstoque {
    QString tabela; // "PRODUTOS" or "SUB_PRODUTO"
    QString codigo;
    Decimal delta; // what the column takes, rounded to its places (negative takes out)
    bool doProprio = false; // the product's own row (not a holder's, not a component's)
    Decimal exato; // the movement as the rule gives it, unrounded: what the ledger keeps beside the column's part
};

// The kinds of document the stock ledger names (MOV_ESTOQUE.TIPO_DOC).
enum class TipoDocEstoque {
    Venda, // VEN_BASIC: orders, coupons, service orders, notes ("VEN")
    Compra, // COM_BASIC ("COM")
    Ajuste, // AJUST_EST, by its number ("AJU")
    Transferencia, // TRF_BASIC ("TRF")
    Troca, // TROCA: the goods a return exchanged ("TRC")
    Cadastro, // the stock typed in the product and sub-product registers ("CAD")
    Abertura, // the stock a database had when its ledger began ("ABE")
    Saldo, // what a purge carried forward of the documents it deleted ("SAL")
};

// Why the stock moved (MOV_ESTOQUE.MOTIVO).
enum class MotivoEstoque {
    Venda,
    Cupom,
    OrdemServico,
    NotaFiscal,
    Devolucao,
    Compra,
    Ajuste,
    Transferencia,
    Estorno,
    Cadastro,
    Abertura,
    Saldo,
};

struct DocumentoEstoque {
    TipoDocEstoque tipo = TipoDocEstoque::Venda;
    qint64 chave = 0;
};

// What a movement belongs to: the document, its line (0 when it has none) and why.
struct OrigemEstoque {
    DocumentoEstoque documento;
    int linha = 0;
    MotivoEstoque motivo = MotivoEstoque::Venda;
};

QString Codigo_Tipo_Doc_Estoque(TipoDocEstoque tipo);
QString Codigo_Motivo_Estoque(MotivoEstoque motivo);

// The places a stock column keeps: a product's four, a sub-product's two.
int Casas_Coluna_Estoque(const QString& tabela);
// A movement as its column takes it: rounded half away from zero to the column's places.
Decimal Parte_Da_Coluna(const QString& tabela, const Decimal& exato);

} // namespace pellurix
