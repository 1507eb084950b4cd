/*
 * Exercises the employee register from the save rules up to the screen: validation, the
 * provisional password of a new user, commission bands per payment plan, and the buttons that
 * depend on rights. The first tests call the register's functions on a record and read the tables
 * back; the others drive the form through its click handlers and key preview. Message boxes,
 * look-ups and authorisation prompts are answered from queues that must be filled before the
 * action that opens them, and their records show what was asked. Rights follow the user code held
 * in the session, which some tests change.
 */
#include "registry/people_fiscal_finance/Funcionarios.h"

#include "registry/people_fiscal_finance/forms/TF_Funcionarios.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/Senhas.h"
#include "shell/acessos/forms/TF_Acessos.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace pellurix {
namespace {

class Funcionarios : public BancoTeste {
protected:
    static QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString(); }
    // Starts from the register's own field list, so a record has a key for each column even when
    // fields are added. Flags begin at "N" and the rest blank, then a few values are set that pass
    // validation; tests overwrite single columns from there. The blank code is filled in by the
    // save.
    static RegistroCadastro ficha()
    {
        RegistroCadastro r;
        for (const CampoCadastro& c : Cadastro_Funcionarios().campos)
            r.insert(
                c.coluna, c.tipo == TipoCampo::SimNao || c.tipo == TipoCampo::Marca ? QStringLiteral("N") : QString());
        r.insert(QStringLiteral("CODIGO"), QString());
        r.insert(QStringLiteral("NOME"), QStringLiteral("MARIA"));
        r.insert(QStringLiteral("CPF"), QStringLiteral("529.982.247-25"));
        r.insert(QStringLiteral("FILIAL"), QStringLiteral("1"));
        // An untouched date field keeps the slashes of its mask, and validation has to take this
        // as no date.
        r.insert(QStringLiteral("DATA_NASCIMENTO"), QStringLiteral("  /  /    "));
        return r;
    }
    // Built from text so that a bound such as 5.0001 doesn't pass through a binary floating-point
    // value.
    static Decimal d(const char* texto) { return Decimal::fromString(QString::fromLatin1(texto)); }
};

TEST_F(Funcionarios, ChecagensDaGravacao)
{
    // Stored with punctuation, while the clashing case below gives bare digits, so the match can't
    // be a plain text comparison.
    executarSql({ "update FUNCIONA set CNPJ_MEI = '11.222.333/0001-81' where CODIGO = 1" });
    const QList<LinhaComissao> comComissao { { 1, "A VISTA", d("2"), {}, {}, {} } };
    struct Caso {
        std::initializer_list<std::pair<const char*, const char*>> campos;
        bool comissao;
        const char* foco; // nullptr: accepted
    };
    // The partner rows add one item at a time and so fix the order of the checks: CNPJ first, then
    // the field edCFDF, satisfied by IM, then at least one commission row. A CNPJ already in use
    // is refused even when PARCEIRO stays "N". "#COMISSAO" is what foco holds when the commission
    // rows are lacking.
    const Caso casos[] = {
        { { { "NOME", " " } }, false, "C_Nome" },
        { { { "CPF", "" } }, false, "C_Cpf" },
        { { { "CPF", "529.982.247-26" } }, false, "C_Cpf" },
        { { { "DATA_ADMISSAO", "31/02/2020" } }, false, "C_DataAdmis" },
        { { { "PARCEIRO", "S" } }, true, "C_CNPJMei" },
        { { { "PARCEIRO", "S" }, { "CNPJ_MEI", "45.723.174/0001-10" } }, true, "edCFDF" },
        { { { "CNPJ_MEI", "11222333000181" } }, false, "C_CNPJMei" }, // another employee's
        { { { "PARCEIRO", "S" }, { "CNPJ_MEI", "45.723.174/0001-10" }, { "IM", "123" } }, false, "#COMISSAO" },
        { { { "FILIAL", "7" } }, false, "C_Filial" },
        { { { "PARCEIRO", "S" }, { "CNPJ_MEI", "45.723.174/0001-10" }, { "IM", "123" } }, true, nullptr },
        { { { "DATA_NASCIMENTO", "01/02/1990" } }, false, nullptr },
    };
    for (const Caso& c : casos) {
        // Each case begins with a fresh valid record, so the warning can only come from the
        // columns it changes.
        RegistroCadastro r = ficha();
        for (const auto& [coluna, texto] : c.campos)
            r.insert(QString::fromLatin1(coluna), QString::fromUtf8(texto));
        const auto aviso = Valida_Funcionario(r, true, c.comissao ? comComissao : QList<LinhaComissao>());
        EXPECT_EQ(aviso ? aviso->foco : QString(), c.foco ? QString::fromLatin1(c.foco) : QString())
            << (aviso ? aviso->texto.toStdString() : std::string());
    }
}

