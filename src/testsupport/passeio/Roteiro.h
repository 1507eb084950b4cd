#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <random>

// The schedule of a random walk of the shop's workstations: which workstation runs which road, on which day and at
// which minute, and which steps overlap. Drawn from a seed, written as text (so a failing walk prints it and a
// test can run it again) and shrunk by taking steps out.
namespace pellurix::passeio {

// A whole number from `de` to `ate` (`de` when `ate` is below it), and a coin true `porCento` times in a hundred,
// drawn from a generator: the schedule's, a step's, day 0's.
int sortear(std::mt19937& sorteio, int de, int ate);
bool moeda(std::mt19937& sorteio, int porCento);

// How the steps of a round run.
enum class Modo {
    Sozinho, // one step, the other workstations idle
    Encontro, // the first step stops at its meeting point (after its screen loaded, before its save) while the others
              // run one after another on other workstations; then it goes on
    Juntos, // every step started at once, each on its own workstation
};

struct Passo {
    int numero = 0; // in the schedule, from 1
    int estacao = 1; // 1..N
    QString estrada; // the road's name ("venda.gravar")
    quint32 semente = 0; // the step's own draws: what it acts on, what it types, how it answers
    int filial = 1; // the branch its workstation is logged on
    int operador = 1; // the user logged on
    int dia = 0; // the walk's day (0: its first)
    int minuto = 0; // minutes after the day's opening, 08:00
    // Encontro (first step): killed while standing at its meeting point, once the others ran. Juntos: killed this
    // many milliseconds after the round started (when still running). -1: not killed.
    int matarAposMs = -1;
    // The first answer the fiscal double of its branch gives while the step runs is lost after the double did what
    // was asked (the tax authority for the shop, the municipality for the workshop).
    bool perdeResposta = false;

    bool operator==(const Passo&) const = default;
};

struct Rodada {
    Modo modo = Modo::Sozinho;
    QList<Passo> passos;
    // The database server killed while the round runs (Juntos: after the first step started), then started again.
    bool matarServidor = false;

    bool operator==(const Rodada&) const = default;
};

struct Roteiro {
    quint32 semente = 0;
    int estacoes = 2;
    QDate primeiroDia { 2026, 3, 2 };
    int dias = 3;
    QList<Rodada> rodadas;

    int passos() const;
    // One line for the walk, then one per round ("J|2|1:venda.gravar:...;..."), readable by lerRoteiro.
    QString texto() const;
    bool operator==(const Roteiro&) const = default;
};
std::optional<Roteiro> lerRoteiro(const QString& texto);
// One step as the schedule's text writes it ("#3 e2 venda.gravar s123 f1 o1 d0 m15"), and back.
QString textoDoPasso(const Passo& passo);
std::optional<Passo> lerPasso(const QString& texto);

// What a road asks of the workstation that runs it.
struct PerfilEstrada {
    QString nome;
    int filial = 1;
    // The users who can walk it (the principal alone reopens a closed register day); empty: any the walk logs on.
    QList<int> atores = {};
    // Its steps that lose the fiscal double's answer, per thousand, in a walk that loses answers (its own share when
    // above the walk's: a road whose targets only a lost answer makes).
    int porMilPerdas = 0;
};

// Two roads that share a fact (a cash movement and the closing of its day, two sends of one document ...), met on
// purpose: the host stands at its meeting point, after its screen loaded and before its save, while the guest runs.
struct ParEncontro {
    QString anfitriao;
    QString convidado;
    int minimo = 2; // meeting rounds of the pair in every walk drawn, at least
    // Started together instead (a race inside the save, which no meeting point before it reaches: two numbers drawn
    // at one instant).
    bool juntos = false;
    QString nome() const { return anfitriao + (juntos ? QStringLiteral(" + ") : QStringLiteral(" × ")) + convidado; }
};

struct OpcoesSorteio {
    int estacoes = 2;
    int rodadas = 60;
    int dias = 3;
    QDate primeiroDia { 2026, 3, 2 };
    QList<PerfilEstrada> estradas;
    QMap<int, QList<int>> operadores; // per branch, the users its steps log on as (none: user 1)
    int porCentoEncontro = 30; // rounds of two or more steps meeting at a point
    int porCentoJuntos = 20; // rounds whose steps start together
    int porMilMortes = 0; // steps whose workstation is killed
    int porMilPerdas = 0; // steps during which the fiscal double loses an answer
    bool matarServidor = false; // once, in a round of the walk's second half
    QList<ParEncontro> encontros; // each met at least its minimum of times, in rounds added among the drawn ones
    int passagens = 1; // times every road is drawn, in shuffled order, before roads are drawn at random
};

// The schedule of a seed: every road drawn at least `passagens` times when there are rounds enough (the first rounds
// take the roads in a shuffled order, that many times over), then roads drawn at random, each by one of its actors; days in order, minutes rising
// within a day; then the meetings of the pairs that fell short of their minimum added at drawn places (the steps
// numbered in the order they run).
Roteiro sortearRoteiro(quint32 semente, const OpcoesSorteio& opcoes);

// The schedule without the steps whose numbers are given: a round left without steps goes, a meeting left alone
// runs alone.
Roteiro semPassos(const Roteiro& roteiro, const QList<int>& numeros);

} // namespace pellurix::passeio
