/*
 * Reads the MySQL settings from the ini file and opens a named Qt connection with them.
 * Le_ConfigMySQL fills the settings and, when the password cannot be deciphered, puts the reason
 * in problema; Abre_Conexao_MySQL checks that before touching the network, then hands time limits
 * and TLS choices to the driver as an option string. A failed open is turned by motivoFalha into a
 * message for the user. The connection object comes back even after a failure, so callers must
 * check whether it is open.
 */
#include "platform/Caminhos.h"
#include "shared/data/DadosCad.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mysql/DriverMySQL.h"
#include "shared/remoto/SondaTlsMySQL.h"
#include "shared/seguranca/Cifra.h"

#include <QSqlError>
#include <errmsg.h>
#include <mysqld_error.h>

namespace pellurix {

namespace {

// FALSE, 0 and N, in upper or lower case and with blanks around them, mean no; other values, an
// empty one included, do not.
bool falso(const QString& valor)
{
    const QString v = valor.trimmed().toUpper();
    return v == QLatin1String("FALSE") || v == QLatin1String("0") || v == QLatin1String("N");
}

QString caminhoCa(const ConfigMySQL& config)
{
    return config.sslCa.isEmpty() ? QString() : plataforma::caminhoLocal(config.sslCa);
}

// The refusal in the user's words: what failed (the settings, the server, its certificate, the login) and
// the library's own text after it.
QString motivoFalha(const ConfigMySQL& config, const QSqlError& erro)
{
    const QString servidor = config.hostName.trimmed() + QLatin1Char(':') + QString::number(config.port);
    const QString texto = erro.databaseText().trimmed();
    // A missing or non-numeric code becomes 0 and falls to the default. CR_ codes come from the
    // client library, ER_ codes from the server.
    switch (erro.nativeErrorCode().toInt()) {
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_UNKNOWN_HOST:
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
        return QStringLiteral("O servidor MySQL %1 não respondeu: está fora do ar ou não é alcançável desta máquina "
                              "(%2).")
            .arg(servidor, texto);
    case CR_SSL_CONNECTION_ERROR: {
        // The library says only that the check failed; a probe of our own finds which check.
        const QString motivo
            = remoto::Verifica_Certificado_MySQL(config.hostName.trimmed(), config.port, caminhoCa(config));
        return motivo.isEmpty()
            ? QStringLiteral("A conexão criptografada (TLS) com o servidor MySQL %1 falhou (%2).").arg(servidor, texto)
            : motivo + QStringLiteral(" (") + texto + QLatin1Char(')');
    }
    case ER_ACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR:
        return QStringLiteral("O servidor MySQL %1 recusou o usuário ou a senha de %2 (%3).")
            .arg(servidor, arquivoConfigMySQL(), texto);
    case ER_BAD_DB_ERROR:
        return QStringLiteral("A base \"%1\" não existe no servidor MySQL %2 (%3).")
            .arg(config.database, servidor, texto);
    default:
        return erro.text().trimmed();
    }
}

} // namespace

ConfigMySQL Le_ConfigMySQL()
{
    // Defaults are those an installation writes into the file; no account or password lives in the code.
    const ArquivoIni ini(arquivoConfigMySQL());
    const QString secao = QStringLiteral("OpenMySQL50");
    ConfigMySQL c;
    c.hostName = ini.valor(secao, QStringLiteral("HostName"), QStringLiteral("localhost"));
    c.database = ini.valor(secao, QStringLiteral("Database"), QStringLiteral("pellurix"));
    c.userName = ini.valor(secao, QStringLiteral("User_Name"), QString());
    // An empty optional means the text could not be deciphered: the password is left empty and
    // problema is set, which later stops the opening.
    const std::optional<QString> senha = Decifra_Segredo(ini.valor(secao, QStringLiteral("Password"), QString()));
    c.password = senha.value_or(QString());
    if (!senha)
        c.problema = QStringLiteral("A senha do servidor MySQL em %1 não pôde ser lida com a chave desta instalação; "
                                    "grave-a novamente (chave Password da seção [%2]).")
                         .arg(arquivoConfigMySQL(), secao);
    c.autoCommit = !falso(ini.valor(secao, QStringLiteral("AutoCommit"), QStringLiteral("True")));
    bool portaOk = false;
    const int porta = ini.valor(secao, QStringLiteral("Port"), QString()).trimmed().toInt(&portaOk);
    // A port that is absent, not a number or not positive leaves the value ConfigMySQL starts
    // with.
    if (portaOk && porta > 0)
        c.port = porta;
    c.sslCa = ini.valor(secao, QStringLiteral("SslCa"), QString()).trimmed();
    const QString host = c.hostName.trimmed().toLower();
    const bool local
        = host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
    const QString tls = ini.valor(secao, QStringLiteral("RequireTLS"), QString()).trimmed();
    // Without RequireTLS the host decides: localhost gives false, a remote name gives true. A
    // filled value wins over the host, so "N" turns the requirement off even for a remote one.
    c.requireTLS = tls.isEmpty() ? !local : !falso(tls);
    return c;
}

QSqlDatabase Abre_Conexao_MySQL(const QString& conexao, const ConfigMySQL& config)
{
    QString erro;
    return Abre_Conexao_MySQL(conexao, config, erro);
}

QSqlDatabase Abre_Conexao_MySQL(const QString& conexao, const ConfigMySQL& config, QString& erro)
{
    // A second call with the same name reuses the connection; false keeps database() from opening
    // it with the old settings.
    QSqlDatabase db = QSqlDatabase::contains(conexao) ? QSqlDatabase::database(conexao, false)
                                                      : mysql::adicionarConexaoMySQL(conexao);
    // Settings changed on an open connection take effect only at the next open.
    db.close();
    if (!config.problema.isEmpty()) {
        erro = config.problema;
        return db;
    }
    db.setHostName(config.hostName.trimmed());
    db.setDatabaseName(config.database);
    db.setUserName(config.userName);
    db.setPassword(config.password);
    db.setPort(config.port);
    // A dead link ends a statement within the limits, so the retry can ask the user.
    QString opcoes = QStringLiteral("CONNECT_TIMEOUT=5;READ_TIMEOUT=30;WRITE_TIMEOUT=30");
    // With neither requireTLS nor a CA, no TLS option is sent at all.
    if (config.requireTLS)
        opcoes += QStringLiteral(";TLS=EXIGIDO");
    else if (!config.sslCa.isEmpty())
        opcoes += QStringLiteral(";TLS=VERIFICADO");
    if (!config.sslCa.isEmpty())
        opcoes += QStringLiteral(";SSL_CA=") + caminhoCa(config);
    db.setConnectOptions(opcoes);
    // erro is written only on failure, so a text the caller left in it survives a successful open.
    if (!db.open())
        erro = motivoFalha(config, db.lastError());
    return db;
}

} // namespace pellurix
