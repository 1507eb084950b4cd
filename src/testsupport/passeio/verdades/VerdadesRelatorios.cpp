// The monthly reports against what a sale is: the cash flow, the management balance, the turnover by document and by
// product and the commissions, each computed by the program's own report routine over the walk's months, and each
// compared with sums written here from the definition of a sale, apart from the reports.
#include "reports/management/BalanceteGerencial.h"
#include "reports/management/FluxoCaixa.h"
#include "reports/turnover/GiroDeVendas.h"
#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace pellurix::passeio {

using namespace verdades;

namespace {

const Decimal kCemRelatorios(100);
constexpr int kDocumentosNomeados = 5; // documents named in a failure; the rest counted

// What the books count as a sale, once each: an order that is not cancelled and not a restaurant table still open (a
// table is a sale once closed); a closed service order; a fiscal note or coupon of its own (not made from an order, a
// service order or a coupon) that stands by its stored state (neither cancelled, voided, denied, nor left on the way
// unauthorised); an NFS-e of its own, validated or pending. Alias B, its VEN_NF row F.
const QString kVendaUnica = QStringLiteral(
    "COALESCE(B.CANCELADO, 'N') <> 'S' AND ((B.TIPO_DOC = 'PED' AND B.VENDA = 'S' AND B.STATUS IS NOT NULL) OR "
    "(B.TIPO_DOC = 'OS' AND B.VENDA = 'S' AND B.STATUS IN ('F', 'Q')) OR (B.TIPO_DOC IN ('NF', 'NFC', 'ECF', 'NFS') "
    "AND NOT (COALESCE(B.ORIGEM_TIPO_DOC, '') IN ('PED', 'OS', 'ECF') AND B.ORIGEM_DOC IS NOT NULL) AND "
    "COALESCE(F.PEDIDO_RECUPERADO, 0) = 0 AND ((B.TIPO_DOC = 'ECF') OR (B.TIPO_DOC = 'NFS' AND EXISTS (SELECT 1 FROM "
    "VEN_NFS_T1 T WHERE T.CHAVE_TABELA_T1C1 = B.CHAVE_TABELA AND T.STATUS_T1C44 IN ('A', 'P'))) OR (B.TIPO_DOC IN "
    "('NF', 'NFC') AND B.NR_PED_ORC_OS NOT STARTING WITH 'INUTILIZAR' AND COALESCE(B.VINCULO_DOC, '') NOT STARTING "
    "WITH 'INUTILIZAR-' AND COALESCE(TRIM(F.STATUS_NF), '') NOT IN ('101', '135', '151', '155', 'C', '102', '206', "
    "'256', '563', '110', '205', '301', '302', '303') AND NOT (COALESCE(F.NFE_ENVIADA, '') IN ('A', 'X') AND "
    "COALESCE(TRIM(F.STATUS_NF), '') NOT IN ('100', '150'))))))");

bool deProdutos(const QString& tipo)
{
    return tipo == QLatin1String("PED") || tipo == QLatin1String("NF") || tipo == QLatin1String("NFC")
        || tipo == QLatin1String("ECF");
}

struct VendaDoLivro {
    qint64 chave = 0;
    QString numero;
    QString tipo;
    QDate emissao;
    Decimal liquido;
    int vendedor = 0;
};

// The sales of a period, by emission date, by key.
QMap<qint64, VendaDoLivro> vendasDoPeriodo(const QDate& de, const QDate& ate)
{
    QMap<qint64, VendaDoLivro> vendas;
    for (const Linha& l :
        linhas(QStringLiteral("SELECT B.CHAVE_TABELA, B.NR_PED_ORC_OS, B.TIPO_DOC, B.DATA_EMISSAO, "
                              "B.VR_TOTAL_LIQUIDO, B.CODIGO_VENDEDOR FROM VEN_BASIC B LEFT JOIN VEN_NF "
                              "F ON F.CHAVE_TABELA = B.CHAVE_TABELA WHERE B.DATA_EMISSAO BETWEEN ? AND "
                              "? AND ")
                + kVendaUnica,
            { de, ate }))
        vendas.insert(l.at(0).toLongLong(),
            { l.at(0).toLongLong(), texto(l.at(1)), texto(l.at(2)), l.at(3).toDate(), decimal(l.at(4)),
                l.at(5).toInt() });
    return vendas;
}

// A key of the period's documents as a failure names it: its number.
QString numeroDoDocumento(qint64 chave)
{
    const QString numero
        = texto(valor(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }));
    return numero.isEmpty() ? QString::number(chave) : numero;
}

