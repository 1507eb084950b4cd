#pragma once

#include <cstdint>

namespace pellurix::dfe {

// Digest algorithms of the signatures and hashes of the fiscal documents.
enum class TSSLDgst : uint8_t { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };

} // namespace pellurix::dfe
