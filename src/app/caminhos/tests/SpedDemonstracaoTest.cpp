// The SPED Fiscal of a new installation, from its hidden menu item (Ctrl+Alt+S): the installation ships the demo
// company's taxpayer and accountant file, so the file is generated as it ships and holds to the layout.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/sistema/AbreArquivo.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "sped/forms/TF_SpedFisc_aPrincipal.h"
#include "testsupport/ConferenciaSped.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pellurix {
namespace {

class SpedDemonstracao : public CaminhoInstalacaoNova {
protected:
    void preparar() override
    {
        // The error lists the screen opens in the text editor are not shown here.
        definirAberturaArquivo([](const QString&) { return true; });
    }
    void desfazer() override
    {
        definirAberturaArquivo({});
    }
};

TEST_F(SpedDemonstracao, SpedGeradoNaInstalacaoNova)
{
    if (HasFatalFailure())
        return;
    const ComandoMenu* comando = Comando_Menu(QStringLiteral("MI_SpedFiscal"));
    ASSERT_NE(comando, nullptr);
    EXPECT_EQ(comando->atalho.toString(), QStringLiteral("Ctrl+Alt+S"));
    const QDate hoje = plataforma::hoje();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // A list of problems an earlier run left: this run's list is its own.
    const QString pastaSped = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("SPED"));
    ASSERT_TRUE(QDir().mkpath(pastaSped));
    escrever(QDir(pastaSped).filePath(QStringLiteral("Erro_pellu.txt")), "LINHA DE UMA GERACAO ANTERIOR\r\n");
    bool aberta = false;
    aoAbrir<TF_SpedFisc_aPrincipal>([&](TF_SpedFisc_aPrincipal& tela) {
        aberta = true;
        digitar(tela.C_DataInicial, inicio.toString(QStringLiteral("ddMMyyyy")));
        digitar(tela.C_DataFinal, inicio.addMonths(1).addDays(-1).toString(QStringLiteral("ddMMyyyy")));
        mensagens().responder(RespOK); // first part done: the assessment to check
        QTest::mouseClick(tela.bIniciar_Geracao_SPED, Qt::LeftButton);
        // No recalculation; the file is done; it is not e-mailed.
        mensagens().responder({ RespNao, RespOK, RespNao });
        QTest::mouseClick(tela.bConcluir_Geracao_SPED, Qt::LeftButton);
        if (tela.isVisible())
            tela.reject();
    });
    ASSERT_TRUE(Executa_Comando_Menu(*comando));
    EXPECT_TRUE(aberta);
    const QString arquivo = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("SPED\\SPED.txt"));
    ASSERT_TRUE(QFile::exists(arquivo)) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(teste::conferirArquivoSpedEm(arquivo), QStringList());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.startsWith("|0000|")) << conteudo.left(200).toStdString();
    EXPECT_TRUE(conteudo.left(300).contains("|11222333000181|")) << conteudo.left(300).toStdString();
    // The conclusion names the installation's own folder; the earlier run's list is gone.
    const auto conclusao = std::find_if(mensagens().registros().cbegin(), mensagens().registros().cend(),
        [](const auto& r) { return r.titulo == QStringLiteral("CONCLUSÃO EFD"); });
    ASSERT_NE(conclusao, mensagens().registros().cend());
    EXPECT_TRUE(conclusao->texto.contains(QLatin1Char('"') + QDir::toNativeSeparators(pastaSped) + QLatin1Char('"')))
        << conclusao->texto.toStdString();
    EXPECT_FALSE(lerArquivo(QDir(pastaSped).filePath(QStringLiteral("Erro_pellu.txt")))
                     .contains(QStringLiteral("GERACAO ANTERIOR")));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
