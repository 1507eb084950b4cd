/*
 * Builds the rows of a product's price grid. Carrega_Precos_Produto reads the stored prices and
 * derives each margin from the cost passed in, while Nova_Linha_Preco prepares an unsaved row.
 * Both depend on Preco_Por_Filial and the session's branch, so a new row falls in the same scope
 * that the load shows by default.
 */
#include "registry/products/PrecosProduto.h"

#include "registry/products/GravacaoProduto.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
constexpr int kCasasMargem = 8;

// Pads to three digits: branch 1 becomes "001 - " and its name; a longer number is not cut.
QString descricaoFilial(int filial, const QString& apelido)
{
    return QString::number(filial).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ") + apelido;
}
} // namespace

// Multiplies by 100 before dividing, so rounding happens only once, at 8 places: cost 60 and price
// 90 give 50, cost 3 and price 4 give 33.33333333. The cost test also rules out a division by
// zero.
std::optional<Decimal> Margem_Pelo_Preco(const Decimal& custo, const Decimal& preco)
{
    if (custo <= Decimal() || preco <= custo)
        return std::nullopt;
    return ((preco - custo) * Decimal(100)).dividido(custo, kCasasMargem, Arredondamento::MeioParaCima);
}

std::vector<LinhaPrecoProduto> Carrega_Precos_Produto(const QString& codigo, const Decimal& custo, bool todasFiliais)
{
    // The left joins keep a price whose group or branch has no matching row.
    QString sql = QStringLiteral(
        "SELECT P.CHAVE, P.GRUPO_DE_PRECO, G.NOME, P.PRECO_VENDA, P.FILIAL, F.APELIDO FROM PCO_PROD P "
        "LEFT JOIN GR_PRECO G ON G.CODIGO = P.GRUPO_DE_PRECO LEFT JOIN FILIAIS F ON P.FILIAL = F.CODIGO "
        "WHERE P.CODIGO_PRODUTO = ?");
    QVariantList valores { codigo };
    if (!todasFiliais) {
        if (Preco_Por_Filial()) {
            sql += QStringLiteral(" AND P.FILIAL = ?");
            valores << sessao().iCodigoFilial;
        } else {
            // General prices are stored with a NULL branch, which "= ?" would never match.
            sql += QStringLiteral(" AND P.FILIAL IS NULL");
        }
    }
    sql += QStringLiteral(" ORDER BY P.FILIAL, P.GRUPO_DE_PRECO");
    QSqlQuery q = Executa_Select(sql, valores);
    std::vector<LinhaPrecoProduto> linhas;
    while (q.next()) {
        LinhaPrecoProduto l;
        l.chave = q.value(0).toString();
        l.grupo = q.value(1).toString();
        l.nomeGrupo = q.value(2).toString();
        l.preco = decimalDoCampo(q, 3);
        // A price at or below the cost, or a cost of 0, shows margin 0.
        l.margem = Margem_Pelo_Preco(custo, l.preco).value_or(Decimal());
        if (!q.value(4).isNull()) {
            l.filial = q.value(4).toInt();
            l.filialDescricao = descricaoFilial(*l.filial, q.value(5).toString());
        } else {
            // The branch itself stays unset; only the text marks the row as general.
            l.filialDescricao = kPrecoGeral;
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

LinhaPrecoProduto Nova_Linha_Preco()
{
    LinhaPrecoProduto l;
    l.filialDescricao = kPrecoGeral;
    if (Preco_Por_Filial()) {
        const int filial = sessao().iCodigoFilial;
        l.filial = filial;
        l.filialDescricao = descricaoFilial(filial,
            Consulta_Valor_SQL(QStringLiteral("SELECT APELIDO FROM FILIAIS WHERE CODIGO = ?"), { filial }).toString());
    }
    return l;
}

QString Nome_Grupo_Preco(const QString& grupo)
{
    bool numero = false;
    const qint64 codigo = grupo.trimmed().toLongLong(&numero);
    // Empty text, letters and numbers too large for 64 bits end here without a query.
    if (!numero)
        return {};
    return Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM GR_PRECO WHERE CODIGO = ?"), { codigo }).toString();
}

} // namespace pellurix
