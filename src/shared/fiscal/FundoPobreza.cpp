/*
 * Finds the FCP rate of a state and works out the FCP amounts of an item, both its own and those
 * on the substitution. Rates of 0 or less are turned into "none" when they are read, and the
 * calculations test again for a positive rate before filling a group. Amounts are rounded to
 * cents, half up, only at the end.
 */
#include "shared/fiscal/FundoPobreza.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

std::optional<Decimal> taxaPositiva(QSqlQuery consulta)
{
    if (!consulta.next())
        return std::nullopt;
    const Decimal taxa = decimalDoCampo(consulta, 0);
    return taxa > Decimal() ? std::optional<Decimal>(taxa) : std::nullopt;
}

Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

// Keeps 10 decimals so that centavos does the rounding to cents: 2% of 150.25 is 3.005 here and
// 3.01 afterwards.
Decimal porCento(const Decimal& taxa, const Decimal& base)
{
    return (taxa * base).dividido(Decimal(100), 10, Arredondamento::MeioParaCima);
}

} // namespace

std::optional<Decimal> GetAliquotaFCPEstado(const QString& uf, int filial)
{
    const QString estado = uf.trimmed().toUpper();
    if (const auto tabela
        = taxaPositiva(Executa_Select(QStringLiteral("SELECT ALIQ_FCP FROM ALIQ_FCP WHERE UF = ?"), { estado })))
        return tabela;
    return taxaPositiva(
        Executa_Select(QStringLiteral("SELECT FIRST 1 ALIQUOTA_FCP FROM ALIQ_ICMS WHERE UF = ? AND CODIGO_FILIAL = ?"),
            { estado, filial > 0 ? filial : sessao().iCodigoFilial }));
}

FCPItem Calcula_FCP_Item(bool interestadual, const Decimal& aliquotaItem, const std::optional<Decimal>& fundoDestino,
    const Decimal& base, const Decimal& baseST)
{
    FCPItem f;
    if (!interestadual && aliquotaItem > Decimal()) {
        f.vBCFCP = base;
        f.pFCP = centavos(aliquotaItem);
        f.vFCP = centavos(porCento(aliquotaItem, base));
    }
    if (fundoDestino && *fundoDestino > Decimal() && baseST > Decimal()) {
        f.vBCFCPST = baseST;
        f.pFCPST = centavos(*fundoDestino);
        // Both terms are already in cents. Inside the state, 2% on a base of 100 and a baseST of
        // 150 gives 3.00 - 2.00 = 1.00; between states vFCP is still 0, so nothing is deducted.
        f.vFCPST = centavos(porCento(*fundoDestino, baseST)) - f.vFCP;
        // A baseST of 80 in the same case gives 1.60 - 2.00, which is held at 0 while the base and
        // rate stay filled.
        if (f.vFCPST.negativo())
            f.vFCPST = Decimal();
    }
    return f;
}

std::optional<Decimal> Aliquota_FCP_Difal(const Decimal& aliquotaProduto, const std::optional<Decimal>& fundoDestino)
{
    if (!fundoDestino || !(*fundoDestino > Decimal()))
        return std::nullopt;
    return aliquotaProduto > Decimal() ? aliquotaProduto : *fundoDestino;
}

} // namespace pellurix
