/*
 * Connects Qt's SQL classes to the MySQL client library: the driver owns the connection handle,
 * and the results it creates run their statements on it. Options have to be set between mysql_init
 * and mysql_real_connect, which is the order open follows. A null m_mysql means closed. When a
 * transaction command fails, its error is stored first and verificarPerda then closes a connection
 * the server has dropped.
 */
#include "shared/mysql/DriverMySQL.h"

#include "shared/data/OpcoesConexao.h"
#include "shared/mysql/ResultadoMySQL.h"

#include <QSqlError>
#include <errmsg.h>
#include <mysql.h>

namespace pellurix::mysql {

namespace {

void opcaoSegundos(MYSQL* m, mysql_option opcao, const QString& texto)
{
    bool ok = false;
    const unsigned int segundos = texto.toUInt(&ok);
    // Text that is absent, zero or not a number leaves the library's own limit in place.
    if (ok && segundos > 0)
        mysql_optionsv(m, opcao, &segundos);
}

} // namespace

DriverMySQL::DriverMySQL(QObject* pai)
    : QSqlDriver(pai)
{
    // Results take this policy from the driver when created, so DECIMAL values stay text by
    // default instead of passing through a double.
    setNumericalPrecisionPolicy(QSql::HighPrecision);
}

DriverMySQL::~DriverMySQL()
{
    close();
}

bool DriverMySQL::open(const QString& banco, const QString& usuario, const QString& senha, const QString& servidor,
    int porta, const QString& opcoes)
{
    close();
    m_mysql = mysql_init(nullptr);
    if (!m_mysql) {
        setLastError(QSqlError(QStringLiteral("Sem memória para a conexão MySQL."), {}, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    mysql_optionsv(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    opcaoSegundos(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, Opcao_Conexao(opcoes, QStringLiteral("CONNECT_TIMEOUT")));
    opcaoSegundos(m_mysql, MYSQL_OPT_READ_TIMEOUT, Opcao_Conexao(opcoes, QStringLiteral("READ_TIMEOUT")));
    opcaoSegundos(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, Opcao_Conexao(opcoes, QStringLiteral("WRITE_TIMEOUT")));
    const QString tls = Opcao_Conexao(opcoes, QStringLiteral("TLS")).toUpper();
    const QByteArray ca = Opcao_Conexao(opcoes, QStringLiteral("SSL_CA")).toLocal8Bit();
    if (tls == QLatin1String("EXIGIDO") || tls == QLatin1String("VERIFICADO")) {
        // The library checks the chain (against the CA given, or the system's authorities) and the host
        // name or address during the handshake, before the login is sent.
        const my_bool sim = 1;
        mysql_optionsv(m_mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &sim);
        if (tls == QLatin1String("EXIGIDO"))
            mysql_optionsv(m_mysql, MYSQL_OPT_SSL_ENFORCE, &sim);
        if (!ca.isEmpty())
            mysql_optionsv(m_mysql, MYSQL_OPT_SSL_CA, ca.constData());
        // "localhost" would otherwise mean the local socket, where no certificate is presented.
        const unsigned int tcp = MYSQL_PROTOCOL_TCP;
        mysql_optionsv(m_mysql, MYSQL_OPT_PROTOCOL, &tcp);
    }
    // These arrays must outlive the connect call, which receives pointers into them.
    const QByteArray h = servidor.toUtf8();
    const QByteArray u = usuario.toUtf8();
    const QByteArray s = senha.toUtf8();
    const QByteArray b = banco.toUtf8();
    // Qt's unset port is -1 and becomes 0, the library's default; an empty database name becomes
    // null, so none is selected.
    if (!mysql_real_connect(m_mysql, h.isEmpty() ? nullptr : h.constData(), u.constData(), s.constData(),
            b.isEmpty() ? nullptr : b.constData(), porta > 0 ? static_cast<unsigned int>(porta) : 0, nullptr, 0)) {
        // The error is read before mysql_close because erroAtual takes the code and text from the
        // handle.
        setLastError(
            erroAtual(QStringLiteral("Não foi possível conectar ao servidor MySQL"), QSqlError::ConnectionError));
        mysql_close(m_mysql);
        m_mysql = nullptr;
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void DriverMySQL::close()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    setOpen(false);
    setOpenError(false);
}

// Named placeholders are not reported, so Qt rewrites them to positional ones before prepare sees
// the text. QuerySize holds because results keep their rows in memory.
bool DriverMySQL::hasFeature(DriverFeature recurso) const
{
    switch (recurso) {
    case Transactions:
    case QuerySize:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case LowPrecisionNumbers:
        return true;
    default:
        return false;
    }
}

QSqlResult* DriverMySQL::createResult() const
{
    // Qt's interface is const here, but a result may have to close the driver after a lost
    // connection. The caller owns the result.
    return new ResultadoMySQL(const_cast<DriverMySQL*>(this));
}

QVariant DriverMySQL::handle() const
{
    return QVariant::fromValue(static_cast<void*>(m_mysql));
}

bool DriverMySQL::executarSimples(const char* sql)
{
    if (m_mysql && mysql_query(m_mysql, sql) == 0)
        return true;
    // Also reached with no connection, where erroAtual supplies its own text. The error must be
    // stored before verificarPerda, which may close the handle that holds it.
    setLastError(erroAtual(QString::fromLatin1(sql), QSqlError::TransactionError));
    verificarPerda();
    return false;
}

bool DriverMySQL::beginTransaction()
{
    return executarSimples("START TRANSACTION");
}

bool DriverMySQL::commitTransaction()
{
    return executarSimples("COMMIT");
}

bool DriverMySQL::rollbackTransaction()
{
    return executarSimples("ROLLBACK");
}

QString DriverMySQL::escapeIdentifier(const QString& identificador, IdentifierType) const
{
    // A name already in backquotes passes unchanged; otherwise inner ones are doubled: a`b becomes
    // `a``b`.
    if (identificador.startsWith(QLatin1Char('`')) && identificador.endsWith(QLatin1Char('`')))
        return identificador;
    return QLatin1Char('`') + QString(identificador).replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
}

void DriverMySQL::verificarPerda()
{
    if (!m_mysql)
        return;
    const unsigned int codigo = mysql_errno(m_mysql);
    if (codigo == CR_SERVER_GONE_ERROR || codigo == CR_SERVER_LOST) {
        // Kept across close, so the caller still reads why the call failed.
        const QSqlError ultimo = lastError();
        close();
        setLastError(ultimo);
    }
}

QSqlError DriverMySQL::erroAtual(const QString& contexto, QSqlError::ErrorType tipo) const
{
    if (!m_mysql)
        return QSqlError(contexto, QStringLiteral("Sem conexão com o servidor MySQL."), tipo);
    // The native code travels as text; motivoFalha turns it back into a number to choose its
    // message.
    return QSqlError(contexto, QString::fromUtf8(mysql_error(m_mysql)), tipo, QString::number(mysql_errno(m_mysql)));
}

QString nomeDriverMySQL()
{
    return QStringLiteral("PELLURIX_MYSQL");
}

QSqlDatabase adicionarConexaoMySQL(const QString& nomeConexao)
{
    // A static local is initialized once, even with several threads, so the driver is registered a
    // single time and before addDatabase needs its name.
    static const bool registrado = [] {
        QSqlDatabase::registerSqlDriver(nomeDriverMySQL(), new QSqlDriverCreator<DriverMySQL>);
        return true;
    }();
    Q_UNUSED(registrado);
    return QSqlDatabase::addDatabase(nomeDriverMySQL(), nomeConexao);
}

} // namespace pellurix::mysql
