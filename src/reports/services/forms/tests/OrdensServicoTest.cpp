/*
 * Checks how service orders are filtered, how their discount is apportioned between products and
 * services, and how the report screen validates, previews and exports them. The fixture writes
 * orders straight into the test database; the tests then call the query functions with a filter
 * and a mode, or drive TF_DI_OS_Relat, whose previews land in saidas as text. Mode 0 spreads the
 * discount over both kinds, 1 over the products and 2 over the services. The apportioning tests
 * hold the detailed lines, the summary row and the stored net total to the same figure.
 */
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/frame/forms/ModeloListagem.h"
#include "reports/services/RelatorioOrdensServico.h"
#include "reports/services/forms/LayoutsOrdensServico.h"
#include "reports/services/forms/TF_DI_OS_Relat.h"
#include "shared/core/Sessao.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/TextoPdf.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardPaths>
#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pellurix::relatorios {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

// Orders of 01/03/2026, branch 1, technician/seller 10 unless said: 1001 the 10 % example (services 100,
// products 50 / 45 discounted); 1002 products 50 + 150 (45 + 135) and services 80 + 20, 10 %; 1003 three
// services of 10 with a discount of 1,00 (thirds); 1004 net total 0; 1005 the consumer, paid; 1006 sixty
// product lines of 1,00; 1007 sold by 20 with a generic-service line of 30.
class OrdensServico : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base SetUp ends that function alone, so it must be asked for
        // before the tables are touched.
        if (HasFatalFailure())
            return;
        // The default period follows the clock: with 10/03/2026 fixed, the screen opens with
        // 08/02/2026, 30 days earlier, and the orders of 01/03 fall inside it.
        // TelaValidaFiltrosTeclasEModelos expects that very date.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        sessao().iCodigoFilial = 1;
        registrarLayoutsOrdensServico();
        definirFonteImpressoras(std::make_unique<::pellurix::teste::ImpressoraHpLaser>());
        impressorasEmUso() = {};
        // The recorder goes on filling saidas after this call, so it depends on the fixture's own
        // list.
        definirSaidaRelatorioGrafico(std::make_unique<::pellurix::teste::SaidaRelatorioGravadaComVia>(saidas));
        // The mode row has to exist from the start because modo() only updates it. P1 and P2 share
        // subgroup 1, the one filtroOS() asks for.
        executarSql({
            "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (99001, 'OS-RATEAR_DESCONTOS', "
            "'0', 1)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (10, 'TECNICO DEZ', 1)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (20, 'TECNICO VINTE', 1)",
            "insert into CLIENTES (CODIGO_CLIENTE, NOME) values (101, 'ALFA OFICINA')",
            "insert into PRODUTOS (CODIGO, NOME, CODIGO_SUB_GRUPO) values ('P1', 'PECA UM', 1)",
            "insert into PRODUTOS (CODIGO, NOME, CODIGO_SUB_GRUPO) values ('P2', 'PECA DOIS', 1)",
        });
        // 10 % of 150 leaves 135: in mode 0 the products come to 27 + 18 = 45 and the service to
        // 90.
        documento(1001, 101, 10, "A", "135", "10", "0");
        produto(1001, 1, "P1", "30", "27");
        produto(1001, 2, "P2", "20", "18");
        servico(1001, 3, 1, "100", 10);
        documento(1002, 101, 10, "A", "270", "10", "0");
        produto(1002, 1, "P1", "50", "45");
        produto(1002, 3, "P2", "150", "135");
        servico(1002, 2, 1, "80", 10);
        servico(1002, 4, 1, "20", 10);
        // The discount is an amount here: 3 x 10 - 1 = 29, which three equal lines cannot share
        // evenly.
        documento(1003, 101, 10, "F", "29", "0", "1");
        for (int i = 1; i <= 3; ++i)
            servico(1003, i, 1, "10", 10);
        // The net total is 0 although the line is worth 50, so the reports must follow the stored
        // total and not the sum of the lines.
        documento(1004, 101, 10, "A", "0", "10", "0");
        servico(1004, 1, 1, "50", 10);
        documento(1005, 1, 10, "Q", "40", "0", "0");
        servico(1005, 1, 1, "40", 10);
        // Runs after documento(), since it updates the rows inserted there. The name in VEN_ORCA
        // is the one the summary shows for this order.
        executarSql({ "update VEN_BASIC set DATA_QUITACAO = '2026-03-05' where CHAVE_TABELA = 1005",
            "update VEN_ORCA set CLIENTE = 'JOAO DA SILVA' where CHAVE_TABELA = 1005" });
        documento(1006, 101, 10, "A", "60", "0", "0");
        for (int i = 1; i <= 60; ++i)
            produto(1006, i, "P1", "1", "1");
        // Header and lines both say 20, so a technician range of 10 to 10 leaves this order out of
        // the summary and the detail alike.
        documento(1007, 101, 20, "A", "130", "0", "0");
        servico(1007, 1, 1, "100", 20);
        servico(1007, 2, 2, "30", 20);
    }
    void TearDown() override
    {
        // The recorder depends on saidas, so it goes while the fixture still exists; the base
        // teardown comes last.
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        BancoTeste::TearDown();
    }

    // Writes the header in VEN_BASIC and its companion row in VEN_ORCA. liquido is stored as given
    // and not worked out from the lines, so the caller must pass a figure that fits the lines it
    // adds, unless a mismatch is wanted as in 1004. Date, branch and VENDA are fixed here; a test
    // that needs other values updates the row afterwards.
    void documento(int chave, int cliente, int vendedor, const char* status, const char* liquido,
        const char* percentual, const char* valorDesconto)
    {
        // arg() fills each place where its marker occurs, so %1 serves as the key and inside the
        // number, 1001 giving 'OS01-1001'. The last call takes four strings and fills %4 to %7 in
        // one pass.
        const QString sql = QStringLiteral(
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
            "DATA_EMISSAO, STATUS, LOCAL_OS, ANDA_OS, VENDA, VR_TOTAL_LIQUIDO, DESCONTO_PERCENT, DESCONTO_VALOR, "
            "MAO_OBRA) values (%1, 'OS', 'OS01-%1', 1, %2, %3, '2026-03-01', '%4', 'I', 1, 'S', %5, %6, %7, 0)")
                                .arg(chave)
                                .arg(cliente)
                                .arg(vendedor)
                                .arg(QLatin1String(status), QLatin1String(liquido), QLatin1String(percentual),
                                    QLatin1String(valorDesconto));
        const QByteArray doc = sql.toUtf8();
        const QByteArray orca
            = QStringLiteral("insert into VEN_ORCA (CHAVE_TABELA, OBSERV1) values (%1, 'OBS %1')").arg(chave).toUtf8();
        // constData() points into doc and orca, so both must stay alive until the call returns.
        executarSql({ doc.constData(), orca.constData() });
    }
    // The quantity is 1, so valor is the whole line. ordem shares one sequence with servico():
    // 1002 uses 1 and 3 here and 2 and 4 there, which is why its detailed lines interleave.
    // comDesconto is the line after its discount, 45 for a line of 50 at 10 %.
    void produto(int chave, int ordem, const char* codigo, const char* valor, const char* comDesconto)
    {
        const QByteArray sql = QStringLiteral("insert into VEN_ITENS (CHAVE_TABELA, ORDEM, ORDEM_ITEM, CODIGO_PRODUTO, "
                                              "QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, LUCRO) values (%1, %2, %2, "
                                              "'%3', 1, %4, %5, 1)")
                                   .arg(chave)
                                   .arg(ordem)
                                   .arg(QLatin1String(codigo), QLatin1String(valor), QLatin1String(comDesconto))
                                   .toUtf8();
        executarSql({ sql.constData() });
    }
    // With a quantity of 1 the unit value is also the line total. codigo 1 is an ordinary service
    // and 2 the generic one, which the reports count with the products. No discounted value is
    // stored, so a service's share has to come from the order's discount.
    void servico(int chave, int ordem, int codigo, const char* valor, int tecnico)
    {
        const QByteArray sql = QStringLiteral("insert into VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, TIPO_ITEM, "
                                              "CODIGO_SERVICO, DESCRICAO, QTDE, VALOR_UNITARIO, TECNICO) values (%1, "
                                              "%2, %2, 'S', %3, 'SERVICO %3', 1, %4, %5)")
                                   .arg(chave)
                                   .arg(ordem)
                                   .arg(codigo)
                                   .arg(QLatin1String(valor))
                                   .arg(tecnico)
                                   .toUtf8();
        executarSql({ sql.constData() });
    }

    // Wide enough for the fixture's orders: 01/03 lies within the period, clients 1 and 101 within
    // 1 to 999, technicians 10 and 20 within 1 to 20. Tests narrow their own copy.
    static FiltroOS filtroOS()
    {
        FiltroOS f;
        f.dataInicial = QDate(2026, 2, 1);
        f.dataFinal = QDate(2026, 3, 10);
        f.clientes = { 1, 999 };
        f.tecnicos = { 1, 20 };
        f.andamentos = { 1, 1 };
        f.filiais = FaixaCodigos { 1, 1 };
        f.gruposServico = FaixaCodigos { 1, 1 };
        f.subGruposProduto = FaixaCodigos { 1, 1 };
        return f;
    }
    // Gives the first row with that key, or -1 when there is none. A test for absence compares
    // with -1; one that goes on to read the row needs the key to be present.
    static int linhaDaChave(const LinhasRelatorio& l, int chave)
    {
        for (int i = 0; i < l.quantidade(); ++i)
            if (l.valor(i, QStringLiteral("CHAVE_TABELA")).toInt() == chave)
                return i;
        return -1;
    }
    // The document's detailed line values, in line order, as printed.
    static QStringList valoresDetalhados(const LinhasRelatorio& l, int chave)
    {
        // The values are taken after formatting, so a sum over them reveals a cent that is off in
        // print. A key without lines gives an empty list.
        QStringList v;
        for (int i = 0; i < l.quantidade(); ++i)
            if (l.valor(i, QStringLiteral("CHAVE_TABELA")).toInt() == chave)
                v << Formata_Dinheiro(l.decimal(i, QStringLiteral("VVALOR_TOTAL_ITEM")));
        return v;
    }
    // Changes the mode stored in CONFIG, for tests that go through the screen. The query functions
    // take the mode as an argument, so tests calling them directly do without it.
    void modo(int m)
    {
        const QByteArray sql
            = QStringLiteral("update CONFIG set CONTEUDO = '%1' where SECAO_CAMPO = 'OS-RATEAR_DESCONTOS'")
                  .arg(m)
                  .toUtf8();
        executarSql({ sql.constData() });
    }

    // A key as the user presses it, in the field that has the focus.
    static void teclaOS(QWidget& tela, int tecla)
    {
        // sendEvent() delivers before it returns, so an event on the stack is enough and the
        // effect can be checked right after. When no field has the focus, the screen itself gets
        // the key.
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(tela.focusWidget() ? tela.focusWidget() : &tela, &evento);
    }

    QStringList saidas;
};

