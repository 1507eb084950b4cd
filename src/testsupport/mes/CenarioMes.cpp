/*
 * Simulates a month in a shop, day by day, against a test tax authority. The parent process
 * installs the shop, then for each day opens the cash, has separate station processes sell,
 * resends contingency notes, runs the other roads and closes the cash; the bank, the month's
 * closing and the checks follow. The stations run a case of this same fixture, and the month
 * folder carries orders out to them and results back. A fixed clock gives each stage its hour.
 * Installation failures end the run, while most later ones are gathered in the result so that the
 * month can go on.
 */
#include "testsupport/mes/CenarioMes.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "nfce/ContingenciaNFCe.h"
#include "nfce/EnvioGerenciadorNFCe.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfce/PassosEnvioNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/mes/ConferenciasDoMes.h"
#include "testsupport/mes/EstacaoDoMes.h"
#include "testsupport/mes/FalhasSefaz.h"
#include "testsupport/mes/PreparoEstradas.h"
#include "testsupport/mes/SpedDoMes.h"
#include "testsupport/sefaz/InstalacaoSefazTeste.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::mes {

namespace {

// The bank's return comes a week after the remittance.
constexpr int kDiasAteORetorno = 7;

} // namespace

// The replaced services are process-wide, so they are reset here or the next test would still
// reach this scenario's objects. The authority may be null, as when the installation stopped early
// or the test was skipped.
void CenarioMes::TearDown()
{
    if (sefaz) {
        EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "") << "pedidos inválidos recebidos pela SEFAZ";
    }
    definirPausaNFCe({});
    definirVerificaConexaoNFCe(nullptr);
    definirContingenciaNFCe(nullptr);
    definirFabricaDANFE({});
    nfe::definirTelaDANFE({});
    definirEnvioNFCeGerenciador({});
    definirServicosSefazNFCe({});
    definirAmbienteWebServicesNFe({});
    encerrarOficina();
    if (F_DadosCad())
        F_DadosCad()->fechar();
    EstacoesServidor<BancoTeste>::TearDown();
}

