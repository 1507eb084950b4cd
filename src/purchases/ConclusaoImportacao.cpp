/*
 * Turns a matched supplier NF-e into a complete purchase in memory, reading settings, rates,
 * prices and costs from the database but writing nothing. Monta_Compra_Importada fills the header,
 * settles the values common to all lines (ICMS difference and entry CFOP), converts each matched
 * item, and then builds the instalments and the warnings. The invoice gives most amounts per line
 * while the purchase keeps them per unit, so itemDaCompra divides them by the quantity before it
 * works out the unit cost.
 */
#include "purchases/ConclusaoImportacao.h"

#include "platform/Relogio.h"
#include "purchases/PainelItem.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/texto/Acentos.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix::compras {

namespace {

constexpr int kCasasPorUnidade = 8; // the per-unit columns of COM_ITENS
const Decimal kCem(100);

// A value per unit of the line; 0 for a line without quantity.
Decimal porUnidade(const Decimal& valor, const Decimal& qtde)
{
    // Rounds half up at the eighth place: 10 over 3 units gives 3,33333333.
    return qtde.isZero() ? Decimal() : valor.dividido(qtde, kCasasPorUnidade, Arredondamento::MeioParaCima);
}

// The query binds the destination first, the reverse of the parameter order.
Decimal aliquota(const QString& origem, const QString& destino)
{
    return decimalDoValor(Consulta_Valor_SQL(
        QStringLiteral(
            "SELECT ALIQ_INTERESTADUAL FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_DESTINO = ? AND UF_ORIGEM = ?"),
        { destino, origem }));
}

QString configFilial(const QString& chave, int filial)
{
    return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chave, QString::number(filial), false).trimmed();
}

// Upper-cased, unlike configFilial, so a setting stored as "s" still compares equal to "S".
QString configLogada(const QString& chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), chave, false).trimmed().toUpper();
}

// The IPI and ICMS difference totals are not set here: Monta_Compra_Importada fills them after
// going through the lines.
void preencheCabecalho(CabecalhoCompra& c, const ImportacaoNFe& imp)
{
    const NFeFornecedor& n = imp.nota();
    c.chaveNFe = n.chave;
    c.codigoFornecedor = imp.codigoFornecedor();
    c.nomeFornecedor = imp.nomeFornecedor();
    c.serieDoc = n.serie;
    // The observation keeps only the first 50 characters of the invoice's text.
    c.obs = n.infCpl.left(50);
    c.numeroDoc = n.nNF;
    c.modeloNF = n.mod;
    c.tipoDoc = QStringLiteral("NF");
    c.tipoPgto = n.duplicatas.isEmpty() ? QString() : QStringLiteral("P");
    TotaisCabecalho& t = c.totais;
    t.icms = n.totais.vICMS;
    t.icmsSubst = n.totais.vST;
    t.produtos = n.totais.vProd;
    t.seguro = n.totais.vSeg;
    t.desconto = n.totais.vDesc;
    t.despesas = n.totais.vOutro;
    t.totalNF = n.totais.vNF;
    // Freight goes to one of the two fields by its mode; with any mode other than 0 or 1 neither
    // is set.
    if (n.modFrete == QLatin1String("0"))
        t.freteCif = n.totais.vFrete;
    else if (n.modFrete == QLatin1String("1"))
        t.freteFob = n.totais.vFrete;
}

// The buyer's entry CFOP for a resale purchase: its first digit says where the goods came from, 1 from the
// company's own state and 2 from another one (the supplier's CFOP is its exit, never copied).
QString cfopDeEntrada(const QString& ufFornecedor, const QString& ufEmpresa)
{
    // Both states must be known to call it another state: MG to SP gives 2,102, while "sp" to
    // "SP", or a blank state on either side, gives 1,102.
    const bool deOutroEstado = !ufFornecedor.trimmed().isEmpty() && !ufEmpresa.trimmed().isEmpty()
        && ufFornecedor.trimmed().compare(ufEmpresa.trimmed(), Qt::CaseInsensitive) != 0;
    return deOutroEstado ? QStringLiteral("2,102") : QStringLiteral("1,102");
}

