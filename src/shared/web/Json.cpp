#include "shared/web/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

namespace pellurix {

namespace {
QString comoTexto(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// Depth first, in document order: the first member of that name at any level.
std::optional<QJsonValue> procura(const QJsonValue& v, const QString& chave)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        const auto it = o.constFind(chave);
        if (it != o.constEnd())
            return *it;
        for (auto m = o.constBegin(); m != o.constEnd(); ++m)
            if (auto achado = procura(*m, chave))
                return achado;
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            if (auto achado = procura(e, chave))
                return achado;
    }
    return std::nullopt;
}
} // namespace

void Valor_Tag_JSON(const QString& json, const QString& chave, QString& valor)
{
    QJsonParseError erro {};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &erro);
    std::optional<QJsonValue> achado;
    if (erro.error == QJsonParseError::NoError) {
        const QJsonValue raiz = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        achado = procura(raiz, chave);
    }
    valor = achado ? comoTexto(*achado) : QStringLiteral("Tag não encontrada");
}

} // namespace pellurix
