#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// What the order screen shows about the NFC-e service: the branch's emission mode (normal or offline
// contingency), the queue of NFC-e issued offline that still wait to be sent with the legal deadline of
// the first one, and the answer of the tax authority's status service (a traffic light).
namespace pellurix {

// The mode labels of "Forma de Emissão".
struct ModoEmissaoNFCe {
    bool contingencia = false;
    QString texto1; // "Contingência" / "Normal"
    QString texto2; // "OFF-LINE" / "On-Line"
    QString proximaVerificacao; // empty in normal mode
};
// From NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA of the logged branch ("9" or "10": offline).
ModoEmissaoNFCe Modo_Emissao_NFCe(const QDateTime& agora);

// The contingency queue panel.
struct FilaContingenciaNFCe {
    int quantidade = 0;
    QString envio; // "Consta 1 NFCe ..." / "Constam n NFCe(s) ..."
    QString prazo; // deadline of the first pending NFC-e
};
// Empty when the queue is not kept (NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA not "S") or cannot
// be read (the panel then keeps its texts); a queue of 0 hides the panel.
std::optional<FilaContingenciaNFCe> Fila_Contingencia_NFCe(const QDateTime& agora);
// The deadline text of an NFC-e issued offline at `emissao` (24 hours to send it), seen at `agora`.
QString Prazo_Contingencia_NFCe(const QDateTime& emissao, const QDateTime& agora);

// Answers of the status service: 1 answered, 2 certificate problem, 3 any other failure.
enum StatusServicoNFCe { StatusAtivo = 1, StatusCertificado = 2, StatusFalha = 3 };
// The status service of the NFC-e subsystem, in two steps: on the screen's thread it reads what it needs (the
// branch's settings) and answers the call that runs on a worker, which touches no database connection.
// Installed at start; without one the answer is a failure.
using TarefaStatusServico = std::function<int()>;
void definirTestaStatusServico(std::function<TarefaStatusServico(const QString& cnpj)> preparar);
TarefaStatusServico Prepara_Status_Servico_NFCe(const QString& cnpj);
// Both steps on the caller's thread.
int Testa_Status_Servico_NFCe(const QString& cnpj);
// The text shown for a failure of the status call whose message names the certificate data ("DADOSPFX");
// empty for other failures.
QString Mensagem_Falha_Status(const QString& erro);

} // namespace pellurix