// The documents two lists disagree on, a few named and the rest counted.
QString documentosNomeados(const QList<qint64>& chaves)
{
    QStringList nomes;
    for (const qint64 chave : chaves.mid(0, kDocumentosNomeados))
        nomes << numeroDoDocumento(chave);
    if (chaves.size() > kDocumentosNomeados)
        nomes << QStringLiteral("e mais %1").arg(chaves.size() - kDocumentosNomeados);
    return nomes.join(QStringLiteral(", "));
}

// A report's value per document against the sales': the documents it lists that are no sale, the sales it leaves out,
// the values that differ.
void compararDocumentos(QStringList& falhas, const QString& relatorio, const QMap<qint64, Decimal>& noRelatorio,
    const QMap<qint64, Decimal>& esperado)
{
    QList<qint64> aMais, aMenos, diferentes;
    for (auto it = noRelatorio.cbegin(); it != noRelatorio.cend(); ++it) {
        if (!esperado.contains(it.key()))
            aMais << it.key();
        else if (esperado.value(it.key()) != *it)
            diferentes << it.key();
    }
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
        if (!noRelatorio.contains(it.key()))
            aMenos << it.key();
    }
    if (!aMais.isEmpty())
        falhas << QStringLiteral("%1 lista %2 documento(s) que não são vendas: %3")
                      .arg(relatorio)
                      .arg(aMais.size())
                      .arg(documentosNomeados(aMais));
    if (!aMenos.isEmpty())
        falhas << QStringLiteral("%1 deixa de fora %2 venda(s): %3")
                      .arg(relatorio)
                      .arg(aMenos.size())
                      .arg(documentosNomeados(aMenos));
    for (const qint64 chave : diferentes.mid(0, kDocumentosNomeados))
        falhas << QStringLiteral("%1: %2 com %3, a venda dá %4")
                      .arg(relatorio, numeroDoDocumento(chave), reais(noRelatorio.value(chave)),
                          reais(esperado.value(chave)));
}

void compararComAsVendas(QStringList& falhas, const QString& oQue, const Decimal& relatorio, const Decimal& vendas)
{
    if (relatorio != vendas)
        falhas << QStringLiteral("%1: o relatório dá %2, as vendas %3").arg(oQue, reais(relatorio), reais(vendas));
}

Decimal somaDasVendas(const QMap<qint64, VendaDoLivro>& vendas, bool produtos)
{
    Decimal total;
    for (const VendaDoLivro& v : vendas) {
        if (deProdutos(v.tipo) == produtos)
            total += v.liquido;
    }
    return total;
}

