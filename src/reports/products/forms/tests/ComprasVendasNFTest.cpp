#include "platform/Caminhos.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/products/PosicaoCompras.h"
#include "reports/products/VendasNFSimplificado.h"
#include "reports/products/forms/TF_DI_PosicaoCompras.h"
#include "reports/products/forms/TF_DI_VendasPorNF_Simplificado.h"
#include "reports/products/forms/tests/ApoioProdutos.h"
#include "shared/data/ValoresSql.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios::teste {
namespace {

class ComprasVendasNF : public BaseProdutos {
protected:
    static FiltroVendasNF vendasDeMarco()
    {
        FiltroVendasNF f;
        f.dataInicial = QStringLiteral("01/03/2026");
        f.dataFinal = QStringLiteral("31/03/2026");
        f.filiais = { QStringLiteral("1"), QStringLiteral("1") };
        f.vendedores = { QStringLiteral("1"), QStringLiteral("30") };
        f.clientes = { QStringLiteral("1"), QStringLiteral("102") };
        return f;
    }
    // The NF numbers a statement lists, in order.
    static QStringList notas(const std::optional<ConsultaRelatorio>& consulta, const char* coluna = "NR_NF")
    {
        if (!consulta)
            return { QStringLiteral("recusada") };
        const LinhasRelatorio l = Le_Linhas(*consulta);
        QStringList r;
        for (int i = 0; i < l.quantidade(); ++i)
            r << l.texto(i, QString::fromLatin1(coluna));
        return r;
    }
};

void teclaCompras(QWidget* tela, int tecla)
{
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(tela->focusWidget() ? tela->focusWidget() : tela, &evento);
}

// Purchases without items are left out, two identical purchases make one row, the other branch's purchase shows
// only in its range; clearing an edit of a range drops the range; a supplier code that is no number is refused.
TEST_F(ComprasVendasNF, ConsultaDasCompras)
{
    FiltroPosicaoCompras f;
    f.dataInicial = QStringLiteral("01/03/2026");
    f.dataFinal = QStringLiteral("10/03/2026");
    f.filiais = { QStringLiteral("1"), QStringLiteral("1") };
    // The two purchases alike in every printed column (903 and 905) are two rows.
    EXPECT_EQ(notas(Consulta_Posicao_Compras(f), "NUMERO_DOC"),
        QStringList({ QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("200"), QStringLiteral("200") }));
    f.filiais.final.clear();
    EXPECT_EQ(notas(Consulta_Posicao_Compras(f), "NUMERO_DOC"),
        QStringList({ QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("400"), QStringLiteral("200"),
            QStringLiteral("200") }));
    // Against independent SQL: every purchase with items in the period (the last day included), by date.
    f.dataFinal = QStringLiteral("31/03/2026");
    executarSql({ "insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC, "
                  "SERIE_DOC, VR_TOTAL_PRODUTOS, VALOR_TOTAL_NF) values (908, '2026-03-31', 11, 1, 'NF', '500', '1', "
                  "7, 7)",
        "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) values (908, 1, 'P2', 1, "
        "7)",
        "insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC, SERIE_DOC, "
        "VR_TOTAL_PRODUTOS, VALOR_TOTAL_NF) values (909, '2026-04-01', 11, 1, 'NF', '600', '1', 9, 9)",
        "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) values (909, 1, 'P2', 1, "
        "9)" });
    const LinhasRelatorio compras = Le_Linhas(*Consulta_Posicao_Compras(f));
    Decimal total;
    for (int i = 0; i < compras.quantidade(); ++i)
        total += compras.decimal(i, QStringLiteral("VALOR_TOTAL_NF"));
    EXPECT_EQ(compras.quantidade(),
        valorSql(QStringLiteral("select count(*) from COM_BASIC C where C.DATA between '2026-03-01' and '2026-03-31' "
                                "and (select count(*) from COM_ITENS I where I.CHAVE_COMPRA = C.CHAVE_COMPRA) > 0"))
            .toInt());
    EXPECT_EQ(total,
        decimalDoValor(Consulta_Valor_SQL(QStringLiteral(
            "select sum(C.VALOR_TOTAL_NF) from COM_BASIC C where C.DATA between '2026-03-01' and '2026-03-31' and "
            "(select count(*) from COM_ITENS I where I.CHAVE_COMPRA = C.CHAVE_COMPRA) > 0"))));
    f.fornecedores = { QStringLiteral("11"), QStringLiteral("11") };
    f.dataFinal = QStringLiteral("10/03/2026");
    EXPECT_EQ(notas(Consulta_Posicao_Compras(f), "NUMERO_DOC"),
        QStringList({ QStringLiteral("200"), QStringLiteral("200") }));
    f.fornecedores.inicial = QStringLiteral("1' or '1'='1");
    mensagens().responder(RespOK);
    EXPECT_EQ(notas(Consulta_Posicao_Compras(f), "NUMERO_DOC"), QStringList { QStringLiteral("recusada") });
}

// The totals are the sums of the cents the rows show (10,005 and 18,005 print 10,01 and 18,01: 82,68, not the
// 82,67 of the stored values); one audit line; the export writes the PDF and names the period to the e-mail.
TEST_F(ComprasVendasNF, TotaisEExportacaoDasCompras)
{
    TF_DI_PosicaoCompras tela;
    EXPECT_EQ(tela.filiais.inicial->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.fornecedores.nomeInicial->text(), QStringLiteral("Todos"));
    EXPECT_TRUE(tela.fornecedores.inicial->text().isEmpty());
    tela.C_DataIni->setText(QStringLiteral("01/03/2026"));
    tela.C_DataFim->setText(QStringLiteral("31/03/2026"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    const QString s = saidas[0];
    EXPECT_TRUE(s.contains(QStringLiteral("Periodo : 01/03/2026 á 31/03/2026"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("|10,01|0,00|10,01|"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("82,68|85,68|Totais geral"))) << s.toStdString();
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE POSIÇÃO DAS COMPRAS DE PRODUTOS"), 1);

    QStringList periodos;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { periodos << p.descricao; };
    mensagens().responder(RespNao); // do not open the file
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_TRUE(QFile::exists(tela.arquivoExportado()));
    EXPECT_TRUE(tela.arquivoExportado().endsWith(QStringLiteral("RelPosicaoDeCompraProduto.pdf")));
    EXPECT_EQ(periodos, QStringList { QStringLiteral("Periodo : 01/03/2026 á 31/03/2026") });

    tela.C_DataIni->setText(QStringLiteral("01/04/2026"));
    tela.C_DataFim->setText(QStringLiteral("30/04/2026"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum lançamento foi encontrado.")));
}

// Only NF documents with their NF row and a status F or Q ("Todas" included); the cancelled filter; the seller
// rule: a code no seller has counts as 000, opening the range as its start and closing it as its end.
TEST_F(ComprasVendasNF, FiltrosDasVendasPorNF)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroVendasNF&)> ajusta;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "todas", [](FiltroVendasNF&) {}, { QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12") } },
        { "não canceladas", [](FiltroVendasNF& f) { f.canceladas = 1; },
            { QStringLiteral("10"), QStringLiteral("11") } },
        { "canceladas", [](FiltroVendasNF& f) { f.canceladas = 2; }, { QStringLiteral("12") } },
        { "quitadas", [](FiltroVendasNF& f) { f.quitadas = 0; }, { QStringLiteral("10"), QStringLiteral("12") } },
        { "não quitadas", [](FiltroVendasNF& f) { f.quitadas = 1; }, { QStringLiteral("11") } },
        { "vendedor inexistente no início", [](FiltroVendasNF& f) { f.vendedores.inicial = QStringLiteral("999"); },
            { QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12") } },
        { "vendedor inexistente no fim", [](FiltroVendasNF& f) { f.vendedores.final = QStringLiteral("999"); }, {} },
        { "vendedor 30",
            [](FiltroVendasNF& f) {
                f.vendedores = { QStringLiteral("30"), QStringLiteral("30") };
            },
            { QStringLiteral("11") } },
        { "sem faixa de clientes", [](FiltroVendasNF& f) { f.clientes.final.clear(); },
            { QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12") } },
        { "todas as filiais", [](FiltroVendasNF& f) { f.filiais.inicial.clear(); },
            { QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("20") } },
    };
    for (const Caso& c : casos) {
        FiltroVendasNF f = vendasDeMarco();
        c.ajusta(f);
        EXPECT_EQ(notas(Consulta_Vendas_NF(f)), c.esperado) << c.nome;
    }
    mensagens().responder(RespOK);
    FiltroVendasNF semData = vendasDeMarco();
    semData.dataInicial.clear();
    EXPECT_EQ(notas(Consulta_Vendas_NF(semData)), QStringList { QStringLiteral("recusada") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO INTERVALO DE DATAS")));
}

// Each filter against independent SQL, on March plus a voided number (its record and a note voided in a range),
// a note without the cancellation mark at all, and a settled note on the last day: a voided number is no sale.
TEST_F(ComprasVendasNF, VendasPorNFComoOBanco)
{
    executarSql({
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, "
        "DATA_EMISSAO, STATUS, VENDA, CANCELADO, NR_NF, VR_TOTAL_LIQUIDO, VINCULO_DOC) values (831, 'NF', "
        "'INUTILIZAR01-16', 1, 1, 1, '2026-03-09', 'Q', 'S', 'N', 16, 0, 'INUTILIZAR-16')",
        "insert into VEN_NF (CHAVE_TABELA, OPERACAO, STATUS_NF) values (831, 'S', '102')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, DATA_EMISSAO, "
        "STATUS, VENDA, CANCELADO, NR_NF, VR_TOTAL_LIQUIDO) values (832, 'NF', 1, 1, 101, '2026-03-09', 'F', 'N', "
        "'N', 17, 33)",
        "insert into VEN_NF (CHAVE_TABELA, OPERACAO, STATUS_NF) values (832, 'S', '102')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, DATA_EMISSAO, "
        "STATUS, VENDA, NR_NF, VR_TOTAL_LIQUIDO) values (833, 'NF', 1, 1, 101, '2026-03-31', 'Q', 'N', 18, 44)",
        "insert into VEN_NF (CHAVE_TABELA, OPERACAO, STATUS_NF) values (833, 'S', '100')",
    });
    const QString apart = QStringLiteral(
        "select list(NR_NF, ',') from (select B.NR_NF from VEN_BASIC B join VEN_NF N on N.CHAVE_TABELA = "
        "B.CHAVE_TABELA join CLIENTES C on C.CODIGO_CLIENTE = B.CODIGO_CLIENTE join FUNCIONA F on F.CODIGO = "
        "B.CODIGO_VENDEDOR where B.TIPO_DOC = 'NF' and B.FILIAL = 1 and B.DATA_EMISSAO between '2026-03-01' and "
        "'2026-03-31' and B.STATUS in ('F', 'Q') and coalesce(B.VINCULO_DOC, '') not like 'INUTILIZAR%' and "
        "coalesce(N.STATUS_NF, '') <> '102' and %1 order by B.NR_NF)");
    const struct {
        int canceladas;
        const char* condicao;
    } casos[] = { { 0, "1 = 1" }, { 1, "coalesce(B.CANCELADO, 'N') <> 'S'" }, { 2, "B.CANCELADO = 'S'" } };
    for (const auto& c : casos) {
        FiltroVendasNF f = vendasDeMarco();
        f.canceladas = c.canceladas;
        EXPECT_EQ(notas(Consulta_Vendas_NF(f)).join(QLatin1Char(',')), valorSql(apart.arg(QLatin1String(c.condicao))))
            << c.canceladas;
    }
    EXPECT_EQ(notas(Consulta_Vendas_NF(vendasDeMarco())),
        QStringList({ QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("18") }));
}

// The screen: only Esc among the keys (F8 and F12 output nothing), the buttons output; per branch and overall the
// ICMS, discounts and net totals are the sums of the cents shown (100,005 and 200,005 print 100,01 and 200,01).
TEST_F(ComprasVendasNF, TelaDasVendasPorNF)
{
    TF_DI_VendasPorNF_Simplificado tela;
    EXPECT_EQ(tela.filiais.inicial->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.vendedores.inicial->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.vendedores.final->text(), QStringLiteral("30"));
    EXPECT_FALSE(tela.cfops.inicial->isEnabled());
    EXPECT_EQ(tela.rgQuitadas->indice(), 2);
    tela.C_DataIni->setText(QStringLiteral("01/03/2026"));
    tela.C_DataFim->setText(QStringLiteral("31/03/2026"));
    for (int tecla : { Qt::Key_F8, Qt::Key_F12, Qt::Key_F6, Qt::Key_F7 })
        teclaCompras(&tela, tecla);
    EXPECT_TRUE(saidas.isEmpty());
    tela.BtnVisualizar->click();
    ASSERT_EQ(saidas.size(), 1);
    const QString s = saidas[0];
    EXPECT_TRUE(s.contains(QStringLiteral("|100,01|"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("63,00|0,02|350,02|Total Geral..."))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("63,00|0,02|350,02|Total Geral|"))
        || s.endsWith(QStringLiteral("63,00|0,02|350,02|Total Geral")))
        << s.toStdString();
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE NF EMITIDAS"), 1);

    tela.show();
    teclaCompras(&tela, Qt::Key_Escape);
    EXPECT_FALSE(tela.isVisible());
}

} // namespace
} // namespace pellurix::relatorios::teste
