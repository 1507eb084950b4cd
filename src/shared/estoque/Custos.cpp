/*
 * Works out a product's average cost and keeps its stored cost composition. The average-cost
 * arithmetic runs on plain values: Calcula_Custo_Medio first reads the configured method, the two
 * stored costs and the branch stock, then hands them to custoMedioAposEntrada. A changed document
 * goes through Custo_Medio_Refeito instead, which takes the old lines out with custoMedioAposSaida
 * and weighs the new ones in without looking at the configuration. Grava_Custos_Prod_Final
 * replaces the composition inside the caller's transaction, and the percentage readers depend on
 * how it fills the account rows.
 */
#include "shared/estoque/Custos.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"

#include <QSqlQuery>
#include <stdexcept>

namespace pellurix {
namespace {

constexpr int kCasasCusto = 8;

// Average of two costs weighted by their quantities: 10 in stock at 2 and 5 entering at 5 give (20
// + 25) / 15 = 3. The sum of the quantities must not be zero; the callers test it first. Rounding
// happens once, at the division.
Decimal media(
    const Decimal& custoEstoque, const Decimal& estoque, const Decimal& custoEntrada, const Decimal& quantidade)
{
    return (custoEstoque * estoque + custoEntrada * quantidade)
        .dividido(estoque + quantidade, kCasasCusto, Arredondamento::MeioParaCima);
}

// The column name goes into the SQL text because a name cannot be bound, so it must come from
// code, as the fixed names below do. Grava_Custos_Prod_Final stores account rows with
// COD_SUB_PRODUTO 1, the value tested here.
Decimal percentualDaPrimeiraLinha(const QString& codigoProduto, const QString& coluna)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select first 1 COD_SUB_PRODUTO, %1 from CUSTOS_PROD_FINAL "
                                                "where CODIGO_PRODUTO = ?")
                                     .arg(coluna),
        { codigoProduto });
    if (!q.next() || q.value(0).toString().trimmed() != QLatin1String("1"))
        return {};
    return decimalDoCampo(q, 1);
}

// Reads the key column back by its own value: asking for another column would make a blank field
// look like a missing row.
bool existe(const QString& tabela, const QString& coluna, const QString& valor)
{
    return !MostraCampo_Txt(tabela, coluna, valor, coluna).isEmpty();
}

QString duasCasas(const Decimal& valor)
{
    return valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

MetodoCustoMedio Metodo_Custo_Medio_Configurado()
{
    const QString valor
        = Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("Produtos-CalcularCustoMedio"), false).trimmed();
    if (valor == QLatin1String("1"))
        return MetodoCustoMedio::PeloCusto;
    if (valor == QLatin1String("2"))
        return MetodoCustoMedio::PeloCustoMedio;
    // A blank or unknown setting also ends here, so the average cost is recalculated only when 1
    // or 2 is configured.
    return MetodoCustoMedio::Nenhum;
}

Decimal custoMedioAposEntrada(MetodoCustoMedio metodo, const SituacaoCusto& s, const Decimal& quantidade,
    const Decimal& custoUnitario, const Decimal& custoAManter)
{
    switch (metodo) {
    case MetodoCustoMedio::PeloCusto:
        // The sum is tested apart from its two parts: a stock of -5 and an entry of 5 are both
        // non-zero but would divide by zero.
        if (!s.estoque.isZero() && !s.pcoCusto.isZero() && !quantidade.isZero() && !(s.estoque + quantidade).isZero())
            return media(s.pcoCusto, s.estoque, custoUnitario, quantidade);
        // An entry of no quantity changes nothing; otherwise there is no usable weight and the
        // entry's own cost becomes the average.
        return quantidade.isZero() ? s.custoMedio : custoUnitario;
    case MetodoCustoMedio::PeloCustoMedio:
        // A stock of zero needs no case of its own: the old average then weighs nothing and the
        // result is the entry cost.
        if (!(s.estoque + quantidade).isZero())
            return media(s.custoMedio, s.estoque, custoUnitario, quantidade);
        return s.custoMedio;
    case MetodoCustoMedio::Nenhum:
        break;
    }
    return custoAManter;
}

