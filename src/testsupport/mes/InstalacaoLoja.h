#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Day 0 of the month: the demo installation made a shop as its owner would, through the configuration
// screen's core and the registers (company, NFC-e, sender account, bank and account), and the files a
// workstation keeps beside the program (certificate, schemas, CSC, services table of the tax authority).
namespace pellurix::mes {

// The peers the shop is pointed at.
struct PeersLoja {
    QString tabelaServicosNFe; // services table of the tax-authority double
    QString caAutoridades; // the test CA, trusted through the installation's setting
    QString certificadoEmpresa; // the company's certificate (PKCS#12), issued by that CA
    int portaSmtp = 0;
    QString usuarioSmtp;
    QString senhaSmtp;
};

inline constexpr auto kSerieNFCe = "1";
inline constexpr auto kCodigoBanco = "237";
inline constexpr auto kContaBancaria = "4512";
inline constexpr auto kDigitoConta = "7";
// The account as the bank's return file names it ("00", the account in 7 digits, its digit): the register
// holds it so, or the return's credits find no account.
inline constexpr auto kContaDoRetorno = "0000045127";

// The shop's configuration saved through the configuration core, the bank and its account through the
// registers. The failures in Portuguese; empty when the shop is set up.
QStringList instalarLoja(const PeersLoja& peers);

// What the owner types on the configuration screen, by control (a list takes the position of its entry), checked
// and saved through the screen's core. The failures in Portuguese; empty when saved.
QStringList gravarNaConfiguracao(const QList<std::pair<const char*, QString>>& valores);

// The shop's account at a bank, registered as the bank's return file names it (the bank first, when the
// installation does not ship it). The failures in Portuguese; empty when registered.
QStringList cadastrarContaBancaria(const QString& codigoBanco, const QString& nomeBanco, const QString& numeroConta);

// One workstation's own files: the company certificate, the schemas, the CSC of branch 1, the services table
// and trusted authorities; its NFC-e files kept in the month's folder that every workstation shares. The
// failed step; empty when the workstation can issue.
QString prepararEstacaoNFCe(const QString& pastaMes, const PeersLoja& peers);

// The tax authority's services table and the authorities the workstation trusts, as prepararEstacaoNFCe points
// them; again after a connection, which writes the installation's settings file anew. The failure; empty when set.
QString apontarParaAutoridade(const PeersLoja& peers);

// The month's folder standing for the shop's shared NFC-e folder ("NFCe" of the program's folder).
QString pastaNFCeMes(const QString& pastaMes);

// The shop's folder of one kind of fiscal file ("NFCe", "NFe") kept in the month's folder that every workstation
// shares, linked as that folder of this workstation's program folder (the files a folder of its own held moved
// into it first). The failure; empty when shared.
QString compartilharPastaFiscal(const QString& pastaMes, const QString& tipo);

} // namespace pellurix::mes
