/*
 * Checks how the instruction lookup turns what is typed into a current grid row, and what the
 * caller then reads through campo. Each test fills the table, or leaves it empty, before building
 * the form, then types and accepts.
 */
#include "finance/receivables_payables/boletos/forms/TF_Cons_Instrucoes_Boleta.h"
#include "shared/forms/Componentes.h"
#include "testsupport/AmbienteTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pellurix {
namespace {

using ConsultaInstrucoes = BancoTeste;

int linhaAtual(const TF_Cons_Instrucoes_Boleta& c)
{
    return c.DBGridConsultar->currentIndex().row();
}

// A typed code moves to that instruction, a text to the first one that begins with it; no match leaves the
// grid where it stands, and the chosen row is what the caller reads.
TEST_F(ConsultaInstrucoes, CodigoOuTextoPosicionaAGrade)
{
    executarSql({ "insert into INSTRUCAO_BCO (CODIGO, DESCRICAO) values (3, 'NAO RECEBER APOS O VENCIMENTO')",
        "insert into INSTRUCAO_BCO (CODIGO, DESCRICAO) values (12, 'COBRAR MULTA DE 2%')",
        "insert into INSTRUCAO_BCO (CODIGO, DESCRICAO) values (7, 'COBRAR JUROS DE 1% AO MES')",
        "insert into INSTRUCAO_BCO (CODIGO, DESCRICAO) values (120, '12 PARCELAS')" });
    TF_Cons_Instrucoes_Boleta c;
    c.show();
    EXPECT_EQ(linhaAtual(c), 0);
    // Digits count as a code: 12 is found, not code 120, whose description begins with "12".
    QTest::keyClicks(c.Edit_Consultar_Grid, QStringLiteral("12"));
    EXPECT_EQ(c.campo(QStringLiteral("TabInstrBoletaConsCODIGO")).toInt(), 12);
    // setText changes the whole text at once, so no shorter prefix is searched on the way to 99.
    c.Edit_Consultar_Grid->setText(QStringLiteral("99"));
    EXPECT_EQ(c.campo(QStringLiteral("TabInstrBoletaConsCODIGO")).toInt(), 12) << "no instruction 99: no move";
    c.Edit_Consultar_Grid->clear();
    // Typed in lower case, shown in upper case. The J is what separates this row from "COBRAR
    // MULTA DE 2%".
    QTest::keyClicks(c.Edit_Consultar_Grid, QStringLiteral("cobrar j"));
    EXPECT_EQ(c.Edit_Consultar_Grid->text(), QStringLiteral("COBRAR J"));
    EXPECT_EQ(
        c.campo(QStringLiteral("TabInstrBoletaConsDESCRICAO")).toString(), QStringLiteral("COBRAR JUROS DE 1% AO MES"));
    // The letter makes this a text search, so it reaches code 120 by its description rather than
    // code 12.
    c.Edit_Consultar_Grid->setText(QStringLiteral("12 P"));
    EXPECT_EQ(c.campo(QStringLiteral("TabInstrBoletaConsCODIGO")).toInt(), 120);
    QTest::keyClick(c.Edit_Consultar_Grid, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(c.result(), ResultadoOK);
}

TEST_F(ConsultaInstrucoes, TabelaVaziaDevolveValoresVazios)
{
    TF_Cons_Instrucoes_Boleta c;
    c.show();
    // With no rows there is nothing to move to, yet B_Ok must still accept and both fields must
    // read as empty strings.
    QTest::keyClicks(c.Edit_Consultar_Grid, QStringLiteral("5"));
    c.B_Ok->click();
    EXPECT_EQ(c.result(), ResultadoOK);
    EXPECT_EQ(c.campo(QStringLiteral("TabInstrBoletaConsCODIGO")).toString(), QString());
    EXPECT_EQ(c.campo(QStringLiteral("TabInstrBoletaConsDESCRICAO")).toString(), QString());
}

} // namespace
} // namespace pellurix
