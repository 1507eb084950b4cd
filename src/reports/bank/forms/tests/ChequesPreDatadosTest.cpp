/*
 * Follows six pre-dated cheques through the list, the list's screen, the ledger in graphic and
 * text form, and the sums per day. The same rows serve all the tests, so their figures can be
 * checked against each other: the daily total 630,64 is the list total 620,65 plus the 9,99 of the
 * cheque without a supplier. Screens are driven through their edits and option groups, and their
 * result is read from the recorded output, the message boxes and the audit rows. Codes and dates
 * typed into a screen stay there, so the order of steps within a test matters.
 */
#include "reports/bank/ConsultasBancarias.h"
#include "reports/bank/FichaRazao.h"
#include "reports/bank/FichaRazaoTexto.h"
#include "reports/bank/forms/TF_DI_CheqPre.h"
#include "reports/bank/forms/TF_DI_CheqRecebidos.h"
#include "reports/bank/forms/TF_DI_FichaRazao.h"
#include "reports/bank/forms/tests/ApoioBancarios.h"
#include "reports/frame/forms/GrupoOpcoes.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pellurix::relatorios::teste {
namespace {

using ::pellurix::teste::d;

// Six cheques: one entered before 1991, two before March 2025 (one settled in February), three in March (one
// of them without a supplier, which only the ledgers and the daily sums see).
class ChequesPreDatados : public BaseBancarios {
protected:
    void SetUp() override
    {
        BaseBancarios::SetUp();
        if (HasFatalFailure())
            return;
        // The amounts are chosen so that a sum shows which cheques went into it. Cheque 2 is due
        // in March but was settled in February, and cheques 4 and 5 share both their entry and due
        // dates, which leaves the key to order them.
        executarSql({
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, CODIGO_FORNEC, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, BAIXA, SITUACAO) values (1, 10, 10, '001', 100.10, '1990-12-31', '1991-01-10', null, 'A')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, CODIGO_FORNEC, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, BAIXA, SITUACAO) values (2, 10, 10, '002', 200.20, '2025-01-05', '2025-03-05', '2025-02-10', "
            "'B')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, CODIGO_FORNEC, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, BAIXA, SITUACAO) values (3, 20, 11, '003', 300.33, '2025-02-20', '2025-03-20', null, 'A')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, CODIGO_FORNEC, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, BAIXA, SITUACAO) values (4, 10, 10, '004', 50.05, '2025-03-10', '2025-03-12', '2025-03-20', "
            "'B')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, CODIGO_FORNEC, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, BAIXA, SITUACAO) values (5, 20, 10, '005', 70.07, '2025-03-10', '2025-03-12', null, 'A')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, CODIGO_FORNEC, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, BAIXA, SITUACAO) values (6, 20, null, '006', 9.99, '2025-03-20', '2025-03-25', null, 'A')",
        });
    }
    static QStringList cheques(const FiltroCheqPre& f)
    {
        // Reads the numbers in the order the query returns them, so a case fails on a wrong order
        // as well as on a wrong row.
        const LinhasRelatorio l = Le_Linhas(Consulta_Cheq_Pre(f));
        QStringList numeros;
        for (int i = 0; i < l.quantidade(); ++i)
            numeros << l.texto(i, QStringLiteral("NUMERO_CHEQ"));
        return numeros;
    }
};

const Periodo kMarco { QDate(2025, 3, 1), QDate(2025, 3, 31) };

