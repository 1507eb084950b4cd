// Saving a purchase (NF) of 200 lines with one payable through the purchase save, the price update accepted
// (stock posted with its audit line, average cost, purchase price, cost, sale prices, NCM, the line, the payable),
// against the floor: the same rows written by bare bound statements in one transaction. Run by hand:
//   compras_gravacao_bench [purchases per round]
#include "BancoBench.h"
#include "ComandosBench.h"
#include "purchases/GravacaoCompra.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <cstdlib>

using namespace pellurix;
using compras::DocumentoCompra;
using compras::ItemCompra;

namespace {
// Times two ways of storing the same DocumentoCompra, so the figures differ by how its rows get
// written. main opens the database, sets the session user, installs the scripted answers and seeds
// supplier and products; compra(i) then builds document i inside each timed call, and it goes
// either to gravarNu or to Grava_Compra. Seeding has to come first, because the bare path updates
// product and price rows by code and would otherwise match none. Both paths write to one database,
// so gravarNu takes keys from a range of its own.
const int kLinhas = pellurix::bench::tamanho(200, 5);
constexpr int kFornecedor = 7;

// Pads the number with zeros to three digits: 7 gives C007 and 200 gives C200. Seeding, document
// and bare updates all go through here, which is what makes their codes match.
QString codigo(int i)
{
    return QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
}

QVariant decimal(const Decimal& v)
{
    return QVariant::fromValue(v);
}

// Each product starts with stock 10, both costs at 8 and a sale price of 16. The purchase brings
// cost 10 and sale price 20, so the price update has values that really change.
void prepararBanco()
{
    ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("1"), QStringLiteral("N"));
    UnidadeDeTrabalho unidade;
    // Matching on CODIGO lets the supplier exist already, whereas the plain product inserts below
    // need codes C001 onwards to be free.
    RodaSqlGenerico(QStringLiteral("UPDATE OR INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (?, "
                                   "'ATACADO BOM PRECO', 'BOM', 'SP') MATCHING (CODIGO)"),
        unidade, { kFornecedor });
    for (int i = 1; i <= kLinhas; ++i) {
        RodaSqlGenerico(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, PCO_CUSTO, "
                                       "CUSTO_MEDIO, ESTOQUE_ATUAL_FILIAL1) VALUES (?, ?, ?, 'UN', 8, 8, 10)"),
            unidade, { codigo(i), codigo(i), QStringLiteral("PRODUTO ") + codigo(i) });
        // gravarNu later updates the PCO_PROD row of price group 1. Without this row that
        // statement would change nothing and the floor would come out too low.
        RodaSqlGenerico(QStringLiteral("INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) "
                                       "VALUES (NEXT VALUE FOR CONFIG_GENERATOR, ?, 1, 16)"),
            unidade, { codigo(i) });
    }
    unidade.commit();
}

// Only the document number and the payable's number depend on n: 3 gives "3" and "3/01".
// Everything else is fixed, so every purchase costs the same work.
DocumentoCompra compra(int n)
{
    DocumentoCompra d;
    compras::CabecalhoCompra& c = d.cabecalho;
    c.tipoRegistro = compras::kTipoCompra;
    c.codigoFornecedor = QString::number(kFornecedor);
    c.nomeFornecedor = QStringLiteral("ATACADO BOM PRECO");
    c.tipoDoc = QStringLiteral("NF");
    c.tipoPgto = QStringLiteral("P");
    c.numeroDoc = QString::number(n);
    c.data = QDate(2025, 2, 10);
    c.filial = 1;
    for (int i = 1; i <= kLinhas; ++i) {
        ItemCompra item;
        item.codigo = codigo(i);
        item.nome = QStringLiteral("PRODUTO ") + codigo(i);
        item.qtde = Decimal(2);
        item.valorUnitario = item.custoUnitario = Decimal(10);
        // Written out rather than computed: it must stay quantity times unit price, 2 x 10 = 20,
        // and the header total below uses the same 20.
        item.valorTotal = Decimal(20);
        item.precoVenda[0] = Decimal(20);
        // The CFOP travels as text with a decimal comma here, while gravarNu binds the same code
        // as the Decimal 1.102.
        item.cfop = QStringLiteral("1,102");
        item.situacaoTrib = QStringLiteral("000");
        item.ncm = QStringLiteral("09012100");
        d.itens << item;
    }
    // 200 lines of 20 give 4000, which is also the amount of the single payable.
    c.totais.produtos = c.totais.totalNF = Decimal(20 * kLinhas);
    // Filled by position, so the order of these values must follow the struct. Thirty days after
    // 10 February 2025 the payable falls due on 12 March.
    d.duplicatas.append({ QStringLiteral("1"), QStringLiteral("%1/01").arg(n), c.totais.totalNF, c.data,
        c.data.addDays(30), QStringLiteral("ATACADO BOM PRECO") });
    return d;
}

