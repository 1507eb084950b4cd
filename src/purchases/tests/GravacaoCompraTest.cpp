#include "purchases/GravacaoCompra.h"

#include "platform/Relogio.h"
#include "purchases/CargaCompra.h"
#include "purchases/ChecagemCompra.h"
#include "purchases/CompraGuardada.h"
#include "purchases/tests/ComprasTeste.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Custos.h"
#include "stock/Inventario.h"
#include "testsupport/OutraConexao.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::compras {
namespace {

// Rows and texts compared as one text, so a failure shows them readably.
std::string gravacaoTexto(const QStringList& linhas)
{
    return linhas.join(QStringLiteral("\n")).toStdString();
}

// Products with stock in branches 1 and 2, a product made of a sub-product, and a sub-product bought alone.
class GravacaoCompra : public ComprasBanco {
protected:
    void SetUp() override
    {
        ComprasBanco::SetUp();
        executarSql({
            "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'LOJA DOIS', 'LOJA2', 'S')",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 10, ESTOQUE_ATUAL_FILIAL2 = 4, PCO_VENDA = 50 "
            "WHERE CODIGO = 'CAF'",
            "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('EMB', 'EMBALAGEM', 50)",
            "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('FIO', 'FIO', 5)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PCO_CUSTO, "
            "ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2) VALUES ('KIT', 'KIT', 'KIT PRESENTE', 'UN', '09012100', 20, "
            "3, 0)",
            "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('KIT', 'EMB', "
            "2)",
        });
    }

    static QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromLatin1(sql)).toString(); }
    static Decimal numero(const char* sql) { return decimalDoValor(Consulta_Valor_SQL(QString::fromLatin1(sql))); }

    // Every row of the query, its fields as the system reads them, joined by "|".
    static QStringList linhas(const QString& sql)
    {
        QSqlQuery q = Executa_Select(sql);
        QStringList r;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << textoDoCampo(q, i);
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }

    static QString estoques()
    {
        return linhas(QStringLiteral("SELECT CODIGO, ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2 FROM PRODUTOS WHERE "
                                     "CODIGO IN ('CAF', 'KIT', 'ACU') ORDER BY CODIGO"))
                   .join(QLatin1Char(';'))
            + QLatin1Char(';')
            + linhas(QStringLiteral("SELECT CODIGO, ESTOQUE_ATUAL_FILIAL1 FROM SUB_PRODUTO WHERE CODIGO IN ('EMB', "
                                    "'FIO') ORDER BY CODIGO"))
                  .join(QLatin1Char(';'));
    }

    // Coffee, the kit and the thread, paid by one payable.
    static DocumentoCompra compraTresLinhas()
    {
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.itens[0].qtde = Decimal(3);
        d.itens[0].valorUnitario = Decimal(8);
        d.itens[0].custoUnitario = Decimal(8);
        d.itens[0].precoVenda[0] = Decimal(16);
        d.itens[0].precoVenda[1] = Decimal(15);
        ItemCompra kit = linha(QStringLiteral("KIT"), Decimal(2), Decimal(20));
        d.itens.append(kit);
        ItemCompra fio = linha(QStringLiteral("FIO"), Decimal(4), Decimal(1));
        fio.tipoItem = QStringLiteral("S");
        d.itens.append(fio);
        d.cabecalho.totais.produtos = Decimal(68);
        d.cabecalho.totais.totalNF = Decimal(68);
        d.duplicatas.append({ QStringLiteral("1"), QStringLiteral("1234/01"), Decimal(68), QDate(2024, 3, 10),
            QDate(2024, 4, 9), QStringLiteral("ATACADO BOM PRECO") });
        return d;
    }

    qint64 gravar(DocumentoCompra d, const SituacaoGravacao& s = {}, int precos = RespNao)
    {
        const bool nf = d.cabecalho.tipoRegistro == kTipoCompra;
        mensagens().responder(RespSim); // confirm
        if (nf)
            mensagens().responder(precos);
        const ResultadoGravacao r = Grava_Compra(d, s);
        EXPECT_TRUE(r.gravado) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        return r.chave;
    }

    static SituacaoGravacao edicao(qint64 chave) { return { EstadoTela::Edicao, chave }; }
};

