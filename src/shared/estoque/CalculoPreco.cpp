/*
 * Works out what a product costs and the sale price that follows from it. Carrega_Custos_Produto
 * builds the cost lines from the database, Totaliza_Custos adds them up, and Calcula_Preco_Final
 * applies margin and factor to that total. A second path prices straight from a purchase price:
 * Base_Preco_Compra picks the base and its exchange rate, and Preco_Pelos_Fatores multiplies in
 * the percentages. Intermediate amounts are mostly kept at 8 places, rounding halves up, and the
 * coarser rounding comes at the end. The one piece of shared state is the last purchase price,
 * reached through its getter and setter.
 */
#include "shared/estoque/CalculoPreco.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {
namespace {

constexpr int kCasasColuna = 8; // the cost columns are NUMERIC(15,8)
constexpr auto kMeio = Arredondamento::MeioParaCima;

Decimal percentualDe(const Decimal& valor, const Decimal& percentual)
{
    return (valor * percentual).dividido(100, kCasasColuna, kMeio);
}

// A charge over the purchase total as a fraction; nothing bought gives no charge factor.
Decimal fracao(const Decimal& parte, const Decimal& total)
{
    // A charge of 30 over purchases of 200 gives 0.15.
    return total.isZero() ? Decimal() : parte.dividido(total, kCasasColuna, kMeio);
}

QString nomeSubProduto(const QString& codigo)
{
    return MostraCampo_Txt(QStringLiteral("SUB_PRODUTO"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
}

QString nomeConta(const QString& conta)
{
    return MostraCampo_Txt(QStringLiteral("CONTAS"), QStringLiteral("CONTA"), conta, QStringLiteral("NOME"));
}

// The bill of materials finds its row by the item's digits ("0" when it has none).
QString somenteDigitos(const QString& codigo)
{
    QString digitos;
    for (const QChar c : codigo)
        if (c.isDigit())
            digitos += c;
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

// Text that is not a whole number, empty included, gives nothing, and the callers then answer
// without querying; " 42 " gives 42.
std::optional<qint64> chaveNumerica(const QString& chave)
{
    bool ok = false;
    const qint64 valor = chave.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(valor) : std::nullopt;
}

LinhaCustoFinal linhaSubProduto(const QString& codigo, const Decimal& qtde, const Decimal& pcoCompra)
{
    LinhaCustoFinal linha;
    linha.item.TipoCusto = QStringLiteral("S");
    linha.item.Codigo_Custo = codigo;
    linha.nome = nomeSubProduto(codigo);
    linha.item.Qtde = qtde;
    linha.item.Pco_Compra = pcoCompra;
    // Must follow the quantity and price, which it reads. The charge percentages stay at their
    // defaults here.
    Atualiza_Custos_Linha(linha);
    return linha;
}

// Carrega_Custos_Produto has a parameter of this same name that hides it, so loading the costs
// neither reads nor changes this value.
Decimal ultimoPcoCompra;

} // namespace

// Each charge is a percentage of the bare price, never of another charge. A price of 10 with 5%
// freight and 10% IPI costs 10 + 0.50 + 1.00 = 11.50.
Decimal Calcula_Custo_Unitario(const ItemCusto& item)
{
    const Decimal& p = item.Pco_Compra;
    // The five charges added in this order, then the price.
    const Decimal encargos = percentualDe(p, item.Perc_Frete) + percentualDe(p, item.Perc_ICMS)
        + percentualDe(p, item.Perc_ICMS_Subst) + percentualDe(p, item.Perc_IPI)
        + percentualDe(p, item.Perc_Outras_Desp);
    return (encargos + p).arredondado(kCasasColuna, kMeio);
}

// Call this after any change to a line's quantity, price or percentages, or its two derived costs
// go stale. The line total multiplies the unit cost already rounded: 3 units at 11.50 give 34.50.
void Atualiza_Custos_Linha(LinhaCustoFinal& linha)
{
    linha.item.Custo_Unitario = Calcula_Custo_Unitario(linha.item);
    linha.custoTotal = (linha.item.Qtde * linha.item.Custo_Unitario).arredondado(kCasasColuna, kMeio);
}

TotaisCusto Totaliza_Custos(const QList<LinhaCustoFinal>& linhas)
{
    Decimal compra, frete, icms, icmsSubst, ipi, outras;
    for (const LinhaCustoFinal& l : linhas) {
        // Charges are taken here over the whole line amount, not per unit, so the total may differ
        // in the last places from the sum of the lines' custoTotal. An empty list leaves every
        // total at zero.
        const Decimal linha = (l.item.Qtde * l.item.Pco_Compra).arredondado(kCasasColuna, kMeio);
        compra += linha;
        frete += percentualDe(linha, l.item.Perc_Frete);
        icms += percentualDe(linha, l.item.Perc_ICMS);
        icmsSubst += percentualDe(linha, l.item.Perc_ICMS_Subst);
        ipi += percentualDe(linha, l.item.Perc_IPI);
        outras += percentualDe(linha, l.item.Perc_Outras_Desp);
    }
    TotaisCusto t;
    // With purchases of 10.004 and freight of 1.004 these show 10.00 and 1.00, while the total
    // cost below is 11.0080.
    t.pcoCompra = compra.arredondado(2, kMeio);
    t.frete = frete.arredondado(2, kMeio);
    t.icms = icms.arredondado(2, kMeio);
    t.icmsSubst = icmsSubst.arredondado(2, kMeio);
    t.ipi = ipi.arredondado(2, kMeio);
    t.outrasDesp = outras.arredondado(2, kMeio);
    // The unit cost adds the unrounded amounts; only the boxes round them.
    t.custoTotal = (compra + frete + icms + icmsSubst + ipi + outras).arredondado(4, kMeio);
    return t;
}

// The margin is added to the cost first and the factor multiplies the result: cost 100, margin 30
// and factor 1.2 give 130, then 156. Two places beyond the margin's own scale hold its division by
// 100 exactly, as 12.345 becomes 0.12345.
PrecoCalculado Calcula_Preco_Final(const TotaisCusto& totais, const Decimal& margem, const Decimal& fator)
{
    PrecoCalculado r;
    r.margem = margem.arredondado(4, kMeio);
    r.fator = fator.arredondado(4, kMeio);
    // The margin and the factor as typed; the boxes show them rounded.
    const Decimal multiplicador = margem.dividido(100, margem.escala() + 2, kMeio) + Decimal(1);
    const Decimal resultado = multiplicador * totais.custoTotal;
    const Decimal preco = resultado * fator;
    r.resultado = resultado.arredondado(4, kMeio);
    r.precoFinal = preco.arredondado(4, kMeio);

    Dados_Calculo_Preco& d = r.dados;
    d.Custo_Total = totais.custoTotal;
    d.Pco_Compra = totais.pcoCompra;
    // These fractions come from the totals already rounded to 2 places, and each is zero when the
    // purchase total is zero.
    d.Fator_IPI = fracao(totais.ipi, totais.pcoCompra);
    d.Fator_Frete = fracao(totais.frete, totais.pcoCompra);
    d.Fator_ICMS = fracao(totais.icms, totais.pcoCompra);
    d.Fator_ICMS_Subst = fracao(totais.icmsSubst, totais.pcoCompra);
    d.Fator_Outras_Desp = fracao(totais.outrasDesp, totais.pcoCompra);
    d.Perc_A_Lucrar = r.margem;
    // The price goes out unrounded here, while precoFinal carries it at 4 places; the margin one
    // line up is the rounded one.
    d.Preco_Venda = preco;
    return r;
}

std::optional<QString> Tipo_Custo_Valido(const QString& tipo)
{
    // The cleaned letter is what comes back, so " s " gives "S". Conta_Custo_Repetido compares the
    // type exactly and needs it in this form.
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("S") || t == QLatin1String("C"))
        return t;
    return std::nullopt;
}

// Gives a count rather than a yes or no: a line already in the list counts itself, so a caller
// checking such a line has to look for more than one. Codes are compared without surrounding
// spaces.
int Conta_Custo_Repetido(const QList<LinhaCustoFinal>& linhas, const QString& tipo, const QString& codigo)
{
    const QString procurado = codigo.trimmed();
    int vezes = 0;
    for (const LinhaCustoFinal& l : linhas)
        vezes += l.item.TipoCusto == tipo && l.item.Codigo_Custo.trimmed() == procurado;
    return vezes;
}

QString Mensagem_Tipo_Custo_Invalido()
{
    return QStringLiteral("Coluna S/C deve ser digitado S ou C|S para sub-produto|C para plano de conta");
}

QString Titulo_Tipo_Custo_Invalido()
{
    return QStringLiteral("ERRO TIPO ÍTEM DO CUSTO");
}

QString Mensagem_Custo_Repetido(const QString& tipo, const QString& codigo)
{
    const QString tipoTexto
        = tipo == QLatin1String("S") ? QStringLiteral("custo sub-produto") : QStringLiteral("custo plano de conta");
    return tipoTexto + QStringLiteral(" código [") + codigo.trimmed()
        + QStringLiteral("] já foi lançado.|Obs: É permitido alterar o registro que já foi lançado.");
}

QString Titulo_Custo_Repetido()
{
    return QStringLiteral("ERRO CUSTOS DO PRODUTO");
}

Decimal Ultimo_Pco_Compra_Calculo()
{
    return ultimoPcoCompra;
}

void Define_Ultimo_Pco_Compra_Calculo(const Decimal& valor)
{
    ultimoPcoCompra = valor;
}

// Merges two sources: the saved cost composition first, then the bill of materials, which adds the
// sub-products the composition lacks and overrides the quantity of those it has.
QList<LinhaCustoFinal> Carrega_Custos_Produto(const QString& codigoProduto, const Decimal& ultimoPcoCompra)
{
    QList<LinhaCustoFinal> linhas;
    QSqlQuery composicao = Executa_Select(
        QStringLiteral("select CF.TIPO_CUSTO, CF.COD_SUB_PRODUTO, CF.COD_PLANO_CONTA, CF.QTDE, CF.PCO_COMPRA, "
                       "CF.PERC_FRETE, CF.PERC_ICMS, CF.PERC_ICMS_SUBST, CF.PERC_IPI, CF.PERC_OUTRAS_DESP "
                       "from CUSTOS_PROD_FINAL CF where CF.CODIGO_PRODUTO = ?"),
        { codigoProduto });
    while (composicao.next()) {
        const CamposDaConsulta c(composicao);
        LinhaCustoFinal linha;
        // The stored "PC" becomes "C" in memory and any other stored type becomes "S". The type
        // also decides which column holds the code and which table gives the name.
        const bool conta = c.texto(0).trimmed() == QLatin1String("PC");
        linha.item.TipoCusto = conta ? QStringLiteral("C") : QStringLiteral("S");
        linha.item.Codigo_Custo = conta ? c.texto(2) : c.texto(1).trimmed();
        linha.nome = conta ? nomeConta(linha.item.Codigo_Custo) : nomeSubProduto(linha.item.Codigo_Custo);
        linha.item.Qtde = c.decimal(3);
        linha.item.Pco_Compra = c.decimal(4);
        linha.item.Perc_Frete = c.decimal(5);
        linha.item.Perc_ICMS = c.decimal(6);
        linha.item.Perc_ICMS_Subst = c.decimal(7);
        linha.item.Perc_IPI = c.decimal(8);
        linha.item.Perc_Outras_Desp = c.decimal(9);
        Atualiza_Custos_Linha(linha);
        linhas << linha;
    }

    QSqlQuery materiais = Executa_Select(
        QStringLiteral("select SPI.CODIGO_SUB_PRODUTO, SPI.QTDE_UTILIZADA, SPT.PCO_COMPRA from SUB_PRODUTO SPT, "
                       "SUB_PRODUTO_ITENS SPI where SPT.CODIGO = SPI.CODIGO_SUB_PRODUTO and SPI.CODIGO_PRODUTO = ?"),
        { codigoProduto });
    while (materiais.next()) {
        const CamposDaConsulta c(materiais);
        const QString codigo = c.texto(0).trimmed();
        // The match uses digits only, so a material "A12" finds a composition line with code "12".
        // When none is found, the new line keeps the full code.
        const QString digitos = somenteDigitos(codigo);
        const Decimal qtde = c.decimal(1);
        auto achada = std::find_if(linhas.begin(), linhas.end(),
            // Only a sub-product row is the item: an account of the same number is another cost.
            [&](const LinhaCustoFinal& l) {
                return l.item.TipoCusto == QLatin1String("S") && l.item.Codigo_Custo.trimmed() == digitos;
            });
        if (achada == linhas.end()) {
            linhas << linhaSubProduto(codigo, qtde, c.decimal(2));
        } else if (achada->item.Qtde != qtde) {
            // Only the quantity is taken from the bill of materials; the line keeps its saved
            // price and percentages, and its total is recomputed for the new quantity.
            achada->item.Qtde = qtde;
            Atualiza_Custos_Linha(*achada);
        }
    }

    // A product with no costs at all gets one starting line, a single unit of sub-product "1" at
    // the purchase price passed in, so the list returned is never empty.
    if (linhas.isEmpty())
        linhas << linhaSubProduto(QStringLiteral("1"), Decimal(1), ultimoPcoCompra);
    return linhas;
}

Decimal Margem_Preco_Produto(const QString& chavePcoProd)
{
    // A malformed key and a key with no row both give a zero margin, the same answer as a stored
    // zero.
    const auto chave = chaveNumerica(chavePcoProd);
    if (!chave)
        return {};
    QSqlQuery q = Executa_Select(QStringLiteral("select PERC_A_LUCRAR from PCO_PROD where CHAVE = ?"), { *chave });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

QString Produto_Do_Preco(const QString& chavePcoProd)
{
    const auto chave = chaveNumerica(chavePcoProd);
    if (!chave)
        return {};
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_PRODUTO from PCO_PROD where CHAVE = ?"), { *chave });
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

std::optional<Decimal> Preco_Pela_Margem(const Decimal& custo, const Decimal& margem)
{
    // A zero or negative margin gives no price, rather than the cost itself. A cost of 80 with a
    // margin of 25 gives 20 + 80 = 100.
    if (margem <= Decimal())
        return std::nullopt;
    return (margem * custo).dividido(100, kCasasColuna, kMeio) + custo;
}

std::optional<Decimal> Fator_Calculo_Preco(const Decimal& precoCompra, const Decimal& precoCompraDolar)
{
    const bool emReais = precoCompra > Decimal();
    const bool emDolar = precoCompraDolar > Decimal();
    // Equal flags mean that both prices are filled or neither is. Exactly one must be above zero
    // for a factor to exist.
    if (emReais == emDolar)
        return std::nullopt;
    if (emReais)
        return Decimal(1);
    // With no exchange rate on record the factor is zero, not absent.
    return Cotacao_Dolar_Atual().value_or(Decimal());
}

namespace {

constexpr int kDigitosSignificativos = 15;
constexpr int kCasasPreco = 8;

// 7.5 becomes 1.075, and a zero percentage becomes 1, which leaves the price unchanged.
Decimal fatorPercentual(const Decimal& percentual)
{
    return percentual.dividido(Decimal(100), 10, Arredondamento::MeioParaCima) + Decimal(1);
}

} // namespace

Decimal Preco_Pelos_Fatores(const Decimal& base, const FatoresPreco& f, const std::optional<Decimal>& cotacao)
{
    // The percentages compound instead of adding up: a base of 100 with 10% freight and 10% ICMS
    // gives 121, not 120. The margin applies on top of all the charges.
    Decimal preco = base * fatorPercentual(f.frete) * fatorPercentual(f.icms) * fatorPercentual(f.icmsSubst) * fatorPercentual(f.ipi) * fatorPercentual(f.outras)
        * fatorPercentual(f.margem);
    if (cotacao)
        preco = preco * *cotacao;
    // Keeps the price within 15 significant digits and at most 8 decimals. 1234.5 has 4 whole
    // digits, and the 11 places left are capped at 8; a price with 9 whole digits keeps 6. Below 1
    // no whole digit is counted, and from 15 upwards no decimals remain.
    const long long inteiro = preco.abs().parteInteira();
    const int digitosInteiros = inteiro == 0 ? 0 : int(QString::number(inteiro).size());
    return preco.arredondado(std::clamp(kDigitosSignificativos - digitosInteiros, 0, kCasasPreco),
        Arredondamento::MeioParaCima);
}

std::optional<BaseCompra> Base_Preco_Compra(
    const Decimal& compra, const Decimal& compraDolar, const std::optional<Decimal>& cotacao)
{
    // The price in reais wins when both are filled, whereas Fator_Calculo_Preco gives nothing in
    // that case. It carries no rate, so Preco_Pelos_Fatores skips the conversion.
    if (compra > Decimal())
        return BaseCompra { compra, std::nullopt };
    // A dollar price counts only with a rate above zero; without one there is no base, so no price
    // of zero comes out of it.
    if (compraDolar > Decimal() && cotacao && *cotacao > Decimal())
        return BaseCompra { compraDolar, cotacao };
    return std::nullopt;
}

std::optional<Decimal> Cotacao_Dolar_Atual()
{
    // The newest date supplies the rate, and an empty table gives nothing, which each caller
    // handles in its own way.
    QSqlQuery q = Executa_Select(QStringLiteral("select first 1 COTACAO from DOLAR order by DATA desc"));
    return q.next() ? std::optional<Decimal>(decimalDoCampo(q, 0)) : std::nullopt;
}

QString Mensagem_Preco_Compra_Ambiguo()
{
    return QStringLiteral(
        "Você deve optar pelo preenchimento do Preço de compra em real |ou Preço de compra em dolar.");
}

QString Chave_Preco_Grupo1(const QString& codigoProduto)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select first 1 CHAVE from PCO_PROD where CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1"),
        { codigoProduto });
    // Empty when the product has no price in group 1; passed on to Margem_Preco_Produto, that
    // empty key gives a zero margin.
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace pellurix
