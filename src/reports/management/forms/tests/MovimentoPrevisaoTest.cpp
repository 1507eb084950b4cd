/*
 * Tests the cash and bank movement report, the reading of amounts typed the Brazilian way, and the
 * budget forecast. Figures are compared with sums that separate SQL takes from the same database,
 * and with totals worked out by hand from the fixture's rows. The two form tests keep one form
 * alive to the end, so outputs and audit lines pile up: a successful Visualizar adds one to saidas
 * and one audit line, while an export adds only the audit line. Moving a step therefore changes
 * the counts expected after it. Answers to message boxes are queued before the call that raises
 * the box.
 */
#include "reports/management/MovimentoGerencial.h"
#include "reports/management/forms/TF_DI_MovGerencialAnalitico.h"
#include "reports/management/forms/TF_DI_PrevisaoOrcamentaria.h"
#include "reports/management/forms/tests/ApoioGerenciais.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pellurix::relatorios::teste {
namespace {

class MovimentoPrevisaoTest : public BaseGerenciais { };

TEST_F(MovimentoPrevisaoTest, MovimentoUneCaixaEBancoDaContaEmOrdemDeData)
{
    // The period the form opens with starts on 21/03/26, after both movements of account 11 (12/03
    // and 20/03), so the whole of March is typed in before the report is run.
    TF_DI_MovGerencialAnalitico tela;
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("21/03/26"));
    EXPECT_EQ(tela.C_DataFim->text(), QStringLiteral("20/04/26"));
    EXPECT_EQ(tela.TipoMovimento->checkedId(), int(TF_DI_MovGerencialAnalitico::MovimentoGeral));
    tela.C_DataIni->setText(QStringLiteral("01/03/26"));
    tela.C_DataFim->setText(QStringLiteral("31/03/26"));
    tela.C_NroConta->setText(QStringLiteral("11"));
    tela.BtnFindClick();
    EXPECT_EQ(tela.C_NroContaNome->text(), QStringLiteral("ALUGUEL RECEBIDO"));

    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    // Entry 000002 of the 12th comes before 000001 of the 20th: rows follow the date, not the
    // entry number, and the cash book and the bank are merged into one list. The figure beside the
    // totals is the sum of both sources, 40,00 + 50,00 = 90,00.
    EXPECT_TRUE(saidas[0].contains(t("Página 1 de 1|Período : 01/03/26 a 31/03/26.|Conta : 11 - "
                                     "ALUGUEL RECEBIDO|Lcto.|Data|Historico|Saldo|000002|12/03/2026|ALUGUEL SALA|40,00|"
                                     "000001|20/03/2026|ALUGUEL DEPOSITO|50,00|90,00|Totais")))
        << saidas[0].toStdString();
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO DE MOVIMENTO GERENCIAL ANALÍTICO"), 1);

