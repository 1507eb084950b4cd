#pragma once

#include "config/ConfigNFE_DFX.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/mes/InstalacaoLoja.h"

#include <QDate>
#include <QString>
#include <memory>

// A sales workstation of the month: a process of its own told by a file what day to sell, set up as the shop's
// other workstations (the shop's installation key, its NFC-e files, the emission with its contingency).
namespace pellurix::mes {

// What a workstation process is told to do, in the file beside its result.
struct OrdemEstacao {
    QString pastaMes;
    PeersLoja peers;
    QDate dia;
    unsigned semente = 0;
    int inicioMinuto = 0;
    QString chaveDaLoja; // the installation's key file, which decrypts the shop's stored secrets
};
void escreverOrdem(const QString& saida, const OrdemEstacao& ordem);
OrdemEstacao lerOrdem(const QString& saida);

// The installation's key and check value taken before this process makes a key of its own; the failure.
QString adotarChaveDaLoja(const QString& chaveDaLoja);

// The NFC-e emission as the program installs it, with the contingency; the pause between attempts short (the
// double answers again at once) and each DANFC-e counted instead of printed.
// `retratoNFe` makes the NF-e's DANFE (its report lives with the windows: the test program gives it); the
// NFC-e's roll is counted, not printed. Without it, every layout is the counted roll.
void instalarEmissaoDaEstacao(const FabricaDANFE& retratoNFe = {});
int impressoesDaEstacao();

// The clerk who goes on: every question answered yes, every other box OK; the boxes stay recorded.
std::unique_ptr<MensagensRoteirizadas> mensagensDoBalconista();

} // namespace pellurix::mes
