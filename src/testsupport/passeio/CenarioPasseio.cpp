/*
 * Plays a drawn schedule of steps on several workstation processes against one database server,
 * and checks that the shop's truths still hold. prepararPasseio builds day 0 and keeps a copy of
 * its database; rodarRoteiro starts the stations, runs the rounds, settles the uncertain notes and
 * makes the last check, and from the second walk on it first goes back to that copy. The
 * coordinator speaks to a station through its CanalEstacao: cleared, process started, ready, then
 * request and answer. What happens is gathered in one ResultadoPasseio. estacaoDoPasseio is the
 * station's side, run in the child process.
 */
#include "testsupport/passeio/CenarioPasseio.h"

#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "nfse/NFSe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/mes/EstacaoDoMes.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/passeio/BancoAntigo.h"
#include "testsupport/passeio/EstacaoPasseio.h"
#include "testsupport/passeio/MensagensPasseio.h"
#include "testsupport/passeio/estradas/BalcaoDaEstacao.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"
#include "testsupport/passeio/verdades/CaixasConhecidas.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <set>
#include <utility>

namespace pellurix::passeio {

namespace {

// Environment variable that carries the coordinator's process id: iniciarEstacao sets it and
// estacaoDoPasseio reads it in the child.
constexpr auto kCoordenador = "PELLURIX_PASSEIO_COORDENADOR";
// Two minutes for stations to become ready. At the start of a walk they share this time; a station
// restarted after a kill has it to itself.
constexpr int kEsperaEstacaoMs = 120000;

// A truth's texts kept in the result: the first ones tell the fault, the count the rest.
QStringList primeiros(const QStringList& textos, int quantos = 20)
{
    // With 25 texts the result has 21 entries: the first 20 and "… e mais 5".
    QStringList r = textos.mid(0, quantos);
    if (textos.size() > quantos)
        r << QStringLiteral("… e mais %1").arg(textos.size() - quantos);
    return r;
}

// A cancellation sent past the authority's deadline (a note of an earlier day the user chose, warned for an NF-e) is
// the authority's answer to that choice, which the program tells and stores nothing of: no fault of the sender's.
bool canceladaForaDoPrazo(const QString& recusado)
{
    // Both marks must be there. The colon and the spaces around 501 keep the code from matching
    // inside a longer number.
    return recusado.contains(QLatin1String("RecepcaoEvento")) && recusado.contains(QLatin1String(": 501 "));
}

// A workstation's crash closes its connection, and the server rolls back what it held. This engine can keep the
// attachment of a client killed while it served that client's request, and with it the locks of its transaction, until
// the server restarts: every later save of those rows waits on a workstation that is gone. The walk's kill ends the
// dead station's attachment as the closed connection would.
void encerrarAnexosDoProcesso(qint64 processo)
{
    // A failure here is printed and goes no further: the caller is in the middle of restarting a
    // station, and the walk goes on.
    try {
        UnidadeDeTrabalho unidade;
        // Deleting a row of this monitoring table makes Firebird close that attachment and roll
        // back its open transaction, which frees the locks. The row is found by the client's
        // process id, so the caller must have read the id before the process ended.
        Executa_SQL_Comando(
            QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = ?"), unidade, { processo });
        unidade.commit();
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "anexo do processo %lld não encerrado: %s\n", processo, erro.what());
    }
}

} // namespace

// Steps drawn for the road, answered or not: 7 done, 2 refused and 1 without an answer give 10.
int ContagemEstrada::passos() const
{
    int n = semResposta;
    for (int v : desfechos)
        n += v;
    return n;
}

// What makes a walk fail; empty means it passed. Broken truths with a known owner (`dona`) are
// left out here, and so are the entries of proibidasConhecidas, though both stay in the result.
QStringList ResultadoPasseio::faltas() const
{
    QStringList f = falhas;
    for (const VerdadeQuebrada& q : quebradas) {
        if (q.dona.isEmpty())
            f << QStringLiteral("verdade %1 quebrada (rodada %2):\n  %3")
                     .arg(q.nome)
                     .arg(q.rodada)
                     .arg(q.textos.join(QStringLiteral("\n  ")));
    }
    f << proibidas << pedidosRecusados;
    return f;
}

QString ResultadoPasseio::contagens() const
{
    QStringList linhas;
    for (auto it = porEstrada.cbegin(); it != porEstrada.cend(); ++it) {
        const ContagemEstrada& c = it.value();
        QStringList desfechos;
        for (auto d = c.desfechos.cbegin(); d != c.desfechos.cend(); ++d)
            desfechos << QStringLiteral("%1 %2").arg(nomeDoDesfecho(d.key())).arg(d.value());
        if (c.semResposta > 0)
            desfechos << QStringLiteral("sem resposta %1").arg(c.semResposta);
        // The rate leaves out unanswered steps because registrar adds no time for them to `ms`. 12
        // steps, 2 of them unanswered, with 4000 ms in all give 1000 * 10 / 4000 = 2.5 steps/s; a
        // total of 0 ms shows 0.
        const int respondidos = c.passos() - c.semResposta;
        linhas << QStringLiteral("%1: %2 passo(s) (%3), %4 passos/s")
                      .arg(it.key())
                      .arg(c.passos())
                      .arg(desfechos.join(QStringLiteral(", ")))
                      .arg(c.ms > 0 ? 1000.0 * respondidos / double(c.ms) : 0.0, 0, 'f', 1);
    }
    return linhas.join(QLatin1Char('\n'));
}

// Judges the roads that have an entry in porEstrada; a road with no recorded step is absent from
// the map and is not reported.
QStringList ResultadoPasseio::abaixoDoPiso(int minimoFeitos) const
{
    QStringList abaixo;
    for (auto it = porEstrada.cbegin(); it != porEstrada.cend(); ++it) {
        const int sorteados = it.value().passos();
        const int feitos = it.value().feitos();
        // A third is compared by multiplying, so integer division rounds nothing away. Of 10 steps
        // drawn, 3 done fall short (9 < 10) and 4 pass (12), provided 4 also reaches minimoFeitos.
        if (3 * feitos < sorteados || feitos < minimoFeitos)
            abaixo << QStringLiteral("estrada %1 abaixo do piso: %2 feito(s) de %3 sorteado(s) (piso: um terço, e ao "
                                     "menos %4)")
                          .arg(it.key())
                          .arg(feitos)
                          .arg(sorteados)
                          .arg(minimoFeitos);
    }
    return abaixo;
}

QString ResultadoPasseio::contagemDosEncontros(const QList<ParEncontro>& pares) const
{
    QStringList linhas;
    // The list follows the wanted pairs, not the recorded ones, so a pair that did not meet
    // appears with 0.
    for (const ParEncontro& par : pares)
        linhas << QStringLiteral("encontro %1: %2 vez(es)").arg(par.nome()).arg(encontros.value(par.nome()));
    return linhas.join(QLatin1Char('\n'));
}

QString ResultadoPasseio::diario() const
{
    QStringList linhas;
    for (const RegistroPasso& r : passos) {
        QString linha = textoDoPasso(r.passo);
        // A killed step reads differently by when it was killed: with no answer it is "morta antes
        // de responder"; with an answer already taken, the answer is shown followed by "morta
        // depois".
        if (r.semResposta)
            linha += r.morto ? QStringLiteral(" => morta antes de responder") : QStringLiteral(" => sem resposta");
        else
            linha += QStringLiteral(" => %1 %2 (%3 ms%4)")
                         .arg(nomeDoDesfecho(r.resposta.desfecho.tipo), r.resposta.desfecho.detalhe)
                         .arg(r.resposta.fimMs - r.resposta.inicioMs)
                         .arg(r.morto ? QStringLiteral(", morta depois") : QString());
        linhas << linha;
        for (const QString& caixa : r.resposta.caixas)
            linhas << QStringLiteral("      ") + caixa;
    }
    return linhas.join(QLatin1Char('\n'));
}

void CenarioPasseio::TearDown()
{
    // The stations go first: they are separate processes still connected to the server that the
    // base fixture set up.
    pararEstacoes();
    mes::CenarioMes::TearDown();
}

OpcoesSorteio CenarioPasseio::opcoesDeSorteio(int estacoes, int rodadas) const
{
    OpcoesSorteio o;
    o.estacoes = estacoes;
    o.rodadas = rodadas;
    // The day is known once prepararPasseio has run; before that the default of OpcoesSorteio
    // stays.
    o.primeiroDia = m_primeiroDia.isValid() ? m_primeiroDia : o.primeiroDia;
    o.estradas = perfisDasEstradas();
    // The cashiers have the shop's rights; the workshop's roads run as the manager.
    o.operadores[mes::kFilialLoja] = operadoresDoPasseio();
    o.encontros = encontrosDoPasseio();
    return o;
}

void CenarioPasseio::prepararPasseio(const DiaZeroPasseio& diaZero)
{
    const QDate primeiroDia = diaZero.primeiroDia;
    // GTEST_SKIP returns from this method alone, so a test that calls it must look at IsSkipped
    // itself before it goes on.
    if (dfe::teste::pastaEsquemas().isEmpty()) {
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    }
    m_primeiroDia = primeiroDia;
    // Kept because rodarRoteiro refuses a schedule that kills the server when day 0 was prepared
    // without waiting for the disk.
    m_esperaDisco = diaZero.esperarDisco;
    iniciarBanco(diaZero);
    // A failed ASSERT leaves iniciarBanco but not this method, hence the question here.
    if (HasFatalFailure())
        return;
    mes::ParametrosMes p;
    p.primeiroDia = primeiroDia;
    p.clientes = 4;
    p.estoqueInicial = 500;
    mes::ResultadoMes r;
    instalar(p, r);
    // Before the roads' own day 0, which books sales into the manager's register.
    if (diaZero.caixaPorOperador
        && !ConfigGrava(QStringLiteral("GERAL-CAIXAPOROPERADOR"), QStringLiteral("S"), QStringLiteral("N")))
        r.falhas << QStringLiteral("caixa por operador não configurado");
    r.falhas << prepararEstradasDoPasseio();
    ASSERT_TRUE(r.falhas.isEmpty()) << r.falhas.join(QLatin1Char('\n')).toStdString();
    // Read after all the preparations and before the copy, so it describes the very database each
    // walk starts from. contextoVerdades hands it to the truths.
    m_diaZero = lerDiaZero();
    // Day 0 kept: every walk of this test starts from it.
    F_DadosCad()->fechar();
    // The file is copied with the connection closed and the server stopped, so no page is still in
    // the server's memory or half written. The server then starts again and this process
    // reconnects.
    servidor.parar();
    m_arquivoDiaZero = pasta(QStringLiteral("DIA_ZERO.FDB"));
    ASSERT_TRUE(QFile::copy(arquivo, m_arquivoDiaZero));
    ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
    conectar(servidor.endereco(arquivo), servidor.senha());
}

void CenarioPasseio::iniciarBanco(const DiaZeroPasseio& diaZero)
{
    if (!diaZero.bancoAntigo) {
        iniciarServidor(!diaZero.esperarDisco);
        return;
    }
    // The order matters: build the version 1 file, start the server with it, insert the old rows,
    // and upgrade after that. Rows inserted after the upgrade would not have gone through it.
    const QString antigo = pasta(QStringLiteral("VERSAO1.FDB"));
    ASSERT_EQ(criarBancoAntigo(antigo, pasta(), diaZero.esperarDisco).toStdString(), "");
    iniciarServidor(!diaZero.esperarDisco, antigo);
    if (HasFatalFailure())
        return;
    // The old rows meet the upgrade, which the program applies at its start, before the logon.
    ASSERT_EQ(inserirLinhasAntigas().join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_TRUE(Atualiza_Estrutura_Banco());
    // From here on the steps work on `arquivo`; the built file has done its part.
    QFile::remove(antigo);
}

void CenarioPasseio::restaurarDiaZero()
{
    // The stations and this process let go of the previous walk's database before its file is
    // removed below.
    pararEstacoes();
    F_DadosCad()->fechar();
    // A copy of day 0 under a new name, beside the running server: nothing has it open, nothing waits for a restart.
    const QString anterior = arquivo;
    // rodarRoteiro has already counted the walk, so the second one gets SERVIDOR_2.FDB. A new name
    // each time matters because QFile::copy refuses to overwrite an existing file.
    arquivo = pasta(QStringLiteral("SERVIDOR_%1.FDB").arg(m_walks));
    QFile::copy(m_arquivoDiaZero, arquivo);
    // QFile::copy carries over the permissions of the source; the owner must be able to read and
    // write the new file.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(anterior);
    conectar(servidor.endereco(arquivo), servidor.senha());
    // The doubles forget what the walk before sent them: a new one on the same port, which the shop points at.
    const auto& c = dfe::teste::CertificadosTeste::instancia();
    // The port is read while the old double still exists. The reset must come before make_unique:
    // in a plain assignment the new double would be built first and find the port still taken.
    const int portaSefaz = sefaz->porta();
    sefaz.reset();
    sefaz = std::make_unique<teste::SefazTeste>(c.arquivo(QStringLiteral("servidor.pem")),
        c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), dfe::teste::pastaEsquemas(),
        portaSefaz);
    if (prefeitura) {
        const int portaPrefeitura = prefeitura->porta();
        prefeitura.reset();
        prefeitura = std::make_unique<teste::PrefeituraTeste>(c.arquivo(QStringLiteral("servidor.pem")),
            c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), portaPrefeitura);
    }
    // The connection is new, so the logon is made again.
    entrarComo(mes::kFilialLoja, 1);
}

