/*
 * Tests the classification registers by sending keys to their forms over a test database and then
 * checking form state, stored rows and audit lines. Message boxes and password prompts are
 * answered from scripted queues, so an answer has to be queued before the key that raises the
 * question. The session's user decides whether a prompt for a right appears. One test skips the
 * forms and calls Grava_Cadastro() directly while a second thread holds a competing key.
 */
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "registry/products/CadastrosClassificacao.h"

#include "registry/products/forms/TF_CadastrosClassificacao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <atomic>
#include <thread>

namespace pellurix {
namespace {

// Users: 1 principal (password "TEC"), 2 "ANA" without any right of the registers.
class Cadastros : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base's SetUp() returns only from that function, so the failure
        // is checked here before the database is used.
        if (HasFatalFailure())
            return;
        executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA', 1, 'N')" });
        definirSenhas({ { 1, "TEC" }, { 2, "ANA" } });
    }

    // Gives the event straight to the form's key preview, so a test needs neither keyboard focus
    // nor a running event loop.
    static void tecla(FormularioBase& form, int codigo)
    {
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
        form.previsualizarTecla(&e);
    }
    static void digitar(TF_CadastroPadrao& form, const char* controle, const char* texto)
    {
        form.definirTexto(QString::fromLatin1(controle), QString::fromUtf8(texto));
    }
    // Joins the audit texts with "|" in order of their codes. Without any rows the result is an
    // empty string, which the tests use to show that nothing was logged.
    static QString auditoria()
    {
        return Consulta_Valor_SQL(QStringLiteral("select list(HISTORICO, '|') from (select HISTORICO from AUDITOR "
                                                 "order by CODIGO)"))
            .toString();
    }
    static QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString(); }
};

