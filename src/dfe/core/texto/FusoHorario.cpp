/*
 * Gives the UTC offset to write after a document's date and time, and converts a moment to the
 * clock of a state. The configuration chooses between a fixed text, the zone of the state and the
 * zone of the machine. State zones come from kZonas, whose fixed offsets stand in when Qt does not
 * know the zone.
 */
#include "dfe/core/texto/FusoHorario.h"

#include "dfe/core/tabelas/Estados.h"

#include <QTimeZone>

namespace pellurix::dfe {

namespace {
struct ZonaUF {
    const char* uf;
    const char* zona; // IANA zone whose rules the state follows
    int padrao; // minutes from UTC outside summer time, when the zone database is missing
};
// The "DF" row must stay: zonaDe falls back on it and dereferences the pointer it sets.
constexpr ZonaUF kZonas[] = { { "AC", "America/Rio_Branco", -300 }, { "AL", "America/Maceio", -180 },
    { "AM", "America/Manaus", -240 }, { "AP", "America/Belem", -180 }, { "BA", "America/Bahia", -180 },
    { "CE", "America/Fortaleza", -180 }, { "DF", "America/Sao_Paulo", -180 }, { "ES", "America/Sao_Paulo", -180 },
    { "GO", "America/Sao_Paulo", -180 }, { "MA", "America/Fortaleza", -180 }, { "MG", "America/Sao_Paulo", -180 },
    { "MS", "America/Campo_Grande", -240 }, { "MT", "America/Cuiaba", -240 }, { "PA", "America/Belem", -180 },
    { "PB", "America/Fortaleza", -180 }, { "PE", "America/Recife", -180 }, { "PI", "America/Fortaleza", -180 },
    { "PR", "America/Sao_Paulo", -180 }, { "RJ", "America/Sao_Paulo", -180 }, { "RN", "America/Fortaleza", -180 },
    { "RO", "America/Porto_Velho", -240 }, { "RR", "America/Boa_Vista", -240 }, { "RS", "America/Sao_Paulo", -180 },
    { "SC", "America/Sao_Paulo", -180 }, { "SE", "America/Maceio", -180 }, { "SP", "America/Sao_Paulo", -180 },
    { "TO", "America/Araguaina", -180 } };

// Ignores case. An unknown or empty state runs through the whole table and gets the DF row.
const ZonaUF& zonaDe(const QString& uf)
{
    const ZonaUF* df = nullptr;
    for (const ZonaUF& z : kZonas) {
        if (uf.compare(QLatin1String(z.uf), Qt::CaseInsensitive) == 0)
            return z;
        if (qstrcmp(z.uf, "DF") == 0)
            df = &z;
    }
    return *df;
}

QString textoDoOffset(int segundos)
{
    // The sign is written separately, so hours and minutes are split from the absolute value:
    // -12600 seconds is 210 minutes, giving "-03:30".
    const int minutos = std::abs(segundos) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

int offsetNaZona(const QDateTime& momento, const QTimeZone& zona)
{
    // Takes the date and clock time as already being those of the zone and converts nothing: 12:00
    // stays 12:00. The date matters, since summer time changes the offset.
    return QDateTime(momento.date(), momento.time(), zona).offsetFromUtc();
}
} // namespace

QString OffsetUTC(const QDateTime& momento, const QString& uf, const TTimeZoneConf& conf)
{
    switch (conf.ModoDeteccao) {
    case TTimeZoneModoDeteccao::tzManual:
        // Returned exactly as configured; neither the moment nor the state plays a part.
        return conf.TimeZoneStr;
    case TTimeZoneModoDeteccao::tzPCN: {
        const ZonaUF& z = zonaDe(uf);
        const QTimeZone zona(z.zona);
        // The table holds minutes and textoDoOffset takes seconds, hence the 60. This fallback
        // knows no summer time.
        return textoDoOffset(zona.isValid() ? offsetNaZona(momento, zona) : z.padrao * 60);
    }
    case TTimeZoneModoDeteccao::tzSistema:
        break;
    }
    return textoDoOffset(offsetNaZona(momento, QTimeZone::systemTimeZone()));
}

QDateTime HoraNaUF(const QDateTime& momento, const QString& uf)
{
    const ZonaUF& z = zonaDe(uf);
    const QTimeZone zona(z.zona);
    // Unlike offsetNaZona, this converts the instant: 15:00 UTC becomes 11:00 in a state at
    // -04:00.
    const QDateTime naUF = zona.isValid() ? momento.toTimeZone(zona) : momento.toOffsetFromUtc(z.padrao * 60);
    // Drops the zone and keeps only the clock reading, the form in which OffsetUTC reads a moment.
    return QDateTime(naUF.date(), naUF.time());
}

QString OffsetUTC(const QDateTime& momento, int codigoUF, const TTimeZoneConf& conf)
{
    return OffsetUTC(momento, CUFtoUF(codigoUF), conf);
}

QString DataHoraComOffset(const QDateTime& momento, int codigoUF, const TTimeZoneConf& conf)
{
    // The clock time is written as it stands and only the offset follows the state, so momento
    // must already be in that state's time, as HoraNaUF returns it.
    return momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + OffsetUTC(momento, codigoUF, conf);
}

} // namespace pellurix::dfe
