#pragma once

#include <QString>
#include <functional>

// The one-page receipt of a cancelled NFC-e: what it shows, and the screen that prints, previews or e-mails
// it (the windows library registers it at start; without it nothing is printed).
namespace pellurix {

struct ComprovanteCancelamentoNFCe {
    QString chave;
    QString status;
    QString sequencia;
    QString tipoEvento;
    QString ambiente; // "Homologação" or "Produção"
    QString valorTotal;
    QString cpfCnpjCliente;
    QString nomeCliente;
    QString numero;
    QString cnpjEmpresa;
    QString nomeEmpresa;
    QString motivo;
    QString dataHora; // dd/mm/yyyy hh:mm:ss
    QString urlNFC;
};

using ImpressaoComprovanteCancelamento = std::function<void(const ComprovanteCancelamentoNFCe&)>;
void definirImpressaoComprovanteCancelamento(ImpressaoComprovanteCancelamento impressao);

// Prints the cancellation receipt of the NFC-e whose XML is folder + file (else found in any branch's
// NFC-e folder by its key): number, issuer, recipient and total from the note, the event's data as given
// (all four empty: the registered cancellation of the note, environment from the branch's setting). True when
// the receipt was handed to the screen; false on any failure.
bool Imprime_Comprovante_Cancelamento_NFCe(const QString& ambiente, const QString& motivo, const QString& tipoEvento,
    const QString& sequencia, const QString& pasta, const QString& arquivo, const QString& chave,
    const QString& status);

// The receipt's fields read from the note's XML text and the event's data.
ComprovanteCancelamentoNFCe Dados_Comprovante_Cancelamento(const QString& xml, QString ambiente, QString motivo,
    QString tipoEvento, QString sequencia, const QString& chave, const QString& status);

} // namespace pellurix