void CenarioMes::instalar(const ParametrosMes& p, ResultadoMes& resultado)
{
    // Setup takes place at 08:00 on the day before the month: for a first day of 1 June, on 31
    // May.
    plataforma::fixarRelogio(QDateTime(p.primeiroDia.addDays(-1), QTime(8, 0)));
    trocarMensagens(mensagensDoBalconista());
    pastaMes = pasta(QStringLiteral("mes"));
    // The folder is made before the authority starts, because the path given to it for the service
    // table lies inside.
    QDir().mkpath(pastaMes);
    QString erro;
    sefaz = teste::iniciarSefazTeste(QDir(pastaMes).filePath(QStringLiteral("servicos.ini")), erro);
    // Nothing after this can work without the authority, so this failure returns at once; the
    // later ones accumulate and are judged together by the caller.
    if (!sefaz) {
        resultado.falhas << erro;
        return;
    }
    // These values serve twice: they configure the shop below and are written into every station's
    // order.
    peers.tabelaServicosNFe = QDir(pastaMes).filePath(QStringLiteral("servicos.ini"));
    peers.caAutoridades = dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem"));
    peers.certificadoEmpresa = dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("empresa.pfx"));
    // The mail peer when this machine has it: the shop's sender account points at it.
    if (ServidorSmtpTeste::motivoIndisponivel().isEmpty()) {
        const ServidorSmtpTeste::Opcoes opcoes;
        smtp = std::make_unique<ServidorSmtpTeste>(opcoes);
        // A machine without the mail server is accepted and leaves the mail settings unset, but a
        // server that is present and does not start counts as a failure.
        if (smtp->iniciar()) {
            peers.portaSmtp = smtp->porta();
            peers.usuarioSmtp = opcoes.usuario;
            peers.senhaSmtp = opcoes.senha;
        } else {
            resultado.falhas << QStringLiteral("servidor SMTP não iniciado: ") + smtp->erro();
        }
    }
    resultado.falhas << instalarLoja(peers);
    resultado.falhas << cadastrarClientesEEstoque(p.clientes, p.estoqueInicial);
    resultado.falhas << prepararEstradasDaLoja();
    resultado.falhas << prepararNotasB2B();
    resultado.falhas << instalarOficina();
    // The till is checked by every sale, and stock leaves when the order is saved.
    if (!ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N"))
        || !ConfigGrava(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"), QStringLiteral("N")))
        resultado.falhas << QStringLiteral("regras do caixa e do estoque não gravadas");
    // This process is also the manager's workstation, which sends the contingency notes.
    if (const QString falha = prepararEstacaoNFCe(pastaMes, peers); !falha.isEmpty())
        resultado.falhas << falha;
    instalarEmissaoDaEstacao(retratoNFe);
    Instala_Envio_Gerenciador_NFCe();
    resultado.falhas << servirProducao(*sefaz, peers.tabelaServicosNFe);
    // Read last, once the setup has entered its stock, as the starting point for the month's final
    // check.
    estoqueInicial = teste::mes::lerEstoque(1);
}

void CenarioMes::rodarMes(const ParametrosMes& p, ResultadoMes& resultado)
{
    if (dfe::teste::pastaEsquemas().isEmpty()) {
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    }
    const CronometroEstrada total;
    resultado.tempos.instalacao = medir([&] {
        iniciarServidor(p.semEsperarDisco);
        instalar(p, resultado);
    });
    // A fatal assertion returns only from the function it is in, so it has to be tested for here.
    // Recorded installation failures also stop the run before the first day.
    if (HasFatalFailure() || !resultado.falhas.isEmpty())
        return;
    // This generator serves the cash and the sales, while the roads draw from their own set. Both
    // start from the same seed, so the scenario's draws can be repeated.
    std::mt19937 sorteio(p.semente);
    SorteiosDasEstradas sorteios(p.semente);
    // Lowered day by day as letters and cancellations are handed out; the original request in the
    // parameters stays whole for the daily shares.
    PedidoNFeDia notasPendentes = p.notasB2B;
    for (int d = 0; d < p.dias; ++d) {
        DiaDoMes dia;
        dia.dia = p.primeiroDia.addDays(d);
        plataforma::fixarRelogio(QDateTime(dia.dia, QTime(8, 0)));
        resultado.tempos.caixa += medir([&] { dia.caixa = abrirDiaCaixa(dia.dia, sorteio); });
        resultado.tempos.vendas += medir([&] { venderComEstacoes(p, sorteio, dia, resultado); });
        if (HasFatalFailure())
            return;
        // The stations have finished by now, so the day's contingency notes are all there to be
        // resent, still on the day of their sale.
        plataforma::fixarRelogio(QDateTime(dia.dia, QTime(18, 0)));
        resultado.tempos.reenvio += medir([&] { dia.reenviadas = reenviarContingencias(resultado.falhas); });
        rodarEstradasDoDia(p, d, sorteios, dia, resultado);
        const PedidoNFeDia notas = notasB2BDoDia(p, d, notasPendentes);
        if (notas.notas + notas.numerosInutilizados > 0) {
            resultado.tempos.notasB2B += medir([&] {
                dia.notasB2B
                    = comRoteiroDaEstrada([&] { return Executa_NFe_Do_Dia(dia.dia, sorteios.notasB2B, notas); });
            });
            resultado.falhas << dia.notasB2B.falhas;
        }
        // The cash closes after the sales and all the roads, at 22:00, the hour the evening's
        // roads leave on the clock.
        resultado.tempos.caixa += medir([&] { fecharDiaCaixa(dia.dia, sorteio, dia.caixa); });
        resultado.falhas << dia.caixa.falhas;
        resultado.dias << dia;
    }
    resultado.tempos.banco = medir([&] { rodarBanco(p, sorteios.banco, resultado); });
    fecharMes(p, resultado);
    ConferenciaDoMes periodo { p.primeiroDia, p.primeiroDia.addDays(p.dias - 1),
        p.primeiroDia.addDays(p.dias - 1 + kDiasAteORetorno), { pastaMes }, estoqueInicial };
    // The folder of these notes joins the check only if the month asked for notes or voided
    // numbers.
    if (p.notasB2B.notas + p.notasB2B.numerosInutilizados > 0)
        periodo.pastasXml << plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFe"));
    resultado.tempos.conferencias = medir([&] { resultado.falhas << conferirMes(resultado, periodo, *sefaz); });
    resultado.tempos.conferencias += medir([&] { resultado.falhas << conferirOficina(p, resultado); });
    resultado.tempos.total = total.medida();
}

// The manager's workstation, after the counter's sales: the purchases that arrived, the evening's tables.
void CenarioMes::rodarEstradasDoDia(
    const ParametrosMes& p, int indiceDia, SorteiosDasEstradas& sorteios, DiaDoMes& dia, ResultadoMes& resultado)
{
    // Called with the clock at 18:00. Each road here runs only when the day has a share of it, and
    // its failures are added to the month's.
    const auto& certificados = dfe::teste::CertificadosTeste::instancia();
    PedidoCompras compras;
    compras.dia = dia.dia;
    compras.pastaMes = pastaMes;
    // The suppliers sign with a certificate of their own, not the shop's.
    compras.assinatura = [&certificados](const QString& cnpj) {
        return AssinaturaFornecedor { certificados.certificadoDeEmpresa(cnpj),
            QString::fromLatin1(dfe::teste::CertificadosTeste::kSenha) };
    };
    compras.cnpjLoja = QString::fromLatin1(dfe::teste::CertificadosTeste::kCnpj);
    compras.importacoes = parteDoDia(p.comprasImportadas, indiceDia, p.dias);
    compras.ordensConvertidas = parteDoDia(p.ordensDeCompra, indiceDia, p.dias);
    if (compras.importacoes + compras.ordensConvertidas > 0) {
        resultado.tempos.compras += medir([&] {
            dia.compras = comRoteiroDaEstrada([&] { return Executa_Estrada_Compras(compras, sorteios.compras); });
        });
        resultado.falhas << dia.compras.falhas;
    }
    rodarServicosDoDia(p, indiceDia, sorteios, dia, resultado);
    if (p.mesasPorDia > 0) {
        plataforma::fixarRelogio(QDateTime(dia.dia, QTime(19, 0)));
        resultado.tempos.mesas += medir([&] {
            dia.mesas
                = comRoteiroDaEstrada([&] { return Executa_Mesas_Do_Dia(dia.dia, sorteios.mesas, p.mesasPorDia); });
        });
        resultado.falhas << dia.mesas.falhas;
    }
    // Set even on a day without tables, because the caller's remaining steps, the B2B notes and
    // the cash closing, rely on this hour.
    plataforma::fixarRelogio(QDateTime(dia.dia, QTime(22, 0)));
}

PedidoNFeDia CenarioMes::notasB2BDoDia(const ParametrosMes& p, int indiceDia, PedidoNFeDia& pendentes)
{
    PedidoNFeDia dia;
    dia.notas = parteDoDia(p.notasB2B.notas, indiceDia, p.dias);
    // Letters are assigned first and cancellations take only the notes left, so the two together
    // never exceed the day's notes. With 5 notes, 2 letters and 4 cancellations pending, the day
    // gets 2 letters and 3 cancellations, and 1 cancellation waits for a later day.
    dia.cartas = std::min(pendentes.cartas, dia.notas);
    dia.cancelamentos = std::min(pendentes.cancelamentos, dia.notas - dia.cartas);
    pendentes.cartas -= dia.cartas;
    pendentes.cancelamentos -= dia.cancelamentos;
    // Voided numbers are not spread over the month: the last day takes them all.
    if (indiceDia == p.dias - 1)
        dia.numerosInutilizados = p.notasB2B.numerosInutilizados;
    return dia;
}

// The month's BOLETOs go to the bank on its last day.
void CenarioMes::rodarBanco(const ParametrosMes& p, std::mt19937& sorteio, ResultadoMes& resultado)
{
    const QDate ultimoDia = p.primeiroDia.addDays(p.dias - 1);
    PedidoBanco banco;
    banco.desde = p.primeiroDia;
    banco.ate = ultimoDia;
    banco.diaRemessa = ultimoDia;
    // For a month ending on 30 June the return is dated 7 July, outside the month; the final check
    // receives the same date.
    banco.diaRetorno = ultimoDia.addDays(kDiasAteORetorno);
    banco.pastaMes = pastaMes;
    banco.banco = QLatin1String(kCodigoBanco);
    banco.percentualPago = p.percentualPagoBanco;
    resultado.banco = comRoteiroDaEstrada([&] { return Executa_Estrada_Banco(banco, sorteio); });
    resultado.falhas << resultado.banco.falhas;
}

// Runs the day's sales in parallel. The stations are started one by one, but none is released
// until all have reported ready, so connection time does not stagger their sales. An assertion
// that fails here leaves the method, and destroying the QProcess objects kills the stations
// already started.
void CenarioMes::venderComEstacoes(
    const ParametrosMes& p, std::mt19937& sorteio, DiaDoMes& dia, ResultadoMes& resultado)
{
    const QString largada
        = QDir(pastaMes).filePath(QStringLiteral("largada-") + dia.dia.toString(QStringLiteral("yyyyMMdd")));
    std::vector<std::unique_ptr<QProcess>> processos;
    QStringList saidas;
    for (int i = 0; i < p.estacoes; ++i) {
        // The remainder goes to the first stations: 50 sales over 3 stations give 17, 17 and 16.
        const int quantas = p.vendasPorDia / p.estacoes + (i < p.vendasPorDia % p.estacoes ? 1 : 0);
        const QString saida = QDir(pastaMes).filePath(
            QStringLiteral("%1-estacao%2.txt").arg(dia.dia.toString(QStringLiteral("yyyyMMdd"))).arg(i + 1));
        // Written before the process starts, since the station looks its order up by this output
        // path. Each station gets its own seed, drawn here in station order so that the month's
        // seed determines them all.
        escreverOrdem(saida,
            { pastaMes, peers, dia.dia, static_cast<unsigned>(sorteio()), i,
                plataforma::caminhoLocal(arquivoChaveInstalacao()) });
        processos.push_back(estacao(QStringLiteral("DISABLED_Estacao"), saida, largada, quantas));
        ASSERT_TRUE(processos.back()->waitForStarted(10000)) << "estação não iniciada";
        saidas << saida;
    }
    ASSERT_TRUE(esperarProntas(largada, processos.size())) << "as estações não se conectaram";
    // The day's failures are set up and the clock is moved before the release, so both are in
    // place for the first note.
    FalhasDoDia falhas(*sefaz, sorteio, p.vendasPorDia, p.porMilFalhas);
    // The authority receives the morning's notes by the scenario's clock.
    plataforma::fixarRelogio(horaDasVendas(dia.dia));
    largar(largada);

    const auto todosTerminaram = [&] {
        return std::all_of(processos.begin(), processos.end(),
            [](const auto& processo) { return processo->state() == QProcess::NotRunning; });
    };
    QElapsedTimer limite;
    limite.start();
    // The stations share a limit of ten minutes. The short waits pace the loop, up to 5 ms per
    // running station, and also let QProcess notice that a child has ended, as no event loop runs
    // here.
    while (!todosTerminaram() && limite.elapsed() < 600000) {
        falhas.acompanhar();
        for (auto& processo : processos)
            processo->waitForFinished(5);
    }
    falhas.encerrar();
    // The counts are read only after the failures have been ended.
    dia.respostasPerdidas = falhas.respostasPerdidas();
    dia.paradas = falhas.paradas();
    for (qsizetype i = 0; i < qsizetype(processos.size()); ++i) {
        // A station still running is killed and its output is not read, so its sales are missing
        // from the day's list.
        if (processos[i]->state() != QProcess::NotRunning) {
            resultado.falhas << QStringLiteral("estação %1 não terminou o dia %2")
                                    .arg(i + 1)
                                    .arg(dia.dia.toString(QStringLiteral("dd/MM")));
            processos[i]->kill();
            processos[i]->waitForFinished(10000);
            continue;
        }
        // A failed exit does not skip the file: the sales the station did record still count, and
        // its own failures explain the exit.
        if (processos[i]->exitCode() != 0)
            resultado.falhas << QStringLiteral("estação %1 falhou no dia %2")
                                    .arg(i + 1)
                                    .arg(dia.dia.toString(QStringLiteral("dd/MM")));
        QFile arquivo(saidas[i]);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            resultado.falhas << QStringLiteral("estação %1 não deixou o resultado do dia %2")
                                    .arg(i + 1)
                                    .arg(dia.dia.toString(QStringLiteral("dd/MM")));
            continue;
        }
        const ResultadoVendas vendas = lerVendas(arquivo.readAll());
        dia.vendas << vendas.vendas;
        dia.impressoes += vendas.impressoes;
        // These times add up stations that ran side by side, so the sums can exceed the elapsed
        // time measured for the sales.
        resultado.tempos.gravacaoPedidos += vendas.gravacao;
        resultado.tempos.emissaoNFCe += vendas.emissao;
        resultado.falhas << vendas.falhas;
    }
}