// The cost must be worked out last, because it adds up the per-unit fields set before it.
ItemCompra itemDaCompra(const ItemConciliado& conciliado, const Decimal& seguroNF, const Decimal& produtosNF,
    const Decimal& percentualDif, bool calculaDif, const QString& cfop)
{
    const ItemImportacao& m = conciliado.dados;
    ItemCompra i;
    i.codigo = m.codigoProduto;
    i.nome = Remove_Acentos_Maiusculas(m.nomeProduto);
    i.unidade = Remove_Acentos_Maiusculas(m.unidade);
    i.tipoItem = QStringLiteral("P");
    i.valorUnitario = m.valorUnitario;
    i.codigoBarra = m.codigoBarra;
    i.pesquisa1 = conciliado.pesquisa1;
    i.ncm = m.ncm;
    i.codOutrosDistribuidores = conciliado.codOutrosDistribuidores;
    // Only the first row is used, the price of the lowest price group; a product without prices
    // keeps the default.
    QSqlQuery preco = Executa_Select(
        QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ? ORDER BY GRUPO_DE_PRECO"),
        { m.codigoProduto });
    if (preco.next())
        i.precoVenda[0] = decimalDoCampo(preco, 0);
    i.custoMedio = decimalDoValor(
        Consulta_Valor_SQL(QStringLiteral("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = ?"), { m.codigoProduto }));
    i.valorTotal = m.valorTotal;
    i.qtde = m.qtde;
    // A zero or negative percentage adds nothing. With 5 percent on a line of 200,00 and 10 units,
    // the difference is 1,00 per unit.
    if (calculaDif && percentualDif > Decimal())
        i.icmsDif = porUnidade(m.valorTotal * percentualDif.dividido(kCem, 10, Arredondamento::MeioParaCima), m.qtde);
    i.aliquotaIpi = m.aliquotaIpi;
    i.aliquotaIcms = m.aliquotaIcms;
    i.situacaoTrib = QStringLiteral("000");
    i.cfop = cfop;
    i.desconto = m.desconto;
    i.frete = porUnidade(m.frete, m.qtde);
    i.vrIcmsSubst = porUnidade(m.stVst, m.qtde);
    i.despesas = porUnidade(m.outras, m.qtde);
    // The invoice's insurance is shared by line value. With 50,00 of insurance on products of
    // 1.000,00, a line of 200,00 with 4 units gets 200 × 50 / (4 × 1.000) = 2,50 per unit.
    // Dividing once, at the end, rounds only once.
    if (seguroNF > Decimal() && !produtosNF.isZero())
        i.seguro = porUnidade(m.valorTotal * seguroNF, m.qtde * produtosNF);
    if (i.aliquotaIpi > Decimal())
        i.ipi = porUnidade(m.valorTotal * i.aliquotaIpi, m.qtde * kCem);
    // Unlike the IPI, this is the amount of the whole line, not of a unit: 18 percent of 200,00
    // gives 36,00. It does not enter the unit cost below.
    if (i.aliquotaIcms > Decimal())
        i.icms = (m.valorTotal * i.aliquotaIcms).dividido(kCem, kCasasPorUnidade, Arredondamento::MeioParaCima);
    // The discount is held for the line, so it is brought to a unit here. The parts keep their
    // eight places and only the final cost is rounded to cents.
    i.custoUnitario = Calcula_Custo_Final({ i.valorUnitario, i.vrIcmsSubst, i.ipi, i.frete, i.despesas, i.icmsDif,
                                              i.seguro, Desconto_Por_Unidade(i.desconto, i.qtde) })
                          .arredondado(2, Arredondamento::MeioParaCima);
    return i;
}

} // namespace

