/*
 * Runs menu commands by name through Executa_Comando_Menu, and fiscal routines directly, then
 * checks what was opened, asked, printed and audited. The Comandos fixture puts recording openers
 * behind the rows of the command table, so access rules can be tested without real screens;
 * ComandosFiscais installs a simulated printer that lists the operations it received. Both start
 * from a BancoTeste database and pick the user or printer through fields of sessao(). Answers to
 * message boxes and password prompts are queued in mensagens() and entradas() before the call that
 * consumes them, and the records kept there are checked afterwards.
 */
#include "devices/ImpressoraFiscal.h"
#include "reports/frame/forms/TF_DI_DataRel.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/FormularioBase.h"
#include "shared/forms/Formularios.h"
#include "shared/seguranca/Senhas.h"
#include "shell/menu/forms/ComandosFiscais.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "shell/tests/TelaTesteMenu.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ImpressoraFiscalSimulada.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

namespace pellurix {

namespace {

// Users: 1 principal (demo), 2 "ANA" with PRO_CONS and NF_EMITIR, 3 "BRUNO" without rights.
class Comandos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion only leaves the function it fails in, so the base set-up can return
        // here with no usable database.
        if (HasFatalFailure())
            return;
        // ANA also holds CF_REDUC_Z. BRUNO has no ACESSOS row, which is what makes him the user
        // without rights.
        executarSql({
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA', 1, 'N')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (3, 'BRUNO', 1, 'N')",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (1, 2, 'PRO_CONS', 1)",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (2, 2, 'NF_EMITIR', 1)",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (3, 2, 'CF_REDUC_Z', 1)",
        });
        if (HasFatalFailure())
            return;
        // Each password equals the user's name; user 1 keeps the one the installation gave him.
        definirSenhas({ { 2, "ANA" }, { 3, "BRUNO" } });
        // Every screen of the table answers with a recording opener.
        for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
            // Rows without a target or with a '#' target have no screen to record. A target that
            // already has an opener keeps it.
            if (!c.alvo.isEmpty() && !c.alvo.startsWith(QLatin1Char('#')) && !Alvo_Registrado(c.alvo)) {
                // Records the name of the row that was run, not the target, so two rows sharing a
                // screen can still be told apart.
                Registra_Alvo_Menu(c.alvo, [this](const ComandoMenu& comando) { abertos << comando.nome; });
                registrados << c.alvo;
            }
        }
    }
    // The openers capture this fixture and the registry outlives it: one left behind would write
    // into a destroyed object during a later test.
    void TearDown() override
    {
        for (const QString& alvo : registrados)
            Remove_Alvo_Menu(alvo);
        BancoTeste::TearDown();
    }

    // Names of the rows run, in the order they were opened.
    QStringList abertos;
    // Targets registered by this fixture, the only ones TearDown removes.
    QSet<QString> registrados;
};

TEST_F(Comandos, PrincipalAbreTodasAsTelasSemSenha)
{
    // With this switch off Btn_NFe is refused even to the principal, as
    // NFeExigeInscricaoEstadualENFeHabilitada shows.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("NOTA_FISCAL_ELETRONICA_HABILITADA"), QStringLiteral("S"), QString()));
    sessao().iCodigoUsuario = 1;
    QStringList esperados;
    for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
        // The technician lock is asked of everybody; the rows disabled by design never run.
        if (c.alvo.isEmpty() || c.alvo.startsWith(QLatin1Char('#')) || c.desabilitadoNoMenu
            || c.acessos.contains(kAcessoTecnico) || c.nome == QLatin1String("Btn_NFeAnterior"))
            continue;
        // Queued just before its own row, so that no other row can consume the answer.
        if (c.nome == QLatin1String("MI_RelNFeSimplificado"))
            mensagens().responder(RespOK); // the notice before the simplified report
        EXPECT_TRUE(Executa_Comando_Menu(c)) << c.nome.toStdString();
        esperados << c.nome;
    }
    // Comparing the whole lists proves that each row opened once, under its own name and in table
    // order.
    EXPECT_EQ(abertos, esperados);
    // Guards against an empty or over-filtered table, with which the comparison above would pass
    // without testing anything.
    EXPECT_GT(esperados.size(), 100);
    EXPECT_TRUE(entradas().registros().isEmpty()) << "a principal user is never asked for a password";
}

