/*
 * Checks the register of NCM codes at three levels: the functions that build the tree text and
 * decide when a typed text starts a search, the form driven by key presses, and the write
 * functions called directly. The fixture puts three nested codes in the test database, and the
 * tests read results back with Consulta_Valor_SQL or Descricao_NCM. Dialogs are answered from a
 * queue, so each answer has to be queued before the key that raises its dialog. The last test also
 * reads the transaction log from disk.
 */
#include "registry/products/NCM.h"

#include "registry/products/forms/TF_NCM.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace pellurix {
namespace {

class NCM : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this test the
        // inserts would still run against a database that was not prepared.
        if (HasFatalFailure())
            return;
        // Each code is the beginning of the next one, 8471, 847130 and 84713012, which gives the
        // tree test one row per level.
        executarSql({ "insert into NCM (COD_NCM, SEQUENCIA, DESCRICAO) values ('8471', 1, 'MAQUINAS')",
            "insert into NCM (COD_NCM, SEQUENCIA, DESCRICAO) values ('847130', 2, 'PORTATEIS')",
            "insert into NCM (COD_NCM, SEQUENCIA, DESCRICAO) values ('84713012', 3, 'NOTEBOOKS')" });
    }
    // Hands the key straight to the form's preview handler, so no window needs focus and no event
    // loop has to run; the effect can be checked as soon as the call returns.
    static void tecla(FormularioBase& form, int codigo)
    {
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
        form.previsualizarTecla(&e);
    }
};

TEST_F(NCM, ArvoreEBusca)
{
    // Only the last code and its description are passed in; the descriptions MAQUINAS and
    // PORTATEIS have to come from the rows of the shorter codes 8471 and 847130.
    EXPECT_EQ(Arvore_NCM(QStringLiteral("84713012"), QStringLiteral("NOTEBOOKS")),
        QStringLiteral("Seção / Capitulo\n...\n\n\n>CAPITULO.........: \"8471\"\nMAQUINAS\n\n>>>SUB CAPITULO B : "
                       "\"847130\"\nPORTATEIS\n\n>>>>>NCM .........: \"84713012\"\nNOTEBOOKS"));
    // The field valor counts only where busca is true; the other rows leave it empty and it is not
    // compared.
    struct Caso {
        const char* texto;
        int campo;
        bool busca;
        const char* valor;
    };
    // The same text gives different results by field: "84" searches in field 0 as a code, but in
    // field 1 it is a description of 2 characters and is too short. "CAFE" has 4 letters, so it
    // searches and is wrapped as "%CAFE%", while a code is passed without wildcards.
    const Caso casos[] = {
        { "84", 0, true, "84" }, // Dinâmico: codes from 2 digits
        { "8", 0, false, "" }, { "8", 2, true, "8" }, // Código NCM: at once
        { "CAF", 0, false, "" }, { "CAFE", 0, true, "%CAFE%" },
        { "84", 1, false, "" }, // Descrição: more than 3 characters
    };
    for (const Caso& c : casos) {
        const PassoBusca passo = Passo_Busca_NCM(QString::fromUtf8(c.texto), c.campo, 0, false);
        EXPECT_EQ(passo.tipo == PassoBusca::Consultar, c.busca) << c.texto;
        if (c.busca) {
            EXPECT_EQ(passo.valores.value(0).toString(), QString::fromUtf8(c.valor)) << c.texto;
        }
    }
}