// Works on the text the filter functions return and needs no database. The same index differs by
// builder: status 2 is Todas for the summary but Quitadas for the others, and date option 2 is
// DATA_FECHAMENTO for the one and DATA_QUITACAO for the other. Status -1 adds no condition.
TEST(OrdensServicoFiltros, StatusEDataPorConstrutorETecnicos)
{
    struct Caso {
        int status, filtroData;
        ConstrutorOS construtor;
        const char* trecho; // the status condition, or "" for none
        const char* situacao;
        const char* coluna;
    };
    const Caso casos[] = {
        { 0, 0, ConstrutorOS::Resumo, "VB.STATUS = ?", "Abertas", "VB.DATA_EMISSAO" },
        { 2, 1, ConstrutorOS::Resumo, "", "Todas", "VB.DATA_QUITACAO" },
        { 3, 2, ConstrutorOS::Resumo, "VB.STATUS = ?", "Quitadas", "VB.DATA_FECHAMENTO" },
        { 2, 2, ConstrutorOS::Outros, "VB.STATUS = ?", "Quitadas", "VB.DATA_QUITACAO" },
        { 3, 0, ConstrutorOS::Outros, "", "Todas", "VB.DATA_EMISSAO" },
        { -1, 0, ConstrutorOS::Outros, "", "Todas", "VB.DATA_EMISSAO" },
    };
    for (const Caso& c : casos) {
        FiltroOS f;
        f.status = c.status;
        f.filtroData = c.filtroData;
        f.clientes = { 1, 2 };
        const ClausulaSql cl = Condicoes_Documentos_OS(f, c.construtor, {});
        SCOPED_TRACE(cl.sql.toStdString());
        EXPECT_EQ(Situacao_OS(f, c.construtor), QString::fromUtf8(c.situacao));
        EXPECT_TRUE(cl.sql.startsWith(
            QStringLiteral(" and ") + QString::fromLatin1(c.coluna) + QStringLiteral(" between ? and ?")));
        // An empty trecho turns into false here, meaning that no status condition may appear in
        // the clause.
        EXPECT_EQ(cl.sql.contains(QStringLiteral("VB.STATUS")), *c.trecho != 0);
        // Nothing typed enters the text: only the bound values carry the codes.
        EXPECT_FALSE(cl.sql.contains(QLatin1Char('\'')) && cl.sql.contains(QStringLiteral("STATUS = '")));
    }
    FiltroOS f;
    f.valores = 1;
    EXPECT_TRUE(Condicoes_Documentos_OS(f, ConstrutorOS::Resumo, { true, true })
                    .sql.contains(QStringLiteral("VINCULO_TIPO_DOC = 'NFC'")));
    EXPECT_FALSE(Condicoes_Documentos_OS(f, ConstrutorOS::Outros, {}).sql.contains(QStringLiteral("VINCULO")));

    struct CasoTecnico {
        const char* lista;
        FaixaCodigos faixa;
        bool contem;
    };
    // "0012" answers to 12 and also to 1, while "1234" is found as one number. "012" does not
    // count as 2, and "10", with two digits, is not matched even by 10. A reversed range such as 9
    // to 3 contains nothing, not even the 5 between its ends.
    const CasoTecnico tecnicos[] = { { "001;002", { 2, 2 }, true }, { "0012", { 12, 12 }, true },
        { "0012", { 1, 1 }, true }, { "1234", { 1234, 1234 }, true }, { "012", { 2, 9 }, false },
        { "10", { 10, 10 }, false }, { "005", { 9, 3 }, false } };
    for (const CasoTecnico& c : tecnicos)
        EXPECT_EQ(Tecnicos_Contem_Faixa(QString::fromLatin1(c.lista), c.faixa), c.contem) << c.lista;
}