TEST_F(ChequesPreDatados, FiltrosOrdemESubtitulo)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroCheqPre&)> ajusta;
        QStringList esperados;
    };
    // Each case changes one thing in a filter that otherwise lists March by due date in every
    // situation. By entry date, cheque 6 of 20 March would belong too, but it has no supplier.
    // Ordered by client, 003 comes before 005 although it is due later, so the due date no longer
    // decides the order within a client.
    const Caso casos[] = {
        { "vencimento, geral: por data e chave; sem fornecedor fica fora", [](FiltroCheqPre&) {},
            { "002", "004", "005", "003" } },
        { "em aberto", [](FiltroCheqPre& f) { f.situacao = SituacaoCheque::Abertos; }, { "005", "003" } },
        { "baixados", [](FiltroCheqPre& f) { f.situacao = SituacaoCheque::Baixados; }, { "002", "004" } },
        { "por baixa, fevereiro a marco",
            [](FiltroCheqPre& f) {
                // The start moves back to February because cheque 2 was settled on 10 February;
                // cheque 4, settled on 20 March, follows it.
                f.data = DataCheqPre::Baixa;
                f.periodo.inicial = QDate(2025, 2, 1);
            },
            { "002", "004" } },
        { "por entrada", [](FiltroCheqPre& f) { f.data = DataCheqPre::Entrada; }, { "004", "005" } },
        { "cliente 20",
            [](FiltroCheqPre& f) {
                f.clienteInicial = QStringLiteral("20");
                f.clienteFinal = QStringLiteral("20");
            },
            { "005", "003" } },
        { "fornecedor 11 (final ignorado sem inicial do cliente)",
            [](FiltroCheqPre& f) {
                // Cheque 003 belongs to client 20. If a final client code counted without an
                // initial one, the limit of 10 would drop it and the list would be empty.
                f.clienteFinal = QStringLiteral("10");
                f.fornecedorInicial = QStringLiteral("11");
                f.fornecedorFinal = QStringLiteral("11");
            },
            { "003" } },
        { "ordenado pelo codigo do cliente", [](FiltroCheqPre& f) { f.ordenarPorCliente = true; },
            { "002", "004", "003", "005" } },
    };
    for (const Caso& c : casos) {
        FiltroCheqPre f;
        f.periodo = kMarco;
        c.ajusta(f);
        EXPECT_EQ(cheques(f), c.esperados) << c.nome;
    }
    // The double blanks and the closing full stop belong to the expected text, which is compared
    // whole.
    EXPECT_EQ(Subtitulo_Cheq_Pre(DataCheqPre::Baixa, SituacaoCheque::Baixados, QStringLiteral("01/03/25"),
                  QStringLiteral("31/03/25")),
        QStringLiteral("por data de baixa -  Cheques quitados  - 01/03/25 a 31/03/25."));
}

