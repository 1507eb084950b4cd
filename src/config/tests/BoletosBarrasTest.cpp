/*
 * Checks how the bank slip settings are read, shown and stored for the banks 237, 422 and 001.
 * Instruction lists travel as three-digit codes joined by "|", are described from the table
 * INSTRUCAO_BCO and are edited in a grid that writes the list back to a line edit. Other fields
 * show list positions that differ from the stored text, so the tests compare both sides after a
 * load and a save. The same path is used to show that a save leaves alone a number another
 * workstation has advanced since the load.
 */
#include "config/AbasFormularios.h"
#include "config/CargaConfiguracao.h"
#include "config/InstrucoesBanco.h"
#include "config/forms/GradeInstrucoesBanco.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "shared/config/Configuracao.h"

#include <QLineEdit>

namespace pellurix {
namespace {

// Works on branch 1 with a known set of registered instructions: 3, 5, 12 and 20 to 31. The code
// 777 in the tests is deliberately not among them.
class BoletosBarras : public ConfiguracaoTeste {
protected:
    void SetUp() override
    {
        ConfiguracaoTeste::SetUp();
        executarSql({ "INSERT INTO INSTRUCAO_BCO (CODIGO, DESCRICAO) VALUES (5, 'NAO RECEBER APOS O VENCIMENTO')",
            "INSERT INTO INSTRUCAO_BCO (CODIGO, DESCRICAO) VALUES (12, 'COBRAR JUROS DE 1% AO DIA')",
            "INSERT INTO INSTRUCAO_BCO (CODIGO, DESCRICAO) VALUES (3, 'PROTESTAR APOS 5 DIAS')" });
        // Both "%1" marks are filled by the single arg call. The pointer from constData stays
        // valid because the temporary byte array lives until the whole executarSql statement ends.
        for (int i = 20; i < 32; ++i)
            executarSql({ QStringLiteral("INSERT INTO INSTRUCAO_BCO (CODIGO, DESCRICAO) VALUES (%1, 'INSTRUCAO %1')")
                              .arg(i)
                              .toUtf8()
                              .constData() });
    }
    // Stores several keys in one call. A failed write ends this helper but not the test that
    // called it.
    static void gravar(std::initializer_list<std::pair<const char*, const char*>> valores)
    {
        for (const auto& [chave, valor] : valores)
            ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromUtf8(valor), QString()));
    }
    // The key is put in capitals before the row is looked up, which lets the tests write keys in
    // mixed case.
    static QString guardado(const char* chave) { return armazenado(QString::fromLatin1(chave).toUpper(), 1); }
};

TEST(InstrucoesBanco, ProtestoEDias)
{
    // The first two characters decide, so the text after "06" does not matter. An empty or unknown
    // code gives -1 for 422.
    EXPECT_EQ(Seleciona_Instrucao_Protesto(QStringLiteral("237"), QStringLiteral("06 - qualquer texto")), 1);
    EXPECT_EQ(Seleciona_Instrucao_Protesto(QStringLiteral("422"), QStringLiteral("16")), 9);
    EXPECT_EQ(Seleciona_Instrucao_Protesto(QStringLiteral("422"), QString()), -1);
    EXPECT_EQ(Seleciona_Instrucao_Protesto(QStringLiteral("422"), QStringLiteral("99 - outro")), -1);
    // The same "06" is position 1 for 237 but 0 for 341, so a position means nothing without its
    // bank.
    EXPECT_EQ(Seleciona_Instrucao_Protesto(QStringLiteral("341"), QStringLiteral("06")), 0);
    // Blanks are trimmed and one digit gets a leading zero; text that is no number becomes "00"
    // just as zero does.
    for (const auto& [texto, dias] :
        { std::pair { "7", "07" }, { " 15 ", "15" }, { "ab", "00" }, { "", "00" }, { "0", "00" } })
        EXPECT_EQ(Dias_Protesto_Dois_Digitos(QString::fromLatin1(texto)), QString::fromLatin1(dias)) << texto;
    EXPECT_EQ(Maximo_Instrucoes_Banco(QStringLiteral("237")), 10);
    EXPECT_EQ(Maximo_Instrucoes_Banco(QStringLiteral("422")), 9);
    EXPECT_EQ(Maximo_Instrucoes_Banco(QStringLiteral("001")), 9);
}

