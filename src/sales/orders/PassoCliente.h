#pragma once

#include "sales/orders/DocumentoPedido.h"

#include <QString>
#include <functional>
#include <optional>

// The "Cliente" tab of the order screen without its window: identifying the client by code, by CPF/CNPJ
// or through the client look-up (where the salesperson searches by name), loading his register into the
// document, the address kind, the address search result, and the credit panel. The screen shows
// DocumentoPedido::cliente and calls these on the fields' exits; each exit records its field in the
// recovery journal through the writer the screen gives.
namespace pellurix {

// Records one client value in the recovery journal (entry name, value); the journal decides whether it
// writes (it does not before the first item).
using RegistroRecuperacaoCliente = std::function<void(const QString& campo, const QString& valor)>;

// An address found by the postal-code search, as the address panel shows it.
struct EnderecoPesquisado {
    QString endereco;
    QString bairro;
    QString cidade;
    QString estado;
    QString codigoCidade;
    QString cep;
};

class PassoCliente {
public:
    PassoCliente(DocumentoPedido& documento, RegistroRecuperacaoCliente registro = {});

    // Resets the tab to the consumer client (code "1", "CONSUMIDOR"); the CPF/CNPJ stays as typed.
    bool LimpaCamposCliente();
    // "COBRANCA" or "ENTREGA", by the address-kind combo.
    QString fxEnderecoSelecionado() const;
    // Loads the client's register into the tab (delivery columns for the delivery address) and records
    // every client value in the journal. False, changing nothing, when no such client exists.
    bool CarregaDadosDoClienteParaFormularioPed(qint64 codigo);
    // Entering the tab: the digits of code and CPF/CNPJ are kept as they are now.
    void TabSheet_ClienteEnter();

    // Leaving the code field: identifies the client by code (the look-up opens for an unknown code).
    void C_CodigoClienteBExit();
    // Leaving the CPF/CNPJ field: identifies the client by document. True when the document is invalid
    // and the field should get the focus again.
    bool C_CPF_CGCExit();
    // The client look-up (search by name): true when a client was chosen and accepted by the overdue check.
    bool BtnClienteClick();

    // Address kind chosen in the combo: the client is loaded again with that address.
    void C_SelecionaEnd_ImpressaoSelect(TipoEnderecoCliente tipo);
    // The postal-code search of the CEP field (btnConsCEPClick, Retorno_Busca_CEP): the first address
    // found, for the address panel; nothing found fills city code, city and state from the local table and,
    // when the city code stays blank, tells the user.
    std::optional<EnderecoPesquisado> btnConsCEPClick();
    // The address panel confirmed: its values, cut to the fields' widths (the postal code is not copied);
    // the whole client step is recorded in the journal.
    void Aplica_Endereco_Pesquisado(const EnderecoPesquisado& endereco);
    // Leaving the state registration: "ISENTO" is dropped for a person (CPF of 11 digits); recorded.
    void C_InscEstExit();
    // A municipality chosen in the city look-up; true when the typed city's name was replaced (the
    // screen tells the user before).
    bool Cidade_Difere(const QString& nomeMunicipio) const;
    void Aplica_Municipio(const QString& nomeMunicipio, const QString& codigoMunicipio);

    // Refreshes the credit panel with the products total of the document.
    int AtualizaPainelLimiteCredito();
    // Records every client value in the journal (Grava_Cliente_Recuperacao).
    void Registra_Recuperacao_Dados_Cliente();
    // Records one value.
    void Registra_Recuperacao_Cliente(const QString& campo, const QString& valor);

    // "PED" for an order, "ORC" for a quote: the kind the overdue check is asked for.
    QString tipoDocumentoOverdue() const;

private:
    bool clienteExiste(qint64 codigo) const;
    void renovaDigitosGuardados();

    DocumentoPedido& m_doc;
    RegistroRecuperacaoCliente m_registro;
};

// Products total of the document: the sum of its rows' totals.
Decimal Total_Produtos_Documento(const DocumentoPedido& documento);

} // namespace pellurix