    // The PDF shows the same rows and sum; each output reads again and writes its audit line.
    QString anexo;
    // The callback stands in for the mailer and keeps only the path of the attached file. It
    // captures anexo by reference, so it may run only while this test's body is active.
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& pedido) { anexo = pedido.arquivo; };
    mensagens().responder(RespNao);
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_EQ(anexo, arquivoMatriz(QStringLiteral("RelMovimentoGerencialAnalitico.pdf")));
    const QString pdf = textoDoPdf(anexo);
    for (const char* trecho :
        { "Conta : 11 - ALUGUEL RECEBIDO", "ALUGUEL SALA", "ALUGUEL DEPOSITO", "40,00", "50,00", "90,00" })
        EXPECT_TRUE(pdf.contains(t(trecho))) << trecho << "\n" << pdf.toStdString();
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO DE MOVIMENTO GERENCIAL ANALÍTICO"), 2);

    // The rows' sum is the cash and bank amounts of the account, read apart; every branch counts.
    const Periodo marco { QDate(2026, 3, 1), QDate(2026, 3, 31) };
    const QVariantList datas { marco.inicial, marco.final };
    const LinhasRelatorio umaConta = Le_Linhas(Consulta_Movimento_Gerencial(marco, 11));
    // Neither query filters by branch. The expected value is the cash part, 40, plus the bank
    // part, 50; reading the two tables separately shows a source that was dropped or counted
    // twice.
    EXPECT_EQ(somaDaColuna(umaConta, "VALOR"),
        somaApart("select sum(VALOR) from CAIXA where NUMERO_CONTA = 11 and DATA between ? and ?", datas)
            + somaApart("select sum(VALOR) from MOV_BANC where CONTA_PLANO = 11 and DATA_LCTO between ? and ?", datas));
    // Without an account the query reads the cash book alone. March has four entries there, 40 +
    // 60 + 1000 + 30 = 1130, the energy expense of 30 being added like the others and not
    // subtracted. The same total is expected in the printed output below.
    const LinhasRelatorio caixa = Le_Linhas(Consulta_Movimento_Gerencial(marco, std::nullopt));
    EXPECT_EQ(caixa.quantidade(), 4);
    EXPECT_EQ(
        somaDaColuna(caixa, "VALOR"), somaApart("select sum(VALOR) from CAIXA where DATA between ? and ?", datas));

    // Item 0: every cash-book entry, no bank movement, the account not asked for.
    tela.selecionaTipo(TF_DI_MovGerencialAnalitico::MovimentoCaixa);
    EXPECT_FALSE(tela.C_NroConta->isEnabled());
    tela.C_NroConta->clear();
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 2);
    // With the account left empty the heading says that all accounts are in. ALUGUEL DEPOSITO is
    // the bank's row of account 11, so its absence proves that no bank movement came through.
    EXPECT_TRUE(saidas[1].contains(QStringLiteral("Conta : Todas|"))) << saidas[1].toStdString();
    EXPECT_FALSE(saidas[1].contains(QStringLiteral("ALUGUEL DEPOSITO")));
    EXPECT_TRUE(saidas[1].contains(t("|1.130,00|Totais"))) << saidas[1].toStdString();

    // Refusals: no account for item 1, nothing in the period (also with the dates inverted), blank date.
    struct Recusa {
        int tipo;
        const char* inicial;
        const char* final;
        const char* conta;
        const char* mensagem;
        const char* titulo;
    };
    // An account of blanks counts as none given, and digits followed by other text are refused
    // whole, not cut down to 11. Inverted dates have no message of their own: the period matches
    // nothing, so the answer is the same as for an empty one.
    const Recusa recusas[] = {
        { 1, "01/03/26", "31/03/26", "  ", "A conta de caixa deve ser informada", "ERRO DATA INTERVALO" },
        { 1, "01/03/26", "31/03/26", "11 or 1=1", "deve ser um código numérico inteiro", "ERRO CÓDIGO" },
        { 0, "01/01/20", "31/01/20", "", "Nenhum lançamento foi encontrado.", "MOVIMENTO GERENCIAL ANALÍTICO" },
        { 1, "31/03/26", "01/03/26", "11", "Nenhum lançamento foi encontrado.", "MOVIMENTO GERENCIAL ANALÍTICO" },
        { 0, "", "31/03/26", "", "Preencha corretamente a data inicial e ", "ERRO DATA INTERVALO" },
    };
    // The form carries its state from one case to the next, so every case sets the type, both
    // dates and the account. The recorded messages are cleared too, so that record 0 belongs to
    // the current case.
    for (const Recusa& r : recusas) {
        tela.selecionaTipo(TF_DI_MovGerencialAnalitico::Tipo(r.tipo));
        tela.C_DataIni->setText(QString::fromLatin1(r.inicial));
        tela.C_DataFim->setText(QString::fromLatin1(r.final));
        tela.C_NroConta->setText(QString::fromLatin1(r.conta));
        mensagens().limpar();
        mensagens().responder(RespOK);
        tela.Visualizar();
        // This has to be an ASSERT: the checks after it index record 0, which does not exist if no
        // box was shown.
        ASSERT_EQ(mensagens().registros().size(), 1) << r.mensagem;
        EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(t(r.mensagem))
            || mensagens().registros()[0].texto.contains(t(r.mensagem)))
            << mensagens().registros()[0].texto.toStdString();
        EXPECT_EQ(mensagens().registros()[0].titulo, t(r.titulo));
    }
    // The refusals left no trace: still two outputs, and three audit lines from the first report,
    // its PDF and the cash book report.
    EXPECT_EQ(saidas.size(), 2);
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO DE MOVIMENTO GERENCIAL ANALÍTICO"), 3);
}