// "005|012" loads two described rows and saves unchanged; a code no longer registered is dropped from the Safra
// and Banco do Brasil lists and stops the save for Bradesco; a list longer than 137 is cut.
TEST_F(BoletosBarras, ListasDeInstrucoes)
{
    const QList<InstrucaoBanco> linhas = Carrega_Instrucoes_Banco(QStringLiteral("005|012"));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].codigo, 5);
    EXPECT_EQ(linhas[1].descricao, QStringLiteral("COBRAR JUROS DE 1% AO DIA"));
    // Codes are numbers in the rows and three digits in the list, so 5 has to return as "005".
    EXPECT_EQ(Lista_Instrucoes_Banco(linhas), QStringLiteral("005|012"));
    EXPECT_EQ(Monta_Instrucoes_Banco(QStringLiteral("005|012")), QStringLiteral("005|012"));
    EXPECT_EQ(Monta_Instrucoes_Banco(QStringLiteral("005|777|003")), QStringLiteral("005|003"));
    QStringList muitos;
    // Forty codes of three characters and 39 separators make 159 characters, well over the limit
    // of 137.
    for (int i = 0; i < 40; ++i)
        muitos << QStringLiteral("005");
    EXPECT_EQ(Monta_Instrucoes_Banco(muitos.join(QLatin1Char('|'))).size(), 137);

    gravar({ { "Financeiro-Tab_Instrucoes", "005|012" }, { "Financeiro-422-Tab_Instrucoes", "005|777" },
        { "FINANCEIRO-001-TAB_INSTRUCOES", "777|003" } });
    ValoresTela tela = Carrega_Configuracao();
    EXPECT_EQ(tela.valor(QStringLiteral("C_Tab_Instrucoes_237")), QStringLiteral("005|012"));
    ASSERT_TRUE(gravarTela(tela).gravado);
    EXPECT_EQ(guardado("Financeiro-Tab_Instrucoes"), QStringLiteral("005|012"));
    // Here the unregistered 777 disappears without stopping the save.
    EXPECT_EQ(guardado("Financeiro-422-Tab_Instrucoes"), QStringLiteral("005"));
    EXPECT_EQ(guardado("FINANCEIRO-001-TAB_INSTRUCOES"), QStringLiteral("003"));

    // The same 777 in the list of 237 is refused by the check, with the code named in the message.
    tela.definir(QStringLiteral("C_Tab_Instrucoes_237"), QStringLiteral("005|777"));
    const auto recusa = Verifica_Campos_Configuracao(tela);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->texto, QStringLiteral("Instrução código [777] não cadastrada."));
    EXPECT_EQ(recusa->titulo, QStringLiteral("INSTRUÇÕES BOLETA"));
}

// Positions, protest entries by their first two characters, the product code's "0014", the portfolio "7".
TEST_F(BoletosBarras, ValoresComoGuardados)
{
    gravar({ { "Financeiro-EmissorPapeleta", "1" }, { "Financeiro-InstrucaoProtesto", "06 - Protesto" },
        { "Financeiro-422-InstrucaoProtesto", "" }, { "Financeiro-001-Codigo_TipoCarteira", "7" },
        { "FINANCEIRO-001-ACEITE", "x" }, { "Financeiro-Instrucao2", "9" } });
    // With the row gone, the "0014" seen after the load is a default, and the save then stores it.
    executarSql({ "DELETE FROM CONFIG WHERE SECAO_CAMPO = 'FINANCEIRO-001-CODIGO_PRODUTO'" });
    ValoresTela tela = Carrega_Configuracao();
    // The stored "1" is shown as position 0 and goes back as "1", so screen and row differ by one.
    EXPECT_EQ(tela.valor(QStringLiteral("C_EmissorPapeleta")), QStringLiteral("0"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_FinInstrucaoProtesto")), QStringLiteral("1"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_SafraFinInstrucaoProtesto")), QStringLiteral("-1"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_BBCod_TipoCarteira")), QStringLiteral("5"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_BBAceite")), QStringLiteral("0"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_BBCod_Produto")), QStringLiteral("0014"));
    // The days come from the key Instrucao2, as this test stores nothing under DiasProtesto. The
    // save writes the "9" to DiasProtesto and leaves the source row as it was.
    EXPECT_EQ(tela.valor(QStringLiteral("C_FinDiasProtesto")), QStringLiteral("9"));
    EXPECT_EQ(tela.valor(QStringLiteral("C_SafraResponsavelAvisoDebAuto")), QStringLiteral("1"));
    // Nothing chosen is stored as "0" for this field, not as "-1".
    tela.definir(QStringLiteral("C_ResponsavelAvisoDebAuto"), QStringLiteral("-1"));
    ASSERT_TRUE(gravarTela(tela).gravado);
    EXPECT_EQ(guardado("Financeiro-EmissorPapeleta"), QStringLiteral("1"));
    // The row keeps its own wording because the position was not changed; writing the list entry's
    // text would alter it.
    EXPECT_EQ(guardado("Financeiro-InstrucaoProtesto"), QStringLiteral("06 - Protesto")); // untouched: as stored
    EXPECT_EQ(guardado("Financeiro-422-InstrucaoProtesto"), QString());
    EXPECT_EQ(guardado("Financeiro-001-Codigo_TipoCarteira"), QStringLiteral("7"));
    EXPECT_EQ(guardado("FINANCEIRO-001-CODIGO_PRODUTO"), QStringLiteral("0014"));
    EXPECT_EQ(guardado("Financeiro-Respons_AvisoDebAuto"), QStringLiteral("0"));
    EXPECT_EQ(guardado("Financeiro-DiasProtesto"), QStringLiteral("9"));
    EXPECT_EQ(guardado("Financeiro-Instrucao2"), QStringLiteral("9")); // never written back
}

