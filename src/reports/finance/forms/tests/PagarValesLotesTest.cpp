/*
 * Checks three finance reports against rows inserted by the fixture: payables, employee vouchers
 * and card batches. Most tests first call the query function with a filter structure and compare
 * the keys it returns, then drive the matching form and look at its recorded output, messages and
 * audit lines. One test instead compares the payables query with a separately written SQL
 * statement. The inserted rows are shared by all the tests, and each is there to pass or fail a
 * particular filter, so changing a value or adding a row shifts expected keys and totals in
 * several places.
 */
#include "reports/finance/DuplicatasPagar.h"
#include "reports/finance/LotesCartoes.h"
#include "reports/finance/ValesFuncionarios.h"
#include "reports/finance/forms/TF_DI_DupPagar.h"
#include "reports/finance/forms/TF_DI_LotesDeCartoes.h"
#include "reports/finance/forms/TF_DI_ValesFuncionarios.h"
#include "reports/finance/forms/tests/ApoioFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace pellurix::relatorios::teste {
namespace {

// Adds payables, vouchers and card batches to the base data, plus the cost centres, suppliers,
// employees and card administrators they refer to.
class PagarValesLotes : public BaseFinanceiros {
protected:
    void SetUp() override
    {
        BaseFinanceiros::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts would run against a database that was never prepared.
        if (HasFatalFailure())
            return;
        // Rows differ in what decides a filter. Payable 2 has an empty situation, 3 is paid, 4 has
        // no bank and 5 belongs to branch 2. Voucher 2 has no value, 4 is settled and 5 carries
        // situation X. Batch 0 has order zero, batch 1 is open although it has a settlement date,
        // and batch 4 is deposited only in April.
        executarSql({
            "insert into CCUSTOS (CODIGO, NOME) values (5, 'CUSTO CINCO')",
            "insert into CCUSTOS (CODIGO, NOME) values (6, 'CUSTO SEIS')",
            "insert into FORNECE (CODIGO, NOME) values (10, 'ALFA PECAS')",
            "insert into FORNECE (CODIGO, NOME) values (11, 'BETA LTDA')",
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO, SITUACAO, HISTORICO) values (1, 'N1', 'D', 10, 1, "
            "'2026-02-01', '2026-03-01', 10.10, 5, '001', 'A', 'ALUGUEL')",
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO, SITUACAO) values (2, 'N2', 'C', 11, 1, '2026-02-01', "
            "'2026-03-01', 20.20, 5, '002', '')",
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO, SITUACAO, DATA_PAGAMENTO, VALOR_PAGO) values (3, 'N3', "
            "'D', 10, 1, '2026-02-02', '2026-03-15', 30.33, 6, '001', 'Q', '2026-03-09', 30.33)",
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, CCUSTO, SITUACAO) values (4, 'N4', 'D', 10, 1, '2026-02-02', '2026-03-02', "
            "99.99, 5, 'A')",
            "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO, SITUACAO) values (5, 'N5', 'D', 10, 2, '2026-02-02', "
            "'2026-03-03', 1.00, 5, '001', 'A')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (20, 'ANA MARIA DOS SANTOS SILVA', 1)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (21, 'BRUNO ALVES', 1)",
            "insert into VALES_FUN (NUMERO_VALE, CODIGO_FUNCIONARIO, FILIAL, DATA_EMISSAO, VALOR, SITUACAO) values "
            "(1, 20, 1, '2026-03-01', 10.50, 'A')",
            "insert into VALES_FUN (NUMERO_VALE, CODIGO_FUNCIONARIO, FILIAL, DATA_EMISSAO, SITUACAO) values (2, 20, 1, "
            "'2026-03-02', 'A')",
            "insert into VALES_FUN (NUMERO_VALE, CODIGO_FUNCIONARIO, FILIAL, DATA_EMISSAO, VALOR, SITUACAO) values "
            "(3, 21, 1, '2026-03-03', 5.25, 'A')",
            "insert into VALES_FUN (NUMERO_VALE, CODIGO_FUNCIONARIO, FILIAL, DATA_EMISSAO, VALOR, SITUACAO, "
            "DATA_BAIXA) values (4, 21, 1, '2026-03-04', 7.00, 'Q', '2026-03-05')",
            "insert into VALES_FUN (NUMERO_VALE, CODIGO_FUNCIONARIO, FILIAL, DATA_EMISSAO, VALOR, SITUACAO) values "
            "(5, 20, 1, '2026-03-05', 1.00, 'X')",
            "insert into AD_CART (CODIGO, NOME) values (1, 'VISA')",
            "insert into AD_CART (CODIGO, NOME) values (2, 'MASTER')",
            "insert into LOTE_CART (ORDEM, CODIGO_ADM, FILIAL, DATA_VENDA, DATA_DEPOSITO, SITUACAO_LOTE, VALOR_LOTE, "
            "VALOR_LIQUIDO) values (0, 1, 1, '2026-03-01', '2026-03-10', 'A', 1, 1)",
            "insert into LOTE_CART (ORDEM, CODIGO_ADM, FILIAL, DATA_VENDA, DATA_DEPOSITO, DATA_BAIXA, SITUACAO_LOTE, "
            "VALOR_LOTE, VALOR_LIQUIDO) values (1, 1, 1, '2026-03-01', '2026-03-10', '2026-03-06', 'A', 100, 97.50)",
            "insert into LOTE_CART (ORDEM, CODIGO_ADM, FILIAL, DATA_VENDA, DATA_DEPOSITO, SITUACAO_LOTE, VALOR_LOTE, "
            "VALOR_LIQUIDO) values (2, 2, 1, '2026-03-02', '2026-03-10', 'A', 50, 48.75)",
            "insert into LOTE_CART (ORDEM, CODIGO_ADM, FILIAL, DATA_VENDA, DATA_DEPOSITO, DATA_BAIXA, SITUACAO_LOTE, "
            "VALOR_LOTE, VALOR_LIQUIDO) values (3, 1, 1, '2026-02-01', '2026-03-03', '2026-03-04', 'Q', 20, 19.50)",
            "insert into LOTE_CART (ORDEM, CODIGO_ADM, FILIAL, DATA_VENDA, DATA_DEPOSITO, DATA_BAIXA, SITUACAO_LOTE, "
            "VALOR_LOTE, VALOR_LIQUIDO) values (4, 1, 1, '2026-03-05', '2026-04-05', '2026-03-01', 'A', 10, 9.70)",
        });
    }
    // The payables baseline, with every limit filled in. It lets documents 1, 2 and 3 through; the
    // missing bank drops 4 and the branch limit drops 5.
    static FiltroPagar pagarPadrao()
    {
        FiltroPagar f;
        f.dataInicial = QStringLiteral("01/02/2026");
        f.dataFinal = QStringLiteral("31/03/2026");
        f.custoInicial = QStringLiteral("5");
        f.custoFinal = QStringLiteral("6");
        f.fornecedorInicial = QStringLiteral("10");
        f.fornecedorFinal = QStringLiteral("11");
        f.bancoInicial = QStringLiteral("001");
        f.bancoFinal = QStringLiteral("002");
        f.filialInicial = QStringLiteral("1");
        f.filialFinal = QStringLiteral("1");
        return f;
    }
    // Copies the baseline into the form so that both paths select the same documents. The branch
    // limits are not copied: the form keeps its own.
    static void preenchePagar(TF_DI_DupPagar& tela)
    {
        const FiltroPagar f = pagarPadrao();
        tela.C_Custo->setText(f.custoInicial);
        tela.C_CustoFinal->setText(f.custoFinal);
        tela.C_For->setText(f.fornecedorInicial);
        tela.C_ForFinal->setText(f.fornecedorFinal);
        tela.C_BancoIni->setText(f.bancoInicial);
        tela.C_BancoFin->setText(f.bancoFinal);
        tela.C_DataIni->setText(f.dataInicial);
        tela.C_DataFim->setText(f.dataFinal);
    }
};

TEST_F(PagarValesLotes, PagarFiltrosValidacaoETextos)
{
    // One filter variation, applied to a new copy of the baseline, with the keys it should leave.
    struct Caso {
        const char* nome;
        std::function<void(FiltroPagar&)> ajusta;
        QStringList chaves; // sorted: documents of one due date have no order between them
    };
    // The settlement listing keeps only document 3, paid on 09/03/2026, because 1 and 2 have no
    // payment date to fall within the window.
    const Caso casos[] = {
        // No bank, another branch: never listed.
        { "todas", [](FiltroPagar&) {}, { "1", "2", "3" } },
        { "a pagar conta situacao vazia", [](FiltroPagar& f) { f.situacao = SituacaoPagar::APagar; }, { "1", "2" } },
        { "pagas", [](FiltroPagar& f) { f.situacao = SituacaoPagar::Pagas; }, { "3" } },
        { "cheques", [](FiltroPagar& f) { f.tipoDoc = TipoDocPagar::Cheque; }, { "2" } },
        { "em atraso",
            [](FiltroPagar& f) {
                f.listar = ListarPagar::EmAtraso;
                f.situacao = SituacaoPagar::APagar;
                // The overdue listing must work without a first date. Documents 1 and 2 fell due
                // on 01/03/2026, before the reference date of 10/03/2026; document 3 is due on the
                // 15th and already paid.
                f.dataInicial.clear();
            },
            { "1", "2" } },
        { "por baixa", [](FiltroPagar& f) { f.listar = ListarPagar::PorBaixa; }, { "3" } },
        { "duas filiais", [](FiltroPagar& f) { f.filialFinal = QStringLiteral("2"); }, { "1", "2", "3", "5" } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroPagar f = pagarPadrao();
        c.ajusta(f);
        const auto consulta = Consulta_Pagar(f, QDate(2026, 3, 10));
        ASSERT_TRUE(consulta.has_value());
        QStringList obtidas = chaves(*consulta, "CHAVE_DUP_PAG");
        // Documents 1 and 2 share a due date, so their relative order is not defined. Sorting both
        // sides compares the selection alone.
        obtidas.sort();
        EXPECT_EQ(obtidas, c.chaves);
    }

    // One filter that must be refused, with the box it should raise and the field the caller is
    // told to focus.
    struct Recusa {
        std::function<void(FiltroPagar&)> ajusta;
        const char* mensagem;
        const char* titulo;
        CampoPagar foco;
    };
    const Recusa recusas[] = {
        { [](FiltroPagar& f) {
             // Two fields are wrong here, the cost centre and the supplier. Only the cost centre
             // box may appear, which fixes the order of the checks and shows that they stop at the
             // first failure.
             f.custoInicial.clear();
             f.fornecedorInicial = QStringLiteral("x");
         },
            "Centro de custos inválido!", "ERRO CÓD. CENTRO DE CUSTOS", CampoPagar::CustoInicial },
        { [](FiltroPagar& f) { f.custoFinal = QStringLiteral("77"); }, "Centro de custos inválido!",
            "ERRO CÓD. CENTRO DE CUSTOS", CampoPagar::CustoFinal },
        { [](FiltroPagar& f) { f.fornecedorInicial = QStringLiteral("10 or 1=1"); }, "Fornecedor inválido!",
            "ERRO CÓD. FORNECEDOR", CampoPagar::FornecedorInicial },
        { [](FiltroPagar& f) { f.bancoFinal = QStringLiteral("003"); }, "Banco (portador) inválido!",
            "ERRO CÓD. PORTADOR", CampoPagar::BancoFinal },
        { [](FiltroPagar& f) { f.filialInicial = QStringLiteral("9"); }, "Filial 9 inválida!", "ERRO CÓD. FILIAL",
            CampoPagar::FilialInicial },
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.mensagem);
        FiltroPagar f = pagarPadrao();
        r.ajusta(f);
        // Clears the boxes of the previous round, so that the count of exactly one below belongs
        // to this refusal. The answer is queued afterwards, before the query opens its box.
        mensagens().limpar();
        mensagens().responder(RespOK);
        // Starts from a value that no case expects, so a refusal that forgets to report its field
        // fails the test.
        CampoPagar foco = CampoPagar::Nenhum;
        EXPECT_FALSE(Consulta_Pagar(f, QDate(2026, 3, 10), &foco).has_value());
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros()[0].texto, t(r.mensagem));
        EXPECT_EQ(mensagens().registros()[0].titulo, t(r.titulo));
        EXPECT_EQ(foco, r.foco);
    }

