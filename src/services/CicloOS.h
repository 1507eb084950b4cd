#pragma once

#include "services/DocumentoOS.h"

#include <QString>
#include <functional>
#include <optional>

// The toolbar actions of the service-order screen on an order already stored: alter, delete, close,
// reopen, settle and cancel a settlement, plus the receivables look-up and the NFC-e manager. Each checks
// the right, picks its order, reads its status afresh, asks, and writes in one unit of work whose status
// change is a compare-and-set (an order changed on another workstation meanwhile is refused with the
// status message). Questions are asked before the unit, messages after it.
namespace pellurix {

// How an action picks its order: the status letter it accepts ("A", "F", "Q"; "G" any), answering the
// key (0: nothing chosen, the action ends). The screen passes its look-up.
using EscolheOS = std::function<int(const QString& letraStatus)>;

// Alter: the key of the order the screen must load (0: nothing), its edit flag set to "S" when it was
// "N". Refused for another status than "A" (unless this installation may alter any status).
int Alterar_OS(const EscolheOS& escolhe);
// The order loaded for editing, with its audit line; nothing after the error box ("ERRO AO RECUPERAR").
std::optional<DocumentoOS> Recupera_OS_Para_Edicao(int chave);

bool Excluir_OS(const EscolheOS& escolhe);
bool Fechar_OS(const EscolheOS& escolhe);
bool Reabrir_OS(const EscolheOS& escolhe);
bool Quitar_OS(const EscolheOS& escolhe);
bool Cancelar_Quitacao_OS(const EscolheOS& escolhe);

// "Cont. Receb.": the receivables look-up; "&Geren. NFCe": the NFC-e manager.
void Contas_Receber_OS();
void Gerenciar_NFCe_OS();

} // namespace pellurix
