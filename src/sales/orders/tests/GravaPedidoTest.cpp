#include "sales/orders/gravacao/GravaPedido.h"

#include "platform/Caminhos.h"
#include "platform/Esperas.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/EstoqueSuficiente.h"
#include "sales/orders/gravacao/TravaGravacaoPedido.h"
#include "sales/orders/salvos/EstornoEstoque.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "sales/orders/transferencia/TransferenciaAutomatica.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/firebird/DriverFirebird.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/ReplicaLinhas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

namespace pellurix {
namespace {

using teste::kCaderno;

QString valor(const char* sql)
{
    return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString().trimmed();
}

Decimal estoqueCaderno()
{
    QSqlQuery q = Executa_Select(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = ?"),
        { QString::fromLatin1(kCaderno) });
    return q.next() ? decimalDoCampo(q, 0) : Decimal(-999);
}

qint64 geradorAtual(const char* nome)
{
    return Consulta_Valor_SQL(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(QLatin1String(nome)))
        .toLongLong();
}

QString trava()
{
    return valor("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1");
}

class GravaPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        teste::prepararBancoVenda();
        hoje = plataforma::hoje();
    }
    QDate hoje;
};

TEST_F(GravaPedido, VendaCompletaGravaCadaLinhaDeUmaVez)
{
    const qint64 chaveAntes = geradorAtual("CHAVE_VEN_BASIC");
    QStringList andamento;
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [&](const QString& linha) { andamento << linha; };
    const ResultadoGravacaoPedido r = GravarPed(teste::vendaExemplo(hoje), opcoes);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.numero, QStringLiteral("PED01-1"));
    EXPECT_EQ(r.tentativas, 1);
    const QString k = QString::number(r.chave);

    QSqlQuery basic = Executa_Select(QStringLiteral(
        "select NR_PED_ORC_OS, TIPO_DOC, VENDA, DF, STATUS, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, FILIAL, FILIAL_ESTOQUE, "
        "ENTREGADOR, CODIGO_VENDEDOR, DATA_EMISSAO, TRANSF_AUTO, JA_BAIXOU_ESTOQ_CONTROLE_MESA from VEN_BASIC"));
    ASSERT_TRUE(basic.next());
    EXPECT_EQ(textoDoCampo(basic, 0), QStringLiteral("PED01-1"));
    EXPECT_EQ(textoDoCampo(basic, 1), QStringLiteral("PED"));
    EXPECT_EQ(textoDoCampo(basic, 2), QStringLiteral("S"));
    EXPECT_EQ(textoDoCampo(basic, 3), QStringLiteral("S"));
    EXPECT_EQ(textoDoCampo(basic, 4), QStringLiteral("F"));
    EXPECT_EQ(textoDoCampo(basic, 5), QStringLiteral("2"));
    EXPECT_EQ(decimalDoCampo(basic, 6), Decimal(100));
    EXPECT_EQ(textoDoCampo(basic, 9), QStringLiteral("001"));
    EXPECT_EQ(textoDoCampo(basic, 10), QStringLiteral("1"));
    EXPECT_EQ(basic.value(11).toDate(), hoje);
    EXPECT_TRUE(basic.value(12).isNull());
    EXPECT_EQ(textoDoCampo(basic, 13), QStringLiteral("S"));
    EXPECT_FALSE(basic.next()) << "one header only";

    EXPECT_EQ(valor("select CLIENTE || '|' || ENDERECO || '|' || TIPO_ENDERECO from VEN_ORCA"),
        QStringLiteral("MARIA DA SILVA|RUA A|C"));
    QSqlQuery itens = Executa_Select(
        QStringLiteral("select ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, CUSTO_UNITARIO, "
                       "LUCRO, CFOP_ITENS, ACRESC_I17A from VEN_ITENS where CHAVE_TABELA = ")
        + k);
    ASSERT_TRUE(itens.next());
    EXPECT_EQ(textoDoCampo(itens, 1), QString::fromLatin1(kCaderno));
    EXPECT_EQ(decimalDoCampo(itens, 2), Decimal(4));
    EXPECT_EQ(decimalDoCampo(itens, 3), Decimal(100));
    EXPECT_EQ(decimalDoCampo(itens, 4), Decimal(100));
    EXPECT_EQ(decimalDoCampo(itens, 5), Decimal::fromString(u"9.90"));
    EXPECT_EQ(decimalDoCampo(itens, 6), Decimal::fromString(u"60.40")); // 4 x (25 - 9,90)
    EXPECT_EQ(textoDoCampo(itens, 7), QStringLiteral("5102"));
    EXPECT_FALSE(itens.next());
    EXPECT_EQ(valor("select DESCRICAO from VEN_GRADE"), QStringLiteral("CAPA AZUL"));

    QSqlQuery planos
        = Executa_Select(QStringLiteral("select ORDEM, CODIGO_PLANO, VALOR, VENCIMENTO from VEN_PLANO order by ORDEM"));
    const char* valores[] = { "33.34", "33.33", "33.33" };
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(planos.next());
        EXPECT_EQ(planos.value(0).toInt(), i + 1);
        EXPECT_EQ(planos.value(1).toInt(), teste::kPlanoBoleto);
        EXPECT_EQ(decimalDoCampo(planos, 2), Decimal::fromString(QString::fromLatin1(valores[i])));
        EXPECT_EQ(planos.value(3).toDate(), hoje.addDays(30 * (i + 1)));
    }
    QSqlQuery duplicatas = Executa_Select(QStringLiteral(
        "select NUMERO_DUPLIC, PARCELA, VALOR, VR_NF, CODIGO_PORTADOR, SITUACAO, FATURADO, MEIO_PGTO, FORMA_PG, "
        "HISTORICO, CHAVE_TABELA_VENDA from DUP_REC order by NUMERO_DUPLIC"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(duplicatas.next());
        EXPECT_EQ(textoDoCampo(duplicatas, 0), QStringLiteral("PED01-1/0%1").arg(i + 1));
        EXPECT_EQ(textoDoCampo(duplicatas, 1), QStringLiteral("0%1/03").arg(i + 1));
        EXPECT_EQ(decimalDoCampo(duplicatas, 2), Decimal::fromString(QString::fromLatin1(valores[i])));
        EXPECT_EQ(decimalDoCampo(duplicatas, 3), Decimal(100));
        EXPECT_EQ(textoDoCampo(duplicatas, 4), QStringLiteral("999"));
        EXPECT_EQ(textoDoCampo(duplicatas, 5), QStringLiteral("A"));
        EXPECT_EQ(textoDoCampo(duplicatas, 6), QStringLiteral("N"));
        EXPECT_EQ(duplicatas.value(7).toInt(), teste::kPlanoBoleto);
        EXPECT_EQ(duplicatas.value(8).toInt(), 1);
        EXPECT_EQ(textoDoCampo(duplicatas, 9), QStringLiteral("MARIA DA SILVA"));
        EXPECT_EQ(duplicatas.value(10).toInt(), r.chave);
    }
    EXPECT_FALSE(duplicatas.next());

    EXPECT_EQ(estoqueCaderno(), Decimal(36));
    EXPECT_EQ(valor("select HISTORICO from AUDITOR where HISTORICO starting with 'INC PED'"),
        QStringLiteral("INC PED PED01-1, PROD=000000003.52 ANT=40 VENDA=4 ATU=36 (AUTORIZADOR=0)"));
    EXPECT_EQ(geradorAtual("CHAVE_VEN_BASIC"), chaveAntes + 1);
    EXPECT_EQ(r.chave, chaveAntes + 1);
    EXPECT_EQ(geradorAtual("GEN_VEN_BASIC_PED_FILIAL01"), 1);
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("select DATA_ULTIMA_COMPRA from CLIENTES where CODIGO_CLIENTE = 2")).toDate(),
        hoje);

    EXPECT_EQ(r.arquivoEspelho, QStringLiteral("PED01-1A.txt"));
    const QString pasta = sessao().sPastaSistema + QStringLiteral("LogPellu\\Espelho_Pedidos\\")
        + hoje.toString(QStringLiteral("'Ano'yyyy'_Mes'MM'_Dia'dd")) + QLatin1Char('\\');
    QFile espelho(plataforma::caminhoLocal(pasta + r.arquivoEspelho));
    ASSERT_TRUE(espelho.open(QIODevice::ReadOnly));
    const QString texto = deWin1252(espelho.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("DESCRICAO_OPERACAO=INCLUSAO PED\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nVEN_BASIC->CHAVE_TABELA=") + k + QStringLiteral("\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nVEN_ITENS_001->CODIGO_PRODUTO=000000003.52\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nVEN_GRADE_1->DESCRICAO=CAPA AZUL\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nVEN_PLANO_002->VALOR=33,34\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nVEN_PLANO_004->CODIGO_PLANO=8\r\n")));
    EXPECT_TRUE(andamento.contains(QStringLiteral("- Commitou Pedido/Orcamento com sucesso - MSG-21042015153147d")));

    // The next sale of the branch takes the next key and number; a second mirror of the day is letter B.
    const ResultadoGravacaoPedido r2 = GravarPed(teste::vendaExemplo(hoje, 1));
    EXPECT_EQ(r2.numero, QStringLiteral("PED01-2"));
    EXPECT_EQ(r2.chave, r.chave + 1);
    EXPECT_EQ(estoqueCaderno(), Decimal(35));
}

