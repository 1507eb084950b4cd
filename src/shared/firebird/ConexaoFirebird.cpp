/*
 * Owns one attachment to a Firebird database and what hangs on it: transactions by number, a
 * shared read-only transaction, a cache of idle prepared statements and the event listeners. A
 * caller opens a transaction, takes a statement with preparar(), gives it back with devolver() and
 * ends with confirmar() or desfazer(). Configuration changes are noted per transaction and
 * reported again when it ends. Closing keeps an order: listeners are cancelled, transactions
 * ended, the attachment detached, and only then the cached statements freed.
 */
#include "shared/firebird/ConexaoFirebird.h"

#include "platform/Descritores.h"
#include "shared/core/Win1252.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/EscritasConfig.h"

#include <algorithm>
#include <chrono>
#include <ibase.h>
#include <thread>

namespace pellurix::firebird {

namespace {
// Above the working set of a workstation's day: a table's close with its NFC-e alone runs some 150 distinct
// statements, and a cache smaller than what comes round evicts each one before its next use, so that every
// statement was prepared anew each time.
constexpr int kComandosGuardados = 1024;

Referencia<Firebird::IXpbBuilder> construtorXpb(unsigned tipo)
{
    Status st;
    Referencia<Firebird::IXpbBuilder> b(util()->getXpbBuilder(&st, tipo, nullptr, 0));
    st.verificar();
    return b;
}

void inserirTexto(Firebird::IXpbBuilder* b, unsigned char marca, const QByteArray& valor)
{
    Status st;
    b->insertString(&st, marca, valor.constData());
    st.verificar();
}

void inserirMarca(Firebird::IXpbBuilder* b, unsigned char marca)
{
    Status st;
    b->insertTag(&st, marca);
    st.verificar();
}

Firebird::ITransaction* iniciar(Firebird::IAttachment* anexo, const OpcoesTransacao& opcoes)
{
    Referencia<Firebird::IXpbBuilder> tpb = construtorXpb(Firebird::IXpbBuilder::TPB);
    inserirMarca(tpb.get(), opcoes.somenteLeitura ? isc_tpb_read : isc_tpb_write);
    switch (opcoes.isolamento) {
    case Isolamento::LeituraConfirmada:
        inserirMarca(tpb.get(), isc_tpb_read_committed);
        // Reads the last committed version of a row that another transaction is changing, instead
        // of stopping at the pending change.
        inserirMarca(tpb.get(), isc_tpb_rec_version);
        break;
    case Isolamento::Instantaneo:
        inserirMarca(tpb.get(), isc_tpb_concurrency);
        break;
    case Isolamento::Consistencia:
        inserirMarca(tpb.get(), isc_tpb_consistency);
        break;
    }
    Status st;
    // Zero fails at once on a locked row, a negative value waits without a time limit, and 10
    // waits up to 10 seconds.
    if (opcoes.esperaBloqueio == 0) {
        inserirMarca(tpb.get(), isc_tpb_nowait);
    } else {
        inserirMarca(tpb.get(), isc_tpb_wait);
        if (opcoes.esperaBloqueio > 0) {
            tpb->insertInt(&st, isc_tpb_lock_timeout, opcoes.esperaBloqueio);
            st.verificar();
        }
    }
    const unsigned tamanho = tpb->getBufferLength(&st);
    // The buffer belongs to the builder, which must therefore outlive startTransaction().
    const unsigned char* buffer = tpb->getBuffer(&st);
    st.verificar();
    Firebird::ITransaction* t = anexo->startTransaction(&st, tamanho, buffer);
    st.verificar();
    return t;
}
} // namespace

ConexaoFirebird::ConexaoFirebird(const ParametrosConexao& p)
{
    Referencia<Firebird::IXpbBuilder> dpb = construtorXpb(Firebird::IXpbBuilder::DPB);
    if (!p.usuario.isEmpty())
        inserirTexto(dpb.get(), isc_dpb_user_name, p.usuario.toUtf8());
    if (!p.senha.isEmpty())
        inserirTexto(dpb.get(), isc_dpb_password, p.senha.toUtf8());
    if (!p.papel.isEmpty())
        inserirTexto(dpb.get(), isc_dpb_sql_role_name, p.papel.toUtf8());
    inserirTexto(dpb.get(), isc_dpb_lc_ctype, p.conjuntoCaracteres);
    Status st;
    Referencia<Firebird::IProvider> provedor(mestre()->getDispatcher());
    const unsigned tamanho = dpb->getBufferLength(&st);
    const unsigned char* buffer = dpb->getBuffer(&st);
    st.verificar();
    m_anexo = Referencia<Firebird::IAttachment>(
        provedor->attachDatabase(&st, p.banco.toUtf8().constData(), tamanho, buffer));
    st.verificar();
    // A program started later must not keep this attachment, and the rows it holds, alive past this one.
    plataforma::socketsNaoHerdados();
}

ConexaoFirebird::~ConexaoFirebird()
{
    cancelarEscutas();
    Status st;
    for (auto& [id, t] : m_transacoes) {
        t->rollback(&st);
        // A successful rollback has already used up the interface, so the reference lets go of it;
        // one that failed is still held until the clear below.
        if (!st.falhou())
            t.soltar();
        // Called only to clear the status for the next round; the exception it returns is dropped,
        // since a destructor must not throw.
        st.erro();
    }
    m_transacoes.clear();
    if (!m_alteraramConfig.empty())
        Registra_Alteracao_Config(); // their changes are undone
    if (m_leitura) {
        m_leitura->commit(&st);
        if (!st.falhou())
            m_leitura.soltar();
        st.erro();
        m_leitura.liberar();
    }
    if (m_anexo) {
        m_anexo->detach(&st);
        if (!st.falhou())
            m_anexo.soltar();
    }
    // The detach freed the cached statements on the server at once; released before it, each went there as a
    // request of its own, answered one by one at the close.
    m_cache.clear();
    m_escutas.clear();
    m_escutasEncerradas.clear();
}

void ConexaoFirebird::apagarBanco()
{
    cancelarEscutas();
    m_cache.clear();
    Status st;
    m_anexo->dropDatabase(&st);
    // A failed drop throws here and leaves m_anexo held, so the destructor can still detach.
    st.verificar();
    m_anexo.soltar();
    m_escutas.clear();
    m_escutasEncerradas.clear();
}

void ConexaoFirebird::cancelarEscutas()
{
    for (auto& [nome, escuta] : m_escutas)
        escuta->cancelar();
}

void ConexaoFirebird::encerrarEscuta(const QByteArray& nome)
{
    const auto it = m_escutas.find(nome);
    if (it == m_escutas.end())
        return;
    it->second->cancelar();
    // Moved aside before the erase, which would otherwise destroy the listener; it then lives
    // until the destructor or apagarBanco() clears the list.
    m_escutasEncerradas.push_back(std::move(it->second));
    m_escutas.erase(it);
}

quint64 ConexaoFirebird::iniciarTransacao(const OpcoesTransacao& opcoes)
{
    Referencia<Firebird::ITransaction> t(iniciar(m_anexo.get(), opcoes));
    // Each transaction takes the next number, so the number of a finished one finds nothing
    // instead of a newer transaction.
    const quint64 id = ++m_ultimaTransacao;
    m_transacoes.emplace(id, std::move(t));
    return id;
}

Firebird::ITransaction* ConexaoFirebird::transacao(quint64 id) const
{
    const auto it = m_transacoes.find(id);
    return it == m_transacoes.end() ? nullptr : it->second.get();
}

void ConexaoFirebird::confirmar(quint64 id)
{
    const auto it = m_transacoes.find(id);
    if (it == m_transacoes.end())
        throw ErroFirebird(QStringLiteral("Nenhuma transação aberta para confirmar."), {});
    Status st;
    it->second->commit(&st);
    if (st.falhou())
        throw st.erro(); // still open: the caller rolls it back
    // Comes before soltar(), while the pointer that identifies the transaction in
    // m_alteraramConfig can still be read.
    encerrarAlteracaoConfig(it->second.get());
    it->second.soltar();
    m_transacoes.erase(it);
}

void ConexaoFirebird::desfazer(quint64 id)
{
    const auto it = m_transacoes.find(id);
    if (it == m_transacoes.end())
        throw ErroFirebird(QStringLiteral("Nenhuma transação aberta para desfazer."), {});
    Status st;
    it->second->rollback(&st);
    encerrarAlteracaoConfig(it->second.get());
    // Whatever the answer, the transaction is over for the program: a lost connection took it along.
    if (!st.falhou())
        it->second.soltar();
    m_transacoes.erase(it);
    // Checked last, so that a failed rollback still throws but the number is already gone: a
    // second desfazer() would find no transaction.
    st.verificar();
}

// Reports the change at once and notes the transaction a single time, however many such calls it
// makes, so that its end reports the change again; with a null transaction there is no end to wait
// for.
void ConexaoFirebird::registrarAlteracaoConfig(Firebird::ITransaction* transacao)
{
    Registra_Alteracao_Config();
    if (transacao
        && std::find(m_alteraramConfig.begin(), m_alteraramConfig.end(), transacao) == m_alteraramConfig.end())
        m_alteraramConfig.push_back(transacao);
}

void ConexaoFirebird::encerrarAlteracaoConfig(Firebird::ITransaction* transacao)
{
    const auto it = std::find(m_alteraramConfig.begin(), m_alteraramConfig.end(), transacao);
    if (it == m_alteraramConfig.end())
        return;
    m_alteraramConfig.erase(it);
    Registra_Alteracao_Config();
}

Firebird::ITransaction* ConexaoFirebird::transacaoDeLeitura()
{
    if (!m_leitura)
        m_leitura
            = Referencia<Firebird::ITransaction>(iniciar(m_anexo.get(), { Isolamento::LeituraConfirmada, true, 0 }));
    return m_leitura.get();
}

std::unique_ptr<ComandoPreparado> ConexaoFirebird::preparar(const QString& sql, Firebird::ITransaction* transacao)
{
    ++m_pedidos;
    if (const auto it = m_cache.find(sql); it != m_cache.end()) {
        // Taken out of the cache while in use, so two users never share one statement: a second
        // request for the same text meanwhile prepares another.
        std::unique_ptr<ComandoPreparado> comando = std::move(it->second.comando);
        m_cache.erase(it);
        return comando;
    }
    ++m_preparados;
    Status st;
    // The statement's own texts (literals) are in the connection's character set.
    const QByteArray texto = paraWin1252(sql);
    // The metadata is fetched with the prepare, because the ComandoPreparado constructor reads it
    // straight away. Without a transaction from the caller, the shared read one serves.
    Firebird::IStatement* comando = m_anexo->prepare(&st, transacao ? transacao : transacaoDeLeitura(),
        unsigned(texto.size()), texto.constData(), SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.verificar();
    return std::make_unique<ComandoPreparado>(sql, comando);
}

void ConexaoFirebird::devolver(std::unique_ptr<ComandoPreparado> comando)
{
    // DDL is not kept, and of two statements with the same text only the first one returned stays;
    // the other is destroyed here.
    if (!comando || comando->tipo() == isc_info_sql_stmt_ddl || m_cache.count(comando->sql()) != 0)
        return;
    if (m_cache.size() >= kComandosGuardados) {
        auto maisAntigo = m_cache.begin();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            // The counter uso is taken at each return, so the smallest marks the statement
            // returned longest ago. The scan covers the whole cache, but runs only when it is
            // full.
            if (it->second.uso < maisAntigo->second.uso)
                maisAntigo = it;
        }
        m_cache.erase(maisAntigo);
    }
    // Copied first: the next line moves the statement away, and the order in which arguments are
    // evaluated is not fixed.
    const QString sql = comando->sql();
    m_cache.emplace(sql, Guardado { std::move(comando), ++m_usos });
}

void ConexaoFirebird::esvaziarCache()
{
    m_cache.clear();
}

EsperaDeEvento* ConexaoFirebird::escutaDe(const QByteArray& nome)
{
    if (m_semEventos)
        return nullptr;
    // The lookup creates an empty entry, which the failure path below has to remove again.
    auto& escuta = m_escutas[nome];
    if (!escuta) {
        try {
            escuta = std::make_unique<EsperaDeEvento>(m_anexo.get(), nome);
        } catch (const ErroFirebird&) {
            // The server's event channel does not reach this client (a firewall, an old server): waits are plain.
            m_escutas.erase(nome);
            m_semEventos = true;
            return nullptr;
        }
    }
    return escuta.get();
}

void ConexaoFirebird::armarEvento(const QByteArray& nome)
{
    // A failure is not passed on: the listener is retired, and a later call for the name creates a
    // new one.
    if (EsperaDeEvento* escuta = escutaDe(nome)) {
        try {
            escuta->armar();
        } catch (const ErroFirebird&) {
            encerrarEscuta(nome);
        }
    }
}

bool ConexaoFirebird::esperarEvento(const QByteArray& nome, int milissegundos)
{
    // The end is fixed before listening: if a wait of 1000 ms fails after 300, only the remaining
    // 700 are slept and the total stays the same.
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(milissegundos);
    if (EsperaDeEvento* escuta = escutaDe(nome)) {
        try {
            return escuta->esperar(milissegundos);
        } catch (const ErroFirebird&) {
            // The interest could not be queued again (the connection failing): the rest of the wait is plain, and
            // the next wait listens anew.
            encerrarEscuta(nome);
        }
    }
    std::this_thread::sleep_until(prazo);
    return false;
}

} // namespace pellurix::firebird
