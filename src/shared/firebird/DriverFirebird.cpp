/*
 * Lets Qt's SQL classes work over a ConexaoFirebird, which exists only between a successful open
 * and the next close. The driver keeps the numbers of the open transactions in starting order and
 * one of them, or 0, as the one in use; the connection holds the transactions themselves. Qt's
 * begin, commit and rollback go through the same numbered routines, with a second list telling
 * which numbers they started. The numbered routines raise ErroFirebird, while the Qt overrides
 * catch, store the error with setLastError and return false.
 */
#include "shared/firebird/DriverFirebird.h"

#include "shared/data/OpcoesConexao.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/ResultadoFirebird.h"
#include "shared/firebird/ValoresFirebird.h"

#include <QSqlError>
#include <algorithm>

namespace pellurix::firebird {

namespace {
QString codigosEmTexto(const std::exception& erro)
{
    // Stays empty for an exception that is not an ErroFirebird, so the QSqlError then carries the
    // message without codes.
    QStringList codigos;
    if (const auto* fb = dynamic_cast<const ErroFirebird*>(&erro)) {
        for (const intptr_t c : fb->codigos())
            codigos << QString::number(c);
    }
    return codigos.join(QLatin1Char(' '));
}

QSqlError erroQt(const std::exception& erro, QSqlError::ErrorType tipo)
{
    // The driver text is left empty so that QSqlError::text() gives back the message alone, which
    // erroFirebird relies on to rebuild the exception.
    return QSqlError(QString(), textoDoErro(erro), tipo, codigosEmTexto(erro));
}

} // namespace

DriverFirebird::DriverFirebird(QObject* pai)
    : QSqlDriver(pai)
{
    registrarConversoesDecimal();
    setNumericalPrecisionPolicy(QSql::HighPrecision);
}

DriverFirebird::~DriverFirebird()
{
    close();
}

bool DriverFirebird::open(const QString& banco, const QString& usuario, const QString& senha, const QString& servidor,
    int porta, const QString& opcoes)
{
    // Ends a former attachment and its transactions first, so a failed open leaves the driver with
    // no connection at all.
    close();
    ParametrosConexao p;
    p.banco = banco;
    // Server "srv", port 3050 and database "C:\d.fdb" give "srv/3050:C:\d.fdb"; without a port the
    // result is "srv:C:\d.fdb", and without a server the path stays as given.
    if (!servidor.isEmpty())
        p.banco = servidor + (porta > 0 ? QLatin1Char('/') + QString::number(porta) : QString()) + QLatin1Char(':') + banco;
    p.usuario = usuario;
    p.senha = senha;
    p.papel = Opcao_Conexao(opcoes, QStringLiteral("ISC_DPB_SQL_ROLE_NAME"));
    const QString conjunto = Opcao_Conexao(opcoes, QStringLiteral("ISC_DPB_LC_CTYPE"));
    if (!conjunto.isEmpty())
        p.conjuntoCaracteres = conjunto.toLatin1();
    bool numero = false;
    const int espera = Opcao_Conexao(opcoes, QStringLiteral("LOCK_TIMEOUT")).toInt(&numero);
    // A missing or non-numeric option fails the conversion and leaves the wait as it was; 0 is a
    // valid value, hence the flag instead of a test on the number.
    if (numero)
        m_esperaBloqueio = espera;
    try {
        m_conexao = std::make_unique<ConexaoFirebird>(p);
    } catch (const ErroFirebird& erro) {
        setLastError(erroQt(erro, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    ++m_geracao;
    setOpen(true);
    setOpenError(false);
    return true;
}

void DriverFirebird::close()
{
    if (!m_conexao)
        return;
    // Destroying the connection rolls back what is still open, so the numbers kept below lose
    // their meaning and are dropped with it.
    m_conexao.reset();
    m_abertas.clear();
    m_pelaInterfaceQt.clear();
    m_emUso = 0;
    ++m_geracao;
    setOpen(false);
    setOpenError(false);
}

bool DriverFirebird::hasFeature(DriverFeature recurso) const
{
    switch (recurso) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case BLOB:
    case LowPrecisionNumbers:
        return true;
    // Named placeholders are among the features denied here, so Qt itself rewrites them to
    // positional ones before the statement reaches the driver.
    default:
        return false;
    }
}

QSqlResult* DriverFirebird::createResult() const
{
    return new ResultadoFirebird(const_cast<DriverFirebird*>(this)); // Qt owns the result
}

QVariant DriverFirebird::handle() const
{
    return QVariant::fromValue<void*>(m_conexao ? m_conexao->anexo() : nullptr);
}

quint64 DriverFirebird::iniciarTransacao(const OpcoesTransacao& opcoes)
{
    if (!m_conexao)
        throw ErroFirebird(QStringLiteral("Banco de dados não conectado."), {});
    const quint64 id = m_conexao->iniciarTransacao(opcoes);
    m_abertas.push_back(id);
    m_emUso = id;
    return id;
}

quint64 DriverFirebird::iniciarTransacao()
{
    OpcoesTransacao opcoes;
    opcoes.esperaBloqueio = m_esperaBloqueio;
    return iniciarTransacao(opcoes);
}

// Forgets an ended transaction and, if it was in use, falls back to the latest one still open.
// With 1, 2 and 3 open and 3 in use, ending 3 puts 2 in use, while ending 1 leaves 3 in use.
void DriverFirebird::encerrada(quint64 id)
{
    m_abertas.erase(std::remove(m_abertas.begin(), m_abertas.end(), id), m_abertas.end());
    m_pelaInterfaceQt.erase(std::remove(m_pelaInterfaceQt.begin(), m_pelaInterfaceQt.end(), id), m_pelaInterfaceQt.end());
    if (m_emUso == id)
        m_emUso = m_abertas.empty() ? 0 : m_abertas.back();
}

void DriverFirebird::confirmarTransacao(quint64 id)
{
    if (!m_conexao)
        throw ErroFirebird(QStringLiteral("Banco de dados não conectado."), {});
    // If the commit raises, encerrada is not reached: the number stays listed and in use, so the
    // caller can still roll it back.
    m_conexao->confirmar(id);
    encerrada(id);
}

void DriverFirebird::desfazerTransacao(quint64 id)
{
    if (!m_conexao)
        throw ErroFirebird(QStringLiteral("Banco de dados não conectado."), {});
    try {
        m_conexao->desfazer(id);
    } catch (...) {
        // Unlike a failed commit, a failed rollback still removes the number from the lists before
        // the error goes on to the caller.
        encerrada(id);
        throw;
    }
    encerrada(id);
}

bool DriverFirebird::transacaoAberta(quint64 id) const
{
    return m_conexao && m_conexao->transacao(id) != nullptr;
}

void DriverFirebird::usarTransacao(quint64 id)
{
    // A number that is not open selects 0 instead of raising.
    m_emUso = transacaoAberta(id) ? id : 0;
}

bool DriverFirebird::beginTransaction()
{
    try {
        m_pelaInterfaceQt.push_back(iniciarTransacao());
        return true;
    } catch (const std::exception& erro) {
        setLastError(erroQt(erro, QSqlError::TransactionError));
        return false;
    }
}

bool DriverFirebird::commitTransaction()
{
    if (m_pelaInterfaceQt.empty())
        return false;
    try {
        // Ends the latest transaction Qt started, not the one in use: if Qt began 1 and the
        // program then began 2, this commits 1 and 2 stays in use.
        confirmarTransacao(m_pelaInterfaceQt.back());
        return true;
    } catch (const std::exception& erro) {
        setLastError(erroQt(erro, QSqlError::TransactionError));
        return false;
    }
}

bool DriverFirebird::rollbackTransaction()
{
    if (m_pelaInterfaceQt.empty())
        return false;
    try {
        desfazerTransacao(m_pelaInterfaceQt.back());
        return true;
    } catch (const std::exception& erro) {
        setLastError(erroQt(erro, QSqlError::TransactionError));
        return false;
    }
}

QSqlError erroDoFirebird(const std::exception& erro, QSqlError::ErrorType tipo)
{
    return erroQt(erro, tipo);
}

ErroFirebird erroFirebird(const QSqlError& erro)
{
    std::vector<intptr_t> codigos;
    // Reverses codigosEmTexto: "12 34" becomes the codes 12 and 34, and an empty text gives no
    // codes.
    for (const QString& c : erro.nativeErrorCode().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        codigos.push_back(intptr_t(c.toLongLong()));
    return ErroFirebird(erro.text(), std::move(codigos));
}

QString nomeDriverFirebird()
{
    return QStringLiteral("PELLURIX_FIREBIRD");
}

QSqlDatabase adicionarConexaoFirebird(const QString& nomeConexao)
{
    // The static initializer runs once per process, and before addDatabase, which finds the driver
    // by its registered name.
    static const bool registrado = [] {
        QSqlDatabase::registerSqlDriver(nomeDriverFirebird(), new QSqlDriverCreator<DriverFirebird>);
        return true;
    }();
    Q_UNUSED(registrado);
    return QSqlDatabase::addDatabase(nomeDriverFirebird(), nomeConexao);
}

DriverFirebird* driverFirebird(const QSqlDatabase& banco)
{
    return dynamic_cast<DriverFirebird*>(banco.driver());
}

} // namespace pellurix::firebird