TEST_F(GravaPedido, EstoqueInsuficienteNaoGravaNadaDaVenda)
{
    const auto nadaGravado = [] {
        for (const char* tabela : { "VEN_BASIC", "VEN_ORCA", "VEN_ITENS", "VEN_PLANO", "VEN_GRADE", "DUP_REC" })
            EXPECT_EQ(valor((QByteArray("select count(*) from ") + tabela).constData()), QStringLiteral("0")) << tabela;
        EXPECT_EQ(valor("select count(*) from AUDITOR where HISTORICO starting with 'INC PED'"), QStringLiteral("0"));
        EXPECT_EQ(estoqueCaderno(), Decimal(40));
        EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
    };
    // The order is checked against the stock before anything is written, whether the order moves stock
    // or not: 41 notebooks, 40 in stock.
    for (const char* baixa : { "S", "N" }) {
        SCOPED_TRACE(baixa);
        ASSERT_TRUE(
            ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QString::fromLatin1(baixa), QStringLiteral("N")));
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(GravarPed(teste::vendaExemplo(hoje, 41)).gravado());
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("FALTA DE ESTOQUE"));
        EXPECT_EQ(mensagens().registros()[0].texto,
            QStringLiteral(
                "Falta de estoque na PELLURIX DEMONSTRAÇÃO LTDA.| Estoque atual do produto |\"CADERNO "
                "UNIVERSITÁRIO 200 FOLHAS\"| é menor que a quantidade vendida. |Falta de estoque : 1,00 - UN "
                ". |SERÁ POSSÍVEL FAZER APENAS ORÇAMENTO msg-201411041616"));
        nadaGravado();
    }
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), QStringLiteral("N")));

    // Two rows of the product count as one quantity: 20 + 21.
    PedidoParaGravar duasLinhas = teste::vendaExemplo(hoje, 20);
    duasLinhas.itens << duasLinhas.itens.first();
    duasLinhas.itens.last().ordem = 2;
    duasLinhas.itens.last().qtde = Decimal(21);
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarPed(duasLinhas).gravado());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Falta de estoque : 1,00 - UN")));
    nadaGravado();

    // An order with an automatic transfer made earlier passes the check; the stock move itself still refuses
    // to go below zero (another workstation may have sold in between), told as the shortage of the product
    // it is, for the user to solve.
    PedidoParaGravar transferido = teste::vendaExemplo(hoje, 41);
    transferido.transferencias << 999;
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarPed(transferido).gravado());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FALTA DE ESTOQUE")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("\"CADERNO UNIVERSITÁRIO 200 FOLHAS\"")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Falta de estoque : 1,00 - UN")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("suporte")));
    nadaGravado();
    // The refused sale was never numbered: its report is named by its key, and the next sale is PED01-1.
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("PED01-")));
    EXPECT_TRUE(QFile::exists(plataforma::caminhoLocal(sessao().sPastaSistema
        + QStringLiteral("LogPellu\\Estoque\\ESTOQUE_NEGATIVO_CHAVE%1.txt").arg(geradorAtual("CHAVE_VEN_BASIC")))));

    // Selling without stock allowed: the same sale goes through and the stock goes negative.
    ASSERT_TRUE(ConfigGrava(
        QStringLiteral("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE"), QStringLiteral("S"), QStringLiteral("N")));
    EXPECT_TRUE(GravarPed(teste::vendaExemplo(hoje, 41)).gravado());
    EXPECT_EQ(estoqueCaderno(), Decimal(-1));
}

// The sale takes what the product moves and its cancellation gives it back: coffee made of 1,5 of a component takes
// its own units and the component's; a box whose stock the notebooks hold (2 per box) takes the notebooks only.
TEST_F(GravaPedido, VendaECancelamentoMovemOEstoqueDaRegra)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), QStringLiteral("N")));
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, TIPO, MEDIDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('CAFE', 'CAFE', "
                  "'P', 'UN', 100)",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('GRAO', 'GRAO', 50)",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('CAFE', 'GRAO', "
        "1.5)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, TIPO, MEDIDA, ESTOQUE_ATUAL_FILIAL1, PRODUTO_BAIXA, QTDE_BAIXA_PROD) "
        "VALUES ('CAIXA', 'CAIXA DE CADERNOS', 'P', 'CX', 0, '000000003.52', 2)" });
    const char* estoques = "select (select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'CAFE') || '|' || "
                           "ESTOQUE_ATUAL_FILIAL1 || '|' || (select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = "
                           "'CAIXA') || '|' || (select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = "
                           "'000000003.52') from SUB_PRODUTO where CODIGO = 'GRAO'";
    const QString inicial = valor(estoques);
    ASSERT_EQ(inicial, QStringLiteral("100.0000|50.00|0.0000|40.0000"));
    PedidoParaGravar p = teste::vendaExemplo(hoje, 2);
    p.itens.first().codigo = QStringLiteral("CAFE");
    ItemParaGravar caixa = p.itens.first();
    caixa.ordem = 2;
    caixa.codigo = QStringLiteral("CAIXA");
    caixa.qtde = Decimal(3);
    p.itens << caixa;
    const ResultadoGravacaoPedido r = GravarPed(p);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(valor(estoques), QStringLiteral("98.0000|47.00|0.0000|34.0000"));
    {
        UnidadeDeTrabalho unidade;
        ExtornaItensPed(OperacaoEstorno::CancelarPed, int(r.chave), unidade, nullptr);
        unidade.commit();
    }
    EXPECT_EQ(valor(estoques), inicial);
}