// A new user: a random provisional password, salted, to be changed at the first logon (his code is no password), and
// the logon right of his branch; a delivery person stored as -1; rows of a deleted plan dropped.
TEST_F(Funcionarios, NovoUsuarioComissaoESenha)
{
    RegistroCadastro r = ficha();
    r.insert(QStringLiteral("ENTREGADOR"), QStringLiteral("S"));
    r.insert(QStringLiteral("DATA_NASCIMENTO"), QStringLiteral("01/02/1990"));
    // Two bands of plan 1, up to 5 and from 5.0001 to 10, plus a row for plan 99. Names are left
    // blank because reading the rows back supplies them from the plan.
    const QList<LinhaComissao> comissao { { 1, {}, d("2.5"), {}, d("5"), {} },
        { 1, {}, d("1"), d("5.0001"), d("10"), {} }, { 99, {}, d("3"), {}, {}, {} } };
    // The save writes the new code into r and returns the provisional password as plain text. The
    // table keeps only a hash, so this return value is the one chance to learn it.
    const QString provisoria = Grava_Funcionario(r, true, true, comissao);
    const QString codigo = r.value(QStringLiteral("CODIGO"));
    ASSERT_FALSE(codigo.isEmpty());
    const int n = codigo.toInt();
    // In SQL a null operand makes the whole concatenation null, hence the coalesce around the
    // status. The date is typed day first: 01/02/1990 is stored as 1990-02-01.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select ENTREGADOR || '|' || DATA_NASCIMENTO || '|' || "
                                                "coalesce(STATUS_USUARIO, '-') from FUNCIONA where CODIGO = ?"),
                  { n })
                  .toString(),
        QStringLiteral("-1|1990-02-01|-"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select list(CODIGO_ACESSO || ':' || FILIAL) from ACESSOS where "
                                                "CODIGO_USUARIO = ?"),
                  { n })
                  .toString(),
        QStringLiteral("FUN_LOGF1:1"));
    EXPECT_TRUE(E_Hash_Senha(
        Consulta_Valor_SQL(QStringLiteral("select SENHA from FUNCIONA where CODIGO = ?"), { n }).toString()));
    EXPECT_EQ(provisoria.size(), 8);
    EXPECT_EQ(Localiza_Usuario_Por_Senha(provisoria), n);
    EXPECT_FALSE(Localiza_Usuario_Por_Senha(codigo).has_value()) << "his code is his password";
    EXPECT_TRUE(Senha_Deve_Ser_Trocada(n));
    // Three rows went in and two come back, the one for plan 99 having been dropped.
    const QList<LinhaComissao> lidas = Carrega_Comissao_Funcionario(n);
    ASSERT_EQ(lidas.size(), 2);
    EXPECT_EQ(lidas[1].descontoDe, d("5.0001"));
    EXPECT_EQ(lidas[0].nomePlano, QStringLiteral("A VISTA"));
    // A stored -1 must show as "S" again. The index relies on the order of the field list: a field
    // added before position 22 shifts it.
    EXPECT_EQ(Texto_Campo_Tela(Cadastro_Funcionarios().campos[22], QStringLiteral("-1")), QStringLiteral("S"));

    // An employee who is no user gets neither the logon right nor a password: his code logs nobody on.
    RegistroCadastro outro = ficha();
    Grava_Funcionario(outro, true, false, {});
    const int semAcesso = outro.value(QStringLiteral("CODIGO")).toInt();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from ACESSOS where CODIGO_USUARIO = ?"), { semAcesso })
                  .toString(),
        QStringLiteral("0"));
    EXPECT_TRUE(
        Consulta_Valor_SQL(QStringLiteral("select coalesce(SENHA, '') from FUNCIONA where CODIGO = ?"), { semAcesso })
            .toString()
            .isEmpty());
    EXPECT_FALSE(Localiza_Usuario_Por_Senha(QString::number(semAcesso)).has_value());
}

