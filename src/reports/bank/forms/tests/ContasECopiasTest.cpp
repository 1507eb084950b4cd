/*
 * Tests the bank movement, returned cheques, cheques to issue and cheque copies, first through
 * their queries or text helpers where a test has such cases, then through the screens. The fixture
 * gives two accounts overlapping dates and cheque numbers, so a filter that forgets the account
 * shows up at once. A screen test sets the edits, runs Visualizar or Imprimir, and compares pieces
 * of the recorded output; a run that should print nothing is proved by the count of outputs
 * staying the same.
 */
#include "reports/bank/ConsultasBancarias.h"
#include "reports/bank/forms/TF_DI_CheqDev.h"
#include "reports/bank/forms/TF_DI_ChequesParaEmitir.h"
#include "reports/bank/forms/TF_DI_CopiaDeCheques.h"
#include "reports/bank/forms/TF_DI_MovBanc.h"
#include "reports/bank/forms/tests/ApoioBancarios.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/numeros/Extenso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace pellurix::relatorios::teste {
namespace {

using ::pellurix::teste::d;

class ContasECopias : public BaseBancarios {
protected:
    void SetUp() override
    {
        BaseBancarios::SetUp();
        if (HasFatalFailure())
            return;
        // Several rows are odd on purpose. Movement 3 is the earliest, so date order and key order
        // differ. Movement 2 has the letter X, no status and a balance of 999.99, which doesn't
        // follow from the rows before it. The returned cheques carry issuer names that differ from
        // their clients' names: ANA issued the cheque of client 20, while client 10 is also called
        // ANA.
        executarSql({
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, DATA_LCTO, NUMERO_DOC, HISTORICO, DEBITO_CREDITO, "
            "VALOR, SALDO, SITUACAO) values (3, '12345', '2025-03-01', 'DOC3', 'DEPOSITO', 'C', 100, 100, 'AB')",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, DATA_LCTO, NUMERO_DOC, HISTORICO, DEBITO_CREDITO, "
            "VALOR, SALDO, SITUACAO) values (1, '12345', '2025-03-02', 'DOC1', 'CHEQUE', 'D', 30.50, 69.50, 'CP')",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, DATA_LCTO, NUMERO_DOC, HISTORICO, DEBITO_CREDITO, "
            "VALOR, SALDO, SITUACAO) values (2, '12345', '2025-03-02', 'DOC2', 'TARIFA', 'X', 1.25, 999.99, null)",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, DATA_LCTO, NUMERO_DOC, HISTORICO, DEBITO_CREDITO, "
            "VALOR, SALDO, SITUACAO) values (4, '2222', '2025-03-02', 'OUTRA', 'OUTRA CONTA', 'C', 5, 5, 'AB')",
            "insert into CH_IMP (NUMERO_CHEQUE, CODIGO_CHEQUE, NUMERO_CONTA, CODIGO_BANCO, STATUS, TIPO, EMISSAO, NOMINAL, "
            "VALOR) values ('000000000123', 1, '12345', '001', 'U', 'N', '2025-03-10', 'ALFA PECAS', 1234.56)",
            "insert into CH_IMP (NUMERO_CHEQUE, CODIGO_CHEQUE, NUMERO_CONTA, CODIGO_BANCO, STATUS, TIPO, EMISSAO, NOMINAL, "
            "VALOR) values ('000000000125', 2, '12345', '001', 'D', 'N', '2025-03-11', 'BETA LTDA', 10)",
            "insert into CH_IMP (NUMERO_CHEQUE, CODIGO_CHEQUE, NUMERO_CONTA, CODIGO_BANCO, STATUS, TIPO, EMISSAO, NOMINAL, "
            "VALOR) values ('000000000130', 3, '2222', '001', 'U', 'N', '2025-03-12', 'OUTRA', 7)",
            "insert into COPIA_CHQ (NUMERO_CHEQUE, ORDEM, NUMERO_CONTA, CODIGO_FORNECEDOR, NUMERO_DUPLIC, VALOR_DUPLIC, "
            "VCTO_DUPLIC, DESCRICAO_PGTO) values ('000000000123', 1, '12345', 10, 'NF1/1', 1000, '2025-03-10', 'PECAS')",
            "insert into COPIA_CHQ (NUMERO_CHEQUE, ORDEM, NUMERO_CONTA, CODIGO_FORNECEDOR, NUMERO_DUPLIC, VALOR_DUPLIC, "
            "VCTO_DUPLIC, DESCRICAO_PGTO) values ('000000000123', 2, '12345', 10, 'NF1/2', 234.56, '2025-04-10', "
            "'PECAS')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, CPF_CGC, EMITENTE, NUMERO_CHEQUE, VALOR, DATA_DEVOLUCAO, "
            "SITUACAO) values (1, 10, '111.111.111-11', 'ZECA', '900', 10.10, '2025-03-05', 'A')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, CPF_CGC, EMITENTE, NUMERO_CHEQUE, VALOR, DATA_DEVOLUCAO, "
            "SITUACAO) values (2, 20, '222.222.222-22', 'ANA', '901', 20.20, '2025-03-06', 'Q')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, CPF_CGC, EMITENTE, NUMERO_CHEQUE, VALOR, DATA_DEVOLUCAO, "
            "SITUACAO) values (3, 20, '222.222.222-22', 'BIA', '902', 30.30, '2025-02-01', 'A')",
        });
    }
};

// One account's statement in date then key order, each stored balance as it is, the status and D/C names,
// the subtitle; an output without an account does nothing.
TEST_F(ContasECopias, MovimentoBancario)
{
    TF_DI_MovBanc tela;
    // Thirty days before the fixed clock's 15 March.
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("13/02/25"));
    tela.C_DataIni->setText(QStringLiteral("01/03/25"));
    tela.C_DataFim->setText(QStringLiteral("31/03/25"));
    tela.C_NroConta->setCurrentText(QStringLiteral("12345"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(t("Ordem por data - Movimento bancário  - Período : 01/03/25 a 31/03/25 - "
                                     "Banco : 001 - Conta : 12345|")));
    // Key 3 comes first by date, then keys 1 and 2 of the same day. The last balance is printed as
    // stored, where recalculating would give 69,50 - 1,25 = 68,25. A movement without a status
    // prints as Compensado, and the letter X has no name, so the amount is followed directly by
    // the description.
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("|01/03/2025|Aberto|3|DOC3|100,00|Credito|DEPOSITO|100,00|"
                                                  "02/03/2025|Compensado|1|DOC1|30,50|Debito|CHEQUE|69,50|"
                                                  "02/03/2025|Compensado|2|DOC2|1,25|TARIFA|999,99")))
        << saidas[0].toStdString();
    EXPECT_FALSE(saidas[0].contains(QStringLiteral("OUTRA CONTA")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DO MOVIMENTO BANCÁRIO"), 1);

    // With no account selected the run ends quietly, which is why no reply is queued for it; the
    // count of outputs after the next run covers both.
    tela.C_NroConta->setCurrentIndex(-1);
    tela.Visualizar();
    tela.C_NroConta->setCurrentText(QStringLiteral("12345"));
    tela.C_DataIni->setText(QStringLiteral("01/01/24"));
    tela.C_DataFim->setText(QStringLiteral("31/01/24"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_EQ(saidas.size(), 1);
    // This box puts the month before the day, as 31 January shows; the dates in the subtitle have
    // the day first.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nada encontrado iniciando em '01/01/2024' e terminando em "
                                                  "'01/31/2024'")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DO MOVIMENTO BANCÁRIO"), 1);
}

TEST_F(ContasECopias, ChequesDevolvidos)
{
    const Periodo marco { QDate(2025, 3, 1), QDate(2025, 3, 31) };
    struct Caso {
        const char* nome;
        std::function<void(FiltroCheqDev&)> ajusta;
        QStringList emitentes;
    };
    // Only the cheques of ZECA (5 March) and ANA (6 March) are in the period, so sorting by name
    // reverses the order by date. BIA's was returned in February and appears in no case, not even
    // in the one for client 20, who also owns it.
    const Caso casos[] = {
        { "geral por nome", [](FiltroCheqDev& f) { f.ordenarPorEmitente = true; }, { "ANA", "ZECA" } },
        { "geral por data", [](FiltroCheqDev&) {}, { "ZECA", "ANA" } },
        { "em aberto", [](FiltroCheqDev& f) { f.situacao = SituacaoCheque::Abertos; }, { "ZECA" } },
        { "quitados", [](FiltroCheqDev& f) { f.situacao = SituacaoCheque::Baixados; }, { "ANA" } },
        { "por codigo 20 a 20",
            [](FiltroCheqDev& f) {
                f.selecao = SelecaoClienteDev::Codigo;
                f.inicial = f.final = QStringLiteral("20");
            },
            { "ANA" } },
        { "por CPF",
            [](FiltroCheqDev& f) {
                f.selecao = SelecaoClienteDev::CpfCnpj;
                f.inicial = f.final = QStringLiteral("111.111.111-11");
            },
            { "ZECA" } },
        { "CPF com aspas e literal",
            [](FiltroCheqDev& f) {
                // The text is compared as a document number and matches no row. Read as part of
                // the statement, its condition would hold for every row and the list would not be
                // empty.
                f.selecao = SelecaoClienteDev::CpfCnpj;
                f.inicial = QStringLiteral("' or '1'='1");
                f.final = QStringLiteral("' or '1'='1");
            },
            {} },
    };
    for (const Caso& c : casos) {
        FiltroCheqDev f;
        f.periodo = marco;
        c.ajusta(f);
        EXPECT_EQ(coluna(Consulta_Cheq_Dev(f), "EMITENTE"), c.emitentes) << c.nome;
    }
    EXPECT_EQ(Periodo_Cheq_Dev(SituacaoCheque::Baixados, QStringLiteral("01/03/25"), QStringLiteral("31/03/25")),
        t("Cheques quitados - Periodo : 01/03/25 á 31/03/25"));

    TF_DI_CheqDev tela;
    EXPECT_TRUE(tela.C_Ord_Nome->isChecked());
    tela.C_DataIni->setText(QStringLiteral("01/03/25"));
    tela.C_DataFim->setText(QStringLiteral("31/03/25"));
    // The look-up's client goes into the edit as the listing option asks: its document, its code, or only the name.
    tela.C_Listar->escolhe(0);
    // With option 0 the edit receives the document of client 20, not the code that was passed in.
    tela.Escolhe_Cliente(tela.C_Cliente, tela.C_NomeCliente, 20);
    EXPECT_EQ(tela.C_Cliente->text(), QStringLiteral("222.222.222-22"));
    tela.C_Listar->escolhe(2);
    tela.Escolhe_Cliente(tela.C_ClienteFinal, tela.C_NomeClienteFinal, 10);
    EXPECT_EQ(tela.C_NomeClienteFinal->text(), QStringLiteral("ANA"));
    // With option 2 the name is filled in, but the code must not appear in the edit.
    EXPECT_NE(tela.C_ClienteFinal->text(), QStringLiteral("10"));
    tela.Imprimir();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(t("Clientes e Emitentes - Periodo : 01/03/25 á 31/03/25")));
    // Option 2 lists everyone in the period, whatever client was picked before: 10,10 of client 10
    // plus 20,20 of client 20.
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("|30,30|"))) << saidas[0].toStdString();
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE CHEQUES DEVOLVIDOS"), 1);
}