// Starts the process of a station and returns true once it is running, which is not yet ready:
// callers wait for pronta() before sending a request. On failure it adds its own text to `falhas`.
bool CenarioPasseio::iniciarEstacao(int numero, ResultadoPasseio& resultado)
{
    Estacao& e = m_estacoes[std::size_t(numero - 1)];
    if (!e.canal)
        e.canal
            = std::make_unique<CanalEstacao>(QDir(pastaMes).filePath(QStringLiteral("passeio/estacao%1").arg(numero)));
    // The channel and its folder outlive a killed process. They are cleared before the next one
    // starts, so that a mark or answer left behind is not taken for the new process's.
    e.canal->limpar();
    const QString saida = QDir(e.canal->pasta()).filePath(QStringLiteral("ordem"));
    // Written before the process starts, as the child reads it first. The path has a second use:
    // estacaoDoPasseio takes the folder that holds it as the channel's folder.
    mes::escreverOrdem(saida,
        { pastaMes, peers, m_roteiro.primeiroDia, m_roteiro.semente, numero,
            plataforma::caminhoLocal(arquivoChaveInstalacao()) });
    qputenv(kCoordenador, QByteArray::number(QCoreApplication::applicationPid()));
    e.processo = estacao(QStringLiteral("DISABLED_Estacao"), saida, QString());
    if (!e.processo->waitForStarted(10000)) {
        resultado.falhas << QStringLiteral("estação %1 não iniciou").arg(numero);
        return false;
    }
    return true;
}