// A purchase of three lines: the header, the lines with the stock around them, the payable, the stock of the
// product, of the kit's component (out as the kit comes in) and of the sub-product, and the audit lines.
TEST_F(GravacaoCompra, CompraDeTresLinhasGravaTudo)
{
    const qint64 chave = gravar(compraTresLinhas());
    ASSERT_GT(chave, 0);
    EXPECT_EQ(gravacaoTexto(linhas(
                  QStringLiteral("SELECT DATA, TIPO_DOC, NUMERO_DOC, NATUREZA_OP, TIPO_PGTO, VR_TOTAL_PRODUTOS, "
                                 "VALOR_TOTAL_NF, FECHADO, CODIGO_FORNECEDOR, FILIAL, FILIAL_ESTOQUE, CHAVE_NF_E, "
                                 "TIPO FROM COM_BASIC WHERE CHAVE_COMPRA = %1")
                      .arg(chave))),
        gravacaoTexto(QStringList { QStringLiteral("10/03/2024|NF|1234|1,102|P|68|68|S|7|1|1|")
            + compraValida().cabecalho.chaveNFe + QStringLiteral("|NF") }));
    EXPECT_EQ(gravacaoTexto(
                  linhas(QStringLiteral("SELECT ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, VR_UNITARIO_NF, "
                                        "CUSTO_UNITARIO, PCO_VENDA1, PCO_VENDA2, CFOP_ITEM, NCM, ESTOQ_ANTERIOR, "
                                        "ESTOQ_ATUAL FROM COM_ITENS WHERE CHAVE_COMPRA = %1 ORDER BY ORDEM")
                             .arg(chave))),
        gravacaoTexto((QStringList { QStringLiteral("1|PF|CAF|1|3|8|8|16|15|1,102|09012100|10|13"),
            QStringLiteral("2|PF|KIT|1|2|20|20|40|0|1,102|09012100|3|5"),
            QStringLiteral("3|SP|000000001.98|FIO|4|1|1|2|0|1,102|09012100|5|9") })));
    EXPECT_EQ(
        gravacaoTexto(linhas(QStringLiteral("SELECT NUMERO_DOC, NUMERO_COMPRA, FILIAL, CONTA_PLANO, CCUSTO, VALOR, "
                                            "DATA_VENCIMENTO, SITUACAO, TIPO_DOC, NUMERO_BANCO FROM DUP_PAG"))),
        gravacaoTexto(QStringList { QStringLiteral("1234/01|%1|1|-13|1|68|09/04/2024|A|D|999").arg(chave) }));
    // The kit comes in as goods: the packaging it is made of stays where it was.
    EXPECT_EQ(estoques().toStdString(), std::string("ACU||;CAF|13|4;KIT|5|0;EMB|50;FIO|9"));
    EXPECT_EQ(gravacaoTexto(linhas(
                  QStringLiteral("SELECT ACAO, HISTORICO FROM AUDITOR WHERE HISTORICO LIKE 'INC COMPR%' ORDER BY "
                                 "CODIGO"))),
        gravacaoTexto((QStringList {
            QStringLiteral("I|INC COMPR %1, NF 1234, PROD=CAF ANT=10 COMPR=3 ATU=13 (AUTORIZADOR=0)").arg(chave),
            QStringLiteral("I|INC COMPR %1, NF 1234, PROD=KIT ANT=3 COMPR=2 ATU=5 (AUTORIZADOR=0)").arg(chave) })));
    // "Não" to the price update: costs and the sale price stay.
    EXPECT_EQ(valor("SELECT PCO_CUSTO || '/' || PCO_VENDA FROM PRODUTOS WHERE CODIGO = 'CAF'"),
        QStringLiteral("40.00000000/50.00000000"));
}

