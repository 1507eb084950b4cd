/*
 * Checks how the NF manager behaves for each entry screen that can open it, using a test database
 * and scripted message answers. The tests either build the manager with a given origin, put one
 * row in its list and read what it would void, or call the screens' services and catch what they
 * pass on. Some behaviour is plugged in through free functions whose settings outlive a test, so
 * they are cleared afterwards.
 */
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/emission/forms/TF_Cons_VenNF.h"
#include "nfe/emission/forms/TF_NF999_CCe_Aviso.h"
#include "nfe/emission/forms/TelasGerenciadorNF.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTimer>

// The NF manager as each entry screen opens it: the previous screen's origin sends the manager's progress to
// its own send page and voids with its issuing branch's values; the current form's origin changes nothing.
namespace pellurix {
namespace {

// Gives branches 1 and 2 different series and CNPJs, so a value read from the wrong branch shows
// up in the comparison.
class GerenciadorAssistente : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the insert and the settings below need its database.
        BancoTeste::SetUp();
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2')" });
        const std::pair<const char*, const char*> porFilial[] = { { "1", "1" }, { "2", "7" } };
        for (const auto& [filial, serie] : porFilial)
            ConfigGrava_Filial(QStringLiteral("NOTA_FISCAL-SERIENF"), QLatin1String(serie), QStringLiteral("N"),
                QLatin1String(filial));
        ConfigGrava_Filial(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.111.111/0001-11"), QStringLiteral("N"),
            QStringLiteral("1"));
        ConfigGrava_Filial(QStringLiteral("EMPRESA-CGC"), QStringLiteral("22.222.222/0001-22"), QStringLiteral("N"),
            QStringLiteral("2"));
    }
    void TearDown() override
    {
        // The opening handler set by a test captures a local variable by reference, so it must not
        // survive that test.
        nfe::definirAberturaGerenciadorNF({});
        BancoTeste::TearDown();
    }
};

// Finds the box by its caption. A changed caption gives null, which the caller asserts on before
// using it.
QCheckBox* cancelarTentativasDoGerenciador(TF_Cons_VenNF& gerenciador)
{
    for (QCheckBox* c : gerenciador.findChildren<QCheckBox*>())
        if (c->text() == QLatin1String("Cancelar Tentativas"))
            return c;
    return nullptr;
}

