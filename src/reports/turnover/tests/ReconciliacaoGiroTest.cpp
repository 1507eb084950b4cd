#include "reports/turnover/tests/GiroTeste.h"
#include "testsupport/ContadoresDaConexao.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace pellurix::teste {
namespace {

// One year of documents: orders settled and closed in two branches, an NF-e, an NFC-e, a quote, a cancelled
// order, a negative net total, NFS-e authorised / pending / cancelled, and one order of the year before.
const std::vector<GiroDoc> kAnoDocs {
    { 1, "PED", 1, 101, 5, "2023-03-10", "Q", "2023-03-10", "N", "S", "01", "100", "10", "20" },
    { 2, "PED", 2, 102, 12, "2023-05-05", "F", nullptr, "N", "S", "02", "45", "5", "0" },
    { 3, "NF", 1, 103, 5, "2023-06-01", "Q", "2023-06-02", "N", "N", "01", "200", "0", "0" },
    { 4, "NFC", 1, 101, 12, "2023-07-01", "Q", "2023-07-01", "N", "N", "01", "30", "0", "0" },
    { 5, "ORC", 1, 102, 5, "2023-08-01", "F", nullptr, "N", "N", "01", "70", "0", "0" },
    { 6, "PED", 1, 101, 5, "2023-04-01", "Q", "2023-04-01", "S", "N", "01", "500", "50", "0" },
    { 7, "PED", 1, 103, 12, "2023-09-01", "Q", "2023-09-01", "N", "N", "01", "-5", "0", "0" },
    { 8, "NFS", 1, 103, 5, "2023-10-01", "Q", "2023-10-01", "N", "N", "01", "300", "0", "0" },
    { 9, "NFS", 1, 101, 12, "2023-11-01", "Q", "2023-11-01", "N", "N", "01", "100", "0", "0" },
    { 10, "NFS", 1, 101, 5, "2023-12-01", "Q", "2023-12-01", "N", "N", "01", "50", "0", "0" },
    { 11, "PED", 1, 101, 5, "2022-12-31", "Q", "2022-12-31", "N", "N", "01", "10", "0", "0" },
};
const std::vector<GiroItem> kAnoItens {
    { 1, "P1", "2", "60", "60", "10" },
    { 1, "P2", "1", "40", "30", "50" },
    { 2, "P1", "1", "50", "45", "10" },
    { 3, "P2", "4", "200", "200", "50" },
    { 4, "P1", "3", "30", "30", "10" },
    { 5, "P1", "7", "70", "70", "10" },
    { 6, "P1", "50", "500", "500", "10" },
    { 7, "P2", "1", "5", "5", "50" },
    { 11, "P1", "1", "10", "10", "10" },
};
const std::vector<GiroPlano> kAnoPlanos {
    { 1, 1, "120" },
    { 2, 4, "45" },
    { 3, 8, "200" },
    { 4, 1, "30" },
    { 5, 1, "70" },
    { 6, 1, "500" },
    { 8, 1, "300" },
    { 9, 4, "100" },
    { 10, 1, "50" },
    { 11, 1, "10" },
};

// What the default filter of the year keeps: orders, NF-e and NFC-e of 2023, not cancelled.
bool anoIncluido(const GiroDoc& g)
{
    const QString tipo = t(g.tipo);
    return (tipo == QLatin1String("PED") || tipo == QLatin1String("NF") || tipo == QLatin1String("NFC"))
        && t(g.cancelado) != QLatin1String("S") && QByteArray(g.emissao).startsWith("2023");
}
const GiroDoc& anoDoc(int chave)
{
    return *std::find_if(kAnoDocs.begin(), kAnoDocs.end(), [&](const GiroDoc& g) { return g.chave == chave; });
}
// Σ over the item lines of the kept documents, by a key of the line.
QHash<QString, Decimal> anoSomaItens(const std::function<QString(const GiroItem&)>& chave, const char* GiroItem::*valor)
{
    QHash<QString, Decimal> somas;
    for (const GiroItem& i : kAnoItens)
        if (anoIncluido(anoDoc(i.chave)))
            somas[chave(i)] += d(i.*valor);
    return somas;
}
Decimal anoTotal(const QHash<QString, Decimal>& somas)
{
    Decimal total;
    for (const Decimal& v : somas)
        total += v;
    return total;
}

class ReconciliacaoGiro : public GiroBase {
protected:
    void SetUp() override
    {
        GiroBase::SetUp();
        if (HasFatalFailure())
            return;
        gravarDocumentos(kAnoDocs, kAnoItens, kAnoPlanos);
        executarSql({ "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, DATA_HORA_NF_T1C4, "
                      "NR_NF_T1C5, "
                      "SERV_VALOR_T1C9, SERV_DESCRICAO_T1C10, SERV_DESC_COND_T1C18, SERV_DESC_INCOND_T1C19, "
                      "RET_VL_TOT_TRIB_T1C28, SERV_VALOR_LIQ_T1C29, TOMAD_RAZAO_T1C32, STATUS_T1C44, FILIAL_T1C45) "
                      "VALUES (8, '2023-10-01', 1, '2023-10-02 10:00:00', 501, 300, 'LIMPEZA DE PISO', 0, 0, 15, 285, "
                      "'EVA', 'A', 1)",
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, SERV_VALOR_T1C9, "
            "SERV_DESCRICAO_T1C10, "
            "SERV_DESC_COND_T1C18, SERV_DESC_INCOND_T1C19, RET_VL_TOT_TRIB_T1C28, SERV_VALOR_LIQ_T1C29, "
            "TOMAD_RAZAO_T1C32, "
            "STATUS_T1C44, FILIAL_T1C45) VALUES (9, '2023-11-01', 2, 100, 'PINTURA', 0, 0, 0, 100, 'CARLA', 'P', 1)",
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, DATA_HORA_NF_T1C4, NR_NF_T1C5, "
            "SERV_VALOR_T1C9, SERV_DESCRICAO_T1C10, SERV_DESC_COND_T1C18, SERV_DESC_INCOND_T1C19, "
            "RET_VL_TOT_TRIB_T1C28, "
            "SERV_VALOR_LIQ_T1C29, TOMAD_RAZAO_T1C32, STATUS_T1C44, FILIAL_T1C45) VALUES (10, '2023-12-01', 3, "
            "'2023-12-01 09:00:00', 502, 50, 'LIMPEZA', 0, 0, 0, 50, 'CARLA', 'C', 1)" });
    }
    // Runs the kind; exactly one audit line "C" more, and no document changed (the negative net stays).
    DadosGiroDeVendas carregar(const FiltroGiroDeVendas& filtro, TipoGiro tipo)
    {
        const int auditoria = valorSql(QStringLiteral("SELECT COUNT(*) FROM AUDITOR")).toInt();
        const QString documentos = valorSql(QStringLiteral(
            "SELECT LIST(CHAVE_TABELA || ':' || VR_TOTAL_LIQUIDO || ':' || COALESCE(STATUS, '')) FROM VEN_BASIC"));
        DadosGiroDeVendas dados(filtro, tipo);
        EXPECT_TRUE(dados.AtualizaGiroVenda()) << textoDoTipoGiro(tipo).toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM AUDITOR")).toInt(), auditoria + 1);
        EXPECT_EQ(
            valorSql(QStringLiteral("SELECT FIRST 1 ACAO FROM AUDITOR ORDER BY CODIGO DESC")), QStringLiteral("C"));
        EXPECT_EQ(valorSql(QStringLiteral(
                      "SELECT LIST(CHAVE_TABELA || ':' || VR_TOTAL_LIQUIDO || ':' || COALESCE(STATUS, '')) "
                      "FROM VEN_BASIC")),
            documentos);
        return dados;
    }
    void esperarPorChave(const TabelaGiro& tabela, const QString& colunaChave, const QString& colunaValor,
        const QHash<QString, Decimal>& esperado)
    {
        EXPECT_EQ(tabela.linhas(), esperado.size());
        for (auto it = esperado.begin(); it != esperado.end(); ++it) {
            const int linha = linhaCom(tabela, colunaChave, it.key());
            ASSERT_GE(linha, 0) << it.key().toStdString();
            EXPECT_EQ(tabela.decimal(linha, colunaValor), it.value())
                << colunaValor.toStdString() << " " << it.key().toStdString();
        }
        EXPECT_EQ(tabela.soma(colunaValor), anoTotal(esperado));
    }
};

TEST_F(ReconciliacaoGiro, ProdutoSomaAsLinhasComMargemEstoqueENaoVendidos)
{
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Produto);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    f.SubRelatProdNaoVend = true;
    const DadosGiroDeVendas dados = carregar(f, TipoGiro::Produto);
    const auto porProduto = [](const GiroItem& i) { return t(i.produto); };
    const TabelaGiro& tab = dados.tabela();
    esperarPorChave(tab, QStringLiteral("NOME"), QStringLiteral("TOTAL_VENDA"),
        { { t("PARAFUSO"), anoSomaItens(porProduto, &GiroItem::comDesconto)[t("P1")] },
            { t("TINTA"), anoSomaItens(porProduto, &GiroItem::comDesconto)[t("P2")] } });
    const int p1 = linhaCom(tab, QStringLiteral("NOME"), t("PARAFUSO"));
    EXPECT_EQ(tab.decimal(p1, QStringLiteral("QTDE")), anoSomaItens(porProduto, &GiroItem::qtde)[t("P1")]);
    EXPECT_EQ(tab.decimal(p1, QStringLiteral("TOTAL_CUSTO")), d("60"));
    EXPECT_EQ(tab.decimal(p1, QStringLiteral("MARGEM_LUCRO")), d("125")); // (135 - 60) x 100 / 60
    EXPECT_EQ(tab.decimal(p1, QStringLiteral("ESTOQUE_ATUAL")), d("8")); // branches 1 and 2
    EXPECT_EQ(tab.decimal(p1, QStringLiteral("DESCONTO")), d("5"));
    EXPECT_GE(linhaCom(dados.naoVendidos(), QStringLiteral("NOME"), t("PREGO")), 0);
    EXPECT_LT(linhaCom(dados.naoVendidos(), QStringLiteral("NOME"), t("PARAFUSO")), 0);
    EXPECT_EQ(dados.SomaFrete(), d("15"));