// The cash flow's sales lines of each month of the walk: the month's product and service sales, in whole units.
void conferirFluxo(QStringList& falhas, const QDate& inicio, const QDate& fim)
{
    const QDate primeiro(inicio.year(), inicio.month(), 1);
    const relatorios::FluxoCaixa fluxo = relatorios::Monta_Fluxo_Caixa(primeiro.toString(QStringLiteral("MM/yyyy")));
    const auto realizado = [&](const QString& inicioDescricao, int k) {
        for (const relatorios::LinhaFluxo& l : fluxo.vendas) {
            if (l.descricao.startsWith(inicioDescricao))
                return l.realizado[k].value_or(Decimal());
        }
        return Decimal();
    };
    for (int k = 0; k < relatorios::kMesesFluxo && primeiro.addMonths(k) <= fim; ++k) {
        const QDate mes = primeiro.addMonths(k);
        const QMap<qint64, VendaDoLivro> vendas = vendasDoPeriodo(mes, mes.addMonths(1).addDays(-1));
        const QString titulo = QStringLiteral("fluxo de caixa de %1").arg(mes.toString(QStringLiteral("MM/yyyy")));
        compararComAsVendas(falhas, titulo + QStringLiteral(", vendas de produtos"),
            realizado(QStringLiteral("VENDAS DE PRODUTOS"), k),
            somaDasVendas(vendas, true).arredondado(0, Arredondamento::MeioParaCima));
        compararComAsVendas(falhas, titulo + QStringLiteral(", vendas de serviços"),
            realizado(QStringLiteral("VENDAS DE SERVI"), k),
            somaDasVendas(vendas, false).arredondado(0, Arredondamento::MeioParaCima));
    }
}

// The sum, per group, of a value of the sales' lines (each group's sum to the cent), added up.
Decimal somaPorGrupo(const QString& sql, const QSet<qint64>& vendas)
{
    QMap<QString, Decimal> grupos;
    for (const Linha& l : linhas(sql)) {
        if (vendas.contains(l.at(0).toLongLong()))
            grupos[texto(l.at(1))] += decimal(l.at(2));
    }
    Decimal total;
    for (const Decimal& g : grupos)
        total += g.arredondado(2, Arredondamento::MeioParaCima);
    return total;
}

// The management balance of the walk's months: its product sales are the sales' goods with their discounts, its
// service sales the sales' services.
void conferirBalancete(QStringList& falhas, const QDate& de, const QDate& ate)
{
    const QMap<qint64, VendaDoLivro> vendas = vendasDoPeriodo(de, ate);
    const QList<qint64> chavesVendas = vendas.keys();
    const QSet<qint64> chaves(chavesVendas.cbegin(), chavesVendas.cend());
    const relatorios::BalanceteGerencial b
        = relatorios::Monta_Balancete_Gerencial({ relatorios::Periodo { de, ate }, std::nullopt });
    Decimal produtos;
    for (int linha = 0; linha < b.grupoProdutos.quantidade(); ++linha)
        produtos += b.grupoProdutos.decimal(linha, QStringLiteral("VENDAS"));
    const QString periodo = QStringLiteral("balancete gerencial de %1 a %2").arg(dia(de), dia(ate));
    compararComAsVendas(falhas, periodo + QStringLiteral(", vendas de produtos"), produtos,
        somaPorGrupo(QStringLiteral("SELECT I.CHAVE_TABELA, G.CODIGO, I.VALOR_TOTAL_COM_DESCONTO FROM VEN_ITENS I JOIN "
                                    "PRODUTOS P ON P.CODIGO = I.CODIGO_PRODUTO JOIN GR_PROD G ON G.CODIGO = "
                                    "P.CODIGO_GRUPO"),
            chaves));
    compararComAsVendas(falhas, periodo + QStringLiteral(", vendas de serviços"), b.vendasServicos,
        somaPorGrupo(QStringLiteral("SELECT I.CHAVE_TABELA, G.CODIGO, I.VALOR_UNITARIO * I.QTDE FROM VEN_SERV I JOIN "
                                    "SERVICOS S ON S.CODIGO = I.CODIGO_SERVICO JOIN GR_SERV G ON G.CODIGO = "
                                    "S.CODIGO_GRUPO"),
            chaves));
}

// The turnover of the period with orders (and closed service orders), NF-e and NFC-e ticked, of every branch and
// both states.
FiltroGiroDeVendas filtroGiro(TipoGiro tipo, const QDate& de, const QDate& ate)
{
    FiltroGiroDeVendas f = filtroGiroInicial(tipo, 1, {});
    f.FilialIni = QString::number(filiais().value(0, 1));
    f.FilialFim = QString::number(filiais().value(filiais().size() - 1, 1));
    f.DataIni = de.toString(QStringLiteral("dd/MM/yyyy"));
    f.DataFim = ate.toString(QStringLiteral("dd/MM/yyyy"));
    f.TipoDocVendas = f.TipoDocNFe = f.TipoDocNFCe = true;
    f.TipoDocNFSe = false;
    return f;
}

