/*
 * Checks the rules that the previous entry screen lays over the shared NF code: defaults of a new
 * NF, renumbering, closing, keys per tab and the manager's answers. Each test drives free
 * functions on one NotaEntrada that carries the legacy policy, then reads the result from that
 * note, the database or the configuration. Message boxes are scripted, so an answer has to be
 * queued before the call that asks for it, and the log of boxes shows whether a question appeared.
 * Tabs are compared through Pagina_Legada and Pagina_NF_Da_Legada, which translate between the
 * legacy tab numbers and the shared page values.
 */
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/GerenciadorNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "nfe/legacy/QuadroLegadoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "shared/config/Configuracao.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

namespace pellurix::nfe {
namespace {

class QuadroLegado : public BaseEntradaNF {
protected:
    // The base fixture is set up first. The policy goes into the note because functions such as
    // Altera_Numero_NF receive nothing but the note.
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        nota.politica = Politica_NF_Legada();
    }
    // Stores just the VEN_BASIC row, for branch 1 and series 1, which is enough for the number to
    // count as used. The SQL text is built inside the call on purpose: constData() points into a
    // temporary that lives only until the end of that statement.
    void nfLegadaGravada(int chave, int numero)
    {
        executarSql({ QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, "
                                     "DATA_EMISSAO) VALUES (%1, 'NF', 1, %2, 1, '2026-01-10')")
                          .arg(chave)
                          .arg(numero)
                          .toUtf8()
                          .constData() });
    }
    // Reads the stored setting and not the note, so a test can tell a number changed on screen
    // from a sequence that was saved.
    QString sequenciaForcada() const
    {
        return Le_Config(QStringLiteral("TXT"), QStringLiteral("NF_NR_FORCA_SEQUENCIA"));
    }
    NotaEntrada nota;
};

TEST_F(QuadroLegado, NovaNFComOsPadroesDaTelaAnterior)
{
    // These values all differ from the expected defaults, so the checks below fail if the
    // preparation leaves an old client, country or item behind.
    nota.cab.codigoCliente = QStringLiteral("7");
    nota.cab.nomeCliente = QStringLiteral("FULANO");
    nota.cab.codigoPais = QStringLiteral("0000");
    nota.itens << item("P1", "5,102", "1", "5");
    Prepara_Nova_NF_Legada(nota, servicos);
    EXPECT_EQ(nota.cab.codigoCliente, QStringLiteral("1"));
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(nota.cab.codigoPais, QStringLiteral("1058")); // row 32 of the country list
    EXPECT_EQ(Texto_Finalidade_NFe(nota.cab.finalidadeIndice), QStringLiteral("1-Normal"));
    EXPECT_EQ(Texto_Operacao(nota.cab.operacaoIndice), t("Saída"));
    EXPECT_EQ(nota.cab.modoEdicao, QStringLiteral("INCLUINDO"));
    EXPECT_EQ(nota.cab.legendaNumero, QStringLiteral("ESTA NF=1"));
    EXPECT_FALSE(nota.cab.dataEmissao.isValid());
    EXPECT_EQ(nota.cab.transportadora, QStringLiteral("1"));
    EXPECT_EQ(nota.totais.indicePagadorFrete, 1);
    EXPECT_TRUE(nota.itens.isEmpty());
    EXPECT_EQ(Pagina_Legada(nota.pagina), PaginaLegadaItens);
    EXPECT_FALSE(nota.trocaAbaPermitida); // a tab click alone does nothing
    // Tab to page and back must return the same tab; otherwise a key or button would land on a
    // different tab from the one asked for.
    for (int aba : { PaginaLegadaItens, PaginaLegadaDestinatario, PaginaLegadaFechamento, PaginaLegadaEnvio })
        EXPECT_EQ(Pagina_Legada(Pagina_NF_Da_Legada(aba)), aba);
}

