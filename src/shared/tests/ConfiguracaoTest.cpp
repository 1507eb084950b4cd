/*
 * Checks how settings are saved to and read back from the CONFIG table, where a row belongs to a
 * key and a branch. The tests save through ConfigGrava or plain SQL, then read through Le_Config,
 * or through armazenado when the stored form itself matters. The branch in use comes from
 * sessao().iCodigoFilial, which a test changes to see the table as another branch does. Message
 * boxes are scripted: the answer is queued with mensagens().responder before the call that shows
 * the box, and the recorded text is examined afterwards.
 */
#include "shared/config/Configuracao.h"

#include "shared/config/ChavesSecretas.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/OutraConexao.h"

#include <QDirIterator>
#include <QFile>

namespace pellurix {
namespace {

// Adds branch 2 to what BancoTeste prepares, so that settings can be written for a branch other
// than the session's own, which starts as 1.
class Configuracao : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so without this
        // check the insert would run on a database that was not prepared.
        if (HasFatalFailure())
            return;
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("FILIAIS"), { QStringLiteral("CODIGO"), QStringLiteral("NOME") },
            { 2, QStringLiteral("FILIAL 2") }, unidade);
        // Committed here so that the branch row is in place, and no transaction is left open, when
        // the test body starts.
        unidade.commit();
    }
    // Returns CONTEUDO as the table holds it, without the decoding and number handling of
    // Le_Config. Callers give the key in upper case, the form in which ConfigGrava stores it.
    QString armazenado(const QString& chave, int filial)
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = ? and FILIAL = ?"), { chave, filial })
            .toString();
    }
};

TEST_F(Configuracao, LeTextoNumeroEChaveAusente)
{
    // The key is saved in mixed case and read below in upper and in lower case: the lookup must
    // not depend on case.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Teste-Vazio"), QString(), QStringLiteral("N")));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-Texto"), QStringLiteral(" Olá "), QStringLiteral("N")));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("TESTE-VAZIO")), QString());
    // The same empty content reads as an empty string for TXT but as "0" for NUM, so numeric
    // callers get a number.
    EXPECT_EQ(Le_Config(QStringLiteral("NUM"), QStringLiteral("teste-vazio")), QStringLiteral("0"));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("teste-texto")), QStringLiteral(" Olá "))
        << "stored untrimmed";

    // A missing key still returns an empty text, but Le_Config also shows a box, so an answer has
    // to be waiting.
    mensagens().responder(RespOK);
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("TESTE-AUSENTE")), QString());
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral(
        "Erro na configuraçao do sistema (tabela CONFIG), nao foi encontrado a SECAO_CAMPO TESTE-AUSENTE")));
    EXPECT_TRUE(mensagens().registros().last().texto.endsWith(
        QStringLiteral("Nao se preocupe, nada grave, mas comunique ao suporte")));
    // No answer is queued here: the silent variant gives the NUM default without a box.
    EXPECT_EQ(Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("TESTE-AUSENTE"), false), QStringLiteral("0"));

    sessao().iCodigoFilial = 0; // before the logon: silent and empty
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("TESTE-TEXTO")), QString());
}

TEST_F(Configuracao, CadaFilialTemSeusValores)
{
    ASSERT_TRUE(
        ConfigGrava_Filial(QStringLiteral("TESTE-UF"), QStringLiteral("DF"), QStringLiteral("N"), QStringLiteral("2")));
    // The row exists for branch 2 only, so reading it as branch 1 takes the missing-key path, box
    // included.
    mensagens().responder(RespOK);
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("TESTE-UF")), QString()) << "branch 1 has no such row";
    EXPECT_EQ(
        Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("TESTE-UF"), QStringLiteral("2")), QStringLiteral("DF"));
    // Once the session moves to branch 2, plain Le_Config finds the row that needed
    // Le_Config_Filial before.
    sessao().iCodigoFilial = 2;
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("teste-uf")), QStringLiteral("DF"));
}

