#include "finance/cash/FechamentoCaixa.h"
#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/tests/PedidoServidor.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "sales/tables/FechamentoMesa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/OutraEstacao.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <csignal>
#include <iostream>
#include "testsupport/Literais.h"

// Two workstations on one table, on a Firebird server of the test's own: each workstation is this test
// program again, running one disabled case.
namespace pellurix {
namespace {

const QString kProduto = QStringLiteral("000000003.52");
constexpr int kAdicoes = 200;

using ::pellurix::teste::valorSql;

void escrever(const QString& caminho, const QByteArray& linha)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(linha + '\n');
}

QList<QByteArray> ler(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> linhas;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            linhas << l.trimmed();
    return linhas;
}

// The table a workstation works on: written by the first process beside the workstation's output.
int chaveDaMesa()
{
    const QString arquivo = QFileInfo(qEnvironmentVariable(kSaida)).dir().filePath(QStringLiteral("chave.txt"));
    return ler(arquivo).value(0).toInt();
}

// Each add is one unit at a price of its own (the workstation's thousand + its count), so the database
// shows which adds are there and how often.
Decimal precoDaAdicao(int estacao, int i)
{
    return Decimal(estacao * 1000 + i + 1);
}

class MesasServidor : public PedidoServidor {
protected:
    void prepararMesas()
    {
        prepararServidor(1000000);
        ASSERT_TRUE(ConfigGrava(QStringLiteral("PEDIDO-NUMEROMESAS"), QStringLiteral("12"), QStringLiteral("N")));
        ASSERT_TRUE(ConfigGrava(
            QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), QStringLiteral("GORJ"), QStringLiteral("N")));
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE PRODUTOS SET POSSUI_TAXA_DE_SERV = 'S' WHERE CODIGO = '000000003.52'"),
            QStringLiteral("teste")));
        ASSERT_TRUE(
            Executa_SQL_Transacao(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, "
                                                 "DESATIVADO, POSSUI_TAXA_DE_SERV, ESTOQUE_ATUAL_FILIAL1) VALUES "
                                                 "('GORJ', 'SERVICO', 'UN', 1, 'N', 'N', 1000)"),
                QStringLiteral("teste")));
    }
    void gravarChave(int chave) { escrever(pasta(QStringLiteral("chave.txt")), QByteArray::number(chave)); }
    // Starts the workstations, gives the start signal, waits for them all.
    void rodar(const QStringList& casos)
    {
        const QString largada = pasta(QStringLiteral("largada"));
        QFile::remove(largada);
        std::vector<std::unique_ptr<QProcess>> estacoes;
        for (int i = 0; i < casos.size(); ++i) {
            estacoes.push_back(estacao(casos[i], saida(i), largada, i + 1));
            ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
        }
        ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
        escrever(largada, "");
        for (auto& e : estacoes) {
            ASSERT_TRUE(e->waitForFinished(280000)) << "a workstation did not finish";
            EXPECT_EQ(e->exitCode(), 0);
        }
    }
    QString saida(int i) { return pasta(QStringLiteral("estacao%1.txt").arg(i)); }
    // Lines 1..n, total = their sum.
    void conferirMesa(int chave)
    {
        EXPECT_EQ(
            valorSql(QStringLiteral("select coalesce(max(ORDEM), 0) - count(*) from VEN_ITENS where CHAVE_TABELA = ?"),
                { chave }),
            QStringLiteral("0"))
            << "ORDEM not dense";
        EXPECT_EQ(
            valorSql(QStringLiteral("select count(*) from VEN_BASIC b where CHAVE_TABELA = ? and VR_TOTAL_LIQUIDO <> "
                                 "(select coalesce(sum(VALOR_TOTAL), 0) from VEN_ITENS i where i.CHAVE_TABELA = "
                                 "b.CHAVE_TABELA)"),
                { chave }),
            QStringLiteral("0"))
            << "total differs from the sum of the lines";
    }
};

