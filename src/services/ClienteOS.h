#pragma once

#include "services/DocumentoOS.h"

#include <QString>
#include <optional>

// The client tab's look-ups without the window: the client found by the search text or by the CPF/CNPJ,
// and the technician written into a line by the "Gravar" button.
namespace pellurix {

struct TIDDocVenda;

// Enter in "Consulta": the client whose PESQUISA1 is exactly the text (the lowest code when several are);
// nothing for a blank text or when none is.
std::optional<int> ClientePelaPesquisaOS(const QString& texto);

// Leaving "CNPJ - CPF": the text punctuated (11 digits as a CPF, 14 as a CNPJ) and checked, an invalid
// number told; a valid one gives the client registered with it, or the consumer (1) when none is.
struct CpfCnpjOS {
    QString texto; // punctuated
    bool valido = false; // false: nothing looked up, the focus stays on the field
    int cliente = 0;
};
// Nothing when the text holds no digit (the field is left alone).
std::optional<CpfCnpjOS> ClientePeloCpfCnpjOS(const QString& digitado);

// Grava_Tecnico_Item: with technician per item on and a positive code, the code goes into a service line;
// told when asked for ("GRAVAR PROFISSIONAL NO ITEM"): the success, or how to inform a code (a zero code or a
// part line, which takes no technician). True when the line took the code.
bool Grava_Tecnico_Item(ItemOS& item, const QString& codigo, bool tecnicoPorItem, bool comMensagens);

// BuscaClienteOS: a stored service order or quote picked in the service-order consultation, for an action
// on it; the consultation does not filter by the action's status (the action tests it). Any close but
// Cancel hands over type, number and key; false (and the record emptied) on Cancel.
bool BuscaClienteOS(TIDDocVenda& documento);

} // namespace pellurix