TEST_F(Configuracao, GravaInsereComMaiorChaveMaisUmDepoisAltera)
{
    // Taken before the first save, because that save raises the maximum. If it is 40, the new row
    // must get 41, and the second save must leave that key alone.
    const qint64 maior = MostraCampo_Max(QStringLiteral("CONFIG"), QStringLiteral("CHAVE_CONFIG")).toLongLong();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-NOVA"), QStringLiteral("1"), QStringLiteral("N")));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-NOVA"), QStringLiteral("2"), QStringLiteral("N")));
    EXPECT_EQ(MostraCampo_Num(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"), QStringLiteral("TESTE-NOVA"),
                  QStringLiteral("CHAVE_CONFIG")),
        QString::number(maior + 1));
    // A count of 1 shows that the second save changed the row instead of inserting another.
    EXPECT_EQ(MostraCampo_Count(QStringLiteral("CONFIG"), QStringLiteral("CHAVE_CONFIG"),
                  Condicao(QStringLiteral(" AND SECAO_CAMPO = ?"), { QStringLiteral("TESTE-NOVA") })),
        QStringLiteral("1"));
    EXPECT_EQ(Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-NOVA")), QStringLiteral("2"));
}

TEST_F(Configuracao, LinhaColunaETamanho)
{
    // With "S" as third argument, " 1 2 " reads back as the number 12. Empty content is then
    // refused by a box followed by an exception, whereas with "N" it is accepted, as the first
    // test shows.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-LINHA"), QStringLiteral(" 1 2 "), QStringLiteral("S")));
    EXPECT_EQ(Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-LINHA")), QStringLiteral("12"));
    mensagens().responder(RespOK);
    EXPECT_THROW(ConfigGrava(QStringLiteral("TESTE-LINHA"), QString(), QStringLiteral("S")), Erro);
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("Conteúdo Inválido: Vazio")));

    // The limit is 1000 characters. The two texts use different letters so that the last check can
    // tell the kept value from a truncated copy of the refused one.
    EXPECT_TRUE(ConfigGrava(QStringLiteral("TESTE-LONGO"), QString(1000, QLatin1Char('A')), QStringLiteral("N")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(ConfigGrava(QStringLiteral("TESTE-LONGO"), QString(1001, QLatin1Char('B')), QStringLiteral("N")));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("TESTE-LONGO")), QString(1000, QLatin1Char('A')));
}

