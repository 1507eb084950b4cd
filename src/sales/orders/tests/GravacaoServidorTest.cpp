#include "finance/cash/FechamentoCaixa.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/tests/PedidoServidor.h"
#include "sales/orders/tests/TurnosDaVenda.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/OutraEstacao.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <iostream>

// The order-saving lock, the keys and the receivables under load and under failure, on a server.
namespace pellurix {
namespace {

constexpr int kPausaDetentorMs = 8000;

void gravarArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Append));
    arquivo.write(conteudo);
}

// Every order whole and to the cent: its payment lines and its receivables add up to its net total, each
// receivable has an ORDEM of its own, and the lock is free.
void conferirPedidos(int pedidos)
{
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC")), QString::number(pedidos));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(distinct NR_PED_ORC_OS) from VEN_BASIC")),
        QString::number(pedidos));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from DUP_REC")), QString::number(3 * pedidos));
    EXPECT_EQ(
        teste::valorServidor(QStringLiteral("select count(distinct ORDEM) from DUP_REC")), QString::number(3 * pedidos))
        << "two receivables with the same ORDEM";
    EXPECT_EQ(teste::valorServidor(
                  QStringLiteral("select count(*) from VEN_BASIC b where b.VR_TOTAL_LIQUIDO <> (select sum(p.VALOR) "
                                 "from VEN_PLANO p where p.CHAVE_TABELA = b.CHAVE_TABELA) or b.VR_TOTAL_LIQUIDO <> "
                                 "(select sum(d.VALOR) from DUP_REC d where d.CHAVE_TABELA_VENDA = b.CHAVE_TABELA) "
                                 "or (select count(*) from VEN_ITENS i where i.CHAVE_TABELA = b.CHAVE_TABELA) <> 1")),
        QStringLiteral("0"));
    EXPECT_EQ(
        teste::valorServidor(QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'INC PED'")),
        QString::number(pedidos));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
}

// Where the saving workstation of the test below stops, beside the file it answers in.
teste::Encontro antesDaVez(const QString& saida)
{
    return teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("antes-da-vez")));
}

// The register checked: workstation A checks today's day open and waits its turn to save; workstation B closes
// the day meanwhile. A's save is refused with nothing written and says why; B's closing stands.
TEST_F(PedidoServidor, DiaFechadoEmOutraEstacaoAntesDaVezRecusaOPedido)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const DiaDeCaixa dia { plataforma::hoje(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(dia.turno, dia.departamento, dia.data.toString(QStringLiteral("dd/MM/yyyy")), {}));

    const QString saida = pasta(QStringLiteral("estacaoA.txt"));
    auto a = estacao(QStringLiteral("DISABLED_EstacaoGravaComODiaFechandoAntesDaVez"), saida, {});
    ASSERT_TRUE(a->waitForStarted(10000));
    ASSERT_TRUE(antesDaVez(saida).esperarChegada(*a)) << "workstation A never reached its save";
    EXPECT_EQ(Grava_Fechamento_Caixa(dia), ResultadoFechamento::Fechado);
    antesDaVez(saida).liberar();
    ASSERT_TRUE(a->waitForFinished(60000));
    EXPECT_EQ(a->exitCode(), 0);

    const QString texto = teste::lerResposta(saida);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("recusado"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("O caixa do dia ") + dia.data.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" não está mais aberto (foi fechado em outra estação).|Nada foi gravado.")))
        << texto.toStdString();
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("0"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from DUP_REC")), QStringLiteral("0"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = "
                                                  "'000000003.52'")),
        QString::number(teste::kEstoqueInicial));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select SITUACAO from AB_CAIX")), QStringLiteral("F"));
    F_DadosCad()->fechar();
}

// Workstation A of the test above: it saves an order, stopping once its checks are made and before its turn.
TEST_F(PedidoServidor, DISABLED_EstacaoGravaComODiaFechandoAntesDaVez)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste do dia fechado";
    const QString saida = qEnvironmentVariable(kSaida);
    const teste::Encontro encontro = antesDaVez(saida);
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [&](const QString& linha) {
        if (linha.startsWith(QStringLiteral("- Inicio Gravação dos dados")))
            encontro.chegarEEsperar();
    };
    mensagens().responder(RespOK);
    const ResultadoGravacaoPedido r = GravarPed(teste::vendaExemplo(plataforma::hoje(), 2), opcoes);
    teste::gravarResposta(saida, r.gravado() ? QStringLiteral("gravado") : QStringLiteral("recusado"), mensagens());
    F_DadosCad()->fechar();
}