// Sends each note with status -50 from its saved XML and returns how many reached status 100. The
// others, and those whose file cannot be opened, are reported and do not stop the rest.
int CenarioMes::reenviarContingencias(QStringList& falhas)
{
    QList<std::pair<int, QString>> pendentes;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT N.CHAVE_TABELA, N.CHAVE_NFE FROM VEN_NF N JOIN VEN_BASIC B ON B.CHAVE_TABELA = N.CHAVE_TABELA "
        "WHERE B.TIPO_DOC = 'NFC' AND N.STATUS_NF = '-50' ORDER BY N.CHAVE_TABELA"));
    // All rows are read before anything is sent, because sending changes the status this query
    // selects by. The key is trimmed since it becomes part of a file name.
    while (q.next())
        pendentes << std::pair { q.value(0).toInt(), q.value(1).toString().trimmed() };
    int enviadas = 0;
    for (const auto& [chave, chaveAcesso] : pendentes) {
        QFile arquivo(plataforma::caminhoLocal(Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, 1) + chaveAcesso
            + QStringLiteral("-nfce-contingencia.xml")));
        if (!arquivo.open(QIODevice::ReadOnly)) {
            falhas << QStringLiteral("arquivo da contingência %1 não encontrado").arg(chaveAcesso);
            continue;
        }
        QStringList andamento;
        envioNFCeGerenciador().enviarContingencia(chave, QString::fromUtf8(arquivo.readAll()), andamento);
        // Success is judged by the status now in the database, not by the progress lines, which
        // only explain a failure. The last three are quoted; with fewer, mid gets a negative
        // position and returns the whole list.
        const QString situacao
            = Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave })
                  .toString()
                  .trimmed();
        if (situacao == QLatin1String("100"))
            ++enviadas;
        else
            falhas << QStringLiteral("contingência %1 reenviada ficou com a situação %2: %3")
                          .arg(chaveAcesso, situacao, andamento.mid(andamento.size() - 3).join(QStringLiteral(" / ")));
    }
    return enviadas;
}

