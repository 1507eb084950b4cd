/*
 * Runs SQL for the driver and keeps the whole answer in memory. Statements take one of two paths:
 * prepare followed by exec, with bound values and a handle that can be executed again, or reset,
 * which sends the text directly. Both describe the columns with descrever, turn the text of the
 * values into typed ones with converter and fill m_linhas; from then on fetching only moves a
 * position within those rows. Errors of the library go through falhou, which stores them and has
 * the driver closed when the server is gone.
 */
#include "shared/mysql/ResultadoMySQL.h"

#include "shared/mysql/DriverMySQL.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QTime>
#include <errmsg.h>
#include <memory>
#include <mysql.h>

namespace pellurix::mysql {

namespace {

constexpr unsigned int kConjuntoBinario = 63; // the "binary" character set: bytes, not text

// Both descrever and converter use this mapping, so the type declared for a field also selects how
// its text is parsed. A type not listed becomes bytes or text according to binario, and exact
// decimals are text so that no digit is lost.
QMetaType tipoQt(const CampoMySQL& c)
{
    switch (c.tipo) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_YEAR:
        return QMetaType::fromType<int>();
    case MYSQL_TYPE_LONGLONG:
        return c.semSinal ? QMetaType::fromType<qulonglong>() : QMetaType::fromType<qlonglong>();
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return QMetaType::fromType<double>();
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType::fromType<QString>();
    case MYSQL_TYPE_DATE:
        return QMetaType::fromType<QDate>();
    case MYSQL_TYPE_TIME:
        return QMetaType::fromType<QTime>();
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    default:
        return c.binario ? QMetaType::fromType<QByteArray>() : QMetaType::fromType<QString>();
    }
}

// A null of any kind the program passes: a null text, bytes, date or time binds SQL NULL.
bool nulo(const QVariant& v)
{
    if (v.isNull())
        return true;
    // In Qt 6 isNull on the variant does not look inside a QString or QByteArray, so those are
    // asked themselves. An empty text that is not null returns false and is bound as an empty
    // string.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    default:
        return false;
    }
}

// The values of one execution, kept alive while the statement runs.
class Parametros {
public:
    // The vectors get their final size here and never grow, because the binds filled below hold
    // pointers into them. A copy of this object would still point into the original.
    explicit Parametros(const QVariantList& valores)
        : m_binds(static_cast<size_t>(valores.size()))
        , m_textos(static_cast<size_t>(valores.size()))
        , m_inteiros(static_cast<size_t>(valores.size()))
        , m_reais(static_cast<size_t>(valores.size()))
        , m_tamanhos(static_cast<size_t>(valores.size()))
    {
        for (size_t i = 0; i < m_binds.size(); ++i)
            ligar(i, valores[static_cast<qsizetype>(i)]);
    }
    MYSQL_BIND* binds() { return m_binds.empty() ? nullptr : m_binds.data(); }

private:
    void ligar(size_t i, const QVariant& v)
    {
        MYSQL_BIND& b = m_binds[i];
        // The library reads the structure as a whole, so members not set below must be zero.
        b = {};
        if (nulo(v)) {
            b.buffer_type = MYSQL_TYPE_NULL;
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
            m_inteiros[i] = v.toLongLong();
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &m_inteiros[i];
            return;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::ULong:
            // The bits are kept in a signed slot and is_unsigned has the library read them back as
            // unsigned: 18446744073709551615 is stored as -1 and still arrives as itself.
            m_inteiros[i] = static_cast<qlonglong>(v.toULongLong());
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.is_unsigned = 1;
            b.buffer = &m_inteiros[i];
            return;
        case QMetaType::Bool:
            m_inteiros[i] = v.toBool() ? 1 : 0;
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &m_inteiros[i];
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            m_reais[i] = v.toDouble();
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &m_reais[i];
            return;
        case QMetaType::QByteArray:
            m_textos[i] = v.toByteArray();
            b.buffer_type = MYSQL_TYPE_BLOB;
            break;
        case QMetaType::QDate:
            // Dates and times travel as text and are converted by the server. Fractions of a
            // second go with three digits, the precision of QTime.
            m_textos[i] = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
            b.buffer_type = MYSQL_TYPE_STRING;
            break;
        case QMetaType::QTime:
            m_textos[i] = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
            b.buffer_type = MYSQL_TYPE_STRING;
            break;
        case QMetaType::QDateTime:
            m_textos[i] = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
            b.buffer_type = MYSQL_TYPE_STRING;
            break;
        default:
            // Texts, and exact amounts, which the callers pass as their text.
            m_textos[i] = v.toString().toUtf8();
            b.buffer_type = MYSQL_TYPE_STRING;
            break;
        }
        // Only the cases that broke out of the switch get here, with their bytes in m_textos[i].
        // That array must not change before the statement has run, or buffer could point at freed
        // data.
        m_tamanhos[i] = static_cast<unsigned long>(m_textos[i].size());
        b.buffer = m_textos[i].data();
        b.buffer_length = m_tamanhos[i];
        b.length = &m_tamanhos[i];
    }