// Where the saving workstation of the test below stops: once its register check is made, and before its turn.
teste::Encontro caixaConferido(const QString& saida)
{
    return teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("caixa-conferido")));
}

// Shift 01 closed and carried by shift 02. Workstation A checks the register (shift 02 open); workstation B then closes
// shift 02 and, before A's turn, opens it again. A's sale goes into shift 02, the day its unit took, and is stamped so:
// shift 01 stays as it closed. (The shift stamped was read apart, while no shift was open, and said "01".)
TEST_F(PedidoServidor, TurnoFechadoEReabertoEntreAConferenciaEAVezCarimbaOTurnoTomado)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    ASSERT_EQ(Grava_Fechamento_Caixa(teste::turnoDeHoje("01")), ResultadoFechamento::Fechado);
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");

    const QString saida = pasta(QStringLiteral("estacaoA.txt"));
    auto a = estacao(QStringLiteral("DISABLED_EstacaoGravaComOTurnoFechadoEReaberto"), saida, {});
    ASSERT_TRUE(a->waitForStarted(10000));
    ASSERT_TRUE(caixaConferido(saida).esperarChegada(*a)) << "workstation A never checked the register";
    EXPECT_EQ(Grava_Fechamento_Caixa(turno02), ResultadoFechamento::Fechado);
    caixaConferido(saida).liberar();
    ASSERT_TRUE(antesDaVez(saida).esperarChegada(*a)) << "workstation A never reached its save";
    {
        UnidadeDeTrabalho unidade;
        EXPECT_TRUE(Reabre_Dia_Caixa(turno02, unidade));
        unidade.commit();
    }
    antesDaVez(saida).liberar();
    ASSERT_TRUE(a->waitForFinished(60000));
    EXPECT_EQ(a->exitCode(), 0);

    const QString texto = teste::lerResposta(saida);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("gravado"))) << texto.toStdString();
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select list(TURNO) from VEN_BASIC")), QStringLiteral("02"));
    EXPECT_EQ(Saldo_Dia_Caixa(teste::turnoDeHoje("01")), Decimal()) << "shift 01 as it closed";
    F_DadosCad()->fechar();
}

// Workstation A of the test above: it saves a sale, stopping once the register is checked and again before its turn.
TEST_F(PedidoServidor, DISABLED_EstacaoGravaComOTurnoFechadoEReaberto)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste do turno reaberto";
    const QString saida = qEnvironmentVariable(kSaida);
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [&](const QString& linha) {
        if (linha.startsWith(QStringLiteral("- Caixa do dia conferido")))
            caixaConferido(saida).chegarEEsperar();
        else if (linha.startsWith(QStringLiteral("- Inicio Gravação dos dados")))
            antesDaVez(saida).chegarEEsperar();
    };
    mensagens().responder(RespOK);
    const ResultadoGravacaoPedido r = GravarPed(teste::vendaExemplo(plataforma::hoje(), 2), opcoes);
    teste::gravarResposta(saida, r.gravado() ? QStringLiteral("gravado") : QStringLiteral("recusado"), mensagens());
    F_DadosCad()->fechar();
}

// Where the altering workstation of the test below stops before its save, and the mark it leaves as it comes to the
// client's row.
teste::Encontro antesDeAlterar(const QString& saida)
{
    return teste::Encontro(QFileInfo(saida).dir().filePath(QStringLiteral("antes-de-alterar")));
}
QString marcaNoCliente(const QString& saida)
{
    return QFileInfo(saida).dir().filePath(QStringLiteral("no-cliente"));
}