void CenarioPasseio::pararEstacoes()
{
    // All stations are asked to stop before any is waited for, so they close at the same time
    // instead of one after another.
    for (Estacao& e : m_estacoes) {
        if (e.processo && e.processo->state() != QProcess::NotRunning)
            e.canal->pedir(PedidoEstacao { true, {}, {}, false, {} });
    }
    for (Estacao& e : m_estacoes) {
        // A station has 20 seconds to end by itself and is killed after that. The process pointer
        // is then emptied, so a second call, as from TearDown, finds nothing to do.
        if (e.processo && !e.processo->waitForFinished(20000)) {
            e.processo->kill();
            e.processo->waitForFinished(5000);
        }
        e.processo.reset();
    }
}

// Kills the station when it has a process, starts it again and waits until it is ready. It also
// serves restarts the schedule did not draw; as the kill is counted here in any case, those
// callers take one off `mortes` afterwards.
void CenarioPasseio::matarEstacao(int numero, ResultadoPasseio& resultado)
{
    Estacao& e = m_estacoes[std::size_t(numero - 1)];
    if (e.processo)
        matarProcesso(numero);
    ++resultado.mortes;
    e.perdida = !iniciarEstacao(numero, resultado);
    if (e.perdida)
        return;
    QElapsedTimer espera;
    espera.start();
    // The wait also ends when the new process dies, so a station that fails at its start does not
    // cost the full two minutes.
    while (!e.canal->pronta() && e.processo->state() != QProcess::NotRunning && espera.elapsed() < kEsperaEstacaoMs)
        QThread::msleep(5);
    if (!e.canal->pronta())
        perder(numero, QStringLiteral("estação %1 não voltou depois de morta").arg(numero), resultado);
}