// The average cost by both methods when the price update is accepted, and a product without stock taking the
// entry cost; the sale prices follow.
TEST_F(GravacaoCompra, CustoMedioPelosDoisMetodos)
{
    struct Caso {
        const char* metodo;
        const char* estoque;
        const char* esperado;
    };
    const Caso casos[] = { { "1", "10", "9" }, { "2", "10", "9" }, { "1", "0", "10" }, { "2", "0", "10" } };
    for (const Caso& c : casos) {
        ASSERT_TRUE(ConfigGrava(
            QStringLiteral("Produtos-CalcularCustoMedio"), QString::fromLatin1(c.metodo), QStringLiteral("N")));
        executarSql({ "UPDATE PRODUTOS SET PCO_CUSTO = 8, CUSTO_MEDIO = 8 WHERE CODIGO = 'CAF'" });
        Executa_SQL_Transacao(QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = ")
                + QString::fromLatin1(c.estoque) + QStringLiteral(" WHERE CODIGO = 'CAF'"),
            QStringLiteral("teste"));
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.tipoPgto = QStringLiteral("F");
        d.cabecalho.chaveNFe.clear();
        d.itens[0].custoUnitario = Decimal(10);
        d.itens[0].precoVenda[0] = Decimal(21);
        d.itens[0].precoVenda[1] = Decimal(19);
        gravar(d, {}, RespSim);
        SCOPED_TRACE(std::string("método ") + c.metodo + " estoque " + c.estoque);
        EXPECT_EQ(numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'CAF'"),
            Decimal::fromString(QString::fromLatin1(c.esperado)));
        EXPECT_EQ(numero("SELECT PCO_CUSTO FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(10));
        EXPECT_EQ(numero("SELECT PCO_VENDA FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(21));
        EXPECT_EQ(numero("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = 'CAF' AND GRUPO_DE_PRECO = 2"),
            Decimal(19));
    }
}

// Without an average-cost method: a line without a sale price leaves the product's own (it became 0,00), and a
// product that never had an average cost (registered for this purchase, nothing in stock) takes the entry's cost,
// whatever the answer to the price update; a product with one keeps it.
TEST_F(GravacaoCompra, PrecoZeroNaoSubstituiEProdutoNovoTomaOCusto)
{
    ASSERT_EQ(Metodo_Custo_Medio_Configurado(), MetodoCustoMedio::Nenhum);
    for (const int precos : { RespSim, RespNao }) {
        SCOPED_TRACE(precos == RespSim ? "preços atualizados" : "preços mantidos");
        executarSql({ "UPDATE PRODUTOS SET CUSTO_MEDIO = 0, ESTOQUE_ATUAL_FILIAL1 = 0 WHERE CODIGO = 'ACU'" });
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.tipoPgto = QStringLiteral("F");
        d.cabecalho.chaveNFe.clear(); // a supplier's NF-e is posted once: each round a paper NF
        d.itens[0].precoVenda[0] = Decimal();
        d.itens.append(linha(QStringLiteral("ACU"), Decimal(4), Decimal::fromString(u"3.5")));
        d.cabecalho.totais.produtos = Decimal(1014);
        d.cabecalho.totais.totalNF = Decimal(1014);
        gravar(d, {}, precos);
        EXPECT_EQ(numero("SELECT PCO_VENDA FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(50));
        EXPECT_EQ(numero("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = 'CAF' AND GRUPO_DE_PRECO = 1"),
            Decimal(50));
        EXPECT_EQ(numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'ACU'"), Decimal::fromString(u"3.5"));
        EXPECT_EQ(numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal::fromString(u"38.5"));
    }
}

// An order stores its lines with the stock at hand and posts nothing.
TEST_F(GravacaoCompra, OrdemDeCompraNaoMoveEstoque)
{
    DocumentoCompra d = compraTresLinhas();
    d.cabecalho.tipoRegistro = kTipoOrdemCompra;
    const QString antes = estoques();
    const qint64 chave = gravar(d);
    EXPECT_EQ(estoques(), antes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COM_ITENS"), QStringLiteral("3"));
    EXPECT_EQ(gravacaoTexto(
                  linhas(QStringLiteral("SELECT ESTOQ_ANTERIOR, ESTOQ_ATUAL FROM COM_ITENS WHERE CHAVE_COMPRA = %1 AND "
                                        "ORDEM = 1")
                             .arg(chave))),
        gravacaoTexto(QStringList { QStringLiteral("7|10") }));
}

// An order turned into a purchase brings its goods in for the first time: the accepted price update moves the
// average cost as a new purchase does (it used to stay where it was).
TEST_F(GravacaoCompra, OrdemConvertidaMoveOCustoMedio)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("1"), QStringLiteral("N")));
    executarSql({ "UPDATE PRODUTOS SET PCO_CUSTO = 8, CUSTO_MEDIO = 8, ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = "
                  "'CAF'" });
    DocumentoCompra ordem = compraValida();
    ordem.cabecalho.filial = 1;
    ordem.cabecalho.tipoRegistro = kTipoOrdemCompra;
    ordem.cabecalho.tipoPgto = QStringLiteral("F");
    ordem.itens[0].custoUnitario = Decimal(10);
    ordem.itens[0].valorUnitario = Decimal(10);
    ordem.itens[0].valorTotal = Decimal(100);
    ordem.cabecalho.totais.produtos = Decimal(100);
    ordem.cabecalho.totais.totalNF = Decimal(100);
    const qint64 chave = gravar(ordem);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(8));

    std::optional<DocumentoCompra> compra = Carrega_Compra(chave);
    ASSERT_TRUE(compra);
    compra->cabecalho.tipoRegistro = kTipoCompra;
    gravar(*compra, edicao(chave), RespSim);
    EXPECT_EQ(numero("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(20));
    EXPECT_EQ(numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(9));

    // Saved again as the purchase it now is: the entry is not counted twice.
    compra = Carrega_Compra(chave);
    ASSERT_TRUE(compra);
    gravar(*compra, edicao(chave), RespSim);
    EXPECT_EQ(numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(9));
}

// A payable's text proposed from a supplier name longer than its column is stored cut to the column; the
// purchase used to fail on a database truncation error and nothing was saved.
TEST_F(GravacaoCompra, HistoricoLongoDoFornecedorCabeNaDuplicata)
{
    executarSql({ "UPDATE FORNECE SET NOME = 'DISTRIBUIDORA DE ALIMENTOS SOL NASCENTE LTDA' WHERE CODIGO = 7" });
    DocumentoCompra d = compraTresLinhas();
    d.cabecalho.nomeFornecedor = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS SOL NASCENTE LTDA");
    d.duplicatas[0].historico = d.cabecalho.nomeFornecedor;
    ASSERT_GT(gravar(d), 0);
    EXPECT_EQ(valor("SELECT HISTORICO FROM DUP_PAG"), QStringLiteral("DISTRIBUIDORA DE ALIMENTO"));
}

// Re-saving unchanged leaves the stock as it was; moving the stock branch moves what the purchase posted;
// the delete takes back every stock (also a four-place quantity) with its audit line.
TEST_F(GravacaoCompra, RegravarMudarFilialEExcluirDesfazemOEstoque)
{
    const QString inicial = estoques();
    DocumentoCompra d = compraTresLinhas();
    d.itens[0].qtde = Decimal::fromString(u"2.3456");
    d.itens[0].valorTotal = d.itens[0].qtde * d.itens[0].valorUnitario;
    d.duplicatas.clear();
    d.cabecalho.tipoPgto = QStringLiteral("F");
    const qint64 chave = gravar(d);
    const QString postado = estoques();
    EXPECT_EQ(postado, QStringLiteral("ACU||;CAF|12,3456|4;KIT|5|0;EMB|50;FIO|9"));

    std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
    ASSERT_TRUE(carregado);
    ASSERT_EQ(carregado->itensCarregados.size(), 3);
    EXPECT_EQ(carregado->itensCarregados[0].qtde, Decimal::fromString(u"2.3456"));
    // The screen's checks pass the loaded lines, the sub-product's with the CFOP it was saved with.
    EXPECT_EQ(carregado->itens[2].cfop, QStringLiteral("1,102"));
    mensagens().responder(RespSim); // the totals typed in the header are not the lines' (the quantity changed)
    EXPECT_EQ(Prosseguir_Compra(*carregado, EstadoTela::Edicao).acao, AcaoProsseguir::Gravar)
        << mensagens().registros().value(0).texto.toStdString();
    gravar(*carregado, edicao(chave));
    EXPECT_EQ(estoques(), postado);

    carregado = Carrega_Compra(chave);
    carregado->itens.removeLast(); // the sub-product stays in branch 1 out of the way
    carregado->cabecalho.filialEstoque = 2;
    gravar(*carregado, edicao(chave));
    EXPECT_EQ(estoques().toStdString(), std::string("ACU||;CAF|10|6,3456;KIT|3|2;EMB|50;FIO|5"));

    carregado = Carrega_Compra(chave);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Exclui_Compra(*carregado, chave));
    EXPECT_EQ(estoques(), inicial);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COM_BASIC") + valor("SELECT COUNT(*) FROM COM_ITENS"), QStringLiteral("00"));
}

// The delete's audit line names the purchase, the invoice and the stock around the reversal.
TEST_F(GravacaoCompra, ExclusaoAuditaOEstorno)
{
    executarSql({
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('000123', '000123', "
        "'PARAFUSO', 10)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, NUMERO_DOC, FILIAL, FILIAL_ESTOQUE, TIPO, CODIGO_FORNECEDOR) VALUES (15, "
        "'1234', 1, 1, 'NF', 7)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE) VALUES (15, 1, "
        "'PF', '000123', '1', 3)",
        // The ledger's row of the line as the save wrote it.
        "INSERT INTO MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, QTDE_ESTOQUE, MOMENTO, "
        "MOTIVO) VALUES ('COM', 15, 1, 'PRODUTOS', '000123', 1, 3, 3, CURRENT_TIMESTAMP, 'COMPRA')",
    });
    const std::optional<DocumentoCompra> d = Carrega_Compra(15);
    ASSERT_TRUE(d);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Exclui_Compra(*d, 15));
    EXPECT_EQ(numero("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = '000123'"), Decimal(7));
    EXPECT_EQ(valor("SELECT ACAO || HISTORICO FROM AUDITOR WHERE HISTORICO LIKE 'EXC COMPR%'").toStdString(),
        "EEXC COMPR 15, NF 1234, PROD=000123 ANT=10 ESTOR=3 ATU=7 (AUTORIZADOR=0)");
}

// A failure on the third of five lines leaves no row and no stock; a settled payable refuses re-save and
// delete.
TEST_F(GravacaoCompra, FalhaNoMeioESituacaoQuitadaNaoGravamNada)
{
    const QString inicial = estoques();
    DocumentoCompra d = compraValida();
    d.cabecalho.filial = 1;
    d.cabecalho.tipoPgto = QStringLiteral("F");
    d.itens.append(linha(QStringLiteral("KIT"), Decimal(1), Decimal(100)));
    d.itens.append(linha(QStringLiteral("NAOEXISTE"), Decimal(1), Decimal(100)));
    d.itens.append(linha(QStringLiteral("ACU"), Decimal(1), Decimal(100)));
    d.itens.append(linha(QStringLiteral("CAF"), Decimal(1), Decimal(100)));
    mensagens().responder({ RespSim, RespNao, RespOK });
    EXPECT_FALSE(Grava_Compra(d, {}).gravado);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR COMPRA"));
    EXPECT_EQ(estoques(), inicial);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COM_BASIC") + valor("SELECT COUNT(*) FROM COM_ITENS")
            + valor("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO LIKE 'INC COMPR%'"),
        QStringLiteral("000"));

    const qint64 chave = gravar(compraTresLinhas());
    executarSql({ "UPDATE DUP_PAG SET SITUACAO = 'Q'" });
    const QString posto = estoques();
    std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
    mensagens().responder({ RespOK });
    EXPECT_FALSE(Grava_Compra(*carregado, edicao(chave)).gravado);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Exclui_Compra(*carregado, chave));
    EXPECT_EQ(estoques(), posto);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COM_ITENS"), QStringLiteral("3"));
}

// A payable of the purchase being settled on another workstation past this one's lock wait, the first one free: the
// save waits, reads the settlement it left and refuses the paid purchase in words. The payable read as the last
// one took the purchase for unpaid, and its delete then met the settlement's rows in the database's own words.
TEST_F(GravacaoCompra, DuplicataEmBaixaNoutraEstacaoAlemDaEsperaRecusaACompraPaga)
{
    DocumentoCompra d = compraTresLinhas();
    d.duplicatas[0].valor = Decimal(34);
    d.duplicatas.append({ QStringLiteral("1"), QStringLiteral("1234/02"), Decimal(34), QDate(2024, 3, 10),
        QDate(2024, 5, 9), QStringLiteral("ATACADO BOM PRECO") });
    const qint64 chave = gravar(d);
    const QString segunda = valor("SELECT MAX(CHAVE_DUP_PAG) FROM DUP_PAG");
    const std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
    ASSERT_TRUE(carregado);
    const teste::OutraConexaoSegura baixa(caminhoBanco(),
        QStringLiteral("UPDATE DUP_PAG SET SITUACAO = 'Q' WHERE CHAVE_DUP_PAG = %1").arg(segunda),
        std::chrono::milliseconds(1500));
    TransacaoAvulsa unidade(1);
    try {
        Trava_Compra_Guardada(unidade.transacao(), chave, carregado->versao, MudancaCompra::Gravar);
        ADD_FAILURE() << "the purchase paid meanwhile was taken for unpaid";
    } catch (const CompraRecusada& recusa) {
        EXPECT_TRUE(recusa.mensagem().startsWith(QStringLiteral("Esta compra tem duplicatas pagas")))
            << recusa.mensagem().toStdString();
    }
}

// Payables and cheques checked before anything is written; a cheque debit enters the bank ledger and leaves
// it again with the purchase.
TEST_F(GravacaoCompra, PagamentosConferidosEChequeNoRazao)
{
    DocumentoCompra d = compraTresLinhas();
    d.duplicatas[0].centroCusto = QStringLiteral("99");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Compra(d, {}).foco, CampoGravacao::CentroCusto);
    d.duplicatas[0].centroCusto = QStringLiteral("1");
    d.duplicatas[0].valor = Decimal::fromString(u"68.004");
    mensagens().responder({ RespNao });
    EXPECT_FALSE(Grava_Compra(d, {}).gravado); // totals agree at two places: only the confirmation was asked
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CONFIRMAR COMPRA"));

    d.duplicatas.clear();
    d.cabecalho.tipoPgto = QStringLiteral("C");
    d.cheques.append({ QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("000777"), Decimal(68),
        QDate(2024, 3, 20), QStringLiteral("ATACADO"), 0 });
    const qint64 chave = gravar(d);
    EXPECT_EQ(
        gravacaoTexto(linhas(QStringLiteral("SELECT NUMERO_CONTA, NUMERO_DOC, DEBITO_CREDITO, VALOR, SALDO, SITUACAO, "
                                            "TIPO_LANCAMENTO, NUMERO_COMPRA FROM MOV_BANC"))),
        gravacaoTexto(QStringList { QStringLiteral("1|000777|D|68|-68|AB|OU|%1").arg(chave) }));
    const std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
    ASSERT_EQ(carregado->cheques.size(), 1);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Exclui_Compra(*carregado, chave));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MOV_BANC"), QStringLiteral("0"));
}

// Two screens hold the same stored purchase (or order) and both act on it; the first one's action stands and the
// second is refused naming who changed the document, so the stock reverses what is stored, once. Each case starts
// from a purchase of 10 coffees (stock 10 before it, 20 after).
TEST_F(GravacaoCompra, DuasTelasComAMesmaCompraUmaSoAcaoValeAOutraERecusada)
{
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL) VALUES (2, 'MARIA DA COMPRA', 1)" });
    enum class Acao { Alterar5, Alterar12, Excluir, Efetivar };
    struct Caso {
        const char* nome;
        bool ordem; // the document is a purchase order
        Acao primeira, segunda;
        int estoqueFinal;
        const char* recusa; // the start of the second screen's refusal
    };
    const Caso casos[] = {
        { "alterada numa, alterada na outra", false, Acao::Alterar12, Acao::Alterar5, 22,
            "A compra %1 foi alterada por MARIA DA COMPRA" },
        { "excluída nas duas", false, Acao::Excluir, Acao::Excluir, 10,
            "A compra %1 foi excluída por MARIA DA COMPRA" },
        { "alterada numa, excluída na outra", false, Acao::Alterar12, Acao::Excluir, 22,
            "A compra %1 foi alterada por MARIA DA COMPRA" },
        { "excluída numa, alterada na outra", false, Acao::Excluir, Acao::Alterar5, 10,
            "A compra %1 foi excluída por MARIA DA COMPRA" },
        { "ordem efetivada nas duas", true, Acao::Efetivar, Acao::Efetivar, 20,
            "A compra %1 foi alterada por MARIA DA COMPRA" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executarSql({ "DELETE FROM DUP_PAG", "DELETE FROM COM_ITENS", "DELETE FROM COM_BASIC",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = 'CAF'" });
        sessao().iCodigoUsuario = 1;
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.tipoPgto = QStringLiteral("F");
        d.cabecalho.tipoRegistro = c.ordem ? kTipoOrdemCompra : kTipoCompra;
        const qint64 chave = gravar(d);
        std::optional<DocumentoCompra> tela1 = Carrega_Compra(chave);
        std::optional<DocumentoCompra> tela2 = Carrega_Compra(chave);
        ASSERT_TRUE(tela1 && tela2);
        // Every action ends in one box: the delete's success or the refusal; a save's success shows none.
        const auto age = [&](DocumentoCompra& tela, Acao acao, bool recusada) {
            if (acao == Acao::Excluir) {
                mensagens().responder({ RespSim, RespOK });
                return Exclui_Compra(tela, chave);
            }
            if (acao == Acao::Efetivar)
                tela.cabecalho.tipoRegistro = kTipoCompra;
            else
                tela.itens[0].qtde = Decimal(acao == Acao::Alterar5 ? 5 : 12);
            mensagens().responder({ RespSim, RespNao });
            if (recusada)
                mensagens().responder(RespOK);
            return Grava_Compra(tela, edicao(chave)).gravado;
        };
        sessao().iCodigoUsuario = 2;
        EXPECT_TRUE(age(*tela1, c.primeira, false));
        sessao().iCodigoUsuario = 1;
        EXPECT_FALSE(age(*tela2, c.segunda, true));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("COMPRA ALTERADA EM OUTRA ESTAÇÃO"));
        EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QString::fromUtf8(c.recusa).arg(chave)))
            << mensagens().registros().last().texto.toStdString();
        mensagens().limpar();
        EXPECT_EQ(numero("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(c.estoqueFinal));
    }
}

// The average cost of an altered or deleted purchase: as if its old lines left and its new ones came in. 10 at
// 8,00 in stock and 5 bought at 11,00 make 9,00; the purchase altered to 10 at 11,00 makes 9,50; deleted, 8,00.
TEST_F(GravacaoCompra, CustoMedioDaCompraAlteradaOuExcluida)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("2"), QStringLiteral("N")));
    executarSql({ "UPDATE PRODUTOS SET PCO_CUSTO = 8, CUSTO_MEDIO = 8, ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = "
                  "'CAF'" });
    DocumentoCompra d = compraValida();
    d.cabecalho.filial = 1;
    d.cabecalho.tipoPgto = QStringLiteral("F");
    d.itens[0] = linha(QStringLiteral("CAF"), Decimal(5), Decimal(11));
    const qint64 chave = gravar(d, {}, RespSim);
    const auto custoMedio = [] { return numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'CAF'"); };
    EXPECT_EQ(custoMedio(), Decimal(9));

    std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
    ASSERT_TRUE(carregado);
    carregado->itens[0].qtde = Decimal(10);
    gravar(*carregado, edicao(chave), RespSim);
    EXPECT_EQ(custoMedio(), Decimal::fromString(u"9.5"));
    // Saved again unchanged: the same average.
    carregado = Carrega_Compra(chave);
    gravar(*carregado, edicao(chave), RespSim);
    EXPECT_EQ(custoMedio(), Decimal::fromString(u"9.5"));

    carregado = Carrega_Compra(chave);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Exclui_Compra(*carregado, chave));
    EXPECT_EQ(custoMedio(), Decimal(8));
    EXPECT_EQ(numero("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(10));
}

// The average cost as if a deleted purchase had never come in, replayed from what each purchase line met. Coffee holds
// 10 at 8,00 in branch 1: 5 at 11,00 into branch 2, which held none, make 11,00 and, deleted, leave 8,00 (by the
// average and by the cost price alike); 10 at 11,00 into branch 2 and then 10 at 14,00 into branch 1 make 12,50 and,
// the first deleted, 11,00 (the 14,00 over branch 1's 10 at 8,00). Without a method, a product without an average cost
// takes the cost of the first purchase that meets no stock: 1 at 13,00, then 2 at 12,00 meeting that unit; the first
// deleted, the second would have met none: 12,00. Saved again unchanged, a purchase leaves the average where it was.
TEST_F(GravacaoCompra, CustoMedioDaCompraExcluidaComoSeNuncaTivesseEntrado)
{
    struct Compra {
        int filial;
        int qtde;
        const char* custo;
    };
    const struct {
        const char* caso;
        const char* metodo;
        const char* inicial; // coffee's average cost, cost price and stock in branch 1
        std::vector<Compra> compras; // the first is deleted, or saved again unchanged
        const char *depoisDasCompras, *depois;
        bool regravada = false;
    } casos[] = {
        { "filial vazia", "2", "8", { { 2, 5, "11" } }, "11", "8" },
        { "compra depois dela", "2", "8", { { 2, 10, "11" }, { 1, 10, "14" } }, "12.5", "11" },
        { "pelo preço de custo", "1", "8", { { 2, 5, "11" } }, "11", "8" },
        { "primeiro custo", "0", "0", { { 1, 1, "13" }, { 1, 2, "12" } }, "13", "12" },
        { "gravada de novo sem mudar", "2", "8", { { 2, 10, "11" }, { 1, 10, "14" } }, "12.5", "12.5", true },
    };
    const auto custoMedio = [] {
        return numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'CAF'").normalizado().toString().toStdString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(ConfigGrava(
            QStringLiteral("Produtos-CalcularCustoMedio"), QString::fromLatin1(c.metodo), QStringLiteral("N")));
        executarSql({ "DELETE FROM COM_ITENS", "DELETE FROM COM_BASIC",
            qPrintable(QStringLiteral("UPDATE PRODUTOS SET PCO_CUSTO = %1, CUSTO_MEDIO = %1, ESTOQUE_ATUAL_FILIAL1 = "
                                      "%2, ESTOQUE_ATUAL_FILIAL2 = 0 WHERE CODIGO = 'CAF'")
                           .arg(QLatin1String(c.inicial), QLatin1String(*c.inicial == '0' ? "0" : "10"))) });
        QList<qint64> chaves;
        for (const Compra& compra : c.compras) {
            DocumentoCompra d = compraValida();
            d.cabecalho.filial = d.cabecalho.filialEstoque = compra.filial;
            d.cabecalho.tipoPgto = QStringLiteral("F");
            d.cabecalho.chaveNFe.clear();
            d.itens = { linha(QStringLiteral("CAF"), Decimal(compra.qtde),
                Decimal::fromString(QString::fromLatin1(compra.custo))) };
            chaves << gravar(d, {}, *c.metodo == '0' ? RespNao : RespSim);
        }
        EXPECT_EQ(custoMedio(), c.depoisDasCompras);
        std::optional<DocumentoCompra> carregado = Carrega_Compra(chaves.first());
        ASSERT_TRUE(carregado);
        if (c.regravada) {
            gravar(*carregado, edicao(chaves.first()), RespSim);
        } else {
            mensagens().responder({ RespSim, RespOK });
            EXPECT_TRUE(Exclui_Compra(*carregado, chaves.first()));
        }
        EXPECT_EQ(custoMedio(), c.depois);
    }
}