TEST_F(QuadroLegado, MudancaDeNumeroComAUltimaEm100)
{
    nfLegadaGravada(901, 100);
    // The authorisation hook refuses every request. It guards asking for a number, not applying
    // one: the direct calls to Altera_Numero_NF below still succeed with the refusal in place.
    Define_Autorizacao_Tecnica([](const QString&) { return false; });
    EXPECT_FALSE(Pede_Novo_Numero_NF(nota)); // the technician lock comes first, nothing typed
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // 101 follows the last one: taken and stored as the sequence without a question.
    EXPECT_TRUE(Altera_Numero_NF(nota, QStringLiteral("101")));
    EXPECT_EQ(sequenciaForcada(), QStringLiteral("101"));
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // 103 skips 2 and names 101 as the right one; "Não" (the default) keeps everything.
    mensagens().responder(RespNao);
    // The expected number comes from the stored NF 100, not from the 101 just forced: 100 + 1 =
    // 101, and 103 - 101 = 2 numbers skipped (101 and 102).
    EXPECT_FALSE(Altera_Numero_NF(nota, QStringLiteral("103")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("deveria ser 101 , você está tentando pular 2 ")));
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("101"));

    // 100 belongs to the stored NF, so this is a plain refusal with a single OK, not a choice.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Altera_Numero_NF(nota, QStringLiteral("100")));
    EXPECT_TRUE(mensagens().exibiu(t("ERRO - NR NF INFORMADO JÁ EXISTENTE")));

    // 90: "Sim" moves the sequence to 90 (next 91), "Não" keeps 101 on; 90 is this NF's number either way.
    const struct {
        int resposta;
        // "Não" runs first, while the forced sequence is still 101, so the second round shows
        // "Sim" really moving it to 90.
        const char* sequencia;
    } casos[] = { { RespNao, "101" }, { RespSim, "90" } };
    for (const auto& caso : casos) {
        // Clears the first round's boxes, so the texts checked below must come from this round's
        // question.
        mensagens().limpar();
        mensagens().responder(caso.resposta);
        EXPECT_TRUE(Altera_Numero_NF(nota, QStringLiteral("90")));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("SIM = 91 em diante")));
        EXPECT_TRUE(mensagens().exibiu(t("NÃO = 101 em diante")));
        EXPECT_EQ(sequenciaForcada(), QString::fromLatin1(caso.sequencia));
        EXPECT_EQ(nota.cab.legendaNumero, QStringLiteral("ESTA NF=90"));
    }
}

TEST_F(QuadroLegado, FecharPerguntaSoQuandoHaOQuePerder)
{
    Prepara_Nova_NF_Legada(nota, servicos);
    EXPECT_TRUE(Confirma_Fechar_Legado(nota)); // empty, consumer, items tab: no question
    EXPECT_TRUE(mensagens().registros().isEmpty());

    nota.itens << item("P1", "5,102", "1", "5");
    mensagens().responder(RespNao);
    EXPECT_FALSE(Confirma_Fechar_Legado(nota));
    // Cancelling the edit asks its own question and needs its own answer; refusing either one
    // leaves the item in place.
    mensagens().responder(RespNao);
    EXPECT_FALSE(Confirma_Cancelar_Edicao_Legada(nota));
    EXPECT_EQ(nota.itens.size(), 1);

    // With no items left, a client other than the consumer (code 1) is by itself enough to be
    // asked.
    nota.itens.clear();
    nota.cab.codigoCliente = QStringLiteral("5");
    mensagens().responder(RespNao);
    EXPECT_FALSE(Confirma_Fechar_Legado(nota));
    EXPECT_TRUE(mensagens().exibiu(t("NF-e em Edição")));
}

