/*
 * Checks the helper functions that forms use on combos, grids, edits, memos and buttons, mostly at
 * the edges: no match, empty text, hidden widgets, duplicates. Most cases build their widgets on
 * the stack, call a helper and read the widget back, so they need no real form. The branch and
 * unit combos run on a separate database fixture, because one of them is filled from rows the test
 * inserts. Several lookups differ only in what they answer on a miss, and the expectations pin
 * those differences down.
 */
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/Controles.h"
#include "shared/forms/TComboBox.h"
#include "testsupport/AmbienteTeste.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {
namespace {

class FormularioControles : public AmbienteTeste { };

TEST_F(FormularioControles, ItensDeComboNasBordas)
{
    QComboBox combo;
    // Code 001 appears at indexes 0 and 2 so that first-match and last-match searches give
    // different answers.
    combo.addItems({ QStringLiteral("001 - A"), QStringLiteral("002 - B"), QStringLiteral("001 - C") });
    EXPECT_EQ(Indice_Combo_Por_Codigo(&combo, QStringLiteral("001")), 2) << "the last match";
    EXPECT_EQ(Indice_Combo_Por_Codigo(&combo, QStringLiteral("009")), -1);
    EXPECT_EQ(Indice_Combo_Por_Prefixo(&combo, 3, QStringLiteral("001")), 0);
    EXPECT_EQ(Indice_Combo_Por_Prefixo(&combo, 3, QStringLiteral("002")), 1);
    // Callers cannot tell this 0 from a real match on the first item; Localiza_Item_ComboBox
    // answers -1 for the same search.
    EXPECT_EQ(Indice_Combo_Por_Prefixo(&combo, 3, QStringLiteral("009")), 0) << "no match answers 0 too";
    EXPECT_EQ(Localiza_Item_ComboBox(&combo, QStringLiteral("001"), 3), 0);
    EXPECT_EQ(Localiza_Item_ComboBox(&combo, QStringLiteral("009"), 3), -1);
    EXPECT_EQ(Localiza_Item_ComboBox(&combo, QString(), 0), -1) << "an empty text is not looked for";

    TComboBox cst;
    cst.Carrega_CST();
    cst.Carrega_CSOSN();
    // The first list fills indexes 0 to 10 and the second starts at 11 with code 101, so 11 + 10 =
    // 21 items.
    EXPECT_EQ(cst.count(), 21) << "both lists appended, nothing cleared";
    EXPECT_EQ(cst.itemText(10), QStringLiteral("090 - Outras"));
    EXPECT_EQ(Codigo_Antes_Do_Traco(cst.itemText(11)), QStringLiteral("101"));
    EXPECT_EQ(Codigo_Antes_Do_Traco(QStringLiteral("SEM TRACO")), QString());

    TCheckListBox marcados;
    marcados.adicionar(QStringLiteral("a"));
    marcados.adicionar(QStringLiteral("b"), true);
    marcados.adicionar(QStringLiteral("c"), true);
    EXPECT_EQ(Primeiro_Item_Marcado(&marcados), 1);
    marcados.item(1)->setCheckState(Qt::Unchecked);
    marcados.item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Primeiro_Item_Marcado(&marcados), -1);
}

TEST_F(FormularioControles, GradesColunasELinhas)
{
    QStandardItemModel modelo(0, 3);
    modelo.setHorizontalHeaderLabels({ QStringLiteral("CODIGO"), QStringLiteral("nome"), QStringLiteral("NOME") });
    QTableView grade;
    grade.setModel(&modelo);
    EXPECT_EQ(Retorna_Indice_Coluna_DBGrid(&grade, QStringLiteral("Nome")), 2) << "the last, in upper case";
    EXPECT_EQ(Retorna_Indice_Coluna_DBGrid(&grade, QStringLiteral("CODIGO")), 0);
    EXPECT_EQ(Retorna_Indice_Coluna_DBGrid(&grade, QStringLiteral("FALTA")), 0) << "missing also answers 0";

    QTableWidget linhas(1, 2);
    // No cell has an item yet, so a missing item must count as blank, just as the spaces set below
    // do.
    EXPECT_TRUE(Linha_Grid_Vazia(&linhas, 0));
    linhas.setItem(0, 1, new QTableWidgetItem(QStringLiteral("   ")));
    EXPECT_TRUE(Linha_Grid_Vazia(&linhas, 0));
    Grid_Nova_Linha(&linhas);
    EXPECT_EQ(linhas.rowCount(), 1) << "an empty last row is reused";
    linhas.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    Grid_Nova_Linha(&linhas);
    EXPECT_EQ(linhas.rowCount(), 2);
    // The added row also becomes the current one, so typing can continue there.
    EXPECT_EQ(linhas.currentRow(), 1);

    QStandardItemModel dados(3, 1);
    EXPECT_TRUE(Esvazia_ClientDataSet(&dados));
    EXPECT_EQ(dados.rowCount(), 0);
}

