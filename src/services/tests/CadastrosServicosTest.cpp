/*
 * Drives the registers of services, service groups and order states by key presses and checks the
 * form's state, the messages shown and the rows and audit lines stored. Answers to messages and
 * password prompts are queued before the key that raises them, since the form asks while the key
 * is still being handled. F4 starts a new record, F6 alters, F3 deletes, F12 saves and F7 cancels,
 * which also shows the stored record of the code typed. The last tests cover the tax lists of a
 * service and the opening of the registers from the menu.
 */
#include "services/CadastrosServicos.h"

#include "services/forms/TF_CadastrosServicos.h"
#include "services/forms/TF_Servicos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace pellurix {
namespace {

// Users: 1 principal (password "TEC"), 2 "ANA" without any right of the registers.
class CadastrosOficina : public BancoTeste {
protected:
    // A fatal failure inside the base SetUp only returns from that function, so it is checked here
    // before anything is written to a database that may not be ready.
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA', 1, 'N')" });
        definirSenhas({ { 1, "TEC" }, { 2, "ANA" } });
    }

    // Hands the key straight to the form's own handler, so the tests need neither a visible window
    // nor the keyboard focus.
    static void tecla(FormularioBase& form, int codigo)
    {
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
        form.previsualizarTecla(&e);
    }
    // Returns the query's single value as text; a null column comes back as an empty string.
    static QString oficinaValor(const QString& sql, const QVariantList& valores = {})
    {
        return Consulta_Valor_SQL(sql, valores).toString();
    }
    // The NFS-e lists of the installation's "Dados" folder, small.
    void escreverListas()
    {
        QDir().mkpath(pasta(QStringLiteral("Dados")));
        // ASSERT_TRUE leaves only this lambda, so a file that cannot be opened fails the test but
        // does not stop the next ones from being written. The QFile closes when the lambda ends,
        // before a form reads the list.
        const auto escrever = [&](const char* nome, const char* conteudo) {
            QFile f(pasta(QStringLiteral("Dados/")) + QString::fromLatin1(nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        };
        // Six lines: two group headings, three items and one line that is a bare number without a
        // description. The CNAE test counts on that number.
        escrever("ServicosLC116.txt",
            "01          Servicos de informatica.\n01.01       Analise de sistemas.\n"
            "14          Servicos relativos a bens de terceiros.\n14.01       Lubrificacao.\n"
            "14.02       Assistencia tecnica.\n9999\n");
        escrever("CNAE.txt",
            "6201-5/01 - Desenvolvimento de programas\n9511-8/00 - Reparacao de computadores\n"
            "0111-3/01 - Cultivo de arroz\n");
        escrever("NBS.txt", "1.0101.11.00 - Servicos de construcao\n");
    }
};

// Follows one service from an empty table to a protected record: the first code given is 1, and
// that same code is then refused for change and deletion. The name carries an apostrophe and a
// percent sign, which must reach the table and the audit line unchanged.
TEST_F(CadastrosOficina, ServicoNovoNaTabelaVaziaEDepoisProtegido)
{
    executarSql({ "delete from SERVICOS" });
    TF_Servicos form;
    tecla(form, Qt::Key_F4);
    ASSERT_EQ(form.estado(), EstadoCadastro::Editando);
    EXPECT_EQ(form.texto(QStringLiteral("C_Cod")), QStringLiteral("1"));
    EXPECT_EQ(form.texto(QStringLiteral("C_Grupo")), QStringLiteral("1"));
    EXPECT_EQ(form.C_NomeGrupo->text(), QStringLiteral("DIVERSOS"));
    form.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("TROCA D'ÓLEO 100%"));
    // Typed with the Brazilian separators; the query below expects it stored as 1234.50.
    form.definirTexto(QStringLiteral("C_Valor"), QStringLiteral("1.234,50"));
    mensagens().responder(RespOK);
    tecla(form, Qt::Key_F12);
    ASSERT_EQ(form.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CADASTRAR SERVIÇO"));
    // CODIGO_TRIBUTO was never typed: the 01 is what a new service gets by itself.
    EXPECT_EQ(oficinaValor(QStringLiteral("select DESCRICAO || '|' || VALOR || '|' || CODIGO_TRIBUTO from SERVICOS "
                                          "where CODIGO = 1")),
        QStringLiteral("TROCA D'ÓLEO 100%|1234.50|01"));
    // AUTORIZADOR is 0 because no other user's password was entered; in the group test below the
    // password of user 1 makes it 1.
    EXPECT_EQ(oficinaValor(QStringLiteral("select HISTORICO from AUDITOR")),
        QStringLiteral("INCLUIU SERVICO / TROCA D'ÓLEO 100% - 1 (AUTORIZADOR=0)"));

    // Service 1 is now the system's: neither altered nor deleted, even by a principal user.
    for (int chave : { Qt::Key_F6, Qt::Key_F3 }) {
        mensagens().responder(RespOK);
        tecla(form, chave);
        EXPECT_EQ(mensagens().registros().last().texto,
            QStringLiteral(
                "O serviço de código \"1\" é default (padrão) do sistema e não pode ser excluido / alterado"));
        EXPECT_EQ(form.estado(), EstadoCadastro::Navegando);
    }

    // A new service typed over another's code is told, and offered the next free one.
    tecla(form, Qt::Key_F4);
    EXPECT_EQ(form.texto(QStringLiteral("C_Cod")), QStringLiteral("2"));
    // Overwrites the proposed 2 with the code in use, so the save must find the clash, name the
    // service that holds it and put 2 back while the form stays in editing.
    form.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("1"));
    form.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("ALINHAMENTO"));
    mensagens().responder(RespOK);
    tecla(form, Qt::Key_F12);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("VALIDAÇÃO DE CÓDIGO"));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("TROCA D'ÓLEO 100%")));
    EXPECT_EQ(form.texto(QStringLiteral("C_Cod")), QStringLiteral("2"));
    EXPECT_EQ(form.estado(), EstadoCadastro::Editando);
}