// Ties three things together: the split of 1001 in each mode, the detail adding up to the summary,
// and the share of single lines. 1002 is the one to trace: gross 300 and net 270 leave 30 to
// spread.
TEST_F(OrdensServico, RateioPorModoEDetalheFechaComResumo)
{
    // (services, products) of 1001 per mode: the discount falls on both, on the products, on the services.
    const char* const esperados[3][2] = { { "90", "45" }, { "100", "35" }, { "85", "50" } };
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        const LinhasRelatorio resumo = Resumo_OS(filtroOS(), m);
        const LinhasRelatorio detalhe = Detalhe_OS(filtroOS(), m);
        const int i = linhaDaChave(resumo, 1001);
        // A missing row would give index -1, so the test stops here instead of reading with it.
        ASSERT_GE(i, 0);
        EXPECT_EQ(resumo.decimal(i, QStringLiteral("TOTAL_SERVICOS")), d(esperados[m][0]));
        EXPECT_EQ(resumo.decimal(i, QStringLiteral("TOTAL_PRODUTOS")), d(esperados[m][1]));
        EXPECT_EQ(resumo.decimal(i, QStringLiteral("TOTAL")), d("135"));
        // Every order's lines add up to its summary row to the cent: 1003 in mode 1 too (without products its
        // discount falls on its services), and 1004, whose net total is 0.
        for (int chave : { 1001, 1002, 1003, 1004, 1005 }) {
            Decimal soma;
            // Undoes the print format: "1.234,50" becomes "1234.50". The thousands points must go
            // before the comma is turned into a point, or the decimal point would be removed with
            // them.
            for (const QString& v : valoresDetalhados(detalhe, chave))
                soma += d(QString(v)
                              .remove(QLatin1Char('.'))
                              .replace(QLatin1Char(','), QLatin1Char('.'))
                              .toUtf8()
                              .constData());
            EXPECT_EQ(soma, resumo.decimal(linhaDaChave(resumo, chave), QStringLiteral("TOTAL"))) << chave;
        }
    }
    // Line order interleaves products and services; mode 1: 50 - 50 x 30 / 200; mode 0: 80 less 10 %.
    EXPECT_EQ(valoresDetalhados(Detalhe_OS(filtroOS(), 1), 1002),
        QStringList(
            { QStringLiteral("42,50"), QStringLiteral("80,00"), QStringLiteral("127,50"), QStringLiteral("20,00") }));
    EXPECT_EQ(valoresDetalhados(Detalhe_OS(filtroOS(), 0), 1002),
        QStringList(
            { QStringLiteral("45,00"), QStringLiteral("72,00"), QStringLiteral("135,00"), QStringLiteral("18,00") }));
    // Mode 2 takes the products' discount (20) once from the order, shared by value: 80 - 8 - 16, 20 - 2 - 4.
    EXPECT_EQ(valoresDetalhados(Detalhe_OS(filtroOS(), 2), 1002),
        QStringList(
            { QStringLiteral("50,00"), QStringLiteral("56,00"), QStringLiteral("150,00"), QStringLiteral("14,00") }));
    // Thirds of the discount: the last line takes the cent.
    EXPECT_EQ(valoresDetalhados(Detalhe_OS(filtroOS(), 0), 1003),
        QStringList({ QStringLiteral("9,67"), QStringLiteral("9,67"), QStringLiteral("9,66") }));
    // A net total of 0 is what the order charged: its line shows 0.
    EXPECT_EQ(valoresDetalhados(Detalhe_OS(filtroOS(), 0), 1004), QStringList({ QStringLiteral("0,00") }));
    // Without products the services take the discount in mode 1 too, so the split is that of mode
    // 0.
    EXPECT_EQ(valoresDetalhados(Detalhe_OS(filtroOS(), 1), 1003),
        QStringList({ QStringLiteral("9,67"), QStringLiteral("9,67"), QStringLiteral("9,66") }));

    const LinhasRelatorio resumo = Resumo_OS(filtroOS(), 0);
    EXPECT_EQ(resumo.decimal(linhaDaChave(resumo, 1006), QStringLiteral("TOTAL_PRODUTOS")), d("60"));
    EXPECT_EQ(resumo.texto(linhaDaChave(resumo, 1005), QStringLiteral("NOME")), QStringLiteral("JOAO DA SILVA"));
    // The generic service counts with the products.
    EXPECT_EQ(resumo.decimal(linhaDaChave(resumo, 1007), QStringLiteral("TOTAL_PRODUTOS")), d("30"));
    EXPECT_EQ(resumo.decimal(linhaDaChave(resumo, 1007), QStringLiteral("TOTAL_SERVICOS")), d("100"));

    // 1007 belongs to 20 and must disappear from both queries.
    FiltroOS so10 = filtroOS();
    so10.tecnicos = { 10, 10 };
    EXPECT_EQ(linhaDaChave(Resumo_OS(so10, 0), 1007), -1);
    EXPECT_TRUE(valoresDetalhados(Detalhe_OS(so10, 0), 1007).isEmpty());
    // A range from 20 down to 10 is not swapped round; it simply matches nothing.
    FiltroOS invertida = filtroOS();
    invertida.tecnicos = { 20, 10 };
    EXPECT_TRUE(Resumo_OS(invertida, 0).vazia());
    EXPECT_TRUE(Detalhe_OS(invertida, 0).vazia());
    EXPECT_THAT(Movimentacao_Servico_Generico(filtroOS()).toStdString(),
        ::testing::HasSubstr(
            t("\"PRODUTO GENERICO\"   -   Qtde Vend.: 1,0   -   Total Liq. Vend.: 30,00").toStdString()));
}

