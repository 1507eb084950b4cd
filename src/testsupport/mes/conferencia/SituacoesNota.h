#pragma once

#include <QString>

// What VEN_NF.STATUS_NF says of a note at the authority, as the checks read it.
namespace pellurix::teste::mes {

// Authorised, in or out of time.
inline bool autorizadaNoBanco(const QString& status)
{
    return status == QLatin1String("100") || status == QLatin1String("150");
}

// Cancelled by event (in or out of time) or by the earlier cancellation service.
inline bool canceladaNoBanco(const QString& status)
{
    return status == QLatin1String("101") || status == QLatin1String("135") || status == QLatin1String("151")
        || status == QLatin1String("155");
}

} // namespace pellurix::teste::mes