// The station's side of the day, run in a child process. In an ordinary run the output variable is
// not set and the case is skipped. A failed assertion gives a non-zero exit code, which the parent
// reports as a failure of that station.
void CenarioMes::estacaoDoMes()
{
    const QString saida = qEnvironmentVariable(kSaida);
    if (saida.isEmpty())
        GTEST_SKIP() << "caso das estações do mês";
    const OrdemEstacao ordem = lerOrdem(saida);
    trocarMensagens(mensagensDoBalconista());
    ASSERT_EQ(adotarChaveDaLoja(ordem.chaveDaLoja).toStdString(), "");
    ASSERT_TRUE(conectarComoEstacao());
    // After the connection, which writes the installation's settings file anew.
    ASSERT_EQ(prepararEstacaoNFCe(ordem.pastaMes, ordem.peers).toStdString(), "");
    instalarEmissaoDaEstacao();
    std::mt19937 sorteio(ordem.semente);
    ResultadoVendas r = venderNoDia(ordem.dia, sorteio, qEnvironmentVariableIntValue(kQuantos), ordem.inicioMinuto);
    r.impressoes = impressoesDaEstacao();
    // A failed sale is explained by the boxes the clerk saw.
    if (!r.falhas.isEmpty())
        for (const auto& caixa : mensagens().registros())
            r.falhas << QStringLiteral("mensagem na estação: %1: %2").arg(caixa.titulo, caixa.texto);
    // Written even when sales failed, so that the parent receives the failures together with the
    // sales that succeeded.
    QFile arquivo(saida);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(serializarVendas(r));
    arquivo.close();
    F_DadosCad()->fechar();
}

} // namespace pellurix::mes