// The inverse of an entry: with 15 in stock at 3, taking out 5 worth 25 leaves (45 - 25) / 10 = 2,
// the average before they came in.
Decimal custoMedioAposSaida(const SituacaoCusto& s, const LinhasDeCusto& saem)
{
    const Decimal resta = s.estoque - saem.quantidade;
    const Decimal valorResta = s.custoMedio * s.estoque - saem.valor;
    // With 5 in stock at 3, taking out 2 worth 20 would leave a value of -5, so the average stays
    // 3. A value left of exactly zero is accepted and gives an average of 0.
    if (resta <= Decimal() || valorResta < Decimal())
        return s.custoMedio;
    return valorResta.dividido(resta, kCasasCusto, Arredondamento::MeioParaCima);
}

Decimal Custo_Medio_Refeito(const SituacaoCusto& situacao, const LinhasDeCusto& saem,
    const Decimal& estoqueAntesDaEntrada, const LinhasDeCusto& entram)
{
    // With no quantity leaving, the current average is taken as it is, whatever value the old
    // lines carry.
    const Decimal semAsAntigas = saem.quantidade.isZero() ? situacao.custoMedio : custoMedioAposSaida(situacao, saem);
    // A negative stock counts as none, so the new lines alone set the average: a stock of -3 and 5
    // entering worth 25 give 5, where a weight of -3 would distort the result.
    const Decimal estoque = estoqueAntesDaEntrada < Decimal() ? Decimal() : estoqueAntesDaEntrada;
    if ((estoque + entram.quantidade) <= Decimal())
        return semAsAntigas;
    // Saving the same lines again closes the circle: 15 in stock at 3 less 5 worth 25 gives 2, and
    // (2 x 10 + 25) / 15 is 3 again.
    return (semAsAntigas * estoque + entram.valor)
        .dividido(estoque + entram.quantidade, kCasasCusto, Arredondamento::MeioParaCima);
}

Decimal Calcula_Custo_Medio(const QString& codigoProduto, int filial, const Decimal& quantidade,
    const Decimal& custoUnitario, const Decimal& custoAManter)
{
    const MetodoCustoMedio metodo = Metodo_Custo_Medio_Configurado();
    if (metodo == MetodoCustoMedio::Nenhum)
        return custoAManter;
    // Declared outside the try so that the handler can still return the average cost read before a
    // failure.
    SituacaoCusto situacao;
    try {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select CUSTO_MEDIO, PCO_CUSTO from PRODUTOS where CODIGO = ?"), { codigoProduto });
        if (q.next()) {
            situacao.custoMedio = decimalDoCampo(q, 0);
            situacao.pcoCusto = decimalDoCampo(q, 1);
        }
        situacao.estoque = Estoque_Produto_Filial(codigoProduto, filial);
        return custoMedioAposEntrada(metodo, situacao, quantidade, custoUnitario, custoAManter);
    } catch (const std::exception&) {
        // The error is not passed on: a failed stock read gives the average already read, a failed
        // product read the zero that situacao starts with.
        return situacao.custoMedio;
    }
}

bool Valida_Item_Custo(const QString& tipoCusto, const QString& codigoCusto)
{
    const QString codigo = codigoCusto.trimmed();
    if (codigo.isEmpty())
        return false;
    if (tipoCusto.trimmed().toUpper() == QLatin1String("S"))
        return existe(QStringLiteral("SUB_PRODUTO"), QStringLiteral("CODIGO"), codigo);
    // An account code must be a whole number: "12A" is refused without a query.
    // Grava_Custos_Prod_Final relies on this when it converts the code without checking it again.
    bool numero = false;
    codigo.toLongLong(&numero);
    return numero && existe(QStringLiteral("CONTAS"), QStringLiteral("CONTA"), codigo);
}