TEST_F(GerenciadorAssistente, OrigemDecideAndamentoEValoresDaInutilizacao)
{
    nfe::EnvioNF paginaLegada;
    struct Caso {
        const char* nome;
        nfe::OrigemGerenciadorNF origem;
        bool naPaginaLegada;
        const char* serie;
        const char* cnpj;
        const char* camposFaltantes; // series and CNPJ left empty
    };
    // The empty origin must end with branch 1's series and CNPJ, the other with those of its own
    // branch 2. The CNPJ is expected as digits only: 22.222.222/0001-22 becomes 22222222000122.
    const Caso casos[] = {
        { "tela atual", {}, false, "1", "11111111000111", "Serie" },
        { "tela anterior, filial 2", { nfe::kOrigemNFAssistente, &paginaLegada, 2 }, true, "7", "22222222000122",
            "Serie, CNPJ" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The send page is shared by both rounds, so it is reset to keep a flag from one round out
        // of the next; the policy is set again because the reset removes it.
        paginaLegada = {};
        paginaLegada.politica = nfe::Politica_NF_Legada();
        TF_Cons_VenNF gerenciador(nullptr, c.origem);
        nfe::LinhaGerenciadorNF linha;
        linha.chaveTabela = 900;
        linha.nrNF = 55;
        gerenciador.lista().linhas = { linha };
        gerenciador.lista().atual = 0;

        QCheckBox* cancelar = cancelarTentativasDoGerenciador(gerenciador);
        ASSERT_NE(cancelar, nullptr);
        // Ticking the box must always reach the manager's own envio(). It must reach paginaLegada
        // only in the second case, where the origin carries its address.
        cancelar->setChecked(true);
        EXPECT_TRUE(gerenciador.envio().cancelarTentativas);
        EXPECT_EQ(paginaLegada.cancelarTentativas, c.naPaginaLegada);

        const nfe::CamposInutilizacao campos = nfe::Campos_Iniciais_Inutilizacao(gerenciador.origemInutilizacao());
        EXPECT_EQ(campos.serie, QLatin1String(c.serie));
        EXPECT_EQ(campos.cnpj, QLatin1String(c.cnpj));
        EXPECT_EQ(campos.nfInicial, QStringLiteral("55"));
        EXPECT_EQ(gerenciador.origemInutilizacao().chaveTabelaNF, 900);

        // With both fields emptied, the two origins differ in what they report: the current screen
        // names only the series, the previous one the series and the CNPJ.
        nfe::CamposInutilizacao incompletos = campos;
        incompletos.serie.clear();
        incompletos.cnpj.clear();
        QStringList resposta;
        QString retornoNF;
        mensagens().limpar();
        // The answer is queued before the call, since the message appears while the call is
        // running.
        mensagens().responder(RespOK);
        EXPECT_FALSE(
            nfe::Inutiliza_Numeracao_NFe(incompletos, gerenciador.origemInutilizacao(), resposta, retornoNF).enviado);
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_TRUE(mensagens().registros().first().texto.endsWith(
            QString::fromUtf8("não foram preenchidos: |") + QLatin1String(c.camposFaltantes)))
            << mensagens().registros().first().texto.toStdString();
    }
}

// The voiding proposes the selected row's number only when no note stands under it at the authority.
TEST_F(GerenciadorAssistente, InutilizacaoNaoPropoeNumeroDeNotaAutorizada)
{
    // The first four statuses must leave both numbers blank. An empty status and 539 still propose
    // 55 as first and last number.
    const struct {
        const char* status;
        const char* proposto;
    } casos[] = { { "100", "" }, { "150", "" }, { "101", "" }, { "205", "" }, { "", "55" }, { "539", "55" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        TF_Cons_VenNF gerenciador(nullptr, {});
        nfe::LinhaGerenciadorNF linha;
        linha.chaveTabela = 900;
        linha.nrNF = 55;
        linha.statusNF = QString::fromLatin1(c.status);
        gerenciador.lista().linhas = { linha };
        gerenciador.lista().atual = 0;
        const nfe::CamposInutilizacao campos = nfe::Campos_Iniciais_Inutilizacao(gerenciador.origemInutilizacao());
        EXPECT_EQ(campos.nfInicial, QLatin1String(c.proposto));
        EXPECT_EQ(campos.nfFinal, QLatin1String(c.proposto));
    }
}

// Each entry screen's manager button hands its own origin to the manager.
TEST_F(GerenciadorAssistente, CadaTelaAbreComSuaOrigem)
{
    nfe::OrigemGerenciadorNF recebida;
    // Stands in for the manager: it keeps the origin received and answers with no key and no
    // operation, so nothing else is carried out.
    nfe::definirAberturaGerenciadorNF([&recebida](const nfe::OrigemGerenciadorNF& origem) {
        recebida = origem;
        return nfe::Resposta_Gerenciador(QString(), nfe::kSemOperacao);
    });
    nfe::NotaEntrada nota;
    nota.cab.filialEmitente = 2;

    nfe::ServicosEmissaoNF atual;
    atual.gerenciadorNF(nota);
    EXPECT_FALSE(recebida.assistente());
    EXPECT_EQ(recebida.envio, nullptr);

    nfe::ServicosEntradaLegado legado;
    legado.gerenciadorNF(nota);
    EXPECT_EQ(recebida.tag, QStringLiteral("NF_ASSISTENTE"));
    // Compares addresses, because the manager has to write to the very send page the screen shows
    // and not to a copy.
    EXPECT_EQ(recebida.envio, legado.paginaEnvio());
    EXPECT_EQ(recebida.filialEmitente, 2);
}

// The correction letter's notice opened from each screen's other functions: the same legal text, with the
// previous screen's longer rules and closing blank line.
TEST_F(GerenciadorAssistente, AvisoDaCartaDeCorrecaoPelaPoliticaDeCadaTela)
{
    registrarTelasGerenciadorNF([](const QString&, std::function<void()>) {});
    nfe::ServicosEntradaLegado legado;
    nfe::ServicosEmissaoNF atual;
    const struct {
        nfe::ServicosEntradaNF* servicos;
        int linhas;
        int tracos;
    } casos[] = { { &legado, 15, 201 }, { &atual, 14, 120 } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        QStringList texto;
        // The notice is modal and blocks the call below, so the reading is queued first and runs
        // inside the dialog's event loop. Rejecting the dialog lets the call return; if no notice
        // opens, the text stays empty and the size check fails.
        QTimer::singleShot(0, [&texto] {
            if (auto* aviso = qobject_cast<TF_NF999_CCe_Aviso*>(QApplication::activeModalWidget())) {
                texto = aviso->findChild<QPlainTextEdit*>()->toPlainText().split(QLatin1Char('\n'));
                aviso->reject();
            }
        });
        c.servicos->avisoCartaCorrecao();
        // Stops the test on a wrong size, before the fixed indexes below could run past the end.
        ASSERT_EQ(texto.size(), c.linhas);
        EXPECT_EQ(texto[0],
            QString::fromUtf8("A Carta de Correção é disciplinada pelo parágrafo 1º-A do Art. 7º do "
                              "Convênio S/N, de 15 de dezembro de 1970 e pode ser "));
        EXPECT_EQ(texto[9], QStringLiteral("   III - a data de emissão ou de saída."));
        EXPECT_EQ(texto[10], QString(c.tracos, QLatin1Char('-')));
        EXPECT_TRUE(texto[11].startsWith(QStringLiteral("IMPORTANTE: Consulte sobre isto na íntegra em :  http")));
        EXPECT_EQ(texto[13], QString(c.tracos, QLatin1Char('-')));
        // With 15 lines the last is index 14, the blank one; with 14 it is index 13, the closing
        // rule.
        EXPECT_EQ(texto.last().isEmpty(), c.linhas == 15);
    }
    // Clears the hooks so that later tests don't run with them.
    nfe::definirAvisoCartaCorrecao({});
    nfe::definirEsperaNF({});
    acoesFiscaisConsulta().inutilizarNFe = {};
}

} // namespace
} // namespace pellurix