// Orders of every shape (products only, services only, the generic service, both, a percentage, an amount, both
// discounts, none) under the three apportioning modes: per order the detailed lines add up to the summary row, the
// summary row to the net total the database holds, and the kind that takes no discount keeps its gross value.
TEST_F(OrdensServico, LinhasSomamResumoEResumoOLiquidoEmTodoModo)
{
    // The fixture's orders go first, so that the counts of 62 below cover this test's own orders
    // alone.
    executarSql({ "delete from VEN_SERV", "delete from VEN_ITENS", "delete from VEN_ORCA", "delete from VEN_BASIC" });
    // The order (a service of 100,00 and the generic service of 50,00, 10 %) and one of products only.
    documento(2001, 101, 10, "F", "135", "10", "0");
    // Gross 150 with 10 % leaves 15 to place: mode 1 takes it from the generic service, 50 - 15 =
    // 35, and mode 2 from the ordinary one, 100 - 15 = 85.
    servico(2001, 1, 1, "100", 10);
    servico(2001, 2, 2, "50", 10);
    documento(2002, 101, 10, "F", "90", "10", "0");
    produto(2002, 1, "P1", "100", "90");
    // A fixed sequence of pseudo-random orders; the net total is worked out as the order screen does.
    quint32 semente = 141;
    // A linear congruential generator whose state is semente. Unsigned arithmetic wraps at 2^32,
    // so each run gets the same orders and a failure can be repeated. The upper 16 bits are used
    // because the low ones repeat after few steps. n must not be 0.
    const auto sorteio = [&semente](quint32 n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 16) % n;
    };
    // Sixty keys, 2003 to 2062, which with 2001 and 2002 make the 62 asserted below.
    for (int chave = 2003; chave < 2063; ++chave) {
        Decimal bruto;
        const int produtos = int(sorteio(3));
        // An order without products gets one service to begin with, so no order ends up without
        // lines.
        const int servicos = (produtos == 0 ? 1 : 0) + int(sorteio(3));
        QList<std::pair<int, QByteArray>> linhas;
        for (int i = 0; i < produtos + servicos; ++i) {
            // Values run from 1,00 to 200,99. The same two-place text feeds the sum and the
            // database, so no binary fraction can separate them.
            const QByteArray valor = QByteArray::number(1 + sorteio(20000) / 100.0, 'f', 2);
            bruto += Decimal::fromString(QString::fromLatin1(valor));
            // The first member is the kind of line: 0 for a product, otherwise the service code, 2
            // being the generic one.
            linhas << std::pair { i < produtos ? 0 : 1 + int(sorteio(2)), valor };
        }
        const int percentual = int(sorteio(4)) * 5;
        const Decimal valorDesconto = Decimal(int(sorteio(3))) * Decimal::fromString(u"1.37");
        // The percentage is taken from the gross and rounded half up to cents, then the amount
        // comes off: 100,00 with 10 % and 1,37 gives 88,63.
        const Decimal liquido
            = bruto - (bruto * percentual).dividido(Decimal(100), 2, Arredondamento::MeioParaCima) - valorDesconto;
        // The temporaries behind constData() live until the end of the full statement, so the
        // pointers hold during the call.
        documento(chave, 101, 10, "F", liquido.toString().toLatin1().constData(),
            QByteArray::number(percentual).constData(), valorDesconto.toString().toLatin1().constData());
        for (int i = 0; i < linhas.size(); ++i) {
            const auto& [tipo, valor] = linhas.at(i);
            // A product gets the same figure as gross and as discounted value, so the expected
            // share cannot come from the line's own discount column.
            if (tipo == 0)
                produto(chave, i + 1, i % 2 ? "P2" : "P1", valor.constData(), valor.constData());
            else
                servico(chave, i + 1, tipo, valor.constData(), 10);
        }
    }
    // A cancelled order is in no total.
    documento(2099, 101, 10, "F", "50", "0", "0");
    servico(2099, 1, 1, "50", 10);
    executarSql({ "update VEN_BASIC set CANCELADO = 'S', VENDA = 'N' where CHAVE_TABELA = 2099" });
    // What the books hold, read apart: the net total, the products with the generic service, the other services.
    QHash<int, std::array<Decimal, 3>> livros;
    // Each sum has its own subselect because joining both line tables would repeat rows: two
    // products and two services would make four rows and double both sums. coalesce() keeps orders
    // whose CANCELADO is null, a column documento() does not fill; null <> 'S' would drop them.
    QSqlQuery q = Executa_Select(QStringLiteral(
        "select B.CHAVE_TABELA, B.VR_TOTAL_LIQUIDO, "
        "(select coalesce(sum(I.VALOR_TOTAL), 0) from VEN_ITENS I where I.CHAVE_TABELA = B.CHAVE_TABELA) + "
        "(select coalesce(sum(S.QTDE * S.VALOR_UNITARIO), 0) from VEN_SERV S where S.CHAVE_TABELA = B.CHAVE_TABELA "
        "and S.CODIGO_SERVICO = 2), "
        "(select coalesce(sum(S.QTDE * S.VALOR_UNITARIO), 0) from VEN_SERV S where S.CHAVE_TABELA = B.CHAVE_TABELA "
        "and S.CODIGO_SERVICO <> 2) from VEN_BASIC B where coalesce(B.CANCELADO, 'N') <> 'S'"));
    while (q.next())
        livros.insert(q.value(0).toInt(),
            { decimalDoValor(q.value(1)).arredondado(2, Arredondamento::MeioParaCima), decimalDoValor(q.value(2)),
                decimalDoValor(q.value(3)) });
    // The loop below visits only the rows it finds, so an order lost on either side would pass
    // unnoticed without the two counts.
    ASSERT_EQ(livros.size(), 62);
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        const LinhasRelatorio resumo = Resumo_OS(filtroOS(), m);
        const LinhasRelatorio detalhe = Detalhe_OS(filtroOS(), m);
        ASSERT_EQ(resumo.quantidade(), 62);
        // A key seen for the first time starts from zero. The decimals are added as they come, not
        // as printed text, so a hidden fraction of a cent would show too.
        QHash<int, Decimal> somaDasLinhas;
        for (int i = 0; i < detalhe.quantidade(); ++i)
            somaDasLinhas[detalhe.valor(i, QStringLiteral("CHAVE_TABELA")).toInt()]
                += detalhe.decimal(i, QStringLiteral("VVALOR_TOTAL_ITEM"));
        for (int i = 0; i < resumo.quantidade(); ++i) {
            const int chave = resumo.valor(i, QStringLiteral("CHAVE_TABELA")).toInt();
            SCOPED_TRACE(chave);
            // The reference binds to the temporary returned by value() and keeps it alive for the
            // rest of the loop body.
            const auto& [liquido, produtos, servicos] = livros.value(chave);
            const Decimal total = resumo.decimal(i, QStringLiteral("TOTAL"));
            EXPECT_EQ(total, liquido);
            EXPECT_EQ(somaDasLinhas.value(chave), total);
            EXPECT_EQ(resumo.decimal(i, QStringLiteral("TOTAL_PRODUTOS"))
                    + resumo.decimal(i, QStringLiteral("TOTAL_SERVICOS")),
                total);
            // The kind that takes no discount keeps its gross value, when the other kind is there to take it.
            if (m == 1 && !produtos.isZero()) {
                EXPECT_EQ(resumo.decimal(i, QStringLiteral("TOTAL_SERVICOS")), servicos);
            }
            // When an order has no ordinary service, the products take the discount in mode 2 as
            // well, so the check does not apply to it.
            if (m == 2 && !servicos.isZero()) {
                EXPECT_EQ(resumo.decimal(i, QStringLiteral("TOTAL_PRODUTOS")), produtos);
            }
        }
        // The order: services, products (the generic service) per mode; the products-only order never
        // shows a negative service.
        const char* const esperados[3][2] = { { "90", "45" }, { "100", "35" }, { "85", "50" } };
        const int i = linhaDaChave(resumo, 2001);
        EXPECT_EQ(resumo.decimal(i, QStringLiteral("TOTAL_SERVICOS")), d(esperados[m][0]));
        EXPECT_EQ(resumo.decimal(i, QStringLiteral("TOTAL_PRODUTOS")), d(esperados[m][1]));
        // With no service to share it, the 10 % falls on the products in each mode: 100 - 10 = 90.
        const int j = linhaDaChave(resumo, 2002);
        EXPECT_EQ(resumo.decimal(j, QStringLiteral("TOTAL_SERVICOS")), Decimal());
        EXPECT_EQ(resumo.decimal(j, QStringLiteral("TOTAL_PRODUTOS")), d("90"));
    }
}

