#pragma once

#include "shared/core/Sessao.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace pellurix {

// Transaction log switch, set after the logon from GERAL-SALVAR_LOGS_TRANSACOES.
struct OpcoesTransacao {
    bool bSalvarLogsTransacoes = false;
};
inline OpcoesTransacao& opcoesTransacao()
{
    return estadoDaSessao<OpcoesTransacao>();
}

// The transaction record every save declares and passes to the writes, the audit trail and the
// commit or rollback. Its identifier ties the script, operation and transaction logs of one save.
struct TDescTransacao {
    quint32 IdTransacao = 0; // 0: no transaction was started with this record
    quint32 IdGlobal = 0;
    quint8 NivelIsolamento = 0; // kLeituraConfirmada or kInstantanea
    quint32 IsolamentoPersonalizado = 0;
};

// The record's isolation: read committed (every save), or a snapshot: the transaction sees the database as it stood
// when it started.
inline constexpr quint8 kLeituraConfirmada = 0;
inline constexpr quint8 kInstantanea = 1;

quint32 Gera_ID_Transacao();

// Starts a transaction on the main connection, of the record's isolation; when starting fails the user is asked whether
// to try again. Answers false when the user gives up ("Não"): the caller must not write.
bool ConfigTransa(TDescTransacao& transacao);
// ConfigTransa with transaction-log lines naming the origin, and a new start when the identifier came out 0.
bool ConfigTransaNovo(TDescTransacao& transacao, const QString& origem);
// Commit and rollback raise ErroBanco on failure.
bool CommitTransa(TDescTransacao& transacao);
bool CommitTransa_Log(TDescTransacao& transacao, const QString& origem);
bool RoolBack(TDescTransacao& transacao);
bool RoolBack_Log(TDescTransacao& transacao, const QString& origem);
// Appends a line to the day's transaction log when bSalvarLogsTransacoes is set.
bool Grava_Log_Transacao(const TDescTransacao& transacao, const QString& texto);

// Every write refuses to run outside a transaction: a programming error or a start the user gave up.
void exigirTransacaoAberta(const TDescTransacao& transacao);

// Several transactions may be open on the connection (a save, the order lock taken in a transaction of
// its own, logs): the statements of this scope run in the record's, which must be open.
class TransacaoEmUso {
public:
    explicit TransacaoEmUso(const TDescTransacao& transacao);
    ~TransacaoEmUso();
    TransacaoEmUso(const TransacaoEmUso&) = delete;
    TransacaoEmUso& operator=(const TransacaoEmUso&) = delete;

private:
    quint32 m_anterior = 0;
};

// The unit of work of a save: starts the transaction (raising AbortoSilencioso when the user gives up
// the retry), commits when told, and rolls back on any other way out.
class UnidadeDeTrabalho {
public:
    explicit UnidadeDeTrabalho(const QString& origem = {});
    // A unit on a snapshot: its statements see the database as it stood when it started, so what other workstations
    // commit meanwhile is neither read nor deleted by it, and a row one of them changed since fails its write with the
    // conflict. For long deletions that must take only what they saw.
    struct Instantanea { };
    UnidadeDeTrabalho(const QString& origem, Instantanea);
    ~UnidadeDeTrabalho();
    UnidadeDeTrabalho(const UnidadeDeTrabalho&) = delete;
    UnidadeDeTrabalho& operator=(const UnidadeDeTrabalho&) = delete;

    TDescTransacao& transacao() { return m_transacao; }
    operator TDescTransacao&() { return m_transacao; } // NOLINT: passed straight to the writes
    void commit();
    // The commit logged under a text of its own (the start named what was being done, this what was done).
    void commit(const QString& origemDoCommit);

private:
    TDescTransacao m_transacao;
    QString m_origem;
    bool m_concluida = false;
};

// Runs the writes of `trabalho` in one unit of work and commits; a unit that lost a conflict with another workstation
// runs again (Repete_Se_Conflito), so `trabalho` reads inside the unit what it decides on. False after a failure:
// rolled back, then told in an error box under the title (the failure's text and "A Transação será cancelada"); also
// false, silently, when the user gave up starting the unit or waiting for a row another workstation holds.
bool Executa_Unidade_De_Trabalho(const QString& titulo, const std::function<void(TDescTransacao&)>& trabalho);

} // namespace pellurix
