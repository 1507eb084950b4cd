/*
 * Raises or lowers sale and cost prices by a percentage, typed directly or worked out from the
 * change of a currency rate. Reajusta_Precos drives the sequence: check the request, ask, obtain
 * the percentage, read a plan of old and new values, then apply it. Planning only reads, and
 * applying works only from the plan, so the values written are those computed from the prices
 * read. A price found changed in between raises PrecoAlterado, which abandons the unit of work and
 * comes back as a result, not as an error.
 */
#include "registry/products/ReajustePrecos.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// The same key is read to work out the percentage and written when the plan is applied, so the
// next adjustment starts from the rate stored by this one.
const QString kChaveMoeda = QStringLiteral("Geral-MoedaExterna");

// Another workstation changed a row of the plan: the unit is undone.
class PrecoAlterado : public Erro {
public:
    using Erro::Erro;
};

// The filter of a scope over PRODUTOS P, and its bound value.
std::pair<QString, QVariantList> filtro(const PedidoReajuste& p)
{
    // Each fragment begins with " AND", so the query it joins must already have a WHERE condition.
    // Supplier, group and sub-group codes are bound as numbers, and a text that is no number
    // becomes 0; the product code stays text. The remaining scopes add no filter and take every
    // product.
    const QString codigo = p.codigo.trimmed();
    switch (p.escopo) {
    case EscopoReajuste::Fornecedor:
        return { QStringLiteral(" AND P.CODIGO_FORNECEDOR = ?"), { codigo.toLongLong() } };
    case EscopoReajuste::Grupo:
        return { QStringLiteral(" AND P.CODIGO_GRUPO = ?"), { codigo.toLongLong() } };
    case EscopoReajuste::SubGrupo:
        return { QStringLiteral(" AND P.CODIGO_SUB_GRUPO = ?"), { codigo.toLongLong() } };
    case EscopoReajuste::Produto:
        return { QStringLiteral(" AND P.CODIGO_PRODUTO = ?"), { codigo } };
    default:
        return {};
    }
}

// Another workstation changed a row of the plan.
void exigeAplicado(const QString& alterado)
{
    // The text names the product whose price had changed; empty means that all rows were applied.
    // Throwing, rather than returning, skips the remaining writes and the commit.
    if (!alterado.isEmpty())
        throw PrecoAlterado(alterado);
}

} // namespace

Decimal ValorReajustar(const Decimal& v, const Decimal& p)
{
    // The division keeps 12 decimals so that only the final step rounds to cents. For 10.05 at 10
    // percent, the increase is 1.005, the sum 11.055 and the result 11.06. A negative percentage
    // lowers the price: 100.00 at -10 gives 90.00.
    return (v + (v * p).dividido(Decimal(100), 12, Arredondamento::MeioParaCima))
        .arredondado(2, Arredondamento::MeioParaCima);
}

std::optional<Decimal> Percentual_Moeda_Externa(const QString& antiga, const QString& nova)
{
    // A stored rate of zero or below has no usable ratio and would otherwise reach the division.
    // From 5.00 to 5.50 the result is 10.00. From 3 to 4 it is 33.33, and since the prices use
    // that rounded figure, 300.00 becomes 399.99 and not 400.00.
    const Decimal velha = Valor_Texto_Para_Float(antiga);
    if (velha <= Decimal())
        return std::nullopt;
    return ((Valor_Texto_Para_Float(nova) - velha) * Decimal(100)).dividido(velha, 2, Arredondamento::MeioParaCima);
}

Decimal Taxa_Moeda_Externa()
{
    return Valor_Texto_Para_Float(Le_Config_Silencioso(QStringLiteral("TXT"), kChaveMoeda, false));
}

std::optional<Decimal> Percentual_Reajuste(const PedidoReajuste& pedido)
{
    std::optional<Decimal> p;
    if (pedido.escopo == EscopoReajuste::Moeda) {
        // A missing key counts as a rate of 0, which is refused below.
        p = Percentual_Moeda_Externa(
            Le_Config_Silencioso(QStringLiteral("TXT"), kChaveMoeda, false), pedido.percentual);
        if (!p) {
            ExibeMsg(
                QStringLiteral("A cotação da moeda externa gravada é zero ou não existe: não é possível calcular o "
                               "percentual de reajuste."),
                QStringLiteral("ERRO PERC. REAJUSTE"), MsgErro);
            return std::nullopt;
        }
    } else {
        // Text that cannot be read as a number becomes 0 and is refused by the zero check below,
        // with the same box as a blank entry.
        p = lerNumero(Limpa_Valor_Monetario(pedido.percentual)).value_or(Decimal());
    }
    // A value is present here, since the currency branch has already returned when it had none.
    // Rounding comes before the zero test, so 0.00004 turns into 0 and is refused, while 0.00005
    // becomes 0.0001 and passes. An unchanged currency rate also ends in that refusal.
    p = p->arredondado(4, Arredondamento::MeioParaCima);
    if (p->isZero()) {
        ExibeMsg(QStringLiteral("Informe o percentual de reajuste !"), QStringLiteral("ERRO PERC. REAJUSTE"), MsgErro);
        return std::nullopt;
    }
    return p;
}