    // Index i means the same parameter in all five vectors; a parameter uses the slots its type
    // needs.
    std::vector<MYSQL_BIND> m_binds;
    std::vector<QByteArray> m_textos;
    std::vector<qlonglong> m_inteiros;
    std::vector<double> m_reais;
    std::vector<unsigned long> m_tamanhos;
};

} // namespace

ResultadoMySQL::ResultadoMySQL(DriverMySQL* driver)
    : QSqlResult(driver)
    , m_driver(driver)
{
}

ResultadoMySQL::~ResultadoMySQL()
{
    liberarComando();
}

void ResultadoMySQL::liberarComando()
{
    // A statement of a connection closed meanwhile was detached by the library; closing it only frees it.
    if (m_comando)
        mysql_stmt_close(m_comando);
    // Cleared so that a second call, or the destructor, does not close the handle twice.
    m_comando = nullptr;
}

// Drops the previous answer but not the statement, which lets exec repeat a prepared command. An
// m_afetadas of -1 stands for no count.
void ResultadoMySQL::limpar()
{
    m_campos.clear();
    m_registro.clear();
    m_linhas.clear();
    m_afetadas = -1;
    m_ultimoId = QVariant();
    setAt(QSql::BeforeFirstRow);
    setActive(false);
}

// Takes the error from the statement if it has one, otherwise from the connection, otherwise uses
// a fixed text. It returns false so that callers can report and leave in one line.
bool ResultadoMySQL::falhou(const QString& contexto, QSqlError::ErrorType tipo)
{
    if (m_comando && mysql_stmt_errno(m_comando) != 0)
        setLastError(QSqlError(contexto, QString::fromUtf8(mysql_stmt_error(m_comando)), tipo,
            QString::number(mysql_stmt_errno(m_comando))));
    else if (m_driver)
        setLastError(m_driver->erroAtual(contexto, tipo));
    else
        setLastError(QSqlError(contexto, QStringLiteral("Sem conexão com o servidor MySQL."), tipo));
    if (m_driver && m_driver->conexao()) {
        // The connection's own error code tells whether the server went away.
        if (m_comando
            && (mysql_stmt_errno(m_comando) == CR_SERVER_GONE_ERROR || mysql_stmt_errno(m_comando) == CR_SERVER_LOST)) {
            // The statement is closed while its connection still exists; its error was already
            // copied above, before the handle goes.
            liberarComando();
            m_driver->close();
        } else {
            m_driver->verificarPerda();
        }
    }
    return false;
}