// With an internal rate of 18 and an interstate rate of 12 the difference is 6, cut to 5. Within
// one state both reads give the same rate and the result is 0. There is no lower limit: a negative
// result is ignored by itemDaCompra.
Decimal Percentual_Diferencial_ICMS(const QString& ufEmitente, const QString& ufEmpresa)
{
    const Decimal diferenca = aliquota(ufEmpresa, ufEmpresa) - aliquota(ufEmitente, ufEmpresa);
    return std::min(diferenca, Decimal(5));
}

CompraImportada Monta_Compra_Importada(const ImportacaoNFe& importacao, int filialCompra)
{
    CompraImportada r;
    preencheCabecalho(r.cabecalho, importacao);
    const NFeFornecedor& n = importacao.nota();

    const QString ufEmpresa = configFilial(QStringLiteral("EMPRESA-UF"), filialCompra);
    // The rates are read only when the purchase's branch has CRT "1"; otherwise the percentage
    // stays 0 and no line gets a difference.
    const Decimal percentual
        = configFilial(QStringLiteral("NOTA_FISCAL_ELETRONICA_CRT"), filialCompra) == QLatin1String("1")
        ? Percentual_Diferencial_ICMS(n.emitente.UF, ufEmpresa)
        : Decimal();
    const QString cfop = cfopDeEntrada(n.emitente.UF, ufEmpresa);
    // Both settings must match to switch the difference off, and they are read without a branch,
    // unlike the two above.
    const bool calculaDif = !(configLogada(QStringLiteral("NFE_SIMPLES_SEM_DIFAL")) == QLatin1String("S")
        && configLogada(QStringLiteral("NOTA_FISCAL_ELETRONICA_CRT")) == QLatin1String("1"));

    QList<ItemConciliado> ordem = importacao.conciliados();
    // The sort is stable so that items with the same supplier code keep the order in which they
    // were matched.
    std::stable_sort(ordem.begin(), ordem.end(), [](const ItemConciliado& a, const ItemConciliado& b) {
        return a.dados.codigoFornecedor < b.dados.codigoFornecedor;
    });
    Decimal ipi, dif;
    int seq = 0;
    for (const ItemConciliado& c : ordem) {
        ItemCompra i = itemDaCompra(c, n.totais.vSeg, n.totais.vProd, percentual, calculaDif, cfop);
        i.seqOrdenacao = ++seq;
        // The IPI total adds the amounts stated in the invoice, not the rounded per-unit values,
        // so no rounding builds up in it.
        ipi += c.dados.vrIpi;
        dif += i.icmsDif;
        r.itens.append(i);
    }
    r.cabecalho.totais.ipi = ipi;
    r.cabecalho.totais.icmsDif = dif;

    // Read once before the loop, so all instalments carry the same date even if midnight passes
    // meanwhile.
    const QDateTime emissao = plataforma::agora();
    for (int p = 0; p < n.duplicatas.size(); ++p) {
        const DuplicataNFeFornecedor& d = n.duplicatas.at(p);
        // Numbers start at 1 and are padded to two digits: the third instalment of invoice 1234 is
        // 1234/03.
        const QString numero = n.nNF + QLatin1Char('/') + QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0'));
        r.duplicatas.append(
            { QStringLiteral("2"), numero, d.vDup, emissao.date(), d.dVenc, importacao.nomeFornecedor() });
        // The instalment stays in the list without its date; the warning asks the user to supply
        // it.
        if (!d.dVenc.isValid())
            r.avisos << QStringLiteral("A parcela %1 da NF-e não tem data de vencimento: informe-a antes de gravar.")
                            .arg(numero);
    }
    // An unknown supplier does not stop the import: the purchase is returned with an empty
    // supplier code and this warning.
    if (r.cabecalho.codigoFornecedor.isEmpty())
        r.avisos << QStringLiteral("Fornecedor não Cadastrado");
    return r;
}

} // namespace pellurix::compras