TEST_F(ContasECopias, ChequesParaEmitir)
{
    struct Caso {
        const char* contaFinal;
        StatusChequeEmitir status;
        QStringList cheques;
    };
    // Accounts are compared as text. 12345 comes before 2222 because 1 sorts before 2, so that
    // range covers both accounts; as numbers it would run backwards and list nothing. With 12345
    // at both ends, cheque 130 of the other account drops out. The short cheque numbers 123 and
    // 130 must still match the stored twelve-digit ones.
    const Caso casos[] = {
        { "2222", StatusChequeEmitir::Todos, { "000000000123", "000000000125", "000000000130" } },
        { "2222", StatusChequeEmitir::Emitidos, { "000000000123", "000000000130" } },
        { "2222", StatusChequeEmitir::AEmitir, { "000000000125" } },
        { "12345", StatusChequeEmitir::Todos, { "000000000123", "000000000125" } },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(coluna(Consulta_Cheques_Emitir(QStringLiteral("123"), QStringLiteral("130"), QStringLiteral("12345"),
                             QString::fromLatin1(c.contaFinal), c.status),
                      "NUMERO_CHEQUE"),
            c.cheques)
            << c.contaFinal << int(c.status);

    TF_DI_ChequesParaEmitir tela;
    // The screen proposes the lowest and the highest cheque number of the table, so the run below
    // covers the whole range without typing.
    EXPECT_EQ(tela.C_Cheque->text(), QStringLiteral("000000000123"));
    EXPECT_EQ(tela.C_ChequeFinal->text(), QStringLiteral("000000000130"));
    // Option 1 keeps the cheques still to issue. Only 125 has status D, and 123 must not appear
    // even though it starts the range.
    tela.C_Tipo->escolhe(1);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("Selecionado cheques a emitidos|")));
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("000000000125|")));
    EXPECT_FALSE(saidas[0].contains(QStringLiteral("000000000123|")));
    // An empty initial account is refused with a box before anything is printed.
    tela.C_Conta->clear();
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Preencha corretamente a conta inicial")));
    EXPECT_EQ(saidas.size(), 1);
}

