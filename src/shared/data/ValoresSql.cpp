/*
 * Converts QVariant values into three forms: SQL literals, the text the system shows, and Decimal.
 * sqlComValores uses the literals to build a readable copy of a statement with its bound values
 * filled in and passwords masked. decimalDoValor and textoDoValor hold the conversion rules for
 * read values; CamposDaConsulta and the two functions at the end only fetch a column and hand it
 * to them.
 */
#include "shared/data/ValoresSql.h"
#include "shared/data/TextoDoValor.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <stdexcept>

namespace pellurix {

namespace {
// Decimal is a custom type whose id is assigned at run time, so it cannot be a case label and is
// tested before each switch.
bool eDecimal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}
} // namespace

// Works on its own copy of the list, so the caller's values stay as they were. Numbers, dates and
// other non-text types keep their type.
QVariantList valoresEmMaiusculas(QVariantList valores)
{
    for (QVariant& v : valores) {
        if (v.metaType().id() == QMetaType::QString)
            v = v.toString().toUpper();
    }
    return valores;
}

// Names cannot be bound like values and become part of the statement's text. Quotes, semicolons
// and comment openers raise std::logic_error; everything else passes, an expression such as
// MAX(COD) included.
void exigirNomeSql(const QString& nome)
{
    if (nome.contains(QLatin1Char('\'')) || nome.contains(QLatin1Char('"')) || nome.contains(QLatin1Char(';'))
        || nome.contains(QStringLiteral("--")) || nome.contains(QStringLiteral("/*")))
        throw std::logic_error("ERRO de Lógica: nome de tabela ou coluna inválido: " + nome.toStdString());
}

QVariant valorParaVinculo(const QVariant& valor)
{
    return valor;
}

QString valorComoTextoSql(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("Null");
    // Written with a decimal point and without quotes, unlike textoDoValor, which shows a comma.
    if (eDecimal(valor))
        return valor.value<Decimal>().toString();
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return valor.toString();
    case QMetaType::QDate:
        // Month first: the 5th of March starts '03/05/. The date-time below has the same order and
        // drops milliseconds.
        return QLatin1Char('\'') + valor.toDate().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + valor.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"))
            + QLatin1Char('\'');
    default: {
        QString texto = valor.toString();
        // Doubling keeps the literal closed at the right place: D'AVILA becomes 'D''AVILA'. Types
        // without a case above, such as bool, are quoted here too.
        texto.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + texto + QLatin1Char('\'');
    }
    }
}

QString sqlComValores(const QString& sql, const QVariantList& valores)
{
    // The column a value belongs to is the last name before its "?" ("SENHA = ?", or the column list
    // of an insert, where the n-th value pairs with the n-th column).
    static const QRegularExpression listaColunas(
        QStringLiteral(R"(\(([A-Za-z0-9_,\s]+)\)\s*Values\s*\()"), QRegularExpression::CaseInsensitiveOption);
    QStringList colunasInsert;
    // Matches only a plain column list directly before "Values (". Without one the list stays
    // empty and each column is taken from the text before its "?".
    if (const auto m = listaColunas.match(sql); m.hasMatch())
        colunasInsert = m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts);

    QString resultado;
    int indice = 0;
    bool emTexto = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // An escaped quote ('') flips the flag twice and so leaves it unchanged. A "?" inside a
        // literal is copied and uses up no value, as is one left over after the last value.
        if (c == QLatin1Char('\''))
            emTexto = !emTexto;
        if (c != QLatin1Char('?') || emTexto || indice >= valores.size()) {
            resultado += c;
            continue;
        }
        QString coluna;
        if (indice < colunasInsert.size()) {
            coluna = colunasInsert[indice];
        } else {
            static const QRegularExpression antes(
                QStringLiteral(R"(([A-Za-z0-9_]+)\s*(=|<>|<|>|LIKE)?\s*$)"), QRegularExpression::CaseInsensitiveOption);
            // Searches the output built so far, whose end is the text just before this "?". With 5
            // and "x", "SET A = ?, SENHA = ?" finds A, then SENHA, and gives "SET A = 5, SENHA =
            // '********'".
            coluna = antes.match(resultado).captured(1);
        }
        // The mask has eight asterisks whatever the value, so neither its length nor a null shows.
        resultado += coluna.contains(QStringLiteral("SENHA"), Qt::CaseInsensitive) ? QStringLiteral("'********'")
                                                                                   : valorComoTextoSql(valores[indice]);
        ++indice;
    }
    return resultado;
}

CamposDaConsulta::CamposDaConsulta(const QSqlQuery& consulta)
    : m_consulta(consulta)
{
}

// Null and text that does not parse both give a default Decimal, so a caller cannot tell them
// apart.
Decimal decimalDoValor(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (eDecimal(v))
        return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Decimal(v.toLongLong());
    case QMetaType::Double:
        // Only a FLOAT or DOUBLE PRECISION column comes as a double: its shortest exact text.
        return Decimal::parse(QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)).value_or(Decimal());
    default:
        // Accepts a decimal comma and surrounding spaces: " 12,50 " is parsed as "12.50".
        return Decimal::parse(v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'))).value_or(Decimal());
    }
}

// A query standing on no row yields an invalid value, which counts as null and gives the default
// Decimal.
Decimal CamposDaConsulta::decimal(int indice) const
{
    return decimalDoValor(m_consulta.value(indice));
}

QString textoDoValor(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (eDecimal(v))
        return v.value<Decimal>().normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
        // Goes through the shortest text of the double, so a stored 0.1 shows as "0,1" without
        // binary rounding digits.
        return decimalDoValor(v).normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return v.toString();
    }
}

QString CamposDaConsulta::texto(int indice) const
{
    return textoDoValor(m_consulta.value(indice));
}

Decimal decimalDoCampo(const QSqlQuery& consulta, int coluna)
{
    return CamposDaConsulta(consulta).decimal(coluna);
}

// Reads the row the query stands on, so it must have been moved to one first; otherwise the text
// is empty.
QString textoDoCampo(const QSqlQuery& consulta, int coluna)
{
    return CamposDaConsulta(consulta).texto(coluna);
}

} // namespace pellurix
