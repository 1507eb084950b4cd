/*
 * Drives the register of boleto instruction texts through its own buttons and fields, and checks
 * the outcome in three places: the controls, the rows of INSTRUCAO_BCO and the lines of AUDITOR.
 * Answers to message boxes are queued before the click that raises them, because the handler goes
 * through the box before it returns; the boxes shown are read back afterwards, the latest one
 * last. Windows are closed through the fixture's helper, which also checks that they free
 * themselves. Rights are tested by putting a function of the test in place of the authorisation
 * dialog.
 */
#include "finance/receivables_payables/boletos/forms/TF_Instrucoes_Boleta.h"
#include "shared/consultas/ConsultasRoteirizadas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/Dialogos.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace pellurix {
namespace {

class TelaInstrucoesBoleta : public BancoTeste {
protected:
    // The register as the menu opens it: freed by its own close.
    QPointer<TF_Instrucoes_Boleta> abrirInstrucoes()
    {
        // Nothing here owns the window. The QPointer only watches it and turns null when the
        // window is destroyed, which is how fecharInstrucoes tells that the close freed it.
        QPointer<TF_Instrucoes_Boleta> tela = new TF_Instrucoes_Boleta;
        tela->show();
        return tela;
    }
    // Call it only once Gravar, Cancelar or Excluir has ended any editing: with a text still being
    // typed the close is refused and the window stays alive.
    static void fecharInstrucoes(QPointer<TF_Instrucoes_Boleta>& tela)
    {
        tela->close();
        // A window that frees itself on close does so by a deferred delete event, and no event
        // loop runs here to deliver it. Sending it by hand makes the deletion happen before the
        // check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(tela.isNull()) << "closed with nothing typed";
        // Does nothing after a proper close, when the pointer is null. After a failed one it frees
        // the window, so that it does not linger among the top-level widgets.
        delete tela.data();
    }
    // Typed into the description as a user types (the field takes capitals).
    static void digitarDescricao(TF_Instrucoes_Boleta& tela, const QString& texto)
    {
        auto* descricao = qobject_cast<QLineEdit*>(tela.controle(QStringLiteral("C_Descricao")));
        descricao->clear();
        for (const QChar ch : texto) {
            // The key code is 0 and the character travels as the event's text, which is what a
            // line edit inserts. Unlike setText, this changes nothing in a read-only field.
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(descricao, &tecla);
        }
    }
    static QString instrucoesSql(const char* sql) { return Consulta_Valor_SQL(QString::fromLatin1(sql)).toString(); }
    static std::string auditoriaInstrucoes()
    {
        // The inner select sorts by CODIGO because list() has no order of its own. The result
        // reads like "I:INCLUIU ...|A:ALTEROU ...", so one comparison checks the number, order and
        // wording of the lines.
        return instrucoesSql("select list(ACAO || ':' || HISTORICO, '|') from (select ACAO, HISTORICO from AUDITOR "
                             "where HISTORICO containing 'INSTRUCAO DE BOLETA' order by CODIGO)")
            .toStdString();
    }
    // The state with no text loaded: there is nothing to save, cancel, delete or edit.
    static bool somenteNovoConsultarFechar(const TF_Instrucoes_Boleta& t)
    {
        return t.BtnNovo->isEnabled() && t.BtnConsultar->isEnabled() && t.BtnFechar->isEnabled()
            && !t.BtnGravar->isEnabled() && !t.BtnCancelar->isEnabled() && !t.BtnExcluir->isEnabled()
            && !t.BtnEditar->isEnabled();
    }
};

// The first text of an empty table gets code 1, in capitals; Alterar, Cancelar and Excluir on it, each write with
// its audit line; blanks refused; closing refused while a text is typed.
TEST_F(TelaInstrucoesBoleta, IncluiAlteraCancelaEExclui)
{
    QPointer<TF_Instrucoes_Boleta> tela = abrirInstrucoes();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Instrucões Boleta (F_Instrucoes_Boleta)"));
    EXPECT_TRUE(somenteNovoConsultarFechar(*tela));
    auto* codigo = qobject_cast<QLineEdit*>(tela->controle(QStringLiteral("C_Cod")));
    auto* descricao = qobject_cast<QLineEdit*>(tela->controle(QStringLiteral("C_Descricao")));
    ASSERT_TRUE(codigo && descricao);
    EXPECT_EQ(descricao->maxLength(), 80);

    tela->BtnNovoClick();
    EXPECT_TRUE(codigo->isReadOnly());
    EXPECT_FALSE(descricao->isReadOnly());
    EXPECT_TRUE(tela->BtnGravar->isEnabled() && tela->BtnCancelar->isEnabled() && !tela->BtnFechar->isEnabled());
    // Three blanks are not an empty field, yet they must count as no description.
    digitarDescricao(*tela, QStringLiteral("   "));
    mensagens().responder(RespOK);
    tela->BtnGravarClick();
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A descrição da instrução deve ser preenchida. |Digite uma descrição."));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO DESCR. DA INSTRUÇÃO"));
    EXPECT_EQ(instrucoesSql("select count(*) from INSTRUCAO_BCO"), QStringLiteral("0"));

    // The refused save left the blanks in the field and the window still editing, so closing it
    // raises a box too.
    mensagens().responder(RespOK);
    tela->close();
    EXPECT_FALSE(tela.isNull());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela"));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ATENÇÃO"));

    digitarDescricao(*tela, QStringLiteral("não receber após o vencimento"));
    tela->BtnGravarClick();
    // A save was already tried with blanks, so code 1 here means that a refused text must not use
    // up a number.
    EXPECT_EQ(codigo->text(), QStringLiteral("1"));
    EXPECT_EQ(instrucoesSql("select CODIGO || '=' || DESCRICAO from INSTRUCAO_BCO"),
        QStringLiteral("1=NÃO RECEBER APÓS O VENCIMENTO"));
    EXPECT_TRUE(descricao->isReadOnly());
    EXPECT_TRUE(tela->BtnExcluir->isEnabled() && tela->BtnEditar->isEnabled() && !tela->BtnGravar->isEnabled());

    tela->BtnEditarClick();
    EXPECT_EQ(descricao->cursorPosition(), 0);
    digitarDescricao(*tela, QStringLiteral("cobrar juros de mora"));
    tela->BtnGravarClick();
    // A second edit, abandoned: Cancelar must bring back the text of the last save, not the first
    // one, and leave the row alone.
    tela->BtnEditarClick();
    digitarDescricao(*tela, QStringLiteral("TEXTO DESISTIDO"));
    tela->BtnCancelarClick();
    EXPECT_EQ(descricao->text(), QStringLiteral("COBRAR JUROS DE MORA"));
    EXPECT_EQ(
        instrucoesSql("select DESCRICAO from INSTRUCAO_BCO where CODIGO = 1"), QStringLiteral("COBRAR JUROS DE MORA"));

    // The same delete is tried twice. Answered with no, it keeps both the row and the text on
    // screen, so the second click still has something to act on.
    mensagens().responder(RespNao);
    tela->BtnExcluirClick();
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Deseja realmente excluir a instrução |COBRAR JUROS DE MORA?"));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("EXCLUIR INSTR. BANC."));
    EXPECT_EQ(instrucoesSql("select count(*) from INSTRUCAO_BCO"), QStringLiteral("1"));
    mensagens().responder(RespSim);
    tela->BtnExcluirClick();
    EXPECT_EQ(instrucoesSql("select count(*) from INSTRUCAO_BCO"), QStringLiteral("0"));
    EXPECT_TRUE(codigo->text().isEmpty() && descricao->text().isEmpty());
    EXPECT_TRUE(somenteNovoConsultarFechar(*tela));
    // Excluir with no text shown does nothing.
    tela->BtnExcluirClick();

    // Three writes, three lines. The refused blanks, the cancelled edit and the delete answered
    // with no must leave none.
    EXPECT_EQ(auditoriaInstrucoes(),
        "I:INCLUIU INSTRUCAO DE BOLETA / NÃO RECEBER APÓS O VENCIMENTO - 1 (AUTORIZADOR=0)|"
        "A:ALTEROU INSTRUCAO DE BOLETA / COBRAR JUROS DE MORA - 1 (AUTORIZADOR=0)|"
        "E:EXCLUIU INSTRUCAO DE BOLETA / COBRAR JUROS DE MORA - 1 (AUTORIZADOR=0)");
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
    fecharInstrucoes(tela);
}