// The sales the turnover's ticked kinds take: orders and service orders, and notes of their own.
QMap<qint64, VendaDoLivro> vendasDoGiro(const QDate& de, const QDate& ate)
{
    QMap<qint64, VendaDoLivro> vendas = vendasDoPeriodo(de, ate);
    vendas.removeIf(
        [](const auto& v) { return v.value().tipo == QLatin1String("ECF") || v.value().tipo == QLatin1String("NFS"); });
    return vendas;
}

// A seller's rate for a plan at a discount: the row of the employee register whose discount band holds it, or a row
// without a band (both limits 0 or empty), which applies to every discount; 0 when none.
class TaxasDeComissao {
public:
    TaxasDeComissao()
    {
        for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO_FUNCIONA, CODIGO_PLANO_PG, DESCONTO_MAXIMO_DE, "
                                                    "DESCONTO_MAXIMO_ATE, COMISSAO FROM FUNCIONA_COMISSAO ORDER BY "
                                                    "CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM")))
            m_faixas[{ l.at(0).toInt(), l.at(1).toInt() }]
                << Faixa { decimal(l.at(2)), decimal(l.at(3)), decimal(l.at(4)) };
    }
    Decimal taxa(int vendedor, int plano, const Decimal& desconto) const
    {
        for (const Faixa& f : m_faixas.value({ vendedor, plano })) {
            if ((f.de.isZero() && f.ate.isZero()) || (desconto >= f.de && desconto <= f.ate))
                return f.comissao;
        }
        return {};
    }

private:
    struct Faixa {
        Decimal de, ate, comissao;
    };
    QMap<std::pair<int, int>, QList<Faixa>> m_faixas;
};

// The discount a sale was given, in per cent, as it recorded it: the percentage and the value typed, over what was
// left to pay. Not its cents over its goods: 15 % of 24,90 is 3,74 off, still 15 % and not 15,02 %, and the seller's
// band holds the discount he gave.
Decimal descontoDado(const Decimal& liquido, const Decimal& descontoValor, const Decimal& descontoPercentual)
{
    if (liquido.isZero() || (liquido + descontoValor).isZero())
        return {};
    if (descontoPercentual >= kCemRelatorios)
        return kCemRelatorios;
    const Decimal pago = (liquido * (kCemRelatorios - descontoPercentual))
                             .dividido(liquido + descontoValor, 10, Arredondamento::MeioParaCima);
    return (kCemRelatorios - pago).arredondado(2, Arredondamento::MeioParaCima);
}

