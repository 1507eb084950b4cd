// The NFS-e of a new installation, which ships without the service lists (LC 116, CNAE, NBS): the NFS-e screen and
// the configuration's tab say where the lists are read from and that the codes may be typed; typed there, the
// screen opens on them and says the same beside its empty lists.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "nfse/forms/TF_NFSe.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace pellurix {
namespace {

class NFSeInstalacaoNova : public CaminhoInstalacaoNova { };

TEST_F(NFSeInstalacaoNova, SemListasOsCodigosSaoDigitados)
{
    if (HasFatalFailure())
        return;
    // The tab "NFS-e" as the screen asks for it: regime, series and environment; the lists are not there, and a
    // note under them says so.
    const auto configurar = [this](const std::function<void(TF_ConfigPrincipal&)>& preencher) {
        TF_ConfigPrincipal tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        preencher(tela);
        if (HasFatalFailure())
            return;
        QTest::mouseClick(tela.BtnOK, Qt::LeftButton);
        ASSERT_FALSE(tela.isVisible()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    };
    configurar([](TF_ConfigPrincipal& tela) {
        definirControle(tela, "cbRegime", QStringLiteral("1 - Microempresa Municipal"));
        definirControle(tela, "edSerieNFSe", QStringLiteral("1"));
        definirControle(tela, "cbAmbienteNFSe", QStringLiteral("Homologação"));
        auto* aviso = tela.findChild<QLabel*>(QStringLiteral("lbListasServicos"));
        ASSERT_NE(aviso, nullptr);
        EXPECT_TRUE(aviso->isVisible());
        EXPECT_TRUE(aviso->text().contains(QStringLiteral("ServicosLC116.txt, CNAE.txt, NBS.txt")));
        capturar(tela, QStringLiteral("nfse_configuracao_sem_listas"));
    });
    if (HasFatalFailure())
        return;

    // Without the codes the screen does not open: its box says what to configure, where the lists it would offer
    // are read from and that the codes may be typed.
    mensagens().responder(RespOK);
    ASSERT_TRUE(Executa_Comando_Menu(QStringLiteral("Btn_NFSe")));
    EXPECT_EQ(janelaAberta<TF_NFSe>(), nullptr);
    ASSERT_FALSE(mensagens().registros().isEmpty());
    const QString caixa = mensagens().registros().last().texto;
    EXPECT_TRUE(caixa.startsWith(QStringLiteral("Configure o CNAE"))) << caixa.toStdString();
    EXPECT_TRUE(caixa.contains(QStringLiteral("ServicosLC116.txt, CNAE.txt, NBS.txt"))) << caixa.toStdString();
    EXPECT_TRUE(caixa.contains(QStringLiteral("Dados"))) << caixa.toStdString();
    EXPECT_TRUE(caixa.contains(QStringLiteral("os códigos podem ser digitados"))) << caixa.toStdString();

    // The codes typed in the tab's lists.
    configurar([](TF_ConfigPrincipal& tela) {
        definirControle(tela, "cbCNAE", QStringLiteral("9511800"));
        definirControle(tela, "cbRamoServico", QStringLiteral("14.01"));
        definirControle(tela, "edCodTribMun", QStringLiteral("140100"));
    });
    if (HasFatalFailure())
        return;
    EXPECT_EQ(linhas(QStringLiteral("select SECAO_CAMPO, CONTEUDO from CONFIG where SECAO_CAMPO in ('OS-CNAE', "
                                    "'OS-RAMO_SERVICO', 'NFSE_COD_TRIB_MUN') and FILIAL = 1 order by SECAO_CAMPO")),
        QStringLiteral("NFSE_COD_TRIB_MUN;140100|OS-CNAE;9511800|OS-RAMO_SERVICO;14.01"));

    // The screen opens on them.
    mensagens().limpar();
    ASSERT_TRUE(Executa_Comando_Menu(QStringLiteral("Btn_NFSe")));
    TF_NFSe* nfse = janelaAberta<TF_NFSe>();
    ASSERT_NE(nfse, nullptr) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nfse->findChild<QLineEdit*>(QStringLiteral("edLC"))->text(), QStringLiteral("14.01"));
    EXPECT_EQ(nfse->findChild<QLineEdit*>(QStringLiteral("edCNAE"))->text(), QStringLiteral("9511800"));
    // Its empty lists carry the same note.
    auto* aviso = nfse->findChild<QLabel*>(QStringLiteral("lbListasServicos"));
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->text().contains(QStringLiteral("os códigos podem ser digitados"))) << aviso->text().toStdString();
    capturar(*nfse, QStringLiteral("nfse_tela_sem_listas"));
    nfse->close();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
