/*
 * Reads single product values (existence, name, price, cost, branch stock) and passes stock
 * movements on to the shared stock rule. Each read runs its own query with the code trimmed, and
 * the numeric ones go through one helper that gives 0 when no row is found, so a caller cannot
 * tell an unknown product from a zero value without Produto_Cadastrado. Only Move_Estoque_Filial
 * writes, inside the caller's transaction.
 */
#include "stock/ProdutosEstoque.h"

#include "shared/config/Configuracao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

Decimal primeiroDecimal(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

} // namespace

bool Produto_Cadastrado(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return false;
    QSqlQuery q = Executa_Select(QStringLiteral("select 1 from PRODUTOS where CODIGO = ?"), { codigo.trimmed() });
    return q.next();
}

QString Nome_Produto(const QString& codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select NOME from PRODUTOS where CODIGO = ?"), { codigo.trimmed() });
    return q.next() ? q.value(0).toString() : QString();
}

Decimal Preco_1_Produto(const QString& codigo)
{
    // The row with the lowest CHAVE wins, whatever its FILIAL holds; Preco_1_Produto_Filial is the
    // read that tells branches apart.
    return primeiroDecimal(QStringLiteral("select first 1 PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = ? "
                                          "and GRUPO_DE_PRECO = 1 order by CHAVE"),
        { codigo.trimmed() });
}

bool Filial_Com_Preco_Proprio(int filial)
{
    return Le_Config_Filial_Silencioso(
               QStringLiteral("TXT"), QStringLiteral("GERAL-PRECO_POR_FILIAL"), QString::number(filial), false)
               .trimmed()
        == QLatin1String("S");
}

Decimal Preco_1_Produto_Filial(const QString& codigo, int filial)
{
    // There is no fallback: a branch that keeps its own prices but has no row for this product
    // gets 0, not the general price. General prices are the rows whose FILIAL is null.
    if (Filial_Com_Preco_Proprio(filial))
        return primeiroDecimal(QStringLiteral("select first 1 PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = ? "
                                              "and GRUPO_DE_PRECO = 1 and FILIAL = ? order by CHAVE"),
            { codigo.trimmed(), filial });
    return primeiroDecimal(QStringLiteral("select first 1 PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = ? "
                                          "and GRUPO_DE_PRECO = 1 and FILIAL is null order by CHAVE"),
        { codigo.trimmed() });
}

Decimal Custo_Produto(const QString& codigo)
{
    return primeiroDecimal(QStringLiteral("select PCO_CUSTO from PRODUTOS where CODIGO = ?"), { codigo.trimmed() });
}

Decimal Estoque_Filial(const QString& codigo, int filial)
{
    // The column name is put into the text because SQL parameters can stand only for values, not
    // for names.
    return primeiroDecimal(
        QStringLiteral("select coalesce(%1, 0) from PRODUTOS where CODIGO = ?").arg(colunaEstoqueDaFilial(filial)),
        { codigo.trimmed() });
}

void Move_Estoque_Filial(const QString& codigo, int filial, const Decimal& quantidade, TDescTransacao& transacao,
    const OrigemEstoque& origem)
{
    // The shared rule takes an amount and a direction, so the sign is split off: -5 becomes an
    // exit of 5. Zero counts as an entry.
    const bool entrada = quantidade >= Decimal();
    Move_Estoque_Documento(transacao, codigo, filial, entrada ? quantidade : -quantidade,
        entrada ? SentidoEstoque::Entrada : SentidoEstoque::Saida, origem);
}

} // namespace pellurix::estoque