// The three button sets, the close guard, the first save (insert, new code) and the second (update).
TEST_F(Cadastros, EstadosGuardaDeFechamentoEGravacao)
{
    // The form is made with new because closing it makes it delete itself; the QPointer turns null
    // when that happens.
    QPointer<TF_GruposDeProdutos> form = new TF_GruposDeProdutos;
    form->show();
    struct Caso {
        int tecla;
        const char* nome; // typed before the key (nullptr: nothing)
        EstadoCadastro estado;
    };
    // The steps build on each other. FERRAGENS is stored by the first F12, RASCUNHO is typed over
    // it and dropped by F7, and so the last F12 saves FERRAGENS again as a change.
    const Caso roteiro[] = {
        { Qt::Key_F4, nullptr, EstadoCadastro::Editando },
        { Qt::Key_F7, nullptr, EstadoCadastro::Ocioso }, // Cancelar of a new record empties the screen
        { Qt::Key_F4, nullptr, EstadoCadastro::Editando }, { Qt::Key_F12, "FERRAGENS", EstadoCadastro::Navegando },
        { Qt::Key_F6, nullptr, EstadoCadastro::Editando },
        { Qt::Key_F7, "RASCUNHO", EstadoCadastro::Navegando }, // Cancelar of a stored record shows it again
        { Qt::Key_F12, nullptr, EstadoCadastro::Navegando }, // F12 while browsing saves it again
    };
    for (const Caso& c : roteiro) {
        if (c.nome)
            digitar(*form, "C_Nome", c.nome);
        tecla(*form, c.tecla);
        EXPECT_EQ(form->estado(), c.estado) << c.tecla;
        EXPECT_EQ(form->BtnNovo->isEnabled(), c.estado != EstadoCadastro::Editando);
        EXPECT_EQ(form->BtnGravar->isEnabled(), c.estado == EstadoCadastro::Editando);
        EXPECT_EQ(form->BtnExcluir->isEnabled(), c.estado == EstadoCadastro::Navegando);
    }
    // The database starts with group 1, so the first group saved gets code 2. The new record
    // cancelled earlier used up no code.
    EXPECT_EQ(form->texto(QStringLiteral("C_Cod")), QStringLiteral("2"));
    EXPECT_EQ(form->texto(QStringLiteral("C_Nome")), QStringLiteral("FERRAGENS"));
    // One line for the insert and one for the update; neither cancelled entry left a trace.
    EXPECT_EQ(auditoria(),
        QStringLiteral("INCLUIU GRUPO DE PRODUTO / FERRAGENS - 2 (AUTORIZADOR=0)|ALTEROU GRUPO DE "
                       "PRODUTO / FERRAGENS - 2 (AUTORIZADOR=0)"));

    // While a record is typed Esc keeps the screen open; after Cancelar it closes and frees it.
    tecla(*form, Qt::Key_F6);
    mensagens().responder(RespOK);
    tecla(*form, Qt::Key_Escape);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Existem dados não gravados")));
    EXPECT_TRUE(form->isVisible());
    tecla(*form, Qt::Key_F7);
    tecla(*form, Qt::Key_Escape);
    // A deferred delete waits for the event loop, which does not run here, so it is carried out by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// A right refused leaves the screen as it was; another user's password lets the command run.
TEST_F(Cadastros, DireitoRecusadoEDepoisAutorizado)
{
    sessao().iCodigoUsuario = 2;
    TF_GrupoDePrecos form;
    // The first prompt is cancelled and the second gets the password of user 1, so the same key is
    // first refused and then let through.
    entradas().cancelar();
    tecla(form, Qt::Key_F4);
    EXPECT_EQ(form.estado(), EstadoCadastro::Ocioso);
    entradas().digitar(QStringLiteral("TEC"));
    tecla(form, Qt::Key_F4);
    EXPECT_EQ(form.estado(), EstadoCadastro::Editando);
    // User 2 stays the session's user while user 1 is recorded as the one who authorised. The two
    // prompts counted next are one for each F4.
    EXPECT_EQ(sessao().iCodigoAutorizador, 1);
    EXPECT_EQ(entradas().registros().size(), 2);
}

// The protected rows are refused before any right is asked (a user without rights sees no password prompt).
TEST_F(Cadastros, RegistrosPadraoRecusadosAntesDoDireito)
{
    sessao().iCodigoUsuario = 2;
    TF_GruposDeProdutos grupos;
    TF_Medidas medidas;
    struct Caso {
        TF_CadastroPadrao* form;
        const char* chave;
        int tecla;
        const char* texto;
    };
    // The key " 1 " shows that blanks around a code do not get it past the check. The double space
    // after "A medida" belongs to the expected text.
    const Caso casos[] = {
        { &grupos, "1", Qt::Key_F6, "O grupo de produtos de código \"1\" é default" },
        { &grupos, " 1 ", Qt::Key_F3, "O grupo de produtos de código \"1\" é default" },
        { &medidas, "UND", Qt::Key_F6, "A medida  \"UND\" é default" },
        { &medidas, "UND", Qt::Key_F3, "A medida  \"UND\" é default" },
    };
    for (const Caso& c : casos) {
        // Cleared for each case, so that the count of one below covers this key press alone.
        mensagens().limpar();
        c.form->definirTexto(QStringLiteral("C_Cod"), QString::fromLatin1(c.chave));
        mensagens().responder(RespOK);
        tecla(*c.form, c.tecla);
        // A fatal check, because the lines after it read the first entry of the list.
        ASSERT_EQ(mensagens().registros().size(), 1) << c.chave;
        EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(QString::fromUtf8(c.texto)));
        EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ATENÇÃO"));
        EXPECT_EQ(c.form->estado(), EstadoCadastro::Ocioso);
    }
    // Holds for all four cases together: had a right been asked for, user 2 would have caused a
    // prompt.
    EXPECT_TRUE(entradas().registros().isEmpty());
}