// A remittance number advanced by another workstation while the screen was open is not set back; the
// running "nosso número" 57 stays with a blank "Inicial".
TEST_F(BoletosBarras, NumerosDeOutraEstacaoNaoVoltam)
{
    gravar({ { "Financeiro-422-NR_SEQ_REMESSA", "10" }, { "Financeiro-422-NossoNumero", "57" } });
    ValoresTela tela = Carrega_Configuracao();
    ASSERT_EQ(tela.valor(QStringLiteral("C_SafraNrSeqRemessa")), QStringLiteral("10"));
    // This changes the row behind the open screen, where tela still holds "10".
    gravar({ { "Financeiro-422-NR_SEQ_REMESSA", "11" } }); // the other workstation's remittance
    // Another field is edited so that the save has a real change to write next to the stale
    // number.
    tela.definir(QStringLiteral("C_SafraCarteira"), QStringLiteral("09"));
    tela.definir(QStringLiteral("C_NSInicial"), QString());
    ASSERT_TRUE(gravarTela(tela).gravado);
    // The screen's "10" equals what was loaded, so it counts as untouched and is not written.
    // Writing it would make the next remittance reuse number 11.
    EXPECT_EQ(guardado("Financeiro-422-NR_SEQ_REMESSA"), QStringLiteral("11"));
    EXPECT_EQ(guardado("Financeiro-422-Carteira"), QStringLiteral("09"));
    EXPECT_EQ(guardado("Financeiro-422-NossoNumero"), QStringLiteral("57"));
    // A number the user changed is written.
    tela = Carrega_Configuracao();
    // After the reload the field differs from the loaded "11", and so it is written.
    tela.definir(QStringLiteral("C_SafraNrSeqRemessa"), QStringLiteral("20"));
    ASSERT_TRUE(gravarTela(tela).gravado);
    EXPECT_EQ(guardado("Financeiro-422-NR_SEQ_REMESSA"), QStringLiteral("20"));
}

// The grid: rows limited per bank, each bank on its own; it keeps the hidden list up to date.
TEST_F(BoletosBarras, GradeLimitadaPorBanco)
{
    // The edits are declared before the grids that receive their addresses, so they are destroyed
    // after them.
    QLineEdit lista237(QStringLiteral("005|012"));
    QLineEdit lista422;
    GradeInstrucoesBanco bradesco(QStringLiteral("237"), &lista237);
    GradeInstrucoesBanco safra(QStringLiteral("422"), &lista422);
    ASSERT_EQ(bradesco.rowCount(), 2);
    // The grid shows two digits where the list has three.
    EXPECT_EQ(bradesco.item(0, 0)->text(), QStringLiteral("05"));
    // Two rows loaded and eight added reach the limit of ten for 237.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(bradesco.novaLinha());
        bradesco.item(bradesco.rowCount() - 1, 0)->setText(QString::number(20 + i));
    }
    EXPECT_EQ(bradesco.rowCount(), 10);
    // The answer is queued before the call, because novaLinha shows its message while it runs.
    mensagens().responder(RespOK);
    EXPECT_FALSE(bradesco.novaLinha());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("INTRUÇÕES BOLETA"));
    // Nine separators mean ten codes: the edit followed the cell changes without a separate save.
    EXPECT_EQ(lista237.text().count(QLatin1Char('|')), 9);
    // This grid starts empty and takes nine rows, unaffected by the ten in the other one.
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(safra.novaLinha());
        safra.item(i, 0)->setText(QString::number(20 + i));
    }
    mensagens().responder(RespOK);
    EXPECT_FALSE(safra.novaLinha());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("INSTRUÇÕES BOLETA"));
    safra.setCurrentCell(0, 0);
    safra.excluir();
    EXPECT_EQ(safra.rowCount(), 8);
    // Deleting the current row removed code 20, so 21 is now first and the list was rebuilt at
    // once.
    EXPECT_TRUE(lista422.text().startsWith(QStringLiteral("021|")));
    // A typed code that exists is described on Enter; the row after it starts.
    safra.confirmarLinha(0);
    // The description comes from the rows inserted in SetUp, looked up by the code typed in column
    // 0.
    EXPECT_EQ(safra.item(0, 1)->text(), QStringLiteral("INSTRUCAO 21"));
}

} // namespace
} // namespace pellurix