// The legacy NF-e screen's technician lock tells which access it opens; a "No" opens nothing.
TEST_F(Comandos, NFeAnteriorDizParaQueESenhaTecnica)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("NOTA_FISCAL_ELETRONICA_HABILITADA"), QStringLiteral("S"), QString()));
    sessao().iCodigoUsuario = 1;
    mensagens().responder(RespNao);
    EXPECT_FALSE(Executa_Comando_Menu(QStringLiteral("Btn_NFeAnterior")));
    EXPECT_TRUE(abertos.isEmpty());
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros().first().texto.contains(
        QStringLiteral("\"ABRIR A TELA ANTIGA DE EMISSÃO DE NF-E (NF-E ANTERIOR)\"")))
        << mensagens().registros().first().texto.toStdString();
}

TEST_F(Comandos, QuemNaoTemODireitoPedeAutorizacao)
{
    sessao().iCodigoUsuario = 3;
    // Cancelling the prompt counts as a refusal: the command returns false and opens nothing.
    entradas().cancelar();
    EXPECT_FALSE(Executa_Comando_Menu(QStringLiteral("MI_Produtos")));
    EXPECT_TRUE(abertos.isEmpty());

    // Typed in lower case although SetUp stored "ANA": the prompt accepts it all the same.
    entradas().digitar(QStringLiteral("ana"));
    EXPECT_TRUE(Executa_Comando_Menu(QStringLiteral("MI_Produtos")));
    EXPECT_EQ(abertos, QStringList { QStringLiteral("MI_Produtos") });
    // The user who authorized is kept in a field of his own, apart from iCodigoUsuario, which
    // identifies who is logged in.
    EXPECT_EQ(sessao().iCodigoAutorizador, 2);
    // The cancelled prompt is recorded too: one from the first attempt, one from the second.
    ASSERT_EQ(entradas().registros().size(), 2);
    EXPECT_EQ(entradas().registros()[0].pedido.formulario, QStringLiteral("F_AutorizaAcesso"));

    // Rows without a code never ask; the hidden "Nota Interativa" only asks its code.
    entradas().limpar();
    abertos.clear();
    for (const char* nome : { "MI_Dolar", "MI_NCM", "MI_RelOS", "MI_GiroDetalhada" })
        EXPECT_TRUE(Executa_Comando_Menu(QString::fromLatin1(nome))) << nome;
    EXPECT_EQ(abertos.size(), 4);
    EXPECT_TRUE(entradas().registros().isEmpty());
    entradas().cancelar();
    EXPECT_FALSE(Executa_Comando_Menu(QStringLiteral("MI_Inv_NotaInterativa")));
    EXPECT_EQ(entradas().registros().size(), 1);
}