// campos points to an array of MYSQL_FIELD. Entries are appended, so limpar must have emptied
// m_campos and m_registro first; both then share the column index that converter and data use.
void ResultadoMySQL::descrever(const void* campos, unsigned int quantos)
{
    const auto* f = static_cast<const MYSQL_FIELD*>(campos);
    for (unsigned int i = 0; i < quantos; ++i) {
        CampoMySQL c;
        c.tipo = f[i].type;
        c.semSinal = (f[i].flags & UNSIGNED_FLAG) != 0;
        // Character set 63 alone does not mean bytes, since numeric and date columns report it
        // too; the type must also be a blob or string one.
        c.binario = f[i].charsetnr == kConjuntoBinario
            && (f[i].type == MYSQL_TYPE_BLOB || f[i].type == MYSQL_TYPE_TINY_BLOB || f[i].type == MYSQL_TYPE_MEDIUM_BLOB
                || f[i].type == MYSQL_TYPE_LONG_BLOB || f[i].type == MYSQL_TYPE_STRING
                || f[i].type == MYSQL_TYPE_VAR_STRING);
        m_campos.push_back(c);
        QSqlField campo(QString::fromUtf8(f[i].name, static_cast<qsizetype>(f[i].name_length)), tipoQt(c),
            QString::fromUtf8(f[i].table, static_cast<qsizetype>(f[i].table_length)));
        campo.setLength(static_cast<int>(f[i].length));
        campo.setPrecision(static_cast<int>(f[i].decimals));
        campo.setRequired((f[i].flags & NOT_NULL_FLAG) != 0);
        m_registro.append(campo);
    }
}

