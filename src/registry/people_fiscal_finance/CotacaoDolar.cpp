/*
 * Keeps the dollar quotations and reprices the products bought in dollars when a new one is saved.
 * Saving checks the typed date and rate, plans the new prices from the database, then writes
 * prices, quotation and audit line in one unit of work. Deleting reads the row again, accepts only
 * the latest date, asks the user and leaves prices alone. Both report refusals and failures
 * through message boxes and tell the caller by return value, so exceptions derived from
 * std::exception do not leave their write blocks.
 */
#include "registry/people_fiscal_finance/CotacaoDolar.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/estoque/CalculoPreco.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTituloCotacao = QStringLiteral("ERRO COTAÇÃO");

// A price changed by another workstation while the quotation was being stored.
class PrecoAlterado : public Erro {
public:
    using Erro::Erro;
};

// Shows four decimals although up to eight are stored, so the text in messages and audit lines can
// be shorter than the real rate.
QString textoCotacao(const Decimal& cotacao)
{
    return formatarComMascara(cotacao, QStringLiteral(",0.0000"));
}

QString textoData(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// Tells the user and builds the refusal in one step, so a check can return it directly. Key 0
// marks the refusal and `campo` names the field at fault, or stays empty when no field is to
// blame.
ResultadoCotacao recusa(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return { 0, campo };
}

// Reads by position, so a select passed here must return CHAVE, DATA, COTACAO in that order and
// already stand on a row. The result always holds a value; the optional only suits the single-row
// reader.
std::optional<CotacaoDolar> cotacaoDe(const QSqlQuery& q)
{
    return CotacaoDolar { q.value(0).toLongLong(), q.value(1).toDate(), decimalDoCampo(q, 2) };
}

// Gives nothing when no dated quotation exists, which lets the very first one pass the date check
// in the save.
std::optional<QDate> ultimaData()
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT FIRST 1 DATA FROM DOLAR WHERE DATA IS NOT NULL ORDER BY DATA DESC"));
    return q.next() ? std::optional<QDate>(q.value(0).toDate()) : std::nullopt;
}

} // namespace

// BETWEEN includes both end dates.
QList<CotacaoDolar> Consulta_Cotacoes_Dolar(const QDate& de, const QDate& ate)
{
    QList<CotacaoDolar> lista;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CHAVE, DATA, COTACAO FROM DOLAR WHERE DATA BETWEEN ? AND ? ORDER BY DATA"), { de, ate });
    while (q.next())
        lista << *cotacaoDe(q);
    return lista;
}

std::optional<CotacaoDolar> Le_Cotacao_Dolar(qint64 chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CHAVE, DATA, COTACAO FROM DOLAR WHERE CHAVE = ?"), { chave });
    return q.next() ? cotacaoDe(q) : std::nullopt;
}

QList<LinhaReajuste> Planeja_Precos_Dolar(const Decimal& cotacao)
{
    // The NOT EXISTS keeps the cost line with the smallest TIPO_CUSTO, COD_SUB_PRODUTO,
    // COD_PLANO_CONTA, compared in that order. Of the lines (1, 2, 1) and (1, 1, 9) the second
    // stays, because 1 < 2 decides at the sub-product. Without it the join would return a price
    // row once per cost line. The left join keeps products that have no cost line.
    QList<LinhaReajuste> linhas;
    // The product's cost factors: its first CUSTOS_PROD_FINAL line in key order (none: no factor).
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT PV.CHAVE, PV.CODIGO_PRODUTO, PV.PRECO_VENDA, PV.PERC_A_LUCRAR, P.PCO_COMPRA, P.PCO_COMPRA_DOLAR, "
        "C.PERC_FRETE, C.PERC_ICMS, C.PERC_ICMS_SUBST, C.PERC_IPI, C.PERC_OUTRAS_DESP FROM PCO_PROD PV JOIN PRODUTOS P "
        "ON P.CODIGO = PV.CODIGO_PRODUTO LEFT JOIN CUSTOS_PROD_FINAL C ON C.CODIGO_PRODUTO = P.CODIGO AND NOT EXISTS "
        "(SELECT 1 FROM CUSTOS_PROD_FINAL C2 WHERE C2.CODIGO_PRODUTO = C.CODIGO_PRODUTO AND (C2.TIPO_CUSTO < "
        "C.TIPO_CUSTO OR (C2.TIPO_CUSTO = C.TIPO_CUSTO AND (C2.COD_SUB_PRODUTO < C.COD_SUB_PRODUTO OR "
        "(C2.COD_SUB_PRODUTO = C.COD_SUB_PRODUTO AND C2.COD_PLANO_CONTA < C.COD_PLANO_CONTA)))))"
        " WHERE P.PCO_COMPRA_DOLAR > 0 AND COALESCE(P.PCO_COMPRA, 0) <= 0 ORDER BY PV.CHAVE"));
    while (q.next()) {
        // Columns 4 and 5 are the purchase prices in reais and in dollars. A product for which no
        // base comes back gets no line, so its price stays untouched.
        const std::optional<BaseCompra> base = Base_Preco_Compra(decimalDoCampo(q, 4), decimalDoCampo(q, 5), cotacao);
        if (!base)
            continue;
        // Columns 6 to 10 are the five cost percentages and column 3 is the margin. These numbers
        // follow the select list, so a column inserted there shifts them.
        const FatoresPreco f { decimalDoCampo(q, 6), decimalDoCampo(q, 7), decimalDoCampo(q, 8), decimalDoCampo(q, 9),
            decimalDoCampo(q, 10), decimalDoCampo(q, 3) };
        // The price read now travels beside the new one, under the price row's key.
        linhas << LinhaReajuste { q.value(0), textoDoCampo(q, 1), decimalDoCampo(q, 2),
            Preco_Pelos_Fatores(base->base, f, base->cotacao) };
    }
    return linhas;
}