    // The overdue subtitle shows only the reference date, since its listing uses no first date;
    // the due-date subtitle shows both ends of the window.
    FiltroPagar atraso = pagarPadrao();
    atraso.listar = ListarPagar::EmAtraso;
    EXPECT_EQ(Subtitulo_Pagar(atraso, QDate(2026, 3, 10)),
        QStringLiteral("Tipo doc.: Todos - Documentos em atraso ate 10/03/2026."));
    EXPECT_EQ(Subtitulo_Pagar(pagarPadrao(), QDate(2026, 3, 10)),
        t("Tipo doc.: Todos - Por data de vencimento - 01/02/2026 a 31/03/2026."));
    // With the last argument true the code is padded to five digits: "00007 CENTRO" takes 12
    // characters and 18 blanks fill it up to 30.
    EXPECT_EQ(Formata_Codigo_Nome(QStringLiteral("7"), QStringLiteral("CENTRO"), true),
        QStringLiteral("00007 CENTRO").leftJustified(30));
    // The code, a blank and forty letters make 44 characters, which must be cut to the same width
    // of 30 so that the columns stay aligned.
    EXPECT_EQ(Formata_Codigo_Nome(QStringLiteral("001"), QString(40, QLatin1Char('N')), false).size(), 30);
    EXPECT_EQ(Texto_Filtro_Filiais_Pagar(QStringLiteral("1"), {}, QStringLiteral("2"), {}),
        QStringLiteral(">Filiais .......:Todas."));
    EXPECT_TRUE(Texto_Filtro_Filiais_Pagar(QStringLiteral("1"), QStringLiteral("MATRIZ"), QStringLiteral("1"), {})
                    .startsWith(QStringLiteral(">Filial inicial.:00001 MATRIZ")));
}

