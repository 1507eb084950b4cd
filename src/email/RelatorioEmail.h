#pragma once

#include <QString>
#include <optional>

// What the report e-mail screen sends. Its opener hands it everything (no state survives the screen):
// either a file with its description and, when the opener words them, subject and body; or the report
// screen that asked (issued NF-e, issued NFC-e, sales turnover) with its exported file and period.
namespace pellurix::email {

struct TelaRelatorioEmail {
    enum class Tipo { NFeEmitidas, NFCeEmitidas, GiroVendas };
    Tipo tipo = Tipo::NFeEmitidas;
    QString arquivo; // the screen's exported file, full path
    QString titulo; // the report's title (sales turnover)
    QString dataIni;
    QString dataFim;
};

struct PedidoEmailRelatorio {
    QString arquivo; // attachment mode when not empty
    QString descricao; // for the default subject and body ("Periodo : ...")
    QString assunto; // the opener's own wording; empty: the default
    QString corpo;
    std::optional<TelaRelatorioEmail> tela; // report-screen mode
};

// The one file, subject and body of the send; nothing when the opening gave no file.
struct MensagemRelatorio {
    QString arquivo;
    QString assunto;
    QString corpo;
};
std::optional<MensagemRelatorio> Monta_Mensagem_Relatorio(const PedidoEmailRelatorio& pedido);

// Sends it through the shown sending window with the account; the success box ("ENVIAR EMAIL") after a
// send that went. True when sent.
bool Envia_Email_Relatorio_Pela_Conta(
    const PedidoEmailRelatorio& pedido, const QString& destinatarios, const QString& conta);

} // namespace pellurix::email
