#pragma once

#include <QDateTime>
#include <QString>

// Values of the children of an answer parsed as a tree: found by local name, texts trimmed, integers
// from their digits, date-times as written without their offset; a missing child gives empty or zero.
namespace pellurix::dfe {
class TDfxXmlNode;
}

namespace pellurix::dfe::nfe::dom {

QString texto(const TDfxXmlNode* pai, const QString& nome);
int inteiro(const TDfxXmlNode* pai, const QString& nome);
QDateTime dataHora(const TDfxXmlNode* pai, const QString& nome);
// The ISO text of a date-time; the offset or "Z" after the seconds is dropped, not applied.
QDateTime dataHoraISO(const QString& texto);

} // namespace pellurix::dfe::nfe::dom
