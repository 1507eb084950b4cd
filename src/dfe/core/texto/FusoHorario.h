#pragma once

#include <QDateTime>
#include <QString>

// The UTC offset that the fiscal documents write after their clock times ("2024-05-02T10:15:30-03:00").
// The setting is the component's (WebServices.TimeZoneConf): the workstation's own zone, the zone of the
// document's state, or a fixed text.
namespace pellurix::dfe {

enum class TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

struct TTimeZoneConf {
    TTimeZoneModoDeteccao ModoDeteccao = TTimeZoneModoDeteccao::tzSistema;
    QString TimeZoneStr; // tzManual: the offset as written ("-03:00")
};

// The offset, as sign, hours, colon, minutes, of the clock time `momento` (read as a wall-clock time,
// whatever zone it carries) in the state `uf`. By state, the zone's own rules decide summer time
// (Brasília was at -02:00 in January 2018, at -03:00 from 2019 on); an empty state counts as DF.
QString OffsetUTC(const QDateTime& momento, const QString& uf, const TTimeZoneConf& conf);
// The same by the state's IBGE code; 90, 91 and any code that is no state's count as DF.
QString OffsetUTC(const QDateTime& momento, int codigoUF, const TTimeZoneConf& conf);
// What the clocks of the state `uf` show at the instant `momento` (any zone), as a date-time with that clock
// reading: the time a document of the state is dated with, wherever the workstation's own clock is set. An
// empty state counts as DF.
QDateTime HoraNaUF(const QDateTime& momento, const QString& uf);
// "yyyy-MM-ddThh:mm:ss" followed by the offset.
QString DataHoraComOffset(const QDateTime& momento, int codigoUF, const TTimeZoneConf& conf);

} // namespace pellurix::dfe