TEST_F(MesasServidor, DuasEstacoesNaMesmaMesaAteAVendaConcluida)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararMesas();

    // Both open table 05 and then a new table.
    rodar({ QStringLiteral("DISABLED_EstacaoAbreMesas"), QStringLiteral("DISABLED_EstacaoAbreMesas") });
    QStringList resultados;
    for (int i = 0; i < 2; ++i)
        for (const QByteArray& l : ler(saida(i)))
            resultados << QString::fromLatin1(l);
    resultados.sort();
    ASSERT_EQ(resultados.size(), 4) << resultados.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(resultados[0].startsWith(QStringLiteral("05 aberta")));
    EXPECT_EQ(resultados[1], QStringLiteral("05 invalida"));
    EXPECT_EQ(resultados[2], QStringLiteral("nova 13"));
    EXPECT_EQ(resultados[3], QStringLiteral("nova 14"));
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from VEN_BASIC where MESA = '05'")), QStringLiteral("1"));
    EXPECT_EQ(*Numero_De_Mesas(), 14);
    const int chave = valorSql(QStringLiteral("select CHAVE_TABELA from VEN_BASIC where MESA = '05'")).toInt();
    gravarChave(chave);

    // 200 adds each, while the second also deletes 50 lines and applies the charge 10 times.
    for (int i = 0; i < 2; ++i)
        QFile::remove(saida(i));
    QElapsedTimer relogio;
    relogio.start();
    rodar({ QStringLiteral("DISABLED_EstacaoAdiciona"), QStringLiteral("DISABLED_EstacaoAdicionaExcluiGorjeta") });
    const qint64 ms = relogio.elapsed();
    QMap<QString, int> esperados; // price -> times present
    int feitas = 0;
    for (int i = 0; i < 2; ++i)
        for (const QByteArray& l : ler(saida(i))) {
            const QList<QByteArray> p = l.split(' ');
            if (p[0] == "ok") {
                esperados[QString::fromLatin1(p[1])] += 1;
                ++feitas;
            } else if (p[0] == "del")
                esperados[QString::fromLatin1(p[1])] -= 1;
        }
    EXPECT_EQ(feitas, 2 * kAdicoes);
    QMap<QString, int> presentes;
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "select cast(VALOR_UNITARIO as integer) from VEN_ITENS where CHAVE_TABELA = ? and CODIGO_PRODUTO "
            "<> 'GORJ'"),
        { chave });
    while (q.next())
        presentes[q.value(0).toString()] += 1;
    for (auto it = esperados.begin(); it != esperados.end();)
        it = it.value() == 0 ? esperados.erase(it) : std::next(it);
    EXPECT_EQ(presentes, esperados) << "an add lost or doubled";
    EXPECT_EQ(
        valorSql(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ? and CODIGO_PRODUTO <> 'GORJ'"),
            { chave }),
        QStringLiteral("350"));
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ? and CODIGO_PRODUTO = 'GORJ'"),
                  { chave }),
        QStringLiteral("1"));
    conferirMesa(chave);
    std::cout << "[ throughput ] 400 adds, 50 deletes, 10 charges on one table by 2 workstations in " << ms << " ms"
              << std::endl;

    // One closes and pays while the other adds: each add is in the settled order or refused.
    const QString estoque = QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000003.52'");
    const int antes = valorSql(estoque).toInt();
    for (int i = 0; i < 2; ++i)
        QFile::remove(saida(i));
    rodar({ QStringLiteral("DISABLED_EstacaoAdicionaAteFechar"), QStringLiteral("DISABLED_EstacaoFecha") });
    int depois = 0;
    int recusadas = 0;
    for (const QByteArray& l : ler(saida(0))) {
        if (l.startsWith("ok"))
            ++depois;
        else if (l.startsWith("recusada"))
            ++recusadas;
    }
    EXPECT_EQ(ler(saida(1)).value(0), QByteArray("fechada"));
    EXPECT_GT(recusadas, 0) << "the adds never met the closed table";
    const int linhas
        = valorSql(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ? and CODIGO_PRODUTO <> "
                               "'GORJ'"),
            { chave })
              .toInt();
    EXPECT_EQ(linhas, 350 + depois) << "an add reported done is missing from the settled order";
    conferirMesa(chave);
    EXPECT_EQ(
        valorSql(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), { chave }), QStringLiteral("Q"));

    // Concluded by the order core: the stock leaves once, also when the order is saved again.
    EXPECT_EQ(valorSql(estoque).toInt(), antes - linhas);
    const QString numero
        = valorSql(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave, numero));
    ASSERT_TRUE(AlteraPed_Master(d).gravado());
    EXPECT_EQ(valorSql(estoque).toInt(), antes - linhas);
    F_DadosCad()->fechar();
}