// Codes come from the generator: a text saved meanwhile at another workstation takes its own code, and the code
// of a deleted text (which a bank's settings may still name) is never given to a new one.
TEST_F(TelaInstrucoesBoleta, CodigosDoGeradorEntreEstacoes)
{
    QPointer<TF_Instrucoes_Boleta> tela = abrirInstrucoes();
    tela->BtnNovoClick();
    digitarDescricao(*tela, QStringLiteral("PRIMEIRA"));
    // The other workstation saves while this one types.
    executarSql({ "insert into INSTRUCAO_BCO (CODIGO, DESCRICAO) values "
                  "(next value for GEN_INSTRUCAO_BCO_CODIGO, 'DA OUTRA ESTACAO')" });
    tela->BtnGravarClick();
    // The other workstation took 1 after Novo was clicked here. Getting 2 shows that the number is
    // drawn at the save, not when the new text is started.
    EXPECT_EQ(tela->texto(QStringLiteral("C_Cod")), QStringLiteral("2"));
    mensagens().responder(RespSim);
    tela->BtnExcluirClick();
    tela->BtnNovoClick();
    digitarDescricao(*tela, QStringLiteral("TERCEIRA"));
    tela->BtnGravarClick();
    // Code 2 has just been deleted and the highest left in the table is 1, so taking the highest
    // plus one would hand out 2 again.
    EXPECT_EQ(tela->texto(QStringLiteral("C_Cod")), QStringLiteral("3"));
    EXPECT_EQ(instrucoesSql("select list(CODIGO || '=' || DESCRICAO, ' ') from (select * from INSTRUCAO_BCO order by "
                            "CODIGO)"),
        QStringLiteral("1=DA OUTRA ESTACAO 3=TERCEIRA"));
    fecharInstrucoes(tela);
}