// One screen goes through defaults, keys, range checks and an empty result, so later steps inherit
// the state of earlier ones: chkCaixaOS, ticked near the start, stays ticked to the end.
TEST_F(OrdensServico, TelaValidaFiltrosTeclasEModelos)
{
    TF_DI_OS_Relat tela;
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("08/02/2026"));
    EXPECT_EQ(tela.C_FilialIni->text(), QStringLiteral("1"));
    // Index -1 means that no status is chosen, which the Outros builder reads as Todas.
    EXPECT_EQ(tela.C_Status->currentIndex(), -1);
    QStringList modelos;
    for (int i = 0; i < tela.CB_NomeRelatorio->count(); ++i)
        modelos << tela.CB_NomeRelatorio->itemText(i);
    EXPECT_EQ(modelos, QStringList({ QStringLiteral("OS_Resumido"), QStringLiteral("OS_Detalhada") }));

    tela.show();
    teclaOS(tela, Qt::Key_F7);
    EXPECT_EQ(tela.RG_Filtrar->indice(), 2);
    EXPECT_EQ(tela.LB_Datas->text(), QStringLiteral("Fechadas em "));
    // Ticking the box sets the status to index 2 and disables the field, so the user cannot change
    // it meanwhile.
    tela.chkCaixaOS->click();
    EXPECT_FALSE(tela.C_Status->isEnabled());
    EXPECT_EQ(tela.C_Status->currentIndex(), 2);
    teclaOS(tela, Qt::Key_F5);
    EXPECT_EQ(tela.RG_Filtrar->indice(), 2); // locked while "Caixa de OS" is ticked
    teclaOS(tela, Qt::Key_F4);
    // The model list depends on the chosen option: two entries at opening, one after F4.
    EXPECT_EQ(tela.CB_NomeRelatorio->count(), 1);

    struct Caso {
        QLineEdit* edit;
        const char* texto;
        const char* mensagem;
    };
    // Each case spoils one field: left blank, filled with text that is no valid client, or given a
    // technician number the fixture does not insert.
    const Caso casos[] = { { tela.C_FilialFim, "", "A filial final deve ser informada." },
        { tela.C_CliIni, "1 OR 1=1", "Deve ser informada um cliente inicial válido." },
        { tela.C_TecFim, "77", "Deve ser informada um funcionário final válido." },
        { tela.C_SubGrProdFIN, "", "Deve ser informada um sub-grupo de produto final válido." } };
    for (const Caso& c : casos) {
        // The old text is put back after each case. Validation stops at the first failure, so a
        // field left wrong could hide the message the next case waits for.
        const QString antes = c.edit->text();
        c.edit->setText(QString::fromUtf8(c.texto));
        mensagens().responder(RespOK);
        EXPECT_FALSE(tela.Valida_Filtros());
        EXPECT_TRUE(mensagens().exibiu(t(c.mensagem))) << c.mensagem;
        c.edit->setText(antes);
    }
    EXPECT_TRUE(tela.Valida_Filtros());
    // A code typed with letters is read by its digits.
    tela.C_CliFim->setText(QStringLiteral("101a"));
    EXPECT_EQ(tela.filtro().clientes.final, 101);
    EXPECT_TRUE(tela.Valida_Filtros());

    tela.C_TecIni->setText(QStringLiteral("20"));
    tela.C_TecFim->setText(QStringLiteral("10"));
    mensagens().responder(RespOK);
    // The reversed range ends in the no-records box, and nothing reaches the recorder.
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Nenhum registro foi encontrado.")));
    EXPECT_TRUE(saidas.isEmpty());
}

