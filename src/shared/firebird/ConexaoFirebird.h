#pragma once

#include "shared/firebird/ComandoPreparado.h"
#include "shared/firebird/EsperaDeEvento.h"
#include "shared/firebird/Referencia.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <firebird/Interface.h>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pellurix::firebird {

struct ParametrosConexao {
    QString banco; // as the client library reaches it: a local path (embedded engine) or host[/port]:path
    QString usuario;
    QString senha;
    QString papel;
    QByteArray conjuntoCaracteres = "WIN1252";
};

enum class Isolamento {
    LeituraConfirmada, // read committed, record version: sees what others committed, never waits to read
    Instantaneo, // snapshot
    Consistencia, // snapshot with the tables locked
};

struct OpcoesTransacao {
    Isolamento isolamento = Isolamento::LeituraConfirmada;
    bool somenteLeitura = false;
    // Seconds a write waits for a row that another transaction holds before it fails with the lock
    // conflict; 0 fails at once, a negative value waits without limit.
    int esperaBloqueio = 10;
};

// One attachment to a database with its open transactions (several at once) and its prepared statements.
// Not thread-safe: a connection belongs to one thread.
class ConexaoFirebird {
public:
    explicit ConexaoFirebird(const ParametrosConexao& parametros); // raises ErroFirebird
    ~ConexaoFirebird(); // rolls back what is still open and detaches
    ConexaoFirebird(const ConexaoFirebird&) = delete;
    ConexaoFirebird& operator=(const ConexaoFirebird&) = delete;

    Firebird::IAttachment* anexo() const { return m_anexo.get(); }
    // Drops the database of a connection that has nothing open (a scratch database); raises on failure.
    // The connection is unusable afterwards.
    void apagarBanco();

    // Transactions are known by a number of this connection (never 0); an unknown number raises.
    quint64 iniciarTransacao(const OpcoesTransacao& opcoes);
    void confirmar(quint64 id);
    void desfazer(quint64 id);
    Firebird::ITransaction* transacao(quint64 id) const; // nullptr when it is not open
    // A statement that changes CONFIG is about to run in the transaction: counted now, and again when the
    // transaction ends (what it wrote becomes everybody's, or is undone).
    void registrarAlteracaoConfig(Firebird::ITransaction* transacao);
    size_t transacoesAbertas() const { return m_transacoes.size(); }
    // A read-only read-committed transaction that stays open for reads made outside any transaction of
    // the program: it holds no lock and keeps no old record versions alive.
    Firebird::ITransaction* transacaoDeLeitura();

    // A prepared statement for the text, from the cache when one is free there; the caller has it to
    // itself until it gives it back. Raises ErroFirebird when the text does not prepare.
    std::unique_ptr<ComandoPreparado> preparar(const QString& sql, Firebird::ITransaction* transacao);
    void devolver(std::unique_ptr<ComandoPreparado> comando);
    // Statements keep their tables in use: a change of structure first empties the cache.
    void esvaziarCache();
    // Statements asked for and those the database had to prepare (not found in the cache), since the connection
    // opened: what a road costs in round trips.
    quint64 comandosPedidos() const { return m_pedidos; }
    quint64 comandosPreparados() const { return m_preparados; }

    // A wait that ends early when another connection's committed transaction posts the named event (see
    // EsperaDeEvento): armarEvento starts listening and forgets earlier posts; esperarEvento waits at most the
    // time given and is true when a post came. Where the server delivers no events to this client, the time
    // simply passes.
    void armarEvento(const QByteArray& nome);
    bool esperarEvento(const QByteArray& nome, int milissegundos);

private:
    EsperaDeEvento* escutaDe(const QByteArray& nome);
    void encerrarEscuta(const QByteArray& nome);
    void cancelarEscutas();
    void encerrarAlteracaoConfig(Firebird::ITransaction* transacao);

    Referencia<Firebird::IAttachment> m_anexo;
    std::map<quint64, Referencia<Firebird::ITransaction>> m_transacoes;
    quint64 m_ultimaTransacao = 0;
    std::vector<Firebird::ITransaction*> m_alteraramConfig;
    Referencia<Firebird::ITransaction> m_leitura;
    struct Guardado {
        std::unique_ptr<ComandoPreparado> comando;
        quint64 uso = 0;
    };
    struct HashTexto {
        size_t operator()(const QString& texto) const noexcept { return qHash(texto); }
    };
    std::unordered_map<QString, Guardado, HashTexto> m_cache;
    quint64 m_usos = 0;
    quint64 m_pedidos = 0;
    quint64 m_preparados = 0;
    // Cancelled before the attachment is detached (the destructor's first step) and destroyed after it (see
    // EsperaDeEvento); one that failed meanwhile waits, cancelled, among the ended ones.
    std::map<QByteArray, std::unique_ptr<EsperaDeEvento>> m_escutas;
    std::vector<std::unique_ptr<EsperaDeEvento>> m_escutasEncerradas;
    bool m_semEventos = false;
};

} // namespace pellurix::firebird
