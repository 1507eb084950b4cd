#include "nfce/CloneNFC.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/PedidoServidor.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"

#include <QSet>
#include <iostream>

namespace pellurix {
namespace {

constexpr int kClonesPorEstacao = 50;

class CloneServidor : public PedidoServidor { };

// Two workstations cloning orders of one branch at the same time, each marking its documents as sent.
TEST_F(CloneServidor, DuasEstacoesClonando)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    for (const char* chave : { "NOTA_FISCAL_CONSUMIDOR_SERIENF", "Nota_Fiscal_Eletronica_CRT" })
        ASSERT_TRUE(ConfigGrava_Filial(
            QString::fromLatin1(chave), QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("1")));
    ASSERT_TRUE(ConfigGrava_Filial(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE"), QStringLiteral("2"),
        QStringLiteral("N"), QStringLiteral("1")));
    const ResultadoGravacaoPedido pedido = GravarPed(teste::vendaExemplo(plataforma::hoje()));
    ASSERT_TRUE(pedido.gravado());

    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(estacao(QStringLiteral("DISABLED_EstacaoClona"),
            pasta(QStringLiteral("estacao%1.txt").arg(i)), largada, pedido.chave));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    QFile sinal(largada);
    ASSERT_TRUE(sinal.open(QIODevice::WriteOnly));
    sinal.close();
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(e->exitCode(), 0);
    }
    QSet<QString> chaves;
    int clones = 0;
    for (int i = 0; i < 2; ++i) {
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : saida.readAll().split('\n'))
            if (!linha.trimmed().isEmpty()) {
                ++clones;
                chaves.insert(QString::fromLatin1(linha.trimmed().split(' ').first()));
            }
    }
    EXPECT_EQ(clones, 2 * kClonesPorEstacao);
    EXPECT_EQ(chaves.size(), clones) << "a key was handed out twice";
    // Every document whole: its header, its item, its three payment lines and its fiscal row.
    EXPECT_EQ(teste::valorServidor(QStringLiteral(
                  "select count(*) from VEN_BASIC b where b.TIPO_DOC = 'NFC' and ((select count(*) from VEN_ITENS i "
                  "where i.CHAVE_TABELA = b.CHAVE_TABELA) <> 1 or (select count(*) from VEN_PLANO p where "
                  "p.CHAVE_TABELA = b.CHAVE_TABELA) <> 3 or (select count(*) from VEN_NF n where n.CHAVE_TABELA = "
                  "b.CHAVE_TABELA) <> 1)")),
        QStringLiteral("0"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'NFC'")),
        QString::number(clones));
    // No two documents share a number, also when one workstation clones between another's commit and its
    // marking the document sent; and the numbers run without gaps.
    const int distintos = teste::valorServidor(QStringLiteral("select count(distinct NR_NF) from VEN_BASIC where "
                                                              "TIPO_DOC = 'NFC'"))
                              .toInt();
    std::cout << "[ numeros ] " << distintos << " distinct numbers for " << clones << " clones" << std::endl;
    EXPECT_EQ(distintos, clones);
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select max(NR_NF) from VEN_BASIC where TIPO_DOC = 'NFC'")),
        QString::number(clones));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

TEST_F(CloneServidor, DISABLED_EstacaoClona)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    const int pedido = qEnvironmentVariableIntValue(kQuantos);
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    for (int i = 0; i < kClonesPorEstacao; ++i) {
        const ResultadoCloneNFC r = NovaNFC(pedido, 0, QStringLiteral("1"));
        ASSERT_GT(r.chave, 0);
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = 'S' WHERE CHAVE_TABELA = %1").arg(r.chave),
            QStringLiteral("teste")));
        saida.write(QStringLiteral("%1 %2\n").arg(r.chave).arg(r.numero).toLatin1());
        saida.flush();
    }
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