void CenarioPasseio::perder(int numero, const QString& falha, ResultadoPasseio& resultado)
{
    Estacao& e = m_estacoes[std::size_t(numero - 1)];
    resultado.falhas << falha;
    // A lost station gets no more requests. The mark goes away when matarEstacao brings it back
    // after a server kill, or when the next walk builds the list anew.
    e.perdida = true;
    // Nothing waits on it again: a process that never got ready is stopped now.
    if (e.processo && e.processo->state() != QProcess::NotRunning)
        matarProcesso(numero);
}

void CenarioPasseio::matarProcesso(int numero)
{
    QProcess& processo = *m_estacoes[std::size_t(numero - 1)].processo;
    // Read before the kill, because QProcess answers 0 once the process has ended. The attachment
    // is ended after the process is gone.
    const qint64 pid = processo.processId();
    processo.kill();
    processo.waitForFinished(5000);
    encerrarAnexosDoProcesso(pid);
}

void CenarioPasseio::pedir(const Passo& passo, bool comEncontro, const AlvoPasso& alvoDoAnfitriao)
{
    // Stations are numbered from 1 and the vector from 0, here and in the other methods that take
    // a station's number.
    m_estacoes[std::size_t(passo.estacao - 1)].canal->pedir(
        PedidoEstacao { false, passo, m_roteiro.primeiroDia, comEncontro, alvoDoAnfitriao });
}

// Adds one step to the journal and to its road's counts. `morto` and `resposta` are independent: a
// step can have answered and its station been killed afterwards. Without an answer the step counts
// in semResposta and adds no time.
void CenarioPasseio::registrar(
    const Passo& passo, const std::optional<RespostaEstacao>& resposta, bool morto, ResultadoPasseio& resultado)
{
    RegistroPasso registro;
    registro.passo = passo;
    registro.morto = morto;
    registro.semResposta = !resposta;
    if (resposta) {
        registro.resposta = *resposta;
        ContagemEstrada& c = resultado.porEstrada[passo.estrada];
        ++c.desfechos[resposta->desfecho.tipo];
        c.ms += resposta->fimMs - resposta->inicioMs;
        for (const QString& p : resposta->proibidas) {
            const QString texto = QStringLiteral("passo #%1 (%2, estação %3): %4")
                                      .arg(passo.numero)
                                      .arg(passo.estrada)
                                      .arg(passo.estacao)
                                      .arg(p);
            // A forbidden message with a known owner is kept apart, in a list that faltas() does
            // not read; the others fail the walk.
            if (const QString dona = donaDaCaixaProibida(p); !dona.isEmpty())
                resultado.proibidasConhecidas[dona] << texto;
            else
                resultado.proibidas << texto;
        }
    } else {
        ++resultado.porEstrada[passo.estrada].semResposta;
    }
    resultado.passos << registro;
}

// Waits for one step and ends it in one of four ways: station already lost, answer taken, process
// ended, or time limit passed. Whichever it is, exactly one record is added, and executarEncontro
// counts on that when it reads the last one.
void CenarioPasseio::esperarResposta(const Passo& passo, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado,
    const std::function<void()>& enquantoEspera)
{
    Estacao& e = m_estacoes[std::size_t(passo.estacao - 1)];
    // Lost earlier in the round: nothing answers there.
    if (e.perdida) {
        registrar(passo, std::nullopt, true, resultado);
        return;
    }
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        // The answer is looked for before the state of the process, so a station that answered and
        // then ended counts as answered.
        if (const auto resposta = e.canal->tomarResposta()) {
            registrar(passo, resposta, false, resultado);
            return;
        }
        if (e.processo->state() == QProcess::NotRunning) {
            resultado.falhas << QStringLiteral("passo #%1 (%2): a estação %3 terminou sem responder (código %4)")
                                    .arg(passo.numero)
                                    .arg(passo.estrada)
                                    .arg(passo.estacao)
                                    .arg(e.processo->exitCode());
            // Recorded as not killed, since the process ended by itself; the journal then says
            // "sem resposta". The time limit below records a kill, because there this process ends
            // the station.
            registrar(passo, std::nullopt, false, resultado);
            matarEstacao(passo.estacao, resultado);
            --resultado.mortes; // not a kill the schedule drew
            return;
        }
        if (relogio.elapsed() > opcoes.limitePassoMs) {
            resultado.falhas << QStringLiteral("passo #%1 (%2): sem resposta da estação %3 em %4 s")
                                    .arg(passo.numero)
                                    .arg(passo.estrada)
                                    .arg(passo.estacao)
                                    .arg(opcoes.limitePassoMs / 1000);
            registrar(passo, std::nullopt, true, resultado);
            matarEstacao(passo.estacao, resultado);
            return;
        }
        if (enquantoEspera)
            enquantoEspera();
        // Serves as the pause between looks and also lets QProcess notice that the child has
        // ended: no event loop runs here to update its state.
        e.processo->waitForFinished(2);
    }
}