// The products of an order are read in a few statements: each kind of product is still compared with the stock
// it moves, and found by its code as the database compares codes (trailing blanks do not count).
TEST_F(GravaPedido, FaltaDeEstoqueDeCadaTipoDeProduto)
{
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, TIPO, MEDIDA, ESTOQUE_ATUAL_FILIAL1, PRODUTO_BAIXA, "
                       "QTDE_BAIXA_PROD) VALUES ('VINCULADO', 'CAIXA DE CADERNOS', 'P', 'CX', 0, '%1', 1)")
            .arg(QLatin1String(kCaderno)),
        QStringLiteral("teste")));
    ASSERT_TRUE(
        Executa_SQL_Transacao(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, TIPO, MEDIDA, "
                                             "ESTOQUE_ATUAL_FILIAL1) VALUES ('SERVICO', 'MONTAGEM', 'S', 'UN', 0)"),
            QStringLiteral("teste")));
    ASSERT_TRUE(
        Executa_SQL_Transacao(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, TIPO, MEDIDA, "
                                             "ESTOQUE_ATUAL_FILIAL1) VALUES ('BRANCOS  ', 'LAPIS', 'P', 'UN', 5)"),
            QStringLiteral("teste")));
    struct Caso {
        const char* codigo;
        int quantidade;
        const char* falta; // the product named as short, or nullptr
    };
    const Caso casos[] = {
        { "VINCULADO", 40, nullptr }, // its own stock is 0: the notebooks' 40 count
        { "VINCULADO", 41,
            "\"CADERNO UNIVERSITÁRIO 200 FOLHAS\"| é menor que a quantidade vendida. |Falta de "
            "estoque : 1,00 - UN" },
        { "SERVICO", 5, nullptr },
        { "NAO_CADASTRADO", 5, nullptr },
        { "BRANCOS", 5, nullptr },
        { "BRANCOS", 6, "\"LAPIS\"| é menor que a quantidade vendida. |Falta de estoque : 1,00 - UN" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.codigo) + " " + std::to_string(caso.quantidade));
        PedidoParaGravar p = teste::vendaExemplo(hoje, caso.quantidade);
        p.itens.first().codigo = QString::fromLatin1(caso.codigo);
        // A line of notebooks within their stock comes first: the short product is the one told.
        ItemParaGravar caderno = teste::vendaExemplo(hoje, 1).itens.first();
        caderno.ordem = 2;
        p.itens.prepend(caderno);
        const std::optional<FaltaEstoque> falta = Falta_Estoque_Pedido(p);
        ASSERT_EQ(falta.has_value(), caso.falta != nullptr);
        if (falta) {
            EXPECT_TRUE(falta->texto.contains(QString::fromUtf8(caso.falta))) << falta->texto.toStdString();
        }
    }
}

// Rows of one product, its code written with or without trailing blanks, are one quantity against its stock.
TEST_F(GravaPedido, LinhasDoMesmoProdutoSomadasContraOEstoque)
{
    ASSERT_TRUE(
        Executa_SQL_Transacao(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, TIPO, MEDIDA, "
                                             "ESTOQUE_ATUAL_FILIAL1) VALUES ('LAPIS', 'LAPIS PRETO', 'P', 'UN', 5)"),
            QStringLiteral("teste")));
    const struct {
        int primeira;
        int segunda;
        bool falta;
    } casos[] = { { 3, 2, false }, { 3, 3, true }, { 1, 5, true } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.primeira) + " + " + std::to_string(caso.segunda));
        PedidoParaGravar p = teste::vendaExemplo(hoje, caso.primeira);
        p.itens.first().codigo = QStringLiteral("LAPIS");
        ItemParaGravar caderno = teste::vendaExemplo(hoje, 1).itens.first();
        caderno.ordem = 2;
        ItemParaGravar outra = p.itens.first();
        outra.ordem = 3;
        outra.codigo = QStringLiteral("LAPIS  ");
        outra.qtde = Decimal(caso.segunda);
        p.itens << caderno << outra;
        const std::optional<FaltaEstoque> falta = Falta_Estoque_Pedido(p);
        ASSERT_EQ(falta.has_value(), caso.falta);
        if (falta) {
            EXPECT_TRUE(
                falta->texto.contains(QStringLiteral("\"LAPIS PRETO\"| é menor que a quantidade vendida. |Falta "
                                                     "de estoque : %1,00 - UN")
                                          .arg(caso.primeira + caso.segunda - 5)))
                << falta->texto.toStdString();
        }
    }
}

// An order of more products than one statement reads: every product's cost, stock and name still found.
TEST_F(GravaPedido, MuitosProdutosLidosEmVariasConsultas)
{
    PedidoParaGravar p = teste::vendaExemplo(hoje);
    for (int i = 1; i <= 24; ++i) {
        const QString codigo = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, TIPO, MEDIDA, PCO_CUSTO, "
                                                         "ESTOQUE_ATUAL_FILIAL1) VALUES ('%1', 'PRODUTO %1', 'P', "
                                                         "'UN', %2, 5)")
                                              .arg(codigo)
                                              .arg(i),
            QStringLiteral("teste")));
        ItemParaGravar item = p.itens.first();
        item.ordem = i + 1;
        item.codigo = codigo;
        item.nome = QStringLiteral("PRODUTO ") + codigo;
        item.qtde = Decimal(1);
        item.vrUnit = item.vrTotal = Decimal();
        p.itens << item;
    }
    const ResultadoGravacaoPedido r = GravarPed(p);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(valor("select count(*) from VEN_ITENS where CODIGO_PRODUTO starting with 'P' and CUSTO_UNITARIO = "
                    "cast(substring(CODIGO_PRODUTO from 2) as integer)"),
        QStringLiteral("24"));
    EXPECT_EQ(valor("select count(*) from PRODUTOS where CODIGO starting with 'P' and ESTOQUE_ATUAL_FILIAL1 = 4"),
        QStringLiteral("24"));

    // The last product short by one: the check finds it past the first statements.
    p.itens.last().qtde = Decimal(5);
    const std::optional<FaltaEstoque> falta = Falta_Estoque_Pedido(p);
    ASSERT_TRUE(falta.has_value());
    EXPECT_TRUE(falta->texto.contains(QStringLiteral("\"PRODUTO P24\"| é menor que a quantidade vendida. |Falta de "
                                                     "estoque : 1,00 - UN")))
        << falta->texto.toStdString();
}

