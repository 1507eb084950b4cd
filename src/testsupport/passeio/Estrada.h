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

// What a step acts on, by kind ("venda", "os", "duplicata" ...) and key: a meeting's host tells its guests, whose roads
// take it when they can act on it, so the two steps meet on one fact.
struct AlvoPasso {
    QString tipo;
    int chave = 0;
    bool operator==(const AlvoPasso&) const = default;
};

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
    // `doAnfitriao`: the target of the meeting's host, for a guest's step.
    ContextoPasso(const Passo& passo, const QDate& primeiroDia, MensagensPasseio& mensagens,
        std::function<void(const AlvoPasso&)> encontro, AlvoPasso doAnfitriao = {});

    const Passo& passo() const { return m_passo; }
    std::mt19937& sorteio() { return m_sorteio; }
    int sortear(int de, int ate);
    // True `porCento` times in a hundred.
    bool moeda(int porCento);
    template <class T> const T& escolher(const QList<T>& opcoes) { return opcoes[sortear(0, int(opcoes.size()) - 1)]; }
    // One of the keys a statement answers (its first column), drawn; 0 when it answers none.
    int escolherChave(const QString& sql, const QVariantList& valores = {});
    // A target the road can act on (`sqlQueAge`'s keys), save in `kPorCentoAlvoQualquer` of the steps, which draw
    // among every row of its kind (`sqlQualquer`'s keys, the program's refusals being roads too); both statements take
    // the same values. 0 when the list drawn is empty.
    // A guest of a meeting takes its host's target of the same kind whenever the list drawn holds it. The key drawn is
    // the step's target, of kind `tipo`.
    int escolherAlvo(
        const QString& tipo, const QString& sqlQueAge, const QString& sqlQualquer, const QVariantList& valores = {});
    static constexpr int kPorCentoAlvoQualquer = 15;
    // The step's target, for a road that finds it otherwise; the meeting tells it to the guests.
    void marcarAlvo(const QString& tipo, int chave) { m_alvo = { tipo, chave }; }
    const AlvoPasso& alvo() const { return m_alvo; }
    const AlvoPasso& alvoDoAnfitriao() const { return m_doAnfitriao; }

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
    std::function<void(const AlvoPasso&)> m_encontro;
    AlvoPasso m_doAnfitriao;
    AlvoPasso m_alvo;
    bool m_passou = false;
};

using ExecutaEstrada = std::function<Desfecho(ContextoPasso&)>;

struct Estrada {
    QString nome; // "grupo.acao", as the schedule names it
    int filial = 1; // the branch its workstation logs on (the workshop's roads run on its branch)
    ExecutaEstrada executar;
    // The users who can walk it (kPrincipal for what only the principal user may do); empty: any the walk logs on.
    QList<int> atores = {};
    // Its steps that lose the fiscal double's answer, per thousand, when the walk loses answers and this is above the
    // walk's share (PerfilEstrada::porMilPerdas).
    int porMilPerdas = 0;
};
// The principal user, the shop's manager.
inline constexpr int kPrincipal = 1;

// Every road of the walk, in one list (estradas/Estradas.cpp gathers the groups).
const QList<Estrada>& estradasDoPasseio();
const Estrada* estradaDoPasseio(const QString& nome);
QList<PerfilEstrada> perfisDasEstradas();
// The pairs of roads that share a fact, each met on purpose in every walk (estradas/Encontros.cpp).
QList<ParEncontro> encontrosDoPasseio();

} // namespace pellurix::passeio