// The price question decides whether a purchase enters the average cost, and an alteration or a delete takes out only
// what went in. 10 at 8,00 in stock, 5 bought at 11,00 answering "Não": 8,00, and 8,00 once deleted; saved answering
// "Não" and altered to 10 answering "Sim": 9,50, deleted: 8,00; saved answering "Sim" (9,00) and saved again
// answering "Não": the lines leave it, 8,00.
TEST_F(GravacaoCompra, CustoMedioSoTiraOQueAPerguntaDePrecosDeixouEntrar)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("2"), QStringLiteral("N")));
    executarSql({ "UPDATE PRODUTOS SET PCO_CUSTO = 8, CUSTO_MEDIO = 8, ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = "
                  "'CAF'" });
    const auto custoMedio = [] {
        return numero("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = 'CAF'").normalizado().toString().toStdString();
    };
    const auto compra = [&](int precos) {
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.tipoPgto = QStringLiteral("F");
        d.cabecalho.chaveNFe.clear();
        d.itens[0] = linha(QStringLiteral("CAF"), Decimal(5), Decimal(11));
        return gravar(d, {}, precos);
    };
    const auto excluir = [&](qint64 chave) {
        std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
        ASSERT_TRUE(carregado);
        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(Exclui_Compra(*carregado, chave));
    };
    qint64 chave = compra(RespNao);
    EXPECT_EQ(custoMedio(), "8");
    excluir(chave);
    EXPECT_EQ(custoMedio(), "8");

    chave = compra(RespNao);
    std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
    ASSERT_TRUE(carregado);
    carregado->itens[0].qtde = Decimal(10);
    gravar(*carregado, edicao(chave), RespSim);
    EXPECT_EQ(custoMedio(), "9.5");
    excluir(chave);
    EXPECT_EQ(custoMedio(), "8");

    chave = compra(RespSim);
    EXPECT_EQ(custoMedio(), "9");
    carregado = Carrega_Compra(chave);
    gravar(*carregado, edicao(chave), RespNao);
    EXPECT_EQ(custoMedio(), "8");
    excluir(chave);
    EXPECT_EQ(custoMedio(), "8");
    EXPECT_EQ(numero("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(10));
}

// Without an average-cost method, the first average cost a product takes is the first purchase line that brings it in
// with nothing in stock, and it leaves with that line: an order brings nothing in and gives none; A (4 at 3,50) gives
// it; B (2 at 9,00, meeting A's 4) and C (1 at 7,00 in branch 2, meeting none) do not, the product already has one. A
// saved again keeps it, A altered to 5,00 gives 5,00; A deleted leaves it as if A had never come in: B, the next to
// come in, met nothing then and gives its 9,00; C deleted changes nothing more, and B saved again keeps its own.
// Coffee, with an average of its own, keeps it throughout.
TEST_F(GravacaoCompra, PrimeiroCustoMedioSaiComALinhaQueODeu)
{
    ASSERT_EQ(Metodo_Custo_Medio_Configurado(), MetodoCustoMedio::Nenhum);
    executarSql({ "UPDATE PRODUTOS SET CUSTO_MEDIO = 0, ESTOQUE_ATUAL_FILIAL1 = 0, ESTOQUE_ATUAL_FILIAL2 = 0 WHERE "
                  "CODIGO = 'ACU'" });
    const auto custosMedios = [] {
        return gravacaoTexto(linhas(QStringLiteral("SELECT CODIGO, CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO IN ('ACU', "
                                                   "'CAF') ORDER BY CODIGO")));
    };
    const auto esperado = [](const char* acu) {
        return gravacaoTexto({ QString::fromLatin1(acu), QStringLiteral("CAF|38,5") });
    };
    const auto compra = [&](const char* tipo, int filial, int qtde, const char* custo) {
        DocumentoCompra d = compraValida();
        d.cabecalho.tipoRegistro = QString::fromLatin1(tipo);
        d.cabecalho.filial = filial;
        d.cabecalho.filialEstoque = filial;
        d.cabecalho.tipoPgto = QStringLiteral("F");
        d.cabecalho.chaveNFe.clear();
        d.itens.append(linha(QStringLiteral("ACU"), Decimal(qtde), Decimal::fromString(QString::fromLatin1(custo))));
        return gravar(d, {}, RespNao);
    };
    compra("OC", 1, 4, "3.5");
    EXPECT_EQ(custosMedios(), esperado("ACU|0"));
    const qint64 a = compra("NF", 1, 4, "3.5");
    const qint64 b = compra("NF", 1, 2, "9");
    const qint64 c = compra("NF", 2, 1, "7");
    EXPECT_EQ(custosMedios(), esperado("ACU|3,5"));

    struct Passo {
        const char* oQue;
        qint64 chave;
        const char* custo; // the new cost of the ACU line; none: the purchase deleted
        const char* acu;
    };
    const Passo passos[] = { { "A salva de novo sem mudar", a, "3.5", "ACU|3,5" },
        { "A com outro custo", a, "5", "ACU|5" }, { "A excluída", a, nullptr, "ACU|9" },
        { "C excluída", c, nullptr, "ACU|9" }, { "B salva de novo", b, "9", "ACU|9" } };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.oQue);
        std::optional<DocumentoCompra> carregado = Carrega_Compra(p.chave);
        ASSERT_TRUE(carregado);
        if (p.custo) {
            carregado->itens[1].custoUnitario = Decimal::fromString(QString::fromLatin1(p.custo));
            gravar(*carregado, edicao(p.chave), RespNao);
        } else {
            mensagens().responder({ RespSim, RespOK });
            EXPECT_TRUE(Exclui_Compra(*carregado, p.chave));
        }
        EXPECT_EQ(custosMedios(), esperado(p.acu));
    }
}

