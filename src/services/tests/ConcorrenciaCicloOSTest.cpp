#include "platform/Relogio.h"
#include "services/CargaOS.h"
#include "services/CicloOS.h"
#include "services/FechaOS.h"
#include "services/GravacaoOS.h"
#include "services/SituacaoOS.h"
#include "shared/data/DadosCad.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/Literais.h"

#include <QFile>

namespace pellurix {
namespace {

using ::pellurix::teste::valorSql;

class ConcorrenciaCicloOS : public EstacoesServidor<BancoTeste> {
protected:
    // An open order of `qtde` pens at 2,00 paid by one bank-slip line, saved; its key is 0 when the save failed.
    DocumentoOS ordemDeCanetas(int qtde)
    {
        DocumentoOS d;
        d.data = plataforma::hoje();
        d.hora = QTime(9, 0, 0);
        d.vendedor = 1;
        d.itens = { ItemOS { 1, QStringLiteral("P"), QStringLiteral("000000002.75"), QStringLiteral("CANETA"),
            Decimal(qtde), Decimal(2), 0 } };
        d.planos = { PlanoOS { 8, {}, d.data.addDays(30), Decimal(2 * qtde), false } };
        mensagens().responder(RespOK);
        if (!GravarOS(d))
            d.chave = 0;
        return d;
    }
    static Decimal estoqueDeCanetas()
    {
        return Decimal::fromString(
            valorSql(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000002.75'")));
    }
    // Two workstations run the same action on the order at once; what each of them was told.
    QStringList duasEstacoes(const char* caso, int chave)
    {
        const QString largada = pasta(QStringLiteral("largada_%1").arg(QLatin1String(caso)));
        std::vector<std::unique_ptr<QProcess>> estacoes;
        for (int i = 0; i < 2; ++i) {
            estacoes.push_back(estacao(QLatin1String(caso),
                pasta(QStringLiteral("%1_%2.txt").arg(QLatin1String(caso)).arg(i)), largada, chave));
            EXPECT_TRUE(estacoes.back()->waitForStarted(10000));
        }
        EXPECT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
        largar(largada);
        QStringList respostas;
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(estacoes[i]->waitForFinished(120000)) << "a workstation did not finish";
            EXPECT_EQ(estacoes[i]->exitCode(), 0);
            QFile saida(pasta(QStringLiteral("%1_%2.txt").arg(QLatin1String(caso)).arg(i)));
            EXPECT_TRUE(saida.open(QIODevice::ReadOnly));
            respostas << QString::fromUtf8(saida.readAll());
        }
        respostas.sort();
        return respostas;
    }
    // The workstation side: the action on the key it was given, then the last message it saw.
    void estacaoExecuta(const std::function<bool(int)>& acao)
    {
        ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
        QFile saida(qEnvironmentVariable(kSaida));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        const bool feito = acao(qEnvironmentVariable(kQuantos).toInt());
        saida.write(feito ? QByteArray("OK") : mensagens().registros().last().texto.toUtf8());
        mensagens().limpar();
        F_DadosCad()->fechar();
    }
};

// One workstation closes the order and the other is told it is closed; then the same with reopening. The
// parts leave the stock once and come back once.
TEST_F(ConcorrenciaCicloOS, DuasEstacoesFechamEReabremAMesmaOrdem)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    DocumentoOS d = ordemDeCanetas(3);
    ASSERT_GT(d.chave, 0);
    const QVariantList k { d.chave };
    const Decimal antes = estoqueDeCanetas();

    QStringList fechamento = duasEstacoes("DISABLED_EstacaoFecha", d.chave);
    ASSERT_EQ(fechamento.size(), 2);
    EXPECT_TRUE(fechamento.removeOne(QStringLiteral("OK"))) << fechamento.join(u'|').toStdString();
    // The loser is told what the other workstation did: before its question (the status it reads), or in its unit of
    // work (the door's words), never a status that contradicts the one it allows.
    const QStringList fechada { QStringLiteral("A O.S. %1 foi fechada em outra estação depois de escolhida nesta tela. "
                                               "Nada foi gravado.")
                                    .arg(d.numero),
        QStringLiteral("Status \"F\" inválido para realizar Fechamento da O.S.|Status permitido para realizar "
                       "Fechamento é \"A\" (em aberto).") };
    EXPECT_TRUE(fechada.contains(fechamento.value(0))) << fechamento.value(0).toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), k), QStringLiteral("F"));
    EXPECT_EQ(estoqueDeCanetas(), antes - Decimal(3)) << "stock taken once";
    EXPECT_EQ(
        valorSql(QStringLiteral("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = ?"), k), QStringLiteral("1"));

    QStringList reabertura = duasEstacoes("DISABLED_EstacaoReabre", d.chave);
    ASSERT_EQ(reabertura.size(), 2);
    EXPECT_TRUE(reabertura.removeOne(QStringLiteral("OK"))) << reabertura.join(u'|').toStdString();
    const QStringList reaberta { QStringLiteral("A O.S. %1 foi reaberta em outra estação depois de escolhida nesta "
                                                "tela. Nada foi gravado.")
                                     .arg(d.numero),
        QStringLiteral(
            "Status da O.S. \"A\" inválido para Reabrir.|Status permitido para Reabrir é \"F\" (Fechada).") };
    EXPECT_TRUE(reaberta.contains(reabertura.value(0))) << reabertura.value(0).toStdString();
    EXPECT_EQ(estoqueDeCanetas(), antes) << "stock returned once";
    EXPECT_EQ(
        valorSql(QStringLiteral("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = ?"), k), QStringLiteral("0"));
    F_DadosCad()->fechar();
}