// A second mirror of the same number takes the next letter, whatever the case of the files already there.
TEST_F(GravaPedido, EspelhoPulaArquivosDoDiaSemOlharCaixa)
{
    const QString pasta = sessao().sPastaSistema + QStringLiteral("LogPellu\\Espelho_Pedidos\\")
        + hoje.toString(QStringLiteral("'Ano'yyyy'_Mes'MM'_Dia'dd")) + QLatin1Char('\\');
    ASSERT_TRUE(plataforma::criarPastas(pasta));
    for (const char* nome : { "ped01-1a.TXT", "PED01-1B.txt" }) {
        QFile existente(plataforma::caminhoLocal(pasta) + QLatin1String(nome));
        ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
        existente.write("antigo");
    }
    PedidoParaGravar p = teste::vendaExemplo(hoje);
    p.cliente.nome = QStringLiteral("JOÃO DA SILVA");
    const ResultadoGravacaoPedido r = GravarPed(p);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.arquivoEspelho, QStringLiteral("PED01-1C.txt"));
    QFile antigo(plataforma::caminhoLocal(pasta) + QStringLiteral("ped01-1a.TXT"));
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    EXPECT_EQ(antigo.readAll(), QByteArray("antigo"));
    QFile espelho(plataforma::caminhoLocal(pasta + r.arquivoEspelho));
    ASSERT_TRUE(espelho.open(QIODevice::ReadOnly));
    const QByteArray bytes = espelho.readAll();
    // Every line in the shop's code page, ended by CR LF.
    EXPECT_TRUE(bytes.startsWith("DESCRICAO_OPERACAO=INCLUSAO PED\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nVEN_ORCA->CLIENTE=JO\xC3O DA SILVA\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
}

// With every letter of the number taken the last one is written over, in the spelling it has on disk.
TEST_F(GravaPedido, EspelhoComTodasAsLetrasTomadasReescreveAUltima)
{
    const QString pasta = sessao().sPastaSistema + QStringLiteral("LogPellu\\Espelho_Pedidos\\")
        + hoje.toString(QStringLiteral("'Ano'yyyy'_Mes'MM'_Dia'dd")) + QLatin1Char('\\');
    ASSERT_TRUE(plataforma::criarPastas(pasta));
    for (char letra = 'A'; letra <= 'Z'; ++letra) {
        const QString nome = letra == 'Z' ? QStringLiteral("ped01-1z.txt") : QStringLiteral("PED01-1%1.txt").arg(letra);
        QFile existente(plataforma::caminhoLocal(pasta) + nome);
        ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
        existente.write("antigo");
    }
    const ResultadoGravacaoPedido r = GravarPed(teste::vendaExemplo(hoje));
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.arquivoEspelho, QStringLiteral("PED01-1Z.txt"));
    QFile reescrito(plataforma::caminhoLocal(pasta) + QStringLiteral("ped01-1z.txt"));
    ASSERT_TRUE(reescrito.open(QIODevice::ReadOnly));
    EXPECT_TRUE(reescrito.readAll().startsWith("DESCRICAO_OPERACAO=INCLUSAO PED\r\n"));
    QFile primeiro(plataforma::caminhoLocal(pasta) + QStringLiteral("PED01-1A.txt"));
    ASSERT_TRUE(primeiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(primeiro.readAll(), QByteArray("antigo"));
}

// The till's rules are read once for a save: the register check before the unit of work and the day taken inside
// it work under the same rules, even when another workstation changes them meanwhile; the next save sees the
// change. (No register is open: with Geral-Data_Caixa "S" a sale needs one.)
TEST_F(GravaPedido, RegrasDoCaixaLidasUmaVezPorGravacao)
{
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [](const QString& linha) {
        if (linha.contains(QStringLiteral("Inicio Gravação dos dados"))) {
            ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
        }
    };
    mensagens().limpar();
    EXPECT_TRUE(GravarPed(teste::vendaExemplo(hoje), opcoes).gravado());
    EXPECT_TRUE(mensagens().registros().isEmpty()) << mensagens().registros().first().texto.toStdString();
    EXPECT_EQ(valor("select count(*) from VEN_BASIC"), QStringLiteral("1"));

    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarPed(teste::vendaExemplo(hoje)).gravado());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não está aberto")));
    EXPECT_EQ(valor("select count(*) from VEN_BASIC"), QStringLiteral("1"));
}

// What a save asks the database: the till's rules, the sell-without-stock setting and the salesperson who also
// delivers are each read once, and from the second save on the settings the first read come in one statement.
// The salesperson, the delivery person and the lock holder's name are one read of FUNCIONA, a plan's nature
// brings the receivables' payment form, a key drawn in the save is not searched for settled receivables, and
// the key and the number are each drawn and checked against VEN_BASIC in one statement, and the lock is released
// with its notice in one statement.
// The sample sale asks 34 statements, one of them the holders and components of the document's products that its
// stock moves (read once for the document), one whether the date's register was opened (without register control a
// date whose registers were all closed takes no sale); reading the till's rules again anywhere in the save adds three
// (it asked 66 when they were read at each step, 50 when each setting was a statement of its own, 38 with two reads of
// FUNCIONA, the payment form apart, the settled-receivable read and the key and number checks apart, 33 with the
// release's notice apart, before the stock's holders and components were read).
TEST_F(GravaPedido, GravacaoNaoReleOQueJaLeu)
{
    const firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(banco())->conexao();
    ASSERT_TRUE(InserePed_Master(teste::vendaExemplo(hoje)).gravado());
    const quint64 antes = conexao.comandosPedidos();
    ASSERT_TRUE(InserePed_Master(teste::vendaExemplo(hoje)).gravado());
    std::cout << "[ comandos ] " << conexao.comandosPedidos() - antes << " per save\n";
    EXPECT_LE(conexao.comandosPedidos() - antes, 34u);
}

// The indexes' statistics taken on the shop's first sale and never again, then two years of the client's sales like
// it, their receivables settled: the next sale reads the rows of its own order, stock and client, not the client's
// or the branch's history (a plan led by the client's, the branch's or a product's index reads the 730 copies).
TEST_F(GravaPedido, GravacaoNaoLeOHistoricoComAsEstatisticasDaPrimeiraVenda)
{
    ASSERT_TRUE(GravarPed(teste::vendaExemplo(hoje, 1)).gravado());
    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_ORCA"), QStringLiteral("VEN_ITENS"),
        QStringLiteral("VEN_GRADE"), QStringLiteral("VEN_PLANO"), QStringLiteral("DUP_REC"),
        QStringLiteral("AUDITOR") };
    recalcularEstatisticas(tabelas);
    const auto lidasNaGravacao = [&] {
        const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
        EXPECT_TRUE(GravarPed(teste::vendaExemplo(hoje, 1)).gravado());
        return teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - antes;
    };
    const qint64 semHistorico = lidasNaGravacao();
    {
        // Copy I a day before the other, its keys below the ones the generators draw.
        UnidadeDeTrabalho u;
        const QString chave = QStringLiteral("M.CHAVE_TABELA - I * 10");
        const QString numero = QStringLiteral("M.%1 || '-' || I");
        for (const char* tabela : { "VEN_BASIC", "VEN_ORCA", "VEN_ITENS", "VEN_GRADE", "VEN_PLANO" }) {
            QHash<QString, QString> trocas { { QStringLiteral("CHAVE_TABELA"), chave } };
            if (QLatin1String(tabela) == QLatin1String("VEN_BASIC"))
                trocas.insert(QStringLiteral("NR_PED_ORC_OS"), numero.arg(QLatin1String("NR_PED_ORC_OS")));
            teste::Replica_Linhas(
                { QString::fromLatin1(tabela), QStringLiteral("1 = 1"), trocas }, 730, u, QStringLiteral("-I"));
        }
        teste::Replica_Linhas(
            { QStringLiteral("DUP_REC"), QStringLiteral("1 = 1"),
                { { QStringLiteral("ORDEM"), QStringLiteral("M.ORDEM - I * 10") },
                    { QStringLiteral("CHAVE_TABELA_VENDA"), QStringLiteral("M.CHAVE_TABELA_VENDA - I * 10") },
                    { QStringLiteral("NUMERO_DUPLIC"), numero.arg(QLatin1String("NUMERO_DUPLIC")) },
                    { QStringLiteral("SITUACAO"), QStringLiteral("'Q'") },
                    { QStringLiteral("VALOR_RECEBIDO"), QStringLiteral("M.VALOR") },
                    { QStringLiteral("DATA_PAGAMENTO"), QStringLiteral("DATEADD(-I DAY TO M.DATA_VENCIMENTO)") } } },
            730, u, QStringLiteral("-I"));
        teste::Replica_Linhas({ QStringLiteral("AUDITOR"), QStringLiteral("1 = 1"),
                                  { { QStringLiteral("CODIGO"), QStringLiteral("M.CODIGO - I * 100") } } },
            730, u, QStringLiteral("-I"));
        u.commit();
    }
    const qint64 comHistorico = lidasNaGravacao();
    std::cout << "[ linhas lidas ] " << semHistorico << " sem histórico, " << comHistorico << " com dois anos\n";
    EXPECT_LT(comHistorico, semHistorico + 50); // 7 and 7 today
}

