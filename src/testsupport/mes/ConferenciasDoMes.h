#pragma once

#include "testsupport/mes/CenarioMes.h"

#include <QStringList>

// The month's first checks, each a list of failures in Portuguese (empty: passed).
namespace pellurix::mes {

// Every sale has exactly one authorised NFC-e, and the tax authority's double holds that key as authorised.
QStringList conferirNotasDasVendas(const ResultadoMes& mes, const teste::SefazTeste& sefaz);
// No NFC-e number used twice in a series, whatever workstation issued it.
QStringList conferirNumeracaoNFCe();
// Each day's till: closing = carry + entries - exits (change supplied, cash sales and post-dated cheques
// received in, the withdrawal out),
// and each day carries the closing of the day before.
QStringList conferirCaixaDosDias(const ResultadoMes& mes);

} // namespace pellurix::mes