// Each new user's provisional password is drawn at random, none is another's, and the screen shows it once, after
// the save; the code the next employee gets, even if it is some user's password, changes nothing.
TEST_F(Funcionarios, SenhaProvisoriaSorteadaEMostradaUmaVez)
{
    // The first employee saved in the loop is due to receive this code, which is made user 1's
    // password beforehand. If codes still served as passwords, the two would collide.
    const int proximo = valor("select max(CODIGO) + 1 from FUNCIONA").toInt();
    // Kept in a variable because constData() points into it and the text is compared again later.
    const QByteArray senha = QByteArray::number(proximo);
    definirSenhas({ { 1, senha.constData() } });
    QSet<QString> sorteadas;
    for (int i = 0; i < 3; ++i) {
        RegistroCadastro r = ficha();
        // Without a CPF the three records don't share one number, and it stays free for the
        // employee typed on the form below.
        r.insert(QStringLiteral("CPF"), QString());
        // A set drops repeats, so a size of 3 proves three different passwords.
        sorteadas << Grava_Funcionario(r, true, true, {});
    }
    EXPECT_EQ(sorteadas.size(), 3);
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QString::fromLatin1(senha)), 1);

    TF_Funcionarios form;
    form.BtnNovoClick();
    for (const auto& [controle, texto] : { std::pair { "C_Nome", "JOANA" }, { "C_Cpf", "529.982.247-25" } })
        form.definirTexto(QString::fromLatin1(controle), QString::fromLatin1(texto));
    // Two boxes are expected, a question and then the password notice, and both answers must be
    // queued before the click.
    mensagens().responder({ RespSim, RespOK });
    form.BtnGravarClick();
    // Fatal, because the lines below index the second box.
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("SENHA GERADA"));
    const int joana = valor("select CODIGO from FUNCIONA where NOME = 'JOANA'").toInt();
    ASSERT_GT(joana, 0);
    const QString texto = mensagens().registros()[1].texto;
    // Cuts the password out of the sentence, from after the first " é " to the next full stop.
    // Rewording that message breaks this line even if the password is right.
    const QString mostrada = texto.section(QStringLiteral(" é "), 1).section(QLatin1Char('.'), 0, 0);
    EXPECT_EQ(Localiza_Usuario_Por_Senha(mostrada), joana) << texto.toStdString();
    EXPECT_FALSE(Localiza_Usuario_Por_Senha(QString::number(joana)).has_value());
}

// The system's own employee is neither changed nor deleted: each button says so under its own title.
TEST_F(Funcionarios, UsuarioDoSistemaNaoSeAlteraNemSeExclui)
{
    TF_Funcionarios form;
    // Both buttons go by the code in this control, so no record needs to be loaded first.
    form.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("1"));
    mensagens().responder({ RespOK, RespOK });
    form.BtnEditarClick();
    form.BtnExcluirClick();
    const QString aviso = QStringLiteral(
        "O funcionario de código \"1\" é default (padrão) do sistema e não pode ser excluido / alterado");
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].texto, aviso);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(mensagens().registros()[1].texto, aviso);
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("ERRO EXCLUIR FUNCIONÁRIO"));
    // The refusal has to come before the form switches to editing, or the record would be left
    // open for change.
    EXPECT_NE(form.estado(), EstadoCadastro::Editando);
    EXPECT_EQ(valor("select count(*) from FUNCIONA where CODIGO = 1"), QStringLiteral("1"));
}

