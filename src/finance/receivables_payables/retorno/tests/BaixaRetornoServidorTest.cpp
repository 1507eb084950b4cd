#include "finance/cash/tests/EstacoesServidor.h"
#include "finance/receivables_payables/DuplicataReceber.h"
#include "finance/receivables_payables/retorno/BaixaRetorno.h"
#include "finance/receivables_payables/retorno/tests/RetornoTeste.h"
#include "shared/data/Transacao.h"
#include "testsupport/OutraEstacao.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace pellurix {
namespace {

constexpr int kBoletasServidor = 60;

QString arquivoServidor(const QString& largada)
{
    return QFileInfo(largada).dir().filePath(QStringLiteral("SERVIDOR.RET"));
}

class BaixaRetornoServidor : public teste::EstacoesServidor {
protected:
    // The bank account, the plan's account of slips paid and `quantos` open receivables of 1,00 .. `quantos`,00
    // numbered P000001/01 ..., each slip's own number its ORDEM.
    void cadastrosDoRetorno(int quantos)
    {
        executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 3, 'BRADESCO') MATCHING "
                      "(CODIGO)",
            "UPDATE OR INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('0012345678', "
            "3, '237', 0, 0) MATCHING (NUMERO_CONTA)",
            "UPDATE OR INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, "
            "DESPESA, RECEITA) VALUES (4, 'BOLETAS RECEBIDAS', 1, 1, 1, 'E', 'N', 'N', 'S') MATCHING (CONTA)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')" });
        executarSql({ QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN INSERT "
                                     "INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, "
                                     "FILIAL, FORMA_PG, CHAVE_TABELA_VENDA, CODIGO_PORTADOR) VALUES (:I, 'P' || "
                                     "LPAD(:I, 6, '0') || '/01', 10, :I, :I, 'A', 1, 1, 0, '237'); I = I + 1; END END")
                          .arg(quantos)
                          .toLatin1()
                          .constData() });
    }
    // The bank's return file paying each of the `quantos` receivables whole.
    static void retornoPagandoTudo(const QString& arquivo, int quantos)
    {
        QStringList linhas { teste::cabecalho237() };
        for (int n = 1; n <= quantos; ++n)
            linhas << teste::detalhe237({ QStringLiteral("06"),
                QStringLiteral("P%1/01").arg(n, 6, 10, QLatin1Char('0')), QString::number(n), QStringLiteral("1"),
                n * 100, QString::number(1 + n % 7).rightJustified(2, QLatin1Char('0')) + QStringLiteral("0324") });
        linhas << teste::trailer237({});
        teste::gravaRetorno(arquivo, linhas);
    }

    void baixaArquivo()
    {
        if (!conectarComoEstacao())
            GTEST_SKIP();
        // Every question answered Sim: what each run meets depends on the other station.
        trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
        const retorno::ResultadoBaixaRetorno r
            = retorno::Processa_Arquivo_Retorno(1, arquivoServidor(qEnvironmentVariable(teste::kLargada)));
        EXPECT_TRUE(r.concluida);
        mensagens().limpar();
        QFile saida(qEnvironmentVariable(teste::kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(QByteArray::number(r.baixadas));
    }
};

// Two stations reading the same return file at once: each receivable settled once, by one of them, with one
// credit; the account's running balances right.
TEST_F(BaixaRetornoServidor, DuasEstacoesLendoOMesmoArquivo)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    cadastrosDoRetorno(kBoletasServidor);
    const QString largada = pasta(QStringLiteral("largada"));
    retornoPagandoTudo(arquivoServidor(largada), kBoletasServidor);
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(
            estacao(QStringLiteral("DISABLED_Estacao"), pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    int baixadas = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(estacoes[i]->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(estacoes[i]->exitCode(), 0);
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        baixadas += saida.readAll().toInt();
    }
    EXPECT_EQ(baixadas, kBoletasServidor);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q' AND VALOR_RECEBIDO = VALOR")),
        QString::number(kBoletasServidor));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || '|' || COUNT(DISTINCT NUMERO_DOC) || '|' || SUM(VALOR) FROM "
                                   "MOV_BANC")),
        QStringLiteral("60|60|1830.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC D JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                   "D.NUMERO_LCTO_BANC AND M.NUMERO_DOC = D.NUMERO_DUPLIC")),
        QString::number(kBoletasServidor));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT SALDO, SUM(VALOR) OVER (ORDER BY DATA_LCTO, "
                                   "CHAVE_MOV_BANC) AS S FROM MOV_BANC) WHERE SALDO IS DISTINCT FROM S")),
        QStringLiteral("0"));
}

