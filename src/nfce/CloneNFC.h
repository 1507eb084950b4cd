#pragma once

#include "sales/orders/gravacao/TravaGravacaoPedido.h"

#include <QString>
#include <functional>
#include <optional>

namespace pellurix {

class UnidadeDeTrabalho;

struct OpcoesCloneNFC {
    // The wait for the order-saving lock: 99 looks 100 ms apart.
    TemposTrava tempos { 100, 9900 };
    TravaGravacaoPedido::Aviso aviso; // the wait window when empty
    TravaGravacaoPedido::Continuar continuar; // asks the user when empty (as the order save does)
    std::function<void()> antesDeTomar; // for tests: run each time the lock is about to be taken
};

struct ResultadoCloneNFC {
    int chave = 0; // 0: nothing of the clone was stored
    int numero = 0;
    QString vinculoDoc; // "NFC" + branch + "-" + number
};

// Copies a finished order into a new NFC document (header, items, payments, services and a new VEN_NF row
// whose recipient comes from the order's delivery data) numbered as the next NFC-e of the issuing branch
// and series, under the order-saving lock, in one unit of work: committed whole or not at all. The order's
// rows are left as they are. An order that already has a live note of any kind (Trava_Venda_Para_Nota), or was
// cancelled, is refused inside that unit, naming it: a list another workstation's emission made stale issues nothing. A
// failure or refusal has been shown to the user when chave is 0. An empty or "0" branch keeps the order's own branch in
// the header.
ResultadoCloneNFC NovaNFC(int chavePedido, int preferido, const QString& filial, const OpcoesCloneNFC& opcoes = {});
// NovaNFC for the branch of the order itself.
ResultadoCloneNFC NovaNFC_Filial_Pedido(int chavePedido, int preferido, const OpcoesCloneNFC& opcoes = {});

enum class DescarteNFC {
    Nenhum, // not an NFC document refused unsent: left as it is
    Removida, // its rows removed: its number is free for the next clone
    Abandonada, // kept, abandoned: a later number was already handed out, so its number is voided
};
// A clone the note's own checks refused before anything was signed or sent (VEN_NF.NFE_ENVIADA still "N", no
// access key), under the order-saving lock every clone takes its number under: its rows are removed in one unit of
// work, so its number is free for the next clone; but when another clone already took a later number of the branch
// and series, removing it would leave a number no document holds and nothing voids, so it is kept abandoned
// (Marca_NFC_Abandonada). Either way its order may have another note.
DescarteNFC DescartaNFC_Nao_Enviada(int chaveNFCe, const OpcoesCloneNFC& opcoes = {});

// After the tax authority answered that the number is taken or voided: the NFC document gets the first number
// from `minimo` up that no other NFC document of its branch and series holds (under the same lock as the
// clone), with its identification and link texts. chave 0 when it could not be stored (the user was told).
ResultadoCloneNFC RenumeraNFC(int chaveNFCe, int minimo, const QString& filial, const OpcoesCloneNFC& opcoes = {});
// RenumeraNFC after the authority answered that the note's number is voided: the number the note leaves is recorded
// voided for its branch and series in the same unit. The authority's word is all the program may ever hear of that
// voiding (a workstation stopped between the voiding and its record), and a number voided there and held by no record
// here would read as a skipped number.
ResultadoCloneNFC RenumeraNFC_Numero_Inutilizado(
    int chaveNFCe, int minimo, const QString& filial, const OpcoesCloneNFC& opcoes = {});

// What a step run under the clones' lock tells when it fails: the box's title and the text before the error.
struct FalhaSobTravaNFC {
    QString titulo;
    QString texto;
};
// Runs `passo` in one unit of work under the lock every clone takes its number under, so that what it writes about the
// NFC-e numbers and a clone's choice of number come one after the other, never interleaved. False when the lock was not
// had or `passo` raised (the unit rolled back), after telling the user (a refusal of the sale's door in its own words).
bool Sob_Trava_Numeracao_NFC(const std::function<void(UnidadeDeTrabalho&)>& passo, const FalhaSobTravaNFC& falha,
    const OpcoesCloneNFC& opcoes = {});

} // namespace pellurix
