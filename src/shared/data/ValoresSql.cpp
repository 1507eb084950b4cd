#include "shared/data/ValoresSql.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace pellurix {

namespace {
constexpr long long kMaiorExatoEmDouble = 1LL << 53;

bool eDecimal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}
} // namespace

QVariantList valoresEmMaiusculas(QVariantList valores)
{
    for (QVariant& v : valores) {
        if (v.metaType().id() == QMetaType::QString)
            v = v.toString().toUpper();
    }
    return valores;
}

void exigirNomeSql(const QString& nome)
{
    if (nome.contains(QLatin1Char('\'')) || nome.contains(QLatin1Char('"')) || nome.contains(QLatin1Char(';'))
        || nome.contains(QStringLiteral("--")) || nome.contains(QStringLiteral("/*")))
        throw std::logic_error("ERRO de Lógica: nome de tabela ou coluna inválido: " + nome.toStdString());
}

QVariant valorParaVinculo(const QVariant& valor)
{
    if (!eDecimal(valor))
        return valor;
    const Decimal d = valor.value<Decimal>();
    const __int128 m = d.mantissa() < 0 ? -d.mantissa() : d.mantissa();
    if (m >= kMaiorExatoEmDouble)
        throw std::overflow_error("Valor com dígitos demais para gravar exatamente: " + d.toString().toStdString());
    return d.toString();
}

QString valorComoTextoSql(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("Null");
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
        return QLatin1Char('\'') + valor.toDate().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + valor.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"))
            + QLatin1Char('\'');
    default: {
        QString texto = valor.toString();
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
    if (const auto m = listaColunas.match(sql); m.hasMatch())
        colunasInsert = m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts);

    QString resultado;
    int indice = 0;
    bool emTexto = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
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
            coluna = antes.match(resultado).captured(1);
        }
        resultado += coluna.contains(QStringLiteral("SENHA"), Qt::CaseInsensitive) ? QStringLiteral("'********'")
                                                                                   : valorComoTextoSql(valores[indice]);
        ++indice;
    }
    return resultado;
}

CamposDaConsulta::CamposDaConsulta(const QSqlQuery& consulta)
    : m_consulta(consulta)
{
    const QSqlRecord registro = consulta.record();
    m_colunas.reserve(registro.count());
    for (int i = 0; i < registro.count(); ++i) {
        const QSqlField campo = registro.field(i);
        m_colunas.push_back({ campo.metaType().id() == QMetaType::Double, campo.precision() });
    }
}

CamposDaConsulta::Coluna CamposDaConsulta::coluna(int indice) const
{
    return indice >= 0 && indice < int(m_colunas.size()) ? m_colunas[size_t(indice)] : Coluna {};
}

Decimal CamposDaConsulta::decimal(int indice) const
{
    const QVariant v = m_consulta.value(indice);
    if (v.isNull())
        return {};
    const int escala = coluna(indice).escala;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Decimal(v.toLongLong());
    case QMetaType::Double:
        return Decimal::fromDouble(v.toDouble(), escala > 0 ? escala : 10).normalizado();
    default: {
        // Scaled numerics come as the driver's text of a double ("0.12340000000000001"): the column's
        // scale recovers the stored value exactly.
        const auto d = Decimal::parse(v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
        if (!d)
            return {};
        return escala > 0 ? d->arredondado(escala, Arredondamento::MeioParaPar).comEscala(escala) : *d;
    }
    }
}

QString CamposDaConsulta::texto(int indice) const
{
    const QVariant v = m_consulta.value(indice);
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
        return decimal(indice).normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QString:
        if (coluna(indice).numerica)
            return decimal(indice).normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
        return v.toString();
    default:
        return v.toString();
    }
}

Decimal decimalDoCampo(const QSqlQuery& consulta, int coluna)
{
    return CamposDaConsulta(consulta).decimal(coluna);
}

QString textoDoCampo(const QSqlQuery& consulta, int coluna)
{
    return CamposDaConsulta(consulta).texto(coluna);
}

} // namespace pellurix