TEST_F(MovimentoPrevisaoTest, ValorDigitadoLidoComoNumeroBrasileiro)
{
    struct Caso {
        const char* digitado;
        // An empty optional means that the text was refused, which is different from a value of
        // zero: a blank field reads as 0, while "abc" gives no value at all.
        std::optional<Decimal> valor;
    };
    // The comma is the decimal mark and a dot only groups thousands, so three digits must follow
    // it. "1.500" is therefore 1500 and not one and a half, while "1.5" and "1.50,00" are refused
    // instead of guessed at. Spaces around the number are ignored and a minus sign is accepted.
    const Caso casos[] = {
        { "1.500,00", d("1500") },
        { "1500", d("1500") },
        { "1.500", d("1500") },
        { "1500,5", d("1500.5") },
        { " 12.345.678,90 ", d("12345678.90") },
        { "-2,50", d("-2.5") },
        { "", d("0") },
        { "abc", std::nullopt },
        { "1.5", std::nullopt },
        { "1.50,00", std::nullopt },
        { "1,2,3", std::nullopt },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Le_Valor_Informado(QString::fromLatin1(c.digitado)), c.valor) << c.digitado;
}

// The forecast's sums against independent SQL, with a payable open without a situation, one settled, one whose
// settlement was cancelled and one due on the last day, a cheque deposited on the last day and one returned.
TEST_F(MovimentoPrevisaoTest, PrevisaoComoOBanco)
{
    // S1 leaves SITUACAO null and S4 has it empty, yet both are open payables. In SQL a null
    // compared with 'Q' is neither equal nor different, so a plain "not equal" filter would lose
    // S1. S3 and cheque 21 fall on 31 March to prove that the last day is included.
    executarSql({
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, CONTA_PLANO) values (11, "
        "'S1', 1, '2026-03-12', 11.00, 21)",
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, CONTA_PLANO, SITUACAO, "
        "DATA_PAGAMENTO, VALOR_PAGO) values (12, 'S2', 1, '2026-03-13', 12.00, 21, 'Q', '2026-03-13', 12.00)",
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, CONTA_PLANO, SITUACAO, "
        "VALOR_PAGO) values (13, 'S3', 1, '2026-03-31', 13.00, 21, 'A', 0)",
        "insert into DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, VALOR, CONTA_PLANO, SITUACAO) "
        "values (14, 'S4', 1, '2026-03-14', 14.00, 21, '')",
        "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, FILIAL, VALOR_CHEQ, DATA_DEPOSITO, SITUACAO) values (21, 1, 21.00, "
        "'2026-03-31', 'A')",
        "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, FILIAL, VALOR_CHEQ, DATA_DEPOSITO, SITUACAO) values (22, 1, 22.00, "
        "'2026-03-20', 'D')",
    });
    const Periodo marco { QDate(2026, 3, 1), QDate(2026, 3, 31) };
    const PrevisaoOrcamentaria p = Calcula_Previsao_Orcamentaria(marco, {});
    const QVariantList datas { marco.inicial, marco.final };
    // Open: not settled (no payment date).
    EXPECT_EQ(p.contasPagar,
        somaApart(
            "select sum(VALOR) from DUP_PAG where DATA_PAGAMENTO is null and DATA_VENCIMENTO between ? and ?", datas));
    // S2 is the one left out, its 12,00 having been paid: 300 + 11 + 13 + 14 = 338.
    EXPECT_EQ(p.contasPagar, d("338")); // 300 of the fixture, 11, 13 and 14
    EXPECT_EQ(p.cheques,
        somaApart(
            "select sum(VALOR_CHEQ) from CHEQ_PRE where SITUACAO = 'A' and DATA_DEPOSITO between ? and ?", datas));
    // The balance is the credits less the debits dated within the period; nothing is carried over
    // from before its first day.
    EXPECT_EQ(p.saldoBancario,
        somaApart("select sum(iif(DEBITO_CREDITO = 'C', VALOR, -VALOR)) from MOV_BANC where DATA_LCTO between ? and ?",
            datas));
}

