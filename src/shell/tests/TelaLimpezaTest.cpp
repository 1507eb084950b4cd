/*
 * Drives the cleaning screen through its own widgets and click handlers, without showing it. One
 * test looks only at how the buttons and modes change the fields; the other inserts orders, queues
 * the answers to the message boxes, runs the cleaning and queries what is left.
 */
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/limpeza/forms/TF_LimpaArquivos.h"
#include "testsupport/AmbienteTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pellurix {
namespace {

class TelaLimpeza : public BancoTeste { };

TEST_F(TelaLimpeza, HabilitarTudoDuasVezesEModosQuatroDepoisTres)
{
    TF_LimpaArquivos tela;
    tela.Button1Click();
    EXPECT_EQ(tela.Lista_Arquivos->item(14)->checkState(), Qt::Checked);
    tela.Button1Click();
    for (int i = 0; i < tela.Lista_Arquivos->count(); ++i)
        EXPECT_EQ(tela.Lista_Arquivos->item(i)->checkState(), Qt::Unchecked);
    EXPECT_EQ(tela.Button1->text(), QStringLiteral("&Habilitar tudo"));

    // Index 3 is the fourth mode, which fills the start date and locks C_Som_quit. Going back to
    // index 2 must release that lock, so the order of the two modes matters.
    tela.C_TipoLimp->setCurrentIndex(3);
    tela.C_TipoLimpClick();
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("01/01/1900"));
    EXPECT_FALSE(tela.C_Som_quit->isEnabled());
    tela.C_TipoLimp->setCurrentIndex(2);
    tela.C_TipoLimpClick();
    EXPECT_FALSE(tela.C_Som_quit->isChecked());
    EXPECT_TRUE(tela.C_Som_quit->isEnabled());
    EXPECT_TRUE(tela.C_DataIni->isEnabled());
    EXPECT_FALSE(tela.C_DataIni->isReadOnly());
}

TEST_F(TelaLimpeza, ApagarPedidosNaoConcretizadosAteUmaData)
{
    // The limit set below is 31/12/2015, so order 921 of June 2015 goes and 922 of June 2016
    // stays. The query looks at keys above 920 to leave other rows out.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (921, "
                  "'PED', 1, '2015-06-01', 'S', 'N')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (922, 'PED', 1, "
        "'2016-06-01', 'S', 'N')" });
    TF_LimpaArquivos tela;
    tela.C_TipoLimp->setCurrentIndex(1);
    tela.C_TipoLimpClick();
    tela.C_Ate->setText(QStringLiteral("31/12/2015"));
    tela.Lista_Arquivos->item(11)->setCheckState(Qt::Checked);
    // The replies are queued before the click because the handler asks its questions while it
    // runs.
    mensagens().responder({ RespSim, RespSim, RespOK });
    tela.BtnLimparClick();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT LIST(CHAVE_TABELA) FROM VEN_BASIC WHERE CHAVE_TABELA > 920"))
                  .toString(),
        QStringLiteral("922"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Arquivos limpados com sucesso.")));
    EXPECT_TRUE(tela.BtnLimpar->isEnabled());
}

} // namespace
} // namespace pellurix