// Ferramentas > "Limpeza nos Arquivos" (the database purge) is behind the technician's lock: a user without rights
// does not open it with the password every installation gives user 1, nor with a disabled technician's own.
TEST_F(Comandos, LimpezaNosArquivosSoComASenhaDoTecnico)
{
    sessao().iCodigoUsuario = 3;
    // Makes one attempt with the given password. Both queues are emptied first, so an answer left
    // over from the previous attempt cannot serve this one; then Yes goes to the first box and OK
    // to the second.
    const auto abrir = [&](const char* senha) {
        mensagens().limpar();
        entradas().limpar();
        mensagens().responder(RespSim);
        mensagens().responder(RespOK); // the refusal, or the purge's notice before its screen
        entradas().digitar(QString::fromLatin1(senha));
        return Executa_Comando_Menu(QStringLiteral("MI_LimpezaArquivos"));
    };
    EXPECT_FALSE(abrir("1")) << "the installation's password opened the purge";
    EXPECT_TRUE(abertos.isEmpty());

    definirSenhas({ { 1, "TEC1" } });
    EXPECT_TRUE(abrir("TEC1"));
    EXPECT_EQ(abertos, QStringList { QStringLiteral("MI_LimpezaArquivos") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Limpeza de arquivo(s).")));

    abertos.clear();
    // The password stays TEC1, so the refusal that follows can come only from the status.
    executarSql({ "update FUNCIONA set STATUS_USUARIO = 'D' where CODIGO = 1" });
    EXPECT_FALSE(abrir("TEC1")) << "a disabled technician opened the purge";
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(Comandos, NFSePedeOsDoisCodigosEmOrdem)
{
    sessao().iCodigoUsuario = 2; // holds NF_EMITIR, not NFCE_NOVO
    // NF_EMITIR passes without a prompt, so this cancellation falls on the question for NFCE_NOVO.
    entradas().cancelar();
    EXPECT_FALSE(Executa_Comando_Menu(QStringLiteral("Btn_NFSe")));
    EXPECT_EQ(entradas().registros().size(), 1) << "only the code he lacks is asked";
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(Comandos, NFeExigeInscricaoEstadualENFeHabilitada)
{
    sessao().iCodigoUsuario = 1;
    // In the fresh database the NF-e is still off, and that is the first refusal expected.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Executa_Comando_Menu(QStringLiteral("Btn_NFe")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("a NFe não está habilitada para uso")));
    // Enabling the NF-e while blanking the state registration leaves the registration as the
    // reason for the second refusal.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("EMPRESA-INSC_ESTADUAL"), QString(), QString()));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("NOTA_FISCAL_ELETRONICA_HABILITADA"), QStringLiteral("S"), QString()));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Executa_Comando_Menu(QStringLiteral("Btn_NFe")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A Inscrição Estadual do EMITENTE não foi configurada.")));
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(Comandos, TelaAbertaEReaproveitadaEAlvoAusenteDeixaDesabilitado)
{
    // Without an opener the target cannot be reached, which disables the button and the menu row
    // that leads to the same screen.
    Remove_Alvo_Menu(QStringLiteral("TF_Compras_novo"));
    EXPECT_FALSE(Comando_Habilitado(*Comando_Menu(QStringLiteral("Btn_Compras"))));
    EXPECT_FALSE(Comando_Habilitado(*Comando_Menu(QStringLiteral("MI_LancarCompras"))))
        << "the menu row follows its button";
    EXPECT_FALSE(Executa_Comando_Menu(QStringLiteral("MI_LancarCompras")));

    Registra_Alvo_Menu(QStringLiteral("TF_Produtos"), [](const ComandoMenu&) {
        // Static, so the second run finds the window made by the first. QPointer turns null by
        // itself when the window is deleted at the end of the test.
        static QPointer<TF_TesteCadastro> tela;
        Abre_Formulario(tela, 1, false);
    });
    sessao().iCodigoUsuario = 1;
    EXPECT_TRUE(Executa_Comando_Menu(QStringLiteral("MI_Produtos")));
    EXPECT_TRUE(Executa_Comando_Menu(QStringLiteral("MI_Produtos")));
    int telas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        telas += qobject_cast<TF_TesteCadastro*>(w) ? 1 : 0;
    EXPECT_EQ(telas, 1);
    // topLevelWidgets() returns a list of its own, so deleting a window does not disturb the loop.
    // The window has to go here, or it would still be open in later tests.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TF_TesteCadastro*>(w))
            delete w;
    }
}

class ComandosFiscais : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        auto simulada = std::make_unique<ImpressoraFiscalSimulada>();
        // Taken before the move, which leaves simulada empty. The pointer does not own the printer
        // and must not be used once TearDown has removed the driver.
        impressora = simulada.get();
        definirDriverImpressoraFiscal(EcfBematech, std::move(simulada));
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
        sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfBematech;
    }
    void TearDown() override
    {
        definirDriverImpressoraFiscal(EcfBematech, nullptr);
        // The tests may have installed a function that refers to their local variables; it must
        // not remain after them.
        Define_Pede_Intervalo_Datas({});
        BancoTeste::TearDown();
    }
    // Counts audit lines by the start of their text, so whatever follows the prefix does not
    // matter.
    int auditorias(const QString& historico)
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with ?"), { historico })
            .toInt();
    }
    ImpressoraFiscalSimulada* impressora = nullptr;
};

TEST_F(ComandosFiscais, ReducaoZSoComSim)
{
    // Running MI_ReducaoZ by name needs the fiscal targets registered; the tests that call
    // Reducao_Z() directly do not.
    Registra_Comandos_Fiscais();
    const struct {
        int resposta;
        bool emite;
    } casos[] = { { RespNao, false }, { RespSim, true } };
    // No comes before Yes because the printer's list accumulates: after a Yes, contains() would be
    // true for the No case as well.
    for (const auto& c : casos) {
        mensagens().responder(c.resposta);
        // True in both cases: the result says that the command ran, not that the reduction was
        // issued.
        EXPECT_TRUE(Executa_Comando_Menu(QStringLiteral("MI_ReducaoZ")));
        EXPECT_EQ(impressora->operacoes().contains(QStringLiteral("REDUCAO_Z")), c.emite) << c.resposta;
    }
    EXPECT_EQ(impressora->operacoes().count(QStringLiteral("REDUCAO_Z")), 1);
    EXPECT_EQ(auditorias(QStringLiteral("EMITIU A REDUÇÃO Z")), 1);
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("R E D U Ç Ã O   Z   -   A T E N Ç Ã O !!!"));

    // A printer that refuses leaves no audit line.
    impressora->falhar(QStringLiteral("REDUCAO_Z"));
    mensagens().responder({ RespSim, RespOK });
    Reducao_Z();
    // Still the single line left by the Yes case above; the refused attempt added none.
    EXPECT_EQ(auditorias(QStringLiteral("EMITIU A REDUÇÃO Z")), 1);
}

