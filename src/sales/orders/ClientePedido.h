#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Client-tab state of the order on screen (client, address, delivery, salesperson, extra fields). The
// client step owns this struct and extends it; the item entry reads only the client code of the document
// (DocumentoPedido::iCodigoClienteTela).
namespace pellurix {

struct ClientePedido {
    // What the save stores of the client tab (VEN_BASIC, VEN_ORCA, the mirror file, the client register).
    int C_CodigoClienteB = 1; // 1: the consumer
    QString C_NomeB;
    QString C_NomeFantasiaB;
    QString C_EnderecoB;
    QString C_NumeroEndeB;
    QString C_CompleEndeB;
    QString C_BairroB;
    QString C_CodigoCidadeB;
    QString C_CidadeB;
    QString C_EstadoB;
    QString C_CepB;
    QString C_Fone1;
    QString C_Fone2;
    QString C_Email1;
    QString C_Email2;
    QString C_CPF_CGC;
    QString C_InscEst;
    QString C_Obs1;
    QString C_Obs2;
    QString C_FoneConsultaB; // the client search text
    QString C_PrazoEntrega;
    QDate C_DataEntrega;
    QString C_Validade;
    QDate C_DataAniv;
    QString cmbPeriodoEntrega;
    bool enderecoEntrega = false; // C_SelecionaEnd_Impressao shows "Entrega"
    int C_CodigoVen = 0;
    QString C_NomeVendedor;
    int C_CodigoEnt = 0;
    QString C_PedidoInformado;
    QStringList camposExtras; // C_EditCampoExtra01 .. 25
};

} // namespace pellurix
