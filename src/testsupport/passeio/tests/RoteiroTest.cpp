#include "testsupport/passeio/Roteiro.h"

#include <QMap>
#include <gtest/gtest.h>

namespace pellurix::passeio {
namespace {

OpcoesSorteio opcoesDeTeste()
{
    OpcoesSorteio o;
    o.estacoes = 4;
    o.rodadas = 40;
    o.dias = 2;
    o.estradas = { { QStringLiteral("a.um"), 1 }, { QStringLiteral("b.dois"), 1 }, { QStringLiteral("c.tres"), 2 } };
    o.operadores[1] = { 1, 5, 6 };
    o.porMilMortes = 200;
    o.porMilPerdas = 200;
    o.matarServidor = true;
    return o;
}

// A failing walk is told as text and run again from it: the same seed draws the same schedule, its text reads
// back to it, every road comes first in a shuffled order, days and minutes never go back.
TEST(RoteiroPasseio, SementeTextoEOrdem)
{
    const OpcoesSorteio o = opcoesDeTeste();
    const Roteiro r = sortearRoteiro(99, o);
    EXPECT_EQ(r, sortearRoteiro(99, o));
    EXPECT_NE(r, sortearRoteiro(100, o));
    const auto lido = lerRoteiro(r.texto());
    ASSERT_TRUE(lido);
    EXPECT_EQ(*lido, r);
    EXPECT_EQ(lido->texto(), r.texto());

    QStringList primeiras;
    int servidor = 0, mortes = 0, perdas = 0, dia = 0, minuto = 0;
    for (const Rodada& rodada : r.rodadas) {
        servidor += rodada.matarServidor ? 1 : 0;
        QList<int> estacoes;
        for (const Passo& p : rodada.passos) {
            if (primeiras.size() < 3 && !primeiras.contains(p.estrada))
                primeiras << p.estrada;
            EXPECT_FALSE(estacoes.contains(p.estacao)) << "duas vezes a estação " << p.estacao << " numa rodada";
            estacoes << p.estacao;
            EXPECT_TRUE(p.dia > dia || (p.dia == dia && p.minuto >= minuto)) << p.numero;
            dia = p.dia;
            minuto = p.minuto;
            EXPECT_EQ(p.operador == 1 || p.filial == 1, true) << "a oficina roda com o usuário 1";
            mortes += p.matarAposMs >= 0 ? 1 : 0;
            perdas += p.perdeResposta ? 1 : 0;
        }
    }
    EXPECT_EQ(primeiras.size(), 3);
    EXPECT_EQ(servidor, 1);
    EXPECT_GT(mortes, 0);
    EXPECT_GT(perdas, 0);
    EXPECT_FALSE(
        lerRoteiro(QStringLiteral("passeio 1 estacoes 2 inicio 2026-03-02 dias 1\nX: #1 e1 a.um s1 f1 o1 d0 m1")));
}

// A road walked only by some users draws its user among them; each pair of roads that share a fact meets at least
// its minimum of times, host first, and the steps stay numbered in the order they run.
TEST(RoteiroPasseio, AtoresEEncontrosDosPares)
{
    OpcoesSorteio o = opcoesDeTeste();
    o.estradas[1].atores = { 1 };
    o.porCentoEncontro = 0;
    o.encontros = { { QStringLiteral("a.um"), QStringLiteral("c.tres"), 4 },
        { QStringLiteral("b.dois"), QStringLiteral("a.um"), 1 } };
    const Roteiro r = sortearRoteiro(7, o);
    QMap<QString, int> pares;
    int numero = 0;
    for (const Rodada& rodada : r.rodadas) {
        for (const Passo& p : rodada.passos) {
            EXPECT_EQ(p.numero, ++numero);
            if (p.estrada == QLatin1String("b.dois")) {
                EXPECT_EQ(p.operador, 1);
            }
        }
        if (rodada.modo == Modo::Encontro) {
            ASSERT_EQ(rodada.passos.size(), 2);
            EXPECT_NE(rodada.passos[0].estacao, rodada.passos[1].estacao);
            ++pares[rodada.passos[0].estrada + QLatin1Char('>') + rodada.passos[1].estrada];
        }
    }
    EXPECT_EQ(pares.value(QStringLiteral("a.um>c.tres")), 4);
    EXPECT_EQ(pares.value(QStringLiteral("b.dois>a.um")), 1);
    EXPECT_EQ(pares.size(), 2);
    EXPECT_EQ(r.rodadas.size(), o.rodadas + 5);
    EXPECT_EQ(lerRoteiro(r.texto()), r);

    // A pair started together is a round of both steps at once, on two workstations.
    o.encontros = { { QStringLiteral("c.tres"), QStringLiteral("c.tres"), 3, true } };
    o.porCentoJuntos = 0;
    int juntas = 0;
    for (const Rodada& rodada : sortearRoteiro(8, o).rodadas) {
        if (rodada.modo != Modo::Juntos)
            continue;
        ++juntas;
        ASSERT_EQ(rodada.passos.size(), 2);
        EXPECT_EQ(rodada.passos[0].estrada, QStringLiteral("c.tres"));
        EXPECT_EQ(rodada.passos[1].estrada, QStringLiteral("c.tres"));
        EXPECT_NE(rodada.passos[0].estacao, rodada.passos[1].estacao);
    }
    EXPECT_EQ(juntas, 3);
}

// A road whose targets only a lost answer makes loses it in its own share of steps, in a walk that loses answers; a
// walk that loses none loses none of its steps either.
TEST(RoteiroPasseio, PerdasDaEstrada)
{
    OpcoesSorteio o = opcoesDeTeste();
    o.estradas[2].porMilPerdas = 1000;
    const auto perdas = [](const Roteiro& r, const QString& estrada) {
        int perdidos = 0, passos = 0;
        for (const Rodada& rodada : r.rodadas) {
            for (const Passo& p : rodada.passos) {
                if (p.estrada != estrada)
                    continue;
                ++passos;
                perdidos += p.perdeResposta ? 1 : 0;
            }
        }
        return std::pair { perdidos, passos };
    };
    const auto [perdidos, passos] = perdas(sortearRoteiro(5, o), QStringLiteral("c.tres"));
    EXPECT_GT(passos, 0);
    EXPECT_EQ(perdidos, passos);
    o.porMilPerdas = 0;
    EXPECT_EQ(perdas(sortearRoteiro(5, o), QStringLiteral("c.tres")).first, 0);
}

// Shrinking takes steps out: a meeting whose host went runs its guests alone, one that keeps its host stays a
// meeting; an emptied round goes.
TEST(RoteiroPasseio, SemPassos)
{
    const auto r
        = lerRoteiro(QStringLiteral("passeio 1 estacoes 3 inicio 2026-03-02 dias 1\n"
                                    "E: #1 e1 a.um s1 f1 o1 d0 m1 x0 | #2 e2 b.dois s2 f1 o1 d0 m1 | "
                                    "#3 e3 a.um s3 f1 o1 d0 m1\n"
                                    "J servidor: #4 e1 a.um s4 f1 o1 d0 m2 x50 | #5 e2 b.dois s5 f1 o1 d0 m2 p\n"
                                    "S: #6 e1 c.tres s6 f2 o1 d0 m3\n"));
    ASSERT_TRUE(r);
    const Roteiro semAnfitriao = semPassos(*r, { 1, 6 });
    ASSERT_EQ(semAnfitriao.rodadas.size(), 3);
    EXPECT_EQ(semAnfitriao.rodadas[0].modo, Modo::Sozinho);
    EXPECT_EQ(semAnfitriao.rodadas[0].passos.first().numero, 2);
    EXPECT_EQ(semAnfitriao.rodadas[1].passos.first().numero, 3);
    EXPECT_EQ(semAnfitriao.rodadas[2].modo, Modo::Juntos);
    const Roteiro soAnfitriao = semPassos(*r, { 2, 3, 5 });
    EXPECT_EQ(soAnfitriao.rodadas[0].modo, Modo::Encontro);
    EXPECT_EQ(soAnfitriao.rodadas[0].passos.first().matarAposMs, 0);
    EXPECT_EQ(soAnfitriao.rodadas[1].modo, Modo::Sozinho);
    EXPECT_TRUE(soAnfitriao.rodadas[1].matarServidor);
    EXPECT_EQ(soAnfitriao.passos(), 3);
}

} // namespace
} // namespace pellurix::passeio