// The host, the round's first step, runs up to its meeting point and stands there while the guests
// carry out whole steps one after another; then it is released or killed. If it ends without
// reaching the point, its answer is recorded first and the guests still run, but no meeting is
// counted.
void CenarioPasseio::executarEncontro(const Rodada& rodada, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado)
{
    const Passo& anfitriao = rodada.passos.constFirst();
    Estacao& e = m_estacoes[std::size_t(anfitriao.estacao - 1)];
    pedir(anfitriao, true);
    QElapsedTimer relogio;
    relogio.start();
    // The host either reaches its meeting point or ends its step without one.
    while (!e.canal->noEncontro() && !QFile::exists(QDir(e.canal->pasta()).filePath(QStringLiteral("resposta")))
        && e.processo->state() == QProcess::Running && relogio.elapsed() < opcoes.limitePassoMs)
        e.processo->waitForFinished(2);
    // Asked once and kept: the target, the counting and the release below must all rest on the
    // same answer.
    const bool parado = e.canal->noEncontro();
    const AlvoPasso alvo = parado ? e.canal->alvoNoEncontro() : AlvoPasso {};
    if (!parado)
        esperarResposta(anfitriao, opcoes, resultado);
    for (const Passo& convidado : rodada.passos.mid(1)) {
        pedir(convidado, false, alvo);
        esperarResposta(convidado, opcoes, resultado);
        const RegistroPasso& feito = resultado.passos.constLast();
        // A meeting counts when the host was standing and the guest's step ended as Feito; a
        // refused or unanswered guest does not count.
        if (parado && !feito.semResposta && feito.resposta.desfecho.tipo == Desfecho::Tipo::Feito)
            ++resultado.encontros[ParEncontro { anfitriao.estrada, convidado.estrada }.nome()];
    }
    if (!parado)
        return;
    // In a meeting a drawn kill of 0 ms means at the meeting point itself, with the host's work
    // half done. Other values are not used for a kill here.
    if (anfitriao.matarAposMs == 0) {
        registrar(anfitriao, std::nullopt, true, resultado);
        matarEstacao(anfitriao.estacao, resultado);
        return;
    }
    e.canal->liberarEncontro();
    esperarResposta(anfitriao, opcoes, resultado);
}

void CenarioPasseio::executarJuntos(const Rodada& rodada, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado)
{
    // All requests go out before any answer is awaited, so that the steps overlap.
    for (const Passo& p : rodada.passos)
        pedir(p, false);
    QElapsedTimer relogio;
    relogio.start();
    QList<Passo> pendentes = rodada.passos;
    // Starts as true when the round does not kill the server, which switches off the test below.
    bool servidorMorto = !rodada.matarServidor;
    while (!pendentes.isEmpty()) {
        // The index moves on only when the step stays: removeAt brings the next one to the same
        // place. The step is copied for the same reason, as it is still used after others have
        // shifted.
        for (qsizetype i = 0; i < pendentes.size();) {
            const Passo p = pendentes[i];
            Estacao& e = m_estacoes[std::size_t(p.estacao - 1)];
            // A negative value means no kill. With 40, the station is killed at the first look 40
            // ms or more after the requests went out.
            if (p.matarAposMs >= 0 && relogio.elapsed() >= p.matarAposMs) {
                // Killed where it stands: its answer, when it came first, is kept.
                const auto resposta = e.canal->tomarResposta();
                registrar(p, resposta, true, resultado);
                matarEstacao(p.estacao, resultado);
                pendentes.removeAt(i);
                continue;
            }
            // Something is there to be settled, so esperarResposta usually returns at once. It
            // runs its own clock: a step found late because another station was being restarted
            // still has the whole limit.
            if (QFile::exists(QDir(e.canal->pasta()).filePath(QStringLiteral("resposta")))
                || e.processo->state() != QProcess::Running || relogio.elapsed() > opcoes.limitePassoMs) {
                esperarResposta(p, opcoes, resultado);
                pendentes.removeAt(i);
                continue;
            }
            ++i;
        }
        if (!servidorMorto && relogio.elapsed() >= 150) {
            servidorMorto = true;
            matarServidor(resultado);
        }
        QThread::msleep(2);
    }
    // When all steps ended within 150 ms the loop is left before the kill; it is made here, so the
    // round has it all the same.
    if (rodada.matarServidor && !servidorMorto)
        matarServidor(resultado);
}

void CenarioPasseio::matarServidor(ResultadoPasseio& resultado)
{
    servidor.matar();
    ++resultado.servidorMorto;
    // Remembered beyond this call: executarRodada then gives up the stations instead of restarting
    // them, and the next rodarRoteiro tries to start the server again.
    m_servidorParado = !servidor.iniciar();
    if (m_servidorParado)
        resultado.falhas << QStringLiteral("servidor não voltou: ") + servidor.erro();
}

