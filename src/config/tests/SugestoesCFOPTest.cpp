/*
 * Checks the suggested CFOP lists from the filter functions up to the screen that edits them.
 * Plain functions are tested first, then matching and storage against NAT_OPER and CONFIG rows,
 * then TF_ConfigCFOP driven through its widgets, and last the same screen opened by name as a
 * modal window. Branch 1 is where the lists are stored, whichever branch is logged in, so the
 * tests read CONFIG directly as well as through the screen. Answers to questions are queued before
 * the click that raises them.
 */
#include "config/SugestoesCFOP.h"
#include "config/forms/TF_ConfigCFOP.h"
#include "config/tests/ConfiguracaoTeste.h"

#include "shared/consultas/Consultas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>

namespace pellurix {
namespace {

class SugestoesCFOP : public ConfiguracaoTeste {
protected:
    void SetUp() override
    {
        ConfiguracaoTeste::SetUp();
        executarSql({ "INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE) VALUES (5.202, 'DEVOLUCAO DE COMPRA "
                      "PARA COMERCIALIZACAO', 'DEVOLUCAO_DE_COMPRA')",
            "INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE) VALUES (6.202, 'DEVOLUCAO DE COMPRA FORA', "
            "'DEVOLUCAO_DE_COMPRA')",
            "INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE) VALUES (1.202, 'DEVOLUCAO DE VENDA 100% NO "
            "ESTADO', 'DEVOLUCAO_DE_VENDA')",
            "INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE) VALUES (2.202, 'DEVOLUCAO DE VENDA FORA', "
            "'DEVOLUCAO_DE_VENDA')",
            "INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE) VALUES (3.201, 'DEVOLUCAO DE VENDA EXTERIOR', "
            "'DEVOLUCAO_DE_VENDA')" });
    }
    // Reads the row of one given branch, bypassing Le_Sugestoes_CFOP, so a test can tell which
    // branch was written. The result is empty both for a missing row and for an empty CONTEUDO.
    static QString guardado(int filial, const char* finalidade)
    {
        return Consulta_Valor_SQL(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = ? and FILIAL = ?"),
            { Chave_Sugestao_CFOP(QString::fromLatin1(finalidade)), filial })
            .toString();
    }
    // Codes as the list box shows them, after the operation and destination filters;
    // sugestoes().codigos() is the whole list. Each item's text starts with its code, and five
    // characters hold one such as "5,202".
    static QStringList itens(const TF_ConfigCFOP& tela)
    {
        QStringList l;
        for (int i = 0; i < tela.lbSel->count(); ++i)
            l << tela.lbSel->item(i)->text().left(5);
        return l;
    }
};

TEST(FiltroCFOP, TabelaDosDigitos)
{
    // The operation picks the outgoing digits 5, 6, 7 (0) or the incoming 1, 2, 3 (1); the
    // destination then keeps the in-state digit (0) or the out-of-state one (1). -1 leaves that
    // side open, so -1 with 1 gives "2,6,".
    const struct {
        int operacao, destino;
        const char* filtro;
    } casos[] = { { 0, 0, "5," }, { 1, 0, "1," }, { -1, 0, "1,5," }, { 0, 1, "6," }, { 1, 1, "2," }, { -1, 1, "2,6," },
        { 0, -1, "5,6,7," }, { 1, -1, "1,2,3," }, { -1, -1, "" } };
    for (const auto& c : casos)
        EXPECT_EQ(Filtro_Digitos_CFOP(c.operacao, c.destino), QString::fromLatin1(c.filtro)) << c.operacao << c.destino;
    EXPECT_TRUE(Passa_Filtro_CFOP(QStringLiteral("5,102"), QStringLiteral("5,6,7,")));
    EXPECT_FALSE(Passa_Filtro_CFOP(QStringLiteral("1,102"), QStringLiteral("5,6,7,")));
    // With no filter the same 1,102 refused above passes.
    EXPECT_TRUE(Passa_Filtro_CFOP(QStringLiteral("1,102"), QString()));
    // A dot becomes a comma even in a partial code ("5.2" to "5,2"), and four bare digits get the
    // comma after the first.
    for (const auto& [texto, reescrito] : { std::pair { "5202", "5,202" }, { "5.202", "5,202" }, { "5,202", "" },
             { "52", "" }, { "VEND", "" }, { "5.2", "5,2" } })
        EXPECT_EQ(Reescreve_Pesquisa_CFOP(QString::fromLatin1(texto)), QString::fromLatin1(reescrito)) << texto;
}

TEST_F(SugestoesCFOP, CorrespondenteNomeEChaveDaFilial1)
{
    EXPECT_EQ(CFOP_Correspondente(QStringLiteral("5,202")), QStringLiteral("6,202"));
    EXPECT_EQ(CFOP_Correspondente(QStringLiteral("1,202")), QStringLiteral("2,202"));
    // Pairing works in both directions between 1 and 2, while 3,201 has no counterpart.
    EXPECT_EQ(CFOP_Correspondente(QStringLiteral("2,202")), QStringLiteral("1,202"));
    EXPECT_EQ(CFOP_Correspondente(QStringLiteral("3,201")), QString());
    EXPECT_EQ(CFOP_Correspondente(QStringLiteral("5,933")), QStringLiteral("6,933"));
    EXPECT_EQ(CFOP_Correspondente(QStringLiteral("5,999")), QString());
    // By name: equal, or holding the words in order; "%" is a character, not a wildcard.
    EXPECT_EQ(Localiza_CFOP_Por_Nome(QStringLiteral("VENDA")), QStringLiteral("1,202"));
    // Case is ignored and other words may surround the ones typed: this finds "DEVOLUCAO DE COMPRA
    // FORA".
    EXPECT_EQ(Localiza_CFOP_Por_Nome(QStringLiteral("compra fora")), QStringLiteral("6,202"));
    EXPECT_EQ(Localiza_CFOP_Por_Nome(QStringLiteral("100%")), QStringLiteral("1,202"));
    // As a wildcard this would match "DEVOLUCAO DE COMPRA", so an empty result proves the "%" is
    // taken literally.
    EXPECT_EQ(Localiza_CFOP_Por_Nome(QStringLiteral("DE%COMPRA")), QString());
    // The apostrophe would end a quoted SQL literal; the search must simply find nothing.
    EXPECT_EQ(Localiza_CFOP_Por_Nome(QStringLiteral("O'BRIEN")), QString());

    // The session moves to branch 3 before saving, so the checks below show that the write still
    // goes to branch 1 and that reading from branch 3 returns it.
    sessao().iCodigoFilial = 3;
    executarSql({ "insert into FILIAIS (CODIGO, NOME, ATIVA) values (3, 'LOJA 3', 'S')" });
    ASSERT_TRUE(Grava_Sugestoes_CFOP(QStringLiteral("VENDA"), { QStringLiteral("5,102"), QStringLiteral("6,102") }));
    EXPECT_EQ(guardado(1, "VENDA"), QStringLiteral("5,102|6,102"));
    EXPECT_TRUE(guardado(3, "VENDA").isEmpty());
    EXPECT_EQ(Le_Sugestoes_CFOP(QStringLiteral("VENDA")), (QStringList { QStringLiteral("5,102"), QStringLiteral("6,102") }));
}

// The screen: the finality's CFOPs; including 5,202 brings 6,202; a code typed from another finality is marked
// "F" and asks first; removing; a finality change drops unsaved edits; saving writes branch 1 sorted.
TEST_F(SugestoesCFOP, TelaIncluiRemoveEGrava)
{
    TF_ConfigCFOP tela(PresetCFOP { QStringLiteral("DEVOLUCAO_DE_COMPRA"), -1, -1 });
    ASSERT_EQ(tela.cbFiltraFinalidade->currentText(), QStringLiteral("DEVOLUCAO_DE_COMPRA"));
    // Only 5.202 and 6.202 carry this finality; -1 and -1 in the preset leave both digits
    // unfiltered.
    ASSERT_EQ(tela.disponiveis().size(), 2);
    EXPECT_TRUE(tela.lbSel->count() == 0);
    tela.edPesquisa->setText(QStringLiteral("5202"));
    EXPECT_EQ(tela.edPesquisa->text(), QStringLiteral("5,202"));
    ASSERT_NE(tela.cfopAtual(), nullptr);
    EXPECT_EQ(tela.cfopAtual()->codigo, QStringLiteral("5,202"));
    tela.bAddCSTClick();
    EXPECT_EQ(itens(tela), (QStringList { QStringLiteral("5,202"), QStringLiteral("6,202") }));

    // 1,202 belongs to another finality: found by its code, marked "F", asked about.
    tela.edPesquisa->setText(QStringLiteral("1.202"));
    ASSERT_NE(tela.cfopAtual(), nullptr);
    EXPECT_EQ(tela.cfopAtual()->tipo, QStringLiteral("F"));
    mensagens().responder(RespNao);
    tela.bAddCSTClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CFOP NÃO INDICADO"));
    // Refused, the list keeps its two codes; the Yes below adds 1,202 together with its
    // counterpart 2,202, making four in sorted order.
    EXPECT_EQ(tela.sugestoes().codigos().size(), 2);
    mensagens().responder(RespSim);
    tela.bAddCSTClick();
    EXPECT_EQ(tela.sugestoes().codigos(),
        (QStringList { QStringLiteral("1,202"), QStringLiteral("2,202"), QStringLiteral("5,202"), QStringLiteral("6,202") }));
    // Screenshots are taken only when the variable names a folder; no check depends on them.
    if (const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS"); !pasta.isEmpty()) {
        tela.show();
        tela.grab().save(pasta + QStringLiteral("/config-cfop.png"));
    }

    // Out of the state, on exit: only 6xxx shown; the others stay in the list.
    tela.rgOperacao->button(0)->click();
    tela.rgDestino->button(1)->click();
    EXPECT_EQ(itens(tela), QStringList { QStringLiteral("6,202") });
    // Row 0 counts in the filtered box, so it is 6,202 and not 1,202, the first of the whole list.
    tela.lbSel->setCurrentRow(0);
    tela.SpeedButton2Click();
    EXPECT_EQ(tela.sugestoes().codigos().size(), 3);
    tela.btConfirmaOpClick();
    // The save covers the codes the filter hides too: 6,202 is gone and the three others are
    // written.
    EXPECT_EQ(guardado(1, "DEVOLUCAO_DE_COMPRA"), QStringLiteral("1,202|2,202|5,202"));

    // Another finality: the list read from the store, unsaved edits of the previous one dropped.
    TF_ConfigCFOP outra;
    EXPECT_EQ(outra.cbFiltraFinalidade->currentText(), QStringLiteral("VENDA"));
    outra.edPesquisa->setText(QStringLiteral("5,102"));
    outra.bAddCSTClick();
    EXPECT_FALSE(outra.sugestoes().vazia());
    outra.cbFiltraFinalidade->setCurrentIndex(outra.cbFiltraFinalidade->findText(QStringLiteral("DEVOLUCAO_DE_COMPRA")));
    // The three codes saved above are read back, without the 5,102 added under VENDA.
    EXPECT_EQ(outra.sugestoes().codigos().size(), 3);
    outra.cbFiltraFinalidade->setCurrentIndex(outra.cbFiltraFinalidade->findText(QStringLiteral("VENDA")));
    EXPECT_TRUE(outra.sugestoes().vazia());
    outra.btConfirmaOpClick();
    // Counts rows because guardado could not tell an empty list that was saved from one never
    // saved.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from CONFIG where SECAO_CAMPO = 'NF-CFOP_VENDA' and "
                                                "FILIAL = 1 and CONTEUDO = ''"))
                  .toInt(),
        1);
}