    // A product range keeps only that product's lines.
    f.SubRelatProdNaoVend = false;
    f.ProdutoIni = f.ProdutoFim = t("P2");
    const DadosGiroDeVendas so = carregar(f, TipoGiro::Produto);
    esperarPorChave(so.tabela(), QStringLiteral("NOME"), QStringLiteral("TOTAL_VENDA"),
        { { t("TINTA"), anoSomaItens(porProduto, &GiroItem::comDesconto)[t("P2")] } });
}

// With the note types ticked, a cancelled NF-e or NFC-e and a voided number are no sales: the product, document and
// group kinds hold what independent SQL finds over the notes that stand.
TEST_F(ReconciliacaoGiro, NotasCanceladasEInutilizadasNaoSaoVendas)
{
    gravarDocumentos(
        {
            { 21, "NF", 1, 101, 5, "2023-02-01", "Q", "2023-02-01", "S", "N", "01", "1007", "0", "0" },
            { 22, "NFC", 1, 102, 5, "2023-02-02", "Q", "2023-02-02", "S", "N", "01", "12", "0", "0" },
            { 23, "NF", 1, 101, 5, "2023-02-03", "Q", "2023-02-03", "N", "N", "01", "0", "0", "0" },
            { 24, "NFC", 1, 103, 12, "2023-02-04", "Q", "2023-02-04", "N", "N", "01", "7", "0", "0" },
            { 25, "NF", 1, 103, 12, "2023-12-31", "Q", "2023-12-31", "N", "N", "01", "100", "0", "0" },
            { 26, "NF", 1, 103, 12, "2023-03-01", "Q", "2023-03-01", "N", "N", "01", "88.64", "0", "0" },
            { 27, "NFC", 1, 103, 12, "2023-03-02", "Q", "2023-03-02", "N", "N", "01", "2.5", "0", "0" },
        },
        { { 21, "P1", "1", "1007", "1007", "10" }, { 22, "P2", "1", "12", "12", "50" },
            { 24, "P1", "1", "7", "7", "10" }, { 25, "P2", "1", "100", "100", "50" },
            { 26, "P2", "1", "88.64", "88.64", "50" }, { 27, "P2", "1", "2.5", "2.5", "50" } },
        {});
    // 23 the record of a voided number, 24 a note whose number was voided in a range; 25 stands, on the last day.
    executarSql({ "UPDATE VEN_BASIC SET VINCULO_DOC = 'INUTILIZAR-23', ORIGEM_TIPO_DOC = 'INF' WHERE CHAVE_TABELA = 23",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (23, '102')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (24, '102')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (21, '135')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (25, '100')",
        // 26 denied by the authority; 27 abandoned on the way and cancelled at the authority as the contingency's
        // duplicate, its row still saying not cancelled.
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) VALUES (26, '110', 'S')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) VALUES (27, '135', 'A')" });
    // What stands, read apart: documents of 2023 of the ticked types, their own cancellation, voiding, denial and
    // cancellation at the authority aside.
    const QString vendas = QStringLiteral(
        " FROM VEN_BASIC B WHERE B.DATA_EMISSAO BETWEEN '2023-01-01' AND '2023-12-31' AND B.TIPO_DOC IN ('PED', 'NF', "
        "'NFC') AND B.STATUS IS NOT NULL AND COALESCE(B.CANCELADO, 'N') <> 'S' AND COALESCE(B.VINCULO_DOC, '') NOT "
        "LIKE "
        "'INUTILIZAR%' AND NOT EXISTS (SELECT 1 FROM VEN_NF N WHERE N.CHAVE_TABELA = B.CHAVE_TABELA AND N.STATUS_NF IN "
        "('102', '110', '135'))");
    const auto porChave = [](const QString& sql) {
        QHash<QString, Decimal> somas;
        QSqlQuery q = Executa_Select(sql);
        while (q.next())
            somas[q.value(0).toString().trimmed()] += decimalDoValor(q.value(1));
        return somas;
    };

    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Produto);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    const QHash<QString, Decimal> produtos = porChave(QStringLiteral("SELECT P.NOME, I.VALOR_TOTAL_COM_DESCONTO FROM "
                                                                     "VEN_ITENS I JOIN PRODUTOS P ON P.CODIGO = "
                                                                     "I.CODIGO_PRODUTO WHERE I.CHAVE_TABELA IN "
                                                                     "(SELECT B.CHAVE_TABELA")
        + vendas + QLatin1Char(')'));
    esperarPorChave(
        carregar(f, TipoGiro::Produto).tabela(), QStringLiteral("NOME"), QStringLiteral("TOTAL_VENDA"), produtos);
    // P2 of the orders 1 and 7, the NF-e 3 and the NF-e 25; not the cancelled NFC-e 22.
    EXPECT_EQ(produtos.value(t("TINTA")), d("335"));

    f = filtroDoAno(TipoGiro::Documento);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    QHash<QString, Decimal> documentos = porChave(
        QStringLiteral("SELECT B.CHAVE_TABELA, IIF(B.VR_TOTAL_LIQUIDO < 0, 0, B.VR_TOTAL_LIQUIDO)") + vendas);
    esperarPorChave(carregar(f, TipoGiro::Documento).tabela(), QStringLiteral("CHAVE_TABELA"),
        QStringLiteral("VR_TOTAL_LIQUIDO"), documentos);
    EXPECT_FALSE(documentos.contains(t("21")));
    EXPECT_FALSE(documentos.contains(t("26")));
    EXPECT_FALSE(documentos.contains(t("27")));
    EXPECT_TRUE(documentos.contains(t("25")));

    // Only "NFC-e" ticked: the NFC-e cancelled at the authority is no sale either.
    f = filtroDoAno(TipoGiro::Documento);
    f.TipoDocVendas = f.TipoDocNFe = false;
    f.TipoDocNFCe = true;
    const QHash<QString, Decimal> nfce = porChave(QStringLiteral("SELECT B.CHAVE_TABELA, B.VR_TOTAL_LIQUIDO") + vendas
        + QStringLiteral(" AND B.TIPO_DOC = 'NFC'"));
    EXPECT_EQ(nfce.keys(), QList<QString>({ t("4") }));
    esperarPorChave(carregar(f, TipoGiro::Documento).tabela(), QStringLiteral("CHAVE_TABELA"),
        QStringLiteral("VR_TOTAL_LIQUIDO"), nfce);
}