// What a branch held on a day does not change with what happened after it: purchases of 10 and 5 of coffee dated and
// saved on the 5th, the first altered to 12 and the second deleted on the 10th: the 7th keeps 10 + 10 + 5, the 10th
// holds what the branch holds.
TEST_F(GravacaoCompra, InventarioDeUmDiaNaoMudaComAlteracaoEExclusaoDepois)
{
    executarSql({ "UPDATE PRODUTOS SET TIPO = 'P' WHERE CODIGO = 'CAF'" });
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    const auto compra = [&](int qtde) {
        DocumentoCompra d = compraValida();
        d.cabecalho.filial = 1;
        d.cabecalho.tipoPgto = QStringLiteral("F");
        d.cabecalho.chaveNFe.clear();
        d.cabecalho.numeroDoc = QString::number(900 + qtde);
        d.cabecalho.data = QDate(2026, 3, 5);
        d.itens[0] = linha(QStringLiteral("CAF"), Decimal(qtde), Decimal(8));
        return gravar(d);
    };
    const auto noDia = [](int dia) {
        estoque::FiltroInventario filtro;
        filtro.data = QDate(2026, 3, dia);
        for (const estoque::LinhaInventario& l : estoque::Seleciona_Inventario(filtro))
            if (l.codigo == QLatin1String("CAF"))
                return l.saldoNaData.normalizado().toString().toStdString();
        return std::string();
    };
    const qint64 primeira = compra(10);
    const qint64 segunda = compra(5);
    EXPECT_EQ(noDia(7), "25");

    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    std::optional<DocumentoCompra> carregada = Carrega_Compra(primeira);
    ASSERT_TRUE(carregada);
    carregada->itens[0].qtde = Decimal(12);
    gravar(*carregada, edicao(primeira));
    carregada = Carrega_Compra(segunda);
    ASSERT_TRUE(carregada);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Exclui_Compra(*carregada, segunda));
    EXPECT_EQ(numero("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'CAF'"), Decimal(22));
    EXPECT_EQ(noDia(7), "25");
    EXPECT_EQ(noDia(10), "22");
    EXPECT_EQ(noDia(4), "10");
}