TEST_F(FormularioControles, FocoHabilitacaoEMemos)
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* visivel = new QLineEdit;
    auto* escondido = new QLineEdit;
    auto* painel = new QWidget;
    auto* rotulo = new QLabel(painel);
    auto* botao = new QPushButton;
    layout->addWidget(visivel);
    layout->addWidget(escondido);
    layout->addWidget(painel);
    layout->addWidget(botao);
    // A child counts as visible only once its window is shown, so this must come before the focus
    // checks.
    janela.show();
    escondido->hide();
    EXPECT_TRUE(Foca_Controle(nullptr));
    EXPECT_TRUE(Foca_Controle(escondido)) << "an invisible control: true, nothing done";
    // Asks the window, not the application, for its focus widget, so the answer does not depend on
    // the window being active.
    EXPECT_NE(janela.focusWidget(), escondido);
    // Unlike Foca_Controle, which answers true here, SetaFoco reports that a hidden control could
    // not take the focus.
    EXPECT_FALSE(SetaFoco(escondido));
    EXPECT_TRUE(SetaFoco(visivel));
    EXPECT_EQ(janela.focusWidget(), visivel);
    EXPECT_FALSE(SetaFoco_Campo(escondido));

    Habilita_Edit(visivel, false);
    Habilita_Edit(botao, false);
    EXPECT_FALSE(visivel->isEnabled());
    EXPECT_TRUE(botao->isEnabled()) << "other classes are left as they are";
    Habilita_Painel(painel, false);
    EXPECT_FALSE(rotulo->isEnabled());

    QPlainTextEdit memo(QStringLiteral("primeira"));
    // Each pipe ends a line: "a||b|" gives "a", a blank line and "b", and the last pipe adds no
    // extra line.
    Adiciona_Linhas_Memo(&memo, QStringLiteral("a||b|"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("primeira\na\n\nb"));
    Adiciona_Linhas_Memo(&memo, QString());
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("primeira\na\n\nb"));

    EXPECT_EQ(Campo_Entre_Pipes(QStringLiteral("X|abc|def")), QStringLiteral("abc"));
    // With no second pipe the field runs to the end of the text; with no pipe at all it is empty.
    EXPECT_EQ(Campo_Entre_Pipes(QStringLiteral("X|abc")), QStringLiteral("abc"));
    EXPECT_EQ(Campo_Entre_Pipes(QStringLiteral("abc")), QString());
    EXPECT_EQ(Formata_Codigo_Descricao(7, QStringLiteral("LOJA")), QStringLiteral("007 - LOJA"));
    // Three digits is a minimum width: 7 is padded to 007, but 1234 is not cut.
    EXPECT_EQ(Formata_Codigo_Descricao(1234, QStringLiteral("LOJA")), QStringLiteral("1234 - LOJA"));
    Incrementa_Indice_Arrays_Campos();
    // The counter is shared state, so this expects it to stand at 0 when the test begins.
    EXPECT_EQ(arraysCamposPedido().iIndiceArraysCampos, 1);
}

TEST_F(FormularioControles, GlifoDeDoisEstados)
{
    QPushButton botao;
    EXPECT_THROW(Carrega_Glifo_Botao(&botao, pasta(QStringLiteral("Imagens/falta.bmp"))), Erro);
    // The picture holds two 20-pixel states side by side, so the icon size must come out as half
    // the width, 20 by 20.
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::green);
    ASSERT_TRUE(imagem.save(pasta(QStringLiteral("ok.bmp"))));
    Carrega_Glifo_Botao(&botao, pasta(QStringLiteral("ok.bmp")));
    EXPECT_EQ(botao.iconSize(), QSize(20, 20));
    EXPECT_FALSE(botao.icon().isNull());
}

class FormularioControlesBanco : public BancoTeste { };

TEST_F(FormularioControlesBanco, ComboDeFiliaisEMedidas)
{
    QSqlQuery q(banco());
    ASSERT_TRUE(q.exec(QStringLiteral("insert into FILIAIS (CODIGO, NOME, ATIVA) values (2, 'CENTRO', 'S')")));
    ASSERT_TRUE(q.exec(QStringLiteral("insert into FILIAIS (CODIGO, NOME, ATIVA) values (3, 'FECHADA', 'N')")));
    ASSERT_TRUE(q.exec(QStringLiteral("insert into FILIAIS (CODIGO, NOME, ATIVA) values (4, 'SUL', 'S')")));
    QComboBox combo;
    Preenche_Combo_Filiais(2, &combo, true);
    // Only 2 and 4 of the inserted branches are active; with "Todas Filiais" that makes three, so
    // the count also relies on one active branch already in the database, listed at index 1.
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Todas Filiais"));
    EXPECT_EQ(combo.currentIndex(), 2) << "the second active branch, counting 'Todas Filiais'";
    Preenche_Combo_Filiais(3, &combo, false);
    // Refilling replaces the old items: without "Todas Filiais" the four entries become three, and
    // each branch moves up one index.
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 0) << "an inactive branch is not listed";
    EXPECT_EQ(combo.itemText(2), QStringLiteral("004 - SUL"));

    TComboBox medidas;
    medidas.addItem(QStringLiteral("velho"));
    medidas.Carrega_Medidas_Nome();
    EXPECT_TRUE(medidas.findText(QStringLiteral("UN - UNIDADE")) >= 0);
    EXPECT_EQ(medidas.findText(QStringLiteral("velho")), -1);
    medidas.Carrega_Medidas();
    // findText matches the whole text by default, so this list holds bare codes, not the "code -
    // name" form loaded above.
    EXPECT_TRUE(medidas.findText(QStringLiteral("KG")) >= 0);
}

} // namespace
} // namespace pellurix