// "Vendas Produtos" takes the closed service orders, as the screen says: a month of an order of 41,90 and a closed
// service order of 2 x 21,90 shows 85,70; an open and a cancelled service order stay out. Codes print as stored.
TEST_F(ReconciliacaoGiro, ProdutoComAsOrdensDeServicoFechadasECodigoComoGuardado)
{
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, CODIGO_GRUPO, CODIGO_SUB_GRUPO, "
                  "CODIGO_FORNECEDOR) VALUES ('000000941.08', '000000941.08', 'FILTRO DE OLEO', 10, 10, 10)" });
    gravarDocumentos(
        {
            { 31, "PED", 1, 101, 5, "2024-02-05", "Q", "2024-02-05", "N", "N", "01", "41.90", "0", "0" },
            { 32, "OS", 1, 102, 5, "2024-02-10", "F", nullptr, "N", "N", "01", "43.80", "0", "0" },
            { 33, "OS", 1, 102, 5, "2024-02-11", "A", nullptr, "N", "N", "01", "21.90", "0", "0" },
            { 34, "OS", 1, 102, 5, "2024-02-29", "F", nullptr, "S", "N", "01", "21.90", "0", "0" },
        },
        { { 31, "000000941.08", "1", "41.90", "41.90", "10" }, { 32, "000000941.08", "2", "43.80", "43.80", "10" },
            { 33, "000000941.08", "1", "21.90", "21.90", "10" }, { 34, "000000941.08", "1", "21.90", "21.90", "10" } },
        {});
    // An open service order is not sold yet; a cancelled one no longer.
    executarSql({ "UPDATE VEN_BASIC SET VENDA = 'N' WHERE CHAVE_TABELA IN (33, 34)" });
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Produto);
    f.DataIni = QStringLiteral("01/02/2024");
    f.DataFim = QStringLiteral("29/02/2024");
    const DadosGiroDeVendas dados = carregar(f, TipoGiro::Produto);
    // Read apart: the item lines of the month's sold orders and closed service orders.
    const Decimal apart = decimalDoValor(Consulta_Valor_SQL(QStringLiteral(
        "SELECT SUM(I.VALOR_TOTAL_COM_DESCONTO) FROM VEN_ITENS I, VEN_BASIC B WHERE B.CHAVE_TABELA = I.CHAVE_TABELA "
        "AND B.DATA_EMISSAO BETWEEN '2024-02-01' AND '2024-02-29' AND COALESCE(B.CANCELADO, 'N') <> 'S' AND "
        "B.STATUS IS NOT NULL AND (B.TIPO_DOC = 'PED' OR (B.TIPO_DOC = 'OS' AND B.VENDA = 'S'))")));
    EXPECT_EQ(apart, d("85.70"));
    ASSERT_EQ(dados.tabela().linhas(), 1);
    EXPECT_EQ(dados.tabela().decimal(0, QStringLiteral("TOTAL_VENDA")), apart);
    EXPECT_EQ(dados.tabela().decimal(0, QStringLiteral("QTDE")), d("3"));
    EXPECT_EQ(dados.tabela().texto(0, QStringLiteral("CODIGO")).trimmed(), t("000000941.08"));
}

TEST_F(ReconciliacaoGiro, GruposSubGruposFornecedoresEGruposDeClientesFechamComAsLinhas)
{
    const QHash<QString, QString> grupoDoProduto { { t("P1"), t("FERRAGENS") }, { t("P2"), t("TINTAS") } };
    const QHash<QString, QString> subDoProduto { { t("P1"), t("PARAFUSOS") }, { t("P2"), t("LATAS") } };
    const QHash<QString, QString> fornDoProduto { { t("P1"), t("METAL SA") }, { t("P2"), t("CORES LTDA") } };
    const QHash<int, QString> grupoDoCliente { { 101, t("ATACADO") }, { 102, t("DIVERSOS") }, { 103, t("DIVERSOS") } };
    struct Caso {
        TipoGiro tipo;
        const char* coluna;
        std::function<QString(const GiroItem&)> chave;
    };
    const Caso casos[] = {
        { TipoGiro::Grupo, "NOME_GRUPO", [&](const GiroItem& i) { return grupoDoProduto[t(i.produto)]; } },
        { TipoGiro::SubGrupo, "NOME_SUBGRUPO", [&](const GiroItem& i) { return subDoProduto[t(i.produto)]; } },
        { TipoGiro::Fornecedor, "NOME_FORNECEDOR", [&](const GiroItem& i) { return fornDoProduto[t(i.produto)]; } },
        { TipoGiro::GrupoCli, "NOME_GRUPO",
            [&](const GiroItem& i) { return grupoDoCliente[anoDoc(i.chave).cliente]; } },
    };
    for (const Caso& c : casos) {
        FiltroGiroDeVendas f = filtroDoAno(c.tipo);
        f.TipoDocNFe = f.TipoDocNFCe = true;
        const DadosGiroDeVendas dados = carregar(f, c.tipo);
        SCOPED_TRACE(textoDoTipoGiro(c.tipo).toStdString());
        esperarPorChave(
            dados.tabela(), t(c.coluna), QStringLiteral("VALOR"), anoSomaItens(c.chave, &GiroItem::comDesconto));
    }
}

TEST_F(ReconciliacaoGiro, DocumentosEspelhoEDetalhadaUmaLinhaPorDocumentoOuItem)
{
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Documento);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    const DadosGiroDeVendas documentos = carregar(f, TipoGiro::Documento);
    QHash<QString, Decimal> liquidos;
    for (const GiroDoc& g : kAnoDocs)
        if (anoIncluido(g))
            liquidos[QString::number(g.chave)] = std::max(d(g.liquido), Decimal()); // a negative net counts as 0
    esperarPorChave(documentos.tabela(), QStringLiteral("CHAVE_TABELA"), QStringLiteral("VR_TOTAL_LIQUIDO"), liquidos);
    EXPECT_EQ(documentos.tabela().texto(linhaCom(documentos.tabela(), QStringLiteral("CHAVE_TABELA"), t("3")),
                  QStringLiteral("CHAVE_VENDA_COMP")),
        t("NF3"));

    const auto porLinha
        = [](const GiroItem& i) { return QStringLiteral("%1/%2/%3").arg(i.chave).arg(t(i.produto), t(i.qtde)); };
    const Decimal itens = anoTotal(anoSomaItens(porLinha, &GiroItem::comDesconto));
    for (TipoGiro tipo : { TipoGiro::Espelho, TipoGiro::Detalhada }) {
        f = filtroDoAno(tipo);
        f.TipoDocNFe = f.TipoDocNFCe = true;
        const DadosGiroDeVendas dados = carregar(f, tipo);
        EXPECT_EQ(dados.tabela().linhas(), anoSomaItens(porLinha, &GiroItem::comDesconto).size());
        EXPECT_EQ(dados.tabela().soma(
                      tipo == TipoGiro::Espelho ? QStringLiteral("VALOR_TOTAL") : QStringLiteral("VALORTOTAL")),
            itens);
        // Rows by (client and) document, and only the report's columns.
        const QStringList chaves = tipo == TipoGiro::Espelho
            ? QStringList { QStringLiteral("NUMERO") }
            : QStringList { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("CHAVE_TABELA") };
        const auto chaveDaLinha = [&](int linha) {
            QList<qint64> chave;
            for (const QString& coluna : chaves)
                chave << dados.tabela().valor(linha, coluna).toLongLong();
            return chave;
        };
        for (int i = 1; i < dados.tabela().linhas(); ++i)
            EXPECT_LE(chaveDaLinha(i - 1), chaveDaLinha(i)) << textoDoTipoGiro(tipo).toStdString() << " linha " << i;
        EXPECT_FALSE(dados.tabela().colunas().contains(QStringLiteral("ORDEM_ITEM")));
    }
}