// The same supplier NF-e is posted once: a second purchase with its key is refused naming the first, inside the
// save; a purchase order may repeat it, and so may the purchase itself saved again.
TEST_F(GravacaoCompra, ChaveDeAcessoDeUmaSoCompra)
{
    DocumentoCompra d = compraValida();
    d.cabecalho.filial = 1;
    d.cabecalho.tipoPgto = QStringLiteral("F");
    const qint64 chave = gravar(d);
    const QString estoque = estoques();

    mensagens().responder({ RespSim, RespNao, RespOK });
    EXPECT_FALSE(Grava_Compra(d, {}).gravado);
    EXPECT_EQ(mensagens().registros().last().texto.toStdString(),
        QStringLiteral("A NF-e de chave de acesso %1 já foi lançada na compra %2 de 10/03/2024.|Uma nota do "
                       "fornecedor entra no estoque uma única vez: nada foi gravado.|A Transação será cancelada")
            .arg(compraValida().cabecalho.chaveNFe)
            .arg(chave)
            .toStdString());
    EXPECT_EQ(estoques(), estoque);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COM_BASIC"), QStringLiteral("1"));

    std::optional<DocumentoCompra> carregado = Carrega_Compra(chave);
    gravar(*carregado, edicao(chave));
    DocumentoCompra ordem = d;
    ordem.cabecalho.tipoRegistro = kTipoOrdemCompra;
    gravar(ordem);
    // The database itself refuses a second purchase with the key, whatever wrote it.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Executa_SQL_Transacao(QStringLiteral("INSERT INTO COM_BASIC (CHAVE_COMPRA, TIPO, CHAVE_NF_E) VALUES "
                                                      "(999, 'NF', '%1')")
                                           .arg(compraValida().cabecalho.chaveNFe),
        QStringLiteral("teste")));
}