// Under register control a save finds its open day once: the register check asks nothing more of AB_CAIX (the
// sample sale asks 34 statements; 35 when the check read the open row again), and the sale goes into that day.
TEST_F(GravaPedido, CaixaControladoLidoUmaVez)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    ASSERT_TRUE(
        Executa_SQL_Transacao(QStringLiteral("INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) "
                                             "VALUES (1, '%1', '02', 'LOJA', 'A')")
                                  .arg(hoje.toString(QStringLiteral("yyyy-MM-dd"))),
            QStringLiteral("teste")));
    const firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(banco())->conexao();
    ASSERT_TRUE(InserePed_Master(teste::vendaExemplo(hoje)).gravado());
    const quint64 antes = conexao.comandosPedidos();
    const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(hoje));
    ASSERT_TRUE(r.gravado());
    std::cout << "[ comandos ] " << conexao.comandosPedidos() - antes << " per save\n";
    EXPECT_LE(conexao.comandosPedidos() - antes, 34u);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select TURNO from VEN_BASIC where CHAVE_TABELA = ?"), { r.chave })
                  .toString()
                  .trimmed(),
        QStringLiteral("02"));
}

// Under register control a sale counts in the shop floor's register. With only today's treasury open (the shop
// floor's shift 01 closed) it is refused naming the shop floor's register, and nothing is saved; with shift 02 of the
// shop floor open beside the treasury it goes into that shift.
TEST_F(GravaPedido, VendaSoNoCaixaDaLoja)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const QString data = hoje.toString(QStringLiteral("yyyy-MM-dd"));
    const auto dia = [&](const char* turno, const char* departamento, const char* situacao) {
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, "
                           "SITUACAO) VALUES (1, '%1', '%2', '%3', '%4')")
                .arg(data, QLatin1String(turno), QLatin1String(departamento), QLatin1String(situacao)),
            QStringLiteral("teste")));
    };
    dia("01", "LOJA", "F");
    dia("01", "TESOURARIA", "A");
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(InserePed_Master(teste::vendaExemplo(hoje)).gravado());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Caixa da LOJA para ") + hoje.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" não está aberto.")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(valor("select count(*) from VEN_BASIC"), QStringLiteral("0"));

    dia("02", "LOJA", "A");
    const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(hoje));
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select TURNO from VEN_BASIC where CHAVE_TABELA = ?"), { r.chave })
                  .toString()
                  .trimmed(),
        QStringLiteral("02"));
}

// A key or a number VEN_BASIC already holds (its generator behind the table, e.g. after an import) is stepped
// over: the save takes the generator's next value, and nothing else of the sale changes.
TEST_F(GravaPedido, ChaveENumeroJaGuardadosSaoPulados)
{
    struct Caso {
        bool chaveGuardada;
        bool numeroGuardado;
    };
    int importados = 0;
    for (const Caso& caso : { Caso { true, false }, Caso { false, true }, Caso { true, true } }) {
        SCOPED_TRACE(testing::Message() << caso.chaveGuardada << "/" << caso.numeroGuardado);
        const qint64 chave = geradorAtual("CHAVE_VEN_BASIC");
        const qint64 numero = geradorAtual("GEN_VEN_BASIC_PED_FILIAL01");
        // A row whose key or number is the one the generators hand out next, under other values otherwise.
        const qint64 chaveImportada = caso.chaveGuardada ? chave + 1 : 900000 + ++importados;
        const QString numeroImportado = caso.numeroGuardado ? QStringLiteral("PED01-%1").arg(numero + 1)
                                                            : QStringLiteral("IMP-%1").arg(++importados);
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS) VALUES (%1, '%2')")
                .arg(chaveImportada)
                .arg(numeroImportado),
            {}));
        const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(hoje));
        ASSERT_TRUE(r.gravado());
        EXPECT_EQ(r.chave, chave + (caso.chaveGuardada ? 2 : 1));
        EXPECT_EQ(r.numero, QStringLiteral("PED01-%1").arg(numero + (caso.numeroGuardado ? 2 : 1)));
        const auto daVenda = [&](const char* sql) {
            return Consulta_Valor_SQL(QString::fromLatin1(sql), { r.chave }).toString().trimmed();
        };
        EXPECT_EQ(daVenda("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), r.numero);
        EXPECT_EQ(daVenda("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = ?"), QStringLiteral("3"));
    }
}

// The salesperson and the delivery person: one FUNCIONA lacks is warned about (and the logged user's code stored) each
// time it is named, also when the same code is both.
TEST_F(GravaPedido, VendedorEEntregadorNaoCadastrados)
{
    struct Caso {
        int vendedor;
        int entregador;
        int avisos;
    };
    for (const Caso& caso : { Caso { 1, 1, 0 }, Caso { 55, 55, 2 }, Caso { 1, 55, 1 }, Caso { 55, 1, 1 } }) {
        SCOPED_TRACE(testing::Message() << caso.vendedor << "/" << caso.entregador);
        PedidoParaGravar p = teste::vendaExemplo(hoje, 1);
        p.vendedor = caso.vendedor;
        p.entregador = caso.entregador;
        mensagens().limpar();
        mensagens().responder(RespOK);
        const ResultadoGravacaoPedido r = InserePed_Master(p);
        ASSERT_TRUE(r.gravado());
        EXPECT_EQ(mensagens().registros().size(), caso.avisos);
        for (const auto& aviso : mensagens().registros())
            EXPECT_EQ(aviso.titulo, QStringLiteral("MSG-18052017115942 - VENDEDOR / Entregador inválido"));
        const QString usuario = QStringLiteral("%1").arg(sessao().iCodigoUsuario, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(
            Consulta_Valor_SQL(QStringLiteral("select ENTREGADOR from VEN_BASIC where CHAVE_TABELA = ?"), { r.chave })
                .toString()
                .trimmed(),
            caso.entregador == 1 ? QStringLiteral("001") : usuario);
    }
}

TEST_F(GravaPedido, OrcamentoNaoMexeNoEstoqueNemGeraDuplicatas)
{
    PedidoParaGravar orcamento = teste::vendaExemplo(hoje);
    orcamento.tipo = TipoPedido::Orcamento;
    const ResultadoGravacaoPedido r = GravarPed(orcamento);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.numero, QStringLiteral("ORC01-1"));
    EXPECT_EQ(valor("select VENDA || TIPO_DOC || DF from VEN_BASIC"), QStringLiteral("NORCN"));
    EXPECT_EQ(valor("select count(*) from VEN_PLANO"), QStringLiteral("3"));
    EXPECT_EQ(valor("select count(*) from DUP_REC"), QStringLiteral("0"));
    EXPECT_EQ(estoqueCaderno(), Decimal(40));
    EXPECT_TRUE(valor("select DATA_ULTIMA_COMPRA from CLIENTES where CODIGO_CLIENTE = 2").isEmpty());
}

