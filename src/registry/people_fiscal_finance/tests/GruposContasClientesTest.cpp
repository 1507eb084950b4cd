/*
 * Drives five small code-and-name registers through simulated keys against a test database, then
 * checks the form, the message boxes and the stored rows. F4 opens a new record, F12 saves, F6
 * edits, F3 deletes and F7 cancels. Answers to boxes are queued before the key that raises them,
 * because the key is handled inside the call. The first test runs one scenario over a table of
 * cases; the second covers the price group that a client group needs.
 */
#include "registry/people_fiscal_finance/GruposContasClientes.h"

#include "registry/people_fiscal_finance/forms/TF_GruposContasClientes.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

namespace pellurix {
namespace {

class GruposContasClientes : public BancoTeste {
protected:
    static void tecla(FormularioBase& form, int codigo)
    {
        // The event can live on the stack because previsualizarTecla is called directly; an event
        // posted to the Qt queue would have to be on the heap.
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
        form.previsualizarTecla(&e);
    }
    static QString valor(const QString& sql) { return Consulta_Valor_SQL(sql).toString(); }
    static QString u(const char* texto) { return QString::fromUtf8(texto); }
};

// The five registers (row 1 stored, as a new database has it): a blank name refused or taken as the member says, a save
// the database refuses leaving the code empty, code 1 then protected, Cancelar bringing the stored name back, the audit
// words and the rights.
TEST_F(GruposContasClientes, CincoCadastrosDeCodigoENome)
{
    struct Caso {
        // A factory rather than a ready form, so that the form is built inside the loop, after its
        // table has been reset. The caller owns the pointer it returns.
        std::function<TF_CadastroPadrao*()> criar;
        const char* tabela;
        const char* codigo; // the key's control
        const char* direitos;
        // True for GR_CTA and SUBG_CTA, where three blanks are saved as the name; the other three
        // registers stop at a message.
        bool nomeEmBrancoAceito;
        const char* nomeVazio; // start of the text
        const char* tituloNomeVazio;
        const char* tituloGravar;
        const char* padrao; // start of the protected-row box
        const char* entidade;
    };
    const Caso casos[] = {
        { [] { return new TF_GruposDeClientes; }, "GR_CLI", "C_Cod", "GRCLI", false,
            "O nome do grupo de clientes deve ser preenchido. |Digite um nome.", "ERRO NOME DO GRUPO",
            "ERRO GRAVAR GRUPO DE CLIENTE", "O grupo de cliente", "GRUPO DE CLIENTE" },
        { [] { return new TF_GruposDeContasCaixa; }, "GR_CTA", "C_Cod", "GCT", true, nullptr, nullptr,
            "ERRO AO GRAVAR GRUPO DE CONTAS", "O grupo de contas de código \"1\" é default", "GRUPO DE CONTAS" },
        { [] { return new TF_SubGruposDeContasCaixa; }, "SUBG_CTA", "C_Cod", "SGCT", true, nullptr, nullptr,
            "ERRO AO GRAVAR SUB-GRUPO DE CONTAS", "O sub-grupo de contas de código \"1\" é default",
            "SUB-GRUPO CONTA" },
        { [] { return new TF_GruposDeSGdeContasCaixa; }, "GR_SG_CT", "C_Cod", "GSGCT", false,
            "O nome do sub grupo de contas deve ser preenchido", "ERRO NOME DO SUB-GRUPO",
            "ERRO AO GRAVAR GRUPO DO SUB-GRUPO DE CONTAS", "O grupo de sub-grupo de contas de código \"1\" é default",
            "GRUPO DO SUB-GRUPO DE CONTAS" },
        { [] { return new TF_CentroDeCustos; }, "CCUSTOS", "C_Codigo", "CCUS", false,
            "O nome do centro de custo deve ser preenchido. |Digite um nome.", "ERRO NOME CENTRO DE CUSTO",
            "ERRO GRAVAR CENTRO DE CUSTOS", "O centro de custo de código \"1\" é default", "CENTRO DE CUSTOS" },
    };
    // The exception is created once, before the loop, because the trigger of each table names it
    // and could not be created without it.
    executarSql({ "create exception RECUSA_TESTE 'recusado pelo teste'" });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString codigo = QString::fromLatin1(c.codigo);
        // Both %1 marks take the table name, so GR_CLI gets the trigger GR_CLI_RECUSA. It raises
        // the exception for the name RECUSADO alone, which lets the later inserts of ALFA and BETA
        // pass with the trigger still in place.
        const QByteArray gatilho = QStringLiteral("create trigger %1_RECUSA for %1 before insert as begin if "
                                                  "(new.NOME = 'RECUSADO') then exception RECUSA_TESTE; end")
                                       .arg(tabela)
                                       .toUtf8();
        // Row 1 is kept, so the next code the register hands out is 2.
        const QByteArray limpar = QStringLiteral("delete from %1 where CODIGO > 1").arg(tabela).toUtf8();
        // AUDITOR is shared by the five registers; emptying it here leaves the final check with
        // the rows of this pass alone. The byte arrays are named variables so that their pointers
        // stay valid during the call.
        executarSql({ limpar.constData(), gatilho.constData(), "delete from AUDITOR" });
        std::unique_ptr<TF_CadastroPadrao> form(c.criar());
        EXPECT_EQ(Direito_Comando(form->definicao(), ComandoCadastro::Novo), QString::fromLatin1(c.direitos) + "_NOVO");
        EXPECT_EQ(
            Direito_Comando(form->definicao(), ComandoCadastro::Excluir), QString::fromLatin1(c.direitos) + "_EXC");
        // GR_CLI also needs a price group. Without one the save would stop at that check and not
        // reach the trigger.
        const bool grupoCliente = tabela == QLatin1String("GR_CLI");

        tecla(*form, Qt::Key_F4);
        if (grupoCliente)
            form->definirTexto(QStringLiteral("C_Grupo"), QStringLiteral("1"));
        form->definirTexto(QStringLiteral("C_Nome"), QStringLiteral("RECUSADO"));
        mensagens().limpar();
        mensagens().responder(RespOK);
        tecla(*form, Qt::Key_F12);
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros()[0].titulo, u(c.tituloGravar));
        // The insert failed, so no code may stay on screen; the record is still new and a later
        // F12 inserts it.
        EXPECT_TRUE(form->texto(codigo).isEmpty());
        EXPECT_EQ(form->estado(), EstadoCadastro::Editando);

