#pragma once

#include "nfse/tela/EnvioTelaNFSe.h"
#include "services/DocumentoOS.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <random>

// The workshop of a day of the month: service orders saved for registered clients, closed in cash, and for each
// the NFS-e of its services recovered from the order on the NFS-e screen's model and sent to the municipality the
// installation points at. Runs on the process's connected database, with the scripted message box answering.
namespace pellurix::mes {

struct OrdemComNFSe {
    int chaveOS = 0;
    QString numeroOS; // "OS01-12"
    int cliente = 0;
    QString cpfCnpj; // the taker of the NFS-e
    Decimal total; // the services of the order, what the NFS-e bills
    int chaveNFSe = 0; // its VEN_BASIC "NFS" (0: not saved)
    int rps = 0;
    int numeroNFSe = 0; // given by the municipality
    QString situacao; // VEN_NFS_T1.STATUS_T1C44: "A" authorised
    Decimal valorISS;
};

struct ResultadoServicos {
    QList<OrdemComNFSe> ordens;
    Decimal total; // sum of the orders' totals
    Decimal iss; // sum of the ISS of the NFS-e
    QStringList falhas; // in Portuguese; empty when every order closed with its NFS-e authorised
};

struct ServicoDaCasa {
    int codigo = 0;
    QString descricao;
    Decimal valor;
};

struct ClienteDaCasa {
    int codigo = 0;
    QString nome;
    QString cpfCnpj;
};

// The registered services with a price (the system's own two are not sold).
QList<ServicoDaCasa> servicosComPreco();
// Clients an NFS-e can name: a CPF or CNPJ and the municipality's code, of the branch's state, not withholding the
// ISS.
QList<ClienteDaCasa> tomadoresCadastrados();

// The NFS-e screen opened as its window opens it (the branch's state, its configuration, a new document) and typed
// for the taker of `cpfCnpj`: the description and the value of the services, the totals recalculated. False when the
// screen refused (it told why).
bool digitarNFSe(nfse::TelaNFSeModelo& tela, const QString& cpfCnpj, const QString& descricao, const Decimal& valor);
// The NFS-e screen's window left out: the send is chosen at once, nothing is shown or printed.
nfse::JanelaEnvioNFSe janelaNFSeSemTela();
// The NFS-e screen opened as its window opens it: the branch's state, its configuration, a new document.
bool abrirNFSe(nfse::TelaNFSeModelo& tela);

// `quantas` service orders of the branch in session on `dia` (the clock already on it): one to three registered
// services at their price for a client with CPF/CNPJ, the seller the lowest employee code.
ResultadoServicos Executa_Servicos_Do_Dia(const QDate& dia, std::mt19937& sorteio, int quantas);

} // namespace pellurix::mes
