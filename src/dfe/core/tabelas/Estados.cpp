/*
 * Translates state abbreviations to numeric codes and back by scanning one shared table, so a
 * change to a row takes effect in both directions.
 */
#include "dfe/core/tabelas/Estados.h"

namespace pellurix::dfe {

namespace {
struct Estado {
    const char16_t* sigla;
    int codigo;
};
// No abbreviation or code is repeated, which keeps the two look-ups exact inverses: "SP" gives 35
// and 35 gives "SP".
constexpr Estado kEstados[]
    = { { u"AC", 12 }, { u"AL", 27 }, { u"AP", 16 }, { u"AM", 13 }, { u"BA", 29 }, { u"CE", 23 }, { u"DF", 53 },
          { u"ES", 32 }, { u"GO", 52 }, { u"MA", 21 }, { u"MT", 51 }, { u"MS", 50 }, { u"MG", 31 }, { u"PA", 15 },
          { u"PB", 25 }, { u"PR", 41 }, { u"PE", 26 }, { u"PI", 22 }, { u"RJ", 33 }, { u"RN", 24 }, { u"RS", 43 },
          { u"RO", 11 }, { u"RR", 14 }, { u"SC", 42 }, { u"SP", 35 }, { u"SE", 28 }, { u"TO", 17 } };
} // namespace

int UFtoCUF(const QString& uf)
{
    for (const Estado& e : kEstados)
        if (uf == QStringView(e.sigla))
            return e.codigo;
    return -1;
}

QString CUFtoUF(int codigo)
{
    for (const Estado& e : kEstados)
        if (e.codigo == codigo)
            return QString::fromUtf16(e.sigla);
    return {};
}

} // namespace pellurix::dfe
