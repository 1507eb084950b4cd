/*
 * Checks that two processes saving service orders and sales at the same moment get distinct keys
 * and numbers. The parent test prepares the database, starts the disabled test twice as child
 * processes, waits until both are ready and then releases them together. Each child writes the key
 * and number of its saved orders to its own text file. The parent reads both files into sets and
 * compares their sizes with counts from the database.
 */
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "services/GravacaoOS.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/EstacoesServidor.h"

#include <QFile>
#include <QSet>

namespace pellurix {
namespace {

constexpr int kOrdensPorEstacao = 100;
// Must divide kOrdensPorEstacao evenly, since the loop saves a sale every 100 / 10 = 10 orders.
// With 30 here the step would be 3 and each workstation would save 34 sales, not 30.
constexpr int kVendasPorEstacao = 10; // one sale every tenth service order

QString concorrenciaValor(const QString& sql)
{
    return Consulta_Valor_SQL(sql).toString().trimmed();
}

class ConcorrenciaOS : public EstacoesServidor<BancoTeste> {
protected:
    static DocumentoOS ordemDaEstacao()
    {
        DocumentoOS d;
        d.data = plataforma::hoje();
        d.hora = QTime(9, 0, 0);
        d.vendedor = 1;
        d.cliente.codigo = 2;
        d.cliente.nome = QStringLiteral("MARIA DA SILVA");
        d.itens = {
            ItemOS { 1, QStringLiteral("P"), QStringLiteral("000000002.75"), QStringLiteral("CANETA"), Decimal(2),
                Decimal(3), 0 },
            ItemOS {
                2, QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("SERVIÇO"), Decimal(1), Decimal(40), 0 },
            ItemOS { 3, QStringLiteral("P"), QStringLiteral("000000003.52"), QStringLiteral("CADERNO"), Decimal(1),
                Decimal(10), 0 },
        };
        // The single payment covers the lines exactly: 2 x 3 + 1 x 40 + 1 x 10 = 56. A changed
        // quantity or price above must be carried here too.
        d.planos = { PlanoOS { 1, QStringLiteral("A VISTA"), d.data, Decimal(56), false } };
        return d;
    }
};

// Two workstations each save 100 new service orders while sales orders are saved beside them.
TEST_F(ConcorrenciaOS, DuasEstacoesGravandoOrdensEVendas)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    teste::prepararBancoVenda();
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(estacao(
            QStringLiteral("DISABLED_EstacaoGravaOrdens"), pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        // A failed assertion leaves the test at once; the vector then destroys its QProcess
        // objects, which kills a child still running.
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    for (auto& e : estacoes) {
        // The waits follow one another while both children work, so the limit of 280 seconds
        // counts anew for the second one.
        ASSERT_TRUE(e->waitForFinished(280000)) << "a workstation did not finish";
        EXPECT_EQ(e->exitCode(), 0) << e->readAllStandardOutput().toStdString();
    }
    QSet<QString> chaves;
    QSet<QString> numeros;
    for (int i = 0; i < 2; ++i) {
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : saida.readAll().split('\n')) {
            const QList<QByteArray> partes = linha.trimmed().split(' ');
            // The newline after the last record leaves an empty piece, which splits into one part
            // and is skipped here.
            if (partes.size() != 2)
                continue;
            chaves.insert(QString::fromLatin1(partes[0]));
            numeros.insert(QString::fromLatin1(partes[1]));
        }
    }
    const QString total = QString::number(2 * kOrdensPorEstacao);
    // Sets drop repeats: 200 lines with one key handed out twice would leave 199 entries.
    EXPECT_EQ(chaves.size(), 2 * kOrdensPorEstacao) << "a key was handed out twice";
    EXPECT_EQ(numeros.size(), 2 * kOrdensPorEstacao) << "a number was handed out twice";
    EXPECT_EQ(
        concorrenciaValor(QStringLiteral("select count(distinct NR_PED_ORC_OS) from VEN_BASIC where TIPO_DOC = 'OS'")),
        total);
    EXPECT_EQ(concorrenciaValor(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'PED'")),
        QString::number(2 * kVendasPorEstacao))
        << "the sales saved beside them took keys of their own";
    // Every order whole: its client copy, two parts, one service, one payment line.
    EXPECT_EQ(concorrenciaValor(QStringLiteral(
                  "select count(*) from VEN_BASIC b where b.TIPO_DOC = 'OS' and ((select count(*) from VEN_ORCA o "
                  "where o.CHAVE_TABELA = b.CHAVE_TABELA) <> 1 or (select count(*) from VEN_ITENS i where "
                  "i.CHAVE_TABELA = b.CHAVE_TABELA) <> 2 or (select count(*) from VEN_SERV s where s.CHAVE_TABELA = "
                  "b.CHAVE_TABELA) <> 1 or (select count(*) from VEN_PLANO p where p.CHAVE_TABELA = b.CHAVE_TABELA) "
                  "<> 1)")),
        QStringLiteral("0"));
    F_DadosCad()->fechar();
}

// One workstation of the test above, which starts it; disabled, so the suite never runs it on its own.
TEST_F(ConcorrenciaOS, DISABLED_EstacaoGravaOrdens)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    for (int i = 0; i < kOrdensPorEstacao; ++i) {
        // Built anew each round, because the save fills in the key and number that are written out
        // below.
        DocumentoOS ordem = ordemDaEstacao();
        mensagens().responder(RespOK); // the save's success message
        ASSERT_TRUE(GravarOS(ordem)) << mensagens().registros().last().texto.toStdString();
        saida.write(QStringLiteral("%1 %2\n").arg(ordem.chave).arg(ordem.numero).toLatin1());
        // Flushed per order, so the lines already written survive if the process dies abruptly.
        saida.flush();
        // True for i = 0, 10, ... 90, which makes 10 sales spread among the 100 orders.
        if (i % (kOrdensPorEstacao / kVendasPorEstacao) == 0) {
            ASSERT_TRUE(InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 1)).gravado());
        }
    }
    mensagens().limpar();
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
