#pragma once

// The one loader of a saved order or quote into a document: the reopening for editing (from the
// consultation, the recovery journal or a restaurant table) and the copy into a new document.
namespace pellurix {

struct DocumentoPedido;

enum class ModoCarga {
    AlteracaoCaixa, // reopened for editing from the consultation or the journal
    AlteracaoMesa, // reopened for editing from a restaurant table
    Copia, // copied into a new document: dated today, no saved identity
};

enum class DesfechoCarga {
    Carregado,
    SemCabecalho, // no VEN_BASIC row for the key
    Interrompido, // an item could not be read and the user stopped
};

// Starts a blank document, then fills it from the saved rows of the key: header, client and delivery
// data, the extra fields of the client's latest document, totals, items (unless `carregarItens` is false:
// the journal brings them), payment lines. Leaves the operation and identity as the mode says.
DesfechoCarga CarregaDocumentoSalvo(DocumentoPedido& documento, int chave, ModoCarga modo, bool carregarItens = true);

// The sale of that key has a settled receivable (DUP_REC with SITUACAO "Q").
bool Possui_Receber_Quitado(int chave);

} // namespace pellurix