bool Grava_Custos_Prod_Final(const QList<ItemCusto>& grade, TDescTransacao& transacao, const QString& codigoProduto)
{
    // The checks read in the caller's unit of work: a product inserted by this same save is seen, and
    // nothing committed meanwhile by another workstation changes what the writes below assume.
    const TransacaoEmUso emUso(transacao);
    const QString nome
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigoProduto, QStringLiteral("NOME"));
    // Existence is read from the code and not from the name above, which may be blank in a product
    // that exists and serves only the audit text.
    const bool produtoExiste = !MostraCampo_Txt(
        QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigoProduto, QStringLiteral("CODIGO"))
                                    .isEmpty();
    if (!produtoExiste || grade.isEmpty())
        return true;
    // This comes after the early return, so an empty grid never clears the composition. From here
    // on only undoing the caller's transaction brings the old rows back.
    ExcluiRegistro(QStringLiteral("CUSTOS_PROD_FINAL"),
        Condicao(QStringLiteral("where CODIGO_PRODUTO = ?"), { codigoProduto }), transacao);
    // The values inserted below follow this order one by one; a column added here needs its value
    // at the same position there.
    const QStringList colunas { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("TIPO_CUSTO"),
        QStringLiteral("COD_SUB_PRODUTO"), QStringLiteral("COD_PLANO_CONTA"), QStringLiteral("QTDE"),
        QStringLiteral("PCO_COMPRA"), QStringLiteral("PERC_FRETE"), QStringLiteral("PERC_ICMS"),
        QStringLiteral("PERC_ICMS_SUBST"), QStringLiteral("PERC_IPI"), QStringLiteral("PERC_OUTRAS_DESP"),
        QStringLiteral("CUSTO_UNITARIO") };
    for (const ItemCusto& item : grade) {
        if (!Valida_Item_Custo(item.TipoCusto, item.Codigo_Custo))
            continue;
        const bool subProduto = item.TipoCusto.trimmed().toUpper() == QLatin1String("S");
        const QString codigo = item.Codigo_Custo.trimmed();
        const auto d = [](const Decimal& v) { return QVariant::fromValue(v); };
        // Of the two code columns, the one the row does not use is filled with 1: sub-product 7 is
        // stored as SP, 7, 1 and account 31 as PC, 1, 31.
        InsereRegisto(QStringLiteral("CUSTOS_PROD_FINAL"), colunas,
            { codigoProduto, subProduto ? QStringLiteral("SP") : QStringLiteral("PC"),
                subProduto ? codigo : QStringLiteral("1"), subProduto ? QVariant(1) : QVariant(codigo.toLongLong()),
                d(item.Qtde), d(item.Pco_Compra), d(item.Perc_Frete), d(item.Perc_ICMS), d(item.Perc_ICMS_Subst),
                d(item.Perc_IPI), d(item.Perc_Outras_Desp), d(item.Custo_Unitario) },
            transacao);
        Auditoria_Sistema(QStringLiteral("A"),
            QStringLiteral("ALTEROU CUSTOS DO PRODUTO / ") + nome + QStringLiteral(" - ") + codigoProduto, transacao);
    }
    return true;
}

Decimal Perc_Frete_Custo(const QString& codigoProduto)
{
    return percentualDaPrimeiraLinha(codigoProduto, QStringLiteral("PERC_FRETE"));
}

Decimal Perc_ICMS_Subst_Custo(const QString& codigoProduto)
{
    return percentualDaPrimeiraLinha(codigoProduto, QStringLiteral("PERC_ICMS_SUBST"));
}

Decimal Perc_Outras_Desp_Custo(const QString& codigoProduto)
{
    return percentualDaPrimeiraLinha(codigoProduto, QStringLiteral("PERC_OUTRAS_DESP"));
}

void Audita_Custo_Produto(
    TDescTransacao& transacao, const QString& codigoProduto, const Decimal& custoAnterior, const Decimal& custoNovo)
{
    // The exact values are compared, not the two places shown: a change from 2.001 to 2.004 is
    // audited although both read 2,00.
    if (custoAnterior == custoNovo || codigoProduto.trimmed().isEmpty())
        return;
    // The three texts go in through a single arg call, so a percent sign inside the code is not
    // taken for a placeholder.
    Auditoria_Sistema(QStringLiteral("A"),
        QStringLiteral("ALTEROU CUSTO DO PRODUTO COD: %1 DE %2 PARA %3")
            .arg(codigoProduto, duasCasas(custoAnterior), duasCasas(custoNovo)),
        transacao);
}

} // namespace pellurix
