/*
 * Checks what the report screens share: choosing a layout, checking the period, writing the audit
 * row, and sending the result to preview, printer, PDF, spreadsheet or e-mail. A small dated
 * screen defined here takes the first part, since its atualiza() runs the steps in a fixed order
 * and stops the output by returning no data. Two real screens, the register listing and
 * TF_Auditor, take the exports and the handling of typed text. Results are read back from saidas,
 * the captured e-mail requests, the recorded boxes, the AUDITOR table and the files written.
 */
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/listings/forms/TF_Auditor.h"
#include "reports/listings/forms/TF_DI_ListagemCadastro.h"
#include "reports/listings/forms/tests/ApoioListagens.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>

namespace pellurix::relatorios::teste {
namespace {

// A dated report screen as the later reports are: its prefix and its dates set by the test, the period checked
// and an audit line written before the rows go to the layout.
class QuadroTelaComDatas : public TelaRelatorio {
public:
    // The prefix decides which layouts the screen offers. One that matches nothing leaves
    // CB_NomeRelatorio without a current entry, which the first test relies on.
    explicit QuadroTelaComDatas(const QString& prefixo)
        : TelaRelatorio(
            QStringLiteral("F_QuadroTeste"), QStringLiteral("Teste"), QStringLiteral("DIALOGO_IMPRESSAO"), nullptr)
    {
        // Parented to the screen, so Qt deletes both edits with it.
        C_DataIni = new QLineEdit(this);
        C_DataFim = new QLineEdit(this);
        listaLayouts(prefixo);
        adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
            QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
    }
    QLineEdit* C_DataIni;
    QLineEdit* C_DataFim;

protected:
    // An empty result stops the output. The audit comes last, so a refused period leaves no audit
    // row, and a refused audit stops the output even though the rows have been read.
    std::optional<DadosLayout> atualiza(SaidaRelatorio) override
    {
        const auto periodo = Confere_Periodo(C_DataIni->text(), C_DataFim->text(), QStringLiteral("ERRO DATA EMISSÃO"));
        if (!periodo)
            return std::nullopt;
        // The dates are checked but do not filter: the query lists every supplier, so the output
        // does not depend on the period typed.
        linhasAtuais = Le_Linhas({ QStringLiteral("select CODIGO, NOME from FORNECE order by CODIGO"), {} });
        if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATORIO DE TESTE")))
            return std::nullopt;
        return DadosLayout {};
    }
    QString nomeExportacao() const override { return QStringLiteral("QuadroTeste"); }
};

using QuadroRelatorio = BaseListagens;

// No layout of the prefix, a name the catalogue lacks, a blank date, a refused audit line: each stops the output
// with its box, before any output and (but for the last) before the audit row.
TEST_F(QuadroRelatorio, SaidasRecusadas)
{
    // Created up front because the trigger made for the last case refers to it by name.
    executarSql({ "create exception EX_QUADRO_AUDITORIA 'auditoria recusada'" });
    // A null nomeForaDoCatalogo leaves the layout chosen by the screen, and auditoriaFalha makes
    // inserts into AUDITOR fail.
    struct Caso {
        const char* prefixo;
        const char* nomeForaDoCatalogo;
        const char* dataInicial;
        bool auditoriaFalha;
        const char* mensagem;
        const char* titulo;
    };
    // Each row breaks one step, in the order the steps run: no layout, an unknown layout, a date
    // with separators but no digits, and a refused audit.
    const Caso casos[] = {
        { "SemLayoutNenhum", nullptr, "01/03/2026", false, "Nenhum modelo de relatório disponível",
            "MODELO DE RELATÓRIO" },
        { "Listagem_fornece", "Listagem_fornece_Antigo", "01/03/2026", false,
            "O modelo de relatório \"Listagem_fornece_Antigo\" não existe.", "MODELO DE RELATÓRIO" },
        { "Listagem_fornece", nullptr, "  /  /    ", false,
            "Preencha corretamente a data inicial e |a data final, para a emissão do relatório.", "ERRO DATA EMISSÃO" },
        { "Listagem_fornece", nullptr, "01/03/2026", true, "|A Transação será cancelada", "ERRO EMITIR RELATÓRIO" },
    };
    for (const Caso& c : casos) {
        // The trigger is not dropped inside the loop, so it would block the audit for any case
        // that followed. The case that sets this flag has to stay last.
        if (c.auditoriaFalha)
            executarSql({ "create trigger TR_QUADRO_AUDITORIA for AUDITOR before insert as begin exception "
                          "EX_QUADRO_AUDITORIA; end" });
        QuadroTelaComDatas tela(QString::fromLatin1(c.prefixo));
        // The name is appended and selected through the last index, which imitates a choice that
        // the catalogue does not know.
        if (c.nomeForaDoCatalogo) {
            tela.CB_NomeRelatorio->addItem(QString::fromLatin1(c.nomeForaDoCatalogo));
            tela.CB_NomeRelatorio->setCurrentIndex(tela.CB_NomeRelatorio->count() - 1);
        }
        tela.C_DataIni->setText(QString::fromLatin1(c.dataInicial));
        tela.C_DataFim->setText(QStringLiteral("31/03/2026"));
        QList<email::PedidoEmailRelatorio> emails;
        tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
        mensagens().limpar();
        // One answer for each of the three outputs tried below.
        mensagens().responder({ RespOK, RespOK, RespOK });
        tela.Visualizar();
        tela.Exportar(FormatoExportacao::PDF);
        tela.Imprimir();
        // Preview, export and print must each be refused with exactly one box. Fewer would mean
        // that an output went through silently, more that one refusal was reported twice.
        ASSERT_EQ(mensagens().registros().size(), 3) << c.prefixo;
        for (const auto& r : mensagens().registros()) {
            EXPECT_TRUE(r.texto.contains(t(c.mensagem))) << r.texto.toStdString();
            EXPECT_EQ(r.titulo, t(c.titulo));
        }
        // Nothing may have left by any route: no preview or print, no e-mail request, no exported
        // path.
        EXPECT_TRUE(saidas.isEmpty());
        EXPECT_TRUE(emails.isEmpty());
        EXPECT_TRUE(tela.arquivoExportado().isEmpty());
        // Holds in the trigger case too, because a failed insert leaves no row behind.
        EXPECT_EQ(auditorias(), 0);
    }
    // The fatal assertions have already returned by here, so this also stops after a non-fatal
    // failure in the loop.
    if (::testing::Test::HasFailure())
        return;
    EXPECT_TRUE(QuadroTelaComDatas(QStringLiteral("SemLayoutNenhum")).CB_NomeRelatorio->currentIndex() == -1);
}

// Preview and print write one audit row each; without a preferred printer (a machine without printers) the
// preview is still shown, with its audit row, and nothing asks for a printer.
TEST_F(QuadroRelatorio, UmaAuditoriaPorSaidaEImpressoraPreferencial)
{
    QuadroTelaComDatas tela(QStringLiteral("Listagem_fornece"));
    tela.C_DataIni->setText(QStringLiteral("01/03/2026"));
    tela.C_DataFim->setText(QStringLiteral("31/03/2026"));
    tela.Visualizar();
    tela.Imprimir();
    // Fatal because the entries are indexed next. The first word of each tells whether it went to
    // the screen or the printer.
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(saidas[0].startsWith(QStringLiteral("TELA Fornecedores")));
    EXPECT_TRUE(saidas[1].startsWith(QStringLiteral("IMPRESSORA Fornecedores")));
    EXPECT_EQ(auditorias(), 2);
    // Both rows carry the same text, so max simply picks one of them. The part in brackets is
    // added by the audit function, not by the screen.
    EXPECT_EQ(valorSql(QStringLiteral("select max(HISTORICO) from AUDITOR")),
        QStringLiteral("EMITIU RELATORIO DE TESTE (AUTORIZADOR=0)"));

    // Both the source of printers and the list in use are emptied, and the assertion then confirms
    // that no printer is found before the preview is tried again.
    definirFonteImpressoras(nullptr);
    impressorasEmUso() = {};
    ASSERT_TRUE(Retorna_Impressora_Grafica().isEmpty());
    tela.Visualizar();
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Nenhuma impressora preferencial")));
    ASSERT_EQ(saidas.size(), 3);
    EXPECT_TRUE(saidas[2].startsWith(QStringLiteral("TELA Fornecedores")));
    EXPECT_EQ(auditorias(), 3);
}

// The PDF and the spreadsheet under "Matriz\" (the folder made when missing) hold every row and the titles; the
// e-mail screen gets the file; a later range that finds nothing keeps the earlier file and path.
TEST_F(QuadroRelatorio, ExportaPdfEPlanilhaEEmail)
{
    if (semPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    TF_DI_ListagemCadastro tela(QStringLiteral("TF_DI_PlanosDePagamentos"));
    // The amounts test the grouping point, the decimal comma and a value below one. Their sum,
    // 1234.56 + 0.49 = 1235.05, is the total looked for in both files.
    executarSql({ "insert into PLANOS_PG (CODIGO_PLANO, NOME, VALOR_MINIMO) values (50, 'PLANO CINQUENTA', 1234.56)",
        "insert into PLANOS_PG (CODIGO_PLANO, NOME, VALOR_MINIMO) values (51, 'PLANO CINQUENTA E UM', 0.49)" });
    tela.faixas()[0].inicial->setText(QStringLiteral("50"));
    tela.faixas()[0].final->setText(QStringLiteral("51"));
    // The names are set directly, without the signal used elsewhere, because the title is built
    // from these edits.
    tela.faixas()[0].nomeInicial->setText(QStringLiteral("PLANO CINQUENTA"));
    tela.faixas()[0].nomeFinal->setText(QStringLiteral("PLANO CINQUENTA E UM"));
    QList<email::PedidoEmailRelatorio> emails;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
    mensagens().responder(RespNao); // do not open the file
    tela.Exportar(FormatoExportacao::PDF);
    const QString pdf = arquivoMatriz(QStringLiteral("ListaPlanoPagamentos.pdf"));
    ASSERT_EQ(tela.arquivoExportado(), pdf);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O arquivo:ListaPlanoPagamentos.pdf foi salvo na pasta:")));
    ASSERT_EQ(emails.size(), 1);
    EXPECT_EQ(emails[0].arquivo, pdf);
    const QString texto = pellurix::teste::textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Planos de pagamento"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Plano : PLANO CINQUENTA a PLANO CINQUENTA E UM")));
    EXPECT_TRUE(texto.contains(t("Funcionário: TÉCNICO")));
    // Code 50 is printed padded to three digits.
    EXPECT_TRUE(texto.contains(QStringLiteral("050")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234,56")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0,49")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.235,05"))) << texto.toStdString(); // the column's total
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de registros: 2")));

    // The second export asks its own question, so it needs an answer of its own.
    mensagens().responder(RespNao);
    tela.Exportar(FormatoExportacao::XLS);
    const QString xls = arquivoMatriz(QStringLiteral("ListaPlanoPagamentos.xls"));
    ASSERT_EQ(tela.arquivoExportado(), xls);
    ASSERT_EQ(emails.size(), 2);
    // No plan has a code from 60 to 61. The path must stay on the spreadsheet, the last export
    // that worked, and the number of e-mails must stay at two.
    tela.faixas()[0].inicial->setText(QStringLiteral("60"));
    tela.faixas()[0].final->setText(QStringLiteral("61"));
    mensagens().responder(RespOK);
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum plano de pagamento encontrado.")));
    EXPECT_EQ(tela.arquivoExportado(), xls);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(emails.size(), 2);

    // The spreadsheet's cells as an independent reader sees them.
    const QString python = pythonComXlrd();
    // Placed after the PDF checks so that they still run on a machine without the reader.
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is missing: scripts/dependencias.sh --testes";
    QProcess leitor;
    // Prints each row of the first sheet as its non-empty cells joined by bars. Dropping the empty
    // cells is what puts Totais right beside its amount in the last check.
    leitor.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import sys, xlrd\n"
                           "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                           "for r in range(s.nrows):\n"
                           "    print('|'.join(str(c.value) for c in s.row(r) if str(c.value)))\n"),
            xls });
    // False when the reader cannot start or takes over 30 seconds, and then there is no output
    // worth comparing.
    ASSERT_TRUE(leitor.waitForFinished(30000));
    const QString celulas = QString::fromUtf8(leitor.readAllStandardOutput());
    // The amount is expected as formatted text. A numeric cell would print as 1234.56 and fail
    // here.
    EXPECT_TRUE(celulas.contains(QStringLiteral("050|PLANO CINQUENTA|1.234,56"))) << celulas.toStdString();
    EXPECT_TRUE(celulas.contains(QStringLiteral("051|PLANO CINQUENTA E UM|0,49")));
    EXPECT_TRUE(celulas.contains(QStringLiteral("Totais|1.235,05")));
}