// An insert of every column named, all bound.
QString insercao(const char* tabela, const char* colunas)
{
    // One marker per column, counted from the commas: "A,B,C" has two commas and gets three
    // markers. A trailing comma, or one inside an expression, would add a marker with no value to
    // bind.
    const qsizetype n = QString::fromLatin1(colunas).count(QLatin1Char(',')) + 1;
    QStringList marcas;
    for (qsizetype i = 0; i < n; ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(tabela), QLatin1String(colunas), marcas.join(QLatin1Char(',')));
}

// The same rows as bare statements, with the columns the save writes: the header, per line the product's row
// (stock, costs, prices, NCM) with its price row, its audit line and the purchase line, and the payable; no checks,
// no look-ups.
void gravarNu(const DocumentoCompra& d, int n)
{
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    // One object runs every statement of the purchase: the header, four per line and the payable,
    // so 802 for 200 lines.
    bench::Comandos comando;
    // Document 0 gets -1 and document 4 gets -5, so each document has its own key. The payable
    // reuses it both as its own key and as the purchase number.
    const qint64 chave = -1 - n; // out of the way of the keys the save draws
    const compras::CabecalhoCompra& c = d.cabecalho;
    const compras::TotaisCabecalho& t = c.totais;
    const QVariant zero = decimal(Decimal());
    // Values are bound by position. A column added to this list needs its value at the same place
    // in the list below, because insercao derives only the markers.
    comando(insercao("COM_BASIC",
                "CHAVE_COMPRA,CODIGO_USUARIO,DATA,TIPO_DOC,SUB_SERIE,NUMERO_DOC,MODELO_NF,NATUREZA_OP,SERIE_DOC,"
                "BASE_CALC_ICMS,VALOR_ICMS,VALOR_IPI,TIPO_PGTO,NUMERO_PEDIDO,ICMS_SUBSTITUICAO,VR_TOTAL_PRODUTOS,FRETE,"
                "SEGURO,DESPESAS_ACESSORIAS,VALOR_TOTAL_NF,DESCONTO,FECHADO,CODIGO_FORNECEDOR,FILIAL,OBS,"
                "BASE_CALC_ICMS_SUBSTITUICAO,CHAVE_NF_E,FRETE_CIF,VALOR_ICMS_DIF_SIMPLES,TIPO,FILIAL_ESTOQUE"),
        unidade,
        { chave, 1, c.data, c.tipoDoc, c.subSerie, c.numeroDoc, c.modeloNF, decimal(Decimal::fromString(u"1.102")),
            c.serieDoc, zero, decimal(t.icms), decimal(t.ipi), c.tipoPgto, c.numeroPedido, decimal(t.icmsSubst),
            decimal(t.produtos), decimal(t.freteFob), decimal(t.seguro), decimal(t.despesas), decimal(t.totalNF),
            decimal(t.desconto), QStringLiteral("S"), kFornecedor, c.filial, c.obs, zero, c.chaveNFe,
            decimal(t.freteCif), decimal(t.icmsDif), c.tipoRegistro, c.filial });
    // Raised before use, so the purchase lines are numbered from 1.
    int ordem = 0;
    for (const ItemCompra& i : d.itens) {
        ++ordem;
        // Stock is added to what is stored, a null counting as 0: 10 becomes 12. The average cost
        // is simply the line's unit cost, so the floor pays for writing the column and not for the
        // arithmetic.
        comando(QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = COALESCE(ESTOQUE_ATUAL_FILIAL1, 0) + ?, "
                               "CUSTO_MEDIO = ?, PCO_COMPRA = ?, PCO_CUSTO = ?, PCO_VENDA = ?, CODIGO_MERCOSUL = ? "
                               "WHERE CODIGO = ?"),
            unidade,
            { decimal(i.qtde), decimal(i.custoUnitario), decimal(i.valorUnitario), decimal(i.custoUnitario),
                decimal(i.precoVenda[0]), i.ncm, i.codigo });
        comando(QStringLiteral("UPDATE PCO_PROD SET PRECO_VENDA = ? WHERE CODIGO_PRODUTO = ? AND GRUPO_DE_PRECO = 1"),
            unidade, { decimal(i.precoVenda[0]), i.codigo });
        // For document 3 the history text reads "INC COMPR -4, NF 3, PROD=C001".
        comando(QStringLiteral("INSERT INTO AUDITOR (CODIGO, HORA, USUARIO, ACAO, HISTORICO, DATA, FILIAL) VALUES "
                               "(NEXT VALUE FOR CHAVE_AUDITOR, ?, 1, 'I', ?, ?, 1)"),
            unidade,
            { QTime::currentTime().toString(QStringLiteral("hh:mm:ss")),
                QStringLiteral("INC COMPR %1, NF %2, PROD=%3").arg(chave).arg(c.numeroDoc, i.codigo),
                QDate::currentDate() });
        // The stock before and after the purchase goes in as zero, since this path does not read
        // the stock back.
        comando(insercao("COM_ITENS",
                    "CHAVE_COMPRA,ORDEM,CODIGO_PRODUTO,CODIGO_SUB_PRODUTO,QTDE,VR_UNITARIO_NF,CUSTO_MEDIO,"
                    "CUSTO_UNITARIO,PCO_VENDA1,SITUACAO_TRIB,ALIQUOTA_ICMS,ALIQUOTA_IPI,TIPO,CFOP_ITEM,"
                    "VR_BASECALC_ICMS_SUBST_TRIB,VR_ICMS_SUBST_TRIB,VR_REDUC_BASECALC_ICMS,PERCENTUAL_FRETE,"
                    "ESTOQ_ANTERIOR,ESTOQ_ATUAL,NCM,VR_DESCON_ITEM,VR_SEGURO,VR_DESP_ACESS,VR_ICMS_DIF_SIMPLES,"
                    "VR_ICMS,VR_IPI,MARKUP,SEQ_ORDENACAO,PCO_VENDA2,PCO_VENDA3,PCO_VENDA4,PCO_VENDA5"),
            unidade,
            { chave, ordem, i.codigo, QStringLiteral("1"), decimal(i.qtde), decimal(i.valorUnitario),
                decimal(i.custoMedio), decimal(i.custoUnitario), decimal(i.precoVenda[0]), i.situacaoTrib,
                decimal(i.aliquotaIcms), decimal(i.aliquotaIpi), QStringLiteral("PF"),
                decimal(Decimal::fromString(u"1.102")), decimal(i.vrBaseIcmsSubst), decimal(i.vrIcmsSubst),
                decimal(i.vrReducBaseIcms), decimal(i.frete), zero, zero, i.ncm, decimal(i.desconto), decimal(i.seguro),
                decimal(i.despesas), decimal(i.icmsDif), decimal(i.icms), decimal(i.ipi), decimal(i.markup),
                i.seqOrdenacao, decimal(i.precoVenda[1]), decimal(i.precoVenda[2]), decimal(i.precoVenda[3]),
                decimal(i.precoVenda[4]) });
    }
    // Needs at least one payable in the document; compra appends exactly one.
    const compras::DuplicataCompra& p = d.duplicatas.first();
    // The NU- prefix keeps this number distinct from the "3/01" form that compra gives the
    // payable.
    comando(insercao("DUP_PAG",
                "CODIGO_FORNECEDOR,NUMERO_DOC,NUMERO_COMPRA,FILIAL,CONTA_PLANO,CCUSTO,VALOR,DATA_EMISSAO,"
                "DATA_VENCIMENTO,HISTORICO,CHAVE_DUP_PAG,NR_NF_OU_PEDIDO,SITUACAO,DESPESA,IMPRESSO_AP,ACRESCIMOS,"
                "DESCONTOS,TIPO_DOC,NUMERO_BANCO"),
        unidade,
        { kFornecedor, QStringLiteral("NU-%1").arg(n), chave, c.filial, -13, 1, decimal(p.valor), p.emissao,
            p.vencimento, p.historico, chave, c.numeroPedido, QStringLiteral("A"), QStringLiteral("N"),
            QStringLiteral("N"), zero, zero, QStringLiteral("D"), QStringLiteral("999") });
    // The single commit covers all the rows, so its cost is spread over the whole purchase.
    unidade.commit();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : bench::tamanho(5, 1);
    bench::BancoBench banco;
    // The same user number that gravarNu writes as a literal in the header and the audit line.
    sessao().iCodigoUsuario = 1;
    auto mensagens = std::make_unique<MensagensRoteirizadas>();
    // Taken before the move, because the unique_ptr is empty afterwards while answers still have
    // to be queued and unexpected messages checked.
    MensagensRoteirizadas& caixa = *mensagens;
    definirApresentadorMensagens(std::move(mensagens));
    prepararBanco();
    const auto nu1 = [&](int i) { gravarNu(compra(i), i); };
    const auto salvo1 = [&](int i) {
        DocumentoCompra d = compra(i);
        // Queued anew for each purchase and before the save, which asks its questions while it
        // runs.
        caixa.responder({ RespSim, RespSim }); // confirm, update the prices
        bench::confere(compras::Grava_Compra(d, {}).gravado, QStringLiteral("compra %1 gravada").arg(i));
    };
    const auto [nu, salvo] = bench::melhoresPorDocumento(n, nu1, salvo1);
    // A message outside the script would mean the save took another course than the one being
    // measured.
    bench::confere(caixa.inesperadas().isEmpty(), QStringLiteral("nenhuma mensagem inesperada"));
    std::printf("Purchase of %d lines and 1 payable, prices updated, embedded database, best of the rounds of %d:\n",
        kLinhas, n);
    std::printf("  bare inserts/updates  %8.2f ms per purchase\n", nu);
    std::printf("  Grava_Compra          %8.2f ms per purchase\n", salvo);
    // 30 ms against 20 ms prints 1.50: the save then takes half as long again as the floor.
    std::printf("  ratio                 %8.2f\n", salvo / nu);
    return bench::codigoSaida();
}
