#pragma once

#include <QString>

namespace pellurix {

// The installation's key file, looked at on every start before anything is read with it. Each routine
// answers the message for the user (naming the file and what is wrong), empty when the start may go on.
// A missing key is acceptable only where nothing was stored with one yet; it is then created when the
// first secret is stored.

// Before connecting: the key file itself, its check value (written with the key: a key file that did not
// make it stops the start, whatever the INI files hold), and every "ENC1:" value of ConfigIB.ini and ConfigMySQL.Ini
// (which must decrypt with it, or the connection would go on with an empty password).
QString Verifica_Chave_Instalacao();

// After connecting, when the key file is missing: encrypted settings in the database would read back
// empty under a new key. When the key has no check value yet (an older installation): the database's
// encrypted settings must decrypt with it, and then its check value is written.
QString Verifica_Chave_Banco();

} // namespace pellurix
