/*
 * Drives the saving, copying, listing and clearing of the numbered sender accounts against a real
 * CONFIG table, then compares the stored rows with what the account functions return. Rows belong
 * to a branch: saving and reading follow the branch in the session, so tests switch
 * sessao().iCodigoFilial to prepare or inspect another one. Replies to message boxes are queued
 * before the call that shows them. A count of CONFIG writes, started during setup, proves that a
 * call wrote nothing, which comparing values alone could not show.
 */
#include "email/ContasEmail.h"

#include "email/ContaEmail.h"
#include "email/tests/EmailTeste.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/ini/ArquivoIni.h"

#include <QDirIterator>
#include <QFile>

using namespace pellurix;
using namespace pellurix::email;
using namespace pellurix::email::teste;

namespace {
class ContasEmailTeste : public EmailTeste {
protected:
    void SetUp() override
    {
        EmailTeste::SetUp();
        // Counting starts after the base setup. Tests compare escritasConfig() before and after a
        // call, not with a fixed total, so their own preparation does not matter.
        contarEscritasConfig();
        // The copy between branches needs more than branch 1. "matching (CODIGO)" updates a branch
        // that already exists instead of failing on a duplicate.
        executarSql(
            { "update or insert into FILIAIS (CODIGO, NOME, ATIVA) values (2, 'FILIAL 2', 'S') matching (CODIGO)",
                "update or insert into FILIAIS (CODIGO, NOME, ATIVA) values (3, 'FILIAL 3', 'S') matching (CODIGO)" });
    }

    // Reads the row directly, bypassing the account functions, so a password comes back in its
    // stored form. A missing row and an empty CONTEUDO both give an empty string; use existe() to
    // tell them apart.
    static QString armazenado(const QString& chave, int filial)
    {
        return Consulta_Valor_SQL(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = ? and FILIAL = ?"),
            { chave.toUpper(), filial })
            .toString();
    }

    static bool existe(const QString& chave, int filial)
    {
        return Consulta_Valor_SQL(QStringLiteral("select count(*) from CONFIG where SECAO_CAMPO = ? and FILIAL = ?"),
                   { chave.toUpper(), filial })
                   .toInt()
            > 0;
    }

    // Fills what a complete account needs; tests then spoil one field. The port keeps the trailing
    // blanks of its input mask, and the "ç" in the password checks that accents survive encryption
    // and reading back.
    static ContaEmail completa(const QString& n)
    {
        ContaEmail c;
        c.endereco = u("conta") + n + u("@empresa.test");
        c.nomeExibicao = u("Empresa Conta ") + n;
        c.host = u("smtp.empresa.test");
        c.usuario = u("usuario") + n + u("@empresa.test");
        c.senha = u("senha ") + n + u(" ç");
        c.porta = u("587   ");
        c.tls = true;
        return c;
    }
};
} // namespace

