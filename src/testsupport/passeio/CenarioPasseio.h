#pragma once

#include "testsupport/mes/CenarioMes.h"
#include "testsupport/passeio/ProtocoloPasseio.h"
#include "testsupport/passeio/Roteiro.h"
#include "testsupport/passeio/verdades/Verdades.h"

#include <QMap>
#include <QProcess>
#include <functional>
#include <memory>
#include <vector>

// A random walk of the shop's workstations: the month's day 0 made once on a Firebird server of the test's own,
// then a schedule of the program's own roads run by 2 to 8 workstation processes (this test program again), some
// steps meeting at a point inside another's, some started together, workstations and the server killed at drawn
// moments; the shop's truths checked at quiet points and at the end by statements written apart from the roads.
//
//     class Passeio : public passeio::CenarioPasseio {};
//     TEST_F(Passeio, DuasEstacoes) { prepararPasseio(); auto r = rodarRoteiro(sortearRoteiro(...)); ... }
//     TEST_F(Passeio, DISABLED_Estacao) { estacaoDoPasseio(); }   // the workstations' case, same suite
namespace pellurix::passeio {

struct RegistroPasso {
    Passo passo;
    RespostaEstacao resposta;
    bool morto = false; // its workstation was killed during it
    bool semResposta = false; // killed, hung or crashed before answering
};

struct VerdadeQuebrada {
    QString nome;
    QString dona; // the title of the issue that owns it; empty: the walk's own
    int rodada = 0; // the first round after which it was found broken (the rounds' count at the end)
    QStringList textos;
};

struct ContagemEstrada {
    QMap<Desfecho::Tipo, int> desfechos;
    int semResposta = 0; // steps whose workstation was killed, hung or crashed before answering
    qint64 ms = 0; // summed over its steps, each from its start to its answer
    int passos() const; // drawn: every step of the road, answered or not
    int feitos() const { return desfechos.value(Desfecho::Tipo::Feito); }
};

struct ResultadoPasseio {
    Roteiro roteiro;
    QList<RegistroPasso> passos; // in the order their answers came (the commit order is their fimMs)
    QMap<QString, ContagemEstrada> porEstrada;
    // Meetings that happened, by pair ("host × guest"): the host stood at its meeting point while the guest did its
    // step.
    QMap<QString, int> encontros;
    int mortes = 0;
    int servidorMorto = 0;
    int conferencias = 0; // truths checked, summed over the quiet points and the end
    QList<VerdadeQuebrada> quebradas;
    QStringList falhas; // the walk itself: a workstation that did not start, a step that never answered
    QStringList proibidas; // boxes no user may see, with the step that showed them
    QMap<QString, QStringList> proibidasConhecidas; // those an open issue names, by its title
    // Requests the fiscal doubles refused (a note the authority would not accept is the sender's fault); those an open
    // issue names go with the forbidden boxes it owns.
    QStringList pedidosRecusados;
    qint64 ms = 0;
    qint64 msInicio = 0; // of it: day 0 restored and the workstations ready
    qint64 msVerdades = 0; // of it: the truths checked

    // Broken truths that no other issue owns, boxes no user may see, requests the doubles refused and the walk's own
    // failures, in Portuguese.
    QStringList faltas() const;
    // One line per road: its steps by outcome and its steps per second.
    QString contagens() const;
    // The roads that did too little of what they drew: done in less than a third of their steps, or fewer than
    // `minimoFeitos` times; each with its counts, in Portuguese.
    QStringList abaixoDoPiso(int minimoFeitos) const;
    // One line per pair of the walk's meetings: how often it met.
    QString contagemDosEncontros(const QList<ParEncontro>& pares) const;
    // One line per step in the order they ended, with the boxes it showed: what a failing walk did.
    QString diario() const;
};

struct OpcoesPasseio {
    int conferirACada = 0; // rounds between quiet points where the truths are checked (0: only at the end)
    QStringList foraDoConjunto; // truths not checked (known failures left out of a walk by name)
    QList<Verdade> outrasVerdades; // checked besides the shop's (a test's own)
    int limitePassoMs = 180000; // a step that takes longer is the walk's failure (its workstation killed)
};

// How day 0 leaves the shop.
struct DiaZeroPasseio {
    QDate primeiroDia { 2026, 3, 2 };
    bool caixaPorOperador = false; // GERAL-CAIXAPOROPERADOR: each cashier opens and closes his own register
    // Commits wait for the disk, as an installation's do: a walk that kills the server needs it (without it a
    // commit the server answered may not be on disk). Off, the walk runs faster.
    bool esperarDisco = false;
    // The shop's database began by an earlier release: version 1's structure with rows as the earlier versions wrote
    // them, upgraded by the program before the month's installation (BancoAntigo.h).
    bool bancoAntigo = false;
};

class CenarioPasseio : public mes::CenarioMes {
protected:
    void TearDown() override;