void CenarioPasseio::executarRodada(const Rodada& todaARodada, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado)
{
    // A workstation that did not come back runs nothing: each of its steps counts as killed, with no wait.
    Rodada rodada = todaARodada;
    // Works on a copy of the round, so the schedule kept in the result stays as drawn.
    rodada.passos.removeIf([&](const Passo& p) {
        if (!m_estacoes[std::size_t(p.estacao - 1)].perdida)
            return false;
        registrar(p, std::nullopt, true, resultado);
        return true;
    });
    if (rodada.passos.isEmpty())
        return;
    // Taken after the removal, which may shift the list. Its time sets the clock, counted from
    // 8:00: day 3 and minute 90 give 09:30 three days after the first.
    const Passo& primeiro = rodada.passos.constFirst();
    // The authority's double dates what it receives by this process's clock.
    plataforma::fixarRelogio(
        QDateTime(m_roteiro.primeiroDia.addDays(primeiro.dia), QTime(8, 0)).addSecs(60 * primeiro.minuto));
    // Armed before any request goes out, so that the first send of the round can already meet the
    // loss.
    armarPerdas(rodada);
    switch (rodada.modo) {
    case Modo::Sozinho:
        pedir(primeiro, false);
        esperarResposta(primeiro, opcoes, resultado);
        break;
    case Modo::Encontro:
        executarEncontro(rodada, opcoes, resultado);
        break;
    case Modo::Juntos: {
        // Marks where this round's records begin; the pairs below are formed from those alone.
        const qsizetype antes = resultado.passos.size();
        executarJuntos(rodada, opcoes, resultado);
        // Two steps started together and both done met, each pair of them by their roads.
        const QList<RegistroPasso> feitos = resultado.passos.mid(antes);
        // Each pair is visited in both orders, so three done steps make six increments. Addresses
        // are compared, not contents, so two steps of the same road still form a pair.
        for (const RegistroPasso& a : feitos) {
            for (const RegistroPasso& b : feitos) {
                if (&a != &b && !a.semResposta && !b.semResposta && a.resposta.desfecho.tipo == Desfecho::Tipo::Feito
                    && b.resposta.desfecho.tipo == Desfecho::Tipo::Feito)
                    ++resultado.encontros[ParEncontro { a.passo.estrada, b.passo.estrada, 0, true }.nome()];
            }
        }
        break;
    }
    }
    desarmarPerdas(rodada);
    if (rodada.matarServidor) {
        // Steps run together had the server killed under them by executarJuntos; in the other
        // modes it is killed once the round is over.
        if (rodada.modo != Modo::Juntos)
            matarServidor(resultado);
        // Every attachment died with the server: this one connects again, the workstations start again (none when
        // it did not come back).
        F_DadosCad()->fechar();
        conectar(servidor.endereco(arquivo), servidor.senha());
        entrarComo(mes::kFilialLoja, 1);
        for (int n = 1; n <= int(m_estacoes.size()); ++n) {
            // These restarts follow from the server's death, so the count matarEstacao adds is
            // taken back.
            if (!m_servidorParado)
                matarEstacao(n, resultado), --resultado.mortes;
            else if (!m_estacoes[std::size_t(n - 1)].perdida)
                perder(n, QStringLiteral("estação %1 parada sem o servidor").arg(n), resultado);
        }
    }
}

void CenarioPasseio::armarPerdas(const Rodada& rodada)
{
    for (const Passo& p : rodada.passos) {
        if (!p.perdeResposta)
            continue;
        // The workshop's branch sends its notes to the city's double, the rest to the SEFAZ
        // double. The loss applies to one request: it is carried out, but the sender gets no
        // proper answer and must find out what became of it.
        if (p.filial == mes::kFilialOficina && prefeitura) {
            prefeitura->roteirizar(
                { teste::PrefeituraTeste::Passo { teste::PrefeituraTeste::Tipo::ProcessarSemResposta } });
        } else if (sefaz) {
            teste::SefazTeste::Roteiro roteiro;
            roteiro.falha = teste::SefazTeste::Falha::ProcessarSemResponder;
            roteiro.vezesFalha = 1;
            sefaz->roteirizar(roteiro);
        }
    }
}

void CenarioPasseio::desarmarPerdas(const Rodada& rodada)
{
    // A loss no send of the round met does not fall on a later round's send.
    for (const Passo& p : rodada.passos) {
        if (!p.perdeResposta)
            continue;
        // The double is chosen by the same test as in armarPerdas; a change to one must be made in
        // the other, or an armed loss would stay behind.
        if (p.filial == mes::kFilialOficina && prefeitura)
            prefeitura->roteirizar({});
        else if (sefaz)
            sefaz->roteirizar({});
    }
}

void CenarioPasseio::tomarPedidosRecusados(ResultadoPasseio& resultado)
{
    QStringList recusados;
    if (sefaz)
        recusados << sefaz->tomarErros();
    if (prefeitura)
        recusados << prefeitura->tomarErros();
    // A refusal takes one of three ways: a cancellation past its deadline is dropped, one with a
    // known owner is kept apart, and the rest go to pedidosRecusados, which faltas() reports.
    for (const QString& recusado : recusados) {
        if (canceladaForaDoPrazo(recusado))
            continue;
        const QString texto = QStringLiteral("pedido recusado pelo dublê: ") + recusado;
        if (const QString dona = donaDoPedidoRecusado(recusado); !dona.isEmpty())
            resultado.proibidasConhecidas[dona] << texto;
        else
            resultado.pedidosRecusados << texto;
    }
}

