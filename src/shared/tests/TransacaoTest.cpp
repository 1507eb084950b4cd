#include "shared/data/Transacao.h"

#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/OutraConexao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>

namespace pellurix {
namespace {

class Transacao : public BancoTeste {
protected:
    QString nomeFilial(int codigo)
    {
        return MostraCampo_Txt(
            QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(codigo), QStringLiteral("NOME"));
    }
    void inserirFilial(TDescTransacao& t, int codigo)
    {
        InsereRegisto(QStringLiteral("FILIAIS"), { QStringLiteral("CODIGO"), QStringLiteral("NOME") },
            { codigo, QStringLiteral("FILIAL ") + QString::number(codigo) }, t);
    }
};

TEST_F(Transacao, CommitGravaERollbackNaoDeixaNada)
{
    {
        UnidadeDeTrabalho unidade;
        inserirFilial(unidade, 2);
        unidade.commit();
    }
    {
        UnidadeDeTrabalho unidade;
        inserirFilial(unidade, 3);
        AlteraRegistro(QStringLiteral("FILIAIS"), QStringLiteral("NOME"), QStringLiteral("MUDOU"),
            Condicao(QStringLiteral(" where CODIGO = ?"), { 2 }), unidade);
        // leaves without commit: rolled back
    }
    EXPECT_EQ(nomeFilial(2), QStringLiteral("FILIAL 2"));
    EXPECT_EQ(nomeFilial(3), QString());
    EXPECT_FALSE(F_DadosCad()->emTransacao());
}

TEST_F(Transacao, EscritaForaDeTransacaoERecusada)
{
    TDescTransacao semTransacao;
    EXPECT_THROW(inserirFilial(semTransacao, 4), Erro);
    UnidadeDeTrabalho unidade;
    TDescTransacao outra;
    EXPECT_THROW(inserirFilial(outra, 4), Erro)
        << "a record that started nothing cannot write into another's transaction";
    EXPECT_EQ(nomeFilial(4), QString());
}

TEST_F(Transacao, FalhaAoIniciarPerguntaETentaDeNovoOuDesiste)
{
    // The connection is gone and cannot be reopened: every start fails.
    const QString banco = caminhoBanco();
    F_DadosCad()->fechar();
    QFile::rename(banco, banco + QStringLiteral(".fora"));

    mensagens().responder({ RespSim, RespNao });
    TDescTransacao t;
    EXPECT_FALSE(ConfigTransa(t));
    EXPECT_EQ(t.IdTransacao, 0u);
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("NOVA TRANSAÇAO"));
    EXPECT_TRUE(
        mensagens().registros()[0].texto.startsWith(QStringLiteral("Deseja tentar novamente ? (RECOMENDADO=SIM)")));

    mensagens().responder(RespNao);
    EXPECT_THROW(UnidadeDeTrabalho unidade, AbortoSilencioso);

    // Always answering yes does not retry forever: after a few tries, with a pause before each, it gives up.
    mensagens().limpar();
    mensagens().responder({ RespSim, RespSim, RespSim, RespSim });
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(ConfigTransa(t));
    EXPECT_EQ(mensagens().registros().size(), 4);
    EXPECT_GE(relogio.elapsed(), 4 * 450);
    mensagens().limpar();