// Where closed orders may be altered: workstation A holds a closed order of 5 pens on its screen and changes it to 2;
// at the same moment workstation B reopens it. Whatever their order, the pens follow the documents: the order is open
// again with its 5 pens, none of them out of stock, and A is told why nothing of its screen was written (the order
// is closed, or was reopened meanwhile).
TEST_F(ConcorrenciaCicloOS, AlteracaoDeOrdemFechadaEnquantoOutraEstacaoReabre)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    DocumentoOS d = ordemDeCanetas(5);
    ASSERT_GT(d.chave, 0);
    const Decimal antes = estoqueDeCanetas();
    mensagens().responder({ RespOK, RespOK });
    ASSERT_TRUE(Fecha_OS(Identidade_OS(kTipoOS, {}, d.chave)));
    ASSERT_EQ(estoqueDeCanetas(), antes - Decimal(5));

    const QString largada = pasta(QStringLiteral("largada_altera_reabre"));
    const QString saidaA = pasta(QStringLiteral("altera.txt"));
    const QString saidaB = pasta(QStringLiteral("reabre.txt"));
    auto a = estacao(QStringLiteral("DISABLED_EstacaoAlteraFechada"), saidaA, largada, d.chave);
    auto b = estacao(QStringLiteral("DISABLED_EstacaoReabre"), saidaB, largada, d.chave);
    ASSERT_TRUE(a->waitForStarted(10000) && b->waitForStarted(10000));
    ASSERT_TRUE(esperarProntas(largada, 2)) << "the workstations did not connect";
    largar(largada);
    ASSERT_TRUE(a->waitForFinished(120000) && b->waitForFinished(120000));
    QFile respostaA(saidaA), respostaB(saidaB);
    ASSERT_TRUE(respostaA.open(QIODevice::ReadOnly) && respostaB.open(QIODevice::ReadOnly));
    const QString alterou = QString::fromUtf8(respostaA.readAll());
    EXPECT_EQ(QString::fromUtf8(respostaB.readAll()), QStringLiteral("OK"));
    const QStringList recusas {
        QStringLiteral("A O.S. %1 está fechada: seus itens, valores e planos de pagamento só mudam com a O.S. aberta.|"
                       "Reabra a O.S. para alterá-los. Nada foi gravado.")
            .arg(d.numero),
        QStringLiteral("A O.S. %1 foi reaberta em outra estação depois de aberta nesta tela. Nada foi gravado.")
            .arg(d.numero),
    };
    EXPECT_TRUE(recusas.contains(alterou)) << alterou.toStdString();
    const QVariantList k { d.chave };
    EXPECT_EQ(valorSql(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), k), QStringLiteral("A"));
    EXPECT_EQ(
        valorSql(QStringLiteral("select sum(QTDE) from VEN_ITENS where CHAVE_TABELA = ?"), k), QStringLiteral("5"));
    EXPECT_EQ(estoqueDeCanetas(), antes) << "stock and documents apart";
    F_DadosCad()->fechar();
}

TEST_F(ConcorrenciaCicloOS, DISABLED_EstacaoAlteraFechada)
{
    std::optional<DocumentoOS> tela;
    ASSERT_TRUE(conectarComoEstacao([&] { tela = Carrega_Documento_OS(qEnvironmentVariable(kQuantos).toInt()); }))
        << "só roda como estação do teste de duas estações";
    ASSERT_TRUE(tela);
    tela->itens[0].qtde = Decimal(2);
    tela->planos[0].valor = Decimal(4);
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    mensagens().responder(RespOK);
    const bool gravou = GravarOS(*tela);
    saida.write(gravou ? QByteArray("OK") : mensagens().registros().last().texto.toUtf8());
    mensagens().limpar();
    F_DadosCad()->fechar();
}

TEST_F(ConcorrenciaCicloOS, DISABLED_EstacaoFecha)
{
    mensagens().responder({ RespOK, RespOK });
    estacaoExecuta([](int chave) { return Fecha_OS(Identidade_OS(kTipoOS, {}, chave)); });
}

TEST_F(ConcorrenciaCicloOS, DISABLED_EstacaoReabre)
{
    mensagens().responder({ RespSim, RespOK });
    estacaoExecuta([](int chave) { return Reabrir_OS([chave](const QString&) { return chave; }); });
}

} // namespace
} // namespace pellurix
