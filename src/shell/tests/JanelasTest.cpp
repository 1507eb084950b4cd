/*
 * Exercises the start-up, about, exit and logoff windows of the shell, mostly through the free
 * functions that decide what they show or return. Markers and pictures are put in the test folder
 * before the call that reads them, and typed entries and message answers are queued before the
 * call that consumes them.
 */
#include "shell/forms/janelas/Janelas.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/tests/UsuariosTeste.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

namespace pellurix {
namespace {

class Janelas : public AmbienteTeste {
protected:
    void marcar(const char* nome)
    {
        QFile arquivo(pasta(QString::fromLatin1(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
};

TEST_F(Janelas, MarcadoresDaTelaDeAbertura)
{
    EXPECT_EQ(Tempo_Tela_Abertura(), 1000);
    marcar("pausar_tela_abertura.sim");
    EXPECT_EQ(Tempo_Tela_Abertura(), 6000);
    marcar("nao_chamar_tela_abertura.sim");
    EXPECT_EQ(Tempo_Tela_Abertura(), -1);
    // Both markers were present above and -1 won over 6000; taking the pause marker away shows
    // that -1 needs the other one alone.
    QFile::remove(pasta(QStringLiteral("pausar_tela_abertura.sim")));
    EXPECT_EQ(Tempo_Tela_Abertura(), -1);
}

TEST_F(Janelas, TelaDeAberturaComOuSemImagemNaoTrava)
{
    {
        TF_Splash splash; // no picture installed: a built-in one, and no message
        EXPECT_FALSE(splash.temImagem());
    }

    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Imagens"))));
    QImage imagem(56, 31, QImage::Format_ARGB32);
    imagem.fill(Qt::darkBlue);
    ASSERT_TRUE(imagem.save(pasta(QStringLiteral("Imagens/Pell_Spl.png"))));
    TF_Splash splash;
    EXPECT_TRUE(splash.temImagem());
    // While the splash waits, the program's events go on being handled.
    bool tratado = false;
    // The timer can fire only if the wait keeps running the event loop; a plain sleep of 200 ms
    // would return with the flag still false.
    QTimer::singleShot(10, [&] { tratado = true; });
    Espera_Sem_Bloquear(200);
    EXPECT_TRUE(tratado);
}

TEST(JanelasSobre, EspacoLivreDasUnidades)
{
    const auto unidades = [](const QString& existentes) {
        return [existentes](QChar u) -> std::optional<qint64> {
            if (!existentes.contains(u))
                return std::nullopt;
            // Drive C gives 2 * 1048576 * 10 + 5 = 20971525 bytes, expected as 20 MB, so the 5 odd
            // bytes must not show in the text.
            return qint64(u.unicode() - 'A') * 1048576 * 10 + 5;
        };
    };
    // G and H exist here but are not listed: the text ends at F.
    EXPECT_EQ(Texto_Espaco_Livre(unidades(QStringLiteral("CDEFGH"))),
        QStringLiteral("(Drive C) 20 MB (Drive D) 30 MB (Drive E) 40 MB (Drive F) 50 MB "));
    // The missing D ends the list, so E and F are left out though they exist.
    EXPECT_EQ(Texto_Espaco_Livre(unidades(QStringLiteral("CEF"))), QStringLiteral("(Drive C) 20 MB "));
    // A missing C does not end it: it is shown as 0 MB and the list goes on to D.
    EXPECT_EQ(Texto_Espaco_Livre(unidades(QStringLiteral("D"))), QStringLiteral("(Drive C) 0 MB (Drive D) 30 MB "));
}

TEST_F(Janelas, LinhasDoSobre)
{
    Define_Versao_Sistema(QStringLiteral("20.24.1.5"));
    const QStringList linhas = Linhas_Info_Sobre();
    ASSERT_GE(linhas.size(), 15);
    EXPECT_EQ(linhas[1], QStringLiteral("Liberação: 2024.001.005"));
    EXPECT_EQ(linhas[4], QStringLiteral("    Sistema"));
    EXPECT_EQ(linhas[5], QStringLiteral("               Microsoft "));
    EXPECT_TRUE(linhas[12].startsWith(QStringLiteral("               Mem. total : ")));
    EXPECT_TRUE(linhas[14].startsWith(QStringLiteral("               Esp. livre : (Drive C) ")));
    EXPECT_EQ(versaoPrograma().sTituloVersao, QStringLiteral("Pellurix Liberação : 2024.001.005"));
}

TEST_F(Janelas, EscolhaDeSaida)
{
    entradas().digitar(QString());
    EXPECT_EQ(Escolhe_Saida_Sistema(), 0);
    entradas().escolher(1);
    EXPECT_EQ(Escolhe_Saida_Sistema(), 1);
    entradas().cancelar();
    EXPECT_EQ(Escolhe_Saida_Sistema(), -1);
}

class JanelaLogoff : public UsuariosTeste { };

TEST_F(JanelaLogoff, SenhaTecnicaOuFechamentoSeguro)
{
    EXPECT_EQ(Confere_Senha_Logoff(QString()), RespostaLogoff::Seguro);
    EXPECT_EQ(Confere_Senha_Logoff(QStringLiteral("   ")), RespostaLogoff::Seguro);
    EXPECT_EQ(Confere_Senha_Logoff(QStringLiteral(" rev9 ")), RespostaLogoff::Tecnico);
    EXPECT_EQ(Confere_Senha_Logoff(QStringLiteral("1")), RespostaLogoff::Tecnico);
    mensagens().responder(RespOK);
    EXPECT_EQ(Confere_Senha_Logoff(QStringLiteral("GERENTE")), RespostaLogoff::Invalida);
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Senha técnica inválida, digite novamente."));

    TF_Logoff janela;
    janela.show();
    mensagens().responder(RespOK);
    janela.edSenha->setText(QStringLiteral("ana"));
    janela.btnOKClick();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.edSenha->text().isEmpty());
    // The refused password emptied the field, so this click is the blank case: the secure logoff,
    // which accepts and closes the window.
    janela.btnOKClick();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

} // namespace
} // namespace pellurix