// A save the database refuses is rolled back whole: no row, no audit line, the new code empty again and
// the typing kept; the next save draws the code afresh.
TEST_F(Cadastros, GravacaoQueFalhaNaoDeixaAuditoriaNemCodigo)
{
    // The exception is created before the trigger that names it. The trigger refuses only the name
    // RECUSADO, so the same form can save under another name later.
    executarSql({ "create exception RECUSA_TESTE 'recusado pelo teste'",
        "create trigger GR_PROD_RECUSA for GR_PROD before insert as begin if (new.NOME = 'RECUSADO') then "
        "exception RECUSA_TESTE; end" });
    TF_GruposDeProdutos form;
    tecla(form, Qt::Key_F4);
    digitar(form, "C_Nome", "RECUSADO");
    mensagens().responder(RespOK);
    tecla(form, Qt::Key_F12);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().registros()[0].texto.endsWith(QStringLiteral("|A Transação será cancelada")));
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ERRO GRAVAR GRUPO DE PRODUTOS"));
    EXPECT_EQ(form.estado(), EstadoCadastro::Editando);
    EXPECT_TRUE(form.texto(QStringLiteral("C_Cod")).isEmpty());
    EXPECT_EQ(form.texto(QStringLiteral("C_Nome")), QStringLiteral("RECUSADO"));
    EXPECT_TRUE(auditoria().isEmpty());
    // Only the group the database starts with is left.
    EXPECT_EQ(valor("select count(*) from GR_PROD"), QStringLiteral("1"));

    // The form is still editing a new record, so this F12 is an insert again. It gets code 2, and
    // the audit holds this one line, with nothing from the refused try.
    digitar(form, "C_Nome", "ACEITO");
    tecla(form, Qt::Key_F12);
    EXPECT_EQ(form.texto(QStringLiteral("C_Cod")), QStringLiteral("2"));
    EXPECT_EQ(auditoria(), QStringLiteral("INCLUIU GRUPO DE PRODUTO / ACEITO - 2 (AUTORIZADOR=0)"));
}

