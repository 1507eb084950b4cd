#pragma once

#include "devices/tef/VendaRemota.h"
#include "finance/cash/RecebimentoCaixa.h"

#include <memory>
#include <optional>

// Loading the cashier's document: a local order or service order chosen by its key, or an order of the
// remote base; and the hand-over of the loaded sale to the NFC-e.
namespace pellurix::caixa {

// A sale of the remote base as the cashier needs it.
struct VendaRemotaCaixa {
    int chave = 0;
    QString numero;
    QString cliente; // CLIENTE_NOME
    Decimal totalLiquido; // VR_TOTAL_LIQUIDO
    std::vector<tef::ItemRemoto> itens;
    std::vector<tef::PagamentoRemoto> pagamentos;
};

// The remote base's orders sent to the till. The remote installation provides it; without one the remote
// look-up is refused with a message.
class OrigemRemotaCaixa {
public:
    virtual ~OrigemRemotaCaixa() = default;
    // Connects to the remote base (checking the workstation's branch code); false: it told the user why.
    virtual bool conectar() = 0;
    // The order picker over the remote base; nullopt when cancelled.
    virtual std::optional<VendaRemotaCaixa> selecionar() = 0;
};
void definirOrigemRemotaCaixa(std::unique_ptr<OrigemRemotaCaixa> origem);

// Ctrl+5 checks: the remote passport (asked to go on without it), the Norvadesk client code, the remote
// base's connection. True when the remote look-up may go on.
bool Verifica_Consulta_Remota();

// The local document of that key and type ("PED" or "OS") on the screen: number, client, total and received
// (the order's net total; for a service order the sum of its items), register date. False when there is no
// such document.
bool Carrega_Documento_Local(DocumentoNoCaixa& doc, int chave);

// Ctrl+5 after the checks: the chosen remote order on the screen, origin "REMOTO", register date today.
bool Carrega_Documento_Remoto(DocumentoNoCaixa& doc);

// "NFCe F8": the loaded sale handed to the sales-document print dispatch, which emits its NFC-e (or prints the
// DANFC-e of one already authorised) by the chosen or configured layout. True when handed over.
bool Entrega_NFCe(const DocumentoNoCaixa& doc, bool gradeComLinhas);

} // namespace pellurix::caixa