// Workstation A alters a saved order while another workstation saves the order's client (its register screen): A
// waits for the client's row, and once the other one commits the engine answers A a conflict. A's unit runs again and
// the order is altered; no database text reaches its user.
TEST_F(PedidoServidor, AlteracaoQuePerdeUmConflitoRepeteAUnidade)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    const ResultadoGravacaoPedido salvo = GravarPed(teste::vendaExemplo(plataforma::hoje(), 2));
    ASSERT_TRUE(salvo.gravado());

    const QString saida = pasta(QStringLiteral("estacaoA.txt"));
    auto a = estacao(QStringLiteral("DISABLED_EstacaoAlteraOPedido"), saida, {}, salvo.chave);
    ASSERT_TRUE(a->waitForStarted(10000));
    ASSERT_TRUE(antesDeAlterar(saida).esperarChegada(*a)) << "workstation A never reached its save";
    std::optional<UnidadeDeTrabalho> cliente(std::in_place);
    AlteraRegistro(QStringLiteral("CLIENTES"), QStringLiteral("NOME_FANTASIA"), QStringLiteral("MARIA"),
        Condicao(QStringLiteral("where CODIGO_CLIENTE = ?"), { 2 }), *cliente);
    antesDeAlterar(saida).liberar();
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(marcaNoCliente(saida)) && espera.elapsed() < 60000 && a->state() == QProcess::Running)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(marcaNoCliente(saida))) << "workstation A never came to the client's row";
    QThread::msleep(500); // A waits on the held row
    cliente->commit();
    ASSERT_TRUE(a->waitForFinished(60000));

    const QString texto = teste::lerResposta(saida);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("gravado"))) << texto.toStdString();
    for (const char* bruto : { "deadlock", "update conflicts", "lock conflict" })
        EXPECT_FALSE(texto.contains(QLatin1String(bruto), Qt::CaseInsensitive)) << texto.toStdString();
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select sum(QTDE) from VEN_ITENS")), QStringLiteral("3"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = "
                                                  "'000000003.52'")),
        QString::number(teste::kEstoqueInicial - 3));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select NOME_FANTASIA from CLIENTES where CODIGO_CLIENTE = 2")),
        QStringLiteral("MARIA"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

// Workstation A of the test above: the saved order loaded, its line changed to 3, saved.
TEST_F(PedidoServidor, DISABLED_EstacaoAlteraOPedido)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da alteração";
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
    const QString saida = qEnvironmentVariable(kSaida);
    const int chave = qEnvironmentVariableIntValue(kQuantos);
    DocumentoPedido d;
    ASSERT_TRUE(AlterarFromCaixa(d, chave,
        teste::valorServidor(
            QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = %1").arg(chave))));
    ItemPedido& item = d.TabItens[0];
    item.quantidade = Decimal(3);
    item.VR_TOTAL = Decimal(75);
    d.fechamento.C_TotalProd = item.VR_TOTAL;
    d.fechamento.C_TotalLiq = item.VR_TOTAL;
    d.TabPlanos = { PlanoPedido {
        teste::kPlanoBoleto, QStringLiteral("BOLETO"), plataforma::hoje().addDays(30), item.VR_TOTAL, 1 } };
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [&](const QString& linha) {
        if (linha.startsWith(QStringLiteral("- Inicio alterando dados do")))
            antesDeAlterar(saida).chegarEEsperar();
        else if (linha.startsWith(QStringLiteral("- Inicio alterando DATA_ULTIMA_COMPRA")))
            QFile(marcaNoCliente(saida)).open(QIODevice::WriteOnly);
    };
    const ResultadoGravacaoPedido r = AlteraPed_Master(d, opcoes);
    teste::gravarResposta(saida, r.gravado() ? QStringLiteral("gravado") : QStringLiteral("recusado"), mensagens());
    F_DadosCad()->fechar();
}

// A holder that lives but takes long (8 s inside its save, past the whole wait): the other workstation
// waits with the wait window, is asked whether to go on, never takes the lock over, and saves after it.
TEST_F(PedidoServidor, DetentorVivoLentoNaoETomadoNemSobreposto)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    const QString marca = pasta(QStringLiteral("segurando"));
    auto lenta = estacao(QStringLiteral("DISABLED_EstacaoLentaDentroDaGravacao"), marca, {});
    ASSERT_TRUE(lenta->waitForStarted(10000));
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(marca) && espera.elapsed() < 60000 && lenta->state() == QProcess::Running)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(marca)) << "the slow workstation never reached its commit";

    QStringList avisos;
    QStringList perguntas;
    OpcoesGravacaoPedido opcoes;
    opcoes.avisoTrava = [&](const QString& texto) { avisos << texto; };
    opcoes.continuarAguardando = [&](const QString& detentor) {
        perguntas << detentor;
        return true;
    };
    const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 2), opcoes);
    const qint64 fimDaMinha = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(lenta->waitForFinished(30000));
    EXPECT_EQ(lenta->exitCode(), 0);
    ASSERT_TRUE(r.gravado());

    QFile fim(marca + QStringLiteral(".fim"));
    ASSERT_TRUE(fim.open(QIODevice::ReadOnly));
    const QList<QByteArray> partes = fim.readAll().trimmed().split(' ');
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(partes[0], QByteArray("PED01-1"));
    EXPECT_LE(partes[1].toLongLong(), fimDaMinha) << "the waiter saved before the holder had finished";
    EXPECT_EQ(r.numero, QStringLiteral("PED01-2"));
    EXPECT_FALSE(avisos.isEmpty());
    ASSERT_FALSE(perguntas.isEmpty()) << "a live holder past the wait is asked about, never taken over";
    EXPECT_EQ(perguntas.first(), TextoDetentorTrava(1));
    conferirPedidos(2);
    F_DadosCad()->fechar();
}

