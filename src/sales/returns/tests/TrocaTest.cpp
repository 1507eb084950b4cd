#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/returns/tests/ApoioTroca.h"
#include "sales/orders/salvos/EstornoEstoque.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/Transacao.h"

namespace pellurix::trocas::teste {
namespace {

class GravaTroca : public BaseTroca {
protected:
    // Returns `qtde` of the sale's first line and saves, answering every box after the commit.
    TrocaGravada devolve(const char* qtde, int avisos = 1, const QList<LinhaTroca>& trocas = {})
    {
        Devolucao d = devolucaoDaVenda();
        EXPECT_FALSE(Devolve_Item(d, 0, D(qtde)).has_value());
        for (const LinhaTroca& t : trocas)
            EXPECT_FALSE(Grava_Item_Troca(d, t).has_value());
        for (int i = 0; i < avisos; ++i)
            mensagens().responder(RespOK);
        return Grava_Troca(d);
    }
    // The sale and the products as the fixture made them, without any return.
    void recomecaDados()
    {
        executarSql({ "delete from DUP_REC where NUMERO_DUPLIC starting with 'HAV' or NUMERO_DUPLIC starting with "
                      "'TRC' or CHAVE_TABELA_VENDA = 500",
            "delete from TROCA_ITENS", "delete from TROCA_PEDIDO", "delete from TROCA",
            "delete from VEN_PLANO where CHAVE_TABELA = 500", "delete from VEN_ITENS where CHAVE_TABELA = 500",
            "delete from VEN_BASIC where CHAVE_TABELA = 500", "delete from PRODUTOS where CODIGO in ('R1', 'R2')",
            "delete from MOV_ESTOQUE where TIPO_DOC in ('VEN', 'TRC')" });
        prepararDados();
    }
};

// The worked example: 1 of 3 units (30,00 gross, 27,00 net) comes back; no receivable is open.
TEST_F(GravaTroca, UmaUnidadeDeTresViraHaver)
{
    const TrocaGravada g = devolve("1");
    EXPECT_EQ(linha(QStringLiteral("select DATA, CODIGO_CLIENTE, FILIAL, VALOR_TOTAL_DEVOLVIDO, VALOR_TOTAL_TROCADO, "
                                   "VALOR_TOTAL_HAVER from TROCA where CHAVE_TROCA = ?"),
                  { g.chaveTroca }),
        "10/03/2026|1|1|9|0|9");
    EXPECT_EQ(linha(QStringLiteral("select count(*), min(CHAVE_VENBASIC) from TROCA_PEDIDO where CHAVE_TROCA = ?"),
                  { g.chaveTroca }),
        "1|500");
    EXPECT_EQ(linha(QStringLiteral("select TI.TIPO, TI.CODIGO_PRODUTO, TI.QTDE_DEVOLVIDA, TI.VALOR_UNITARIO_VENDIDO, "
                                   "TI.VALOR_TOTAL_VENDIDO from TROCA_ITENS TI join TROCA_PEDIDO TP on TP.CHAVE = "
                                   "TI.CHAVE_TROCA_PEDIDO where TP.CHAVE_TROCA = ?"),
                  { g.chaveTroca }),
        "E|R1|1|9|9");
    // The client keeps 2 units: 20,00 gross and 18,00 net.
    EXPECT_EQ(linha(QStringLiteral("select QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO from VEN_ITENS "
                                   "where CHAVE_TABELA = 500")),
        "2|20|18");
    EXPECT_EQ(valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'R1'")), "11");
    EXPECT_EQ(valor(QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = 500")), "18");
    // The cash line keeps the money already taken.
    EXPECT_EQ(linha(QStringLiteral("select VALOR, VALOR_BRUTO, VR_LIQ_PECAS from VEN_PLANO where CHAVE_TABELA = 500")),
        "27|27|27");
    EXPECT_TRUE(g.numeroHaver.startsWith(QLatin1String("HAV")));
    EXPECT_EQ(linha(QStringLiteral("select CODIGO_CLIENTE, VALOR, DATA_EMISSAO, DATA_VENCIMENTO, SITUACAO, MEIO_PGTO, "
                                   "CODIGO_PORTADOR, HISTORICO, CHAVE_TABELA_VENDA from DUP_REC "
                                   "where NUMERO_DUPLIC = ?"),
                  { g.numeroHaver }),
        "1|-9|10/03/2026|10/03/2026|A|7|999|HAVER DEV. PED 01-77|0");
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Será lançado em NEGATIVO, o valor de R$ 9,00 (Nr Doc = ") + g.numeroHaver));
}

// What the sale keeps after a return, by its discount, freight and payment lines.
TEST_F(GravaTroca, TotalLiquidoEPlanosDaVenda)
{
    struct Caso {
        const char* nome;
        const char* ajuste; // statement run on the sale before the return
        const char* qtde;
        const char* liquido; // VR_TOTAL_LIQUIDO after
        const char* planos; // VEN_PLANO.VALOR by ORDEM after
        const char* itens; // lines left
    };
    // The payment lines of cash stay as they were (the money was taken); only lines that became receivables follow
    // what their receivables lose (below).
    const Caso casos[] = {
        { "devolucao total apaga a linha; o dinheiro fica", "update VEN_BASIC set FRETE = 0", "3", "0", "27", "0" },
        { "desconto em percentual aplicado uma vez",
            "update VEN_BASIC set DESCONTO_PERCENT = 10 where CHAVE_TABELA = 500", "1", "18", "27", "1" },
        { "desconto em valor", "update VEN_BASIC set DESCONTO_VALOR = 3 where CHAVE_TABELA = 500", "1", "17", "27",
            "1" },
        { "frete",
            "update VEN_BASIC set FRETE = 5, VR_TOTAL_LIQUIDO = 32 where CHAVE_TABELA = 500; "
            "update VEN_PLANO set VALOR = 32 where CHAVE_TABELA = 500",
            "1", "25", "32", "1" },
        { "duas linhas de dinheiro",
            "update VEN_PLANO set VALOR = 16 where CHAVE_TABELA = 500; "
            "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) values (500, 2, 1, 11)",
            "1", "18", "16 11", "1" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recomecaDados();
        for (const QString& comando : QString::fromLatin1(c.ajuste).split(QLatin1String("; ")))
            executarSql({ comando.toLatin1().constData() });
        devolve(c.qtde);
        EXPECT_EQ(valor(QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = 500")), c.liquido);
        QStringList planos;
        QSqlQuery q = Executa_Select("select VALOR from VEN_PLANO where CHAVE_TABELA = 500 order by ORDEM");
        while (q.next())
            planos << textoDoCampo(q, 0);
        EXPECT_EQ(planos.join(QLatin1Char(' ')), QLatin1String(c.planos));
        EXPECT_EQ(valor(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = 500")), c.itens);
    }
}

// Open receivables absorb the returned value, each no further than zero; settled ones are never touched, and
// what the open ones cannot take becomes the client's credit.
TEST_F(GravaTroca, ReceberAbertoAbsorveERestoViraHaver)
{
    executarSql({
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR) values ('PD01-77/1', 9001, 500, 1, 1, 13.50, 'Q', '999')",
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR) values ('PD01-77/2', 9002, 500, 1, 1, 13.50, 'A', '999')",
    });
    const TrocaGravada g = devolve("2", 2); // 18,00 back: 13,50 off the open one, 4,50 credit
    EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where NUMERO_DUPLIC = 'PD01-77/1'")), "13,5");
    // Returned whole, it is closed instead of staying open at 0,00.
    EXPECT_EQ(linha(QStringLiteral("select VALOR, SITUACAO from DUP_REC where NUMERO_DUPLIC = 'PD01-77/2'")), "0|Q");
    EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where NUMERO_DUPLIC = ?"), { g.numeroHaver }), "-4,5");
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Foi estornado R$ 13,50")));
}

// The balance document a partial settlement left is that settlement's record: the return leaves it whole (the
// settlement still adds up) and the plan's own open receivable absorbs, the rest becoming the client's credit; by the
// link a settlement writes, and by number for a settlement older than it.
TEST_F(GravaTroca, SaldoDeBaixaParcialNaoAbsorve)
{
    struct Caso {
        const char* nome;
        const char* saldo; // the balance document's number
        const char* ligacao; // ORDEM_DIF_GERADA of the settled receivable
        const char* difGerada; // DIF_GERADA of the settled receivable
    };
    const Caso casos[] = {
        { "ligado pela ordem", "DIF01-77/2", "9003", "DIF01-77" },
        { "baixa antiga, ligado pelo número", "DIF9003", "null", "DIF9003" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recomecaDados();
        executarSql({ QStringLiteral("insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, "
                                     "FILIAL, VALOR, SITUACAO, CODIGO_PORTADOR, VALOR_RECEBIDO, ORDEM_DIF_GERADA, "
                                     "DIF_GERADA) values ('PD01-77/1', 9001, 500, 1, 1, 13.50, 'Q', '999', 4.50, %1, "
                                     "'%2')")
                          .arg(QLatin1String(c.ligacao), QLatin1String(c.difGerada))
                          .toLatin1()
                          .constData(),
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
            "CODIGO_PORTADOR) values ('PD01-77/2', 9002, 500, 1, 1, 13.50, 'A', '999')",
            QStringLiteral("insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, "
                           "VALOR, SITUACAO, CODIGO_PORTADOR) values ('%1', 9003, 500, 1, 1, 9, 'A', '999')")
                .arg(QLatin1String(c.saldo))
                .toLatin1()
                .constData() });
        const TrocaGravada g = devolve("2", 2); // 18,00 back: 13,50 off the plan's open one, 4,50 credit
        EXPECT_EQ(linha(QStringLiteral("select VALOR, SITUACAO from DUP_REC where ORDEM = 9003")), "9|A");
        EXPECT_EQ(linha(QStringLiteral("select VALOR, SITUACAO from DUP_REC where ORDEM = 9002")), "0|Q");
        EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where NUMERO_DUPLIC = ?"), { g.numeroHaver }), "-4,5");
    }
}

// The balance a partial settlement left is part of that settlement (received + balance = the settled value), not a
// line of the sale's plan: the return leaves it and its plan line as they are, and the open instalment absorbs.
TEST_F(GravaTroca, SaldoDeBaixaParcialDeixaOPlanoDaParcela)
{
    executarSql({
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR, PARCELA, VALOR_RECEBIDO, ORDEM_DIF_GERADA) values ('PD01-77/1', 9001, 500, 1, 1, 13.50, 'Q', "
        "'999', '01/02', 8.50, 9003)",
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR, PARCELA) values ('DIF01-77/03', 9003, 500, 1, 1, 5, 'A', '999', '01/02')",
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR, PARCELA) values ('PD01-77/2', 9002, 500, 1, 1, 13.50, 'A', '999', '02/02')",
        "update VEN_PLANO set VALOR = 13.50, VALOR_BRUTO = 13.50, VR_LIQ_PECAS = 13.50, CODIGO_PLANO = 8 where "
        "CHAVE_TABELA = 500",
        "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VALOR_BRUTO, VR_LIQ_PECAS) values (500, 2, 8, "
        "13.50, 13.50, 13.50)",
    });
    const TrocaGravada g = devolve("2", 2); // 18,00 back: 13,50 off the open instalment, 4,50 credit
    EXPECT_EQ(linha(QStringLiteral("select VALOR, SITUACAO from DUP_REC where NUMERO_DUPLIC = 'DIF01-77/03'")), "5|A");
    EXPECT_EQ(linha(QStringLiteral("select VALOR, SITUACAO from DUP_REC where NUMERO_DUPLIC = 'PD01-77/2'")), "0|Q");
    EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where NUMERO_DUPLIC = ?"), { g.numeroHaver }), "-4,5");
    QStringList planos;
    QSqlQuery q = Executa_Select("select VALOR from VEN_PLANO where CHAVE_TABELA = 500 order by ORDEM");
    while (q.next())
        planos << textoDoCampo(q, 0);
    EXPECT_EQ(planos.join(QLatin1Char(' ')).toStdString(), "13,5 0");
}

TEST_F(GravaTroca, ReceberAbertoSemHaver)
{
    executarSql({ "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, "
                  "SITUACAO, CODIGO_PORTADOR) values ('PD01-77/1', 9001, 500, 1, 1, 27, 'A', '999')" });
    const TrocaGravada g = devolve("1");
    EXPECT_TRUE(g.numeroHaver.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where NUMERO_DUPLIC = 'PD01-77/1'")), "18");
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where NUMERO_DUPLIC starting with 'HAV'")), "0");
}

// Goods taken in exchange leave the sale's branch under the return's link and pay for part of the return.
TEST_F(GravaTroca, TrocaSaiDoEstoqueEAbateDoHaver)
{
    const TrocaGravada g = devolve("1", 1, { LinhaTroca { QStringLiteral("R2"), {}, D("2"), D("3") } });
    EXPECT_EQ(valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'R2'")), "3");
    EXPECT_EQ(linha(QStringLiteral("select TI.QTDE_DEVOLVIDA, TI.VALOR_TOTAL_VENDIDO from TROCA_ITENS TI join "
                                   "TROCA_PEDIDO TP on TP.CHAVE = TI.CHAVE_TROCA_PEDIDO where TP.CHAVE_TROCA = ? "
                                   "and TI.TIPO = 'S'"),
                  { g.chaveTroca }),
        "2|6");
    EXPECT_EQ(linha(QStringLiteral("select VALOR_TOTAL_TROCADO, VALOR_TOTAL_HAVER from TROCA where CHAVE_TROCA = ?"),
                  { g.chaveTroca }),
        "6|3");
    EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where NUMERO_DUPLIC = ?"), { g.numeroHaver }), "-3");
}

// What comes back moves the stock the sale moved, and the cancellation of what the client kept moves the rest: a
// product whose stock another product or sub-product holds (2 of it per unit) gives it back to the holder and keeps
// its own column; a product made of a component (1,5 per unit) gets its own unit and the component back.
TEST_F(GravaTroca, DevolucaoECancelamentoMovemOEstoqueQueAVendaMoveu)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), QStringLiteral("N")));
    // What the sale's save took, as its ledger rows say (MOV_ESTOQUE values after its key and line).
    const auto razao = [](const char* tabela, const char* codigo, const char* qtde) {
        return QStringLiteral("insert into MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, "
                              "QTDE_ESTOQUE, MOMENTO, MOTIVO) values ('VEN', 500, 1, '%1', '%2', 1, %3, %3, "
                              "CURRENT_TIMESTAMP, 'VENDA')")
            .arg(QLatin1String(tabela), QLatin1String(codigo), QLatin1String(qtde));
    };
    struct Caso {
        const char* nome;
        const char* preparo[2]; // the 3 units sold already out of stock
        QStringList razao; // the sale's ledger rows
        const char* estoques; // R1's own | the other row's, after the return and after the cancellation
        const char* depoisDaDevolucao;
        const char* depoisDoCancelamento;
    };
    const Caso casos[] = {
        { "guardado por produto",
            { "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1) values ('HB', 'HB', "
              "'ROLO', 'P', 94)",
                "update PRODUTOS set PRODUTO_BAIXA = 'HB', QTDE_BAIXA_PROD = 2, ESTOQUE_ATUAL_FILIAL1 = 40 where "
                "CODIGO = 'R1'" },
            { razao("PRODUTOS", "HB", "-6") },
            "select P.ESTOQUE_ATUAL_FILIAL1 || '|' || H.ESTOQUE_ATUAL_FILIAL1 from PRODUTOS P, PRODUTOS H where "
            "P.CODIGO = 'R1' and H.CODIGO = 'HB'",
            "40.0000|96.0000", "40.0000|100.0000" },
        { "guardado por sub-produto",
            { "insert into SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) values ('HB', 'ROLO', 94)",
                "update PRODUTOS set PRODUTO_BAIXA = 'HB', QTDE_BAIXA_PROD = 2, ESTOQUE_ATUAL_FILIAL1 = 40 where "
                "CODIGO = 'R1'" },
            { razao("SUB_PRODUTO", "HB", "-6") },
            "select P.ESTOQUE_ATUAL_FILIAL1 || '|' || H.ESTOQUE_ATUAL_FILIAL1 from PRODUTOS P, SUB_PRODUTO H where "
            "P.CODIGO = 'R1' and H.CODIGO = 'HB'",
            "40.0000|96.00", "40.0000|100.00" },
        { "feito de componente",
            { "insert into SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) values ('FIO', 'FIO', 50)",
                "insert into SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) values ('R1', "
                "'FIO', 1.5)" },
            { razao("PRODUTOS", "R1", "-3"), razao("SUB_PRODUTO", "FIO", "-4.5") },
            "select P.ESTOQUE_ATUAL_FILIAL1 || '|' || H.ESTOQUE_ATUAL_FILIAL1 from PRODUTOS P, SUB_PRODUTO H where "
            "P.CODIGO = 'R1' and H.CODIGO = 'FIO'",
            "11.0000|51.50", "13.0000|54.50" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recomecaDados();
        executarSql({ "delete from SUB_PRODUTO_ITENS", "delete from SUB_PRODUTO", "delete from PRODUTOS where CODIGO = 'HB'",
            "update VEN_BASIC set JA_BAIXOU_ESTOQ_CONTROLE_MESA = 'S' where CHAVE_TABELA = 500" });
        for (const char* sql : c.preparo)
            executarSql({ sql });
        executarSql({ "delete from MOV_ESTOQUE where CHAVE_DOC = 500" });
        for (const QString& linha : c.razao)
            executarSql({ qPrintable(linha) });
        devolve("1");
        EXPECT_EQ(valor(QString::fromLatin1(c.estoques)), c.depoisDaDevolucao);
        {
            UnidadeDeTrabalho unidade;
            ExtornaItensPed(OperacaoEstorno::CancelarPed, 500, unidade, nullptr);
            unidade.commit();
        }
        EXPECT_EQ(valor(QString::fromLatin1(c.estoques)), c.depoisDoCancelamento);
    }
}

// A return by the rules of the sale it undoes: the goods go back to the stock branch the sale took them from; an
// exchange worth more than the return leaves the client owing the difference, as a receivable of his; payment lines
// that became receivables follow what the receivables lose, the cash line stays; the credit the return stores is the
// one it created.
TEST_F(GravaTroca, DevolucaoSegueAsRegrasDaVenda)
{
    // Branch 1 sold from branch 2's stock.
    executarSql({ "update VEN_BASIC set FILIAL_ESTOQUE = 2 where CHAVE_TABELA = 500",
        "update MOV_ESTOQUE set FILIAL = 2 where CHAVE_DOC = 500" });
    devolve("1");
    EXPECT_EQ(
        linha(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2 from PRODUTOS where CODIGO = 'R1'")),
        "10|1");

    // 1 camisa back (9,00) for 2 bermudas of 10,00: 11,00 owed, no credit.
    recomecaDados();
    const TrocaGravada troca = devolve("1", 1, { LinhaTroca { QStringLiteral("R2"), {}, D("2"), D("10") } });
    EXPECT_TRUE(troca.numeroHaver.isEmpty());
    EXPECT_EQ(troca.numeroDiferenca.toStdString(), QStringLiteral("TRC%1").arg(troca.chaveTroca).toStdString());
    EXPECT_EQ(linha(QStringLiteral("select CODIGO_CLIENTE, VALOR, SITUACAO, MEIO_PGTO from DUP_REC where NUMERO_DUPLIC "
                                   "= ?"),
                  { troca.numeroDiferenca }),
        "1|11|A|7");
    EXPECT_EQ(
        valor(QStringLiteral("select VALOR_TOTAL_HAVER from TROCA where CHAVE_TROCA = ?"), { troca.chaveTroca }), "0");

    // 6,90 in cash and two bank slips of 20,00; the 5,00 shirt comes back: the slips and their lines go to 17,50.
    recomecaDados();
    executarSql({ "update VEN_BASIC set VR_TOTAL_LIQUIDO = 46.90 where CHAVE_TABELA = 500",
        "update VEN_ITENS set VALOR_TOTAL = 41.90, VALOR_TOTAL_COM_DESCONTO = 41.90 where CHAVE_TABELA = 500",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) "
        "values (500, 2, 'R2', 1, 5, 5)",
        "insert into MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, QTDE_ESTOQUE, MOMENTO, "
        "MOTIVO) values ('VEN', 500, 2, 'PRODUTOS', 'R2', 1, -1, -1, CURRENT_TIMESTAMP, 'VENDA')",
        "update VEN_PLANO set VALOR = 6.90, VALOR_BRUTO = 6.90, VR_LIQ_PECAS = 6.90 where CHAVE_TABELA = 500",
        "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VALOR_BRUTO, VR_LIQ_PECAS) values (500, 2, "
        "8, "
        "20, 20, 20)",
        "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VALOR_BRUTO, VR_LIQ_PECAS) values (500, 3, "
        "8, "
        "20, 20, 20)",
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR, PARCELA) values ('PD01-77/02', 9002, 500, 1, 1, 20, 'A', '999', '02/03')",
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR, PARCELA) values ('PD01-77/03', 9003, 500, 1, 1, 20, 'A', '999', '03/03')" });
    Devolucao d = devolucaoDaVenda();
    ASSERT_EQ(d.vendidos.size(), 2);
    EXPECT_FALSE(Devolve_Item(d, 1, D("1")).has_value());
    mensagens().responder(RespOK);
    const TrocaGravada g = Grava_Troca(d);
    EXPECT_TRUE(g.numeroHaver.isEmpty());
    QStringList receber;
    QSqlQuery r = Executa_Select("select VALOR from DUP_REC where CHAVE_TABELA_VENDA = 500 order by NUMERO_DUPLIC");
    while (r.next())
        receber << textoDoCampo(r, 0);
    EXPECT_EQ(receber.join(QLatin1Char(' ')).toStdString(), "17,5 17,5");
    QStringList planos;
    QSqlQuery q = Executa_Select("select VALOR from VEN_PLANO where CHAVE_TABELA = 500 order by ORDEM");
    while (q.next())
        planos << textoDoCampo(q, 0);
    EXPECT_EQ(planos.join(QLatin1Char(' ')).toStdString(), "6,9 17,5 17,5");
    EXPECT_EQ(
        valor(QStringLiteral("select VALOR_TOTAL_HAVER from TROCA where CHAVE_TROCA = ?"), { g.chaveTroca }), "0");
}

// Refusals before anything is written, and a failure inside the unit of work: nothing stays.
TEST_F(GravaTroca, RecusasEFalhaNaoGravamNada)
{
    const auto nadaGravado = [this] {
        EXPECT_EQ(valor(QStringLiteral("select count(*) from TROCA")), "0");
        EXPECT_EQ(valor(QStringLiteral("select QTDE from VEN_ITENS where CHAVE_TABELA = 500")), "3");
        EXPECT_EQ(valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'R1'")), "10");
        EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where NUMERO_DUPLIC starting with 'HAV'")), "0");
    };
    Devolucao vazia = devolucaoDaVenda();
    EXPECT_EQ(Verifica_Troca(vazia)->texto, "Nenhum produto foi devolvido.");

    Devolucao d = devolucaoDaVenda();
    ASSERT_FALSE(Devolve_Item(d, 0, D("1")).has_value());
    executarSql({ "update PLANOS_PG set NATUREZA = 'DINHEIRO' where NATUREZA = 'ACUMULATIVO'" });
    EXPECT_TRUE(Verifica_Troca(d)->texto.contains(QLatin1String("ACUMULATIVO")));
    EXPECT_THROW(Grava_Troca(d), Erro);
    executarSql({ "update PLANOS_PG set NATUREZA = 'ACUMULATIVO' where CODIGO_PLANO = 7",
        "update VEN_BASIC set VR_TOTAL_LIQUIDO = 0 where CHAVE_TABELA = 500" });
    EXPECT_TRUE(Verifica_Troca(d)->texto.contains(QStringLiteral("valor líquido zero")));
    nadaGravado();

    // The credit's insert fails at its last step (no such client): every earlier write is undone.
    executarSql({ "update VEN_BASIC set VR_TOTAL_LIQUIDO = 27 where CHAVE_TABELA = 500" });
    d.codigoCliente = 999999;
    EXPECT_THROW(Grava_Troca(d), std::exception);
    nadaGravado();
    EXPECT_EQ(d.aDevolver.size(), 1);
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// The return screen holds a sale of 3 units paid by three slips and one unit marked; another workstation cancels the
// sale (its goods back in stock, its slips gone); the return's save is refused as the load refuses a cancelled sale,
// and nothing of it is written: no unit comes back a second time, no credit for a sale that no longer is.
TEST_F(GravaTroca, VendaCanceladaEmOutraEstacaoNaoRecebeDevolucao)
{
    executarSql({ "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, "
                  "SITUACAO, CODIGO_PORTADOR) values ('PD01-77/1', 9001, 500, 1, 1, 9, 'A', '999')",
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR) values ('PD01-77/2', 9002, 500, 1, 1, 9, 'A', '999')",
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, VALOR, SITUACAO, "
        "CODIGO_PORTADOR) values ('PD01-77/3', 9003, 500, 1, 1, 9, 'A', '999')",
        "update VEN_BASIC set JA_BAIXOU_ESTOQ_CONTROLE_MESA = 'S' where CHAVE_TABELA = 500" });
    ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), QStringLiteral("0"));
    Devolucao d = devolucaoDaVenda();
    ASSERT_FALSE(Devolve_Item(d, 0, D("1")).has_value());

    ASSERT_TRUE(Cancela_Documento(500, false)); // the other workstation
    ASSERT_EQ(valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'R1'")), "13");

    try {
        Grava_Troca(d);
        ADD_FAILURE() << "return saved against a cancelled sale";
    } catch (const Erro& recusa) {
        EXPECT_EQ(recusa.mensagem(), QStringLiteral("Pedido cancelado, não é possível realizar devolução."));
    }
    EXPECT_EQ(valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'R1'")), "13");
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TROCA")), "0");
    EXPECT_EQ(valor(QStringLiteral("select QTDE from VEN_ITENS where CHAVE_TABELA = 500")), "3");
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where NUMERO_DUPLIC starting with 'HAV'")), "0");
}

// A table still open is served 3 shirts and one of them is marked to come back: the save is refused, for the table's
// order took nothing out of the stock and was not paid; no unit enters the stock, no credit is made, the table keeps
// its lines.
TEST_F(GravaTroca, MesaAbertaNaoRecebeDevolucao)
{
    executarSql({ "update VEN_BASIC set MESA = '07', JA_BAIXOU_ESTOQ_CONTROLE_MESA = 'N' where CHAVE_TABELA = 500" });
    Devolucao d = devolucaoDaVenda();
    ASSERT_FALSE(Devolve_Item(d, 0, D("1")).has_value());
    try {
        Grava_Troca(d);
        ADD_FAILURE() << "return saved against an open table";
    } catch (const Erro& recusa) {
        EXPECT_EQ(recusa.mensagem(),
            QStringLiteral("A mesa 07 (pedido PD01-77) ainda está aberta: não é possível realizar devolução.|Feche a "
                           "mesa ou altere seus itens na tela de mesas. Nada foi gravado."));
    }
    EXPECT_EQ(valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'R1'")), "10");
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TROCA")), "0");
    EXPECT_EQ(linha(QStringLiteral("select I.QTDE, B.VR_TOTAL_LIQUIDO from VEN_ITENS I join VEN_BASIC B on "
                                   "B.CHAVE_TABELA = I.CHAVE_TABELA where I.CHAVE_TABELA = 500")),
        "3|27");
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where NUMERO_DUPLIC starting with 'HAV'")), "0");
}

// The screen's list rules: one product of a sale enters the return once, the quantity is bounded, a returned
// product cannot be exchanged, and removing the last return row empties the exchange list.
TEST_F(GravaTroca, RegrasDasListas)
{
    Devolucao d = devolucaoDaVenda();
    EXPECT_EQ(Devolve_Item(d, 0, D("0"))->titulo, "QUANTIDADE INVÁLIDA");
    EXPECT_EQ(Devolve_Item(d, 0, D("4"))->titulo, "QUANTIDADE A DEVOLVER");
    ASSERT_FALSE(Devolve_Item(d, 0, D("3")).has_value());
    EXPECT_EQ(d.vendidos[0].qtde, Decimal());
    EXPECT_EQ(Devolve_Item(d, 0, D("1"))->titulo, "QUANTIDADE A DEVOLVER");
    EXPECT_EQ(Grava_Item_Troca(d, { QStringLiteral("R1"), {}, D("1"), D("5") })->titulo, "Produto já devolvido");
    ASSERT_FALSE(Grava_Item_Troca(d, { QStringLiteral("R2"), {}, D("1"), D("50") }).has_value());
    ASSERT_FALSE(Grava_Item_Troca(d, { QStringLiteral("R2"), {}, D("2"), D("50") }).has_value());
    ASSERT_EQ(d.trocados.size(), 1);
    const Totais t = Totais_Troca(d);
    EXPECT_EQ(t.devolvido, D("27"));
    EXPECT_EQ(t.trocado, D("100"));
    EXPECT_EQ(t.haver, Decimal()); // never below 0
    Remove_Devolvido(d, 0);
    EXPECT_TRUE(d.aDevolver.isEmpty());
    EXPECT_TRUE(d.trocados.isEmpty());
    EXPECT_EQ(d.vendidos[0].qtde, D("3"));
    EXPECT_EQ(d.vendidos[0].valorTotalComDesconto, D("27"));
}

} // namespace
} // namespace pellurix::trocas::teste
