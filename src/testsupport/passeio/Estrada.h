#pragma once

#include "testsupport/passeio/Roteiro.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <random>

// A road of the walk: one thing a user does through the program's own routines (those its windows call), on the
// rows the walk's workstations share. It draws what it acts on and what it types from its step's generator, and
// answers what it did.
namespace pellurix::passeio {

class MensagensPasseio;

struct Desfecho {
    enum class Tipo {
        Feito, // the program did it
        Recusado, // the program refused, in its words (a box, a false answer)
        SemAlvo, // nothing to act on yet (no order to cancel ...): the road did nothing
        Falhou, // an exception reached the road, or the road found the program's answer wrong
    };
    Tipo tipo = Tipo::Feito;
    QString detalhe; // what was done or refused ("pedido 12 cancelado"), in Portuguese

    static Desfecho feito(const QString& detalhe = {}) { return { Tipo::Feito, detalhe }; }
    static Desfecho recusado(const QString& detalhe = {}) { return { Tipo::Recusado, detalhe }; }
    static Desfecho semAlvo(const QString& detalhe = {}) { return { Tipo::SemAlvo, detalhe }; }
    static Desfecho falhou(const QString& detalhe) { return { Tipo::Falhou, detalhe }; }
};
QString nomeDoDesfecho(Desfecho::Tipo tipo);

// What a road is given: its step, its generator, the walk's clock and the meeting point.
class ContextoPasso {
public:
    ContextoPasso(const Passo& passo, const QDate& primeiroDia, MensagensPasseio& mensagens,
        std::function<void()> encontro);

    const Passo& passo() const { return m_passo; }
    std::mt19937& sorteio() { return m_sorteio; }
    int sortear(int de, int ate);
    // True `porCento` times in a hundred.
    bool moeda(int porCento);
    template <class T> const T& escolher(const QList<T>& opcoes)
    {
        return opcoes[sortear(0, int(opcoes.size()) - 1)];
    }
    // One of the keys a statement answers (its first column), drawn; 0 when it answers none.
    int escolherChave(const QString& sql, const QVariantList& valores = {});

    // The step's day and moment, as the workstation's clock holds them.
    QDate data() const;
    QDateTime momento() const;

    // The meeting point: after what the screen loaded and the user typed, before the save. Standing there, the
    // workstation waits while the round's other steps run on other workstations. Once per step; nothing when the
    // round has no meeting. The first question box counts as the meeting point when the road reached none before.
    void encontro();
    bool passouPeloEncontro() const { return m_passou; }

    MensagensPasseio& mensagens() { return m_mensagens; }
    // The last box the step showed, as its road tells why the screen did not do it (a "Não" answered says so).
    QString ultimaCaixa() const;

private:
    Passo m_passo;
    QDate m_primeiroDia;
    std::mt19937 m_sorteio;
    MensagensPasseio& m_mensagens;
    std::function<void()> m_encontro;
    bool m_passou = false;
};

using ExecutaEstrada = std::function<Desfecho(ContextoPasso&)>;

struct Estrada {
    QString nome; // "grupo.acao", as the schedule names it
    int filial = 1; // the branch its workstation logs on (the workshop's roads run on its branch)
    ExecutaEstrada executar;
};

// Every road of the walk, in one list (estradas/Estradas.cpp gathers the groups).
const QList<Estrada>& estradasDoPasseio();
const Estrada* estradaDoPasseio(const QString& nome);
QList<PerfilEstrada> perfisDasEstradas();

} // namespace pellurix::passeio