TEST_F(GravaPedido, SemPlanoDePagamentoNadaEGravado)
{
    PedidoParaGravar p = teste::vendaExemplo(hoje);
    p.planos.clear();
    mensagens().responder(RespOK);
    EXPECT_FALSE(GravarPed(p).gravado());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("PLANO DE PGTO VAZIO")));
    EXPECT_EQ(valor("select count(*) from VEN_BASIC"), QStringLiteral("0"));
    EXPECT_EQ(estoqueCaderno(), Decimal(40));
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
}

TEST_F(GravaPedido, TravaSoSeTomaLivreESoDeDetentorMorto)
{
    const TemposTrava rapido { 10, 200 };
    auto a = std::make_unique<TravaGravacaoPedido>(QStringLiteral("ANA(001) ESTÁ INCLUINDO NA SUA FRENTE"), rapido);
    ASSERT_TRUE(a->tomar());
    EXPECT_FALSE(a->tomadaDeOutro());
    EXPECT_EQ(trava(), QStringLiteral("ANA(001) ESTÁ INCLUINDO NA SUA FRENTE"));

    // A live holder (its row held by its open transaction) is never taken over: after the whole wait the
    // other is asked, and may give up.
    QStringList avisos;
    QStringList perguntas;
    TravaGravacaoPedido b(
        QStringLiteral("BIA(002) ESTÁ INCLUINDO NA SUA FRENTE"), rapido, [&](const QString& texto) { avisos << texto; },
        [&](const QString& detentor) {
            perguntas << detentor;
            return perguntas.size() < 2;
        });
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(b.tomar());
    EXPECT_GE(relogio.elapsed(), 380);
    EXPECT_EQ(perguntas, QStringList(2, QStringLiteral("ANA(001) ESTÁ INCLUINDO NA SUA FRENTE")));
    EXPECT_EQ(trava(), QStringLiteral("ANA(001) ESTÁ INCLUINDO NA SUA FRENTE"));
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_EQ(avisos.first(),
        QStringLiteral("ANA(001) ESTÁ INCLUINDO NA SUA FRENTE (Tem que ter FB neste PC) - MSG-22042017102610"));

    // The same holder whose row nobody holds any more (its connection gone): taken over after the wait.
    const QString estacaoDeAna = valor("select ESTACAO_GRAVACAO_PEDORC from FLAGS where ORDEM = 1");
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'ANA(001) ESTÁ "
                                                     "INCLUINDO NA SUA FRENTE', ESTACAO_GRAVACAO_PEDORC = 999999"),
        {}));
    perguntas.clear();
    relogio.restart();
    ASSERT_TRUE(b.tomar());
    EXPECT_GE(relogio.elapsed(), 180);
    EXPECT_TRUE(b.tomadaDeOutro());
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(trava(), QStringLiteral("BIA(002) ESTÁ INCLUINDO NA SUA FRENTE"));
    EXPECT_NE(valor("select ESTACAO_GRAVACAO_PEDORC from FLAGS where ORDEM = 1"), QString());

    // The holder that lost the lock frees nothing; the new holder frees it.
    EXPECT_FALSE(a->liberar());
    a.reset();
    EXPECT_EQ(trava(), QStringLiteral("BIA(002) ESTÁ INCLUINDO NA SUA FRENTE"));
    EXPECT_TRUE(b.liberar());
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
    EXPECT_EQ(valor("select ESTACAO_GRAVACAO_PEDORC from FLAGS where ORDEM = 1"), QString());
    EXPECT_FALSE(estacaoDeAna.isEmpty());

    // An empty row counts as free; a missing row is created, free, instead of being waited for.
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = NULL"), {}));
    {
        TravaGravacaoPedido c(QStringLiteral("CAIO(003) ESTÁ INCLUINDO NA SUA FRENTE"), rapido);
        EXPECT_TRUE(c.tomar());
        EXPECT_FALSE(c.tomadaDeOutro());
    }
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("DELETE FROM FLAGS"), {}));
    TravaGravacaoPedido d(QStringLiteral("DUDA(004) ESTÁ INCLUINDO NA SUA FRENTE"), rapido);
    relogio.restart();
    EXPECT_TRUE(d.tomar());
    EXPECT_LT(relogio.elapsed(), 1000);
    EXPECT_EQ(trava(), QStringLiteral("DUDA(004) ESTÁ INCLUINDO NA SUA FRENTE"));
}

// Two workstations see the lock free at the same moment and the other one takes it first: the take that lost
// has written nothing in its unit of work (its workstation's row included), so the rollback that follows has
// nothing to undo. A take whose workstation row went meanwhile names the row it holds now.
TEST_F(GravaPedido, TomadaPerdidaNadaEscreveNaUnidade)
{
    const TemposTrava rapido { 10, 200 };
    TravaGravacaoPedido bia(QStringLiteral("BIA(002) ESTÁ INCLUINDO NA SUA FRENTE"), rapido);
    ASSERT_TRUE(bia.tomar()); // her workstation's row, from an earlier save
    ASSERT_TRUE(bia.liberar());
    ASSERT_TRUE(bia.aguardarVez());
    const QString ana = QStringLiteral("ANA(001) ESTÁ INCLUINDO NA SUA FRENTE");
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'ANA(001) ESTÁ "
                                                     "INCLUINDO NA SUA FRENTE', ESTACAO_GRAVACAO_PEDORC = 777"),
        {}));
    const QStringList tabelas { QStringLiteral("FLAGS"), QStringLiteral("FLAGS_ESTACOES") };
    const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Alteradas);
    {
        UnidadeDeTrabalho unidade;
        EXPECT_FALSE(bia.tomarNa(unidade));
    }
    EXPECT_EQ(teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Alteradas) - antes, 0);
    EXPECT_FALSE(bia.tomada());
    EXPECT_EQ(trava(), ana);

    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'LIBERADO', ESTACAO_GRAVACAO_PEDORC = NULL"), {}));
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("DELETE FROM FLAGS_ESTACOES"), {}));
    ASSERT_TRUE(bia.aguardarVez());
    {
        UnidadeDeTrabalho unidade;
        ASSERT_TRUE(bia.tomarNa(unidade));
        const QString nomeada = valor("select ESTACAO_GRAVACAO_PEDORC from FLAGS where ORDEM = 1");
        EXPECT_EQ(nomeada, QString::number(TravaGravacaoPedido::estacao()));
        const QByteArray linhaNomeada = "select count(*) from FLAGS_ESTACOES where ESTACAO = " + nomeada.toLatin1();
        EXPECT_EQ(valor(linhaNomeada.constData()), QStringLiteral("1"));
        bia.liberarNa(unidade);
        unidade.commit();
        bia.liberada();
    }
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
}