// Every situation and listing against independent SQL, with a payable settled on the last day, one whose
// settlement was cancelled (open again, no payment date), one stored without a situation and one due the day after.
TEST_F(PagarValesLotes, PagarComoOBanco)
{
    // These rows sit on the edges. Document 6 is due and paid on 31/03/2026, the last day, so the
    // upper limit has to be inclusive. Document 9 falls out by due date but was issued on
    // 03/02/2026, so the entry listing must bring it in. Document 8 has a null situation, where
    // document 2 has an empty one.
    executarSql({
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO, SITUACAO, DATA_PAGAMENTO, VALOR_PAGO) values (6, 'N6', 'D', "
        "11, 1, '2026-02-03', '2026-03-31', 6.06, 6, '002', 'Q', '2026-03-31', 6.06)",
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO, SITUACAO, VALOR_PAGO) values (7, 'N7', 'D', 10, 1, "
        "'2026-02-03', '2026-03-20', 7.07, 5, '001', 'A', 0)",
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO) values (8, 'N8', 'C', 10, 1, '2026-02-03', '2026-03-21', "
        "8.08, 5, '001')",
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, CCUSTO, NUMERO_BANCO, SITUACAO) values (9, 'N9', 'D', 10, 1, '2026-02-03', "
        "'2026-04-01', 9.09, 5, '001', 'A')",
    });
    // The placeholders take the date column and the situation test. The reference judges paid or
    // open by the payment date and never reads SITUACAO, so it does not share the rule under test.
    // A null bank fails the between, which leaves document 4 out here as well.
    const QString apart = QStringLiteral(
        "select list(CHAVE_DUP_PAG, ',') from (select D.CHAVE_DUP_PAG from DUP_PAG D where D.FILIAL = 1 and "
        "D.CODIGO_FORNECEDOR between 10 and 11 and D.CCUSTO between 5 and 6 and D.NUMERO_BANCO between '001' and "
        "'002' and %1 between '2026-02-01' and '2026-03-31' and %2 order by D.CHAVE_DUP_PAG)");
    // Traced by hand: by due date, all situations give 1, 2, 3, 6, 7 and 8; the open ones are 1,
    // 2, 7 and 8, the paid ones 3 and 6. The settlement listing gives 3 and 6 again, and the entry
    // listing adds 9 to the first set.
    const struct {
        SituacaoPagar situacao;
        ListarPagar listar;
        const char* data;
        const char* situacaoApart;
    } casos[] = {
        { SituacaoPagar::Todas, ListarPagar::PorVencimento, "D.DATA_VENCIMENTO", "1 = 1" },
        { SituacaoPagar::APagar, ListarPagar::PorVencimento, "D.DATA_VENCIMENTO", "D.DATA_PAGAMENTO is null" },
        { SituacaoPagar::Pagas, ListarPagar::PorVencimento, "D.DATA_VENCIMENTO", "D.DATA_PAGAMENTO is not null" },
        { SituacaoPagar::Pagas, ListarPagar::PorBaixa, "D.DATA_PAGAMENTO", "D.DATA_PAGAMENTO is not null" },
        { SituacaoPagar::Todas, ListarPagar::PorEntrada, "D.DATA_EMISSAO", "1 = 1" },
    };
    for (const auto& c : casos) {
        FiltroPagar f = pagarPadrao();
        f.situacao = c.situacao;
        f.listar = c.listar;
        const auto consulta = Consulta_Pagar(f, QDate(2026, 3, 10));
        ASSERT_TRUE(consulta.has_value());
        QStringList obtidas = chaves(*consulta, "CHAVE_DUP_PAG");
        // The SQL orders by the numeric key, so the keys are compared as numbers here. As text, a
        // key of 10 would come before 2.
        std::sort(
            obtidas.begin(), obtidas.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        // Both sides become one comma-separated text, and the situation and listing numbers are
        // printed on failure because this loop sets no trace.
        EXPECT_EQ(
            obtidas.join(QLatin1Char(',')), valorSql(apart.arg(QLatin1String(c.data), QLatin1String(c.situacaoApart))))
            << int(c.situacao) << " " << int(c.listar);
    }
}

TEST_F(PagarValesLotes, PagarTelaEscolheLayoutETotaliza)
{
    TF_DI_DupPagar tela;
    QStringList layouts;
    // Reads the offered layouts in display order, since the comparison fixes their sequence as
    // well as their names.
    for (int i = 0; i < tela.CB_NomeRelatorio->count(); ++i)
        layouts << tela.CB_NomeRelatorio->itemText(i);
    EXPECT_EQ(layouts,
        QStringList({ QStringLiteral("Contas_a_Pagar_Analitico"), QStringLiteral("Contas_a_Pagar_Analitico1"),
            QStringLiteral("Contas_a_Pagar_Sintetico"), QStringLiteral("Contas_a_Pagar_Sintetico1") }));
    EXPECT_EQ(tela.CB_NomeRelatorio->currentText(), QStringLiteral("Contas_a_Pagar_Analitico"));
    // Listing 0 forces situation 1 and locks the group. Listing 1 is chosen next so that the test
    // can go on with situation 2, which covers paid and open documents together.
    tela.C_Listar->escolhe(0);
    EXPECT_EQ(tela.C_Situacao->indice(), 1);
    EXPECT_FALSE(tela.C_Situacao->isEnabled());
    tela.C_Listar->escolhe(1);
    tela.C_Situacao->escolhe(2);

    preenchePagar(tela);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(t("Contas a pagar (Analítico)")));
    // Documents 1 and 2 fall due together: 10.10 + 20.20 = 30.30 with nothing paid. Document 3
    // brings the general total to 60.63, with its own 30.33 as the paid amount.
    EXPECT_TRUE(saidas[0].contains(t("30,30|0,00|Sub-total do vencimento : 01/03/2026"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(
        Formata_Dinheiro(d("10.10") + d("20.20") + d("30.33")) + QStringLiteral("|30,33|Total Geral")));
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("D>N1")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE DOCUMENTOS A PAGAR"), 1);

    // The style group and the detailed-history box choose the layout between them: the first style
    // without history gave Analitico, the second with history gives Sintetico1.
    tela.RG_EstiloRelat->escolhe(1);
    tela.CB_MostrarHistoricoDetalhado->setChecked(true);
    EXPECT_EQ(tela.CB_NomeRelatorio->currentText(), QStringLiteral("Contas_a_Pagar_Sintetico1"));
    // A refused filter must stop the run before any output or audit line, so both counts stay at 1
    // from the earlier preview.
    tela.C_BancoFin->setText(QStringLiteral("003"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Banco (portador) inválido!")));
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE DOCUMENTOS A PAGAR"), 1);
}

TEST_F(PagarValesLotes, ValesSituacaoTitulosEGrupoJunto)
{
    FiltroVales f;
    f.dataInicial = QStringLiteral("01/03/26");
    f.dataFinal = QStringLiteral("10/03/26");
    f.funcionarioInicial = QStringLiteral("20");
    f.funcionarioFinal = QStringLiteral("21");
    f.nomeInicial = QStringLiteral("ANA MARIA DOS SANTOS SILVA");
    f.nomeFinal = QStringLiteral("BRUNO ALVES");
    // All five vouchers were issued inside the window. Voucher 2 drops out for having no value, 4
    // because it is settled and 5 because of situation X, leaving 1 and 3.
    EXPECT_EQ(chaves(*Consulta_Vales(f), "NUMERO_VALE"), QStringList({ QStringLiteral("1"), QStringLiteral("3") }));
    FiltroVales baixados = f;
    baixados.baixados = true;
    EXPECT_EQ(chaves(*Consulta_Vales(baixados), "NUMERO_VALE"), QStringList({ QStringLiteral("4") }));
    // With two employees each name is limited to 17 characters, so the first ends at "SAN" while
    // "BRUNO ALVES" fits whole.
    EXPECT_EQ(Titulo_Vales(f), QStringLiteral("FUNCIONARIO : ANA MARIA DOS SAN a BRUNO ALVES"));
    FiltroVales um = f;
    // Equal codes at both ends mean one employee, whose name is then printed in full. The second
    // name is still filled in but must be ignored.
    um.funcionarioFinal = QStringLiteral("20");
    EXPECT_EQ(Titulo_Vales(um), QStringLiteral("FUNCIONARIO : ANA MARIA DOS SANTOS SILVA"));
    EXPECT_EQ(Periodo_Vales(f), t("(Período : 01/03/26 a 10/03/26). - Vales em aberto"));
    // The trailing blank brings "Aberto" to the seven characters of "Quitado". An unknown
    // situation gives an empty name.
    EXPECT_EQ(Nome_Situacao_Vale(QStringLiteral("A")), QStringLiteral("Aberto "));
    EXPECT_EQ(Nome_Situacao_Vale(QStringLiteral("Q")), QStringLiteral("Quitado"));
    EXPECT_EQ(Nome_Situacao_Vale(QStringLiteral("X")), QString());
    const LinhasRelatorio linhas = Le_Linhas(*Consulta_Vales(f));
    DadosLayout dados;
    // The layout data holds a pointer to the rows, not a copy, so they must stay alive while the
    // layout is built.
    dados.linhas = &linhas;
    const RelatorioBandas r = (*Layout_Registrado(QStringLiteral("Vales")))(dados);
    ASSERT_EQ(r.grupos.size(), 1);
    // The group has to ask to be kept together, so that an employee's block is not split over two
    // pages where it could fit on one.
    EXPECT_TRUE(r.grupos[0].manterJunto);

    TF_DI_ValesFuncionarios tela;
    tela.C_TecIni->setText(QStringLiteral("20"));
    tela.C_TecFim->setText(QStringLiteral("21"));
    tela.C_TecNomeIni->setText(f.nomeInicial);
    tela.C_TecNomeFim->setText(f.nomeFinal);
    tela.C_DataIni->setText(f.dataInicial);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    // The sub-total of the first employee comes right before the heading of the next, so this text
    // checks both the sum of 10.50 and where the group breaks. The general total is 10.50 + 5.25 =
    // 15.75.
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("10,50|Sub-Total|BRUNO ALVES"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(Formata_Dinheiro(d("10.50") + d("5.25")) + QStringLiteral("|Total Geral")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE VALES DE FUNCIONÁRIOS"), 1);
    // Begins with a valid employee code, so only a check of the whole text refuses it. The output
    // count has to stay at 1.
    tela.C_TecIni->setText(QStringLiteral("21 or 1=1"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("deve ser um código numérico inteiro")));
    EXPECT_EQ(saidas.size(), 1);
}

TEST_F(PagarValesLotes, LotesFiltrosTeclasETodoPeriodo)
{
    // A window of a single day, matched against the deposit date. Batches 1 and 2 are deposited on
    // 10/03/2026; batch 0 is too, but its order of zero keeps it out. Batch 1 counts as open in
    // spite of its settlement date, because its situation is still A.
    FiltroLotes f;
    f.administradoraInicial = QStringLiteral("1");
    f.administradoraFinal = QStringLiteral("2");
    f.dataInicial = QStringLiteral("10/03/26");
    f.dataFinal = QStringLiteral("10/03/26");
    EXPECT_EQ(chaves(*Consulta_Lotes(f), "ORDEM"), QStringList({ QStringLiteral("1"), QStringLiteral("2") }));
    FiltroLotes venda = f;
    venda.tipoData = TipoDataLote::Venda;
    venda.status = StatusLote::Todos;
    venda.dataInicial = QStringLiteral("01/02/26");
    venda.dataFinal = QStringLiteral("31/03/26");
    // Rows come by administrator first and by sale date within each: 3, 1 and 4 for administrator
    // 1 (01/02, 01/03 and 05/03), then 2 for administrator 2, though it was sold before 4.
    EXPECT_EQ(chaves(*Consulta_Lotes(venda), "ORDEM"),
        QStringList({ QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2") }));
    FiltroLotes todo = venda;
    // The whole-period option must not need a first date. The order changes too: 4, 3, 1 follows
    // the settlement dates 01/03, 04/03 and 06/03, not the sale dates.
    todo.todoPeriodo = true;
    todo.dataInicial.clear();
    todo.administradoraFinal = QStringLiteral("1");
    EXPECT_EQ(chaves(*Consulta_Lotes(todo), "ORDEM"),
        QStringList({ QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("1") }));

    TF_DI_LotesDeCartoes tela;
    // The form opens with the first and last administrator codes that the fixture inserted.
    EXPECT_EQ(tela.C_Ini->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Fim->text(), QStringLiteral("2"));
    tela.RgFiltroStatus->escolhe(2);
    EXPECT_EQ(tela.LbStatus_Lcto->text(), t("Irá mostrar lançamentos em Aberto e Quitados"));
    tela.RgFiltroStatus->escolhe(0);
    // These keys must produce no output on this form; only F5 for the screen and F6 for the
    // printer do.
    for (int t : { Qt::Key_F8, Qt::Key_F12, Qt::Key_F7 })
        teclaFinanceira(&tela, t);
    EXPECT_TRUE(saidas.isEmpty());
    teclaFinanceira(&tela, Qt::Key_F5);
    teclaFinanceira(&tela, Qt::Key_F6);
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(saidas[0].startsWith(QStringLiteral("TELA ")));
    EXPECT_TRUE(saidas[1].startsWith(QStringLiteral("IMPRESSORA ")));
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("*** Administradora : 1 VISA")));
    // Batches 1 and 2 together: 100 + 50 = 150.00 gross and 97.50 + 48.75 = 146.25 net.
    EXPECT_TRUE(saidas[0].contains(
        Formata_Dinheiro(d("100") + d("50")) + QStringLiteral("|") + Formata_Dinheiro(d("97.50") + d("48.75"))))
        << saidas[0].toStdString();
    // One audit line per output, so the keys that printed nothing added none.
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE LOTE DE CARTÕES"), 2);

    tela.CboxVerTodoPeriodo->setChecked(true);
    // The mask may leave its slashes in a blank date, so they are removed before the text is
    // tested for emptiness.
    EXPECT_TRUE(tela.C_DataIni->text().remove(QLatin1Char('/')).trimmed().isEmpty());
    EXPECT_FALSE(tela.C_DataFim->isEnabled());
    // Unticking the box makes the dates required again without restoring usable ones, so the next
    // preview has to stop at the date error.
    tela.CboxVerTodoPeriodo->setChecked(false);
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro datas")));
}

} // namespace
} // namespace pellurix::relatorios::teste