// The CFOP register and look-up open the screen by its name with their presets; Esc leaves the store as it was.
TEST_F(SugestoesCFOP, AbertaPeloNomeComOsAjustesDoChamador)
{
    registrarTelaConfigCFOP();
    consultas().abrirFormulariosRegistrados();
    QString finalidade;
    // -2 lies outside the values used for these options, so the checks fail if the timer's
    // function never ran.
    int operacao = -2, destino = -2;
    QStringList disponiveis;
    // Queued before the call because Abre_Consulta does not return until the modal window closes;
    // the timer fires in that window's event loop, copies what it shows and closes it.
    QTimer::singleShot(0, [&] {
        auto* tela = qobject_cast<TF_ConfigCFOP*>(QApplication::activeModalWidget());
        ASSERT_NE(tela, nullptr);
        finalidade = tela->cbFiltraFinalidade->currentText();
        operacao = tela->rgOperacao->checkedId();
        destino = tela->rgDestino->checkedId();
        for (const CfopDisponivel& c : tela->disponiveis())
            disponiveis << c.codigo;
        tela->reject();
    });
    const RespostaConsulta r = Abre_Consulta({ QStringLiteral("TF_ConfigCFOP"),
        { { QStringLiteral("Finalidade"), QStringLiteral("DEVOLUCAO_DE_VENDA") }, { QStringLiteral("Operacao"), 1 },
            { QStringLiteral("Destino"), 1 } },
        {} });
    EXPECT_EQ(r.resultado, ResultadoCancelar);
    EXPECT_EQ(finalidade, QStringLiteral("DEVOLUCAO_DE_VENDA"));
    EXPECT_EQ(operacao, 1);
    EXPECT_EQ(destino, 1);
    // Incoming and out of state leaves digit 2, so of the three sales returns only 2,202 is
    // offered.
    EXPECT_EQ(disponiveis, QStringList { QStringLiteral("2,202") });
    EXPECT_EQ(guardado(1, "DEVOLUCAO_DE_VENDA"), QString());
}

} // namespace
} // namespace pellurix
