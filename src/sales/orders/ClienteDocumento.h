#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// The client of the document chosen from the functions menu (dialog TF_VenOrcCliente) without its window:
// a pre-registered client found by code, CPF/CNPJ or phone, checked for returned cheques before he is
// confirmed, and copied into the client tab of the order.
namespace pellurix {

struct DocumentoPedido;
class PassoCliente;

struct ClienteDialogo {
    QString C_CodigoClienteWORK; // working code
    QString C_CodigoClienteA;
    QString C_CPF_CGC_A;
    QString C_FoneConsultaA;
    QString C_NomeA = QStringLiteral("CONSUMIDOR");
    QString C_EnderecoA;
    QString C_NumeroEndeA;
    QString C_CompleEndeA;
    QString C_BairroA;
    QString C_CidadeA;
    QString C_EstadoA;
    QString C_CepA;
    QString C_CodigoCidadeA;
    QString C_Observ3A;
    QString C_Email1A;
    QString C_Email2A;
    QString C_DataUltimaCompraA; // "dd/mm/yyyy" or empty
    Decimal C_VrUltimaCompraA;
    // Handed over by the caller: the client whose address kind is current, and that kind.
    QString sCodigoClienteEndereco;
    QString sTipoEnderecoDialogo = QStringLiteral("COBRANCA");
};

// The client look-up (TF_Cons_Clientes, where the salesperson searches by name): the chosen code.
std::optional<qint64> Consulta_Cliente_Escolhido();
// The municipality look-up (TF_Cons_Cidades): name and NF-e code of the chosen city.
struct MunicipioEscolhido {
    QString nome;
    QString codigo;
};
std::optional<MunicipioEscolhido> Consulta_Municipio();

// Carrega_Dados_Cliente_Dialogo: the client's register into the dialog (delivery columns unless the kind
// is "COBRANCA"). A client that does not exist is told ("Cliente não encontrado") and changes nothing.
bool Carrega_Dados_Cliente_Dialogo(ClienteDialogo& dialogo, qint64 codigo);
// The client of a phone: FONE1 as typed, FONE2 as typed, then both by the phone's digits.
std::optional<qint64> Cliente_Pelo_Fone(const QString& fone);
// The client whose CGC_CPF is the (formatted) document.
std::optional<qint64> Cliente_Pelo_Documento(const QString& cpfCnpj);
// A code other than empty and "1" that exists in CLIENTES.
std::optional<qint64> Cliente_Pelo_Codigo(const QString& codigo);
// Every field emptied (the dialog stays open for new data).
void Limpa_Cliente_Dialogo(ClienteDialogo& dialogo);

enum class ConfirmacaoCliente {
    Confirmado, // the dialog closes with OK
    Mantido, // refused: the dialog stays with its fields
    Limpo, // refused: the dialog stays, emptied
};
// F12: the client must be registered, neither the consumer nor "CONSUMIDOR", and pass the returned-cheque
// check; an empty CPF/CNPJ takes the registered one. `confirmado` receives the code on success and is
// cleared otherwise (the closing does not ask the cheques of that client again).
ConfirmacaoCliente Confirma_Cliente_Dialogo(ClienteDialogo& dialogo, QString& confirmado);

// The dialog pre-filled from the client tab of the document.
ClienteDialogo Cliente_Dialogo_Do_Documento(const DocumentoPedido& documento, const QString& tipoEndereco);
// The dialog confirmed: unless its client is the consumer, its fields go to the client tab with the state
// registration, fantasy name, phones and birthday of the register; a client other than the one already
// checked passes the overdue check. Refreshes the credit panel. False when nothing was copied.
bool Aplica_Cliente_Dialogo(DocumentoPedido& documento, PassoCliente& passo, const ClienteDialogo& dialogo);

} // namespace pellurix