// Each cheque of the range with its own heading, amount in words and the total of the payables it paid; a
// cheque that paid none still prints. Preset for one cheque as the cash screens open it.
TEST_F(ContasECopias, CopiaDeCheques)
{
    // The amount in words goes on the first line when it has at most 31 characters, and on the
    // second otherwise; the other line stays empty. The length is taken without the parentheses
    // that are added around the words.
    for (const Decimal& valor : { d("10.00"), d("1234.56") }) {
        const QString palavras = ValorPorExtenso(valor);
        const ExtensoCopia e = Extenso_Copia(valor);
        const QString esperado = QLatin1Char('(') + palavras + QLatin1Char(')');
        EXPECT_EQ(palavras.size() <= 31 ? e.linha1 : e.linha2, esperado);
        EXPECT_TRUE((palavras.size() <= 31 ? e.linha2 : e.linha1).isEmpty());
    }
    // Fixes that 1234.56 takes the second line. The loop alone would accept either line, because
    // it works out the expected one from the length.
    EXPECT_TRUE(Extenso_Copia(d("1234.56")).linha1.isEmpty());

    TF_DI_CopiaDeCheques tela;
    EXPECT_EQ(tela.C_NroConta->currentIndex(), -1);
    // setText does not emit editingFinished, so the test emits it to run the step that pads the
    // number to twelve digits.
    tela.C_DataIni->setText(QStringLiteral("123"));
    emit tela.C_DataIni->editingFinished();
    tela.C_DataFim->setText(QStringLiteral("130"));
    emit tela.C_DataFim->editingFinished();
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("000000000123"));
    EXPECT_EQ(tela.C_DataFim->text(), QStringLiteral("000000000130"));
    // The range is valid, but no account is selected yet, so the run finds no cheque and prints
    // nothing.
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum cheque foi encontrado.")));
    EXPECT_TRUE(saidas.isEmpty());

    // The account is passed with a trailing blank and must still select its entry in the list.
    tela.Prepara_Cheque(QStringLiteral("000000000123"), QStringLiteral("12345 "));
    EXPECT_EQ(tela.C_NroConta->currentText(), QStringLiteral("12345"));
    // The preset is for one cheque; moving the end to 130 brings in cheque 125 as well. Cheque 130
    // itself is on account 2222.
    tela.C_DataFim->setText(QStringLiteral("000000000130"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    const QString& copia = saidas[0];
    EXPECT_TRUE(copia.contains(QStringLiteral("Intervalo de cheques : 000000000123 a 000000000130 - Conta : 12345")));
    const qsizetype primeiro = copia.indexOf(QStringLiteral("Nr. Cheque : 000000000123"));
    const qsizetype segundo = copia.indexOf(QStringLiteral("Nr. Cheque : 000000000125"));
    // indexOf gives -1 for a missing heading, and the slices below would then be cut at the wrong
    // place, so both positions are checked first.
    ASSERT_GE(primeiro, 0) << copia.toStdString();
    ASSERT_GT(segundo, primeiro);
    // Everything from the first heading to the second belongs to cheque 123, so a match in this
    // slice can't come from the other cheque.
    const QString umCheque = copia.mid(primeiro, segundo - primeiro);
    EXPECT_TRUE(umCheque.contains(QLatin1Char('(') + ValorPorExtenso(d("1234.56")) + QLatin1Char(')')));
    EXPECT_TRUE(umCheque.contains(QStringLiteral("NF1/1")));
    // The two payables of the cheque, 1.000,00 + 234,56.
    EXPECT_TRUE(umCheque.contains(QStringLiteral("Total ... 1.234,56")));
    const QString outro = copia.mid(segundo);
    EXPECT_TRUE(outro.contains(QLatin1Char('(') + ValorPorExtenso(d("10")) + QLatin1Char(')')));
    // Cheque 125 has no rows in COPIA_CHQ, so its total is zero, but its words and signature line
    // are still printed.
    EXPECT_TRUE(outro.contains(QStringLiteral("Total ... 0,00")));
    EXPECT_TRUE(outro.contains(QStringLiteral("Assinatura")));
    // The number 130 is in the output anyway, as the end of the range in the heading, so its
    // presence proves nothing alone. What must be absent is the payee of that cheque.
    EXPECT_FALSE(copia.contains(QStringLiteral("000000000130")) && copia.contains(QStringLiteral("OUTRA|")));
    // One audit row covers the whole range of cheques, and the earlier run that found nothing left
    // none.
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE CÓPIA DE CHEQUES EMITIDOS"), 1);
}

} // namespace
} // namespace pellurix::relatorios::teste