// No printer for the operator and no presentation mode: the Z reduction refuses with the box of an
// unconfigured printer and audits nothing; the drawer and the readings report nothing done either.
TEST_F(ComandosFiscais, SemImpressoraNadaEDadoComoFeito)
{
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 0;
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfNenhuma;
    const QString naoConfigurada
        = QStringLiteral("A IMPRESSORA FISCAL NAO ESTA CONFIGURADA PARA O USUÁRIO(Operador)1. |IMPOSSÍVEL EMITIR "
                         "CUPOM FISCAL.");
    // Yes confirms the reduction and one OK closes its refusal; the other four OKs go to the four
    // direct calls below. That makes the six boxes counted at the end.
    mensagens().responder({ RespSim, RespOK, RespOK, RespOK, RespOK, RespOK });
    Reducao_Z();
    EXPECT_TRUE(mensagens().exibiu(naoConfigurada));
    EXPECT_EQ(auditorias(QStringLiteral("EMITIU A REDUÇÃO Z")), 0);
    EXPECT_FALSE(ECF_ReducaoZ());
    EXPECT_FALSE(ECF_AbrePorta());
    EXPECT_FALSE(ECF_AcionaGaveta());
    EXPECT_FALSE(ECF_ProgramaHorarioVerao());
    EXPECT_EQ(mensagens().registros().count(), 6);
    EXPECT_TRUE(impressora->operacoes().isEmpty());

    // A model whose maker's library the workstation does not name says so, and does nothing (the local
    // settings' folder, missing in this fresh installation, is told first).
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfEpson;
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(ECF_LeituraX());
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral(
        "A biblioteca do fabricante (InterfaceEpson.dll) da impressora fiscal tipo 12 não está configurada")));
    // Types outside the table answer false without a word.
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfBematechContadores;
    EXPECT_FALSE(ECF_AcionaGaveta());
    EXPECT_TRUE(impressora->operacoes().isEmpty());
}

// Presentation mode works without any printer, with the demonstration's answers: the port opens and the
// drawer "opens", the X and Z readings are not done, payment forms cannot be programmed.
TEST_F(ComandosFiscais, ModoApresentacao)
{
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 0;
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfNenhuma;
    // The same settings make these calls fail in SemImpressoraNadaEDadoComoFeito; this switch
    // alone changes the answers.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("AA_DEMO-APRESENTACAO"), QStringLiteral("S"), QStringLiteral("N")));
    EXPECT_TRUE(ECF_AbrePorta());
    EXPECT_TRUE(ECF_AcionaGaveta());
    EXPECT_TRUE(ECF_ProgramaTruncamento(0));
    EXPECT_FALSE(ECF_LeituraX());
    mensagens().responder(RespSim);
    Reducao_Z();
    // The operator said Yes, but a reduction that was not done leaves no audit line.
    EXPECT_EQ(auditorias(QStringLiteral("EMITIU A REDUÇÃO Z")), 0);
    mensagens().responder(RespOK);
    EXPECT_FALSE(ECF_ProgramaFormaPagamento(QStringLiteral("CARTAO"), false));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Tipo de impressora fiscal (ECF) nao definido para o usuário (Operador) 1")));
    // The configured printer is not touched while the mode is on.
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfBematech;
    EXPECT_TRUE(ECF_AcionaGaveta());
    EXPECT_TRUE(impressora->operacoes().isEmpty());
}