PlanoReajuste Planeja_Reajuste(const PedidoReajuste& pedido, const Decimal& p)
{
    PlanoReajuste plano;
    plano.percentual = p;
    // Both queries name PRODUTOS as P, which lets one filter and its bound value serve the sale
    // and the cost prices alike.
    const auto [onde, valores] = filtro(pedido);
    if (pedido.venda) {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT PV.CHAVE, PV.CODIGO_PRODUTO, PV.PRECO_VENDA FROM PRODUTOS P, "
                                            "PCO_PROD PV WHERE P.CODIGO = PV.CODIGO_PRODUTO")
                    + onde + QStringLiteral(" ORDER BY PV.CHAVE"),
                valores);
        while (q.next()) {
            const Decimal antigo = decimalDoCampo(q, 2);
            // One line stands for one PCO_PROD row, keyed by CHAVE, so a product with several
            // prices appears several times. The old value is kept beside the new one for
            // comparison when the plan is applied.
            plano.vendas << LinhaReajuste { q.value(0), textoDoCampo(q, 1), antigo, ValorReajustar(antigo, p) };
        }
    }
    if (pedido.custo) {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT P.CODIGO, P.PCO_CUSTO FROM PRODUTOS P WHERE P.CODIGO IS NOT NULL")
                    + onde + QStringLiteral(" ORDER BY P.CODIGO"),
                valores);
        while (q.next()) {
            const Decimal antigo = decimalDoCampo(q, 1);
            plano.custos << LinhaReajuste { q.value(0), textoDoCampo(q, 0), antigo, ValorReajustar(antigo, p) };
        }
    }
    // In this scope the typed field holds the new rate, not a percentage. It is parsed and
    // formatted again before it is stored. In the other scopes novaTaxa stays empty, and the apply
    // then leaves the stored rate alone.
    if (pedido.escopo == EscopoReajuste::Moeda)
        plano.novaTaxa = textoCurto(Valor_Texto_Para_Float(pedido.percentual));
    return plano;
}

ResultadoReajuste Aplica_Reajuste(const PlanoReajuste& plano)
{
    try {
        UnidadeDeTrabalho unidade;
        exigeAplicado(Aplica_Linhas_Reajuste({ QStringLiteral("PCO_PROD"), QStringLiteral("PRECO_VENDA"),
                                                 QStringLiteral("CHAVE"), QStringLiteral("INTEGER"), {} },
            plano.vendas, unidade));
        // Runs in the same unit as the sale prices, so a cost that had changed also undoes the
        // sale prices already written.
        exigeAplicado(Aplica_Linhas_Reajuste({ QStringLiteral("PRODUTOS"), QStringLiteral("PCO_CUSTO"),
                                                 QStringLiteral("CODIGO"), QStringLiteral("VARCHAR(20)"), {} },
            plano.custos, unidade));
        // The rate goes with the prices: written in the same unit.
        if (plano.novaTaxa)
            ConfigGrava_Na_Transacao(kChaveMoeda, *plano.novaTaxa, QString::number(sessao().iCodigoFilial), unidade);
        unidade.commit();
    } catch (const PrecoAlterado& erro) {
        // The unit has been destroyed uncommitted by the time this handler runs. Only the
        // changed-price case becomes a result; database errors pass on to the caller.
        return { false, erro.mensagem() };
    }
    return { true, {} };
}

bool Reajusta_Precos(const PedidoReajuste& pedido)
{
    if (!pedido.venda && !pedido.custo) {
        ExibeMsg(QStringLiteral("Não há opção marcada de reajuste! Preço de Venda ou Custo."),
            QStringLiteral("ERRO REAJUSTAR PREÇO"), MsgErro);
        return false;
    }
    // The general and currency scopes cover all products and need no code. For the others a blank
    // code is refused here, before filtro would turn it into 0 or an empty text.
    const bool comCodigo = pedido.escopo != EscopoReajuste::Geral && pedido.escopo != EscopoReajuste::Moeda;
    if (comCodigo && pedido.codigo.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("O código deve ser informado !"), QStringLiteral("ERRO CAMPO CÓDIGO"), MsgErro);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Deseja iniciar o reajuste?"), QStringLiteral("REAJUSTAR PREÇO"), MsgPergunta)
        != RespSim)
        return false;
    const std::optional<Decimal> p = Percentual_Reajuste(pedido);
    if (!p)
        return false;
    const PlanoReajuste plano = Planeja_Reajuste(pedido, *p);
    // An empty list is reported but does not end the run: when both kinds were asked for and only
    // the sale list is empty, the cost prices are still applied.
    if (pedido.venda && plano.vendas.isEmpty())
        ExibeMsg(QStringLiteral("Nenhum registro encontrado no reajuste \"Preço Venda\" !"),
            QStringLiteral("ERRO REAJUSTE DE PREÇOS"), MsgErro);
    if (pedido.custo && plano.custos.isEmpty())
        ExibeMsg(QStringLiteral("Nenhum registro encontrado no reajuste \"Preço Custo\" !"),
            QStringLiteral("ERRO REAJUSTE DE PREÇOS"), MsgErro);
    ResultadoReajuste r;
    try {
        r = Aplica_Reajuste(plano);
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(
            QStringLiteral("Reajustando preços.|") + textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO NO REAJUSTE"), MsgErro);
        return false;
    }
    if (!r.aplicado) {
        ExibeMsg(QStringLiteral("O preço do produto ") + r.alterado
                + QStringLiteral(" foi alterado em outra estação durante o reajuste.|Nenhum preço foi reajustado; "
                                 "inicie o reajuste novamente."),
            QStringLiteral("ERRO NO REAJUSTE"), MsgErro);
        return false;
    }
    ExibeMsg(QStringLiteral("Reajuste concluido com sucesso."), QStringLiteral("REAJUSTE PREÇO"), MsgInformacao);
    return true;
}

} // namespace pellurix