        form->definirTexto(QStringLiteral("C_Nome"), QStringLiteral("   "));
        mensagens().limpar();
        if (!c.nomeEmBrancoAceito) {
            mensagens().responder(RespOK);
            tecla(*form, Qt::Key_F12);
            ASSERT_EQ(mensagens().registros().size(), 1);
            EXPECT_EQ(mensagens().registros()[0].texto, u(c.nomeVazio));
            EXPECT_EQ(mensagens().registros()[0].titulo, u(c.tituloNomeVazio));
            EXPECT_EQ(form->estado(), EstadoCadastro::Editando);
            form->definirTexto(QStringLiteral("C_Nome"), QStringLiteral("ALFA"));
            mensagens().limpar();
        }
        tecla(*form, Qt::Key_F12);
        // The list was cleared before this save, so whatever is in it came from a save that should
        // pass without a box.
        for (const auto& m : mensagens().registros())
            ADD_FAILURE() << m.texto.toStdString();
        // Row 1 plus one: the refused insert left no row and used up no code.
        EXPECT_EQ(form->texto(codigo), QStringLiteral("2"));
        EXPECT_EQ(form->estado(), EstadoCadastro::Navegando);

        // Row 1, the system's own, is refused by Alterar and Excluir.
        form->definirTexto(codigo, QStringLiteral("1"));
        for (const int t : { Qt::Key_F6, Qt::Key_F3 }) {
            // Cleared on both turns so that the size of 1 counts the box of this key and not the
            // one before.
            mensagens().limpar();
            mensagens().responder(RespOK);
            tecla(*form, t);
            ASSERT_EQ(mensagens().registros().size(), 1);
            EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(u(c.padrao)))
                << mensagens().registros()[0].texto.toStdString();
            EXPECT_EQ(mensagens().registros()[0].titulo, u("ATENÇÃO"));
        }

