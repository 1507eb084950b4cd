/*
 * Recomputes sale prices for a new freight percentage over three code ranges. Muda_Frete refuses
 * blank range ends, has Planeja_Frete read the rows and work out each new price, and then hands
 * that plan to Aplica_Linhas_Reajuste inside one unit of work. The commit is reached only when no
 * product code comes back as changed meanwhile. Planeja_Frete itself writes nothing.
 */
#include "registry/products/MudancaFrete.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/CalculoPreco.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// Text that does not parse as a number counts as 0, just as an empty field does.
Decimal percentualDigitado(const QString& texto)
{
    return lerNumero(Limpa_Valor_Monetario(texto)).value_or(Decimal());
}

// Returns false so that a failed check can show its message and leave Muda_Frete in one statement.
bool recusa(const QString& texto)
{
    ExibeMsg(texto, QStringLiteral("Erro"), MsgErro);
    return false;
}

} // namespace

PlanoReajuste Planeja_Frete(const FaixasFrete& fx)
{
    PlanoReajuste plano;
    // Read once before the loop, so every dollar-priced row of a plan uses the same quotation.
    const std::optional<Decimal> cotacao = Cotacao_Dolar_Atual();
    const Decimal frete = percentualDigitado(fx.frete);
    // BETWEEN includes both ends, so equal first and last codes select a single group or supplier.
    // The six values follow the order of the placeholders.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT PCO.CHAVE, PCO.CODIGO_PRODUTO, PCO.PRECO_VENDA, PCO.PERC_ICMS, PCO.PERC_ICMS_SUBST, "
            "PCO.PERC_IPI, PCO.PERC_OUTRAS_DESP, PCO.PERC_A_LUCRAR, P.PCO_COMPRA, P.PCO_COMPRA_DOLAR FROM "
            "PCO_PROD PCO, PRODUTOS P WHERE PCO.CODIGO_PRODUTO = P.CODIGO AND P.CODIGO_GRUPO BETWEEN ? AND ? "
            "AND P.CODIGO_FORNECEDOR BETWEEN ? AND ? AND PCO.GRUPO_DE_PRECO BETWEEN ? AND ? ORDER BY PCO.CHAVE"),
        { fx.grupoInicial.trimmed().toLongLong(), fx.grupoFinal.trimmed().toLongLong(),
            fx.fornecedorInicial.trimmed().toLongLong(), fx.fornecedorFinal.trimmed().toLongLong(),
            fx.precoInicial.trimmed().toLongLong(), fx.precoFinal.trimmed().toLongLong() });
    while (q.next()) {
        const std::optional<BaseCompra> base = Base_Preco_Compra(decimalDoCampo(q, 8), decimalDoCampo(q, 9), cotacao);
        if (!base)
            continue;
        // The field numbers follow the SELECT list: 3 to 7 are the percentages, 8 and 9 the two
        // purchase prices. A column added in the middle shifts them all.
        const FatoresPreco f { frete, decimalDoCampo(q, 3), decimalDoCampo(q, 4), decimalDoCampo(q, 5),
            decimalDoCampo(q, 6), decimalDoCampo(q, 7) };
        // The price as read travels with the new one, since the apply step needs it to notice a
        // row changed in between.
        plano.vendas << LinhaReajuste { q.value(0), textoDoCampo(q, 1), decimalDoCampo(q, 2),
            Preco_Pelos_Fatores(base->base, f, base->cotacao) };
    }
    return plano;
}

bool Muda_Frete(const FaixasFrete& fx)
{
    const auto vazio
        = [](const QString& a, const QString& b) { return a.trimmed().isEmpty() || b.trimmed().isEmpty(); };
    if (vazio(fx.grupoInicial, fx.grupoFinal))
        return recusa(QStringLiteral("Favor informar o grupo prod. inicial e final ."));
    if (vazio(fx.fornecedorInicial, fx.fornecedorFinal))
        return recusa(QStringLiteral("Favor informar o fornecedor inicial e final ."));
    if (vazio(fx.precoInicial, fx.precoFinal))
        return recusa(QStringLiteral("Favor informar o grupo de preço inicial e final ."));
    const PlanoReajuste plano = Planeja_Frete(fx);
    // Parsed the same way as in the plan, so the stored PERC_FRETE is the percentage the new
    // prices were computed with.
    const Decimal frete = percentualDigitado(fx.frete);
    QString alterado;
    try {
        UnidadeDeTrabalho unidade;
        alterado = Aplica_Linhas_Reajuste(
            { QStringLiteral("PCO_PROD"), QStringLiteral("PRECO_VENDA"), QStringLiteral("CHAVE"),
                QStringLiteral("INTEGER"), std::pair { QStringLiteral("PERC_FRETE"), frete } },
            plano.vendas, unidade);
        // A returned product code means its price no longer matched; skipping the commit here
        // keeps the change all or nothing, and the message follows once the unit is closed.
        if (alterado.isEmpty())
            unidade.commit();
    } catch (const AbortoSilencioso&) {
        // Ends without a message, unlike the other exceptions below.
        return false;
    } catch (const std::exception& erro) {
        return recusa(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"));
    }
    if (!alterado.isEmpty())
        return recusa(QStringLiteral("O preço do produto ") + alterado
            + QStringLiteral(" foi alterado em outra estação.|Nenhum preço foi alterado; confirme novamente."));
    return true;
}

} // namespace pellurix
