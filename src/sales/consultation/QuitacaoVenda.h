#pragma once

#include <QString>

// "&Quitar Venda F3" of the order consultation: settles an order (STATUS "Q", settled today) after its
// rights, the open cash register of the day and the user's confirmation.
namespace pellurix {

// The listed row as the settle reads it.
struct VendaAQuitar {
    int chave = 0;
    QString numero; // NR_PED_ORC_OS
    QString cliente; // the client's name of the row
};

// True when the order was settled (committed). A quote, an order settled already (also by another
// workstation meanwhile), a closed register, a refused right or a "Não" change nothing; a failure is
// rolled back and told after the rollback.
bool Quita_Documento_Venda(const VendaAQuitar& venda);

} // namespace pellurix
