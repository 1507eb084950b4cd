/*
 * Checks the client register first through Consulta_Clientes and then through TF_DI_Clientes.
 * Three clients of one group serve both tests: a person, a company, and a person with neither
 * birthday nor purchase. The query test applies filters to a base and compares names in order. The
 * screen test keeps a single dialog open while scope, dates and style change, so each step starts
 * from what the previous one left in the fields.
 */
#include "reports/listings/ListagemClientes.h"

#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/listings/forms/TF_DI_Clientes.h"
#include "reports/listings/forms/tests/ApoioListagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace pellurix::relatorios::teste {
namespace {

class ListagemClientes : public BaseListagens {
protected:
    void SetUp() override
    {
        BaseListagens::SetUp();
        if (HasFatalFailure())
            return;
        // Client 32 has no dates, which shows how the filters treat missing values. Client 30 has
        // its number in RG and client 31 in INSC_EST_RG, and the detailed style is later searched
        // for both.
        executarSql({
            "insert into GR_CLI (CODIGO, NOME) values (2, 'ATACADO')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, DATA_ANIVER, "
            "DATA_ULTIMA_COMPRA, NOME_CONTATO, RG, INSC_EST_RG) values (30, 1, 2, 'F', 'CARLA MARCO', 'CARLINHA', "
            "'1990-03-20', '2024-06-01', 'MAE', '12345', '')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA, DATA_ANIVER, "
            "DATA_ULTIMA_COMPRA, INSC_EST_RG) values (31, 1, 2, 'J', 'ABRIL COMERCIO', 'ABRILZINHO', '1985-04-05', "
            "'2025-02-10', '111222')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, NOME_FANTASIA) values (32, 1, "
            "2, "
            "'F', 'SEM COMPRA', 'NUNCA')",
        });
    }
    // Keeps a rejected filter apart from an empty listing, since one case below rightly expects no
    // names.
    QStringList listados(const FiltroClientes& filtro)
    {
        const auto consulta = Consulta_Clientes(filtro);
        if (!consulta)
            return { QStringLiteral("recusado") };
        const LinhasRelatorio l = Le_Linhas(*consulta);
        QStringList nomes;
        for (int i = 0; i < l.quantidade(); ++i)
            nomes << l.texto(i, QStringLiteral("NOME"));
        return nomes;
    }
};

// Birthdays compare day and month each on its own; the purchase box keeps the clients whose last purchase is
// outside the period (none without a purchase); the order by company name.
TEST_F(ListagemClientes, FiltrosDoCadastro)
{
    FiltroClientes base;
    base.grupoInicial = QStringLiteral("2");
    base.grupoFinal = QStringLiteral("2");
    // Sorts by company name, so ABRIL COMERCIO, code 31, comes before CARLA MARCO, code 30.
    base.ordem = 1;
    struct Caso {
        const char* nome;
        std::function<void(FiltroClientes&)> ajusta;
        QStringList esperados;
    };
    const Caso casos[] = {
        { "todos", [](FiltroClientes&) {}, { "ABRIL COMERCIO", "CARLA MARCO", "SEM COMPRA" } },
        { "marco",
            [](FiltroClientes& f) {
                // 20/03 passes on day and month; 05/04 fails on the month.
                f.aniversarioInicial = QStringLiteral("01/03");
                f.aniversarioFinal = QStringLiteral("31/03");
            },
            { "CARLA MARCO" } },
        { "15/03 a 10/04",
            [](FiltroClientes& f) {
                // The day must be at least 15 and at most 10, which no day can be: 20/03 fails the
                // upper limit and 05/04 the lower one, though both months fit.
                f.aniversarioInicial = QStringLiteral("15/03");
                f.aniversarioFinal = QStringLiteral("10/04");
            },
            {} },
        { "sem compra em 2024",
            [](FiltroClientes& f) {
                // Client 31 last bought on 10/02/2025, outside the period, and stays. Client 30
                // bought on 01/06/2024, inside it, and client 32 has no purchase date, so both
                // drop out.
                f.semCompra = true;
                f.compraInicial = QStringLiteral("01/01/2024");
                f.compraFinal = QStringLiteral("31/12/2024");
            },
            { "ABRIL COMERCIO" } },
        { "faixa de clientes",
            [](FiltroClientes& f) {
                // The group pair is emptied so that the client range alone decides.
                f.grupoInicial.clear();
                f.grupoFinal.clear();
                f.clienteInicial = QStringLiteral("30");
                f.clienteFinal = QStringLiteral("30");
            },
            { "CARLA MARCO" } },
    };
    for (const Caso& c : casos) {
        FiltroClientes f = base;
        c.ajusta(f);
        EXPECT_EQ(listados(f), c.esperados) << c.nome;
    }
    // With the purchase box on, both dates are required: the missing end gives a message and no
    // query.
    FiltroClientes f = base;
    f.semCompra = true;
    f.compraInicial = QStringLiteral("01/01/2024");
    mensagens().responder(RespOK);
    EXPECT_EQ(listados(f), QStringList { QStringLiteral("recusado") });
    EXPECT_TRUE(mensagens().exibiu(t("a data final da compra, para a emissão do relatório.")));
}

// Preview checks the pairs, print does not; an empty listing is still previewed after its box; the detailed
// style shows the person's RG or the company's registration.
TEST_F(ListagemClientes, TelaParesVazioEDetalhado)
{
    TF_DI_Clientes tela;
    // The summary layout and the group range are the starting choices, so the client edits begin
    // disabled.
    EXPECT_EQ(tela.CB_NomeRelatorio->currentText(), QStringLiteral("Listagem_Cadastro_Basico_Cliente"));
    EXPECT_EQ(tela.C_GrupoCli->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_GrupoCliFin->text(), QStringLiteral("2"));
    EXPECT_FALSE(tela.C_Ini->isEnabled());

    // Client range with its end blank: preview refuses it, print lists without the range.
    tela.RG_EscoFiltro->escolhe(1);
    // Changing the scope empties the group pair and fills the client pair from 1 to 32, the
    // highest code seeded.
    EXPECT_TRUE(tela.C_GrupoCli->text().isEmpty());
    EXPECT_FALSE(tela.C_GrupoCli->isEnabled());
    EXPECT_EQ(tela.C_Ini->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Fim->text(), QStringLiteral("32"));
    tela.C_Fim->clear();
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Preencha o Código Final do Clientes. Campo Obrigatário!")));
    EXPECT_TRUE(saidas.isEmpty());
    // Nothing has changed since the refused preview, so the single output counted below comes from
    // the print.
    tela.Imprimir();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].startsWith(t("IMPRESSORA Clientes - Cadastro Básico|"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(t("Periodo : 1 á |")));
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("SEM COMPRA")));

    tela.RG_EscoFiltro->escolhe(0);
    tela.C_GrupoCliFin->setText(QStringLiteral("2"));
    // The same dates as in the query test, for which no birthday can match.
    tela.C_DataIni->setText(QStringLiteral("15/03"));
    tela.C_DataFim->setText(QStringLiteral("10/04"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum cliente foi encontrado.")));
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(saidas[1].contains(QStringLiteral("Grupo de Cliente Inicial : 1 - DIVERSOS")));
    // The layout spells the month out: 15/03 is printed as "15 março".
    EXPECT_TRUE(saidas[1].contains(t("Periodo : 15 março á 10 abril"))) << saidas[1].toStdString();
    EXPECT_TRUE(saidas[1].contains(QStringLiteral("Total de registros: 0")));

    // The style also selects the layout, without touching the combo box.
    tela.RG_EstiloRelatorio->escolhe(1);
    EXPECT_EQ(tela.CB_NomeRelatorio->currentText(), QStringLiteral("Listagem_Cadastro_Detalha_Cliente"));
    // With the dates left in place, the detailed listing would be empty too.
    tela.C_DataIni->clear();
    tela.C_DataFim->clear();
    // Option 1 prints the trade name, so CARLINHA is expected in place of CARLA MARCO.
    tela.G_Razao_Fantasia->escolhe(1);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 3);
    EXPECT_TRUE(saidas[2].contains(QStringLiteral("|12345|")));
    EXPECT_TRUE(saidas[2].contains(QStringLiteral("|111222|")));
    EXPECT_TRUE(saidas[2].contains(QStringLiteral("Nome Cliente - Fantasia:|CARLINHA|"))) << saidas[2].toStdString();
    // The detailed style pads the group code to six digits, while the summary above prints it as
    // 1.
    EXPECT_TRUE(saidas[2].contains(QStringLiteral("Grupo de Cliente Inicial : 000001 - DIVERSOS")));
}

} // namespace
} // namespace pellurix::relatorios::teste
