#include "shared/firebird/ParametrosLargos.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <ibase.h>
#include <limits>

namespace pellurix::firebird {

namespace {
// Widths grow in steps, so that few variants of a statement are prepared.
unsigned larguraPara(qsizetype bytes)
{
    return unsigned(std::min<qsizetype>((bytes + 63) / 64 * 64, kTextoMaisLargo));
}

// The largest whole value the parameter holds (its scale takes places from it).
__int128 maiorInteiro(const CampoMensagem& c)
{
    __int128 maior = c.tipo == SQL_SHORT ? std::numeric_limits<qint16>::max()
        : c.tipo == SQL_LONG             ? std::numeric_limits<qint32>::max()
                                         : std::numeric_limits<qint64>::max();
    for (int i = 0; i < -c.escala; ++i)
        maior /= 10;
    return maior;
}

// The cast a whole number needs for the parameter, empty when it fits (or is no whole number).
QString castInteiro(const CampoMensagem& destino, const QVariant& valor)
{
    static const QRegularExpression inteiro(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    qint64 numero = 0;
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
        numero = valor.toLongLong();
        break;
    case QMetaType::QString: {
        const QString texto = valor.toString();
        if (!inteiro.match(texto).hasMatch())
            return {};
        bool cabe = false;
        numero = texto.trimmed().toLongLong(&cabe);
        if (!cabe)
            return QStringLiteral("DOUBLE PRECISION"); // beyond 64 bits
        break;
    }
    default:
        return {};
    }
    const __int128 maior = maiorInteiro(destino);
    if (__int128(numero) <= maior && __int128(numero) >= -maior - 1)
        return {};
    return destino.escala == 0 ? QStringLiteral("BIGINT") : QStringLiteral("DOUBLE PRECISION");
}
} // namespace

std::map<size_t, QString> parametrosEstreitos(const std::vector<CampoMensagem>& destinos, const QVariantList& valores)
{
    std::map<size_t, QString> largos;
    for (size_t i = 0; i < destinos.size() && qsizetype(i) < valores.size(); ++i) {
        const QVariant& valor = valores[qsizetype(i)];
        // Only whole numbers and texts can be too wide (a save binds thousands of other values).
        const int tipo = valor.metaType().id();
        if (tipo != QMetaType::QString && tipo != QMetaType::Int && tipo != QMetaType::UInt
            && tipo != QMetaType::LongLong && tipo != QMetaType::Long)
            continue;
        if (valor.isNull())
            continue;
        if (campoInteiro(destinos[i])) {
            if (const QString tipo = castInteiro(destinos[i], valor); !tipo.isEmpty())
                largos[i] = tipo;
            continue;
        }
        if (!campoDeTexto(destinos[i]) || valor.metaType() != QMetaType::fromType<QString>())
            continue;
        // A WIN1252 text has one byte per UTF-16 unit.
        const qsizetype bytes = static_cast<const QString*>(valor.constData())->size();
        if (bytes > qsizetype(destinos[i].tamanho))
            largos[i] = QStringLiteral("VARCHAR(%1)").arg(larguraPara(bytes));
    }
    return largos;
}

void cortarAoMaisLargo(const std::vector<CampoMensagem>& destinos, QVariantList& valores)
{
    for (size_t i = 0; i < destinos.size() && qsizetype(i) < valores.size(); ++i) {
        // Read through a const reference: the list shares its values with the statement's, copied only to cut.
        const QVariant& valor = std::as_const(valores)[qsizetype(i)];
        if (campoDeTexto(destinos[i]) && destinos[i].tamanho == kTextoMaisLargo
            && valor.metaType() == QMetaType::fromType<QString>() && valor.toString().size() > kTextoMaisLargo)
            valores[qsizetype(i)] = valor.toString().left(kTextoMaisLargo);
    }
}

QString sqlComParametrosLargos(const QString& sql, const std::map<size_t, QString>& largos, size_t parametros)
{
    QString saida;
    saida.reserve(sql.size() + int(largos.size()) * 32);
    size_t marcador = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const QChar proximo = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype fim = i; // last character of a piece copied as it is
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or a quoted name; a doubled quote stays inside.
            fim = i + 1;
            while (fim < n && !(sql[fim] == c && !(fim + 1 < n && sql[fim + 1] == c)))
                fim += sql[fim] == c ? 2 : 1;
        } else if (c == QLatin1Char('-') && proximo == QLatin1Char('-')) {
            fim = sql.indexOf(QLatin1Char('\n'), i);
            if (fim < 0)
                fim = n - 1;
        } else if (c == QLatin1Char('/') && proximo == QLatin1Char('*')) {
            fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            fim = fim < 0 ? n - 1 : fim + 1;
        } else if (c == QLatin1Char('?')) {
            const auto largo = largos.find(marcador++);
            if (largo != largos.end()) {
                saida += QStringLiteral("CAST(? AS ") + largo->second + QLatin1Char(')');
                continue;
            }
        }
        fim = std::min(fim, n - 1);
        saida += QStringView(sql).mid(i, fim - i + 1);
        i = fim;
    }
    return marcador == parametros ? saida : QString();
}

} // namespace pellurix::firebird
