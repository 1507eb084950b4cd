#pragma once

#include "sales/orders/LimiteCredito.h"

#include <QString>
#include <QStringList>
#include <array>
#include <utility>

// Client-tab state of the order on screen (client, address, delivery, salesperson, extra fields). The
// client step owns this struct and extends it; the item entry reads only the client code of the document
// (DocumentoPedido::iCodigoClienteTela).
//
// Texts are kept as the fields show them: upper case (the e-mails too), dates "dd/mm/yyyy" or empty.
namespace pellurix {

inline constexpr int QuantidadeCamposExtras = 25;
inline constexpr int TamanhoCampoExtra = 210;

// Items of the address-kind combo C_SelecionaEnd_Impressao.
enum class TipoEnderecoCliente { Cobranca = 0, Entrega = 1 };
// Items of the delivery-period combo cmbPeriodoEntrega ("Matutino", "Vespertino", "Noturno"); -1 none.
QStringList Periodos_Entrega();

struct ClientePedido {
    // Group "Cliente"
    QString C_CodigoClienteB = QStringLiteral("1");
    QString C_NomeB = QStringLiteral("CONSUMIDOR");
    QString C_NomeFantasiaB;
    QString C_EnderecoB;
    QString C_NumeroEndeB;
    QString C_CompleEndeB;
    QString C_BairroB;
    QString C_CodigoCidadeB;
    QString C_CidadeB;
    QString C_EstadoB;
    QString C_CepB;
    QString C_InscEst;
    QString C_CPF_CGC;
    QString C_Fone1;
    QString C_Fone2;
    QString C_DataAniv;
    QString C_Email1;
    QString C_Email2;
    QString C_Obs1;
    QString C_FoneConsultaB;
    TipoEnderecoCliente C_SelecionaEnd_Impressao = TipoEnderecoCliente::Cobranca;

    // Group "Dados Pedido / Orçamento"
    QString C_Data_Ped;
    QString C_PedidoInformado;
    QString C_PrazoEntrega;
    QString C_DataEntrega;
    QString C_Validade;
    QString C_Obs2;
    int cmbPeriodoEntrega = -1;

    // Salesperson and delivery person
    QString C_CodigoVen;
    QString C_NomeVendedor;
    QString C_CodigoEnt;
    QString C_NomeEntregador;

    // "Extras" tab
    std::array<QString, QuantidadeCamposExtras> camposExtras;

    // Digits of the code and of the CPF/CNPJ when the tab was entered or the client last loaded: the exit
    // handlers act only when their field's digits differ.
    QString digitosCodigoNaEntrada;
    QString digitosCpfNaEntrada;

    // Credit panel (items tab and closing tab) and the free amounts the conclusion reads.
    CreditoDisponivel credito;
    QString textoLimiteCredito;
};

// The 29 values the recovery journal keeps of the client tab, in the journal's order, under their entry
// names ("CLI_COMBO_TIPO_ENDER", "CLI_EDIT_CPF_CNPJ" ...). `filialEstoque` is the stock branch combo's text.
QList<std::pair<QString, QString>> Campos_Recuperacao_Cliente(
    const ClientePedido& cliente, const QString& filialEstoque);
// Puts a journal value back into its field; false for a name that is no client entry (or the stock branch,
// which the screen's combo restores).
bool Restaura_Campo_Cliente(ClientePedido& cliente, const QString& campo, const QString& valor);

} // namespace pellurix