    // The database is back: the next start reopens the connection and succeeds without asking.
    QFile::rename(banco + QStringLiteral(".fora"), banco);
    EXPECT_TRUE(ConfigTransa(t));
    EXPECT_NE(t.IdTransacao, 0u);
    EXPECT_TRUE(F_DadosCad()->emTransacao());
    RoolBack(t);
}

TEST_F(Transacao, DuasTransacoesNaMesmaConexaoSaoIndependentes)
{
    UnidadeDeTrabalho primeira;
    inserirFilial(primeira, 6);
    {
        UnidadeDeTrabalho segunda; // e.g. the order lock, committed on its own
        inserirFilial(segunda, 7);
        inserirFilial(primeira, 8); // each write goes to its own record's transaction
        // leaves without commit: only the second's work is undone
    }
    TDescTransacao outra;
    EXPECT_THROW(RoolBack(outra), ErroBanco) << "a record rolls back only what it started";
    EXPECT_EQ(nomeFilial(8), QStringLiteral("FILIAL 8")) << "reads inside a save see its own writes";
    primeira.commit();
    EXPECT_EQ(nomeFilial(6), QStringLiteral("FILIAL 6"));
    EXPECT_EQ(nomeFilial(7), QString());
    EXPECT_EQ(nomeFilial(8), QStringLiteral("FILIAL 8"));
    EXPECT_FALSE(F_DadosCad()->emTransacao());
}

TEST_F(Transacao, NovoInicioComORegistroDesfazATransacaoAnterior)
{
    TDescTransacao t;
    ASSERT_TRUE(ConfigTransa(t));
    inserirFilial(t, 5);
    ASSERT_TRUE(ConfigTransa(t)); // a screen that never committed: the old work is rolled back first
    CommitTransa(t);
    EXPECT_EQ(nomeFilial(5), QString());
}

TEST_F(Transacao, LogDeTransacoesSoQuandoLigado)
{
    const QString pastaLogs = pasta(QStringLiteral("LogPellu/Transacoes"));
    {
        UnidadeDeTrabalho unidade(QStringLiteral("TESTE"));
        unidade.commit();
    }
    EXPECT_FALSE(QDir(pastaLogs).exists());
    opcoesTransacao().bSalvarLogsTransacoes = true;
    {
        UnidadeDeTrabalho unidade(QStringLiteral("ORIGEM DO TESTE"));
        unidade.commit();
    }
    {
        TDescTransacao t;
        Grava_Log_Transacao(t, QStringLiteral("INIX_INIX"));
    }
    const QStringList arquivos = QDir(pastaLogs).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile log(pastaLogs + QLatin1Char('/') + arquivos.first());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_TRUE(
        linhas[0].contains(QStringLiteral("| HIST= ConfigTransaNovo() vai criar uma transacao | ORIGEM DO TESTE")));
    EXPECT_TRUE(linhas[3].contains(QStringLiteral("| HIST= Deu Commit , ORIGEM DO TESTE")));
    EXPECT_EQ(linhas[4], QString(253, QLatin1Char('-')));
    const int inicio = linhas[0].indexOf(QStringLiteral("NR_TRANSACAO="));
    EXPECT_EQ(linhas[0].mid(inicio + 13 + 11, 3), QStringLiteral(" | ")) << "identifier padded to 11";
}

// Nothing is asked while a transaction holds its locks: the scripted box fails the test that tries, and
// the program keeps what only informs for when the transaction ends.
TEST_F(Transacao, UmaMensagemComTransacaoAbertaEUmErroDeProgramacao)
{
    {
        mensagens().responder(RespSim);
        UnidadeDeTrabalho unidade;
        EXPECT_EQ(ExibeMsg(QStringLiteral("Gravar?"), QStringLiteral("PEDIDO"), MsgPergunta), RespNao);
        ASSERT_EQ(mensagens().inesperadas().size(), 1);
        EXPECT_TRUE(mensagens().inesperadas()[0].contains(QStringLiteral("transação aberta")));
        EXPECT_EQ(mensagens().respostasPendentes(), 1) << "the queued answer is not spent on it";
    }
    mensagens().limpar();

    // A notice about what the save did (a character taken out of a text) waits for the commit.
    mensagens().responder(RespOK);
    {
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("CONFIG"),
            { QStringLiteral("CHAVE_CONFIG"), QStringLiteral("SECAO_CAMPO"), QStringLiteral("CONTEUDO") },
            { 990001, QStringLiteral("TESTE-ASPAS"), QStringLiteral("DIZ \"OI\"") }, unidade);
        EXPECT_TRUE(mensagens().registros().isEmpty()) << "not inside the transaction";
        unidade.commit();
    }
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("CARACTERE INDESEJÁVEL AO BANCO DE DADOS"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());

    // The program's own box (no script): the text is kept and shown once the transaction ends.
    struct Programa : MensagensRoteirizadas {
        int recusarComTransacaoAberta(const PedidoMensagem& p) override
        {
            return ApresentadorMensagens::recusarComTransacaoAberta(p);
        }
    };
    trocarMensagens(std::make_unique<Programa>());
    mensagens().responder(RespOK);
    {
        UnidadeDeTrabalho unidade;
        EXPECT_EQ(ExibeMsg(QStringLiteral("Estoque negativo"), QStringLiteral("ESTOQUE"), MsgAviso), RespOK);
        EXPECT_TRUE(mensagens().registros().isEmpty());
    }
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].texto, QStringLiteral("Estoque negativo"));
}

TEST(IdTransacao, CabeEmNoveDigitos)
{
    for (int i = 0; i < 200; ++i)
        EXPECT_LT(Gera_ID_Transacao(), 1000000000u);
}

// A unit run by Executa_Unidade_De_Trabalho that waits for a row another workstation writes, and loses the conflict
// when that one commits, runs again on what it left: written, and no box with the database's text.
TEST_F(Transacao, UnidadeQuePerdeUmConflitoRodaDeNovo)
{
    int vezes = 0;
    bool gravou = false;
    {
        const teste::OutraConexaoSegura outra(caminhoBanco(),
            QStringLiteral("UPDATE FILIAIS SET NOME = 'OUTRA' || NOME WHERE CODIGO = 1"),
            std::chrono::milliseconds(300));
        gravou = Executa_Unidade_De_Trabalho(QStringLiteral("ERRO GRAVAR FILIAL"), [&](TDescTransacao& t) {
            ++vezes;
            Executa_SQL_Comando(QStringLiteral("UPDATE FILIAIS SET NOME = NOME || ' E ESTA' WHERE CODIGO = 1"), t);
        });
        EXPECT_TRUE(outra.erro().isEmpty()) << outra.erro().toStdString();
    }
    EXPECT_TRUE(gravou);
    EXPECT_EQ(vezes, 2);
    EXPECT_TRUE(mensagens().registros().isEmpty()) << mensagens().registros().value(0).texto.toStdString();
    EXPECT_TRUE(nomeFilial(1).startsWith(QStringLiteral("OUTRA"))) << nomeFilial(1).toStdString();
    EXPECT_TRUE(nomeFilial(1).endsWith(QStringLiteral(" E ESTA"))) << nomeFilial(1).toStdString();
}

} // namespace
} // namespace pellurix