        tecla(*form, Qt::Key_F4);
        if (grupoCliente)
            form->definirTexto(QStringLiteral("C_Grupo"), QStringLiteral("1"));
        form->definirTexto(QStringLiteral("C_Nome"), QStringLiteral("BETA"));
        tecla(*form, Qt::Key_F12);
        EXPECT_EQ(form->texto(codigo), QStringLiteral("3"));
        tecla(*form, Qt::Key_F6);
        form->definirTexto(QStringLiteral("C_Nome"), QStringLiteral("GAMA"));
        tecla(*form, Qt::Key_F7);
        EXPECT_EQ(form->texto(QStringLiteral("C_Nome")), QStringLiteral("BETA"));
        EXPECT_EQ(form->estado(), EstadoCadastro::Navegando);

        const QString primeiro = c.nomeEmBrancoAceito ? QStringLiteral("   ") : QStringLiteral("ALFA");
        const QString entidade = u(c.entidade);
        // The inner select sorts by CODIGO before list joins the rows. For GR_CLI the first part
        // reads "INCLUIU GRUPO DE CLIENTE / ALFA - 2 (AUTORIZADOR=0)". There are two parts in all:
        // the refused saves, the blocked F6 and F3 and the cancelled edit must leave no audit row.
        EXPECT_EQ(valor(QStringLiteral("select list(HISTORICO, '|') from (select HISTORICO from AUDITOR order by "
                                       "CODIGO)"))
                      .toStdString(),
            QStringLiteral("INCLUIU %1 / %2 - 2 (AUTORIZADOR=0)|INCLUIU %1 / BETA - 3 (AUTORIZADOR=0)")
                .arg(entidade, primeiro)
                .toStdString());
    }
}

// The client group needs a price group; Enter in its code shows the price group's name, and Cancelar
// shows it again.
TEST_F(GruposContasClientes, GrupoDeClientesPedeGrupoDePreco)
{
    TF_GruposDeClientes form;
    tecla(form, Qt::Key_F4);
    form.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("ATACADO"));
    mensagens().responder(RespOK);
    tecla(form, Qt::Key_F12);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].texto, u("O nome do grupo de preço deve ser preenchido. |Digite um nome."));
    EXPECT_EQ(form.estado(), EstadoCadastro::Editando);

    form.definirTexto(QStringLiteral("C_Grupo"), QStringLiteral("1"));
    // Stands for Enter in the code field: the handler is called directly and looks up the name for
    // the code just set.
    form.C_GrupoKeyDown();
    const QString nomePreco = valor(QStringLiteral("select NOME from GR_PRECO where CODIGO = 1"));
    EXPECT_EQ(form.C_NomeGrupo->text(), nomePreco);
    tecla(form, Qt::Key_F12);
    EXPECT_EQ(valor(QStringLiteral("select GRUPO_DE_PRECO || ' ' || NOME from GR_CLI where CODIGO = 2")),
        QStringLiteral("1 ATACADO"));
    tecla(form, Qt::Key_F6);
    // An empty code must clear the name too, or the old price group would seem to be still chosen.
    form.definirTexto(QStringLiteral("C_Grupo"), QString());
    form.C_GrupoKeyDown();
    EXPECT_TRUE(form.C_NomeGrupo->text().isEmpty());
    tecla(form, Qt::Key_F7);
    EXPECT_EQ(form.texto(QStringLiteral("C_Grupo")), QStringLiteral("1"));
    EXPECT_EQ(form.C_NomeGrupo->text(), nomePreco);
}

} // namespace
} // namespace pellurix