TEST_F(MesasServidor, DISABLED_EstacaoAbreMesas)
{
    ASSERT_TRUE(conectarComoEstacao());
    const QString arquivo = qEnvironmentVariable(kSaida);
    try {
        const auto m = Abre_Mesa({ QStringLiteral("5"), QStringLiteral("1") }, 1);
        escrever(arquivo, "05 aberta " + QByteArray::number(m->chave));
    } catch (const ErroMesa& e) {
        escrever(arquivo, e.titulo() == QStringLiteral("MESA INVÁLIDA") ? "05 invalida" : e.mensagem().toUtf8());
    }
    const auto nova = Abre_Mesa({ kNovaMesa, QStringLiteral("1") }, 1);
    escrever(arquivo, "nova " + nova->mesa.toLatin1());
    F_DadosCad()->fechar();
}

TEST_F(MesasServidor, DISABLED_EstacaoAdiciona)
{
    ASSERT_TRUE(conectarComoEstacao());
    const int chave = chaveDaMesa();
    const int estacao = qEnvironmentVariableIntValue(kQuantos);
    for (int i = 0; i < kAdicoes; ++i) {
        const Decimal preco = precoDaAdicao(estacao, i);
        Insere_Item_Mesa(chave, kProduto, Decimal(1), preco);
        escrever(qEnvironmentVariable(kSaida), "ok " + preco.toString(0).toLatin1());
    }
    F_DadosCad()->fechar();
}

TEST_F(MesasServidor, DISABLED_EstacaoAdicionaExcluiGorjeta)
{
    ASSERT_TRUE(conectarComoEstacao());
    const int chave = chaveDaMesa();
    const int estacao = qEnvironmentVariableIntValue(kQuantos);
    const QString arquivo = qEnvironmentVariable(kSaida);
    for (int i = 0; i < kAdicoes; ++i) {
        const Decimal preco = precoDaAdicao(estacao, i);
        Insere_Item_Mesa(chave, kProduto, Decimal(1), preco);
        escrever(arquivo, "ok " + preco.toString(0).toLatin1());
        if (i % 4 == 3) {
            // The line as this screen shows it; changed meanwhile by the other workstation: read again.
            for (;;) {
                const QList<ItemMesa> itens = Itens_Mesa(chave);
                const ItemMesa& alvo = itens[QRandomGenerator::global()->bounded(int(itens.size()))];
                if (alvo.produto != kProduto)
                    continue;
                try {
                    Exclui_Item_Mesa(chave, alvo);
                    escrever(arquivo, "del " + alvo.unitario.toString(0).toLatin1());
                    break;
                } catch (const MesaIndisponivel&) {
                }
            }
        }
        if (i % 20 == 19)
            Aplica_Gorjeta(chave);
    }
    F_DadosCad()->fechar();
}