// A save or delete the database refuses rolls back whole: the box with the database's text, the code field as it
// was before the save, no row and no audit line.
TEST_F(TelaInstrucoesBoleta, FalhaAoGravarOuExcluirDesfazTudo)
{
    // Makes the database itself refuse the write. COALESCE falls back on OLD because a delete has
    // no NEW values. The prefix is in capitals, which matches since the field turns typed letters
    // into capitals.
    executarSql({ "CREATE EXCEPTION E_TESTE_INSTRUCAO 'instrucao recusada'",
        "CREATE TRIGGER T_TESTE_INSTRUCAO FOR INSTRUCAO_BCO BEFORE INSERT OR UPDATE OR DELETE AS BEGIN "
        "IF (COALESCE(NEW.DESCRICAO, OLD.DESCRICAO) STARTING WITH 'RECUSAR') THEN EXCEPTION E_TESTE_INSTRUCAO; END" });
    QPointer<TF_Instrucoes_Boleta> tela = abrirInstrucoes();
    tela->BtnNovoClick();
    digitarDescricao(*tela, QStringLiteral("recusar esta"));
    mensagens().responder(RespOK);
    tela->BtnGravarClick();
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("instrucao recusada")));
    EXPECT_TRUE(mensagens().registros().last().texto.endsWith(QStringLiteral("|A Transação será cancelada")));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR INSTRUÇÃO BANC."));
    EXPECT_TRUE(tela->texto(QStringLiteral("C_Cod")).isEmpty());
    EXPECT_EQ(tela->estado(), EstadoCadastro::Editando);
    EXPECT_EQ(instrucoesSql("select count(*) from INSTRUCAO_BCO"), QStringLiteral("0"));

    // Typed again, it saves under the first code.
    digitarDescricao(*tela, QStringLiteral("aceita"));
    tela->BtnGravarClick();
    EXPECT_EQ(tela->texto(QStringLiteral("C_Cod")), QStringLiteral("1"));
    tela->BtnEditarClick();
    digitarDescricao(*tela, QStringLiteral("recusar a troca"));
    mensagens().responder(RespOK);
    tela->BtnGravarClick();
    // This record had its code before the save, so the field keeps 1 instead of going back to
    // empty as after the failed insert.
    EXPECT_EQ(tela->texto(QStringLiteral("C_Cod")), QStringLiteral("1"));
    EXPECT_EQ(instrucoesSql("select DESCRICAO from INSTRUCAO_BCO"), QStringLiteral("ACEITA"));
    tela->BtnCancelarClick();

    // The saved text ACEITA does not start with the refused prefix, so the trigger is changed to
    // refuse a delete whatever the text.
    executarSql({ "ALTER TRIGGER T_TESTE_INSTRUCAO AS BEGIN IF (DELETING) THEN EXCEPTION E_TESTE_INSTRUCAO; END" });
    // One click raises two boxes, answered in this order: the question, then the error.
    mensagens().responder({ RespSim, RespOK });
    tela->BtnExcluirClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO EXCLUIR INSTR. BANC."));
    EXPECT_EQ(instrucoesSql("select count(*) from INSTRUCAO_BCO"), QStringLiteral("1"));
    // Four writes were tried, and only the insert that succeeded keeps its line.
    EXPECT_EQ(auditoriaInstrucoes(), "I:INCLUIU INSTRUCAO DE BOLETA / ACEITA - 1 (AUTORIZADOR=0)");
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
    fecharInstrucoes(tela);
}