    // Day 0 of the walk (the month's installation, the roads' own needs), kept as the database each walk starts
    // from. Call from the test's body after PELLURIX_EXIGE_SERVIDOR_FIREBIRD(); stop on HasFatalFailure() or
    // IsSkipped().
    void prepararPasseio(const DiaZeroPasseio& diaZero = {});
    // A schedule run from day 0: the workstations started, the rounds run, the truths checked.
    ResultadoPasseio rodarRoteiro(const Roteiro& roteiro, const OpcoesPasseio& opcoes = {});
    // The shortest schedule found that still breaks `verdade`: steps taken out while it stays broken, each shorter
    // schedule run from day 0 with that truth alone checked.
    Roteiro encolher(const Roteiro& roteiro, const QString& verdade, const OpcoesPasseio& opcoes = {});
    // The case the workstation processes run.
    void estacaoDoPasseio();

    // The walk's options of the roads drawn: every road of the walk, on the users the walk logs on.
    OpcoesSorteio opcoesDeSorteio(int estacoes, int rodadas) const;

private:
    struct Estacao {
        std::unique_ptr<QProcess> processo;
        std::unique_ptr<CanalEstacao> canal;
        bool perdida = false; // did not come back after it was killed: its later steps count as killed
    };

    void restaurarDiaZero();
    // The server started with the shop's database: the template's copy, or the old one upgraded.
    void iniciarBanco(const DiaZeroPasseio& diaZero);
    bool iniciarEstacao(int numero, ResultadoPasseio& resultado);
    void pararEstacoes();
    void matarEstacao(int numero, ResultadoPasseio& resultado);
    // The workstation's process killed, and its attachment ended on the server.
    void matarProcesso(int numero);
    void pedir(const Passo& passo, bool comEncontro, const AlvoPasso& alvoDoAnfitriao = {});
    // The step's answer, waiting for it; none when its workstation ended or it took too long (then killed).
    void esperarResposta(const Passo& passo, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado,
        const std::function<void()>& enquantoEspera = {});
    void registrar(
        const Passo& passo, const std::optional<RespostaEstacao>& resposta, bool morto, ResultadoPasseio& resultado);
    void executarRodada(const Rodada& rodada, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado);
    void executarEncontro(const Rodada& rodada, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado);
    void executarJuntos(const Rodada& rodada, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado);
    void matarServidor(ResultadoPasseio& resultado);
    // A workstation that will not run again in this walk (told in the result), its process stopped.
    void perder(int numero, const QString& falha, ResultadoPasseio& resultado);
    void armarPerdas(const Rodada& rodada);
    // What the doubles refused during the walk, taken from them (a double started anew for the next walk forgets it).
    void tomarPedidosRecusados(ResultadoPasseio& resultado);
    void desarmarPerdas(const Rodada& rodada);
    void conferirVerdades(int rodada, const OpcoesPasseio& opcoes, ResultadoPasseio& resultado, bool consultasFeitas);
    ContextoVerdades contextoVerdades(bool consultasFeitas) const;

    QString m_arquivoDiaZero; // the database as day 0 left it
    QDate m_primeiroDia;
    bool m_esperaDisco = false;
    Roteiro m_roteiro;
    std::vector<Estacao> m_estacoes;
    DiaZero m_diaZero; // what the truths measure the walk against
    int m_walks = 0;
    bool m_servidorParado = false; // killed and not started again
};

} // namespace pellurix::passeio