// Bands for every plan at once (two bands of a plan stay), the next band's lower bound, the export.
TEST_F(Funcionarios, PlanoDeComissaoEExportacao)
{
    // The next band starts one ten-thousandth above the previous upper bound: 5 gives 5.0001, so
    // bands neither touch nor overlap at four decimals.
    EXPECT_EQ(Proximo_Desconto_De({ { {}, d("5"), d("1") } }), d("5.0001"));
    // Each band is repeated for each payment plan, so two bands over N plans give 2N rows.
    const QList<LinhaComissao> todas
        = Aplica_Plano_Comissao({ { {}, d("5"), d("2") }, { d("5.0001"), d("10"), d("1") } });
    const int planos = valor("select count(*) from PLANOS_PG").toInt();
    EXPECT_EQ(todas.size(), 2 * planos);
    EXPECT_EQ(Conta_Plano_Comissao(todas, 1), 2);

    RegistroCadastro r = ficha();
    // Gives the export a second employee to write to, saved with no commission rows of his own.
    Grava_Funcionario(r, true, false, {});
    const QList<LinhaComissao> tres { { 1, {}, d("1"), {}, {}, {} }, { 2, {}, d("2"), {}, {}, {} },
        { 3, {}, d("3"), {}, {}, {} } };
    Exporta_Plano_Comissao(1, QStringLiteral("ADM"), tres);
    // The inner query sorts first because list() joins rows in the order it receives them. The
    // export numbers ORDEM from 1 within the employee.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select list(ORDEM || '-' || CODIGO_PLANO_PG, ',') from (select * "
                                                "from FUNCIONA_COMISSAO where CODIGO_FUNCIONA = ? order by ORDEM)"),
                  { r.value(QStringLiteral("CODIGO")).toInt() })
                  .toString(),
        QStringLiteral("1-1,2-2,3-3"));
    // The employee whose code was passed to the export gets no rows from it.
    EXPECT_EQ(valor("select count(*) from FUNCIONA_COMISSAO where CODIGO_FUNCIONA = 1"), QStringLiteral("0"));
}

// "Exportar" gives every employee the limits on screen: it asks the right to change employees. A user who may only
// consult them does not give himself the highest limits of the register by browsing to them.
TEST_F(Funcionarios, ExportarPedeODireitoDeAlterarFuncionarios)
{
    executarSql({
        "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (20, 'CONSULTA', 1, 'N')",
        "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (21, 'CHEFE', 1, 'N')",
        "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (201, 20, 'FUN_CONS', 1)",
        "insert into FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, DESCONTO_MAXIMO_DE, "
        "DESCONTO_MAXIMO_ATE) values (21, 1, 1, 0, 60)",
    });
    // Rights are looked up for the session's user, so from here the form acts for employee 20, who
    // may consult but not edit.
    sessao().iCodigoUsuario = 20;
    TF_Funcionarios form;
    // Fills the form as if employee 21 had been browsed to, with his upper limit of 60 on plan 1.
    form.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("21"));
    form.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("CHEFE"));
    form.mostrarComissao({ { 1, "A VISTA", d("2"), {}, d("60"), {} } });

    // "Yes" answers the export's question; the authorisation prompt that follows is cancelled,
    // which must stop the export before any row is written.
    mensagens().responder(RespSim);
    entradas().cancelar();
    form.BtnExportaPlanoComissaoClick();
    ASSERT_EQ(entradas().registros().size(), 1) << "exported with no right asked";
    EXPECT_EQ(entradas().registros()[0].pedido.formulario, QStringLiteral("F_AutorizaAcesso"));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Plano de Comissão exportado com sucesso.")));
    // Employee 20's own limit is the telling value: it would be 60 had the export gone through.
    EXPECT_EQ(Desconto_Maximo_Funcionario(20, 1), Decimal());

    executarSql(
        { "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (202, 20, 'FUN_EDIT', 1)" });
    // With the edit right in place the same click ends in a success box, which needs an answer of
    // its own.
    mensagens().responder({ RespSim, RespOK });
    form.BtnExportaPlanoComissaoClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Plano de Comissão exportado com sucesso.")));
    EXPECT_EQ(Desconto_Maximo_Funcionario(20, 1), d("60"));
    // Still the one prompt from the first click: a user who holds the right isn't asked for
    // authorisation.
    EXPECT_EQ(entradas().registros().size(), 1);
}