// The detailed kind reads each column once and makes the copy, the discount, the non-negative net and the
// product's name itself: every cell equals what the database gives for them with its joins, its expressions
// and its order, NULLs and places included (a negative net, an item without gross total).
// The mirror and the detailed kinds fetch each column once and make the copies, the discount, the
// non-negative net and the names in memory: their rows are those of the statement with the database's joins
// and expressions, column by column, type, NULL and scale included.
TEST_F(ReconciliacaoGiro, EspelhoEDetalhadaIguaisAoComandoComJuncoesDoBanco)
{
    executarSql({ "UPDATE VEN_ITENS SET VALOR_TOTAL = NULL WHERE CHAVE_TABELA = 2" });
    QStringList chaves;
    for (const GiroDoc& g : kAnoDocs)
        if (anoIncluido(g))
            chaves << QString::number(g.chave);
    struct Caso {
        TipoGiro tipo;
        const char* chave;
        const char* comando;
    };
    const Caso casos[] {
        { TipoGiro::Detalhada, "CHAVE_TABELA",
            "SELECT VB.CHAVE_TABELA, VB.NR_PED_ORC_OS AS NUMERO, MAXVALUE(VB.VR_TOTAL_LIQUIDO, 0) AS "
            "VALORLIQUIDO, VB.DATA_EMISSAO AS DATA, VB.HORA, VB.CODIGO_VENDEDOR AS VENDEDOR, "
            "I.VALOR_TOTAL_COM_DESCONTO, P.NOME AS PRODUTO, I.QTDE, I.VALOR_TOTAL_COM_DESCONTO AS "
            "VALORTOTAL, I.VALOR_TOTAL, I.VALOR_TOTAL - I.VALOR_TOTAL_COM_DESCONTO AS DESCONTO, "
            "O.CLIENTE AS NOMECLIENTE, O.PESQUISA1, O.FONE1, VB.CODIGO_CLIENTE FROM VEN_BASIC VB "
            "JOIN VEN_ITENS I ON I.CHAVE_TABELA = VB.CHAVE_TABELA JOIN VEN_ORCA O ON O.CHAVE_TABELA = "
            "VB.CHAVE_TABELA JOIN PRODUTOS P ON P.CODIGO = I.CODIGO_PRODUTO JOIN CLIENTES C ON "
            "C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE WHERE VB.CHAVE_TABELA IN (%1) "
            "ORDER BY VB.CODIGO_CLIENTE, VB.CHAVE_TABELA, I.ORDEM" },
        { TipoGiro::Espelho, "NUMERO",
            "SELECT VB.CHAVE_TABELA AS NUMERO, MAXVALUE(VB.VR_TOTAL_LIQUIDO, 0) AS VALORLIQUIDO, "
            "VB.DATA_EMISSAO AS DATA, VB.HORA, VB.CODIGO_VENDEDOR AS VENDEDOR, I.VALOR_TOTAL_COM_DESCONTO, "
            "P.NOME AS NOME_PRODUTO, I.QTDE, I.VALOR_TOTAL_COM_DESCONTO AS VALOR_TOTAL, "
            "I.VALOR_TOTAL - I.VALOR_TOTAL_COM_DESCONTO AS DESCONTO, O.CLIENTE AS NOME_CLIENTE, O.PESQUISA1, "
            "F.NOME AS NOME_VENDEDOR "
            "FROM VEN_BASIC VB JOIN VEN_ITENS I ON I.CHAVE_TABELA = VB.CHAVE_TABELA JOIN VEN_ORCA O ON "
            "O.CHAVE_TABELA = VB.CHAVE_TABELA JOIN PRODUTOS P ON P.CODIGO = I.CODIGO_PRODUTO JOIN FUNCIONA F "
            "ON F.CODIGO = VB.CODIGO_VENDEDOR WHERE VB.CHAVE_TABELA IN (%1) ORDER BY VB.CHAVE_TABELA, I.ORDEM" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(textoDoTipoGiro(c.tipo).toStdString());
        QSqlQuery esperada = Executa_Select(QString::fromLatin1(c.comando).arg(chaves.join(QLatin1Char(','))));
        FiltroGiroDeVendas f = filtroDoAno(c.tipo);
        f.TipoDocNFe = f.TipoDocNFCe = true;
        const DadosGiroDeVendas dados = carregar(f, c.tipo);
        const TabelaGiro& tabela = dados.tabela();
        QStringList colunas;
        for (int j = 0; j < esperada.record().count(); ++j)
            colunas << esperada.record().fieldName(j).toUpper();
        EXPECT_EQ(tabela.colunas(), colunas + QStringList { QStringLiteral("VALOR_UNITARIO") });
        int linha = 0;
        bool comLiquidoNegativo = false;
        bool algumDescontoNulo = false;
        for (; linha < tabela.linhas() && esperada.next(); ++linha) {
            for (int j = 0; j < colunas.size(); ++j) {
                const QVariant esperado = esperada.value(j);
                const QVariant lido = tabela.valor(linha, colunas[j]);
                const std::string onde = colunas[j].toStdString() + " linha " + std::to_string(linha);
                EXPECT_EQ(lido.metaType(), esperado.metaType()) << onde;
                EXPECT_EQ(lido.isNull(), esperado.isNull()) << onde;
                EXPECT_EQ(lido, esperado) << onde;
                if (esperado.metaType() == QMetaType::fromType<Decimal>() && !esperado.isNull()) {
                    EXPECT_EQ(tabela.texto(linha, colunas[j]), esperado.value<Decimal>().toString()) << onde;
                }
                algumDescontoNulo |= colunas[j] == QLatin1String("DESCONTO") && lido.isNull();
            }
            comLiquidoNegativo |= tabela.valor(linha, t(c.chave)).toInt() == 7; // its net is -5
        }
        EXPECT_FALSE(esperada.next()) << "linhas a menos que o banco";
        EXPECT_EQ(linha, tabela.linhas());
        EXPECT_TRUE(comLiquidoNegativo && algumDescontoNulo);
    }
}

// The line kinds take their names from the registers as the database's "=" matches the keys: an item code
// stored with trailing spaces still finds its product, also within a product range; as the inner joins did,
// a line of no product is dropped, the mirror keeps only lines of a registered seller, the detailed one of
// a registered client.
TEST_F(ReconciliacaoGiro, EspelhoEDetalhadaAchamOsNomesComoOBancoCompara)
{
    gravarDocumentos({ { 12, "PED", 1, 102, 12, "2023-02-01", "Q", "2023-02-01", "N", "N", "01", "8", "0", "0" },
                         { 13, "PED", 1, 103, 99, "2023-02-02", "Q", "2023-02-02", "N", "N", "01", "9", "0", "0" },
                         { 14, "PED", 1, 102, 12, "2023-02-03", "Q", "2023-02-03", "N", "N", "01", "7", "0", "0" } },
        { { 12, "P3  ", "2", "8", "8", "1" }, { 13, "P1", "1", "9", "9", "10" }, { 12, "P1", "1", "5", "5", "1" },
            { 14, "P1", "1", "7", "7", "1" } },
        {});
    executarSql({ "UPDATE VEN_ITENS SET CODIGO_PRODUTO = NULL WHERE CHAVE_TABELA = 12 AND QTDE = 1",
        "UPDATE VEN_BASIC SET CODIGO_CLIENTE = NULL WHERE CHAVE_TABELA = 14" });
    struct Caso {
        TipoGiro tipo;
        const char* chave;
        const char* produto;
        const char* cliente;
        bool comVendedorSemCadastro;
        bool semCliente;
    };
    for (const Caso& c : { Caso { TipoGiro::Espelho, "NUMERO", "NOME_PRODUTO", "NOME_CLIENTE", false, true },
             Caso { TipoGiro::Detalhada, "CHAVE_TABELA", "PRODUTO", "NOMECLIENTE", true, false } }) {
        SCOPED_TRACE(textoDoTipoGiro(c.tipo).toStdString());
        FiltroGiroDeVendas f = filtroDoAno(c.tipo);
        const DadosGiroDeVendas todos = carregar(f, c.tipo);
        const TabelaGiro& tabela = todos.tabela();
        const int espacos = linhaCom(tabela, t(c.chave), t("12"));
        ASSERT_GE(espacos, 0);
        EXPECT_EQ(tabela.valor(espacos, t(c.produto)), QVariant(t("PREGO")));
        EXPECT_EQ(tabela.valor(espacos, t(c.cliente)), QVariant(t("CLIENTE 102")));
        EXPECT_EQ(tabela.valor(espacos, t("PESQUISA1")), QVariant(t("X")));
        const int primeira = linhaCom(tabela, t(c.chave), t("1"));
        ASSERT_GE(primeira, 0);
        EXPECT_EQ(tabela.valor(primeira, t(c.produto)), QVariant(t("PARAFUSO")));
        if (c.tipo == TipoGiro::Espelho) {
            EXPECT_EQ(tabela.valor(espacos, t("NOME_VENDEDOR")), QVariant(t("BRUNO")));
            EXPECT_EQ(tabela.valor(primeira, t("NOME_VENDEDOR")), QVariant(t("ANA")));
        } else {
            EXPECT_EQ(tabela.valor(espacos, t("FONE1")), QVariant(QMetaType(QMetaType::QString)));
        }
        EXPECT_EQ(linhaCom(tabela, t(c.chave), t("13")) >= 0, c.comVendedorSemCadastro);
        EXPECT_EQ(linhaCom(tabela, t(c.chave), t("14")) >= 0, c.semCliente);
        int linhasDo12 = 0;
        for (int i = 0; i < tabela.linhas(); ++i)
            linhasDo12 += tabela.texto(i, t(c.chave)) == t("12");
        EXPECT_EQ(linhasDo12, 1) << "a linha sem produto fica de fora";

        f.ProdutoIni = f.ProdutoFim = t("P3");
        const DadosGiroDeVendas soP3 = carregar(f, c.tipo);
        ASSERT_EQ(soP3.tabela().linhas(), 1);
        EXPECT_EQ(soP3.tabela().valor(0, t(c.produto)), QVariant(t("PREGO")));
        EXPECT_EQ(soP3.tabela().decimal(0, t("QTDE")), d("2"));
    }
}

// Both kinds keep only the lines of a document with its client columns (VEN_ORCA), as an inner join does:
// the mirror reads them apart and joins them in memory, by the key range of the documents, or by their
// keys when the range is wide and sparse (document 900 makes it so).
TEST_F(ReconciliacaoGiro, EspelhoEDetalhadaSoComDocumentoDeVenOrca)
{
    gravarDocumentos({ { 15, "PED", 1, 101, 5, "2023-02-01", "Q", "2023-02-01", "N", "N", "01", "8", "0", "0" } },
        { { 15, "P1", "1", "8", "8", "1" } }, {});
    executarSql({ "DELETE FROM VEN_ORCA WHERE CHAVE_TABELA = 15" });
    struct Caso {
        TipoGiro tipo;
        const char* chave;
        const char* cliente;
    };
    for (const Caso& c : { Caso { TipoGiro::Espelho, "NUMERO", "NOME_CLIENTE" },
             Caso { TipoGiro::Detalhada, "CHAVE_TABELA", "NOMECLIENTE" } }) {
        SCOPED_TRACE(textoDoTipoGiro(c.tipo).toStdString());
        const DadosGiroDeVendas porFaixa = carregar(filtroDoAno(c.tipo), c.tipo);
        EXPECT_LT(linhaCom(porFaixa.tabela(), t(c.chave), t("15")), 0);
        const int primeira = linhaCom(porFaixa.tabela(), t(c.chave), t("1"));
        ASSERT_GE(primeira, 0);
        EXPECT_EQ(porFaixa.tabela().valor(primeira, t(c.cliente)), QVariant(t("CLIENTE 101")));

        gravarDocumentos({ { 900, "PED", 1, 103, 12, "2023-12-20", "Q", "2023-12-20", "N", "N", "01", "4", "0", "0" } },
            { { 900, "P2", "1", "4", "4", "1" } }, {});
        executarSql({ "UPDATE VEN_ORCA SET FONE1 = '5551', PESQUISA1 = 'Y' WHERE CHAVE_TABELA = 900" });
        const DadosGiroDeVendas porChaves = carregar(filtroDoAno(c.tipo), c.tipo);
        EXPECT_EQ(porChaves.tabela().linhas(), porFaixa.tabela().linhas() + 1);
        EXPECT_EQ(porChaves.tabela().colunas(), porFaixa.tabela().colunas());
        EXPECT_LT(linhaCom(porChaves.tabela(), t(c.chave), t("15")), 0);
        const int nova = linhaCom(porChaves.tabela(), t(c.chave), t("900"));
        ASSERT_GE(nova, 0);
        EXPECT_EQ(porChaves.tabela().valor(nova, t(c.cliente)), QVariant(t("CLIENTE 103")));
        EXPECT_EQ(porChaves.tabela().valor(nova, t("PESQUISA1")), QVariant(t("Y")));
        if (c.tipo == TipoGiro::Detalhada) {
            EXPECT_EQ(porChaves.tabela().valor(nova, t("FONE1")), QVariant(t("5551")));
        }
        executarSql({ "DELETE FROM VEN_ITENS WHERE CHAVE_TABELA = 900", "DELETE FROM VEN_ORCA WHERE CHAVE_TABELA = 900",
            "DELETE FROM VEN_BASIC WHERE CHAVE_TABELA = 900" });
    }
}

TEST_F(ReconciliacaoGiro, RankingRateiaOFreteEOrdenaPeloValor)
{
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::CliRank);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    const DadosGiroDeVendas dados = carregar(f, TipoGiro::CliRank);
    const auto porCliente
        = [](const GiroItem& i) { return QStringLiteral("%1").arg(anoDoc(i.chave).cliente, 4, 10, QLatin1Char('0')); };
    esperarPorChave(dados.tabela(), QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("VR_TOTAL_LIQUIDO"),
        anoSomaItens(porCliente, &GiroItem::comDesconto));
    EXPECT_EQ(dados.indiceRanking(), QStringLiteral("VALOR_DESC"));
    EXPECT_EQ(dados.tabela().texto(0, QStringLiteral("CODIGO_CLIENTE")), t("0103")); // 205,00 is the largest
    // Order 1's freight of 10,00 split over its two lines, both of client 101; order 2's 5,00 to client 102.
    EXPECT_EQ(dados.tabela().decimal(
                  linhaCom(dados.tabela(), QStringLiteral("CODIGO_CLIENTE"), t("0101")), QStringLiteral("VR_FRETE")),
        d("10"));
    EXPECT_EQ(dados.tabela().soma(QStringLiteral("VR_FRETE")), d("15"));

    // A freight its lines do not divide evenly: the shares summed per document, or line by line (a product
    // range), give the whole freight back.
    gravar(QStringLiteral("UPDATE VEN_BASIC SET FRETE = 10.01 WHERE CHAVE_TABELA = 1"), {});
    FiltroGiroDeVendas todosOsProdutos = f;
    todosOsProdutos.ProdutoIni = t("0");
    todosOsProdutos.ProdutoFim = t("ZZZZZZ");
    for (const FiltroGiroDeVendas& filtro : { f, todosOsProdutos }) {
        const DadosGiroDeVendas rateio = carregar(filtro, TipoGiro::CliRank);
        EXPECT_EQ(rateio.tabela().decimal(linhaCom(rateio.tabela(), QStringLiteral("CODIGO_CLIENTE"), t("0101")),
                      QStringLiteral("VR_FRETE")),
            d("10.01"));
    }
}