// The slow holder of the test above: it pauses inside its save, with every row written, then commits.
TEST_F(PedidoServidor, DISABLED_EstacaoLentaDentroDaGravacao)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste do detentor lento";
    const QString marca = qEnvironmentVariable(kSaida);
    OpcoesGravacaoPedido opcoes;
    opcoes.andamento = [&](const QString& linha) {
        if (!linha.startsWith(QStringLiteral("- Vai commitar")))
            return;
        gravarArquivo(marca, "segurando");
        QThread::msleep(kPausaDetentorMs);
    };
    const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 3), opcoes);
    ASSERT_TRUE(r.gravado());
    gravarArquivo(marca + QStringLiteral(".fim"),
        r.numero.toLatin1() + ' ' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    F_DadosCad()->fechar();
}

// Eight workstations saving fifty orders each as fast as they can: every key, number and receivable ORDEM
// handed out once, every sum to the cent, the stock taken exactly, the lock free at the end.
TEST_F(PedidoServidor, OitoEstacoesCinquentaPedidosCada)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    constexpr int kEstacoes = 8;
    constexpr int kPedidos = 50;
    constexpr int kEstoque = 100000;
    prepararServidor(kEstoque);
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < kEstacoes; ++i) {
        estacoes.push_back(estacao(QStringLiteral("DISABLED_EstacaoGravaSemPausa"),
            pasta(QStringLiteral("estacao%1.txt").arg(i)), largada, kPedidos));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, kEstacoes)) << "the workstations did not connect";
    QElapsedTimer relogio;
    relogio.start();
    gravarArquivo(largada, "");
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(280000)) << "a workstation did not finish";
        EXPECT_EQ(e->exitCode(), 0);
    }
    const qint64 ms = relogio.elapsed();
    conferirPedidos(kEstacoes * kPedidos);
    EXPECT_EQ(teste::valorServidor(
                  QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000003.52'")),
        QString::number(kEstoque - kEstacoes * kPedidos * 4));
    std::cout << "[ throughput ] " << kEstacoes * kPedidos << " orders by " << kEstacoes << " workstations in " << ms
              << " ms: " << (kEstacoes * kPedidos * 1000.0 / double(ms)) << " orders/s" << std::endl;
    F_DadosCad()->fechar();
}

// One workstation of the tests above, saving orders back to back.
TEST_F(PedidoServidor, DISABLED_EstacaoGravaSemPausa)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de oito estações";
    const int quantos = qEnvironmentVariableIntValue(kQuantos);
    // Behind seven others a save may wait past the whole wait and be asked: its user goes on waiting.
    OpcoesGravacaoPedido opcoes;
    opcoes.continuarAguardando = [](const QString&) { return true; };
    for (int i = 0; i < quantos; ++i)
        ASSERT_TRUE(InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 4), opcoes).gravado()) << "pedido " << i;
    F_DadosCad()->fechar();
}

// The server dies under a workstation saving: the program stays up, the save answers "not saved" with
// nothing of the order written, and once the server is back the next save reconnects and goes through.
TEST_F(PedidoServidor, ServidorMortoEReiniciadoDuranteGravacao)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    ASSERT_TRUE(GravarPed(teste::vendaExemplo(plataforma::hoje(), 1)).gravado());

    OpcoesGravacaoPedido matarNoCommit;
    matarNoCommit.andamento = [&](const QString& linha) {
        if (linha.startsWith(QStringLiteral("- Vai commitar")))
            servidor.matar();
    };
    mensagens().responder(RespOK);
    const ResultadoGravacaoPedido perdido = GravarPed(teste::vendaExemplo(plataforma::hoje(), 2), matarNoCommit);
    EXPECT_FALSE(perdido.gravado());
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].tipo, MsgErro);

    // While the server is down a save is refused as well, told and not retried forever.
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(GravarPed(teste::vendaExemplo(plataforma::hoje(), 3)).gravado());
    EXPECT_FALSE(mensagens().registros().isEmpty());

    mensagens().limpar();
    ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoGravacaoPedido depois = GravarPed(teste::vendaExemplo(plataforma::hoje(), 4));
    ASSERT_TRUE(depois.gravado());
    // The lock wait is 10 s; 8 s leaves room for a loaded machine's reconnect and still tells a wait apart.
    EXPECT_LT(relogio.elapsed(), 8000) << "its own lock, left by the lost connection, is not waited for";
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("2"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select sum(QTDE) from VEN_ITENS")), QStringLiteral("5"));
    EXPECT_EQ(teste::valorServidor(
                  QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000003.52'")),
        QString::number(teste::kEstoqueInicial - 5));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
