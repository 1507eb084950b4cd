#pragma once

#include "shared/core/Decimal.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

class QSqlQuery;

namespace pellurix {

// A piece of SQL written in code that stands where a value would ("NEXT VALUE FOR CONFIG_GENERATOR",
// "ESTOQUE_ATUAL_FILIAL1 - ?"); its own values are bound like any other.
struct ExpressaoSql {
    QString texto;
    QVariantList valores;
};

// Extra condition of a look-up or a write (" AND FILIAL = ?", " where SECAO_CAMPO = ? AND FILIAL = ?"):
// the text comes from code, the values travel bound.
struct Condicao {
    QString sql;
    QVariantList valores;

    Condicao() = default;
    Condicao(const char* texto)
        : sql(QString::fromUtf8(texto))
    {
    } // NOLINT: plain texts from code
    Condicao(QString texto, QVariantList v = {})
        : sql(std::move(texto))
        , valores(std::move(v))
    {
    } // NOLINT
};

// The text values of a condition upper-cased, as the system compares the texts it stores.
QVariantList valoresEmMaiusculas(QVariantList valores);

// Guards the names that go into statement texts: they come from code only. A name holding quotes,
// ";" or comment marks is a programming error and raises std::logic_error.
void exigirNomeSql(const QString& nome);

// Value as the driver binds it: every value as it is (the driver writes a Decimal exactly).
QVariant valorParaVinculo(const QVariant& valor);

// A value written into a statement's text for the logs ('O''BRIEN', 12.50, '03/07/2024', Null).
QString valorComoTextoSql(const QVariant& valor);

// The statement with each ? replaced by its value, for script and operation logs. Values of columns
// whose name holds SENHA are masked.
QString sqlComValores(const QString& sql, const QVariantList& valores);

// Reads the fields of a query's current row (scaled numerics come as Decimal, exactly).
class CamposDaConsulta {
public:
    explicit CamposDaConsulta(const QSqlQuery& consulta);
    QString texto(int coluna) const;
    Decimal decimal(int coluna) const;

private:
    const QSqlQuery& m_consulta;
};

// Reads a field as the system's text: empty for NULL, dates "dd/mm/yyyy", time stamps
// "dd/mm/yyyy hh:mm:ss", numbers of a scaled column exactly, with a decimal comma and no needless zeros.
QString textoDoCampo(const QSqlQuery& consulta, int coluna);

// Reads a numeric field exactly, respecting the column's scale; NULL reads as 0.
Decimal decimalDoCampo(const QSqlQuery& consulta, int coluna);
// A value read from the database as the exact decimal it stands for (0 for NULL; a double by its shortest text).
Decimal decimalDoValor(const QVariant& valor);

} // namespace pellurix

Q_DECLARE_METATYPE(pellurix::ExpressaoSql)
