/*
 * Draws the schedule of a walk from a seed, writes it as text, reads it back and cuts steps out of
 * it. sortearRoteiro first draws the ordinary rounds, then inserts meetings for pairs that met too
 * seldom, and numbers the steps last. The draws come from a single generator, so with the same
 * build, seed and options the schedule repeats, and adding, removing or reordering a draw changes
 * what follows it. The text form keeps each step's own seed, so a schedule can be read back
 * without being drawn again.
 */
#include "testsupport/passeio/Roteiro.h"

#include <QRegularExpression>
#include <algorithm>
#include <random>

namespace pellurix::passeio {

namespace {

// modoDaLetra is the inverse, so a new mode needs its letter in both or a written schedule cannot
// be read back.
QChar letraDoModo(Modo modo)
{
    switch (modo) {
    case Modo::Sozinho:
        return QLatin1Char('S');
    case Modo::Encontro:
        return QLatin1Char('E');
    case Modo::Juntos:
        return QLatin1Char('J');
    }
    return QLatin1Char('S');
}

std::optional<Modo> modoDaLetra(const QString& letra)
{
    if (letra == QLatin1String("S"))
        return Modo::Sozinho;
    if (letra == QLatin1String("E"))
        return Modo::Encontro;
    if (letra == QLatin1String("J"))
        return Modo::Juntos;
    return std::nullopt;
}

} // namespace

int sortear(std::mt19937& sorteio, int de, int ate)
{
    // The distribution requires its lower bound not to exceed the upper one, so a reversed range
    // collapses to de: sortear(0, -1) gives 0.
    return std::uniform_int_distribution<int>(de, std::max(de, ate))(sorteio);
}

bool moeda(std::mt19937& sorteio, int porCento)
{
    // The draw runs from 1 to 100, so 0 is never true and 100 always is.
    return sortear(sorteio, 1, 100) <= porCento;
}

QString textoDoPasso(const Passo& p)
{
    QString t = QStringLiteral("#%1 e%2 %3 s%4 f%5 o%6 d%7 m%8")
                    .arg(p.numero)
                    .arg(p.estacao)
                    .arg(p.estrada)
                    .arg(p.semente)
                    .arg(p.filial)
                    .arg(p.operador)
                    .arg(p.dia)
                    .arg(p.minuto);
    // A negative value means the process is not killed, while 0 is a real kill and must be
    // written.
    if (p.matarAposMs >= 0)
        t += QStringLiteral(" x%1").arg(p.matarAposMs);
    if (p.perdeResposta)
        t += QStringLiteral(" p");
    return t;
}

std::optional<Passo> lerPasso(const QString& texto)
{
    // Must match textoDoPasso field for field, with x before p. "#12 e2 grupo.acao s99 f1 o1 d0
    // m35 x0 p" is step 12 on workstation 2 with seed 99, branch 1, user 1, day 0, minute 35,
    // killed after 0 ms and losing its answer. A road name cannot contain spaces.
    static const QRegularExpression forma(
        QStringLiteral(R"(^#(\d+) e(\d+) (\S+) s(\d+) f(\d+) o(-?\d+) d(\d+) m(\d+)(?: x(\d+))?( p)?$)"));
    const auto achado = forma.match(texto.trimmed());
    if (!achado.hasMatch())
        return std::nullopt;
    Passo p;
    p.numero = achado.captured(1).toInt();
    p.estacao = achado.captured(2).toInt();
    p.estrada = achado.captured(3);
    p.semente = achado.captured(4).toUInt();
    p.filial = achado.captured(5).toInt();
    p.operador = achado.captured(6).toInt();
    p.dia = achado.captured(7).toInt();
    p.minuto = achado.captured(8).toInt();
    if (achado.hasCaptured(9))
        p.matarAposMs = achado.captured(9).toInt();
    p.perdeResposta = achado.hasCaptured(10);
    return p;
}

int Roteiro::passos() const
{
    int n = 0;
    for (const Rodada& r : rodadas)
        n += int(r.passos.size());
    return n;
}

QString Roteiro::texto() const
{
    QStringList linhas { QStringLiteral("passeio %1 estacoes %2 inicio %3 dias %4")
                             .arg(semente)
                             .arg(estacoes)
                             .arg(primeiroDia.toString(Qt::ISODate))
                             .arg(dias) };
    for (const Rodada& r : rodadas) {
        QStringList passos;
        for (const Passo& p : r.passos)
            passos << textoDoPasso(p);
        // A round reads as "E servidor: step | step". Because lerRoteiro splits on the bar, a road
        // name must not contain one.
        linhas << QStringLiteral("%1%2: %3")
                      .arg(letraDoModo(r.modo))
                      .arg(r.matarServidor ? QStringLiteral(" servidor") : QString())
                      .arg(passos.join(QStringLiteral(" | ")));
    }
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::optional<Roteiro> lerRoteiro(const QString& texto)
{
    QStringList linhas;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        if (!linha.trimmed().isEmpty())
            linhas << linha.trimmed();
    }
    if (linhas.isEmpty())
        return std::nullopt;
    static const QRegularExpression cabecalho(
        QStringLiteral(R"(^passeio (\d+) estacoes (\d+) inicio (\d{4}-\d{2}-\d{2}) dias (\d+)$)"));
    // The header is taken off the list, so the loop below sees only rounds.
    const auto achado = cabecalho.match(linhas.takeFirst());
    if (!achado.hasMatch())
        return std::nullopt;
    Roteiro roteiro;
    roteiro.semente = achado.captured(1).toUInt();
    roteiro.estacoes = achado.captured(2).toInt();
    roteiro.primeiroDia = QDate::fromString(achado.captured(3), Qt::ISODate);
    roteiro.dias = achado.captured(4).toInt();
    for (const QString& linha : linhas) {
        const qsizetype doisPontos = linha.indexOf(QLatin1Char(':'));
        // A colon at position 0 or none at all means there is no mode letter before the steps. One
        // bad line rejects the whole schedule, so a damaged text is not run in part.
        if (doisPontos < 1)
            return std::nullopt;
        const QStringList cabeca = linha.left(doisPontos).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto modo = modoDaLetra(cabeca.value(0));
        if (!modo)
            return std::nullopt;
        Rodada rodada;
        rodada.modo = *modo;
        rodada.matarServidor = cabeca.contains(QLatin1String("servidor"));
        for (const QString& parte : linha.mid(doisPontos + 1).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const auto passo = lerPasso(parte);
            if (!passo)
                return std::nullopt;
            rodada.passos << *passo;
        }
        // Code that handles rounds takes their first step without checking, so a round without
        // steps is refused.
        if (rodada.passos.isEmpty())
            return std::nullopt;
        roteiro.rodadas << rodada;
    }
    return roteiro;
}

namespace {

// The users a road is walked by: its actors among the walk's users of its branch (its actors alone when the walk logs
// none of them on).
QList<int> operadoresDaEstrada(const PerfilEstrada& estrada, const OpcoesSorteio& o)
{
    // The result is never empty, which novoPasso relies on when it indexes it. With branch users
    // 1, 4 and 7, actors 4 and 9 give 4 alone, while actor 9 alone gives 9.
    const QList<int> daFilial = o.operadores.value(estrada.filial, { 1 });
    if (estrada.atores.isEmpty())
        return daFilial.isEmpty() ? QList<int> { 1 } : daFilial;
    QList<int> atores;
    for (int codigo : daFilial) {
        if (estrada.atores.contains(codigo))
            atores << codigo;
    }
    return atores.isEmpty() ? estrada.atores : atores;
}

const PerfilEstrada* perfilDe(const OpcoesSorteio& o, const QString& nome)
{
    for (const PerfilEstrada& e : o.estradas) {
        if (e.nome == nome)
            return &e;
    }
    return nullptr;
}

// Meeting rounds of `par` in the schedule: its host first, its guest among the others.
int encontrosDoPar(const QList<Rodada>& rodadas, const ParEncontro& par)
{
    int n = 0;
    for (const Rodada& r : rodadas) {
        if (r.modo != (par.juntos ? Modo::Juntos : Modo::Encontro))
            continue;
        // Together, any two of the round's steps; meeting, the host first and the guest among the others.
        const QList<Passo> anfitrioes = par.juntos ? r.passos : r.passos.mid(0, 1);
        for (qsizetype a = 0; a < anfitrioes.size(); ++a) {
            if (anfitrioes[a].estrada != par.anfitriao)
                continue;
            // Comparing addresses keeps a step from being its own guest, so a pair of the same
            // road twice needs two separate steps.
            const bool achou = std::any_of(r.passos.cbegin(), r.passos.cend(), [&](const Passo& p) {
                return &p != &r.passos[a] && p.estrada == par.convidado;
            });
            if (achou) {
                ++n;
                // A round counts once, however many matching steps it holds: roads A, B, A
                // together are one meeting of A and B.
                break;
            }
        }
    }
    return n;
}

} // namespace

Roteiro sortearRoteiro(quint32 semente, const OpcoesSorteio& o)
{
    std::mt19937 sorteio(semente);
    Roteiro roteiro;
    roteiro.semente = semente;
    roteiro.estacoes = std::max(1, o.estacoes);
    roteiro.primeiroDia = o.primeiroDia;
    roteiro.dias = std::max(1, o.dias);
    // Leaves a schedule with a header and no rounds. The code below divides by the number of
    // rounds and draws from the list of roads, so neither may be empty.
    if (o.estradas.isEmpty() || o.rodadas <= 0)
        return roteiro;

    // Every road once per pass, in a shuffled order, before any is drawn at random.
    QList<int> fila;
    for (int passagem = 0; passagem < std::max(1, o.passagens); ++passagem) {
        QList<int> umaVez;
        for (int i = 0; i < o.estradas.size(); ++i)
            umaVez << i;
        // Each pass is shuffled by itself, so with 5 roads and 2 passes each road comes up once in
        // the first 5 steps and once in the next 5. Roads still queued when the rounds run out are
        // not walked.
        std::shuffle(umaVez.begin(), umaVez.end(), sorteio);
        fila << umaVez;
    }
    const auto proximaEstrada = [&]() -> const PerfilEstrada& {
        if (!fila.isEmpty())
            return o.estradas[fila.takeFirst()];
        return o.estradas[sortear(sorteio, 0, int(o.estradas.size()) - 1)];
    };
    const auto novoPasso = [&](const PerfilEstrada& estrada, int estacao, int dia, int minuto) {
        Passo p;
        p.estacao = estacao;
        p.estrada = estrada.nome;
        // Each step gets a seed of its own, so its draws depend neither on how many its neighbours
        // make nor on the order in which workstations run.
        p.semente = static_cast<quint32>(sorteio());
        p.filial = estrada.filial;
        const QList<int> operadores = operadoresDaEstrada(estrada, o);
        p.operador = operadores[sortear(sorteio, 0, int(operadores.size()) - 1)];
        p.dia = dia;
        p.minuto = minuto;
        return p;
    };
    const auto estacoesEmbaralhadas = [&] {
        QList<int> estacoes;
        for (int e = 1; e <= roteiro.estacoes; ++e)
            estacoes << e;
        std::shuffle(estacoes.begin(), estacoes.end(), sorteio);
        return estacoes;
    };

    // The server falls in the second half of the drawn rounds: with 10 rounds, one from index 5 to
    // 9. -1 matches no round.
    const int rodadaDoServidor
        = o.matarServidor ? sortear(sorteio, o.rodadas / 2, std::max(o.rodadas / 2, o.rodadas - 1)) : -1;
    int diaAnterior = -1;
    int minuto = 0;
    for (int r = 0; r < o.rodadas; ++r) {
        // Integer division deals the rounds out evenly: 10 rounds over 3 days give rounds 0 to 3
        // to day 0, 4 to 6 to day 1 and 7 to 9 to day 2.
        const int dia = r * roteiro.dias / o.rodadas;
        if (dia != diaAnterior) {
            diaAnterior = dia;
            minuto = 0;
        }
        // The day's rounds spread over ten hours, a few minutes apart.
        const int rodadasNoDia = std::max(1, o.rodadas / roteiro.dias);
        // The step averages about 600 minutes over the day's rounds: with 20 rounds a day it is 1
        // to 60 minutes. Time does not go back within a day, and rounds past the cap share minute
        // 600, which is 18:00.
        minuto = std::min(600, minuto + sortear(sorteio, 1, std::max(1, 1200 / rodadasNoDia)));
        Rodada rodada;
        const int tipo = sortear(sorteio, 1, 100);
        int tamanho = 1;
        // One draw decides the mode. With 20 for meetings and 30 for together, 1 to 20 is a
        // meeting of two or three steps, 21 to 50 runs two or more steps together, and the rest is
        // a lone step. A single workstation gets only lone steps.
        if (roteiro.estacoes > 1 && tipo <= o.porCentoEncontro) {
            rodada.modo = Modo::Encontro;
            tamanho = sortear(sorteio, 2, std::min(3, roteiro.estacoes));
        } else if (roteiro.estacoes > 1 && tipo <= o.porCentoEncontro + o.porCentoJuntos) {
            rodada.modo = Modo::Juntos;
            tamanho = sortear(sorteio, 2, roteiro.estacoes);
        }
        // The round takes the first workstations of a shuffled list, so none has two steps in one
        // round. The sizes above do not exceed the number of workstations, which keeps the index
        // valid.
        const QList<int> estacoes = estacoesEmbaralhadas();
        for (int i = 0; i < tamanho; ++i) {
            const PerfilEstrada& estrada = proximaEstrada();
            Passo p = novoPasso(estrada, estacoes[i], dia, minuto);
            // The draw is made for each step, but only some use it: a meeting's host gets 0 and a
            // step running together gets 20 to 400 ms. Guests and lone steps keep their default.
            if (o.porMilMortes > 0 && sortear(sorteio, 1, 1000) <= o.porMilMortes) {
                if (rodada.modo == Modo::Encontro && i == 0)
                    p.matarAposMs = 0;
                else if (rodada.modo == Modo::Juntos)
                    p.matarAposMs = sortear(sorteio, 20, 400);
            }
            // With the walk at 0 no answers are lost and nothing is drawn. Otherwise the higher
            // share wins: a walk at 20 and a road at 200 lose 200 in a thousand.
            p.perdeResposta
                = o.porMilPerdas > 0 && sortear(sorteio, 1, 1000) <= std::max(o.porMilPerdas, estrada.porMilPerdas);
            rodada.passos << p;
        }
        rodada.matarServidor = r == rodadaDoServidor;
        // A server kill does not go with a meeting, so a drawn meeting becomes a round run
        // together.
        if (rodada.matarServidor)
            rodada.modo = tamanho > 1 ? Modo::Juntos : Modo::Sozinho;
        roteiro.rodadas << rodada;
    }

    // The pairs that share a fact and met too seldom by chance: their meetings put in after drawn rounds, on the day
    // and at the minute of the round before them.
    if (roteiro.estacoes > 1) {
        for (const ParEncontro& par : o.encontros) {
            const PerfilEstrada* anfitriao = perfilDe(o, par.anfitriao);
            const PerfilEstrada* convidado = perfilDe(o, par.convidado);
            if (!anfitriao || !convidado)
                continue;
            // The count includes meetings inserted for earlier pairs. Each pass adds exactly one
            // meeting of this pair, so there is no need to count again.
            for (int falta = par.minimo - encontrosDoPar(roteiro.rodadas, par); falta > 0; --falta) {
                const int depois = sortear(sorteio, 0, int(roteiro.rodadas.size()) - 1);
                // This refers into the list of rounds, and the insert below may move its elements,
                // so both steps are built before inserting.
                const Passo& antes = roteiro.rodadas[depois].passos.constFirst();
                const QList<int> estacoes = estacoesEmbaralhadas();
                Rodada rodada;
                rodada.modo = par.juntos ? Modo::Juntos : Modo::Encontro;
                rodada.passos << novoPasso(*anfitriao, estacoes[0], antes.dia, antes.minuto)
                              << novoPasso(*convidado, estacoes[1], antes.dia, antes.minuto);
                roteiro.rodadas.insert(depois + 1, rodada);
            }
        }
    }
    // Numbering waits until the insertions are done, so that numbers run from 1 without gaps in
    // schedule order.
    int numero = 0;
    for (Rodada& rodada : roteiro.rodadas) {
        for (Passo& p : rodada.passos)
            p.numero = ++numero;
    }
    return roteiro;
}

Roteiro semPassos(const Roteiro& roteiro, const QList<int>& numeros)
{
    // The header and the remaining step numbers are kept, so a number names the same step in the
    // shorter schedule as in the full one.
    Roteiro menor = roteiro;
    menor.rodadas.clear();
    for (Rodada rodada : roteiro.rodadas) {
        // The host is the first step, so this must be decided before the removal makes a guest
        // first.
        const bool anfitriaoSaiu = rodada.modo == Modo::Encontro && numeros.contains(rodada.passos.constFirst().numero);
        rodada.passos.removeIf([&](const Passo& p) { return numeros.contains(p.numero); });
        if (rodada.passos.isEmpty())
            continue;
        // A meeting whose host went has nobody to stop: its guests run one after another.
        if (anfitriaoSaiu && rodada.modo == Modo::Encontro) {
            for (const Passo& p : rodada.passos) {
                Rodada sozinha;
                sozinha.passos << p;
                // The steps now run alone, so any kill they carried is cleared.
                sozinha.passos.first().matarAposMs = -1;
                menor.rodadas << sozinha;
            }
            continue;
        }
        // A step left from a round run together becomes a lone one. A meeting reduced to its host
        // stays a meeting, so the host still stops at its meeting point.
        if (rodada.passos.size() == 1 && rodada.modo != Modo::Encontro)
            rodada.modo = Modo::Sozinho;
        menor.rodadas << rodada;
    }
    return menor;
}

} // namespace pellurix::passeio