// Gathers what the truths compare the database with: the period, day 0, the card charges and what
// the doubles hold. `consultasFeitas` is false during the walk, when notes of unknown fate may
// still be waiting for their consultation.
ContextoVerdades CenarioPasseio::contextoVerdades(bool consultasFeitas) const
{
    ContextoVerdades c;
    c.consultasFeitas = consultasFeitas;
    c.inicio = m_roteiro.primeiroDia;
    // The last day is included: 30 days from 1 March end on 30 March.
    c.fim = m_roteiro.primeiroDia.addDays(m_roteiro.dias - 1);
    c.diaZero = m_diaZero;
    if (sefaz) {
        c.sefaz = sefaz->situacoes();
        c.inutilizadosSefaz = sefaz->inutilizados();
    }
    c.cartoes = cobrancasDoPasseio(pastaMes, arquivo);
    if (prefeitura) {
        c.rpsAutorizados = prefeitura->rpsAutorizados();
        for (const auto& [rps, nota] : c.rpsAutorizados) {
            if (prefeitura->cancelada(nota))
                c.nfseCanceladas.insert(nota);
        }
    }
    return c;
}

void CenarioPasseio::conferirVerdades(
    int rodada, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado, bool consultasFeitas)
{
    QElapsedTimer relogio;
    relogio.start();
    // Adds the elapsed time however the method is left.
    const auto medida = qScopeGuard([&] { resultado.msVerdades += relogio.elapsed(); });
    // Built once, so all truths of this check are measured against the same picture.
    const ContextoVerdades contexto = contextoVerdades(consultasFeitas);
    for (const Verdade& v : verdadesDaLoja() + opcoes.outrasVerdades) {
        if (opcoes.foraDoConjunto.contains(v.nome))
            continue;
        ++resultado.conferencias;
        QStringList textos;
        try {
            textos = v.conferir(contexto);
        } catch (const std::exception& erro) {
            // A check that throws counts as a broken truth with the error as its text, and the
            // remaining ones are still checked.
            textos << QStringLiteral("a conferência falhou: ") + textoDoErro(erro);
        }
        if (textos.isEmpty())
            continue;
        // A truth already broken is not recorded again, so `quebradas` keeps the round in which it
        // was first seen broken.
        const auto jaQuebrada = std::find_if(resultado.quebradas.begin(), resultado.quebradas.end(),
            [&](const VerdadeQuebrada& q) { return q.nome == v.nome; });
        if (jaQuebrada == resultado.quebradas.end())
            resultado.quebradas << VerdadeQuebrada { v.nome, v.dona, rodada, primeiros(textos) };
    }
}

// Runs a whole walk and returns what happened. It returns early, with a text in `falhas` and no
// truth checked, when the server or a station does not start or the schedule does not suit day 0.
// Stations already running then are stopped by the next walk's restore or by TearDown.
ResultadoPasseio CenarioPasseio::rodarRoteiro(const Roteiro& roteiro, const OpcoesPasseio& opcoes)
{
    ResultadoPasseio resultado;
    resultado.roteiro = roteiro;
    QElapsedTimer total;
    total.start();
    // A walk before left the server down: this one starts it again.
    if (std::exchange(m_servidorParado, false) && !servidor.iniciar()) {
        resultado.falhas << QStringLiteral("servidor não voltou: ") + servidor.erro();
        return resultado;
    }
    // The first walk uses the database just as prepararPasseio left it; later ones start from the
    // copy.
    if (m_walks++ > 0)
        restaurarDiaZero();
    m_roteiro = roteiro;
    // Killing the server can lose committed work when writes do not wait for the disk, and truths
    // would then break through the preparation and not through the program.
    if (!m_esperaDisco && std::any_of(roteiro.rodadas.cbegin(), roteiro.rodadas.cend(), [](const Rodada& r) {
            return r.matarServidor;
        })) {
        resultado.falhas << QStringLiteral("o roteiro mata o servidor, e o dia 0 foi preparado sem esperar o disco");
        return resultado;
    }
    // Rebuilding the list also clears the `perdida` marks of the walk before.
    m_estacoes.clear();
    m_estacoes.resize(std::size_t(std::max(1, roteiro.estacoes)));
    for (int n = 1; n <= roteiro.estacoes; ++n) {
        if (!iniciarEstacao(n, resultado))
            return resultado;
    }
    // One clock for all the stations, which were started together above.
    QElapsedTimer espera;
    espera.start();
    for (int n = 1; n <= roteiro.estacoes; ++n) {
        Estacao& e = m_estacoes[std::size_t(n - 1)];
        while (!e.canal->pronta() && e.processo->state() != QProcess::NotRunning && espera.elapsed() < kEsperaEstacaoMs)
            QThread::msleep(5);
        if (!e.canal->pronta()) {
            resultado.falhas << QStringLiteral("estação %1 não ficou pronta").arg(n);
            return resultado;
        }
    }
    resultado.msInicio = total.elapsed();
    int feitas = 0;
    for (const Rodada& rodada : roteiro.rodadas) {
        executarRodada(rodada, opcoes, resultado);
        ++feitas;
        // The last round is left out because the final check follows it. With a check every 5
        // rounds, 12 rounds are checked after 5, 10 and at the end; 10 rounds after 5 and at the
        // end.
        if (opcoes.conferirACada > 0 && feitas % opcoes.conferirACada == 0 && feitas < roteiro.rodadas.size())
            conferirVerdades(feitas, opcoes, resultado, false);
    }
    // No station may still be sending while the uncertain notes are settled and the final check
    // reads the database.
    pararEstacoes();
    // What the authority holds is the truth the database follows: every note of unknown fate settled the program's way
    // before the last check.
    for (const QString& pendente : acertarNotasIncertas(pastaMes, peers))
        resultado.falhas << QStringLiteral("nota sem desfecho depois das consultas: ") + pendente;
    for (const QString& falha : acertarNFSeIncertas())
        resultado.falhas << QStringLiteral("NFS-e sem consulta: ") + falha;
    conferirVerdades(feitas, opcoes, resultado, true);
    // Taken after the settling, so refusals of those consultations are included as well.
    tomarPedidosRecusados(resultado);
    resultado.ms = total.elapsed();
    return resultado;
}