TEST_F(ComandosFiscais, LeituraXPrecisaDeImpressoraEDaAuditoria)
{
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 0;
    Leitura_X();
    EXPECT_TRUE(impressora->operacoes().isEmpty());
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
    Leitura_X();
    // The exact list also fixes the order, port first and reading second, and shows that the
    // attempt with port 0 sent nothing.
    EXPECT_EQ(impressora->operacoes(), (QStringList { QStringLiteral("ABRE_PORTA"), QStringLiteral("LEITURA_X") }));
    EXPECT_EQ(auditorias(QStringLiteral("EMITIU A LEITURA X")), 1);
}

TEST_F(ComandosFiscais, MemoriaFiscalComDatas)
{
    EXPECT_FALSE(Comando_Habilitado(*Comando_Menu(QStringLiteral("MI_MemoriaFiscal"))))
        << "waits for the date-range dialog";
    QString intervalo;
    // Captured by reference, so changing intervalo below changes what the next call receives.
    Define_Pede_Intervalo_Datas([&] { return intervalo; });
    EXPECT_TRUE(Comando_Habilitado(*Comando_Menu(QStringLiteral("MI_MemoriaFiscal"))));

    // The range comes as "start|end", each date as ddmmyy. With both sides empty the routine stops
    // in silence; with only one filled it asks for confirmation and then complains.
    intervalo = QStringLiteral("|");
    Leitura_Memoria_Fiscal(); // nothing asked
    intervalo = QStringLiteral("010124|");
    mensagens().responder({ RespSim, RespOK });
    Leitura_Memoria_Fiscal();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A data inicial e a data final devem ser informadas.")));
    EXPECT_TRUE(impressora->operacoes().isEmpty());

    intervalo = QStringLiteral("010124|310124");
    mensagens().responder({ RespSim, RespOK });
    entradas().digitar(QStringLiteral("s"));
    Leitura_Memoria_Fiscal();
    // The range "010124|310124" reaches the printer as two separate dates, and the typed "s" as a
    // capital S.
    EXPECT_EQ(impressora->operacoes(), QStringList { QStringLiteral("MEMORIA_FISCAL 010124 310124 S") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O relatório fiscal foi emitido com sucesso.")));
}

// The entry asks through the reports' date-range dialog: what is typed there reaches the printer.
TEST_F(ComandosFiscais, MemoriaFiscalPeloDialogoDeDatas)
{
    Define_Pede_Intervalo_Datas(&relatorios::Pergunta_Intervalo_Datas);
    // Set up before the call, because Leitura_Memoria_Fiscal() does not return while the modal
    // dialog is open. F12 confirms the dates, and 01/01/24 reaches the printer as 010124.
    naTelaModal<relatorios::TF_DI_DataRel>([](relatorios::TF_DI_DataRel& d) {
        d.C_DataIni->setText(QStringLiteral("01/01/24"));
        d.C_DataFim->setText(QStringLiteral("31/01/24"));
        QTest::keyClick(d.C_DataFim, Qt::Key_F12);
    });
    mensagens().responder({ RespSim, RespOK });
    entradas().digitar(QStringLiteral("s"));
    Leitura_Memoria_Fiscal();
    EXPECT_EQ(impressora->operacoes(), QStringList { QStringLiteral("MEMORIA_FISCAL 010124 310124 S") });
}

TEST_F(ComandosFiscais, ProgramacaoSoPeloPrincipal)
{
    sessao().iCodigoUsuario = 2;
    // This fixture creates no users of its own, so ANA is inserted here as an operator without
    // principal status.
    ASSERT_TRUE(QSqlQuery(banco()).exec(
        QStringLiteral("insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA', 1, 'N')")));
    mensagens().responder({ RespOK, RespOK });
    Cadastra_Forma_Pagamento_ECF();
    Cadastra_Aliquota_ECF();
    EXPECT_TRUE(mensagens().exibiu(
        QStringLiteral("Somente usuário com status principal tem acesso para programar forma de pagamento no ECF.")));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Somente usuário com status principal tem acesso para programar alíquota.")));

    sessao().iCodigoUsuario = 1;
    entradas().digitar(QStringLiteral("cartao"));
    mensagens().responder({ RespSim, RespOK });
    Cadastra_Forma_Pagamento_ECF();
    // The typed name arrives in capitals. Being the only entry, it also shows that ANA's two
    // refused calls never reached the printer.
    EXPECT_EQ(impressora->operacoes(), QStringList { QStringLiteral("FORMA_PAGAMENTO CARTAO TEF") });
}

} // namespace
} // namespace pellurix
