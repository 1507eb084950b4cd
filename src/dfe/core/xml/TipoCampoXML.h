#pragma once

#include <cstdint>

namespace pellurix::dfe {

// Field types of the generic XML writer and reader (TGerador, TLeitor). The numbering is fixed.
enum class TTipoCampoXML : uint8_t {
    tcTexto, // 0: text, trimmed
    tcInteiro, // 1: integer, zero-padded to the minimum size
    tcData, // 2: YYYY-MM-DD
    tcDataHora, // 3: YYYY-MM-DDThh:mm:ss
    tcDigitos, // 4: text of digits only
    tcDec2,
    tcDec3,
    tcDec4,
    tcDec5,
    tcDec6, // 5-9: decimals with 2 to 6 places
    tcDec7, // 10: written empty (no conversion)
    tcDec8,
    tcDec10, // 11, 12
    tcHora, // 13: hh:mm:ss
    tcDataCompacta, // 14: YYYYMMDD
    tcHoraCompacta, // 15: hhmmss
    tcDataBR, // 16: DD/MM/YYYY
    tcDataHoraCompacta, // 17: YYYYMMDDhhmmss
    tcLogico, // 18: "true" / "false"
    tcTextoBruto, // 19: text as given, not trimmed
    tcNumeroTexto, // 20: text zero-padded to the minimum size
    tcInteiro64, // 21
    tcDec1, // 22: one decimal place
    tcDataDDMMAAAA, // 23: read only (DDMMYYYY)
};

} // namespace pellurix::dfe