TEST_F(BaixaRetornoServidor, DISABLED_Estacao)
{
    baixaArquivo();
}

// The return file read while another workstation deletes one of the receivables it pays, committing while this
// one's settlement waits on that row: the others are settled, the deleted one is told as paid without a
// receivable, and no database text reaches the user.
TEST_F(BaixaRetornoServidor, DuplicataExcluidaEmOutraEstacaoDuranteABaixa)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    cadastrosDoRetorno(3);
    const QString arquivo = pasta(QStringLiteral("EXCLUIDA.RET"));
    retornoPagandoTudo(arquivo, 3);
    const QString marca = pasta(QStringLiteral("excluiu"));
    auto outra = estacao(QStringLiteral("DISABLED_EstacaoExcluiDuplicata"), marca, {});
    ASSERT_TRUE(outra->waitForStarted(10000));
    const teste::Encontro encontro(marca);
    ASSERT_TRUE(encontro.esperarChegada(*outra)) << "the other workstation never deleted the receivable";
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
    const retorno::ResultadoBaixaRetorno r = retorno::Processa_Arquivo_Retorno(1, arquivo);
    ASSERT_TRUE(outra->waitForFinished(120000));
    EXPECT_EQ(outra->exitCode(), 0);
    for (const auto& m : mensagens().registros())
        EXPECT_FALSE(m.texto.contains(QLatin1String("erased"), Qt::CaseInsensitive)) << m.texto.toStdString();
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixadas, 2);
    ASSERT_EQ(r.naoBaixados.size(), 1);
    EXPECT_EQ(r.naoBaixados.first().linha.valorPago, Decimal(2));
    EXPECT_EQ(r.naoBaixados.first().motivo, retorno::MotivoNaoBaixado::NaoEncontrado);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(ORDEM || ':' || SITUACAO, ' ') FROM (SELECT ORDEM, SITUACAO FROM "
                                   "DUP_REC ORDER BY ORDEM)")),
        QStringLiteral("1:Q 3:Q"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || '|' || SUM(VALOR) FROM MOV_BANC")), QStringLiteral("2|4.00"));
    mensagens().limpar();
}

// The other workstation: deletes the open receivable P000002/01 and holds its unit of work until the settlement of
// the return waits on that row, then commits.
TEST_F(BaixaRetornoServidor, DISABLED_EstacaoExcluiDuplicata)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da duplicata excluída";
    const std::optional<DuplicataReceber> d = Le_Duplicata_Receber(2);
    ASSERT_TRUE(d);
    UnidadeDeTrabalho unidade;
    Exclui_Duplicata_Aberta(*d, unidade);
    const teste::Encontro encontro(qEnvironmentVariable(teste::kSaida));
    QFile(qEnvironmentVariable(teste::kSaida)).open(QIODevice::WriteOnly);
    QElapsedTimer espera;
    espera.start();
    while (espera.elapsed() < 30000) {
        // The monitoring tables hold still within a transaction: each look in one of its own.
        UnidadeDeTrabalho olhada;
        const TransacaoEmUso emUso(olhada);
        if (Executa_Select(QStringLiteral("SELECT 1 FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                          "AND MON$STATE = 1 AND MON$SQL_TEXT CONTAINING 'UPDATE DUP_REC SET SITUACAO'"))
                .next())
            break;
        QThread::msleep(20);
    }
    unidade.commit();
}

} // namespace
} // namespace pellurix
