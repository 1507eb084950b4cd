#pragma once

#include <QString>

namespace pellurix {

// The installation's key file, looked at on every start before anything is read with it. Each routine
// answers the message for the user (naming the file and what is wrong), empty when the start may go on.
// A missing key is acceptable only where nothing was stored with one yet; it is then created when the
// first secret is stored.

// Before connecting: the key file itself, and every "ENC1:" value of ConfigIB.ini and ConfigMySQL.Ini
// (which must decrypt with it, or the connection would go on with an empty password).
QString Verifica_Chave_Instalacao();

// After connecting, when the key file is missing: encrypted settings in the database would read back
// empty under a new key.
QString Verifica_Chave_Banco();

} // namespace pellurix