// A key a shop held twice when it became unique: the repeats were marked and left out of the unique index, but they
// still hold the key. Deleting the original, or correcting its key, does not free it for the same invoice posted
// again; the original saved again keeps it, a marked repeat saved again is refused.
TEST_F(GravacaoCompra, ChaveDeRepetidaMarcadaContinuaPresa)
{
    const QString chaveNFe = compraValida().cabecalho.chaveNFe;
    DocumentoCompra d = compraValida();
    d.cabecalho.filial = 1;
    d.cabecalho.tipoPgto = QStringLiteral("F");
    const qint64 original = gravar(d);
    DocumentoCompra outra = d;
    outra.cabecalho.chaveNFe = QString(44, QLatin1Char('4'));
    const qint64 repetida = gravar(outra);
    // As the upgrade that made the key unique left it.
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE COM_BASIC SET CHAVE_NF_E = '%1', CHAVE_NF_E_REPETIDA = 'S' WHERE CHAVE_COMPRA = %2")
            .arg(chaveNFe)
            .arg(repetida),
        QStringLiteral("teste")));
    const auto recusada = [&](DocumentoCompra doc, const SituacaoGravacao& s, qint64 naCompra) {
        mensagens().responder({ RespSim, RespNao, RespOK });
        EXPECT_FALSE(Grava_Compra(doc, s).gravado);
        EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
            QStringLiteral("A NF-e de chave de acesso %1 já foi lançada na compra %2 ").arg(chaveNFe).arg(naCompra)))
            << mensagens().registros().last().texto.toStdString();
        mensagens().limpar();
    };

    gravar(*Carrega_Compra(original), edicao(original));
    recusada(*Carrega_Compra(repetida), edicao(repetida), original);

    {
        SCOPED_TRACE("the original's key corrected");
        DocumentoCompra corrigida = *Carrega_Compra(original);
        corrigida.cabecalho.chaveNFe = QString(44, QLatin1Char('5'));
        gravar(corrigida, edicao(original));
        recusada(d, {}, repetida);
        DocumentoCompra deVolta = *Carrega_Compra(original);
        deVolta.cabecalho.chaveNFe = chaveNFe;
        recusada(deVolta, edicao(original), repetida);
    }
    {
        SCOPED_TRACE("the original deleted");
        std::optional<DocumentoCompra> carregado = Carrega_Compra(original);
        mensagens().responder({ RespSim, RespOK });
        ASSERT_TRUE(Exclui_Compra(*carregado, original));
        const QString estoque = estoques();
        recusada(d, {}, repetida);
        EXPECT_EQ(estoques(), estoque);
    }
}

} // namespace
} // namespace pellurix::compras