QVariant ResultadoMySQL::converter(int campo, const char* dados, unsigned long tamanho) const
{
    const CampoMySQL& c = m_campos[static_cast<size_t>(campo)];
    const QMetaType tipo = tipoQt(c);
    if (!dados)
        return QVariant(tipo);
    // A copy of the bytes, so values do not depend on a buffer the next row overwrites. The length
    // is passed because the data may contain zero bytes.
    const QByteArray bruto(dados, static_cast<qsizetype>(tamanho));
    switch (tipo.id()) {
    case QMetaType::Int:
        return bruto.toInt();
    case QMetaType::LongLong:
        return bruto.toLongLong();
    case QMetaType::ULongLong:
        return bruto.toULongLong();
    case QMetaType::Double:
        return bruto.toDouble();
    case QMetaType::QDate:
        return QDate::fromString(QString::fromLatin1(bruto), QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: {
        const QString t = QString::fromLatin1(bruto);
        return QTime::fromString(
            t, t.contains(QLatin1Char('.')) ? QStringLiteral("HH:mm:ss.z") : QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QDateTime: {
        const QString t = QString::fromLatin1(bruto);
        return QDateTime::fromString(t,
            t.contains(QLatin1Char('.')) ? QStringLiteral("yyyy-MM-dd HH:mm:ss.z")
                                         : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return bruto;
    default:
        if (c.tipo == MYSQL_TYPE_DECIMAL || c.tipo == MYSQL_TYPE_NEWDECIMAL) {
            // Exact amounts keep their text unless the query asked for binary numbers.
            if (numericalPrecisionPolicy() != QSql::HighPrecision)
                return bruto.toDouble();
        }
        return QString::fromUtf8(bruto);
    }
}

bool ResultadoMySQL::prepare(const QString& sql)
{
    liberarComando();
    limpar();
    if (!m_driver || !m_driver->conexao())
        return falhou(QStringLiteral("Conexão MySQL fechada"), QSqlError::ConnectionError);
    m_comando = mysql_stmt_init(m_driver->conexao());
    if (!m_comando)
        return falhou(QStringLiteral("Não foi possível preparar o comando"), QSqlError::StatementError);
    const QByteArray texto = sql.toUtf8();
    // On failure m_comando stays set, because falhou reads the error from it.
    if (mysql_stmt_prepare(m_comando, texto.constData(), static_cast<unsigned long>(texto.size())) != 0)
        return falhou(QStringLiteral("Não foi possível preparar o comando"), QSqlError::StatementError);
    return true;
}

bool ResultadoMySQL::exec()
{
    limpar();
    if (!m_comando || !m_driver || !m_driver->conexao())
        return falhou(QStringLiteral("Conexão MySQL fechada"), QSqlError::ConnectionError);
    const QVariantList valores = boundValues();
    // mysql_stmt_bind_param reads as many binds as the statement has markers, whatever the array
    // holds, so a shorter list would be read past its end. Two markers with one value are refused
    // here.
    if (valores.size() != static_cast<qsizetype>(mysql_stmt_param_count(m_comando))) {
        setLastError(QSqlError(QStringLiteral("Quantidade de valores diferente da de parâmetros do comando"), {},
            QSqlError::StatementError));
        return false;
    }
    // Must live until mysql_stmt_execute returns: the library reads the values through these
    // pointers at execution, not at binding.
    Parametros parametros(valores);
    if ((parametros.binds() && mysql_stmt_bind_param(m_comando, parametros.binds()) != 0)
        || mysql_stmt_execute(m_comando) != 0)
        return falhou(QStringLiteral("Não foi possível executar o comando"), QSqlError::StatementError);
    m_afetadas = static_cast<qint64>(mysql_stmt_affected_rows(m_comando));
    m_ultimoId = static_cast<qulonglong>(mysql_stmt_insert_id(m_comando));
    if (!lerLinhasDoComando())
        return false;
    setActive(true);
    return true;
}

bool ResultadoMySQL::lerLinhasDoComando()
{
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> meta(
        mysql_stmt_result_metadata(m_comando), &mysql_free_result);
    setSelect(meta != nullptr);
    // No metadata is the normal case for a statement without columns, such as an INSERT: there is
    // nothing to fetch.
    if (!meta)
        return true;
    const unsigned int n = mysql_num_fields(meta.get());
    descrever(mysql_fetch_fields(meta.get()), n);
    // Every column read as text (the library converts numbers and dates), then typed by its description.
    constexpr unsigned long kInicial = 256;
    std::vector<MYSQL_BIND> binds(n);
    std::vector<QByteArray> buffers(n, QByteArray(kInicial, Qt::Uninitialized));
    std::vector<unsigned long> tamanhos(n);
    std::vector<my_bool> nulos(n);
    std::vector<my_bool> cortados(n);
    for (unsigned int i = 0; i < n; ++i) {
        binds[i] = {};
        binds[i].buffer_type = MYSQL_TYPE_STRING;
        // The copies made by the vector share one block until written; the non-const data() gives
        // each column its own.
        binds[i].buffer = buffers[i].data();
        binds[i].buffer_length = kInicial;
        binds[i].length = &tamanhos[i];
        binds[i].is_null = &nulos[i];
        binds[i].error = &cortados[i];
    }
    if (n > 0 && mysql_stmt_bind_result(m_comando, binds.data()) != 0)
        return falhou(QStringLiteral("Não foi possível ler a resposta"), QSqlError::StatementError);
    for (;;) {
        // Values longer than their buffer make this return MYSQL_DATA_TRUNCATED, which is neither
        // end nor error and passes on to the length check below.
        const int r = mysql_stmt_fetch(m_comando);
        if (r == MYSQL_NO_DATA)
            break;
        if (r == 1)
            return falhou(QStringLiteral("Não foi possível ler a resposta"), QSqlError::StatementError);
        std::vector<QVariant> linha(n);
        for (unsigned int i = 0; i < n; ++i) {
            if (nulos[i]) {
                linha[i] = converter(static_cast<int>(i), nullptr, 0);
                continue;
            }
            // The reported length is the full size even when the value was cut: 256 bytes fit,
            // while 300 leave the buffer incomplete and are fetched again.
            if (tamanhos[i] <= kInicial) {
                linha[i] = converter(static_cast<int>(i), buffers[i].constData(), tamanhos[i]);
                continue;
            }
            // A longer value is read again whole.
            QByteArray inteiro(static_cast<qsizetype>(tamanhos[i]), Qt::Uninitialized);
            MYSQL_BIND b {};
            unsigned long lido = 0;
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = inteiro.data();
            b.buffer_length = tamanhos[i];
            b.length = &lido;
            if (mysql_stmt_fetch_column(m_comando, &b, i, 0) != 0)
                return falhou(QStringLiteral("Não foi possível ler a resposta"), QSqlError::StatementError);
            linha[i] = converter(static_cast<int>(i), inteiro.constData(), tamanhos[i]);
        }
        m_linhas.push_back(std::move(linha));
    }
    // The rows came straight from the server, so the result is released before the connection is
    // used for another command.
    mysql_stmt_free_result(m_comando);
    return true;
}

bool ResultadoMySQL::reset(const QString& sql)
{
    liberarComando();
    limpar();
    if (!m_driver || !m_driver->conexao())
        return falhou(QStringLiteral("Conexão MySQL fechada"), QSqlError::ConnectionError);
    MYSQL* m = m_driver->conexao();
    const QByteArray texto = sql.toUtf8();
    if (mysql_real_query(m, texto.constData(), static_cast<unsigned long>(texto.size())) != 0)
        return falhou(QStringLiteral("Não foi possível executar o comando"), QSqlError::StatementError);
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> res(mysql_store_result(m), &mysql_free_result);
    // No result set is normal for an INSERT; if the statement should have had columns, it means
    // reading failed.
    if (!res && mysql_field_count(m) > 0)
        return falhou(QStringLiteral("Não foi possível ler a resposta"), QSqlError::StatementError);
    m_afetadas = static_cast<qint64>(mysql_affected_rows(m));
    m_ultimoId = static_cast<qulonglong>(mysql_insert_id(m));
    setSelect(res != nullptr);
    if (res) {
        const unsigned int n = mysql_num_fields(res.get());
        descrever(mysql_fetch_fields(res.get()), n);
        while (MYSQL_ROW row = mysql_fetch_row(res.get())) {
            // The lengths belong to the row just fetched, so they are asked for again each time. A
            // NULL column has a null row[i], which converter turns into a typed null.
            const unsigned long* tamanhos = mysql_fetch_lengths(res.get());
            std::vector<QVariant> linha(n);
            for (unsigned int i = 0; i < n; ++i)
                linha[i] = converter(static_cast<int>(i), row[i], tamanhos[i]);
            m_linhas.push_back(std::move(linha));
        }
    }
    setActive(true);
    return true;
}

QVariant ResultadoMySQL::data(int campo)
{
    // Before the first fetch at() is negative, so this gives an invalid variant, as does a column
    // out of range.
    if (at() < 0 || at() >= static_cast<int>(m_linhas.size()) || campo < 0
        || campo >= static_cast<int>(m_campos.size()))
        return {};
    return m_linhas[static_cast<size_t>(at())][static_cast<size_t>(campo)];
}

bool ResultadoMySQL::isNull(int campo)
{
    return data(campo).isNull();
}

bool ResultadoMySQL::fetch(int linha)
{
    if (linha < 0 || linha >= static_cast<int>(m_linhas.size()))
        return false;
    setAt(linha);
    return true;
}

bool ResultadoMySQL::fetchNext()
{
    // A negative position, such as limpar leaves, starts at row 0.
    return fetch(at() < 0 ? 0 : at() + 1);
}

bool ResultadoMySQL::fetchFirst()
{
    return fetch(0);
}

bool ResultadoMySQL::fetchLast()
{
    // With no rows this asks for -1, which fetch refuses.
    return fetch(static_cast<int>(m_linhas.size()) - 1);
}

int ResultadoMySQL::size()
{
    // -1 is Qt's answer for a size that cannot be given, here a statement without a result set.
    return isSelect() ? static_cast<int>(m_linhas.size()) : -1;
}

int ResultadoMySQL::numRowsAffected()
{
    return static_cast<int>(m_afetadas);
}

QSqlRecord ResultadoMySQL::record() const
{
    return m_registro;
}

QVariant ResultadoMySQL::lastInsertId() const
{
    return m_ultimoId;
}

QVariant ResultadoMySQL::handle() const
{
    return QVariant::fromValue(static_cast<void*>(m_comando));
}

} // namespace pellurix::mysql