TEST_F(ContasEmailTeste, GravarParaNaPrimeiraContaIncompletaESoOQueMudouEEscrito)
{
    // Index i holds account i + 1. Grava_Contas returns the number of the first incomplete
    // account, or 0 when none stops it; untouched accounts do not count as incomplete.
    ContasEmail contas;
    contas[0] = completa(u("1"));
    contas[1] = completa(u("2"));
    // A port made of blanks alone counts as not filled.
    contas[1].porta = u("      ");
    contas[2] = completa(u("3"));
    QList<int> frente;
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Contas(contas, [&frente](int n) { frente << n; }), 2);
    EXPECT_TRUE(mensagens().exibiu(u("CONFIGURAÇÃO DO EMAIL 2")));
    EXPECT_TRUE(frente.isEmpty()); // accounts 1 and 2 have no tab to bring forward
    // Account 1 is stored under the bare keys, the others under keys with a number, such as the
    // suffix _4. Its rows remain although account 2 stopped the save: accounts ahead of the
    // incomplete one are kept.
    EXPECT_EQ(armazenado(kChaveSmtpHost, 1), u("smtp.empresa.test"));
    EXPECT_EQ(armazenado(kChaveSmtpPorta, 1), u("587   "));
    EXPECT_EQ(armazenado(kChaveSmtpTls, 1), u("1"));
    // Account 3 is complete, yet it has no rows either, because saving stops at account 2 and does
    // not skip over it.
    for (const QString& chave : Chaves_Conta_Email()) {
        EXPECT_FALSE(existe(Chave_Conta(chave, u("2")), 1)) << chave.toStdString();
        EXPECT_FALSE(existe(Chave_Conta(chave, u("3")), 1)) << chave.toStdString();
    }

    // Account 4 incomplete: its tab comes forward before the box.
    contas[1] = completa(u("2"));
    // One filled field is enough to make account 4 count as started and therefore incomplete.
    contas[3].endereco = u("x@y.test");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Contas(contas, [&frente](int n) { frente << n; }), 4);
    EXPECT_EQ(frente, QList<int> { 4 });

    // Nothing edited: nothing written, the password neither (compared in plain with the stored one).
    contas[3] = {};
    // This first save settles whatever is still pending, so that the count taken next measures an
    // unchanged save.
    EXPECT_EQ(Grava_Contas(contas), 0);
    const qint64 antes = escritasConfig();
    EXPECT_EQ(Grava_Contas(contas), 0);
    EXPECT_EQ(escritasConfig(), antes);
    // As the screen loads them again: the password field comes empty and keeps the stored one.
    const ContasEmail carregadas = Carrega_Contas();
    EXPECT_TRUE(carregadas[0].senha.isEmpty());
    EXPECT_TRUE(carregadas[0].senhaGuardada);
    EXPECT_EQ(carregadas[0].porta, u("587")); // shown without the mask's blanks
    // A blank password means "keep the stored one", so clearing it here neither writes nor erases.
    // The last check reads account 1's password back in plain to prove it.
    ContasEmail semSenha = contas;
    for (ContaEmail& c : semSenha)
        c.senha.clear();
    EXPECT_EQ(Grava_Contas(semSenha), 0);
    EXPECT_EQ(escritasConfig(), antes);
    EXPECT_EQ(Le_Conta_Envio(u("1")).conexao.senha, u("senha 1 ç"));
}

TEST_F(ContasEmailTeste, SenhaCifradaNuncaEmLog)
{
    // Both kinds of script log are switched on before the first save; otherwise the search through
    // the files below would prove little.
    ConfigGrava(u("GERAL-SALVAR_LOGS_SCRIPTS_EXC_ALT"), u("S"), u("N"));
    opcoesTransacao().bSalvarLogsTransacoes = true;
    ContasEmail contas;
    contas[0] = completa(u("1"));
    contas[4] = completa(u("5"));
    // The accented letter has different bytes in UTF-8 and Latin-1, which is why the files are
    // searched for both forms.
    const QString digitada = u("Senh@Secreta-Única");
    contas[4].senha = digitada;
    ASSERT_EQ(Grava_Contas(contas), 0);
    // The copy asks for confirmation first and then reports its result, hence one Yes and one OK,
    // in that order.
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Grava_Conta_Todas_Filiais(u("5"), contas[4]));

    const QString guardada = armazenado(Chave_Conta(kChaveSmtpSenha, u("5")), 1);
    EXPECT_TRUE(guardada.startsWith(u("ENC1:")));
    EXPECT_NE(guardada, digitada);
    EXPECT_EQ(Le_Conta_Envio(u("5")).conexao.senha, digitada);
    int arquivos = 0;
    for (QDirIterator it(pasta(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        // The database file is skipped, as the search is for text left in logs and other files.
        if (f.fileName().endsWith(u(".fdb"), Qt::CaseInsensitive) || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray conteudo = f.readAll();
        ++arquivos;
        EXPECT_FALSE(conteudo.contains(digitada.toUtf8()) || conteudo.contains(digitada.toLatin1()))
            << f.fileName().toStdString();
    }
    // With no file read, the loop would pass without having checked anything.
    EXPECT_GT(arquivos, 0);
}

TEST_F(ContasEmailTeste, CopiaParaTodasFiliaisSoAtualizaEDesfazTudoNaFalha)
{
    // Branch 2 has the rows of account 4 (TLS off, another host); branch 3 has none.
    sessao().iCodigoFilial = 2;
    ContasEmail antigas;
    antigas[3] = completa(u("4"));
    antigas[3].host = u("smtp.antigo.test");
    antigas[3].tls = false;
    ASSERT_EQ(Grava_Contas(antigas), 0);
    sessao().iCodigoFilial = 1;
    ContaEmail nova = completa(u("4"));
    nova.senha = u("nova senha");
    ContasEmail contas;
    contas[3] = nova;
    ASSERT_EQ(Grava_Contas(contas), 0);

    // Incomplete: told, nothing written.
    ContaEmail incompleta = nova;
    incompleta.usuario.clear();
    // The incomplete account is refused after the confirmation, so two replies are needed here
    // too.
    const qint64 antes = escritasConfig();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Grava_Conta_Todas_Filiais(u("4"), incompleta));
    EXPECT_TRUE(mensagens().exibiu(u("Preenchimento das informações incompleto!")));
    EXPECT_EQ(escritasConfig(), antes);

    // A failure on the last branch's row undoes the whole copy.
    executarSql({ "create exception TESTE_FALHA_COPIA 'falha provocada na copia'",
        "create trigger TESTE_FALHA_COPIA for CONFIG before update as begin if (new.FILIAL = 2 and new.SECAO_CAMPO = "
        "'GERAL-EMAILSMTP_USATLSSSL_4') then exception TESTE_FALHA_COPIA; end" });
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Grava_Conta_Todas_Filiais(u("4"), nova));
    EXPECT_TRUE(mensagens().exibiu(u("A Transação será cancelada")));
    EXPECT_EQ(armazenado(Chave_Conta(kChaveSmtpHost, u("4")), 2), u("smtp.antigo.test"));
    EXPECT_EQ(armazenado(Chave_Conta(kChaveSmtpTls, u("4")), 2), u("0"));

    // The same copy must now succeed, so the failure above came from the trigger and not from the
    // data.
    executarSql({ "drop trigger TESTE_FALHA_COPIA" });
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Grava_Conta_Todas_Filiais(u("4"), nova));
    EXPECT_TRUE(mensagens().exibiu(u("Gravado com sucesso o email 4 para todas filiais")));
    EXPECT_EQ(armazenado(Chave_Conta(kChaveSmtpHost, u("4")), 2), u("smtp.empresa.test"));
    EXPECT_EQ(armazenado(Chave_Conta(kChaveSmtpTls, u("4")), 2), u("1"));
    // Le_Conta_Envio reads the session's branch, so the session moves to branch 2 to see the
    // copied password.
    sessao().iCodigoFilial = 2;
    EXPECT_EQ(Le_Conta_Envio(u("4")).conexao.senha, u("nova senha"));
    // Branch 3 had no rows for this account and still has none: the copy updates existing rows and
    // inserts no new ones.
    for (const QString& chave : Chaves_Conta_Email())
        EXPECT_FALSE(existe(Chave_Conta(chave, u("4")), 3)) << chave.toStdString();
}

