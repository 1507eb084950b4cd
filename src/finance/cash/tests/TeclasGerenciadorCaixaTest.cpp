/*
 * Checks which register actions a key gives, what the printer functions do with a simulated fiscal
 * printer, and which buttons a user with few rights may run. The key test is a plain table; the
 * other two share a fixture whose screen callbacks note the titles they are called with and return
 * a preset value. Where a message box is due, its answer is queued before the call that shows it.
 * Effects are read from the printer's operation list and from titulos.
 */
#include "finance/cash/TeclasGerenciadorCaixa.h"

#include "devices/tests/ImpressoraTeste.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

using namespace caixa;

TEST(TeclasGerenciadorCaixa, CadaTeclaComSeusModificadores)
{
    struct Caso {
        int tecla;
        Qt::KeyboardModifiers modificadores;
        QList<AcaoCaixa> acoes;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers nenhum = Qt::NoModifier;
    // Modifiers must match exactly: Ctrl+F11 has its own action, while Ctrl+Shift+F11 gives the
    // same as F11 alone. The keypad flag is the exception, as Qt sets it for the digits of the
    // numeric keypad: Ctrl+5 works from either place. An empty list means that the key gives no
    // action.
    const Caso casos[] = {
        { Qt::Key_F11, ctrl, { AcaoCaixa::GerenciadorCaixa } },
        { Qt::Key_F11, nenhum, { AcaoCaixa::NFe } },
        { Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier, { AcaoCaixa::NFe } },
        { Qt::Key_F1, ctrl, { AcaoCaixa::Configuracao } },
        { Qt::Key_F1, nenhum, {} },
        { Qt::Key_5, ctrl, { AcaoCaixa::PedidoRemoto } },
        { Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier, { AcaoCaixa::PedidoRemoto } },
        { Qt::Key_5, nenhum, {} },
        { Qt::Key_F3, Qt::AltModifier, { AcaoCaixa::Gaveta } },
        { Qt::Key_F4, nenhum, { AcaoCaixa::DataCaixa } },
        { Qt::Key_F5, nenhum, { AcaoCaixa::PedidoLocal } },
        { Qt::Key_F6, nenhum, { AcaoCaixa::CancelaCupom } },
        { Qt::Key_F7, Qt::ShiftModifier, { AcaoCaixa::Quitar } },
        { Qt::Key_F8, nenhum, {} },
        { Qt::Key_F9, nenhum, { AcaoCaixa::LeituraX } },
        { Qt::Key_F10, nenhum, {} },
        { Qt::Key_F12, ctrl, { AcaoCaixa::CupomFiscal } },
        { Qt::Key_Escape, nenhum, { AcaoCaixa::Fechar } },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Acoes_Da_Tecla(c.tecla, c.modificadores), c.acoes)
            << std::hex << c.tecla << " " << c.modificadores.toInt();
}

class FuncoesEcf : public ComImpressoraSimulada {
protected:
    void SetUp() override
    {
        ComImpressoraSimulada::SetUp();
        if (HasFatalFailure())
            return;
        impressora = &usarImpressora(EcfBematech);
        // Answers as the amount dialog would: the title is noted and valor, empty until a test
        // fills it, is returned.
        tela.digitarValor = [this](const QString& titulo, const QString&) {
            titulos << titulo;
            return valor;
        };
        tela.gerenciadorCaixa = [this] { titulos << QStringLiteral("TF_Caixa"); };
    }
    // Keeps the first word of each matching operation and drops the rest, so that the tests
    // compare names and counts alone.
    QStringList operacoes(const char* prefixo)
    {
        QStringList achadas;
        for (const QString& o : impressora->operacoes())
            if (o.startsWith(QLatin1String(prefixo)))
                achadas << o.section(QLatin1Char(' '), 0, 0);
        return achadas;
    }
    // Set in SetUp and not owned by the fixture.
    ImpressoraFiscalSimulada* impressora = nullptr;
    AcoesTelaCaixa tela;
    QString valor;
    QStringList titulos;
};

TEST_F(FuncoesEcf, SangriaVaziaRecusadaSuprimentoAbreAGaveta)
{
    // The lower-case name is accepted too: the title Sangria is noted for this call as well as for
    // the next.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Executa_Funcao_ECF(QStringLiteral("sangria"), tela));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("É preciso digitar o valor da sangria")));
    EXPECT_TRUE(operacoes("SANGRIA").isEmpty());

    valor = QStringLiteral("10,00");
    mensagens().responder(RespOK);
    EXPECT_TRUE(Executa_Funcao_ECF(QStringLiteral("SANGRIA"), tela));
    EXPECT_EQ(operacoes("SANGRIA"), QStringList { QStringLiteral("SANGRIA") });
    EXPECT_TRUE(operacoes("GAVETA").isEmpty());

    mensagens().responder(RespOK);
    EXPECT_TRUE(Executa_Funcao_ECF(QStringLiteral("SUPRIMENTO"), tela));
    EXPECT_EQ(operacoes("SUPRIMENTO"), QStringList { QStringLiteral("SUPRIMENTO") });
    EXPECT_EQ(operacoes("GAVETA"), QStringList { QStringLiteral("GAVETA") });
    // titulos adds up over the whole test, the refused call included.
    EXPECT_EQ(
        titulos, (QStringList { QStringLiteral("Sangria"), QStringLiteral("Sangria"), QStringLiteral("Suprimento") }));

    EXPECT_TRUE(Executa_Funcao_ECF(QStringLiteral("TEF_OPERACOES"), tela));
    EXPECT_EQ(titulos.last(), QStringLiteral("TF_Caixa"));
}

// A user who is not the principal one and holds only some rights: the buttons whose rights are all held run,
// the others stop at the first missing right (another user's authorisation is not given).
TEST_F(FuncoesEcf, DireitosPorBotao)
{
    const int usuario = sessao().iCodigoUsuario;
    // The update has no condition, so whoever is logged in becomes a user without principal
    // status.
    executarSql({ "UPDATE FUNCIONA SET STATUS_USUARIO = 'N'" });
    int ordem = 900;
    for (const char* direito : { "CF_EMITIR", "CPRE_NOVO", "LCX_NOVO" })
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO) values (%1, %2, '%3')")
                .arg(ordem++)
                .arg(usuario)
                .arg(QLatin1String(direito)),
            QStringLiteral("teste")));
    struct Caso {
        const char* botao;
        bool pode;
    };
    // BT_ChequesPreDatados is refused although CPRE_NOVO is held: it asks for at least one right
    // beyond the three given.
    const Caso casos[]
        = { { "BT_Sangria", true }, { "BT_Fechamento_Abertura_Caixa", true }, { "BT_ChequesPreDatados", false },
              { "BT_Relat_Fechamento_CaixaGeral", false }, { "BT_NF_Interativa", false }, { "BT_Calendario", false } };
    for (const Caso& c : casos) {
        const BotaoCaixa* botao = Botao_Gerenciador_Caixa(QLatin1String(c.botao));
        // An unknown name has to stop the test, as the button is dereferenced next.
        ASSERT_NE(botao, nullptr) << c.botao;
        EXPECT_EQ(Pode_Executar_Botao(*botao), c.pode) << c.botao;
    }
}

} // namespace
} // namespace pellurix