// A section is saved only after its question; the description loses accents and quotes; the generic
// code is neither changed nor deleted.
TEST_F(NCM, Registro)
{
    TF_NCM form;
    mensagens().responder(RespSim); // the responsibility term
    tecla(form, Qt::Key_F4);
    form.definirTexto(QStringLiteral("C_NCM"), QStringLiteral("090111"));
    form.definirTexto(QStringLiteral("M_Descricao"), QStringLiteral("CAFÉ D'ÁGUA"));
    // Answering no must leave the table without the row and the form still in edit, because the
    // next F12 saves the same texts without typing them again.
    mensagens().responder(RespNao);
    tecla(form, Qt::Key_F12);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from NCM where COD_NCM = '090111'")).toInt(), 0);
    mensagens().responder(RespSim);
    tecla(form, Qt::Key_F12);
    // É becomes E, Á becomes A and the quote becomes a space, so "D'ÁGUA" is stored as "D AGUA".
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select DESCRICAO from NCM where COD_NCM = '090111'")).toString(),
        QStringLiteral("CAFE D AGUA"));
    EXPECT_EQ(form.operacao(), QStringLiteral("CONSULTANDO"));
    EXPECT_EQ(form.estado(), EstadoCadastro::Navegando);

    form.definirTexto(QStringLiteral("C_NCM"), kNcmGenerico);
    mensagens().responder({ RespOK, RespOK });
    tecla(form, Qt::Key_F6);
    tecla(form, Qt::Key_F3);
    // Five dialogs in all: the term, the question asked at each of the two F12 presses, and the
    // two refusals for the generic code. A further question before a refusal would change this
    // count.
    EXPECT_EQ(mensagens().registros().size(), 5);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não é possível alterar o NCM genérico")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não é possível excluir o NCM genérico")));
}

// An NCM another workstation registered after this one's checks: the register's insert is refused in words, the
// product form's registration goes on with the row there; neither writes it twice.
TEST_F(NCM, RegistradoPorOutraEstacaoDepoisDaChecagem)
{
    // Three outcomes are told apart: no exception means the existing row was accepted silently,
    // ErroBanco means the raw database text reached the user, and only an Erro that speaks of
    // "Duplicidade" passes. ErroBanco is caught first so that it is not judged by the last
    // handler.
    try {
        Grava_NCM(QStringLiteral("84713012"), QStringLiteral("OUTROS NOTEBOOKS"), true);
        ADD_FAILURE() << "gravado sobre o NCM que outra estação cadastrou";
    } catch (const ErroBanco& e) {
        ADD_FAILURE() << "texto do banco: " << textoDoErro(e).toStdString();
    } catch (const Erro& e) {
        EXPECT_TRUE(textoDoErro(e).contains(QStringLiteral("Duplicidade"))) << textoDoErro(e).toStdString();
    }
    // Here the existing row is no error: the call must return normally and leave the stored
    // NOTEBOOKS alone, not replace it with the description it was given.
    Cadastra_NCM_Pelo_Produto(QStringLiteral("84713012"), QStringLiteral("outros notebooks"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from NCM where COD_NCM = '84713012'")).toInt(), 1);
    EXPECT_EQ(Descricao_NCM(QStringLiteral("84713012")), QStringLiteral("NOTEBOOKS"));
}

// The product form registers a missing NCM in a unit of work whose log names the product form.
TEST_F(NCM, CadastroAutomaticoPeloProdutoNoLogDeTransacoes)
{
    // The option has to be on before the call, since the log file checked below comes from that
    // call's transaction.
    opcoesTransacao().bSalvarLogsTransacoes = true;
    Cadastra_NCM_Pelo_Produto(QStringLiteral("84729010"), QStringLiteral(" grampeadores "));
    // The description arrives in lower case with spaces around it and is stored trimmed and in
    // capitals.
    EXPECT_EQ(Descricao_NCM(QStringLiteral("84729010")), QStringLiteral("GRAMPEADORES"));
    const QString pastaLogs = pasta(QStringLiteral("LogPellu/Transacoes"));
    const QStringList arquivos = QDir(pastaLogs).entryList(QDir::Files);
    // Exactly one file is required, which also makes the first() below valid.
    ASSERT_EQ(arquivos.size(), 1);
    QFile log(pastaLogs + QLatin1Char('/') + arquivos.first());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(linhas.contains(QStringLiteral("criou uma transacao | CADASTRANDO NCM: 84729010 NA TELA DE CADASTRO "
                                               "DE PRODUTOS")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Deu Commit , CADASTROU NCM: 84729010 PELA TELA DE CADASTRO DE "
                                               "PRODUTOS")));
}

} // namespace
} // namespace pellurix
