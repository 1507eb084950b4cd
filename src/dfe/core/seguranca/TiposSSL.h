#pragma once

#include "dfe/core/texto/DigestSSL.h"

#include <QString>

// The facade's settings; configuration files store them by ordinal, so the order is fixed.
namespace pellurix::dfe {

enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum class TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };
enum class TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum class TSSLHashOutput { outHexa, outBase64, outBinary };

QString nomeDgst(TSSLDgst dgst); // "dgstSHA256"

} // namespace pellurix::dfe