TEST_F(ReconciliacaoGiro, RankingEVendedorPorGrupoDeClienteOuDeProduto)
{
    // Client group 10 (ATACADO) is client 101 alone; product group 11 (TINTAS) is P2 alone.
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::CliRank);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    f.GrupoCliIni = f.GrupoCliFim = t("10");
    const auto doCliente101 = [](const GiroItem& i) { return anoDoc(i.chave).cliente == 101 ? t("0101") : t("-"); };
    QHash<QString, Decimal> esperado = anoSomaItens(doCliente101, &GiroItem::comDesconto);
    esperado.remove(t("-"));
    esperarPorChave(carregar(f, TipoGiro::CliRank).tabela(), QStringLiteral("CODIGO_CLIENTE"),
        QStringLiteral("VR_TOTAL_LIQUIDO"), esperado);

    f = filtroDoAno(TipoGiro::CliRank);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    f.GrupoIni = f.GrupoFim = t("11");
    QHash<QString, Decimal> tintas;
    for (const GiroItem& i : kAnoItens)
        if (t(i.produto) == t("P2") && anoIncluido(anoDoc(i.chave)))
            tintas[QStringLiteral("%1").arg(anoDoc(i.chave).cliente, 4, 10, QLatin1Char('0'))] += d(i.comDesconto);
    const DadosGiroDeVendas rankingTintas = carregar(f, TipoGiro::CliRank);
    esperarPorChave(
        rankingTintas.tabela(), QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("VR_TOTAL_LIQUIDO"), tintas);
    // Order 1's freight of 10,00 is over both its lines: the one line of P2 takes half.
    EXPECT_EQ(
        rankingTintas.tabela().decimal(
            linhaCom(rankingTintas.tabela(), QStringLiteral("CODIGO_CLIENTE"), t("0101")), QStringLiteral("VR_FRETE")),
        d("5"));

    f = filtroDoAno(TipoGiro::Vendedor);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    f.GrupoCliIni = f.GrupoCliFim = t("10");
    Decimal planos101;
    for (const GiroPlano& p : kAnoPlanos)
        if (anoDoc(p.chave).cliente == 101 && (anoIncluido(anoDoc(p.chave)) || p.chave == 8 || p.chave == 9))
            planos101 += d(p.valor) - (p.plano == 1 ? d(anoDoc(p.chave).troco) : Decimal()); // cash less the change
    EXPECT_EQ(carregar(f, TipoGiro::Vendedor).tabela().soma(QStringLiteral("VALORLIQUIDO")), planos101);

    // Plans: the group's documents are client 101's.
    f = filtroDoAno(TipoGiro::Plano);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    FiltroGiroDeVendas cliente101 = f;
    cliente101.ClienteIni = cliente101.ClienteFim = t("101");
    f.GrupoCliIni = f.GrupoCliFim = t("10");
    const Decimal doCliente = carregar(cliente101, TipoGiro::Plano).tabela().soma(QStringLiteral("VALOR_VENDA"));
    EXPECT_GT(doCliente, Decimal());
    EXPECT_EQ(carregar(f, TipoGiro::Plano).tabela().soma(QStringLiteral("VALOR_VENDA")), doCliente);
}