// Codes that try to change the statement are refused before any query; a quoted text is searched literally.
TEST_F(QuadroRelatorio, CodigosETextoNaoMudamOComando)
{
    // Each text starts with a valid number, so a check that read just the leading digits would let
    // it through.
    for (const char* codigo : { "1 OR 1=1", "1'--", "10; delete from FORNECE" }) {
        TF_DI_ListagemCadastro tela(QStringLiteral("TF_DI_Fornece"));
        // The start is left as the screen set it, so the box must name the end.
        tela.faixas()[0].final->setText(QString::fromUtf8(codigo));
        mensagens().limpar();
        mensagens().responder(RespOK);
        tela.Visualizar();
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros()[0].titulo, t("ERRO CÓDIGO"));
        EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("Fornecedor final")));
    }
    EXPECT_TRUE(saidas.isEmpty());
    // The three suppliers are still there, so the delete in the last code never ran.
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from FORNECE")), QStringLiteral("3"));

    // The two rows differ at a single character, 10% against 105. The doubled quotes are SQL's way
    // of writing one quote inside a literal.
    executarSql({ "insert into AUDITOR (CODIGO, DATA, HORA, USUARIO, FILIAL, ACAO, HISTORICO) values (901, "
                  "'2026-03-01', '10:00:00', 1, 1, 'A', 'CLIENTE O''BRIEN 10% DESCONTO')",
        "insert into AUDITOR (CODIGO, DATA, HORA, USUARIO, FILIAL, ACAO, HISTORICO) values (902, '2026-03-01', "
        "'10:01:00', 1, 1, 'A', 'CLIENTE O''BRIEN 105 DESCONTO')" });
    TF_Auditor auditor;
    // As a wildcard, the percent sign would make 10% match 105 as well, so finding just the first
    // row shows that it is taken literally. The quote must also reach the query as plain text.
    auditor.C_String_LIKE->setText(QStringLiteral("O'BRIEN 10%"));
    auditor.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("CLIENTE O'BRIEN 10% DESCONTO")));
    EXPECT_FALSE(saidas[0].contains(QStringLiteral("105 DESCONTO")));
}

} // namespace
} // namespace pellurix::relatorios::teste