// Runs three registers through the same refusal by their common base class. The order state
// appears twice because a name of blanks and an empty name are told under different titles.
TEST_F(CadastrosOficina, NomesEmBrancoRecusadosEmMaiusculasAte50)
{
    TF_Servicos servicos;
    TF_GrupoDeServicos grupos;
    TF_AndamentoOS andamentos;
    const struct {
        TF_CadastroPadrao* form;
        const char* nome;
        const char* titulo;
    } casos[] = {
        { &servicos, "   ", "ERRO NOME DO SERVIÇO" },
        { &grupos, "   ", "ERRO NOME DO GRUPO SERV." },
        { &andamentos, "   ", "ERRO NOME DO ANDAMENTO O.S." },
        { &andamentos, "", "ERRO NOME ANDAMENTO O.S." },
    };
    for (const auto& c : casos) {
        tecla(*c.form, Qt::Key_F4);
        c.form->definirTexto(QStringLiteral("C_Nome"), QString::fromLatin1(c.nome));
        mensagens().responder(RespOK);
        tecla(*c.form, Qt::Key_F12);
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(c.form->estado(), EstadoCadastro::Editando);
        EXPECT_EQ(qobject_cast<QLineEdit*>(c.form->controle(QStringLiteral("C_Nome")))->maxLength(), 50);
        // Cancels the refused record, so that the next case can start a new one on the same form.
        tecla(*c.form, Qt::Key_F7);
    }
    // A state needs its abbreviation too; names are stored upper case, quotes and "%" as typed.
    tecla(andamentos, Qt::Key_F4);
    andamentos.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("aguardando peça d'água 50%"));
    mensagens().responder(RespOK);
    tecla(andamentos, Qt::Key_F12);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO ABREVIATURA ANDAMENTO O.S."));
    andamentos.definirTexto(QStringLiteral("C_Abreviatura"), QStringLiteral("ag. peça"));
    tecla(andamentos, Qt::Key_F12);
    ASSERT_EQ(andamentos.estado(), EstadoCadastro::Navegando);
    // Code 1 is already taken by the state the database starts with, so the first new one gets 2.
    EXPECT_EQ(andamentos.texto(QStringLiteral("C_Codigo")), QStringLiteral("2"));
    // The name is bound as a parameter, so its apostrophe needs no escaping, and the search in
    // upper case proves how it was stored.
    EXPECT_EQ(oficinaValor(QStringLiteral("select CODIGO from ANDAMENTO_OS where NOME = ?"),
                  { QStringLiteral("AGUARDANDO PEÇA D'ÁGUA 50%") }),
        QStringLiteral("2"));
}

