#pragma once

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

struct st_mysql;

// Qt SQL driver over the MariaDB/MySQL client library, for the web base of remote installations. Its own
// (as the Firebird one) because the server's certificate must be checked, chain and host name, by the TLS
// of the very connection that carries the data, before the login; Qt's MySQL driver cannot ask the client
// library for that.
namespace pellurix::mysql {

// Connection options, separated by ";":
//   TLS=EXIGIDO      encrypted or refused, the certificate verified (chain and host name)
//   TLS=VERIFICADO   encrypted when the server offers it, and then verified
//   SSL_CA=<file>    the authority that signed the server's certificate (the system's when absent)
//   CONNECT_TIMEOUT, READ_TIMEOUT, WRITE_TIMEOUT  seconds
// Values go as UTF-8 (utf8mb4); DECIMAL columns read as their exact text under QSql::HighPrecision.
class DriverMySQL : public QSqlDriver {
public:
    explicit DriverMySQL(QObject* pai = nullptr);
    ~DriverMySQL() override;

    bool open(const QString& banco, const QString& usuario, const QString& senha, const QString& servidor, int porta,
        const QString& opcoes) override;
    void close() override;
    bool hasFeature(DriverFeature recurso) const override;
    QSqlResult* createResult() const override;
    QVariant handle() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QString escapeIdentifier(const QString& identificador, IdentifierType tipo) const override;

    st_mysql* conexao() const { return m_mysql; }
    // After a failed call: a connection the server dropped is closed here, so the next open starts afresh.
    void verificarPerda();
    // The QSqlError of the client library's last failure on this connection.
    QSqlError erroAtual(const QString& contexto, QSqlError::ErrorType tipo) const;

private:
    bool executarSimples(const char* sql);

    st_mysql* m_mysql = nullptr;
};

// Name under which the driver is registered with Qt.
QString nomeDriverMySQL();
// A new connection of Qt on this driver (registered on the first call).
QSqlDatabase adicionarConexaoMySQL(const QString& nomeConexao);

} // namespace pellurix::mysql