// Takes the summary preview and then the detailed PDF from one screen in mode 1 and expects the
// same grand total, 534,00, in both.
TEST_F(OrdensServico, SaidasResumoEDetalheComTotais)
{
    modo(1);
    TF_DI_OS_Relat tela;
    // The range 10 to 10 drops 1007, while clients 1 to 101 keep 1005, whose client is 1.
    tela.C_TecIni->setText(QStringLiteral("10"));
    tela.C_TecFim->setText(QStringLiteral("10"));
    tela.C_CliIni->setText(QStringLiteral("1"));
    tela.C_CliFim->setText(QStringLiteral("101"));
    tela.CB_NomeRelatorio->setCurrentText(QStringLiteral("OS_Resumido"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    // 1001..1006 in mode 1: products 35 + 170 + 60, services 100 + 100 + 29 (1003 has no products to take its
    // discount) + 0 (1004's net total) + 40.
    EXPECT_THAT(saidas[0].toStdString(), ::testing::HasSubstr(t("Posição de O.S. Resumido").toStdString()));
    // The product figures behind 265,00 are 50 - 15 = 35 for 1001, 200 - 30 = 170 for 1002 and the
    // sixty lines of 1006.
    EXPECT_THAT(saidas[0].toStdString(),
        ::testing::HasSubstr(t("Todos Produtos: 265,00    Todos Serviços: 269,00    Soma ..: 534,00").toStdString()));
    EXPECT_THAT(saidas[0].toStdString(), ::testing::HasSubstr(t("Totais Gerais >>>").toStdString()));
    EXPECT_THAT(saidas[0].toStdString(), ::testing::HasSubstr("JOAO DA SILVA - 1"));
    EXPECT_THAT(saidas[0].toStdString(), ::testing::HasSubstr(t("somente nos produtos").toStdString()));

    tela.EstiloRelatorio->escolhe(1);
    QString anexo;
    // Replaces the sending step with one that notes the file, so the attachment can be compared
    // with the exported path.
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& pedido) { anexo = pedido.arquivo; };
    mensagens().responder(RespNao); // do not open the file
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_EQ(anexo, tela.arquivoExportado());
    ASSERT_TRUE(tela.arquivoExportado().endsWith(QStringLiteral("RelatorioOrdemDeServico.pdf")));
    // GTEST_SKIP() leaves the test at once, so the checks that do without the tool come before it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const QString pdf = ::pellurix::teste::textoDoPdf(tela.arquivoExportado());
    EXPECT_TRUE(pdf.contains(t("Posição de O.S. - Detalhada")));
    // 42,50 is the first product line of 1002, 50 - 7,50: a figure of a single line, which shows
    // that the detail was printed.
    EXPECT_TRUE(pdf.contains(QStringLiteral("42,50"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Total dos itens >>>")));
    // The lines add up to the summary.
    EXPECT_TRUE(pdf.contains(QStringLiteral("534,00"))) << pdf.toStdString();
}

} // namespace
} // namespace pellurix::relatorios