TEST_F(QuadroLegado, MapaDeTeclasPorAba)
{
    // Moves the fixture's note to the tab and returns a copy, so changes made to the result don't
    // reach later cases.
    const auto na = [this](int aba) {
        nota.pagina = Pagina_NF_Da_Legada(aba);
        return nota;
    };
    const EstadoTeclasLegadas livre;
    EstadoTeclasLegadas comMotivo;
    comMotivo.motivoVisivel = true;
    // Both states of the send page's OK are set explicitly, so these cases don't depend on the
    // struct's default.
    EstadoTeclasLegadas envioOcupado;
    envioOcupado.okEnvioHabilitado = false;
    EstadoTeclasLegadas envioLivre;
    envioLivre.okEnvioHabilitado = true;
    using A = AcaoTeclaLegada;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // The same key changes meaning with tab and state: F12 on the recipient tab proceeds, but
    // answers the reason panel while that is visible. The keypad flag is disregarded, so Ctrl+4
    // works from either block of keys, while an extra Shift makes it no match.
    const struct {
        int aba;
        int tecla;
        Qt::KeyboardModifiers mods;
        EstadoTeclasLegadas estado;
        A esperada;
    } casos[] = {
        { PaginaLegadaItens, Qt::Key_4, ctrl, livre, A::ComplementaNome },
        { PaginaLegadaItens, Qt::Key_4, ctrl | Qt::KeypadModifier, livre, A::ComplementaNome },
        { PaginaLegadaItens, Qt::Key_4, Qt::NoModifier, livre, A::Nenhuma },
        { PaginaLegadaItens, Qt::Key_4, ctrl | Qt::ShiftModifier, livre, A::Nenhuma },
        { PaginaLegadaItens, Qt::Key_Escape, Qt::NoModifier, livre, A::Fechar },
        { PaginaLegadaItens, Qt::Key_F12, Qt::NoModifier, livre, A::ProsseguirItens },
        { PaginaLegadaItens, Qt::Key_Delete, ctrl, livre, A::ExcluirItem },
        { PaginaLegadaDestinatario, Qt::Key_F12, Qt::NoModifier, livre, A::ProsseguirDestinatario },
        { PaginaLegadaDestinatario, Qt::Key_F12, Qt::NoModifier, comMotivo, A::MotivoProsseguir },
        { PaginaLegadaDestinatario, Qt::Key_Escape, Qt::NoModifier, comMotivo, A::MotivoVoltar },
        { PaginaLegadaDestinatario, Qt::Key_Down, Qt::NoModifier, comMotivo, A::MotivoRevenda },
        { PaginaLegadaDestinatario, Qt::Key_Escape, Qt::NoModifier, livre, A::VoltarItens },
        { PaginaLegadaFechamento, Qt::Key_F12, Qt::NoModifier, livre, A::Gravar },
        { PaginaLegadaFechamento, Qt::Key_F4, Qt::NoModifier, livre, A::GerarParcelas },
        { PaginaLegadaEnvio, Qt::Key_F12, Qt::NoModifier, envioOcupado, A::Ignorada },
        { PaginaLegadaEnvio, Qt::Key_F12, Qt::NoModifier, envioLivre, A::FecharEnvio },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Acao_Tecla_Legada(na(caso.aba), caso.tecla, caso.mods, caso.estado), caso.esperada)
            << caso.aba << " " << caso.tecla;
    // F12 on the closing tab saves when the note is free, as in the table; while it is busy the
    // key is swallowed, so a second press can't start another save.
    NotaEntrada ocupada = na(PaginaLegadaFechamento);
    ocupada.bOcupado = true;
    EXPECT_EQ(Acao_Tecla_Legada(ocupada, Qt::Key_F12, Qt::NoModifier, livre), A::Ignorada);
}

TEST_F(QuadroLegado, RespostasDoGerenciador)
{
    ServicosEntradaLegado legado;
    // A reference to the send page reached through legado, not a copy, so the last check sees what
    // the operations did to it.
    EnvioNF& envio = *legado.paginaEnvio();
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, FILIAL, NR_NF, CODIGO_CLIENTE) VALUES (710, 1, 56, 1)",
        "INSERT INTO VEN_NF (CHAVE_TABELA, ESTADO_CLI, STATUS_NF, CHAVE_NFE) VALUES (710, 'GO', '100', '')" });
    // Leaves the note on the items tab, the starting point that the refused sends must not change.
    Prepara_Nova_NF_Legada(nota, legado);
    // Nothing chosen in the manager.
    EXPECT_FALSE(Executa_Operacao_Gerenciador(
        nota, envio, legado, Le_Resposta_Gerenciador(QStringLiteral("|CHAVE_TAB=0=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|"))));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    // Sending an authorised NF (then a denied one) is refused and the page stays.
    for (const char* status : { "100", "205" }) {
        // Reuses the same NF and changes only its status, so the status alone decides the refusal.
        executarSql({ QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '%1' WHERE CHAVE_TABELA = 710")
                          .arg(QLatin1String(status))
                          .toUtf8()
                          .constData() });
        mensagens().responder(RespOK);
        // Each field of the answer is wrapped in its own name: "|CHAVE_TAB=710=CHAVE_TAB|" gives
        // key 710. Key 0, used above, means no NF was picked and ends without a box.
        EXPECT_FALSE(Executa_Operacao_Gerenciador(nota, envio, legado,
            Le_Resposta_Gerenciador(QStringLiteral("|CHAVE_TAB=710=CHAVE_TAB| |OPERACAO=ENVIAR_NF=OPERACAO|"))))
            << status;
        EXPECT_EQ(Pagina_Legada(nota.pagina), PaginaLegadaItens) << status;
    }
    // The send page must hold the legacy policy's value here, not that of the current screen.
    EXPECT_EQ(envio.politica.logPassoConcluido, Politica_NF_Legada().logPassoConcluido);
}

} // namespace
} // namespace pellurix::nfe
