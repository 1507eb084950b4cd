/*
 * Computes the discount, the freight and a percentage of the gross total of a sales document,
 * reading either the local base or the web base. The discount takes its origin as a parameter, the
 * freight takes it from the session's sOrigemDados(), and the percentage always reads through the
 * local select. Remote reads go through vendaRemota and its retry, local ones through
 * Executa_Select. A missing row or a local read that fails gives zero, so a caller cannot tell
 * that from a stored zero.
 */
#include "shared/vendas/ValoresDocumento.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/remoto/Remoto.h"
#include "shared/remoto/RepeticaoMySQL.h"

namespace pellurix {

namespace {
// The factor 0.01, kept as an exact decimal: a percentage of 12.5 times it is 0.125.
const Decimal kUmPorCento = Decimal::fromUnidades(1, 2);

// First column of the first row, exactly; 0 for NULL, no row or a failed read.
Decimal valorOuZero(const QString& sql, const QVariantList& valores)
{
    try {
        QSqlQuery consulta = Executa_Select(sql, valores);
        return consulta.next() ? decimalDoCampo(consulta, 0) : Decimal();
    } catch (const std::exception&) {
        return {};
    }
}

// The firm's header row of a remote sale in the web base, with the retry; nothing after "Não".
std::optional<remoto::LinhaRemota> vendaRemota(
    int chave, const QString& colunas, remoto::TempoRepeticao tempo, const QString& codigo)
{
    std::optional<remoto::LinhaRemota> linha;
    const QString cliente = remoto::Codigo_Cliente_Norvadesk();
    remoto::Repete_MySQL(
        [&](QString& erro) {
            remoto::LinhasRemotas linhas;
            // A failed connection skips the select, and either failure returns false with its text
            // in erro for the retry to use.
            if (!remoto::baseRemota().conectar(erro)
                || !remoto::Executa_Select_MySQL(QStringLiteral("select ") + colunas
                        + QStringLiteral(" from VEN_BASIC where (CHAVE_TABELA = ?) AND (COD_NORVADESK = ?)"),
                    { chave, cliente }, linhas, erro))
                return false;
            // A query that ran but found no row still returns true: an absent sale is an answer,
            // not a failure to repeat, and linha stays empty.
            if (!linhas.empty())
                linha = linhas.front();
            return true;
        },
        remoto::Tempo_Repeticao_MySQL(tempo), codigo, QStringLiteral("MYSQL"));
    return linha;
}

// A number of the web base as its text; 0 when it is not one.
Decimal decimalRemoto(const remoto::LinhaRemota& linha, const QString& coluna)
{
    const QString texto = linha.texto(coluna).trimmed();
    bool ok = false;
    // The double only tells whether the text is a number; the value is taken from the text itself,
    // so no binary rounding gets in.
    texto.toDouble(&ok);
    return ok ? Decimal::fromString(texto) : Decimal();
}
} // namespace

Decimal Calcula_Desconto_Venda(int chave, const QString& origem)
{
    if (origem == remoto::kOrigemRemota) {
        const auto venda = vendaRemota(chave, QStringLiteral("DESCONTO_PERCENT, DESCONTO_VALOR"),
            remoto::TempoRepeticao::TotalDescontos, QStringLiteral("MSG-15052015102953x"));
        if (!venda)
            return {};
        // A stored value of 5.00 and 10 percent on items of 200.00 give 5.00 + 200.00 * 10 * 0.01
        // = 25.00. The percentage is applied to the full items total, not to what the fixed value
        // leaves.
        return decimalRemoto(*venda, QStringLiteral("DESCONTO_VALOR"))
            + remoto::Total_Itens_Venda(chave, origem) * decimalRemoto(*venda, QStringLiteral("DESCONTO_PERCENT"))
            * kUmPorCento;
    }
    // The try also covers the items total, so an exception there makes the whole discount zero
    // instead of returning the fixed value alone.
    try {
        QSqlQuery venda = Executa_Select(
            QStringLiteral("select DESCONTO_PERCENT, DESCONTO_VALOR from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
        if (!venda.next())
            return {};
        const Decimal percentual = decimalDoCampo(venda, 0);
        const Decimal valor = decimalDoCampo(venda, 1);
        return valor + remoto::Total_Itens_Venda(chave, origem) * percentual * kUmPorCento;
    } catch (const std::exception&) {
        return {};
    }
}

Decimal Frete_Documento_Venda(int chave)
{
    if (remoto::sOrigemDados() == remoto::kOrigemRemota) {
        const auto venda = vendaRemota(chave, QStringLiteral("FRETE"), remoto::TempoRepeticao::AcrescimosVenda,
            QStringLiteral("MSG-15052015092647x"));
        return venda ? decimalRemoto(*venda, QStringLiteral("FRETE")) : Decimal();
    }
    return valorOuZero(QStringLiteral("select FRETE from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
}

Decimal Calcula_Percentual_Venda(const QString& chave, const Decimal& percentual)
{
    // Text that is not a whole number converts to 0, and the two sums then look for key 0.
    const qint64 documento = chave.trimmed().toLongLong();
    // SUM over no rows is NULL, which valorOuZero turns into 0, so a document with only items or
    // only services still adds up. Items of 300.00 and services of 100.00 at 5 percent give 20.00.
    const Decimal itens = valorOuZero(
        QStringLiteral(" select SUM(VI.VALOR_TOTAL) FROM  VEN_ITENS VI   where CHAVE_TABELA = ?"), { documento });
    const Decimal servicos = valorOuZero(
        QStringLiteral(" select SUM(VS.VALOR_UNITARIO * VS.QTDE) FROM  VEN_SERV VS   where CHAVE_TABELA = ?"),
        { documento });
    return (itens + servicos) * percentual * kUmPorCento;
}

} // namespace pellurix