// What each sale earns its seller: each payment line's share at the seller's rate for the line's plan and the
// discount the sale was given, the change handed back taken from the first cash line, to the cent once per sale.
// Sales whose goods came back, and sales with goods of a commission group, are left out (their lines and rates follow
// rules of their own).
QMap<qint64, Decimal> comissoesEsperadas(const QMap<qint64, VendaDoLivro>& vendas)
{
    QSet<qint64> deFora;
    for (const Linha& l : linhas(QStringLiteral("SELECT DISTINCT CHAVE_VENBASIC FROM TROCA_PEDIDO")))
        deFora.insert(l.at(0).toLongLong());
    for (const Linha& l : linhas(QStringLiteral("SELECT DISTINCT I.CHAVE_TABELA FROM VEN_ITENS I JOIN PRODUTOS P ON "
                                                "P.CODIGO = I.CODIGO_PRODUTO JOIN GR_COMISSAO G ON G.CODIGO = "
                                                "P.CODIGO_GRUPO_COMISSAO WHERE G.COMISSAO > 0")))
        deFora.insert(l.at(0).toLongLong());
    QSet<int> planosDinheiro;
    for (const Linha& l :
        linhas(QStringLiteral("SELECT CODIGO_PLANO FROM PLANOS_PG WHERE TRIM(NATUREZA) = 'DINHEIRO'")))
        planosDinheiro.insert(l.at(0).toInt());
    const TaxasDeComissao taxas;
    QMap<qint64, Decimal> comissoes;
    for (const VendaDoLivro& v : vendas) {
        if (deFora.contains(v.chave) || v.vendedor <= 0)
            continue;
        const Linha base = linhas(QStringLiteral("SELECT COALESCE(B.TROCO, 0), COALESCE(B.DESCONTO_VALOR, 0), "
                                                 "COALESCE(B.DESCONTO_PERCENT, 0) FROM VEN_BASIC B WHERE "
                                                 "B.CHAVE_TABELA = ?"),
            { v.chave })
                               .value(0);
        const Decimal desconto = descontoDado(v.liquido, decimal(base.value(1)), decimal(base.value(2)));
        Decimal troco = decimal(base.value(0));
        Decimal comissao;
        for (const Linha& p : linhas(QStringLiteral("SELECT CODIGO_PLANO, COALESCE(VR_LIQ_PECAS, 0) + "
                                                    "COALESCE(VR_LIQ_SERV, 0) FROM VEN_PLANO WHERE CHAVE_TABELA = ? "
                                                    "ORDER BY ORDEM"),
                 { v.chave })) {
            const int plano = p.at(0).toInt();
            Decimal valorDaLinha = decimal(p.at(1));
            if (planosDinheiro.contains(plano)) {
                valorDaLinha -= troco;
                troco = Decimal();
            }
            comissao += (taxas.taxa(v.vendedor, plano, desconto) * valorDaLinha)
                            .dividido(kCemRelatorios, 10, Arredondamento::MeioParaCima);
        }
        comissoes.insert(v.chave, comissao.arredondado(2, Arredondamento::MeioParaCima));
    }
    return comissoes;
}

