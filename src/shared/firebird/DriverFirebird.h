#pragma once

#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/ConexaoFirebird.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <memory>
#include <vector>

namespace pellurix::firebird {

// Qt SQL driver over Firebird's own client interface, so that QSqlQuery and the query models work on
// it unchanged. Besides Qt's one transaction it holds several open at once: each has its number, and
// statements run in the transaction in use (the last one started, unless another is chosen); with none,
// a read runs in the connection's read-only transaction and any other statement commits on its own.
// Scaled NUMERIC/DECIMAL values read as Decimal and Decimal values are written exactly.
class DriverFirebird : public QSqlDriver {
public:
    explicit DriverFirebird(QObject* pai = nullptr);
    ~DriverFirebird() override;

    // Connection options, separated by ";": ISC_DPB_LC_CTYPE (default WIN1252), ISC_DPB_SQL_ROLE_NAME,
    // LOCK_TIMEOUT (seconds a write waits for a row lock; 0 no wait, negative without limit).
    bool open(const QString& banco, const QString& usuario, const QString& senha, const QString& servidor, int porta,
        const QString& opcoes) override;
    void close() override;
    bool hasFeature(DriverFeature recurso) const override;
    QSqlResult* createResult() const override;
    QVariant handle() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    // The transactions of the program; errors raise ErroFirebird.
    quint64 iniciarTransacao(const OpcoesTransacao& opcoes);
    quint64 iniciarTransacao(); // read committed, with the connection's lock time-out
    void confirmarTransacao(quint64 id);
    void desfazerTransacao(quint64 id);
    bool transacaoAberta(quint64 id) const;
    void usarTransacao(quint64 id); // 0: statements run each on their own
    quint64 transacaoEmUso() const { return m_emUso; }
    int esperaBloqueio() const { return m_esperaBloqueio; }

    ConexaoFirebird* conexao() const { return m_conexao.get(); }
    // Changes at every open: statements of a former attachment are not given back to the new one.
    quint64 geracao() const { return m_geracao; }

private:
    void encerrada(quint64 id);

    std::unique_ptr<ConexaoFirebird> m_conexao;
    std::vector<quint64> m_abertas; // in the order they started
    std::vector<quint64> m_pelaInterfaceQt; // those QSqlDatabase::transaction() started
    quint64 m_emUso = 0;
    int m_esperaBloqueio = 10;
    quint64 m_geracao = 0;
};

// Statements this process has run on the server so far (each one a round trip at least): what a test of an
// operation's cost counts.
quint64 comandosExecutadosFirebird();

// The QSqlError of an exception of this driver (its codes in nativeErrorCode, separated by blanks).
QSqlError erroDoFirebird(const std::exception& erro, QSqlError::ErrorType tipo);
// The error a QSqlQuery or QSqlDatabase on this driver reported, with the client library's codes.
ErroFirebird erroFirebird(const QSqlError& erro);

// Name under which the driver is registered with Qt.
QString nomeDriverFirebird();
// A new connection of Qt on this driver (registered on the first call).
QSqlDatabase adicionarConexaoFirebird(const QString& nomeConexao);
// The driver of a connection made by adicionarConexaoFirebird (nullptr for another kind).
DriverFirebird* driverFirebird(const QSqlDatabase& banco);

} // namespace pellurix::firebird