// Two workstations save a new group at the same moment: the one whose key was taken meanwhile waits for
// the other's commit and takes the next key instead of failing.
TEST_F(Cadastros, DuasEstacoesAoMesmoTempoRecebemCodigosDistintos)
{
    std::atomic<int> passo { 0 }; // 1: the other station inserted key 2; 2: it committed
    QString erroOutra;
    const QString arquivo = caminhoBanco();
    std::thread outra([&] {
        {
            // Qt lets a connection be used only in the thread that created it, so both are opened,
            // used and closed in here. The second one watches while the first keeps its
            // transaction open.
            QSqlDatabase db = adicionarConexaoBanco(QStringLiteral("OUTRA_ESTACAO"));
            db.setDatabaseName(arquivo);
            db.setUserName(QStringLiteral("SYSDBA"));
            QSqlDatabase vigia = adicionarConexaoBanco(QStringLiteral("VIGIA"));
            vigia.setDatabaseName(arquivo);
            vigia.setUserName(QStringLiteral("SYSDBA"));
            if (!db.open() || !vigia.open()) {
                erroOutra = db.lastError().text() + vigia.lastError().text();
                // Set on failure too, since the main thread would otherwise wait forever for the
                // first step.
                passo = 2;
            } else {
                // Key 2 is inserted but not committed, so another insert of the same key has to
                // wait for this transaction to end.
                db.transaction();
                QSqlQuery(db).exec(QStringLiteral("insert into GR_PROD (CODIGO, NOME) values (2, 'DA OUTRA')"));
                passo = 1;
                // Commit only once this station's insert waits on the same key.
                for (int i = 0; i < 1000; ++i) {
                    // Firebird keeps its monitoring tables fixed within a transaction, so each
                    // look needs a new one. The query leaves out its own connection, because its
                    // text contains the very words it searches for. After 1000 rounds of 10 ms,
                    // about ten seconds, the commit comes anyway and the test cannot hang.
                    vigia.transaction();
                    QSqlQuery q(vigia);
                    q.exec(QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE <> 0 and "
                                          "MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SQL_TEXT containing "
                                          "'Insert Into GR_PROD('"));
                    const bool esperando = q.next() && q.value(0).toInt() > 0;
                    q.finish();
                    vigia.commit();
                    if (esperando)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                db.commit();
                passo = 2;
            }
            db.close();
            vigia.close();
        }
        // The connections are removed only after the inner block has destroyed the handles and
        // queries that used them, as Qt requires.
        QSqlDatabase::removeDatabase(QStringLiteral("OUTRA_ESTACAO"));
        QSqlDatabase::removeDatabase(QStringLiteral("VIGIA"));
    });
    while (passo == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    RegistroCadastro r { { QStringLiteral("CODIGO"), QString() }, { QStringLiteral("NOME"), QStringLiteral("DESTA") } };
    // The key is left empty in r and is written back there by the save. A non-fatal check is used
    // so that join() is always reached: destroying a thread that is still joinable would end the
    // whole program.
    EXPECT_NO_THROW(Grava_Cadastro(Cadastro_GruposDeProdutos(), r, true));
    outra.join();
    // Read only after join(), which makes the other thread's write to the string visible here.
    ASSERT_TRUE(erroOutra.isEmpty()) << erroOutra.toStdString();
    EXPECT_EQ(r.value(QStringLiteral("CODIGO")), QStringLiteral("3"));
    EXPECT_EQ(valor("select list(CODIGO || '=' || NOME, ',') from (select CODIGO, NOME from GR_PROD order by CODIGO)"),
        QStringLiteral("1=DIVERSOS,2=DA OUTRA,3=DESTA"));
}

// The checks of the units and commission groups, and the discounts a new product group brings.
TEST_F(Cadastros, RegrasProprias)
{
    // Switches on the discounts per customer and group, then adds one customer for each customer
    // group, numbered from 900 plus the group's code.
    executarSql({ "update CONFIG set CONTEUDO = 'S' where SECAO_CAMPO = 'PEDIDO-DESCONTOCLIENTEPORGRUPO'",
        "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, NOME) select 900 + CODIGO, 1, CODIGO, 'X' from "
        "GR_CLI" });
    // Counted from the table after the insert, so customers that were already there are included.
    const int clientes = valor("select count(*) from CLIENTES").toInt();

    TF_GruposDeProdutos grupos;
    tecla(grupos, Qt::Key_F4);
    digitar(grupos, "C_Nome", "BEBIDAS");
    mensagens().responder(RespOK);
    tecla(grupos, Qt::Key_F12);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("DESCONTO - GRUPO DE PRODUTO")));
    // The new group 2 brings one discount row of zero percent for each customer.
    EXPECT_EQ(
        valor("select count(*) from DESCONTOS_GR_PR where CODIGO_GRUPO = 2 and DESCONTO_PERC = 0").toInt(), clientes);
    // Deleting it asks about the discounts: Não leaves both, Sim deletes both.
    mensagens().responder({ RespSim, RespNao });
    // The first answer confirms the deletion and the second is about the discounts. The group
    // survives the refusal, so the next F3 can delete it from the same screen.
    tecla(grupos, Qt::Key_F3);
    EXPECT_EQ(valor("select count(*) from GR_PROD where CODIGO = 2"), QStringLiteral("1"));
    mensagens().responder({ RespSim, RespSim });
    tecla(grupos, Qt::Key_F3);
    EXPECT_EQ(valor("select count(*) from GR_PROD where CODIGO = 2"), QStringLiteral("0"));
    EXPECT_EQ(valor("select count(*) from DESCONTOS_GR_PR"), QStringLiteral("0"));

    TF_Medidas medidas;
    tecla(medidas, Qt::Key_F4);
    digitar(medidas, "C_Cod", "KG");
    digitar(medidas, "C_Nome", "QUILO");
    mensagens().responder(RespOK);
    tecla(medidas, Qt::Key_F12);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A medida abreviada foi duplicada")));
    // The refused unit is still being edited, so F7 has to end that before the deletion is tried.
    EXPECT_EQ(medidas.estado(), EstadoCadastro::Editando);
    tecla(medidas, Qt::Key_F7);
    // UN is used by a product, so after the confirmation a second message, answered with OK,
    // refuses the deletion.
    medidas.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("UN"));
    mensagens().responder({ RespSim, RespOK });
    tecla(medidas, Qt::Key_F3);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não poderá ser excluída pois está relacionada com o produto")));
    EXPECT_EQ(valor("select count(*) from MEDIDAS where MEDIDA = 'UN'"), QStringLiteral("1"));

    TF_GrupoDeComissao comissao;
    tecla(comissao, Qt::Key_F4);
    digitar(comissao, "C_Descricao", "Vendas");
    digitar(comissao, "C_Comissao", "2,5");
    tecla(comissao, Qt::Key_F12);
    // The rate is typed with a decimal comma and stored as the number 2.5.
    EXPECT_EQ(valor("select COMISSAO from GR_COMISSAO where CODIGO = 2"), QStringLiteral("2.5"));
    tecla(comissao, Qt::Key_F4);
    digitar(comissao, "C_Descricao", "Outra");
    // "2,50" differs from the stored "2,5" as text but not in value, so the refusal shows that
    // rates are compared as numbers.
    digitar(comissao, "C_Comissao", "2,50");
    mensagens().responder(RespOK);
    tecla(comissao, Qt::Key_F12);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Comissão já existe no cadastro.")));
}

} // namespace
} // namespace pellurix