TEST_F(MesasServidor, DISABLED_EstacaoAdicionaAteFechar)
{
    ASSERT_TRUE(conectarComoEstacao());
    const int chave = chaveDaMesa();
    for (int i = 0; i < 1000; ++i) {
        try {
            Insere_Item_Mesa(chave, kProduto, Decimal(1), precoDaAdicao(5, i));
            escrever(qEnvironmentVariable(kSaida), "ok");
            // Slower and slower, as a waiter's orders thin out: the cashier's sale, refused by an add made after
            // its load, gets through between two at last, whatever the machine's load.
            QThread::msleep(std::min(3000, 40 << std::min(i / 10, 7)));
        } catch (const MesaIndisponivel&) {
            escrever(qEnvironmentVariable(kSaida), "recusada");
            if (i > 0)
                break;
        }
    }
    F_DadosCad()->fechar();
}

// Closes the table and pays it in cash; a table that took an add after the closing refuses the sale, and the
// cashier closes it again.
TEST_F(MesasServidor, DISABLED_EstacaoFecha)
{
    ASSERT_TRUE(conectarComoEstacao());
    QThread::msleep(300); // the other is adding by now
    const int chave = chaveDaMesa();
    for (;;) {
        mensagens().limpar();
        mensagens().responder(RespSim);
        ASSERT_TRUE(Confirma_Fechamento_Mesa(chave));
        DocumentoPedido d;
        ASSERT_TRUE(AlterarFromMesa(d, chave, Le_Mesa(chave)->numero));
        ASSERT_TRUE(PagamentoUmClique(d, TipoPagamento::Dinheiro, plataforma::hoje()));
        mensagens().responder(RespOK); // the refusal, when the table changed after the closing
        if (AlteraPed_Master(d).gravado())
            break;
        ASSERT_TRUE(mensagens().exibiu(QStringLiteral("foi alterada em outra estação")));
    }
    mensagens().limpar();
    escrever(qEnvironmentVariable(kSaida), "fechada");
    F_DadosCad()->fechar();
}

const QDate kVespera(2026, 12, 17);
const QDate kDiaSeguinte = kVespera.addDays(1);

DiaDeCaixa turnoDoDia(const QDate& dia, const char* turno)
{
    return { dia, QString::fromLatin1(turno), QStringLiteral("LOJA"), {} };
}

bool abrirCaixa(MensagensRoteirizadas& mensagens, const DiaDeCaixa& dia)
{
    mensagens.responder(RespOK);
    return Abre_Caixa(dia.turno, dia.departamento, dia.data.toString(QStringLiteral("dd/MM/yyyy")), {});
}

// Where the paying workstation of the test below stops: its register checked and its unit begun, the day not taken.
teste::Encontro naVezDoPagamento(const QString& saida)
{
    return teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("vez-do-pagamento")));
}