// A save that finds the lock held by a live holder past the whole wait asks; "Não" leaves the document
// unsaved (nothing written, no number drawn) and the holder's lock untouched. The holder is another
// workstation: a second connection that keeps its row of FLAGS_ESTACOES locked.
TEST_F(GravaPedido, DetentorVivoPerguntaEDesistirNaoGrava)
{
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("INSERT INTO FLAGS_ESTACOES (ESTACAO, DETENTOR) VALUES (777, 'ANA')"), QStringLiteral("teste")));
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'ANA(001) ESTÁ "
                                                     "INCLUINDO NA SUA FRENTE', ESTACAO_GRAVACAO_PEDORC = 777"),
        QStringLiteral("teste")));
    {
        QSqlDatabase estacao = adicionarConexaoBanco(QStringLiteral("ESTACAO_DE_ANA"));
        estacao.setDatabaseName(caminhoBanco());
        estacao.setUserName(QStringLiteral("SYSDBA"));
        estacao.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252;LOCK_TIMEOUT=1"));
        ASSERT_TRUE(estacao.open());
        firebird::DriverFirebird& dela = *firebird::driverFirebird(estacao);
        const quint64 segurando = dela.iniciarTransacao();
        QSqlQuery linha(estacao);
        ASSERT_TRUE(
            linha.exec(QStringLiteral("UPDATE FLAGS_ESTACOES SET MOMENTO = CURRENT_TIMESTAMP WHERE ESTACAO = 777")));

        OpcoesGravacaoPedido opcoes;
        opcoes.tempos = TemposTrava { 10, 200 };
        opcoes.avisoTrava = [](const QString&) {};
        mensagens().responder(RespNao);
        EXPECT_FALSE(GravarPed(teste::vendaExemplo(hoje), opcoes).gravado());
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("AGUARDANDO GRAVAÇÃO"));
        EXPECT_TRUE(
            mensagens().registros()[0].texto.startsWith(QStringLiteral("ANA(001) ESTÁ INCLUINDO NA SUA FRENTE")));
        EXPECT_EQ(valor("select count(*) from VEN_BASIC"), QStringLiteral("0"));
        EXPECT_EQ(geradorAtual("GEN_VEN_BASIC_PED_FILIAL01"), 0);
        EXPECT_EQ(estoqueCaderno(), Decimal(40));
        EXPECT_EQ(trava(), QStringLiteral("ANA(001) ESTÁ INCLUINDO NA SUA FRENTE"));

        // Its connection gone, the same holder is taken over after the wait and the sale goes through.
        dela.desfazerTransacao(segurando);
        estacao.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ESTACAO_DE_ANA"));
    OpcoesGravacaoPedido opcoes;
    opcoes.tempos = TemposTrava { 10, 200 };
    opcoes.avisoTrava = [](const QString&) {};
    const ResultadoGravacaoPedido r = GravarPed(teste::vendaExemplo(hoje), opcoes);
    ASSERT_TRUE(r.gravado());
    EXPECT_EQ(r.numero, QStringLiteral("PED01-1"));
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
    EXPECT_EQ(valor("select count(*) from FLAGS_ESTACOES where ESTACAO = 777"), QStringLiteral("0"));
}

// The time a save waits for the lock is told apart from its own work (the benches split each road by it): a save
// behind a holder that names no row waits the whole wait before it takes the lock; one with the lock free waits for
// nothing. No peer is asked either way.
TEST_F(GravaPedido, EsperaPelaTravaContadaAParteDoTrabalho)
{
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'ANA(001) ESTÁ "
                                                     "INCLUINDO NA SUA FRENTE', ESTACAO_GRAVACAO_PEDORC = NULL"),
        QStringLiteral("teste")));
    OpcoesGravacaoPedido opcoes;
    opcoes.tempos = TemposTrava { 10, 300 };
    opcoes.avisoTrava = [](const QString&) {};
    struct Caso {
        const char* quando;
        qint64 minimoMs;
        qint64 maximoMs;
    };
    for (const Caso& c : { Caso { "detentor parado", 250, 5000 }, Caso { "trava livre", 0, 100 } }) {
        SCOPED_TRACE(c.quando);
        const plataforma::TemposDeEspera antes = plataforma::temposDeEspera();
        ASSERT_TRUE(GravarPed(teste::vendaExemplo(hoje), opcoes).gravado());
        const plataforma::TemposDeEspera esperou = plataforma::temposDeEspera() - antes;
        EXPECT_GE(esperou.travaNs / 1000000, c.minimoMs);
        EXPECT_LT(esperou.travaNs / 1000000, c.maximoMs);
        EXPECT_EQ(esperou.parNs, 0);
        EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
    }
}

// Eight workstations pass the lock from one to the next while this save waits, each holding its row of
// FLAGS_ESTACOES on a connection of its own: the question comes once the whole wait has passed counted from
// the start of this save's wait, not from the last change of holder.
TEST_F(GravaPedido, PerguntaContaDoInicioDaEsperaDestaGravacao)
{
    constexpr int kEstacoes = 8;
    const auto detentor = [](int i) { return QStringLiteral("ESTACAO %1(00%1) ESTÁ INCLUINDO NA SUA FRENTE").arg(i); };
    const auto passarPara = [&](int i) {
        ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = '%1', "
                                                         "ESTACAO_GRAVACAO_PEDORC = %2 WHERE ORDEM = 1")
                                              .arg(detentor(i))
                                              .arg(700 + i),
            QStringLiteral("teste")));
    };
    QStringList conexoes;
    QList<quint64> segurando;
    for (int i = 0; i < kEstacoes; ++i) {
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("INSERT INTO FLAGS_ESTACOES (ESTACAO, DETENTOR) VALUES (%1, 'E%2')").arg(700 + i).arg(i),
            QStringLiteral("teste")));
        conexoes << QStringLiteral("ESTACAO_%1").arg(i);
        QSqlDatabase estacao = adicionarConexaoBanco(conexoes.last());
        estacao.setDatabaseName(caminhoBanco());
        estacao.setUserName(QStringLiteral("SYSDBA"));
        estacao.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252;LOCK_TIMEOUT=1"));
        ASSERT_TRUE(estacao.open());
        segurando << firebird::driverFirebird(estacao)->iniciarTransacao();
        QSqlQuery linha(estacao);
        ASSERT_TRUE(linha.exec(
            QStringLiteral("UPDATE FLAGS_ESTACOES SET MOMENTO = CURRENT_TIMESTAMP WHERE ESTACAO = %1").arg(700 + i)));
    }
    passarPara(0);

    OpcoesGravacaoPedido opcoes;
    opcoes.tempos = TemposTrava { 10, 200 }; // the question after 20 looks
    int olhadas = 0;
    int proxima = 1;
    opcoes.avisoTrava = [&](const QString&) {
        // Every fifth look the next workstation has taken the lock.
        if (++olhadas % 5 == 0 && proxima < kEstacoes)
            passarPara(proxima++);
    };
    QStringList perguntas;
    int olhadasAtePergunta = 0;
    opcoes.continuarAguardando = [&](const QString& quem) {
        perguntas << quem;
        olhadasAtePergunta = olhadas;
        return false;
    };
    EXPECT_FALSE(GravarPed(teste::vendaExemplo(hoje), opcoes).gravado());
    EXPECT_EQ(olhadasAtePergunta, 19);
    EXPECT_EQ(perguntas, QStringList { detentor(3) });
    EXPECT_EQ(valor("select count(*) from VEN_BASIC"), QStringLiteral("0"));
    EXPECT_EQ(trava(), detentor(3));

    for (qsizetype i = 0; i < conexoes.size(); ++i) {
        {
            QSqlDatabase estacao = QSqlDatabase::database(conexoes[i]);
            firebird::driverFirebird(estacao)->desfazerTransacao(segurando[i]);
            estacao.close();
        }
        QSqlDatabase::removeDatabase(conexoes[i]);
    }
}