// On the screen a plan typed a second time is removed with its message; the F11 fill keeps every band.
TEST_F(Funcionarios, PlanoRepetidoNaGrade)
{
    TF_Funcionarios form;
    // The second row has plan 0, a blank line waiting for a code.
    form.mostrarComissao({ { 1, "A VISTA", {}, {}, {}, {} }, { 0, {}, {}, {}, {}, {} } });
    mensagens().responder(RespOK);
    // Setting the text of a cell raises the table's change signal, so the duplicate check runs as
    // it would after typing. The row is removed during this call, and its items must not be used
    // afterwards.
    form.DBGrid_SubProduto->item(1, 0)->setText(QStringLiteral("1"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Plano de pagamento código [1] já foi lançado.")));
    EXPECT_EQ(form.DBGrid_SubProduto->rowCount(), 1);
    // Repeated plans are legitimate here, since each band is a row of its own. The duplicate check
    // must not run on rows filled this way.
    form.aplicarPlanoComissao({ { {}, d("5"), d("2") }, { d("5.0001"), d("10"), d("1") } });
    EXPECT_EQ(Conta_Plano_Comissao(form.comissao(), 2), 2);
}

// "Acessos": only while browsing; the right, a confirmed employee and a principal user, in that order.
TEST_F(Funcionarios, BotaoAcessos)
{
    // Employee 5 holds the access-control right but isn't a principal user, so he gets past the
    // first check and can only be stopped by the last. DESC_MAIOR is there for the discount
    // warning.
    executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (5, 'GERENTE', 1, 'N')",
        "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (9001, 5, 'CONTROLE_ACESSO', 1)",
        "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (9002, 5, 'DESC_MAIOR', 1)" });
    TF_Funcionarios form;
    EXPECT_FALSE(form.btnliberar->isEnabled());
    mensagens().responder(RespOK);
    // The handler is called directly although the button is disabled, so it has to check for a
    // confirmed employee itself.
    form.BtnLiberarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("confirmar o cadastro do funcionário.")));

    consultas().escolher({ { QStringLiteral("TabFuncionaConsCODIGO"), 5 },
        { QStringLiteral("TabFuncionaConsNOME"), QStringLiteral("GERENTE") } });
    form.BtnConsultarClick();
    EXPECT_TRUE(form.btnliberar->isEnabled());
    // The commission tab warns that his discount limits are not enforced.
    EXPECT_EQ(form.LB_AtencaoLinha[2]->text(), QStringLiteral("Dar desconto acima do permitido para o plano ***"));
    EXPECT_TRUE(form.LB_AtencaoLinha[3]->text().isEmpty());
    EXPECT_EQ(Aviso_Limites_Desconto(QStringLiteral("1")).value(3),
        QStringLiteral("E TAMBÊM POR ESTAR CADASTRADO COMO USUÁRIO PRINCIPAL"));
    // The original user is put back after the refusal, because the last part needs a principal
    // user in the session.
    const int logado = sessao().iCodigoUsuario;
    sessao().iCodigoUsuario = 5;
    mensagens().responder(RespOK);
    form.BtnLiberarClick();
    sessao().iCodigoUsuario = logado;
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Acesso permitido apenas ao usuário principal.")));

    // A principal user edits the rights of the employee shown.
    int editado = 0;
    // The click below blocks while the dialog is open, so the inspection is queued first and runs
    // inside the dialog's own event loop. Rejecting the dialog is what lets the click return.
    QTimer::singleShot(0, [&editado] {
        auto* acessos = qobject_cast<TF_Acessos*>(QApplication::activeModalWidget());
        ASSERT_NE(acessos, nullptr);
        editado = acessos->usuario();
        acessos->reject();
    });
    form.BtnLiberarClick();
    EXPECT_EQ(editado, 5);
}

