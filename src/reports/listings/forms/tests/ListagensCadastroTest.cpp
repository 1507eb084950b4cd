/*
 * Drives a listing screen built from its name against rows placed in the test database, and checks
 * what reaches the preview, the PDF and the message boxes. The fixture adds its rows on top of the
 * base set-up, then a test sets codes in the ranges returned by faixas(), queues an answer through
 * mensagens() and calls Visualizar() or Exportar(). Output is collected in saidas and boxes in
 * mensagens().registros(), which the checks read afterwards. The answer has to be queued before
 * the call, because the box comes up inside it.
 */
#include "reports/listings/ListagensCadastro.h"

#include "reports/listings/forms/TF_DI_ListagemCadastro.h"
#include "reports/listings/forms/tests/ApoioListagens.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace pellurix::relatorios::teste {
namespace {

// Adds the registers that the listings under test need. Each test starts from these rows plus
// those of the base set-up, so a new row with a code inside a tested range changes the expected
// output.
class ListagensCadastro : public BaseListagens {
protected:
    void SetUp() override
    {
        BaseListagens::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the inserts would run against a database that was not prepared.
        if (HasFatalFailure())
            return;
        // Codes and names are chosen so that the sort order shows. Groups 5 and 3 go in with the
        // higher code first, and carriers 4 ZETA and 5 ALFA sort one way by code and the other by
        // name. The banks use update or insert, so a row already there with that code is
        // overwritten instead of clashing.
        executarSql({
            "insert into GR_SERV (CODIGO, NOME) values (5, 'MANUTENCAO')",
            "insert into GR_SERV (CODIGO, NOME) values (3, 'INSTALACAO')",
            "insert into SUBG_PR (CODIGO, NOME) values (7, 'PARAFUSOS')",
            "insert into GR_PROD (CODIGO, NOME) values (9, 'ELETRICOS')",
            "insert into GR_PROD (CODIGO, NOME) values (8, 'FERRAGENS')",
            "update or insert into BANCOS (CODIGO, ORDEM, NOME) values ('237', 3, 'BRADESCO') matching (CODIGO)",
            "update or insert into BANCOS (CODIGO, ORDEM, NOME) values ('001', 2, 'BANCO DO BRASIL') matching (CODIGO)",
            "insert into TRANSP (CODIGO, NOME) values (4, 'ZETA CARGAS')",
            "insert into TRANSP (CODIGO, NOME) values (5, 'ALFA LOG')",
        });
    }
    // The listing's rows as the preview got them, or the box it showed.
    QString visualiza(TF_DI_ListagemCadastro& tela)
    {
        // Emptied first so that value(0) can only be output of this call. When the screen refuses,
        // value(0) yields an empty string, which the callers take as the sign that nothing was
        // shown.
        saidas.clear();
        tela.Visualizar();
        return saidas.value(0);
    }
};

// Every member lists its range in its own order under its title, and refuses a blank code with its own box.
TEST_F(ListagensCadastro, CadaListagemOrdemTituloECodigoEmBranco)
{
    // One row per screen: the codes typed, the names expected in print order, the title built from
    // the two ends, and the box expected when the start code is blank.
    struct Caso {
        const char* tela;
        const char* inicial;
        const char* final;
        QStringList ordem; // names in print order
        const char* titulo;
        const char* mensagemVazia; // with the start code blank
        const char* tituloVazia;
    };
    // The title follows the typed ends while the rows follow the listing's own order. For the
    // carriers, 4 to 5 gives the title ZETA CARGAS a ALFA LOG, yet ALFA LOG prints first. The
    // product groups go by code, so FERRAGENS (8) comes before ELETRICOS (9).
    const Caso casos[] = {
        { "TF_DI_GrupoServicos", "3", "5", { "INSTALACAO", "MANUTENCAO" }, "Grupo de serviços: INSTALACAO a MANUTENCAO",
            "Preencha grupo de serviço inicial corretamente.", "ERRO CÓD. GRUPO DE SERVIÇOS" },
        { "TF_DI_SubGruposDeProd", "7", "7", { "PARAFUSOS" }, "Grupo : PARAFUSOS a PARAFUSOS",
            "Preencha corretamente o sub-grupo inicial e |o sub-grupo final", "ERRO CÓD. SUB-GRUPO" },
        { "TF_DI_GruposDeProdutos", "8", "9", { "FERRAGENS", "ELETRICOS" }, "Grupo : FERRAGENS a ELETRICOS",
            "Preencha corretamente o grupo inicial e |o grupo final", "ERRO GRUPO" },
        { "TF_DI_Funcionarios", "20", "21", { "ANA LIMA", "BRUNO ALVES" }, "Funcionario : ANA LIMA a BRUNO ALVES",
            "Preencha corretamente o cód. funcionário inicial", "ERRO CÓD. FUNCIONÁRIO" },
        { "TF_DI_Bancos", "001", "237", { "BANCO DO BRASIL", "BRADESCO" }, "Bancos : BANCO DO BRASIL a BRADESCO",
            "Preencha corretamente o banco inicial e |o banco final", "ERRO NR. BANCO" },
        { "TF_DI_Transportadora", "4", "5", { "ALFA LOG", "ZETA CARGAS" }, "Transportadora : ZETA CARGAS a ALFA LOG",
            "Preencha corretamente transportadora inicial", "LISTAR TRANSPORTADORA" },
        { "TF_DI_Fornece", "10", "11", { "ALFA PECAS", "BETA LTDA" }, "Fornecedor : ALFA PECAS a BETA LTDA",
            "Fornecedor inicial", "ERRO CÓDIGO" },
        { "TF_DI_PlanosDePagamentos", "1", "2", { "A VISTA", "CHEQUE À VISTA" }, "Plano : A VISTA a CHEQUE À VISTA",
            "Plano inicial", "ERRO CÓDIGO" },
    };
    for (const Caso& c : casos) {
        // Names the screen in any failure below, since the same checks run for every case.
        SCOPED_TRACE(c.tela);
        TF_DI_ListagemCadastro tela(QString::fromLatin1(c.tela));
        ASSERT_EQ(tela.CB_NomeRelatorio->count(), 1);
        const TF_DI_ListagemCadastro::Faixa& faixa = tela.faixas().at(0);
        faixa.inicial->setText(QString::fromLatin1(c.inicial));
        faixa.final->setText(QString::fromLatin1(c.final));
        // Setting the text from code does not emit editingFinished in Qt, so it is emitted by
        // hand. Otherwise the title would be checked against names that had not followed the new
        // codes.
        for (QLineEdit* e : { faixa.inicial, faixa.final })
            Q_EMIT e->editingFinished(); // the names follow the codes as on leaving the edits
        const QString saida = visualiza(tela);
        // If nothing was shown, the text of the first recorded box is printed, which tells why the
        // screen refused.
        ASSERT_FALSE(saida.isEmpty()) << mensagens().registros().value(0).texto.toStdString();
        EXPECT_TRUE(saida.contains(t(c.titulo))) << saida.toStdString();
        // Starting at -1 lets one comparison check both presence and order. A missing name gives
        // -1, which is never greater than the previous position, and a name found at 0 or later
        // passes as the first.
        qsizetype anterior = -1;
        for (const QString& nome : c.ordem) {
            // The bars on both sides match a whole cell, so the same name inside the title line
            // does not count as a row.
            const qsizetype onde = saida.indexOf(QLatin1Char('|') + nome + QLatin1Char('|'));
            EXPECT_GT(onde, anterior) << nome.toStdString();
            anterior = onde;
        }
        // Two spaces instead of an empty text, so the check also covers a code that is blank
        // without being empty.
        faixa.inicial->setText(QStringLiteral("  "));
        // Cleared so that the count of one below covers just the refused call.
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_TRUE(visualiza(tela).isEmpty());
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_TRUE(mensagens().registros()[0].texto.contains(t(c.mensagemVazia)))
            << mensagens().registros()[0].texto.toStdString();
        EXPECT_EQ(mensagens().registros()[0].titulo, t(c.tituloVazia));
    }
}

// The service-group listing names the end that is blank; a start above the end finds nothing.
TEST_F(ListagensCadastro, GrupoServicosPontaVaziaEFaixaInvertida)
{
    TF_DI_ListagemCadastro tela(QStringLiteral("TF_DI_GrupoServicos"));
    // The start keeps what the screen put there, so the box must name the end and not the start.
    tela.faixas()[0].final->clear();
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Preencha grupo de serviço final corretamente.")));
    // Both ends are now filled, but no code lies between 5 and 3, so the query runs into the
    // not-found box instead of the blank-code one.
    tela.faixas()[0].inicial->setText(QStringLiteral("5"));
    tela.faixas()[0].final->setText(QStringLiteral("3"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Nenhum grupo de serviço encontrado.")));
    EXPECT_TRUE(saidas.isEmpty());
}

// The employees' passwords are never read: not in the rows, not in the preview, not in the PDF.
TEST_F(ListagensCadastro, FuncionariosSemSenha)
{
    // Checked before anything else, so the whole test is skipped without the tool, including the
    // parts that do not read a PDF.
    if (semPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    const DefinicaoListagem* d = Definicao_Listagem(QStringLiteral("TF_DI_Funcionarios"));
    ASSERT_NE(d, nullptr);
    // Reads the rows straight from the listing's query, without a layout, so a password column
    // would be seen even if no layout printed it.
    const LinhasRelatorio linhas = Le_Linhas(*Consulta_Listagem(*d, { QStringLiteral("1"), QStringLiteral("21") }));
    EXPECT_EQ(linhas.quantidade(), 3);
    // Joining the column names makes one search cover them all, including a longer name that
    // contains SENHA.
    EXPECT_FALSE(linhas.colunas.join(QLatin1Char(',')).contains(QStringLiteral("SENHA")));
    TF_DI_ListagemCadastro tela(QStringLiteral("TF_DI_Funcionarios"));
    tela.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_FALSE(saidas[0].contains(QStringLiteral("SEGREDO9")));
    // A salary-like amount that must be present proves that the preview holds real rows, so the
    // missing password is not due to empty output.
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("2.000,10")));
    mensagens().responder(RespNao);
    tela.Exportar(FormatoExportacao::PDF);
    const QString texto = pellurix::teste::textoDoPdf(arquivoMatriz(QStringLiteral("ListaFuncionarios.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ANA LIMA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("150,25")));
    EXPECT_FALSE(texto.contains(QStringLiteral("SEGREDO9")));
    EXPECT_FALSE(texto.contains(QStringLiteral("OUTRASENHA")));
}

// The chart of accounts checks its pairs in order (accounts first) and lists its range by name, with its
// one-letter columns spelt out.
TEST_F(ListagensCadastro, PlanoDeContas)
{
    // The two accounts carry opposite flags, so both spellings of each column are covered: E, R
    // and N print as Entrada, Receita and Geral, while S, S and S print as Saída, Despesa and
    // Gerencial.
    executarSql({ "insert into GR_CTA (CODIGO, NOME) values (2, 'RECEITAS')",
        "insert into CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, DESPESA, RECEITA) "
        "values (80, 'CAIXA', 2, 1, 1, 'E', 'N', 'N', 'R')",
        "insert into CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, DESPESA, RECEITA) "
        "values (90, 'DIVERSOS', 2, 1, 1, 'S', 'S', 'S', 'N')" });
    TF_DI_ListagemCadastro tela(QStringLiteral("TF_DI_ContasCaixa"));
    // Fatal because the steps below index the ranges directly. Range 0 holds the accounts and
    // range 2 the sub-groups.
    ASSERT_EQ(tela.faixas().size(), 4);
    // Two ranges are broken at once, the later one first, so the box that appears shows the order
    // of checking and not the order of clearing.
    tela.faixas()[2].inicial->clear();
    tela.faixas()[0].final->clear();
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Preencha corretamente a conta inicial e ")));
    // With the accounts whole again, the blank left in range 2 is the next one reported.
    tela.faixas()[0].final->setText(QStringLiteral("90"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Preencha corretamente o sub-grupo inicial e ")));
    // The log was not cleared between the two calls, so the newest box is the last entry.
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO CÓD. SUB-GRUPO"));

    tela.faixas()[2].inicial->setText(QStringLiteral("1"));
    tela.faixas()[0].inicial->setText(QStringLiteral("80"));
    Q_EMIT tela.faixas()[0].inicial->editingFinished();
    Q_EMIT tela.faixas()[0].final->editingFinished();
    tela.Visualizar();
    // One output after three calls also shows that the two refused ones printed nothing.
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("Conta : CAIXA a DIVERSOS")));
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("|80|CAIXA|Entrada|Receita|Geral|")));
    EXPECT_TRUE(saidas[0].contains(t("|90|DIVERSOS|Saída|Despesa|Gerencial|")));
    EXPECT_FALSE(saidas[0].contains(QStringLiteral("DESPESAS GERAIS"))); // account 1, outside the range
}

// The natures of operation take the look-up's decimal comma and compare codes as numbers.
TEST_F(ListagensCadastro, NaturezasPorCodigoNumerico)
{
    // NOVE is inserted before ONZE although 5.11 is less than 5.9, so insertion order would fail
    // the check below.
    executarSql({ "insert into NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) values (5.9, 'SAIDA', 'NOVE')",
        "insert into NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) values (5.11, 'SAIDA', 'ONZE')",
        "insert into NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) values (6.5, 'SAIDA', 'FORA')" });
    TF_DI_ListagemCadastro tela(QStringLiteral("TF_DI_NatOper"));
    // One end uses a comma and the other a point. Read as 5.1 to 5.999, the range takes in 5.11
    // and 5.9 and leaves out 6.5.
    tela.faixas()[0].inicial->setText(QStringLiteral("5,1"));
    tela.faixas()[0].final->setText(QStringLiteral("5.999"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    const QString s = saidas[0];
    EXPECT_LT(s.indexOf(QStringLiteral("ONZE")), s.indexOf(QStringLiteral("NOVE")));
    EXPECT_FALSE(s.contains(QStringLiteral("FORA")));
    // Two points do not make a number, so the code is refused with a box of its own.
    tela.faixas()[0].final->setText(QStringLiteral("5.9.9"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("deve ser um código numérico")));
}

} // namespace
} // namespace pellurix::relatorios::teste