// Table 01 opened at 23:50 of 17/12 with 2 x 6,00 in that day's register, which closes at 23:58; 18/12's shift 01
// opens at 00:05. At 00:10 workstation A pays the table in cash; once its register is checked (shift 01 of 18/12) the
// other workstation closes that shift and opens shift 02 before A takes the day. A's payment is refused in words,
// nothing written; paid again, it is a sale of 18/12 stamped with shift 02, and 17/12 and shift 01 read as they closed.
TEST_F(MesasServidor, MesaPagaDepoisDaMeiaNoiteEnquantoOTurnoFecha)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararMesas();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    plataforma::fixarRelogio(QDateTime(kVespera, QTime(23, 50)));
    ASSERT_TRUE(abrirCaixa(mensagens(), turnoDoDia(kVespera, "01")));
    const auto mesa = Abre_Mesa({ QStringLiteral("1"), QStringLiteral("1") }, 1);
    ASSERT_TRUE(mesa);
    Insere_Item_Mesa(mesa->chave, kProduto, Decimal(2), Decimal(6));
    plataforma::fixarRelogio(QDateTime(kVespera, QTime(23, 58)));
    ASSERT_EQ(Grava_Fechamento_Caixa(turnoDoDia(kVespera, "01")), ResultadoFechamento::Fechado);
    plataforma::fixarRelogio(QDateTime(kDiaSeguinte, QTime(0, 5)));
    ASSERT_TRUE(abrirCaixa(mensagens(), turnoDoDia(kDiaSeguinte, "01")));
    gravarChave(mesa->chave);

    const QString saida = pasta(QStringLiteral("estacaoA.txt"));
    auto a = estacao(QStringLiteral("DISABLED_EstacaoPagaAMesaDepoisDaMeiaNoite"), saida, {});
    ASSERT_TRUE(a->waitForStarted(10000));
    ASSERT_TRUE(naVezDoPagamento(saida).esperarChegada(*a)) << "workstation A never reached its payment";
    EXPECT_EQ(Grava_Fechamento_Caixa(turnoDoDia(kDiaSeguinte, "01")), ResultadoFechamento::Fechado);
    EXPECT_TRUE(abrirCaixa(mensagens(), turnoDoDia(kDiaSeguinte, "02")));
    naVezDoPagamento(saida).liberar();
    ASSERT_TRUE(a->waitForFinished(60000));
    EXPECT_EQ(a->exitCode(), 0);
    plataforma::fixarRelogio({});

    const QStringList resposta = teste::lerResposta(saida).split(QLatin1Char('\n'));
    EXPECT_EQ(resposta.value(0), QStringLiteral("recusada, paga")) << resposta.join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("select STATUS || ' ' || DATA_EMISSAO || ' ' || DATA_QUITACAO || ' ' || TURNO "
                                      "from VEN_BASIC where CHAVE_TABELA = ?"),
                  { mesa->chave }),
        QStringLiteral("Q 2026-12-18 2026-12-18 02"));
    EXPECT_EQ(Saldo_Dia_Caixa(turnoDoDia(kVespera, "01")), Decimal()) << "17/12 as it closed";
    EXPECT_EQ(Saldo_Dia_Caixa(turnoDoDia(kDiaSeguinte, "01")), Decimal()) << "shift 01 as it closed";
    EXPECT_EQ(Saldo_Dia_Caixa(turnoDoDia(kDiaSeguinte, "02")), Decimal(12));
    F_DadosCad()->fechar();
}

// Workstation A of the test above: at 00:10 of 18/12 it pays the table in cash, stopping once its unit begins; told
// the shift closed meanwhile, it pays again.
TEST_F(MesasServidor, DISABLED_EstacaoPagaAMesaDepoisDaMeiaNoite)
{
    ASSERT_TRUE(conectarComoEstacao());
    plataforma::fixarRelogio(QDateTime(kDiaSeguinte, QTime(0, 10)));
    const QString saida = qEnvironmentVariable(kSaida);
    const int chave = chaveDaMesa();
    QStringList desfechos;
    for (int vez = 0; vez < 2; ++vez) {
        mensagens().responder(RespSim);
        ASSERT_TRUE(Confirma_Fechamento_Mesa(chave));
        DocumentoPedido d;
        ASSERT_TRUE(AlterarFromMesa(d, chave, Le_Mesa(chave)->numero));
        ASSERT_TRUE(PagamentoUmClique(d, TipoPagamento::Dinheiro, plataforma::hoje()));
        OpcoesGravacaoPedido opcoes;
        opcoes.andamento = [&](const QString& linha) {
            if (vez == 0 && linha.startsWith(QStringLiteral("- Inicio transação")))
                naVezDoPagamento(saida).chegarEEsperar();
        };
        mensagens().responder(RespOK); // the refusal of a shift closed meanwhile
        const bool paga = AlteraPed_Master(d, opcoes).gravado();
        desfechos << (paga ? QStringLiteral("paga") : QStringLiteral("recusada"));
        if (paga)
            break;
    }
    teste::gravarResposta(saida, desfechos.join(QStringLiteral(", ")), mensagens());
    F_DadosCad()->fechar();
}