TEST_F(ReconciliacaoGiro, PlanoDesontaOTrocoDoDinheiroEVendedorSomaAsNFSeValidas)
{
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Plano);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    const DadosGiroDeVendas planos = carregar(f, TipoGiro::Plano);
    // A VISTA: 120 - 20 of change + 30; the credit card 45; the bank slip 200.
    esperarPorChave(planos.tabela(), QStringLiteral("CODIGO_PLANO"), QStringLiteral("VALOR_VENDA"),
        { { t("1"), d("130") }, { t("4"), d("45") }, { t("8"), d("200") } });

    f = filtroDoAno(TipoGiro::Vendedor);
    f.TipoDocNFe = f.TipoDocNFCe = true;
    const DadosGiroDeVendas vendedores = carregar(f, TipoGiro::Vendedor);
    QHash<QString, Decimal> esperado;
    for (const GiroPlano& p : kAnoPlanos) {
        const GiroDoc& g = anoDoc(p.chave);
        // The authorised and the pending NFS-e count; the cancelled one does not. The cash plan (1) without the change.
        if (anoIncluido(g) || g.chave == 8 || g.chave == 9)
            esperado[QStringLiteral("%1/%2").arg(g.vendedor).arg(p.plano)]
                += d(p.valor) - (p.plano == 1 ? d(g.troco) : Decimal());
    }
    const TabelaGiro& tab = vendedores.tabela();
    EXPECT_EQ(tab.linhas(), esperado.size());
    for (int i = 0; i < tab.linhas(); ++i)
        EXPECT_EQ(tab.decimal(i, QStringLiteral("VALORLIQUIDO")),
            esperado.value(tab.texto(i, QStringLiteral("CODFUNCIONA")) + QLatin1Char('/')
                + tab.texto(i, QStringLiteral("CODPLANO"))));
    // Commissions: order 1 (its 100,00 paid with 120,00) by its group item and the seller's 2 % on the rest (3,80)
    // plus the NFS-e of 300,00 at 2 %; the slip at 1 %; order 2 by its group item plus the pending NFS-e at 3 %.
    const QHash<QString, Decimal> comissoes { { t("5/1"), d("9.80") }, { t("5/8"), d("2") }, { t("12/4"), d("5.25") },
        { t("12/1"), d("1.5") } };
    for (int i = 0; i < tab.linhas(); ++i) {
        const QString chave
            = tab.texto(i, QStringLiteral("CODFUNCIONA")) + QLatin1Char('/') + tab.texto(i, QStringLiteral("CODPLANO"));
        EXPECT_EQ(tab.decimal(i, QStringLiteral("COMISSAO")), comissoes.value(chave)) << chave.toStdString();
    }
    EXPECT_EQ(tab.decimal(linhaCom(tab, QStringLiteral("CODPLANO"), t("8")), QStringLiteral("ALIQ_COMIS")), d("1"));
    EXPECT_EQ(vendedores.freteVendedores(), d("15"));
    EXPECT_EQ(vendedores.freteDoRodapeVendedor(t("12")), t("5,00"));
}

