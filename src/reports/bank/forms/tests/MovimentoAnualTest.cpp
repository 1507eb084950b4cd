/*
 * Runs the bank and cheque reports over a populated year and compares them with the sums kept
 * while the rows were written. The fixture fills the database before each test and holds those
 * sums in ano. Two tests check figures, first through the queries, row by row, and then in the
 * text that a screen puts out. The third swaps the output for one that only measures the layout,
 * and checks that no report runs past the right margin.
 */
#include "reports/bank/ConsultasBancarias.h"
#include "reports/bank/FichaRazao.h"
#include "reports/bank/forms/TF_DI_CheqDev.h"
#include "reports/bank/forms/TF_DI_CheqPre.h"
#include "reports/bank/forms/TF_DI_CheqRecebidos.h"
#include "reports/bank/forms/TF_DI_ChequesParaEmitir.h"
#include "reports/bank/forms/TF_DI_CopiaDeCheques.h"
#include "reports/bank/forms/TF_DI_FichaRazao.h"
#include "reports/bank/forms/TF_DI_MovBanc.h"
#include "reports/bank/forms/tests/ApoioBancarios.h"
#include "reports/bank/forms/tests/MovimentoAnual.h"
#include "reports/frame/forms/ModeloListagem.h"

#include <QComboBox>
#include <QLineEdit>