TEST_F(ContasEmailTeste, EscolhaDeRemetenteERemocaoDeConta)
{
    // Account 2 has a host but no user and is still listed, as "2 - ". Account 4 has an empty user
    // and no host, so it is left out.
    ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("1")), u("um@x.test"), u("N"));
    ConfigGrava(Chave_Conta(kChaveSmtpHost, u("1")), u("smtp.x.test"), u("N"));
    ConfigGrava(Chave_Conta(kChaveSmtpHost, u("2")), u("smtp.dois.test"), u("N"));
    ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("3")), u("tres@x.test"), u("N"));
    ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("4")), QString(), u("N"));
    ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("5")), u("cinco@x.test"), u("N"));
    const QStringList esperados = { u("1 - um@x.test"), u("2 - "), u("3 - tres@x.test"), u("5 - cinco@x.test") };

    const struct {
        const char* ultimo;
        int selecionado;
    } casos[] = { { "5 - cinco@x.test", 3 }, { "3 - antigo@x.test", 0 }, { "", 0 }, { "2 - ", 1 } };
    for (const auto& c : casos) {
        Grava_Valor_Ini(arquivoConfigIB(), u("DIVERSOS"), u("ULTIMO_EMAIL"), u(c.ultimo));
        const ItensContasEmail itens = Itens_Contas_Email();
        EXPECT_EQ(itens.itens, esperados);
        EXPECT_EQ(itens.selecionado, c.selecionado) << c.ultimo;
    }

    Limpa_Conta_Email(u("2"));
    EXPECT_EQ(armazenado(Chave_Conta(kChaveSmtpHost, u("2")), 1), QString());
    // The TLS row was not written by this test, so clearing an account stores empty values and
    // does not delete rows.
    EXPECT_TRUE(existe(Chave_Conta(kChaveSmtpTls, u("2")), 1));
    EXPECT_EQ(armazenado(kChaveSmtpHost, 1), u("smtp.x.test"));
    Limpa_Conta_Email(u("1"));
    EXPECT_EQ(armazenado(kChaveSmtpHost, 1), QString());
    // Restoring the defaults must not refill an account that was cleared on purpose.
    Restaura_Contas_Email_Padrao(true);
    EXPECT_EQ(armazenado(kChaveSmtpHost, 1), QString());
}