// State 1 may be altered after a confirmation but not deleted. Answering no leaves the form idle,
// answering yes opens the editing, and F7 ends that editing before the deletion is tried.
TEST_F(CadastrosOficina, AndamentoUmPerguntaAoAlterarENuncaEExcluido)
{
    TF_AndamentoOS form;
    form.definirTexto(QStringLiteral("C_Codigo"), QStringLiteral("1"));
    mensagens().responder(RespNao);
    tecla(form, Qt::Key_F6);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ALTERAR ANDAMENTO DE O.S."));
    EXPECT_EQ(form.estado(), EstadoCadastro::Ocioso);
    mensagens().responder(RespSim);
    tecla(form, Qt::Key_F6);
    EXPECT_EQ(form.estado(), EstadoCadastro::Editando);
    tecla(form, Qt::Key_F7);

    mensagens().responder(RespOK);
    tecla(form, Qt::Key_F3);
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O Andamento de O.S. \"1\" é default (padrão) do sistema e não pode ser excluido / alterado"));
    // The refusal must also leave the row in the table, not only show its message.
    EXPECT_EQ(oficinaValor(QStringLiteral("select count(*) from ANDAMENTO_OS where CODIGO = 1")), QStringLiteral("1"));

    TF_GrupoDeServicos grupos;
    grupos.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("1"));
    mensagens().responder(RespOK);
    tecla(grupos, Qt::Key_F3);
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral("O grupo de serviços de código \"1\"")));
}

// F12 on a record only shown rewrites it for a user who may alter it.
TEST_F(CadastrosOficina, F12NoRegistroMostradoPedeODireitoDeAlterar)
{
    executarSql({ "insert into GR_SERV (CODIGO, NOME) values (2, 'ELETRICA')" });
    // User 2 has no right over the registers, so saving has to ask for the password of someone who
    // has it.
    sessao().iCodigoUsuario = 2;
    TF_GrupoDeServicos form;
    form.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("2"));
    tecla(form, Qt::Key_F7); // Cancelar shows the stored group again
    ASSERT_EQ(form.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(form.texto(QStringLiteral("C_Nome")), QStringLiteral("ELETRICA"));
    // Giving up the password prompt must leave no trace in the audit table.
    entradas().cancelar();
    tecla(form, Qt::Key_F12);
    EXPECT_EQ(oficinaValor(QStringLiteral("select count(*) from AUDITOR")), QStringLiteral("0"));
    // This is the password of user 1, hence AUTORIZADOR=1 in the audit line.
    entradas().digitar(QStringLiteral("TEC"));
    tecla(form, Qt::Key_F12);
    EXPECT_EQ(oficinaValor(QStringLiteral("select HISTORICO from AUDITOR")),
        QStringLiteral("ALTEROU GRUPO DE SERVICO / ELETRICA - 2 (AUTORIZADOR=1)"));
}

