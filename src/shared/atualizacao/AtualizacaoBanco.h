#pragma once

#include "shared/atualizacao/PassosAtualizacao.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Brings an existing database to the structure this program knows, at start and before the logon: the
// missing upgrade steps, each in one transaction that also records the version reached, under a lock that
// lets one workstation upgrade while the others wait.
namespace pellurix {

// Where the database records its structure version and the lock of an upgrade (CONFIG, branch 1).
inline constexpr auto kChaveVersaoEstrutura = "GERAL-VERSAO_ESTRUTURA_BANCO";
inline constexpr auto kChaveTravaAtualizacao = "GERAL-ATUALIZACAO_ESTRUTURA_EM_ANDAMENTO";

// The version the database records; 1 (the schema before steps began) when it records none. Raises Erro when
// the recorded value is not a number.
int Versao_Estrutura_Banco();

// The engine keeps each index's selectivity as it was when last computed, and a shop's database goes years without
// computing it again: the indexes of these tables get theirs from the rows they now hold. Each in its own
// transaction (the upgrade calls it after its steps, on the tables they filled or changed): a failure is logged and
// the rest go on.
void recalcularEstatisticas(const QStringList& tabelas);

struct EsperaAtualizacao {
    // Between two looks at the lock (each one fails at once on a held lock): the windows keep being painted.
    int pausaMs = 250;
    int limiteMs = 10 * 60 * 1000; // then the user is asked whether to keep waiting
};

struct ResultadoAtualizacao {
    enum Situacao {
        EmDia, // nothing was missing (or another workstation applied it while this one waited)
        Atualizada, // this workstation applied the missing steps
        BancoMaisNovo, // the database is newer than this program: it must not be used
        Falhou, // a step failed and was rolled back: the database stays at the version before it
        Desistiu, // the user stopped waiting for another workstation's upgrade
        Interrompida, // the user cancelled in the progress window: stopped after the step running then
    };
    Situacao situacao = EmDia;
    int versaoBanco = 1; // the database's version at the end
    int versaoPrograma = 1;
    int aplicados = 0; // steps this workstation applied
    bool aguardou = false; // another workstation held the upgrade
    QString arquivo; // the step that failed
    QString erro;
};

// Applies, in order, the steps of `passos` past the database's version. Asks only whether to keep waiting
// (after espera.limiteMs of another workstation's upgrade), with no transaction open; `aposPasso` is told each
// version committed (tests). "Cancelar" in the progress window stops it between two steps: each step is one
// transaction, so the database stays at the last version committed.
ResultadoAtualizacao Atualiza_Estrutura(const std::vector<PassoAtualizacao>& passos,
    const EsperaAtualizacao& espera = {}, const std::function<void(int versao)>& aposPasso = {});

// The start's upgrade with the program's own steps: a database newer than the program or a failed step is told
// in an error box. False when the start must not go on.
bool Atualiza_Estrutura_Banco();

} // namespace pellurix