// An order and its NFC-e, a service order and its NFS-e are one sale each, whatever types are ticked; a note of its
// own is a sale of its own.
TEST_F(ReconciliacaoGiro, CadaVendaUmaVezComVariosTiposMarcados)
{
    gravarDocumentos(
        {
            { 41, "PED", 1, 101, 5, "2024-03-01", "Q", "2024-03-01", "N", "N", "01", "100", "0", "0" },
            { 42, "NFC", 1, 101, 5, "2024-03-01", "Q", "2024-03-01", "N", "N", "01", "100", "0", "0" },
            { 43, "OS", 1, 102, 5, "2024-03-02", "Q", "2024-03-02", "N", "N", "01", "100", "0", "0" },
            { 44, "NFS", 1, 102, 5, "2024-03-02", "Q", "2024-03-02", "N", "N", "01", "100", "0", "0" },
            { 45, "NFC", 1, 103, 5, "2024-03-03", "Q", "2024-03-03", "N", "N", "01", "50", "0", "0" },
        },
        { { 41, "P1", "1", "100", "100", "10" }, { 42, "P1", "1", "100", "100", "10" },
            { 45, "P3", "1", "50", "50", "1" } },
        { { 41, 1, "100" }, { 42, 1, "100" }, { 43, 1, "100" }, { 44, 1, "100" }, { 45, 1, "50" } });
    executarSql({ "UPDATE VEN_BASIC SET ORIGEM_DOC = 'PED1-41', ORIGEM_TIPO_DOC = 'PED' WHERE CHAVE_TABELA = 42",
        "UPDATE VEN_BASIC SET ORIGEM_DOC = 'OS1-43', ORIGEM_TIPO_DOC = 'OS' WHERE CHAVE_TABELA = 44",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, STATUS_T1C44, FILIAL_T1C45) VALUES "
        "(44, '2024-03-02', 7, 'A', 1)" });
    // The sales of March, read apart: orders and service orders, and the notes not made from one.
    const QString vendas = QStringLiteral(" FROM VEN_BASIC B WHERE B.DATA_EMISSAO BETWEEN '2024-03-01' AND "
                                          "'2024-03-31' AND (B.TIPO_DOC IN ('PED', 'OS') OR B.ORIGEM_DOC IS NULL)");
    const Decimal planos = decimalDoValor(valorSql(QStringLiteral("SELECT SUM(P.VR_LIQ_PECAS + P.VR_LIQ_SERV) FROM "
                                                                  "VEN_PLANO P WHERE P.CHAVE_TABELA IN (SELECT "
                                                                  "B.CHAVE_TABELA")
        + vendas + QLatin1Char(')')));
    EXPECT_EQ(planos, d("250"));
    const auto doMes = [](TipoGiro tipo) {
        FiltroGiroDeVendas f = filtroGiroInicial(tipo, 1, t("MATRIZ"));
        f.DataIni = QStringLiteral("01/03/2024");
        f.DataFim = QStringLiteral("31/03/2024");
        f.TipoDocVendas = f.TipoDocNFCe = f.TipoDocNFSe = true;
        return f;
    };
    EXPECT_EQ(
        carregar(doMes(TipoGiro::Vendedor), TipoGiro::Vendedor).tabela().soma(QStringLiteral("VALORLIQUIDO")), planos);
    const TabelaGiro documentos = carregar(doMes(TipoGiro::Documento), TipoGiro::Documento).tabela();
    EXPECT_EQ(linhaCom(documentos, QStringLiteral("CHAVE_TABELA"), t("42")), -1);
    EXPECT_EQ(linhaCom(documentos, QStringLiteral("CHAVE_TABELA"), t("44")), -1);
    EXPECT_EQ(documentos.soma(QStringLiteral("VR_TOTAL_LIQUIDO")), d("250"));
}

// The seller kind as the screen opens it ("Vendas" and "NFS-e"): a cash sale of 78,96 paid with 80,00 counts 78,96,
// and a service order of 100,00 billed by its NFS-e counts once; the commission is on the same sums.
TEST_F(ReconciliacaoGiro, VendedorSemOTrocoECadaServicoUmaVez)
{
    gravarDocumentos(
        {
            { 51, "PED", 1, 101, 5, "2024-04-01", "Q", "2024-04-01", "N", "N", "01", "78.96", "0", "1.04" },
            { 52, "OS", 1, 102, 5, "2024-04-02", "F", nullptr, "N", "N", "01", "100", "0", "0" },
            { 53, "NFS", 1, 102, 5, "2024-04-02", "Q", "2024-04-02", "N", "N", "01", "100", "0", "0" },
        },
        { { 51, "P1", "1", "78.96", "78.96", "10" } }, { { 51, 1, "80" }, { 52, 1, "100" }, { 53, 1, "100" } });
    executarSql({ "UPDATE VEN_BASIC SET ORIGEM_DOC = 'OS1-52', ORIGEM_TIPO_DOC = 'OS' WHERE CHAVE_TABELA = 53",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, STATUS_T1C44, FILIAL_T1C45) VALUES "
        "(53, '2024-04-02', 8, 'A', 1)" });
    // Read apart: the lines of each sale once (the NFS-e of a service order is the order's), less the change.
    const Decimal vendas = decimalDoValor(valorSql(QStringLiteral(
        "SELECT SUM(P.VR_LIQ_PECAS + P.VR_LIQ_SERV) - (SELECT SUM(B.TROCO) FROM VEN_BASIC B WHERE B.CHAVE_TABELA "
        "BETWEEN 51 AND 53) FROM VEN_PLANO P JOIN VEN_BASIC B ON B.CHAVE_TABELA = P.CHAVE_TABELA WHERE "
        "B.CHAVE_TABELA BETWEEN 51 AND 53 AND B.ORIGEM_DOC IS NULL")));
    EXPECT_EQ(vendas, d("178.96"));
    FiltroGiroDeVendas f = filtroGiroInicial(TipoGiro::Vendedor, 1, t("MATRIZ"));
    ASSERT_TRUE(f.TipoDocVendas && f.TipoDocNFSe);
    f.DataIni = QStringLiteral("01/04/2024");
    f.DataFim = QStringLiteral("30/04/2024");
    const TabelaGiro tabela = carregar(f, TipoGiro::Vendedor).tabela();
    EXPECT_EQ(tabela.soma(QStringLiteral("VALORLIQUIDO")), vendas);
    // 5 % of the paint's group on 78,96 and the seller's 2 % on the service order's 100,00.
    EXPECT_EQ(tabela.soma(QStringLiteral("COMISSAO")), d("5.95"));
}

// The change handed back leaves the sale once, whatever kind adds it up: by plan (a sale paid in two cash plans, not
// once per plan), by seller and in the documents' commission (2 % of the seller on plans 1 and 9).
TEST_F(ReconciliacaoGiro, TrocoSaiUmaVezDaVendaEmCadaTipo)
{
    executarSql({ "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (9, 'DINHEIRO DO CAIXA 2', 'DINHEIRO')",
        "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO, DESCONTO_MAXIMO_DE, "
        "DESCONTO_MAXIMO_ATE) VALUES (5, 9, 1, 2, 0, 100)" });
    const struct {
        const char* nome;
        GiroDoc venda;
        std::vector<GiroPlano> planos;
        const char* comissao;
    } kCasos[] = {
        { "dinheiro com troco",
            { 81, "PED", 1, 101, 5, "2024-07-01", "Q", "2024-07-01", "N", "N", "01", "78.96", "0", "1.04" },
            { { 81, 1, "80" } }, "1.58" },
        { "dois planos de dinheiro",
            { 82, "PED", 1, 101, 5, "2024-07-02", "Q", "2024-07-02", "N", "N", "01", "100", "0", "10" },
            { { 82, 1, "60" }, { 82, 9, "50" } }, "2.00" },
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        gravarDocumentos(
            { c.venda }, { { c.venda.chave, "P3", "1", c.venda.liquido, c.venda.liquido, "1" } }, c.planos);
        // Read apart: what the sale's lines took less the change once.
        const Decimal vendido = decimalDoValor(valorSql(QStringLiteral(
            "SELECT SUM(P.VR_LIQ_PECAS + P.VR_LIQ_SERV) - MAX(B.TROCO) FROM VEN_PLANO P JOIN VEN_BASIC B ON "
            "B.CHAVE_TABELA = P.CHAVE_TABELA WHERE B.CHAVE_TABELA = %1")
                                                            .arg(c.venda.chave)));
        EXPECT_EQ(vendido, d(c.venda.liquido));
        const auto doDia = [&](TipoGiro tipo) {
            FiltroGiroDeVendas f = filtroGiroInicial(tipo, 1, t("MATRIZ"));
            f.DataIni = f.DataFim = QDate::fromString(QString::fromLatin1(c.venda.emissao), Qt::ISODate)
                                        .toString(QStringLiteral("dd/MM/yyyy"));
            return f;
        };
        EXPECT_EQ(
            carregar(doDia(TipoGiro::Plano), TipoGiro::Plano).tabela().soma(QStringLiteral("VALOR_VENDA")).toString(2),
            vendido.toString(2));
        EXPECT_EQ(carregar(doDia(TipoGiro::Vendedor), TipoGiro::Vendedor)
                      .tabela()
                      .soma(QStringLiteral("VALORLIQUIDO"))
                      .toString(2),
            vendido.toString(2));
        EXPECT_EQ(carregar(doDia(TipoGiro::Documento), TipoGiro::Documento)
                      .tabela()
                      .soma(QStringLiteral("VALOR_COMISSAO"))
                      .toString(2),
            QString::fromLatin1(c.comissao));
    }
}