// A refused update is undone before its box shows: the scripted box records a message shown with the
// transaction still open as unexpected, which fails the test.
TEST_F(Configuracao, AlteracaoRecusadaDesfeitaAntesDoAviso)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-RECUSA"), QStringLiteral("1"), QStringLiteral("N")));
    // The constraint accepts the "1" already stored and refuses only the new text, so the failure
    // comes from the database during the update and not from a check made before it.
    executarSql({ "ALTER TABLE CONFIG ADD CONSTRAINT CK_CONFIG_TESTE_RECUSA CHECK (CONTEUDO <> 'RECUSADO')" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(ConfigGrava(QStringLiteral("TESTE-RECUSA"), QStringLiteral("RECUSADO"), QStringLiteral("N")));
    EXPECT_EQ(mensagens().inesperadas().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MSG-29032016180514")));
    // Zero pending answers means the box was really shown and used up the queued reply.
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
    EXPECT_EQ(armazenado(QStringLiteral("TESTE-RECUSA"), 1), QStringLiteral("1"));
}

// Another workstation writes the same setting and commits while this one waits for the row: this one's save runs
// again over what the other committed and stands, with no box.
TEST_F(Configuracao, GravacaoDeOutraEstacaoNaMesmaChaveRepetida)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-DISPUTA"), QStringLiteral("1"), QStringLiteral("N")));
    {
        // The other connection keeps the row for 500 ms, so the save below has to start within
        // that time to meet the conflict. The inner block ends the connection before the final
        // checks.
        const teste::OutraConexaoSegura outra(caminhoBanco(),
            QStringLiteral("UPDATE CONFIG SET CONTEUDO = 'OUTRA' WHERE SECAO_CAMPO = 'TESTE-DISPUTA'"),
            std::chrono::milliseconds(500));
        EXPECT_TRUE(ConfigGrava(QStringLiteral("TESTE-DISPUTA"), QStringLiteral("ESTA"), QStringLiteral("N")));
        EXPECT_TRUE(outra.erro().isEmpty()) << outra.erro().toStdString();
    }
    EXPECT_EQ(mensagens().registros().size(), 0);
    EXPECT_EQ(armazenado(QStringLiteral("TESTE-DISPUTA"), 1), QStringLiteral("ESTA"));
}

TEST_F(Configuracao, SegredoCifradoNaTabelaENosLogs)
{
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("GERAL-SALVAR_LOGS_SCRIPTS_EXC_ALT"), QStringLiteral("S"), QStringLiteral("N")));
    // Script logging is switched on so that the saves below leave files in which a plain password
    // could be found.
    opcoesTransacao().bSalvarLogsTransacoes = true;
    // The catalogue, and names that say they hold a secret though nobody declared them.
    QStringList chaves = Chaves_Config_Secretas();
    chaves << QStringLiteral("Geral-EmailSMTP_SenhaConta") << QStringLiteral("NFCE_CSC_TOKEN")
           << QStringLiteral("NFSE-WS_SENHA") << QStringLiteral("GERAL-EMAILSMTP_SENHA")
           << QStringLiteral("FTP-SENHA_2") << QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_SENHA_CERTIFICADO");
    QStringList senhas;
    for (int i = 0; i < chaves.size(); ++i) {
        // The index is padded to two digits, so i = 3 ends in 03. Each key has its own value, and
        // a match in a file points to one key.
        const QString senha = QStringLiteral("Senh@Secreta-%1").arg(i, 2, 10, QLatin1Char('0'));
        senhas << senha;
        ASSERT_TRUE(ConfigGrava(chaves[i], senha, QStringLiteral("N")));
        ASSERT_TRUE(ConfigGrava(chaves[i], senha, QStringLiteral("N"))) << "the update path as well";
        EXPECT_EQ(Le_Config(QStringLiteral("TXT"), chaves[i]), senha);
        const QString noBanco = armazenado(chaves[i].toUpper(), 1);
        EXPECT_TRUE(noBanco.startsWith(QStringLiteral("ENC1:"))) << qPrintable(chaves[i]);
        EXPECT_FALSE(noBanco.contains(senha));
    }
    // A counterexample: a key that is not a secret must keep its content readable in the table.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("IDCSRT_RESPONSAVEL_TECNICO"), QStringLiteral("01"), QStringLiteral("N")));
    EXPECT_EQ(armazenado(QStringLiteral("IDCSRT_RESPONSAVEL_TECNICO"), 1), QStringLiteral("01")) << "not a secret";

    QDirIterator it(pasta(), QDir::Files, QDirIterator::Subdirectories);
    int arquivos = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Searching for Latin-1 bytes also covers UTF-8 files, because the test values are plain
        // ASCII and have the same bytes in both.
        const QByteArray conteudo = f.readAll();
        for (const QString& senha : senhas)
            EXPECT_FALSE(conteudo.contains(senha.toLatin1())) << f.fileName().toStdString();
        ++arquivos;
    }
    // Without this the search would pass even if no log had been written, since the loop would
    // have little or nothing to read.
    EXPECT_GT(arquivos, 2) << "script logs were written";
}

TEST_F(Configuracao, SegredoEscritoAMaoLidoComoEsta)
{
    // Inserted by SQL, the row bypasses ConfigGrava and has no "ENC1:" prefix. Reading must return
    // such content unchanged, although the key is one that ConfigGrava would encrypt.
    executarSql({ "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) "
                  "values (900001, 'NFSE_WS_SENHA', 'digitada-a-mao', 1)" });
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("NFSE_WS_SENHA")), QStringLiteral("digitada-a-mao"));
}

TEST_F(Configuracao, AcentosIdaEVolta)
{
    // The curly quotes exist in Windows-1252 but not in Latin-1, so a conversion through Latin-1
    // would lose them.
    const QString texto = QStringLiteral("AÇÃO ÉÊÍÓÔÕÚÜ àçãõ ºª ç “x” ´");
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-ACENTOS"), texto, QStringLiteral("N")));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("TESTE-ACENTOS")), texto);
}

TEST_F(Configuracao, VersaoEPresenca)
{
    EXPECT_TRUE(Existe_Config_Filial());
    EXPECT_FALSE(Verifica_Config_Vazia());
    ASSERT_TRUE(ConfigGrava(
        QStringLiteral("VERSAO_PELLURIX"), QStringLiteral("Sistema Versao 2024.001.001"), QStringLiteral("N")));
    // The text before "Versao" is dropped from the stored content.
    EXPECT_EQ(Versao_Sistema_Config(), QStringLiteral("Versao 2024.001.001"));
    // Branch 2 is registered in FILIAIS but has no CONFIG rows, and only the latter counts here.
    sessao().iCodigoFilial = 2;
    EXPECT_FALSE(Existe_Config_Filial());
}

} // namespace
} // namespace pellurix
