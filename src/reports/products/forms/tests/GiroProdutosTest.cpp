#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/products/GiroAnalitico.h"
#include "reports/products/GiroSintetico.h"
#include "reports/products/forms/TF_DI_GiroAnaliticoDeProdutos.h"
#include "reports/products/forms/TF_DI_GiroSinteticoDeProdutos.h"
#include "reports/products/forms/tests/ApoioProdutos.h"
#include "shared/data/ValoresSql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>

namespace pellurix::relatorios::teste {
namespace {

class GiroProdutos : public BaseProdutos {
protected:
    static FiltroGiroAnalitico giroCaneta(const char* filialFinal = "1")
    {
        return { QStringLiteral("P1"), QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), QStringLiteral("1"),
            QString::fromLatin1(filialFinal) };
    }
    static FiltroGiroSintetico giroFerramentasPapelaria()
    {
        FiltroGiroSintetico f;
        f.dataInicial = QStringLiteral("01/03/2026");
        f.dataFinal = QStringLiteral("31/03/2026");
        f.grupoInicial = QStringLiteral("10");
        f.grupoFinal = QStringLiteral("20");
        f.subGrupoInicial = f.subGrupoFinal = QStringLiteral("10");
        f.fornecedorInicial = QStringLiteral("10");
        f.fornecedorFinal = QStringLiteral("11");
        f.filialInicial = f.filialFinal = QStringLiteral("1");
        return f;
    }
    // A line as "dd/MM doc|branch/seller|bought value|sold value|adjusted|net transfer|out|key".
    static QStringList descreveGiro(const QList<LinhaGiroAnalitico>& linhas)
    {
        const auto n = [](const Decimal& v) { return v.normalizado().toString(); };
        QStringList r;
        for (const LinhaGiroAnalitico& l : linhas)
            r << l.data.toString(QStringLiteral("dd/MM")) + QLatin1Char(' ') + l.doc + QLatin1Char('|')
                    + l.filialVendedor + QStringLiteral("|c") + n(l.qtdeCompra) + QLatin1Char(' ') + n(l.totalCompra)
                    + QStringLiteral("|v") + n(l.qtdeVenda) + QLatin1Char(' ') + n(l.totalVenda) + QStringLiteral("|a")
                    + n(l.qtdeAjuste) + QStringLiteral("|e") + n(l.qtdeTrfEntrada) + QStringLiteral("|s")
                    + n(l.qtdeTrfSaida) + QStringLiteral("|k") + QString::number(l.chaveCompra);
        return r;
    }
};

// Per date: both purchases of 05/03 merge with the sale of that day (5 units for 28,00, the first purchase's key);
// adjustments 'E' add and any other type subtracts; the transfer out shows negative in the net column and, with
// the cancelled one, in the out column; a cancelled transfer in leaves no line.
TEST_F(GiroProdutos, ResumidoPorData)
{
    const auto linhas = AtualizaGiro(giroCaneta());
    ASSERT_TRUE(linhas);
    EXPECT_EQ(descreveGiro(*linhas),
        QStringList({
            QStringLiteral("05/03 0|0|c5 28|v1 9|a3|e0|s0|k901"),
            QStringLiteral("06/03 0|0|c0 0|v2 20|a-1|e0|s0|k0"),
            QStringLiteral("07/03 0|0|c0 0|v1 10|a0|e0|s0|k0"),
            QStringLiteral("09/03 0|0|c0 0|v0 0|a0|e-4|s5|k0"),
            QStringLiteral("12/03 0|0|c0 0|v0 0|a0|e3|s0|k0"),
        }));
    for (const LinhaGiroAnalitico& l : *linhas) {
        EXPECT_EQ(l.nomeProduto, QStringLiteral("Caneta Azul"));
        EXPECT_EQ(l.estoqueAtual, d("12.5"));
    }
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE GIRO ANALÍTICO DE PRODUTO"), 1);
}

// Per document line: the purchase's NF, the order number from its seventh character with its NF shortened, "-" for
// an order without number, "AJ-" with the adjustment's order ('S' subtracts, any other type adds), "TF-" with the
// transfer's key and who made it; cancelled transfers left out; the lines in date order.
TEST_F(GiroProdutos, Detalhado)
{
    const auto linhas = AtualizaGiroDetalhado(giroCaneta());
    ASSERT_TRUE(linhas);
    EXPECT_EQ(descreveGiro(*linhas),
        QStringList({
            QStringLiteral("05/03  NF 100|1 |c2 10|v0 0|a0|e0|s0|k901"),
            QStringLiteral("05/03  NF 101|1 |c3 18|v0 0|a0|e0|s0|k902"),
            QStringLiteral("05/03 P000123 NF555|1/1|c0 0|v1 9|a0|e0|s0|k0"),
            QStringLiteral("05/03 AJ-1|1 |c0 0|v0 0|a5|e0|s0|k0"),
            QStringLiteral("05/03 AJ-2|1 |c0 0|v0 0|a-2|e0|s0|k0"),
            QStringLiteral("06/03 P000124 |1/30|c0 0|v2 20|a0|e0|s0|k0"),
            QStringLiteral("06/03 AJ-3|1 |c0 0|v0 0|a1|e0|s0|k0"),
            QStringLiteral("07/03 -|1/1|c0 0|v1 10|a0|e0|s0|k0"),
            QStringLiteral("09/03 TF-701|1 / 1|c0 0|v0 0|a0|e-4|s0|k0"),
            QStringLiteral("12/03 TF-703|2 / 30|c0 0|v0 0|a0|e3|s0|k0"),
        }));
    EXPECT_EQ(linhas->first().nomeProduto, QStringLiteral("P1 - Caneta Azul"));
}

// The sales of each date against independent SQL, with an order cancelled without its sale mark taken off, a quote
// and a sold order on the last day of the period beside the fixture's.
TEST_F(GiroProdutos, VendasPorDataComoOBanco)
{
    executarSql({
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, "
        "VENDA, CANCELADO) values (841, 'PED', 'PED01-000141', 1, 1, '2026-03-06', 'Q', 'S', 'S')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, "
        "VENDA, CANCELADO) values (842, 'ORC', 'ORC01-000142', 1, 1, '2026-03-06', 'A', 'N', 'N')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, "
        "VENDA, CANCELADO) values (843, 'PED', 'PED01-000143', 1, 1, '2026-03-31', 'Q', 'S', 'N')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (841, 1, "
        "'P1', 7, 70)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (842, 1, "
        "'P1', 8, 80)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (843, 1, "
        "'P1', 3, 31.5)",
        // Table 09 still open.
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_VENDEDOR, DATA_EMISSAO, MESA, "
        "VENDA, CANCELADO) values (844, 'PED', 'PED01-000144', 1, 1, '2026-03-06', '09', 'S', 'N')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (844, 1, "
        "'P1', 5, 50)",
    });
    const auto linhas = AtualizaGiro(giroCaneta());
    ASSERT_TRUE(linhas);
    QSqlQuery q = Executa_Select(QStringLiteral(
        "select B.DATA_EMISSAO, sum(I.QTDE), sum(round(I.VALOR_TOTAL_COM_DESCONTO, 2)) from VEN_ITENS I join VEN_BASIC "
        "B on "
        "B.CHAVE_TABELA = I.CHAVE_TABELA where I.CODIGO_PRODUTO = 'P1' and B.FILIAL = 1 and B.TIPO_DOC = 'PED' and "
        "B.VENDA = 'S' and B.STATUS is not null and coalesce(B.CANCELADO, 'N') <> 'S' and B.DATA_EMISSAO between "
        "'2026-03-01' and '2026-03-31' group by 1"));
    QMap<QDate, std::pair<Decimal, Decimal>> apart;
    while (q.next())
        apart.insert(q.value(0).toDate(), { decimalDoValor(q.value(1)), decimalDoValor(q.value(2)) });
    QMap<QDate, std::pair<Decimal, Decimal>> relatorio;
    for (const LinhaGiroAnalitico& l : *linhas)
        if (!l.qtdeVenda.isZero() || !l.totalVenda.isZero())
            relatorio.insert(l.data, { l.qtdeVenda, l.totalVenda });
    EXPECT_EQ(relatorio, apart);
    EXPECT_EQ(relatorio.value(QDate(2026, 3, 31)).first, d("3"));
    // Not the cancelled order's 7, the quote's 8 nor the open table's 5.
    EXPECT_EQ(relatorio.value(QDate(2026, 3, 6)).first, d("2"));
}

// Branches 1 to 3: the warning, no transfer lines and zero transfer columns; the purchase at branch 2 is in.
// A product without movements, a blank date and a branch that is no number stop with their box and no audit.
TEST_F(GiroProdutos, FiliaisDiferentesERecusas)
{
    mensagens().responder(RespOK);
    const auto detalhado = AtualizaGiroDetalhado(giroCaneta("3"));
    ASSERT_TRUE(detalhado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("AVISO TRASNFERÊNCIA")));
    Decimal comprado;
    for (const LinhaGiroAnalitico& l : *detalhado) {
        EXPECT_FALSE(l.doc.startsWith(QStringLiteral("TF-"))) << l.doc.toStdString();
        comprado += l.qtdeCompra;
    }
    EXPECT_EQ(comprado, d("9"));