// Covers how a CNAE narrows the list of service items and where the municipal tax code comes from.
// The three CNAEs of the list stand for the three cases: 6201-5/01 has one row in the table,
// 9511-8/00 has two and 0111-3/01 has none.
TEST_F(CadastrosOficina, CnaeEscolheOItemEOCodigoDeTributacao)
{
    escreverListas();
    // The table keeps the CNAE as bare digits, 6201501 for the list's 6201-5/01. Item 14.01 has no
    // municipal code on purpose, to reach the fallback to the branch's setting.
    executarSql({
        "insert into CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) values (6201501, '01.01', '01.01       "
        "Analise de sistemas.', '620150100')",
        "insert into CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) values (9511800, '14.01', '14.01       "
        "Lubrificacao.', null)",
        "insert into CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) values (9511800, '14.02', '14.02       "
        "Assistencia tecnica.', '951180002')",
    });
    TF_Servicos form;
    // Setting the index from code is followed by an explicit call of the handler, which does the
    // narrowing.
    const auto escolherCnae = [&](const char* cnae) {
        form.cbCNAE->setCurrentIndex(form.cbCNAE->findText(QString::fromLatin1(cnae), Qt::MatchStartsWith));
        form.cbCNAESelect();
    };
    tecla(form, Qt::Key_F4);
    const int todos = form.cbRamoServico->count();
    EXPECT_EQ(todos, 6);

    escolherCnae("6201-5/01"); // one item: chosen, with its municipal code, silently
    EXPECT_EQ(form.cbRamoServico->count(), 1);
    EXPECT_TRUE(form.cbRamoServico->currentText().startsWith(QStringLiteral("01.01 ")));
    EXPECT_EQ(form.texto(QStringLiteral("edCodTribMun")), QStringLiteral("620150100"));

    mensagens().responder(RespOK);
    escolherCnae("9511-8/00"); // several, none preset: the user is asked to choose
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Selecione o Código do Serviço abaixo."));
    EXPECT_EQ(form.cbRamoServico->count(), 2);
    // Index 1 is item 14.02, whose own code is in the table; index 0 below is 14.01, which has
    // none.
    form.cbRamoServico->setCurrentIndex(1);
    form.cbRamoServicoSelect();
    EXPECT_EQ(form.texto(QStringLiteral("edCodTribMun")), QStringLiteral("951180002"));
    form.cbRamoServico->setCurrentIndex(0);
    form.cbRamoServicoSelect();
    EXPECT_EQ(form.texto(QStringLiteral("edCodTribMun")), QString()) << "no code and no branch default";
    ASSERT_TRUE(ConfigGrava(QStringLiteral("NFSE_COD_TRIB_MUN"), QStringLiteral("0107"), QStringLiteral("N")));
    // The selection is run again because the setting is read when an item is selected: the same
    // item that gave an empty code now gives the branch's 0107.
    form.cbRamoServicoSelect();
    EXPECT_EQ(form.texto(QStringLiteral("edCodTribMun")), QStringLiteral("0107"));

    // The branch's preset item is chosen when the CNAE allows it.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-RAMO_SERVICO"), QStringLiteral("14.02"), QStringLiteral("N")));
    escolherCnae("9511-8/00");
    EXPECT_TRUE(form.cbRamoServico->currentText().startsWith(QStringLiteral("14.02 ")));

    mensagens().responder(RespOK);
    escolherCnae("0111-3/01"); // unknown to the table: every item again
    EXPECT_EQ(form.cbRamoServico->count(), todos);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Selecione o Código do Serviço")));

    // Saved as codes and shown again from them.
    escolherCnae("9511-8/00");
    // The NBS file has a single line and it is found at index 1, so index 0 is not a code.
    form.cbNBS->setCurrentIndex(1);
    form.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("REPARO"));
    mensagens().responder(RespOK);
    tecla(form, Qt::Key_F12);
    const QString codigo = form.texto(QStringLiteral("C_Cod"));
    // With the branch's code set, the service is saved with 0107, although the table gives item
    // 14.02 the code 951180002.
    EXPECT_EQ(oficinaValor(QStringLiteral("select CNAE || '|' || ITEM_SERV || '|' || NBS || '|' || COD_TRIB_MUN from "
                                          "SERVICOS where CODIGO = ?"),
                  { codigo.toInt() }),
        QStringLiteral("9511-8/00|14.02|1.0101.11.00|0107"));
    // Emptied first, so that what the combos show after F7 can only come from the stored codes.
    // The item list must be narrowed to two again as well.
    form.LimpaCampos();
    form.definirTexto(QStringLiteral("C_Cod"), codigo);
    tecla(form, Qt::Key_F7);
    EXPECT_TRUE(form.cbCNAE->currentText().startsWith(QStringLiteral("9511-8/00 ")));
    EXPECT_TRUE(form.cbRamoServico->currentText().startsWith(QStringLiteral("14.02 ")));
    EXPECT_EQ(form.cbRamoServico->count(), 2);
}

// Collects what registrarTelasServicos offers to the menu, in order, and keeps the opener of one
// screen to prove that calling it shows a window.
TEST_F(CadastrosOficina, RegistrosAbremPeloMenu)
{
    QStringList alvos;
    std::function<void()> abrirServicos;
    registrarTelasServicos([&](const QString& alvo, std::function<void()> abrir) {
        alvos << alvo;
        if (alvo == QLatin1String("TF_Servicos"))
            abrirServicos = std::move(abrir);
    });
    EXPECT_EQ(alvos, (QStringList { "TF_Servicos", "TF_GrupoDeServicos", "TF_AndamentoOS", "TF_VenOS2" }));
    ASSERT_TRUE(abrirServicos);
    abrirServicos();
    const auto abertos = QApplication::topLevelWidgets();
    const bool aberto = std::any_of(
        abertos.begin(), abertos.end(), [](QWidget* w) { return qobject_cast<TF_Servicos*>(w) && w->isVisible(); });
    EXPECT_TRUE(aberto);
    // The opened window belongs to no variable of the test, so it is found among the top-level
    // widgets and closed here.
    for (QWidget* w : abertos) {
        if (qobject_cast<TF_Servicos*>(w))
            w->close();
    }
}

} // namespace
} // namespace pellurix
