/*
 * Names a digest by using its ordinal as table index, so both orders must agree.
 */
#include "dfe/core/seguranca/TiposSSL.h"

namespace pellurix::dfe {

QString nomeDgst(TSSLDgst dgst)
{
    static const char* const nomes[]
        = { "dgstMD2", "dgstMD4", "dgstMD5", "dgstRMD160", "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512" };
    return QLatin1String(nomes[int(dgst)]);
}

} // namespace pellurix::dfe