    struct Recusa {
        FiltroGiroAnalitico filtro;
        const char* mensagem;
    };
    FiltroGiroAnalitico semData = giroCaneta();
    semData.dataFinal.clear();
    FiltroGiroAnalitico filialTexto = giroCaneta();
    filialTexto.filialInicial = filialTexto.filialFinal = QStringLiteral("1 or 1=1");
    FiltroGiroAnalitico semMovimento = giroCaneta();
    semMovimento.produto = QStringLiteral("P3");
    for (const Recusa& r : { Recusa { semData, "Intervalo de datas é obrigatório." },
             Recusa { filialTexto, "deve ser um código numérico inteiro" },
             Recusa { semMovimento, "Nada foi encontrado." } }) {
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(AtualizaGiro(r.filtro));
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(r.mensagem))) << r.mensagem;
    }
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE GIRO ANALÍTICO DE PRODUTO"), 1);
}

// The screen opens on the detailed model with its own layout, the smallest product code and the logged branch;
// the preview prints each line and the totals of the six value columns.
TEST_F(GiroProdutos, TelaAnaliticaDetalhada)
{
    TF_DI_GiroAnaliticoDeProdutos tela;
    EXPECT_TRUE(tela.detalhado());
    EXPECT_EQ(tela.CB_NomeRelatorio->currentText(), QStringLiteral("Giro_analitico_de_produtos_Detalhado"));
    EXPECT_FALSE(tela.CB_NomeRelatorio->isEnabled());
    EXPECT_EQ(tela.C_Produto->text(), valorSql(QStringLiteral("select min(CODIGO) from PRODUTOS")).trimmed());
    EXPECT_EQ(tela.C_FilialIni->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_FilialFin->text(), QStringLiteral("1"));
    tela.C_Produto->setText(QStringLiteral("P1"));
    tela.C_DataIni->setText(QStringLiteral("01/03/2026"));
    tela.C_DataFim->setText(QStringLiteral("31/03/2026"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    const QString s = saidas[0];
    EXPECT_TRUE(s.contains(QStringLiteral("(Detalhado)"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("TF-703")));
    // Bought 5 for 28,00, sold 4 for 39,00, adjusted +4, transferred -1.
    EXPECT_TRUE(s.contains(QStringLiteral("5,00|28,00|4,00|39,00|+4,00|-1,00|Tot. Geral"))) << s.toStdString();

    tela.rgbModeloRelatorio->escolhe(0);
    EXPECT_TRUE(tela.CB_NomeRelatorio->isEnabled());
    EXPECT_EQ(tela.CB_NomeRelatorio->currentText(), QStringLiteral("Giro_analitico_de_produtos"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(saidas[1].contains(QStringLiteral("(Resumido Por Data)"))) << saidas[1].toStdString();
}

// Per product: purchases of the range's branches, the sales, adjustments summed without their sign, every transfer
// whatever its branches or state; the balance is the product's stock, two products of one name are two lines;
// products without supplier or group and services stay out.
TEST_F(GiroProdutos, Sintetico)
{
    const auto linhas = AtualizaGiroSintetico(giroFerramentasPapelaria());
    ASSERT_TRUE(linhas);
    QStringList r;
    for (int i = 0; i < linhas->quantidade(); ++i) {
        QStringList campos { linhas->texto(i, QStringLiteral("CODIGO_PRODUTO")) + QLatin1Char(' ')
            + linhas->texto(i, QStringLiteral("NOME_PRODUTO")) };
        for (const char* c :
            { "QTDE_COMPRA", "TOTAL_COMPRA", "QTDE_VENDA", "TOTAL_VENDA", "QTDE_AJUSTES", "QTDE_TRANSF", "SALDO" })
            campos << linhas->decimal(i, QString::fromLatin1(c)).normalizado().toString();
        r << campos.join(QLatin1Char('|'));
    }
    EXPECT_EQ(r,
        QStringList({ QStringLiteral("P1 Caneta Azul|5|28|9|89|8|16|12.5"),
            QStringLiteral("P2 MARTELO|2|54.66|0|0|0|0|7"), QStringLiteral("P6 MARTELO|0|0|0|0|1|0|99") }));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE GIRO ANALÍTICO DE PRODUTO"), 1);
}

// Every row against independent SQL per product code, with the sales that are no sales beside them: an NFC-e made
// from the order 801 (the order's lines again), a cancelled NFC-e, a voided number, a quote, an NF of its own.
TEST_F(GiroProdutos, SinteticoCadaLinhaComoOBanco)
{
    executarSql({
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, CANCELADO, "
        "ORIGEM_DOC, ORIGEM_TIPO_DOC) values (821, 'NFC', 'NFC01-1-821', 1, '2026-03-05', 'Q', 'S', 'N', "
        "'PED01-000123', 'PED')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, CANCELADO) "
        "values (822, 'NFC', 'NFC01-2-822', 1, '2026-03-09', 'Q', 'S', 'S')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, CANCELADO, "
        "VINCULO_DOC) values (823, 'NF', 'INUTILIZAR01-9', 1, '2026-03-09', 'Q', 'S', 'N', 'INUTILIZAR-9')",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF) values (823, '102')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, CANCELADO) "
        "values (824, 'ORC', 'ORC01-824', 1, '2026-03-09', 'A', 'N', 'N')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, CANCELADO) "
        "values (825, 'NF', 'NF01-30-825', 1, '2026-03-31', 'F', 'N', 'N')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (821, 1, "
        "'P1', 1, 9)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (822, 1, "
        "'P2', 4, 120)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (823, 1, "
        "'P6', 1, 30)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (824, 1, "
        "'P6', 1, 30)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (825, 1, "
        "'P6', 2, 61)",
        // Table 09 still open with two of P2, and an NF-e the authority denied: neither took anything from the stock.
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, MESA, VENDA, CANCELADO) "
        "values (826, 'PED', 'PED01-826', 1, '2026-03-10', '09', 'S', 'N')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (826, 1, "
        "'P2', 2, 60)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, CANCELADO) "
        "values (827, 'NF', 'NF01-31-827', 1, '2026-03-11', 'F', 'N', 'N')",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) values (827, '110', 'S')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (827, 1, "
        "'P2', 1, 30)",
    });
    const auto linhas = AtualizaGiroSintetico(giroFerramentasPapelaria());
    ASSERT_TRUE(linhas);
    const auto apart = [](const char* sql, const QString& codigo) {
        return decimalDoValor(Consulta_Valor_SQL(QString::fromLatin1(sql), { codigo }));
    };
    // Sold: orders sold (a table once closed), notes and coupons neither cancelled, voided, denied nor made from an
    // order, of branch 1 in March.
    const char* const vendas
        = "select %1 from VEN_ITENS I, VEN_BASIC B where I.CHAVE_TABELA = B.CHAVE_TABELA and I.CODIGO_PRODUTO = ? "
          "and B.FILIAL = 1 and B.DATA_EMISSAO between '2026-03-01' and '2026-03-31' and coalesce(B.CANCELADO, 'N') "
          "<> 'S' and ((B.TIPO_DOC = 'PED' and B.VENDA = 'S' and B.STATUS is not null) or (B.TIPO_DOC in ('NF', "
          "'NFC') and coalesce(B.ORIGEM_TIPO_DOC, '') <> 'PED' and coalesce(B.VINCULO_DOC, '') not like "
          "'INUTILIZAR%' and not exists (select 1 from VEN_NF N where N.CHAVE_TABELA = B.CHAVE_TABELA and "
          "N.STATUS_NF in ('102', '110'))))";
    const QByteArray qtdeVendida
        = QString::fromLatin1(vendas).arg(QStringLiteral("coalesce(sum(I.QTDE), 0)")).toLatin1();
    const QByteArray valorVendido = QString::fromLatin1(vendas)
                                        .arg(QStringLiteral("coalesce(sum(round(I.VALOR_TOTAL_COM_DESCONTO, 2)), 0)"))
                                        .toLatin1();
    QStringList codigos;
    for (int i = 0; i < linhas->quantidade(); ++i) {
        const QString codigo = linhas->texto(i, QStringLiteral("CODIGO_PRODUTO")).trimmed();
        SCOPED_TRACE(codigo.toStdString());
        codigos << codigo;
        EXPECT_EQ(linhas->texto(i, QStringLiteral("NOME_PRODUTO")),
            valorSql(QStringLiteral("select NOME from PRODUTOS where CODIGO = ?"), { codigo }));
        EXPECT_EQ(linhas->decimal(i, QStringLiteral("QTDE_VENDA")), apart(qtdeVendida.constData(), codigo));
        EXPECT_EQ(linhas->decimal(i, QStringLiteral("TOTAL_VENDA")), apart(valorVendido.constData(), codigo));
        EXPECT_EQ(linhas->decimal(i, QStringLiteral("QTDE_COMPRA")),
            apart("select coalesce(sum(CI.QTDE), 0) from COM_ITENS CI, COM_BASIC CB where CB.CHAVE_COMPRA = "
                  "CI.CHAVE_COMPRA and CI.CODIGO_PRODUTO = ? and CB.FILIAL = 1 and CB.DATA between '2026-03-01' and "
                  "'2026-03-31'",
                codigo));
        EXPECT_EQ(linhas->decimal(i, QStringLiteral("QTDE_AJUSTES")),
            apart("select coalesce(sum(QTDE), 0) from AJUST_EST where CODIGO_PRODUTO = ? and FILIAL = 1 and "
                  "DATA_AJUSTE between '2026-03-01' and '2026-03-31'",
                codigo));
        EXPECT_EQ(linhas->decimal(i, QStringLiteral("SALDO")),
            apart("select coalesce(ESTOQUE_ATUAL_FILIAL1, 0) from PRODUTOS where CODIGO = ?", codigo));
    }
    EXPECT_EQ(codigos, QStringList({ QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P6") }));
    // P6: the NF of its own on the last day of the month (2 for 61,00); not the voided number, not the quote.
    EXPECT_EQ(linhas->decimal(2, QStringLiteral("QTDE_VENDA")), d("2"));
}

// A branch that does not exist, is no number or has no stock column is refused before anything is read.
TEST_F(GiroProdutos, SinteticoRecusaFilial)
{
    struct Caso {
        const char* inicial;
        const char* final;
        const char* edit;
        const char* mensagem;
    };
    for (const Caso& c : { Caso { "21", "21", "C_FilialIni", "não tem coluna de estoque" },
             Caso { "1;DROP", "1", "C_FilialIni", "Filial deve ser informada." },
             Caso { "1", "9", "C_FilialFin", "Filial deve ser informada." },
             Caso { "1", "", "C_FilialFin", "Campo obrigatório." } }) {
        FiltroGiroSintetico f = giroFerramentasPapelaria();
        f.filialInicial = QString::fromLatin1(c.inicial);
        f.filialFinal = QString::fromLatin1(c.final);
        mensagens().limpar();
        mensagens().responder(RespOK);
        QString recusada;
        EXPECT_FALSE(AtualizaGiroSintetico(f, &recusada)) << c.inicial;
        EXPECT_EQ(recusada, QString::fromLatin1(c.edit)) << c.inicial;
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem))) << c.inicial;
    }
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE GIRO ANALÍTICO DE PRODUTO"), 0);

    TF_DI_GiroSinteticoDeProdutos tela;
    tela.C_FilialIni->setText(QStringLiteral("21"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(saidas.isEmpty());
}

// The screen opens on every group, sub-group and supplier and the logged branch; its preview totals the columns.
TEST_F(GiroProdutos, TelaSintetica)
{
    TF_DI_GiroSinteticoDeProdutos tela;
    EXPECT_EQ(tela.C_Grupo->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_GrupoFinal->text(), QStringLiteral("20"));
    EXPECT_EQ(tela.C_ForFinal->text(), QStringLiteral("11"));
    EXPECT_EQ(tela.C_FilialIni->text(), QStringLiteral("1"));
    tela.C_DataIni->setText(QStringLiteral("01/03/2026"));
    tela.C_DataFim->setText(QStringLiteral("31/03/2026"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("Periodo : 01/03/2026 á 31/03/2026"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("P6 - MARTELO"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("7,00|82,66|9,00|89,00|9,00|16,00|118,50|Totais geral")))
        << saidas[0].toStdString();
}

} // namespace
} // namespace pellurix::relatorios::teste