// The screen: the range codes are checked before any query (no text reaches the statement), the total is the
// sum of the printed rows, an audit line per output, and nothing found gives the box without one.
TEST_F(ChequesPreDatados, TelaConfereCodigosTotalizaEAudita)
{
    TF_DI_CheqPre tela;
    // The screen opens listing by due date (1) and for all cheques (2), as the subtitle checked
    // further down confirms.
    EXPECT_EQ(tela.C_Listar->indice(), 1);
    EXPECT_EQ(tela.C_Tipo->indice(), 2);
    tela.C_DataIni->setText(QStringLiteral("01/03/25"));
    tela.C_DataFim->setText(QStringLiteral("31/03/25"));
    // The edit takes free text, so a code that is not a whole number has to be stopped before the
    // output. The reply is queued first, because the box appears inside Visualizar.
    tela.C_Cliente->setText(QStringLiteral("10 or 1=1"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(saidas.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("código numérico inteiro")));

    // Replaces the refused text and widens both ranges to cover all clients and suppliers of the
    // fixture. Cheque 6 still stays out for want of a supplier.
    tela.C_Cliente->setText(QStringLiteral("10"));
    tela.C_ClienteFinal->setText(QStringLiteral("20"));
    tela.C_Fornec->setText(QStringLiteral("10"));
    tela.C_FornecFinal->setText(QStringLiteral("11"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    // 200,20 + 50,05 + 70,07 + 300,33
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("|620,65|"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(t("por data de vencimento -  Todos os Cheques  - 01/03/25 a 31/03/25.")));
    // The printed range shows the name looked up for each final code, not just the code that was
    // typed.
    EXPECT_TRUE(saidas[0].contains(QStringLiteral(" a 20 - BRUNO|"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(QStringLiteral(" a 11 - BETA LTDA|")));
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("|Baixado|")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE CHEQUES PRÉ-DATADOS"), 1);

    // Settlement dates only exist on settled cheques.
    tela.C_Listar->escolhe(0);
    // Choosing the settlement date moves the situation from all (2) to settled (1) and locks it
    // there.
    EXPECT_EQ(tela.C_Tipo->indice(), 1);
    EXPECT_FALSE(tela.C_Tipo->isEnabled());

    // No cheque was settled in January 2024, so this run must end in the box. The count of outputs
    // and the count of audit rows both stay at one.
    tela.C_DataIni->setText(QStringLiteral("01/01/24"));
    tela.C_DataFim->setText(QStringLiteral("31/01/24"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nada encontrado iniciando em 01/01/24 e terminando em 31/01/24")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE CHEQUES PRÉ-DATADOS"), 1);
    // Two boxes were expected and two replies were queued; another box during the test would be
    // listed here.
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// Opening balance from 01/01/1991 to the day before, a row per day with both movements, closing balance =
// opening + entries - settlements, to the cent; a range without movement still prints both balances.
TEST_F(ChequesPreDatados, FichaRazaoSaldosPorDia)
{
    // Cheque 1 was entered on 31/12/1990, one day before the ledger starts counting, and is left
    // out. Cheques 2 and 3 came in before March and cheque 2 was settled in February, so the
    // opening balance is 200.20 + 300.33 - 200.20 = 300.33.
    const FichaRazao ficha = Monta_Ficha_Razao(TipoFichaRazao::PreDatados, kMarco);
    EXPECT_EQ(ficha.saldoAnterior, d("300.33"));
    // Only days with movement get a row. 10 March has the entries 50.05 + 70.07 = 120.12; 20 March
    // has cheque 6 coming in and cheque 4 being settled.
    ASSERT_EQ(ficha.dias.size(), 2);
    EXPECT_EQ(ficha.dias[0].data, QDate(2025, 3, 10));
    EXPECT_EQ(ficha.dias[0].entradas, d("120.12"));
    EXPECT_EQ(ficha.dias[0].recebimentos, d("0"));
    EXPECT_EQ(ficha.dias[1].data, QDate(2025, 3, 20));
    EXPECT_EQ(ficha.dias[1].entradas, d("9.99"));
    EXPECT_EQ(ficha.dias[1].recebimentos, d("50.05"));
    // 300.33 + 130.11 - 50.05 = 380.39.
    EXPECT_EQ(ficha.saldoAte(), d("380.39"));

    TF_DI_FichaRazao tela(TipoFichaRazao::PreDatados);
    EXPECT_EQ(tela.C_DataFim->text(), QStringLiteral("15/03/2025"));
    // April has no entry and no settlement. March's closing balance becomes its opening one and is
    // also its closing one, so the same figure is expected twice.
    tela.C_DataIni->setText(QStringLiteral("01/04/2025"));
    tela.C_DataFim->setText(QStringLiteral("30/04/2025"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(t("Saldo Anterior : 380,39"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(t("Saldo até 30/04/2025 : 380,39")));

    // The returned-cheque ledger runs on its own table.
    executarSql({ "insert into CHEQ_DEV (ORDEM, VALOR, DATA_DEVOLUCAO, DATA_BAIXA) values (1, 40.40, '2025-02-01', "
                  "'2025-03-03')" });
    // The cheque returned on 1 February is in the opening balance, and its settlement on 3 March
    // brings the balance to zero. The pre-dated cheques of the same month add nothing to it.
    const FichaRazao devolvidos = Monta_Ficha_Razao(TipoFichaRazao::Devolvidos, kMarco);
    EXPECT_EQ(devolvidos.saldoAnterior, d("40.40"));
    EXPECT_EQ(devolvidos.totalRecebimentos, d("40.40"));
    EXPECT_EQ(devolvidos.saldoAte(), d("0"));

    QList<std::pair<RelatorioBandas, QString>> enviados;
    // Replaces the sending step with one that keeps a copy of the report and its title. The copy
    // is needed because the report arrives by reference and is looked at after Envia has returned.
    tela.enviaRelatorio = [&](const RelatorioBandas& r, const QString& titulo) { enviados.append({ r, titulo }); };
    tela.Envia();
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].second, t("Ficha razão de cheques pré-datados"));
}

// The text ledger's lines as the 80-column page holds them.
QStringList linhasDaPaginaFicha(const RelatorioTexto& r, int pagina)
{
    // One string per line of the page. Pages, lines and columns count from 1 in the report and
    // from 0 in the lists, hence the subtractions.
    QStringList linhas(r.configuracao().linhasPorPagina);
    for (const PecaTexto& p : r.paginas().at(pagina - 1)) {
        // Pads or cuts the line to the column before the piece, then appends the text. A piece at
        // column 12 thus gets eleven blanks in front. Anything already at or after that column is
        // lost, so the pieces of a line must come from left to right.
        QString& l = linhas[p.linha - 1];
        l = l.leftJustified(p.coluna - 1, QLatin1Char(' ')).left(p.coluna - 1) + p.texto;
    }
    // A line of blanks becomes an empty one, so it equals the QString() in the expected list.
    for (QString& l : linhas)
        l = l.trimmed().isEmpty() ? QString() : l;
    return linhas;
}

TEST_F(ChequesPreDatados, FichaRazaoEmModoTexto)
{
    executarSql({ "update CONFIG set CONTEUDO = 'Loja Modelo' "
                  "where SECAO_CAMPO = 'GERAL-TEXTORODAPERELATORIOS' and FILIAL = 1" });
    CabecalhoFichaTexto c;
    c.dataInicial = QStringLiteral("01/03/2025");
    c.dataFinal = QStringLiteral("31/03/2025");
    c.final = QDate(2025, 3, 31);
    c.filial = QStringLiteral("MATRIZ-001");
    const RelatorioTexto r = Compoe_Ficha_Razao_Texto(Monta_Ficha_Razao(TipoFichaRazao::PreDatados, kMarco), c);
    ASSERT_EQ(r.paginas().size(), 1);
    const QStringList linhas = linhasDaPaginaFicha(r, 1);
    // The position of the opening balance line anchors the comparisons below, so they don't depend
    // on how many header lines come before it. A missing line gives -1 and stops the test here.
    const int saldo = int(linhas.indexOf(
        QString(11, u' ') + QStringLiteral("|SALDO ANTERIOR:     300,33                            |")));
    ASSERT_GT(saldo, 0) << linhas.join(u'\n').toStdString();
    const QString m = QString(11, u' ');
    const QStringList esperadas = {
        m + QStringLiteral("+======================================================+"),
        m + QStringLiteral("| Data | |       Entradas      | |     Recebimentos    |"),
        m + QStringLiteral("======== ======================= ======================="),
        m + QStringLiteral("10/03/25                  120,12                    0,00"),
        m + QStringLiteral("20/03/25                    9,99                   50,05"),
        m + QStringLiteral("======== ======================= ======================="),
        m + QStringLiteral("TOTAIS                    130,11                   50,05"),
        QString(),
        m + QStringLiteral("SALDO DE ENTRADAS ATE (31/03/2025) >>> 380,39"),
        m + QStringLiteral("(SALDO FINAL = SALDO ANTERIOR + (ENTRADAS - RECEB.))"),
    };
    // Distances are counted from the balance line: the border comes one line below and the column
    // heading four. From six lines below, seven lines in a row must equal the entries from index 3
    // on, which run from the first day to the formula under the final balance. The totals are
    // 120,12 + 9,99 = 130,11 and 50,05.
    EXPECT_EQ(linhas.mid(saldo + 1, 1).value(0), esperadas[0]);
    EXPECT_EQ(linhas.mid(saldo + 4, 1).value(0), esperadas[1]);
    EXPECT_EQ(linhas.mid(saldo + 6, esperadas.size() - 3), esperadas.mid(3));
    for (const PecaTexto& p : r.paginas().at(0)) {
        // Underlining is lost when the page is rebuilt as plain text, so it is read from the piece
        // that holds the day.
        if (p.texto.startsWith(QStringLiteral("10/03/25"))) {
            EXPECT_TRUE(p.fonte.sublinhado);
        }
    }

    // Seventy days break to a second page, which starts again with the header and the column heading.
    FichaRazao longa;
    // The ledger is filled by hand, since only the page break matters here. The days run from 1
    // January to 11 March 2025, and the March dates in the header play no part in the split.
    for (int i = 0; i < 70; ++i)
        longa.dias << DiaFichaRazao { QDate(2025, 1, 1).addDays(i), d("1.00"), d("0") };
    const RelatorioTexto duas = Compoe_Ficha_Razao_Texto(longa, c);
    ASSERT_EQ(duas.paginas().size(), 2);
    EXPECT_TRUE(linhasDaPaginaFicha(duas, 2).contains(m + QStringLiteral("| Data | |       Entradas      | |     Recebimentos    |")));
}

// The daily sums of the deposit dates, whatever the situation; the total equals the cheques of the range.
TEST_F(ChequesPreDatados, ChequesPorDia)
{
    TF_DI_CheqRecebidos tela;
    tela.C_DataIni->setText(QStringLiteral("01/03/25"));
    tela.C_DataFim->setText(QStringLiteral("31/03/25"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    // 12 March joins the settled cheque 4 and the open cheque 5, 50,05 + 70,07 = 120,12, and 25
    // March has the cheque without a supplier. The total is 200,20 + 120,12 + 300,33 + 9,99 =
    // 630,64; cheque 1, due in 1991, is outside the range.
    EXPECT_TRUE(saidas[0].contains(QStringLiteral(
        "05/03/2025|200,20|12/03/2025|120,12|20/03/2025|300,33|25/03/2025|9,99|630,64|Totais")))
        << saidas[0].toStdString();
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE CHEQUES A RECEBER POR DIA"), 1);
    // No cheque is due in April, so the box takes the place of the output and no second audit row
    // is written.
    tela.C_DataIni->setText(QStringLiteral("01/04/25"));
    tela.C_DataFim->setText(QStringLiteral("30/04/25"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum cheque foi encontrado.")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE CHEQUES A RECEBER POR DIA"), 1);
}

} // namespace
} // namespace pellurix::relatorios::teste