// Enter in the commission grid walks the row; an unknown plan comes from the plan look-up; Down on the
// last column opens the next row.
TEST_F(Funcionarios, NavegacaoNaGradeDeComissao)
{
    TF_Funcionarios form;
    // A widget takes keyboard focus only once it is visible, and the key handling below works on
    // the grid's current cell.
    form.show();
    form.BtnNovoClick();
    ASSERT_EQ(form.estado(), EstadoCadastro::Editando);
    form.mostrarComissao({ LinhaComissao {} });
    QTableWidget* grade = form.DBGrid_SubProduto;
    const auto tecla = [&form](int codigo) {
        QKeyEvent evento(QEvent::KeyPress, codigo, Qt::NoModifier);
        form.previsualizarTecla(&evento);
    };
    grade->setFocus();
    grade->setCurrentCell(0, 0);
    // Plan 1 exists, so Enter fills in its name and jumps over columns 1 and 2 to the first band
    // column.
    grade->item(0, 0)->setText(QStringLiteral("1"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(grade->currentColumn(), 3) << "a known plan goes to \"Desconto Max. de:\"";
    EXPECT_EQ(grade->item(0, 1)->text(), Nome_Plano(1));
    // Tab doesn't follow the column order: from 3 it goes to 4, back to 2, and then to 5, the last
    // column.
    for (const int proxima : { 4, 2, 5 }) {
        tecla(Qt::Key_Tab);
        EXPECT_EQ(grade->currentColumn(), proxima);
    }
    tecla(Qt::Key_Down);
    // Fatal, because the steps below use the items of the second row.
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->currentRow(), 1);
    EXPECT_EQ(grade->currentColumn(), 0);

    // An unknown plan: the look-up chooses one, or the caret stays when it is cancelled.
    grade->item(1, 0)->setText(QStringLiteral("999"));
    // The same unknown code is tried twice: cancelling leaves the caret on it for correction,
    // while choosing plan 2 replaces it and moves on.
    consultas().cancelar();
    tecla(Qt::Key_Return);
    EXPECT_EQ(grade->currentColumn(), 0);
    consultas().escolher({ { QStringLiteral("TabPlanos_PgConsCODIGO_PLANO"), 2 } });
    tecla(Qt::Key_Return);
    EXPECT_EQ(grade->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(grade->item(1, 1)->text(), Nome_Plano(2));
    EXPECT_EQ(grade->currentColumn(), 3);
    // The "..." of the code cell: the plan look-up posts the chosen plan with zero bands.
    grade->setCurrentCell(1, 0);
    // The button belongs to the cell's editor, so the cell must be opened for editing before it
    // can be found under the viewport.
    grade->editItem(grade->item(1, 0));
    auto* botao = grade->viewport()->findChild<QToolButton*>(QStringLiteral("BotaoPlano"));
    ASSERT_NE(botao, nullptr);
    // A value other than zero is put in the band first, so that the final "0" proves the look-up
    // reset it and didn't merely find it empty.
    grade->item(1, 3)->setText(QStringLiteral("5"));
    consultas().escolher({ { QStringLiteral("TabPlanos_PgConsCODIGO_PLANO"), 3 } });
    botao->click();
    EXPECT_EQ(grade->item(1, 0)->text() + QLatin1Char('|') + grade->item(1, 1)->text() + QLatin1Char('|')
            + grade->item(1, 3)->text(),
        QStringLiteral("3|") + Nome_Plano(3) + QStringLiteral("|0"));
    EXPECT_EQ(grade->currentColumn(), 3);
    // On the name column: to the bands when the row has a plan.
    grade->setCurrentCell(1, 1);
    tecla(Qt::Key_Return);
    EXPECT_EQ(grade->currentColumn(), 3);
}

} // namespace
} // namespace pellurix