// Novo, Alterar, Excluir and Consultar each ask their right; refused, nothing happens; another user's password lets
// it go on. Consultar shows the text chosen in the look-up.
TEST_F(TelaInstrucoesBoleta, DireitosEConsulta)
{
    executarSql({ "insert into INSTRUCAO_BCO (CODIGO, DESCRICAO) values (7, 'COBRAR MULTA DE 2%')",
        "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (5, 'CAIXA', 1, 'N')" });
    sessao().iCodigoUsuario = 5;
    QStringList pedidos;
    bool autoriza = false;
    JanelasDialogos janelas;
    // Notes which right was asked and answers with autoriza. Both locals are captured by
    // reference, so changing autoriza changes the later answers, and the function must be
    // unregistered before they go out of scope.
    janelas.autorizacao = [&](const QString&, const QString& acao, const QString&, bool, const Decimal*, int) {
        pedidos << acao;
        return autoriza;
    };
    registrarJanelasDialogos(janelas);
    QPointer<TF_Instrucoes_Boleta> tela = abrirInstrucoes();
    tela->BtnNovoClick();
    tela->BtnConsultarClick();
    EXPECT_TRUE(somenteNovoConsultarFechar(*tela));

    autoriza = true;
    // The row the look-up will hand back, queued before the click and keyed by the field names the
    // window reads.
    consultas().escolher({ { QStringLiteral("TabInstrBoletaConsCODIGO"), 7 },
        { QStringLiteral("TabInstrBoletaConsDESCRICAO"), QStringLiteral("COBRAR MULTA DE 2%") } });
    tela->BtnConsultarClick();
    EXPECT_EQ(tela->texto(QStringLiteral("C_Cod")), QStringLiteral("7"));
    EXPECT_EQ(tela->texto(QStringLiteral("C_Descricao")), QStringLiteral("COBRAR MULTA DE 2%"));
    EXPECT_EQ(tela->estado(), EstadoCadastro::Navegando);

    autoriza = false;
    tela->BtnEditarClick();
    tela->BtnExcluirClick();
    EXPECT_EQ(tela->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(instrucoesSql("select count(*) from INSTRUCAO_BCO"), QStringLiteral("1"));
    autoriza = true;
    tela->BtnEditarClick();
    EXPECT_EQ(tela->estado(), EstadoCadastro::Editando);
    tela->BtnCancelarClick();
    // One request for each click that needs a right, granted or refused, in click order. IBC_CONS
    // is there twice, first refused and then allowed; Cancelar asks for none.
    EXPECT_EQ(pedidos,
        (QStringList { QStringLiteral("IBC_NOVO"), QStringLiteral("IBC_CONS"), QStringLiteral("IBC_CONS"),
            QStringLiteral("IBC_EDIT"), QStringLiteral("IBC_EXC"), QStringLiteral("IBC_EDIT") }));
    registrarJanelasDialogos({});
    fecharInstrucoes(tela);

    // The menu's target opens the register.
    std::function<void()> abrir;
    // The function handed over is kept and run only later, as a menu would do.
    registrarCadastroInstrucoesBoleta([&](const QString& alvo, std::function<void()> a) {
        EXPECT_EQ(alvo, QStringLiteral("TF_Instrucoes_Boleta"));
        abrir = std::move(a);
    });
    ASSERT_TRUE(abrir);
    abrir();
    TF_Instrucoes_Boleta* aberta = nullptr;
    // The opener returns nothing, so the window is looked for among the top-level ones and the
    // first match is taken. This relies on the earlier window having been freed above.
    for (QWidget* w : QApplication::topLevelWidgets())
        aberta = aberta ? aberta : qobject_cast<TF_Instrucoes_Boleta*>(w);
    ASSERT_NE(aberta, nullptr);
    QPointer<TF_Instrucoes_Boleta> doMenu = aberta;
    fecharInstrucoes(doMenu);
}

} // namespace
} // namespace pellurix