// The turnover by document lists each sale once with its net total (a negative one as zero), and its commission is
// what the sale earns; the turnover by product adds up the sales' goods; the turnover by salesperson pays each seller
// what his documents earned in the turnover by document: one sale, one commission, in every report.
void conferirGiro(QStringList& falhas, const QDate& de, const QDate& ate)
{
    const QMap<qint64, VendaDoLivro> vendas = vendasDoGiro(de, ate);
    if (vendas.isEmpty())
        return;
    const QString periodo = QStringLiteral("de %1 a %2").arg(dia(de), dia(ate));
    QMap<qint64, Decimal> esperado;
    for (const VendaDoLivro& v : vendas)
        esperado.insert(v.chave, std::max(v.liquido, Decimal()));
    DadosGiroDeVendas documentos(filtroGiro(TipoGiro::Documento, de, ate), TipoGiro::Documento);
    QMap<qint64, Decimal> listados;
    QMap<qint64, Decimal> comissoesListadas;
    QMap<int, Decimal> comissaoPorDocumentos; // by seller
    // The kind works out every document's commission as it loads.
    if (documentos.AtualizaGiroVenda()) {
        const TabelaGiro& t = documentos.tabela();
        for (int linha = 0; linha < t.linhas(); ++linha) {
            const qint64 chave = t.valor(linha, QStringLiteral("CHAVE_TABELA")).toLongLong();
            const Decimal comissao = t.decimal(linha, QStringLiteral("VALOR_COMISSAO"));
            listados[chave] += t.decimal(linha, QStringLiteral("VR_TOTAL_LIQUIDO"));
            comissoesListadas[chave] += comissao;
            comissaoPorDocumentos[t.valor(linha, QStringLiteral("COD_VENDEDOR")).toInt()] += comissao;
        }
    }
    compararDocumentos(falhas, QStringLiteral("giro de vendas por documento ") + periodo, listados, esperado);

    QMap<qint64, Decimal> comissoes = comissoesEsperadas(vendas);
    comissoes.removeIf([&](const auto& c) { return !listados.contains(c.key()); });
    QMap<qint64, Decimal> comissoesDoRelatorio;
    for (auto it = comissoes.cbegin(); it != comissoes.cend(); ++it)
        comissoesDoRelatorio.insert(it.key(), comissoesListadas.value(it.key()));
    compararDocumentos(
        falhas, QStringLiteral("comissão no giro por documento ") + periodo, comissoesDoRelatorio, comissoes);

    // A kind that finds nothing says so in a box: it runs only where there is something to compare.
    const auto algumaComissao = [](const auto& valores) {
        return std::any_of(valores.cbegin(), valores.cend(), [](const Decimal& v) { return !v.isZero(); });
    };
    QMap<int, Decimal> comissaoPorVendedor;
    DadosGiroDeVendas vendedores(filtroGiro(TipoGiro::Vendedor, de, ate), TipoGiro::Vendedor);
    if ((algumaComissao(comissoes) || algumaComissao(comissaoPorDocumentos)) && vendedores.AtualizaGiroVenda()) {
        const TabelaGiro& t = vendedores.tabela();
        for (int linha = 0; linha < t.linhas(); ++linha)
            comissaoPorVendedor[t.valor(linha, QStringLiteral("CODFUNCIONA")).toInt()]
                += t.decimal(linha, QStringLiteral("COMISSAO"));
    }
    QSet<int> vendedoresComComissao;
    for (auto it = comissaoPorDocumentos.cbegin(); it != comissaoPorDocumentos.cend(); ++it)
        vendedoresComComissao.insert(it.key());
    for (auto it = comissaoPorVendedor.cbegin(); it != comissaoPorVendedor.cend(); ++it)
        vendedoresComComissao.insert(it.key());
    for (const int vendedor : vendedoresComComissao)
        compararComAsVendas(falhas,
            QStringLiteral("comissão do vendedor %1 %2: giro por vendedor contra giro por documento")
                .arg(vendedor)
                .arg(periodo),
            comissaoPorVendedor.value(vendedor), comissaoPorDocumentos.value(vendedor));

    Decimal itens;
    bool comItens = false;
    for (const Linha& l :
        linhas(QStringLiteral("SELECT I.CHAVE_TABELA, I.VALOR_TOTAL_COM_DESCONTO FROM VEN_ITENS I JOIN "
                              "VEN_BASIC B ON B.CHAVE_TABELA = I.CHAVE_TABELA WHERE B.DATA_EMISSAO "
                              "BETWEEN ? AND ?"),
            { de, ate })) {
        if (vendas.contains(l.at(0).toLongLong())) {
            itens += decimal(l.at(1));
            comItens = true;
        }
    }
    if (!comItens)
        return;
    DadosGiroDeVendas produtos(filtroGiro(TipoGiro::Produto, de, ate), TipoGiro::Produto);
    const Decimal porProduto
        = produtos.AtualizaGiroVenda() ? produtos.tabela().soma(QStringLiteral("TOTAL_VENDA")) : Decimal();
    compararComAsVendas(falhas, QStringLiteral("giro de vendas por produto ") + periodo, porProduto, itens);
}

QStringList conferirRelatorios(const ContextoVerdades& ctx)
{
    QStringList falhas;
    const QDate de(ctx.inicio.year(), ctx.inicio.month(), 1);
    const QDate ate = QDate(ctx.fim.year(), ctx.fim.month(), 1).addMonths(1).addDays(-1);
    conferirFluxo(falhas, ctx.inicio, ctx.fim);
    conferirBalancete(falhas, de, ate);
    conferirGiro(falhas, de, ate);
    return falhas;
}

} // namespace

QList<Verdade> verdadesDosRelatorios()
{
    return { { QStringLiteral("relatorios.venda_unica"), {}, conferirRelatorios } };
}

} // namespace pellurix::passeio