// Another workstation, on a connection of its own in a thread of its own (as a second program would be): it runs
// `trabalho` on its connection once open, then closes it.
void outraEstacao(const QString& caminho, const std::function<void(QSqlDatabase&)>& trabalho)
{
    const QString nome = QStringLiteral("OUTRA_ESTACAO");
    {
        QSqlDatabase estacao = adicionarConexaoBanco(nome);
        estacao.setDatabaseName(caminho);
        estacao.setUserName(QStringLiteral("SYSDBA"));
        estacao.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252;LOCK_TIMEOUT=1"));
        if (estacao.open())
            trabalho(estacao);
        estacao.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// A save waiting for the lock looks again as soon as the holder's release is committed, not at the end of its
// pause; the pauses keep their length otherwise (a holder that is slow, or gone, is waited for as before). The
// release of the lock's own transaction and the one inside a save's unit of work both wake another workstation.
TEST_F(GravaPedido, EsperaAcordaQuandoODetentorLibera)
{
    const TemposTrava lento { 3000, 30000 }; // a wait that only a release can end early
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("INSERT INTO FLAGS_ESTACOES (ESTACAO, DETENTOR) VALUES (777, 'ANA')"), QStringLiteral("teste")));
    std::promise<void> segurando;
    std::thread ana([&, caminho = caminhoBanco()] {
        outraEstacao(caminho, [&](QSqlDatabase& estacao) {
            firebird::DriverFirebird& dela = *firebird::driverFirebird(estacao);
            const quint64 t = dela.iniciarTransacao();
            QSqlQuery q(estacao);
            q.exec(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'ANA(001) ESTÁ INCLUINDO NA SUA "
                                  "FRENTE', ESTACAO_GRAVACAO_PEDORC = 777"));
            q.exec(QStringLiteral("UPDATE FLAGS_ESTACOES SET MOMENTO = CURRENT_TIMESTAMP WHERE ESTACAO = 777"));
            dela.confirmarTransacao(t); // the holder's text committed, its row no longer held: released below
            const quint64 u = dela.iniciarTransacao();
            q.exec(QStringLiteral("UPDATE FLAGS_ESTACOES SET MOMENTO = CURRENT_TIMESTAMP WHERE ESTACAO = 777"));
            segurando.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            q.exec(QStringLiteral("UPDATE FLAGS SET ANDA_GRAVACAO_PEDORC_HIST = 'LIBERADO', ESTACAO_GRAVACAO_PEDORC = "
                                  "NULL"));
            q.exec(
                QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT '%1'; END").arg(QLatin1String(kEventoTravaLiberada)));
            dela.confirmarTransacao(u);
        });
    });
    segurando.get_future().wait();
    QElapsedTimer relogio;
    relogio.start();
    TravaGravacaoPedido bia(QStringLiteral("BIA(002) ESTÁ INCLUINDO NA SUA FRENTE"), lento);
    const bool tomou = bia.tomar();
    const qint64 esperou = relogio.elapsed();
    ana.join();
    ASSERT_TRUE(tomou);
    EXPECT_FALSE(bia.tomadaDeOutro());
    EXPECT_GE(esperou, 300);
    EXPECT_LT(esperou, 2500); // the first pause alone is 3 s

    // This program's releases are heard by another workstation listening for them.
    const auto ouvirLiberacao = [this](const std::function<void()>& liberar) {
        std::promise<void> ouvindo;
        std::promise<bool> ouviu;
        std::thread escuta([&, caminho = caminhoBanco()] {
            bool veio = false;
            outraEstacao(caminho, [&](QSqlDatabase& estacao) {
                firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(estacao)->conexao();
                conexao.armarEvento(kEventoTravaLiberada);
                ouvindo.set_value();
                veio = conexao.esperarEvento(kEventoTravaLiberada, 10000);
            });
            ouviu.set_value(veio);
        });
        ouvindo.get_future().wait();
        liberar();
        const bool veio = ouviu.get_future().get();
        escuta.join();
        return veio;
    };
    EXPECT_TRUE(ouvirLiberacao([&] { EXPECT_TRUE(bia.liberar()); }));
    OpcoesGravacaoPedido opcoes;
    opcoes.tempos = lento;
    EXPECT_TRUE(ouvirLiberacao([&] { EXPECT_TRUE(GravarPed(teste::vendaExemplo(hoje), opcoes).gravado()); }));
    EXPECT_EQ(trava(), QStringLiteral("LIBERADO"));
}

TEST_F(GravaPedido, TextoDoDetentorDaTrava)
{
    EXPECT_EQ(TextoDetentorTrava(1), QStringLiteral("TÉCNICO(001) ESTÁ INCLUINDO NA SUA FRENTE"));
}

} // namespace
} // namespace pellurix

namespace pellurix {
namespace {

TEST_F(GravaPedido, TransferenciaAutomaticaTrazOQueFaltaDeOutraFilial)
{
    ASSERT_TRUE(
        Executa_SQL_Transacao(QStringLiteral("INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'FILIAL 2', 'S')"),
            QStringLiteral("teste")));
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL2 = 30 WHERE CODIGO = '000000003.52'"),
        QStringLiteral("teste")));
    const PedidoParaGravar curto = teste::vendaExemplo(hoje, 50); // 40 in branch 1
    QList<LinhaTransferencia> proposta = Monta_Proposta_Transferencia(curto, 0);
    ASSERT_EQ(proposta.size(), 1);
    EXPECT_EQ(proposta[0].transferir, Decimal(10));
    EXPECT_EQ(proposta[0].vendida, Decimal(50));
    EXPECT_TRUE(Verifica_Proposta_Transferencia(proposta).startsWith(
        QStringLiteral("É necessário informar a filial de origem do estoque")));
    proposta[0].origem = 2;
    Recalcula_Item_Transferencia(proposta[0], 1);
    EXPECT_EQ(proposta[0].estoqueOrigem, Decimal(30));
    EXPECT_TRUE(Verifica_Proposta_Transferencia(proposta).isEmpty());

    PedidoParaGravar pedido = curto;
    pedido.transferenciasAFazer = proposta;
    const ResultadoGravacaoPedido r = GravarPed(pedido);
    ASSERT_TRUE(r.gravado());
    ASSERT_EQ(r.transferencias.size(), 1);
    EXPECT_EQ(valor("select ORIGEM || '>' || DESTINO || ' ' || CHAVE_VENDA from TRF_BASIC"),
        QStringLiteral("2>1 ") + QString::number(r.chave));
    EXPECT_EQ(valor("select QTDE from TRF_ITENS"), QStringLiteral("10"));
    EXPECT_EQ(estoqueCaderno(), Decimal(0));
    EXPECT_EQ(valor("select ESTOQUE_ATUAL_FILIAL2 from PRODUTOS where CODIGO = '000000003.52'"), QStringLiteral("20"));
    EXPECT_EQ(
        valor("select count(*) from AUDITOR where HISTORICO starting with 'INCLUSAO DE TRANSF'"), QStringLiteral("1"));

    // An origin without the quantity is refused before anything is written.
    proposta[0].transferir = Decimal(31);
    EXPECT_TRUE(Verifica_Proposta_Transferencia(proposta).startsWith(
        QStringLiteral("Exitem itens sem saldo para realizar a transferência.")));
}

} // namespace
} // namespace pellurix