TEST_F(MovimentoPrevisaoTest, PrevisaoSomaSoDentroDoPeriodoEMostraOsDezessteValores)
{
    TF_DI_PrevisaoOrcamentaria tela;
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("21/03/26"));
    EXPECT_FALSE(tela.BT_ImpModoTexto->isEnabled());
    tela.C_DataIni->setText(QStringLiteral("01/03/26"));
    tela.C_DataFim->setText(QStringLiteral("31/03/26"));
    // The same amount is typed in three accepted forms, and each must arrive as 1500 in its own
    // field of the forecast. The rent field is left alone, so it counts as zero.
    tela.C_Caixa->setText(QStringLiteral("1.500,00"));
    tela.C_Previsao->setText(QStringLiteral("1500"));
    tela.C_Despesas->setText(QStringLiteral("1.500"));
    tela.C_Folha->setText(QStringLiteral("250,10"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);

    const QVariantList marco { QDate(2026, 3, 1), QDate(2026, 3, 31) };
    const PrevisaoOrcamentaria& p = tela.previsao();
    EXPECT_EQ(p.creditosBanco,
        somaApart("select sum(VALOR) from MOV_BANC where DEBITO_CREDITO = 'C' and DATA_LCTO between ? and ?", marco));
    EXPECT_EQ(p.debitosBanco,
        somaApart("select sum(VALOR) from MOV_BANC where DEBITO_CREDITO = 'D' and DATA_LCTO between ? and ?", marco));
    EXPECT_EQ(p.saldoBancario, d("25"));
    EXPECT_EQ(p.cheques, d("300")); // the cheque due in April and the one already deposited are out
    EXPECT_EQ(p.vendasPrazo, d("0"));
    EXPECT_EQ(p.dinheiro, d("1500"));
    EXPECT_EQ(p.cartoes, d("70")); // open, however old
    EXPECT_EQ(p.vales, d("45"));
    // 25 in the bank + 300 in cheques + 0 in credit sales + 1500 in cash + 70 in cards + 45 in
    // vouchers = 1940. The bank enters once, through its balance; its credits and debits are not
    // added again.
    EXPECT_EQ(p.subTotalAtivo, d("1940"));
    EXPECT_EQ(p.previsaoVendas, d("1500"));
    // The expected sales join only after the subtotal: 1940 + 1500 = 3440.
    EXPECT_EQ(p.totalAtivo, d("3440"));
    EXPECT_EQ(p.contasPagar, d("300"));
    EXPECT_EQ(p.despesas, d("1500"));
    EXPECT_EQ(p.alugueis, d("0"));
    EXPECT_EQ(p.folha, d("250.10"));
    // 300 payable + 1500 in expenses + 0 in rent + 250,10 in payroll = 2050,10, which leaves 3440
    // - 2050,10 = 1389,90 as the final balance.
    EXPECT_EQ(p.totalPassivo, d("2050.10"));
    EXPECT_EQ(p.saldoFinal, d("1389.90"));
    for (const char* trecho : { "PREVISÃO ORÇAMENTÁRIA|(Período : 01/03/26 a 31/03/26).|ATIVO|Saldo bancário atual "
                                "(Todas as contas)|25,00",
             "SUB - TOTAL|1.940,00", "TOTAL DO ATIVO|3.440,00", "TOTAL DO PASSIVO|2.050,10",
             "SALDO (ATIVO - PASSIVO)|1.389,90" })
        EXPECT_TRUE(saidas[0].contains(t(trecho))) << trecho << "\n" << saidas[0].toStdString();
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO DE PREVISÃO ORÇAMENTÁRIA"), 1);

    // F7 and the text button do nothing.
    QTest::keyClick(&tela, Qt::Key_F7);
    // The button was disabled when the form opened, and Qt's click() does nothing on a disabled
    // button.
    tela.BT_ImpModoTexto->click();
    EXPECT_EQ(saidas.size(), 1);

    // The PDF shows the same figures.
    QString anexo;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& pedido) { anexo = pedido.arquivo; };
    mensagens().responder(RespNao);
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_EQ(anexo, arquivoMatriz(QStringLiteral("RelatorioPrevisao.pdf")));
    const QString pdf = textoDoPdf(anexo);
    for (const char* trecho : { "1.940,00", "3.440,00", "2.050,10", "1.389,90", "Contas a pagar no período" })
        EXPECT_TRUE(pdf.contains(t(trecho))) << trecho << "\n" << pdf.toStdString();

    // An amount that cannot be read stops the output and names its field; nothing is audited.
    tela.C_Alugueis->setText(QStringLiteral("abc"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    // The box quotes the field's label and the text exactly as typed, so the user can tell which
    // of the amounts to correct.
    EXPECT_TRUE(mensagens().exibiu(t("\"Aluguéis\" não é um valor válido: [abc]")));
    EXPECT_EQ(saidas.size(), 1);
    // The two lines come from the first output and the PDF; the refused run added none.
    EXPECT_EQ(auditoriasGerenciais("EMITIU RELATÓRIO DE PREVISÃO ORÇAMENTÁRIA"), 2);
}

} // namespace
} // namespace pellurix::relatorios::teste