namespace pellurix::relatorios::teste {
namespace {

// A year of three accounts, 400 pre-dated and 40 returned cheques: every balance and total of the reports
// against the sums made as the rows were written.
class MovimentoDoAno : public BaseBancarios {
protected:
    void SetUp() override
    {
        BaseBancarios::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so the failure
        // has to be checked here before anything is written to the database.
        if (HasFatalFailure())
            return;
        ano = Povoa_Movimento_Anual();
    }
    MovimentoAnual ano;
};

QString anualCentavos(const Decimal& valor)
{
    // Amounts are compared as text with two decimals, so two values match when they read the same
    // to the cent.
    return valor.toString(2);
}

void anualConfereFicha(const FichaRazao& lida, const FichaRazao& esperada, const char* nome)
{
    EXPECT_EQ(anualCentavos(lida.saldoAnterior), anualCentavos(esperada.saldoAnterior)) << nome;
    EXPECT_EQ(anualCentavos(lida.totalEntradas), anualCentavos(esperada.totalEntradas)) << nome;
    EXPECT_EQ(anualCentavos(lida.totalRecebimentos), anualCentavos(esperada.totalRecebimentos)) << nome;
    EXPECT_EQ(anualCentavos(lida.saldoAte()), anualCentavos(esperada.saldoAte())) << nome;
    // The loop indexes both lists with the same i, so a difference in size must stop here. The
    // fatal assertions leave only this helper; the calling test goes on to its next ledger.
    ASSERT_EQ(lida.dias.size(), esperada.dias.size()) << nome;
    for (qsizetype i = 0; i < lida.dias.size(); ++i) {
        const DiaFichaRazao& l = lida.dias[i];
        const DiaFichaRazao& e = esperada.dias[i];
        // Once the dates are out of step, comparing the amounts of the remaining lines would mean
        // nothing, hence a fatal check.
        ASSERT_EQ(l.data, e.data) << nome;
        EXPECT_EQ(anualCentavos(l.entradas), anualCentavos(e.entradas)) << nome << ' ' << l.data.toString().toStdString();
        EXPECT_EQ(anualCentavos(l.recebimentos), anualCentavos(e.recebimentos))
            << nome << ' ' << l.data.toString().toStdString();
    }
}

// Both ledgers day by day and their balances, the printed totals and closing balance, and the cheques per day.
TEST_F(MovimentoDoAno, RazoesEChequesPorDiaFechamAoCentavo)
{
    // Makes sure the data does bring balances forward from before the year; with zero on both
    // sides, the comparison of opening balances would prove nothing.
    ASSERT_GT(ano.preDatados.saldoAnterior, Decimal());
    ASSERT_GT(ano.devolvidos.saldoAnterior, Decimal());
    anualConfereFicha(Monta_Ficha_Razao(TipoFichaRazao::PreDatados, Periodo_Do_Ano()), ano.preDatados, "pré-datados");
    anualConfereFicha(Monta_Ficha_Razao(TipoFichaRazao::Devolvidos, Periodo_Do_Ano()), ano.devolvidos, "devolvidos");

    TF_DI_FichaRazao tela(TipoFichaRazao::PreDatados);
    tela.C_DataIni->setText(QStringLiteral("01/01/2025"));
    tela.C_DataFim->setText(QStringLiteral("31/12/2025"));
    tela.Visualizar();
    // Fatal because saidas[0] is read next; one call to Visualizar must yield exactly one output.
    ASSERT_EQ(saidas.size(), 1);
    const FichaRazao& f = ano.preDatados;
    EXPECT_TRUE(saidas[0].contains(t("Saldo Anterior : ") + Formata_Dinheiro(f.saldoAnterior)));
    EXPECT_TRUE(saidas[0].contains(QLatin1Char('|') + Formata_Dinheiro(f.totalEntradas) + QLatin1Char('|')
        + Formata_Dinheiro(f.totalRecebimentos) + QLatin1Char('|')))
        << saidas[0].right(300).toStdString();
    EXPECT_TRUE(saidas[0].contains(t("Saldo até 31/12/2025 : ") + Formata_Dinheiro(f.saldoAte())));

    const LinhasRelatorio porDia = Le_Linhas(Consulta_Cheques_Por_Dia(Periodo_Do_Ano()));
    QMap<QDate, Decimal> lidos;
    // insert replaces the value of a date already present, so a day split over two rows would keep
    // only its last subtotal and fail the comparison below.
    for (int i = 0; i < porDia.quantidade(); ++i)
        lidos.insert(porDia.valor(i, QStringLiteral("DATA_DEPOSITO")).toDate(),
            porDia.decimal(i, QStringLiteral("TOTAL_DIA")));
    EXPECT_TRUE(lidos == ano.depositosPorDia);
    // The comparison of the maps only says true or false; the sizes show whether days are missing
    // or extra.
    EXPECT_EQ(lidos.size(), ano.depositosPorDia.size());
}

// Each account's statement of the year: its own movements only, in the order in which each stored balance is the
// one before it plus the credit or minus the debit, ending on the account's balance; the issued cheques' payables
// add up to each cheque.
TEST_F(MovimentoDoAno, MovimentoDeCadaContaFechaComSeuSaldo)
{
    for (const ContaDoAno& conta : ano.contas) {
        const LinhasRelatorio l = Le_Linhas(Consulta_Mov_Banc(Periodo_Do_Ano(), conta.numero));
        // The December movements written before the year must not be listed; their effect comes in
        // only through saldoInicial, where the running balance starts.
        ASSERT_EQ(l.quantidade(), conta.movimentos) << conta.numero.toStdString();
        Decimal saldo = conta.saldoInicial;
        Decimal creditos;
        Decimal debitos;
        for (int i = 0; i < l.quantidade(); ++i) {
            const Decimal valor = l.decimal(i, QStringLiteral("VALOR"));
            const bool credito = l.texto(i, QStringLiteral("DEBITO_CREDITO")) == QLatin1String("C");
            (credito ? creditos : debitos) += valor;
            saldo += credito ? valor : -valor;
            // This also checks the order of the rows. In account 34101 keys 4 and 369 share April
            // 22, with 238,57 and 2.145,89; swapped, the first of them would already disagree with
            // its stored balance.
            ASSERT_EQ(anualCentavos(l.decimal(i, QStringLiteral("SALDO"))), anualCentavos(saldo))
                << conta.numero.toStdString() << " linha " << i;
        }
        EXPECT_EQ(anualCentavos(creditos), anualCentavos(conta.creditos));
        EXPECT_EQ(anualCentavos(debitos), anualCentavos(conta.debitos));
        EXPECT_EQ(anualCentavos(saldo), anualCentavos(conta.saldoFinal));
    }

    TF_DI_MovBanc tela;
    tela.C_DataIni->setText(QStringLiteral("01/01/25"));
    tela.C_DataFim->setText(QStringLiteral("31/12/25"));
    tela.C_NroConta->setCurrentText(ano.contas[1].numero);
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    // The statement must end with the closing balance, so text added after it in the report breaks
    // this check.
    EXPECT_TRUE(saidas[0].endsWith(QLatin1Char('|') + Formata_Dinheiro(ano.contas[1].saldoFinal)))
        << saidas[0].right(200).toStdString();

    for (const CopiaDoAno& copia : ano.copias) {
        // The same number is given as both ends of the range, which limits the result to one
        // cheque.
        const LinhasRelatorio l = Le_Linhas(Consulta_Copia_Cheques(copia.numero, copia.numero, copia.conta));
        ASSERT_EQ(l.quantidade(), copia.duplicatas);
        Decimal pago;
        for (int i = 0; i < l.quantidade(); ++i)
            pago += l.decimal(i, QStringLiteral("VALOR_DUPLIC"));
        // The rows are payables, and the cheque's own amount is read from the first. Row 0 exists
        // because the count has just matched duplicatas, 3 or 2.
        EXPECT_EQ(anualCentavos(pago), anualCentavos(l.decimal(0, QStringLiteral("VALOR"))));
        EXPECT_EQ(anualCentavos(pago), anualCentavos(copia.valor));
    }
}

// How far each output lays out beyond the page's right margin (mm; 0 or less when inside).
class SaidaAnualMedida : public SaidaRelatorioGrafico {
public:
    // Keeps a reference to the caller's list, so the list must outlive every use of this output.
    explicit SaidaAnualMedida(QList<std::pair<QString, qreal>>& excessos)
        : m_excessos(excessos)
    {
    }
    void visualizar(const RelatorioBandas& r) override
    {
        // The rightmost edge of any element on any page is set against the page width less
        // margens.width(). With a limit of 200 mm, an element ending at 203 records 3; a report
        // without elements records a negative value.
        const qreal limite = r.tamanhoPagina.size(QPageSize::Millimeter).width() - r.margens.width();
        qreal direita = 0;
        for (const PaginaRelatorio& p : Paginas_Relatorio(r))
            for (const ElementoBanda& e : p.elementos)
                direita = std::max(direita, e.area.right());
        m_excessos.append({ r.titulo, direita - limite });
    }
    bool imprimir(const RelatorioBandas& r) override
    {
        // Printing is measured in the same way and reports success, so a report sent to the
        // printer would also add its entry.
        visualizar(r);
        return true;
    }

private:
    QList<std::pair<QString, qreal>>& m_excessos;
};

// Fills any pair of first and last fields, and so also serves for cheque numbers and accounts.
void anualPeriodo(QLineEdit* inicial, QLineEdit* final, const char* de, const char* ate)
{
    inicial->setText(QString::fromLatin1(de));
    final->setText(QString::fromLatin1(ate));
}

// Every report of the folder, over a year of data, stays inside the page's right margin.
TEST_F(MovimentoDoAno, CadaRelatorioCabeNaLarguraDaPagina)
{
    QList<std::pair<QString, qreal>> excessos;
    // From here on Visualizar adds a measurement to excessos instead of producing text. Each
    // screen below lives in its own block and is destroyed before the next one opens.
    definirSaidaRelatorioGrafico(std::make_unique<SaidaAnualMedida>(excessos));
    {
        TF_DI_CheqPre tela;
        anualPeriodo(tela.C_DataIni, tela.C_DataFim, "01/03/25", "31/03/25");
        tela.Visualizar();
    }
    for (const TipoFichaRazao tipo : { TipoFichaRazao::PreDatados, TipoFichaRazao::Devolvidos }) {
        TF_DI_FichaRazao tela(tipo);
        anualPeriodo(tela.C_DataIni, tela.C_DataFim, "01/01/2025", "31/12/2025");
        tela.Visualizar();
    }
    {
        TF_DI_CheqRecebidos tela;
        anualPeriodo(tela.C_DataIni, tela.C_DataFim, "01/01/25", "31/03/25");
        tela.Visualizar();
    }
    {
        TF_DI_CheqDev tela;
        anualPeriodo(tela.C_DataIni, tela.C_DataFim, "01/01/25", "31/12/25");
        tela.Visualizar();
    }
    {
        TF_DI_ChequesParaEmitir tela;
        // These numbers and the account repeat what the data writer generates for its two issued
        // cheques, and must change along with it.
        anualPeriodo(tela.C_Cheque, tela.C_ChequeFinal, "000000009001", "000000009002");
        anualPeriodo(tela.C_Conta, tela.C_ContaFinal, "34101", "34101");
        tela.Visualizar();
    }
    {
        TF_DI_CopiaDeCheques tela;
        tela.Prepara_Cheque(ano.copias[0].numero, ano.copias[0].conta);
        // On this screen C_DataFim takes the last cheque number, not a date.
        tela.C_DataFim->setText(ano.copias[1].numero);
        tela.Visualizar();
    }
    {
        TF_DI_MovBanc tela;
        anualPeriodo(tela.C_DataIni, tela.C_DataFim, "01/01/25", "31/03/25");
        tela.C_NroConta->setCurrentText(ano.contas[1].numero);
        tela.Visualizar();
    }
    // One entry per screen, with the ledger counted twice for its two types. Without this count, a
    // report that put out nothing would pass unnoticed.
    ASSERT_EQ(excessos.size(), 8);
    for (const auto& [titulo, excesso] : excessos)
        EXPECT_LE(excesso, 0.01) << titulo.toStdString();
}

} // namespace
} // namespace pellurix::relatorios::teste