// A workstation killed in the middle of its writes leaves nothing half-written: every table whole and
// usable, and joined tables either joined or untouched.
TEST_F(MesasServidor, EstacaoMortaDuranteAdicaoEJuncao)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararMesas();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("PEDIDO-NUMEROMESAS"), QStringLiteral("99"), QStringLiteral("N")));
    for (const QString& caso :
        { QStringLiteral("DISABLED_EstacaoAdicionaSemFim"), QStringLiteral("DISABLED_EstacaoJuntaSemFim") }) {
        const QString marca = pasta(caso + QStringLiteral(".txt"));
        auto e = estacao(caso, marca, {});
        ASSERT_TRUE(e->waitForStarted(10000));
        QElapsedTimer espera;
        espera.start();
        while (ler(marca).size() < 20 && espera.elapsed() < 60000 && e->state() == QProcess::Running)
            QThread::msleep(5);
        ASSERT_GE(ler(marca).size(), 20) << caso.toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(50u));
        ::kill(pid_t(e->processId()), SIGKILL);
        ASSERT_TRUE(e->waitForFinished(10000));
    }
    // Every unit added once lives on in an open table (joins move units, never lose or copy them).
    const int adicionadas = valorSql(QStringLiteral("select count(*) from VEN_ITENS i join VEN_BASIC b on b.CHAVE_TABELA "
                                                 "= i.CHAVE_TABELA where b.MESA = '01'"))
                                .toInt();
    EXPECT_GT(adicionadas, 0);
    QSqlQuery q = Executa_Select(QStringLiteral("select CHAVE_TABELA from VEN_BASIC where MESA is not null"));
    QList<int> chaves;
    while (q.next())
        chaves << q.value(0).toInt();
    for (int c : chaves)
        conferirMesa(c);
    // Each add wrote one line and one unit; a join moves the origin's units into the destination's line and
    // cancels the origin (whose line stays with it): the open tables hold as many units as lines were written.
    EXPECT_EQ(valorSql(QStringLiteral("select cast(sum(i.QTDE) as integer) from VEN_ITENS i join VEN_BASIC b on "
                                   "b.CHAVE_TABELA = i.CHAVE_TABELA where b.CANCELADO = 'N' and b.MESA <> '01'")),
        valorSql(QStringLiteral("select count(*) from VEN_ITENS i join VEN_BASIC b on b.CHAVE_TABELA = i.CHAVE_TABELA "
                             "where b.MESA <> '01'")))
        << "a join half-done: units lost or doubled";
    // The tables are usable: the killed workstation's table takes another item.
    const int mesa01 = valorSql(QStringLiteral("select CHAVE_TABELA from VEN_BASIC where MESA = '01'")).toInt();
    Insere_Item_Mesa(mesa01, kProduto, Decimal(1), Decimal(1));
    conferirMesa(mesa01);
    F_DadosCad()->fechar();
}

TEST_F(MesasServidor, DISABLED_EstacaoAdicionaSemFim)
{
    ASSERT_TRUE(conectarComoEstacao());
    const int chave = Abre_Mesa({ QStringLiteral("1"), QStringLiteral("1") }, 1)->chave;
    for (int i = 0;; ++i) {
        Insere_Item_Mesa(chave, kProduto, Decimal(1), precoDaAdicao(7, i % 900));
        escrever(qEnvironmentVariable(kSaida), "ok");
    }
}

// Opens pairs of tables with one unit each and joins them, until the numbers run out (then waits to be killed).
TEST_F(MesasServidor, DISABLED_EstacaoJuntaSemFim)
{
    ASSERT_TRUE(conectarComoEstacao());
    for (int i = 0; 11 + 2 * i <= kMaximoMesas; ++i) {
        const int a = Abre_Mesa({ QString::number(10 + 2 * i), QStringLiteral("1") }, 1)->chave;
        const int b = Abre_Mesa({ QString::number(11 + 2 * i), QStringLiteral("1") }, 1)->chave;
        Insere_Item_Mesa(a, kProduto, Decimal(1), Decimal(3));
        Insere_Item_Mesa(b, kProduto, Decimal(1), Decimal(3));
        Juntar_Mesas(a, b);
        escrever(qEnvironmentVariable(kSaida), "ok");
    }
    for (;;)
        QThread::msleep(100);
}

} // namespace
} // namespace pellurix