ResultadoCotacao Grava_Cotacao_Dolar(const QString& dataTexto, const QString& cotacaoTexto)
{
    const std::optional<QDate> data = lerData(dataTexto);
    if (!data)
        return recusa(QStringLiteral("A data deve ser preenchida. Digite uma data."), QStringLiteral("ERRO DATA"),
            QStringLiteral("DATA"));
    // Tested ahead of the date order so that a repeated date gets its own message; the next check
    // would refuse it too.
    if (Executa_Select(QStringLiteral("SELECT 1 FROM DOLAR WHERE DATA = ?"), { *data }).next())
        return recusa(QStringLiteral("A cotação já foi cadastrada."), kTituloCotacao, QStringLiteral("DATA"));
    // The new date must be strictly later: with 10/05 as the latest, 09/05 is refused and 11/05
    // goes on.
    if (const std::optional<QDate> ultima = ultimaData(); ultima && *data <= *ultima)
        return recusa(QStringLiteral("A cotação deve ser maior que a maior data já cadastrada."), kTituloCotacao,
            QStringLiteral("DATA"));
    // Text that is no number becomes zero and falls to the next check. Rounding comes first, so
    // 0,000000004 turns into zero and is refused, and prices are computed from the same value that
    // is stored.
    const Decimal cotacao = lerNumero(Limpa_Valor_Monetario(cotacaoTexto))
                                .value_or(Decimal())
                                .arredondado(8, Arredondamento::MeioParaCima);
    if (cotacao <= Decimal())
        return recusa(QStringLiteral("A cotação deve ser preenchida. Digite uma cotação."), kTituloCotacao,
            QStringLiteral("COTACAO"));
    // Planned before the unit of work opens, so a price may change in between; the result of
    // Aplica_Linhas_Reajuste covers that case.
    const QList<LinhaReajuste> precos = Planeja_Precos_Dolar(cotacao);
    qint64 chave = 0;
    try {
        UnidadeDeTrabalho unidade;
        const QString alterado = Aplica_Linhas_Reajuste({ QStringLiteral("PCO_PROD"), QStringLiteral("PRECO_VENDA"),
                                                            QStringLiteral("CHAVE"), QStringLiteral("INTEGER"), {} },
            precos, unidade);
        // A non-empty result names the product whose price was changed. Throwing skips the commit,
        // so no part of the repricing is kept.
        if (!alterado.isEmpty())
            throw PrecoAlterado(QStringLiteral("O preço do produto ") + alterado
                + QStringLiteral(" foi alterado em outra estação.|Nem os preços nem a cotação foram gravados."));
        chave = Proxima_Chave_Generator(
            QStringLiteral("GEN_DOLAR_CHAVE"), QStringLiteral("DOLAR"), QStringLiteral("CHAVE"));
        InsereRegisto(QStringLiteral("DOLAR"),
            { QStringLiteral("CHAVE"), QStringLiteral("COTACAO"), QStringLiteral("DATA") },
            { chave, QVariant::fromValue(cotacao), *data }, unidade);
        Auditoria_Sistema(QStringLiteral("I"),
            QStringLiteral("INCLUIU DOLAR / ") + textoData(*data) + QStringLiteral(" - ") + textoCotacao(cotacao),
            unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        // A silent abort shows no message; the caller just gets key 0 and no field.
        return {};
    } catch (const PrecoAlterado& erro) {
        // Caught ahead of the general handler so that its text goes out without the cancellation
        // line.
        return recusa(erro.mensagem(), QStringLiteral("ERRO CALCULAR PREÇO VENDA"), {});
    } catch (const std::exception& erro) {
        return recusa(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO CALCULAR PREÇO VENDA"), {});
    }
    return { chave, {} };
}

bool Exclui_Cotacao_Dolar(qint64 chave)
{
    // A key that no longer exists ends here without a message.
    const std::optional<CotacaoDolar> c = Le_Cotacao_Dolar(chave);
    if (!c)
        return false;
    // A row without a date is refused as well, since ultimaData skips null dates.
    if (c->data != ultimaData()) {
        ExibeMsg(QStringLiteral("Apenas a última cotação pode ser excluida."), QStringLiteral("ATENÇÃO"), MsgErro);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir a cotação |") + textoData(c->data) + QLatin1Char('?'),
            QStringLiteral("EXCLUIR COTAÇÃO"), MsgPergunta)
        != RespSim)
        return false;
    try {
        UnidadeDeTrabalho unidade;
        // The audit line shares the unit with the deletion, so neither is stored without the
        // other.
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU DOLAR / ") + textoData(c->data) + QStringLiteral(" - ") + textoCotacao(c->cotacao),
            unidade);
        ExcluiRegistro(QStringLiteral("DOLAR"), Condicao(QStringLiteral("where CHAVE = ?"), { chave }), unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO EXCLUIR COTAÇÃO DOLAR"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix
