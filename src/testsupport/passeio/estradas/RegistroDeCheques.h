#pragma once

#include "finance/cash/ChequePre.h"
#include "testsupport/passeio/Estrada.h"

#include <QDate>

// The post-dated cheque register: the cheques a client hands over typed on it, alone (its own screen) or opened by
// a settlement (the windows register it for the settling routines); the road types what the cheque says, the
// register's own check and writer take it.
namespace pellurix::passeio {

// A client's cheque as its user types it on the register: a bank of the shop's list, an agency, an account and a number
// that no other cheque holds, a phone; the client's data the register proposes.
ChequePre chequeDoCliente(ContextoPasso& c, int cliente, const Decimal& valor, const QDate& entrada);

// While it lives, a settlement that receives post-dated cheques opens the register, where the road types each cheque
// (now and then closing it unsaved, as a user who gives up); the register is taken away after.
class RegistroDeCheques {
public:
    explicit RegistroDeCheques(ContextoPasso& c);
    ~RegistroDeCheques();
    RegistroDeCheques(const RegistroDeCheques&) = delete;
    RegistroDeCheques& operator=(const RegistroDeCheques&) = delete;
};

} // namespace pellurix::passeio