// A service order of services only is a sale by document and by payment plan as much as an order of goods.
TEST_F(ReconciliacaoGiro, DocumentoEPlanoComAOrdemDeServicosSo)
{
    gravarDocumentos(
        {
            { 61, "PED", 1, 101, 5, "2024-05-02", "Q", "2024-05-02", "N", "N", "01", "100", "0", "0" },
            { 62, "OS", 1, 102, 5, "2024-05-03", "F", nullptr, "N", "N", "01", "300", "0", "0" },
        },
        { { 61, "P1", "1", "100", "100", "10" } }, { { 61, 1, "100" } });
    executarSql(
        { "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, CODIGO_SERVICO, QTDE, VALOR_UNITARIO) VALUES (62, 1, 1, 1, "
          "300)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (62, 1, 4, 0, "
            "300)" });
    const QString doMes
        = QStringLiteral(" FROM VEN_BASIC B WHERE B.DATA_EMISSAO BETWEEN '2024-05-01' AND '2024-05-31'");
    const Decimal liquidos = decimalDoValor(valorSql(QStringLiteral("SELECT SUM(B.VR_TOTAL_LIQUIDO)") + doMes));
    const Decimal planos = decimalDoValor(valorSql(QStringLiteral("SELECT SUM(P.VR_LIQ_PECAS + P.VR_LIQ_SERV) FROM "
                                                                  "VEN_PLANO P WHERE P.CHAVE_TABELA IN (SELECT "
                                                                  "B.CHAVE_TABELA")
        + doMes + QLatin1Char(')')));
    EXPECT_EQ(liquidos, d("400"));
    EXPECT_EQ(planos, d("400"));
    const auto filtro = [](TipoGiro tipo) {
        FiltroGiroDeVendas f = filtroGiroInicial(tipo, 1, t("MATRIZ"));
        f.DataIni = QStringLiteral("01/05/2024");
        f.DataFim = QStringLiteral("31/05/2024");
        return f;
    };
    EXPECT_EQ(
        carregar(filtro(TipoGiro::Documento), TipoGiro::Documento).tabela().soma(QStringLiteral("VR_TOTAL_LIQUIDO")),
        liquidos);
    EXPECT_EQ(carregar(filtro(TipoGiro::Plano), TipoGiro::Plano).tabela().soma(QStringLiteral("VALOR_VENDA")), planos);
    // A product range keeps the documents with such a line only.
    FiltroGiroDeVendas f = filtro(TipoGiro::Documento);
    f.ProdutoIni = f.ProdutoFim = t("P1");
    EXPECT_EQ(carregar(f, TipoGiro::Documento).tabela().soma(QStringLiteral("VR_TOTAL_LIQUIDO")), d("100"));
}

TEST_F(ReconciliacaoGiro, NFSePorStatusEBaixoCustoSomaOsPrecosUnitarios)
{
    FiltroGiroDeVendas f = filtroGiroInicial(TipoGiro::NFSe, 1, t("MATRIZ"));
    f.NFSeDataIni = QStringLiteral("01/01/2023");
    f.NFSeDataFim = QStringLiteral("31/12/2023");
    const DadosGiroDeVendas nfse = carregar(f, TipoGiro::NFSe);
    ASSERT_EQ(nfse.tabela().linhas(), 2);
    // The service text, read apart from the sorted rows, in its place and on its own note's row.
    EXPECT_EQ(nfse.tabela().colunas(),
        t("CHAVE_TABELA DT_EMI NR_NF VENDEDOR CLIENTE STATUS SERV_DESC VALOR_SERV VALOR_DESC VALOR_RET VALOR_NF")
            .split(QLatin1Char(' ')));
    EXPECT_EQ(nfse.tabela().texto(0, QStringLiteral("SERV_DESC")), t("LIMPEZA DE PISO"));
    EXPECT_EQ(nfse.tabela().texto(1, QStringLiteral("SERV_DESC")), t("PINTURA"));
    EXPECT_EQ(nfse.tabela().soma(QStringLiteral("VALOR_NF")), d("385"));
    EXPECT_EQ(nfse.tabela().texto(1, QStringLiteral("STATUS")).trimmed(), t("PENDENTE"));
    EXPECT_EQ(nfse.tabela().decimal(0, QStringLiteral("VALOR_DESC")), d("15"));

    f = filtroDoAno(TipoGiro::VenBxCusto);
    const DadosGiroDeVendas bx = carregar(f, TipoGiro::VenBxCusto);
    ASSERT_EQ(bx.tabela().linhas(), 1);
    // The paint sold at 30,00 (order 1) and 5,00 (order 7) against its cost of 50,00, summed line by line.
    EXPECT_EQ(bx.tabela().decimal(0, QStringLiteral("QUANTIDADE")), d("2"));
    EXPECT_EQ(bx.tabela().decimal(0, QStringLiteral("PR_VENDIDO_UNIT")), d("35"));
    EXPECT_EQ(bx.tabela().decimal(0, QStringLiteral("PR_CUSTO_UNIT")), d("100"));
    EXPECT_EQ(bx.tabela().decimal(0, QStringLiteral("VALOR_DIFERENCA")), d("65"));
}

TEST_F(ReconciliacaoGiro, NadaEncontradoAvisaSemAuditoriaEPeriodoVazioNaoConsulta)
{
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Grupo);
    f.DataIni = f.DataFim = QStringLiteral("01/01/2021");
    const int auditoria = valorSql(QStringLiteral("SELECT COUNT(*) FROM AUDITOR")).toInt();
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(DadosGiroDeVendas(f, TipoGiro::Grupo).AtualizaGiroVenda());
    EXPECT_TRUE(mensagens().exibiu(t("Nenhum registro foi encontrado.")));
    f.DataFim = QStringLiteral("  /  /    ");
    EXPECT_FALSE(DadosGiroDeVendas(f, TipoGiro::Grupo).AtualizaGiroVenda());
    EXPECT_TRUE(mensagens().exibiu(t("Preencha corretamente a data inicial")));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM AUDITOR")).toInt(), auditoria);
}

// A month's turnover of every kind, as the screen opens it for the branch, reads the month's documents by their date
// and reaches the rest by key: no statement walks the branch's index (every document of the history is of the
// branch) nor scans a table of the history; the registers it lists whole are small or the kind's own.
TEST_F(ReconciliacaoGiro, MesDeCadaTipoLidoPelasDatasSemPassarOHistorico)
{
    for (const TipoGiro tipo : { TipoGiro::Produto, TipoGiro::Documento, TipoGiro::Vendedor, TipoGiro::Detalhada,
             TipoGiro::Plano, TipoGiro::Fornecedor, TipoGiro::Grupo, TipoGiro::GrupoCli, TipoGiro::SubGrupo,
             TipoGiro::Espelho, TipoGiro::VenBxCusto, TipoGiro::NFSe, TipoGiro::CliRank }) {
        FiltroGiroDeVendas f = filtroGiroInicial(tipo, 1, t("MATRIZ"));
        f.DataIni = QStringLiteral("01/03/2023");
        f.DataFim = QStringLiteral("31/03/2023");
        mensagens().responder({ RespOK, RespOK });
        DadosGiroDeVendas(f, tipo).AtualizaGiroVenda();
        mensagens().limpar();
    }
    // Read whole: the registers of products and clients (the detailed kinds name their lines from them), the small
    // tables of sellers, plans and commission groups, and the returns (no index by sale).
    EXPECT_EQ(planosQueLeemOHistorico(planosDaConexao(),
                  { QStringLiteral("PRODUTOS"), QStringLiteral("CLIENTES"), QStringLiteral("FUNCIONA"),
                      QStringLiteral("PLANOS_PG"), QStringLiteral("GR_COMISSAO"), QStringLiteral("DATABASE"),
                      QStringLiteral("TROCA_PEDIDO") }),
        QStringList());
}

} // namespace
} // namespace pellurix::teste