// Looks for a shorter schedule that still breaks the given truth. Each attempt is a whole walk, so
// the cost grows with the number of steps. The full schedule is not tried first: if no shortened
// one breaks the truth, it comes back with all its steps.
Roteiro CenarioPasseio::encolher(const Roteiro& roteiro, const QString& verdade, const OpcoesPasseio& opcoes)
{
    OpcoesPasseio soEla = opcoes;
    // Emptied first, in case the caller's list left out the very truth sought; then all the others
    // are excluded, which shortens each check.
    soEla.foraDoConjunto.clear();
    for (const Verdade& v : verdadesDaLoja() + opcoes.outrasVerdades) {
        if (v.nome != verdade)
            soEla.foraDoConjunto << v.nome;
    }
    QList<int> todos;
    for (const Rodada& r : roteiro.rodadas) {
        for (const Passo& p : r.passos)
            todos << p.numero;
    }
    const auto semOsOutros = [&](const QList<int>& mantidos) {
        QList<int> fora;
        for (int n : todos) {
            if (!mantidos.contains(n))
                fora << n;
        }
        return semPassos(roteiro, fora);
    };
    const auto quebra = [&](const QList<int>& mantidos) {
        const ResultadoPasseio r = rodarRoteiro(semOsOutros(mantidos), soEla);
        return std::any_of(
            r.quebradas.cbegin(), r.quebradas.cend(), [&](const VerdadeQuebrada& q) { return q.nome == verdade; });
    };
    // Taking out parts of the schedule, halves first, then smaller parts, while the truth stays broken.
    QList<int> mantidos = todos;
    qsizetype partes = 2;
    while (mantidos.size() >= 2) {
        // Rounded up, so the parts cover all the steps: 10 steps in 4 parts give 3, 3, 3 and 1.
        const qsizetype tamanho = (mantidos.size() + partes - 1) / partes;
        bool encolheu = false;
        for (qsizetype inicio = 0; inicio < mantidos.size(); inicio += tamanho) {
            // What remains when the part beginning at `inicio` is taken out; the last part may be
            // shorter, and mid() then gives an empty tail.
            QList<int> resto = mantidos.mid(0, inicio) + mantidos.mid(inicio + tamanho);
            if (!resto.isEmpty() && quebra(resto)) {
                mantidos = resto;
                // One part is gone, so one fewer keeps the remaining parts about the same size;
                // below 2 a part would be the whole schedule.
                partes = std::max<qsizetype>(partes - 1, 2);
                encolheu = true;
                break;
            }
        }
        if (!encolheu) {
            // The parts were already single steps and none could go, so the search ends. Otherwise
            // the parts are made half as large, at most one per step.
            if (partes >= mantidos.size())
                break;
            partes = std::min<qsizetype>(partes * 2, mantidos.size());
        }
    }
    return semOsOutros(mantidos);
}

void CenarioPasseio::estacaoDoPasseio()
{
    // iniciarEstacao passes the order file through this variable. A run of the tests without it
    // skips the case, as there is no coordinator to serve.
    const QString saida = qEnvironmentVariable(kSaida);
    if (saida.isEmpty())
        GTEST_SKIP() << "caso das estações do passeio";
    const mes::OrdemEstacao ordem = mes::lerOrdem(saida);
    auto caixa = std::make_unique<MensagensPasseio>();
    // The reference is taken before the move, which empties the pointer; the object itself lives
    // on with its new holder and is used by the serving loop.
    MensagensPasseio& mensagensDaEstacao = *caixa;
    trocarMensagens(std::move(caixa));
    ASSERT_EQ(mes::adotarChaveDaLoja(ordem.chaveDaLoja).toStdString(), "");
    ASSERT_TRUE(conectarComoEstacao());
    // After the connection, which writes the installation's settings file anew.
    ASSERT_EQ(mes::prepararEstacaoNFCe(ordem.pastaMes, ordem.peers).toStdString(), "");
    ASSERT_EQ(prepararEstacaoDasNotas(ordem.pastaMes).toStdString(), "");
    mes::instalarEmissaoDaEstacao();
    nfse::definirArquivoServicosNFSe(QDir(ordem.pastaMes).filePath(QStringLiteral("servicos_nfse.ini")));
    ASSERT_EQ(entrarComo(mes::kFilialLoja, 1).toStdString(), "");
    ASSERT_EQ(prepararBalcaoDaEstacao(QFileInfo(saida).path()).toStdString(), "");
    // The same folder as the coordinator's channel for this station, found from the order file's
    // path.
    const CanalEstacao canal(QFileInfo(saida).path());
    // Serves requests with the preparation above complete; the coordinator's process id goes
    // along, read from the variable set before the start.
    atenderPasseio({ canal, mensagensDaEstacao, entrarComo, qEnvironmentVariableIntValue(kCoordenador) });
    if (F_DadosCad())
        F_DadosCad()->fechar();
}

} // namespace pellurix::passeio
