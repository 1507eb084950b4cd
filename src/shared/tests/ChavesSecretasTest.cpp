#include "shared/config/ChavesSecretas.h"

#include "shared/tests/FontesDoPrograma.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

bool declarada(const QString& chave)
{
    const QString nome = chave.toUpper();
    return Chaves_Config_Secretas().contains(nome) || Chaves_Config_Nao_Secretas().contains(nome);
}

// Keys of the settings screens and of the e-mail, FTP, remote-mode, NF-e and NFS-e set-ups whose names
// speak of a secret, as those screens spell them, with whether they hold one.
TEST(ChavesSecretas, ChavesDosAjustesEstaoNoCatalogo)
{
    const struct {
        const char* chave;
        bool secreta;
    } casos[] = {
        { "Geral-EmailSMTP_SenhaConta", true },
        { "Geral-EmailSMTP_SenhaConta_2", true },
        { "Geral-EmailSMTP_SenhaConta_5", true },
        { "FTP-Senha", true },
        { "Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto", true },
        { "Nota_Fiscal_Eletronica_Senha_Certificado", true },
        { "CSRT_RESPONSAVEL_TECNICO", true },
        { "NFSE_WS_SENHA", true },
        { "NFSE_WS_FRASE_SEC", true },
        { "NFSE_WS_CHAVE_ACESSO", true },
        { "NFSE_WS_CHAVE_AUTORIZ", true },
        { "IDCSRT_RESPONSAVEL_TECNICO", false },
        { "Pedido-Exigir_senha_fx_pedido", false },
    };
    for (const auto& c : casos) {
        const QString chave = QString::fromLatin1(c.chave);
        EXPECT_TRUE(Nome_Sugere_Segredo(chave)) << c.chave;
        EXPECT_TRUE(declarada(chave)) << c.chave << " está fora do catálogo e da lista de chaves não secretas";
        EXPECT_EQ(Chave_Config_Secreta(chave), c.secreta) << c.chave;
    }
    for (const QString& chave : Chaves_Config_Secretas()) {
        EXPECT_EQ(chave, chave.toUpper());
        EXPECT_FALSE(Chaves_Config_Nao_Secretas().contains(chave)) << qPrintable(chave);
    }
    // Undeclared names that say they hold a secret are kept secret; other keys are plain.
    EXPECT_TRUE(Chave_Config_Secreta(QStringLiteral("NFCE_CSC_TOKEN")));
    EXPECT_TRUE(Chave_Config_Secreta(QStringLiteral("FTP-SENHA_2")));
    EXPECT_FALSE(Chave_Config_Secreta(QStringLiteral("NFSE_WS_USER")));
}

// Every key the program names in a read or write of the configuration, whose name speaks of a secret,
// is declared one way or the other.
TEST(ChavesSecretas, ChavesNomeadasNoCodigoEstaoDeclaradas)
{
    static const QRegularExpression usaConfig(
        QStringLiteral(R"(\b(Le_Config\w*|ConfigGrava\w*|Confere_Segredo_Instalacao|kChave\w*\s*=)|"CONFIG"|)"
                       R"(\bsecao_campo\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression formaDeChave(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9]*(?:[-_][A-Za-z0-9]+)+$)"));
    QStringList vistas;
    for (const QString& arquivo : teste::fontesDoPrograma()) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(arquivo);
        for (const QString& comando : QString::fromUtf8(f.readAll()).split(QLatin1Char(';'))) {
            if (!usaConfig.match(comando).hasMatch())
                continue;
            for (auto m = literal.globalMatch(comando); m.hasNext();) {
                const QString texto = m.next().captured(1);
                if (!formaDeChave.match(texto).hasMatch() || !Nome_Sugere_Segredo(texto))
                    continue;
                vistas << texto;
                EXPECT_TRUE(declarada(texto)) << qPrintable(texto) << " (" << qPrintable(arquivo)
                                              << ") está fora do catálogo e da lista de chaves não secretas";
            }
        }
    }
    EXPECT_TRUE(vistas.contains(QStringLiteral("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto")))
        << "the scan finds the keys the code reads: " << qPrintable(vistas.join(QLatin1Char(',')));
}

} // namespace
} // namespace pellurix
