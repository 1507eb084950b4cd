#pragma once

#include "dfe/core/tests/ServidorHttpsTeste.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <utility>

// A test double of the municipality's NFS-e web service on the ISSNet 2.04 platform (Brasília), on
// 127.0.0.1 over HTTPS with a server certificate of the test CA and the client's certificate required.
// Every request must be a SOAP 1.1 envelope with "Content-Type: text/xml", the unquoted SOAPAction of its
// operation, the ABRASF header of version 1.00 / data 2.04 and its message; the RPS must follow the
// layout's element table and every message the model's published schema (nfse.xsd), and every signature must
// verify against the test CA. What fails is recorded in erros() and answered with a SOAP fault. It authorises RPS batches (synchronous), answers consultations
// by RPS and link queries, and cancels, remembering what it authorised and cancelled.
namespace pellurix::teste {

class PrefeituraTeste {
public:
    // Certificate and key of the server, the CA the client certificates must come from; the port, or
    // any free one for 0. `municipioCancelamento` is the code a cancellation must name.
    PrefeituraTeste(const QString& certificado, const QString& chave, const QString& ca, int porta = 0,
        const QString& municipioCancelamento = QStringLiteral("5002704"));
    ~PrefeituraTeste();
    PrefeituraTeste(const PrefeituraTeste&) = delete;
    PrefeituraTeste& operator=(const PrefeituraTeste&) = delete;

    QString url() const;
    int porta() const;
    bool escutando() const;
    // A services INI whose Brasília section points both environments here.
    QString servicosIni() const;

    // How the next request is answered, instead of carrying it out.
    enum class Tipo {
        Normal,
        Mensagem, // a message list with `codigo`/`mensagem` (an alert "L000", a refusal "E010" ...)
        AlertaSemLista, // an authorisation answer with one "L000" alert and no ListaNfse
        CancelamentoSemConfirmacao, // DataHora directly in NfseCancelamento
        CancelamentoSemDataHora, // NfseCancelamento without any DataHora
        CancelamentoDeOutraNota, // a confirmation that names NFS-e 999, nothing cancelled
        MensagemVazia, // a message with empty Mensagem and one with text
        ListaSemFilhos, // ListaMensagemRetorno with its own Codigo and Mensagem
        FalhaSoap,
        FalhaSoapVazia, // a Fault whose texts are all empty
        Erro500SemFalha, // HTTP 500 with an answer of the operation that is no fault
        Iso88591, // the normal answer in ISO-8859-1 with an accented alert
        Utf8Invalido, // the same bytes, but declared UTF-8: malformed
        Escapado, // the normal answer escaped as the text of the operation's element
        CorpoVazio, // an empty SOAP Body
        Vazio, // HTTP 200 without content
        Travar, // no answer before the client's time-out
        ProcessarSemResposta, // carried out, but answered with a lost-connection fault
        Truncado, // carried out, but the answer's XML is cut off half-way
        NotaDeOutroRps // an authorisation answer whose only note, NFS-e 777 (CV777), names another RPS; nothing issued
    };
    struct Passo {
        Tipo tipo = Tipo::Normal;
        QString codigo {};
        QString mensagem {};
    };
    void roteirizar(std::deque<Passo> passos);

    QStringList erros() const;
    QStringList tomarErros();
    QStringList chamadas() const; // SOAP operations called, in order
    QList<dfe::teste::PedidoRecebido> pedidos() const; // raw requests as received
    QList<QByteArray> mensagens() const; // the data message of each call (nfseDadosMsg's content)
    // The NFS-e number the double gave the RPS number; empty when not authorised.
    QString nfseDoRps(const QString& numeroRps) const;
    // Every RPS it authorised (cancelled ones too) and the NFS-e number it gave each, in the order authorised.
    QList<std::pair<QString, QString>> rpsAutorizados() const;
    bool cancelada(const QString& numeroNfse) const;

private:
    struct Impl;
    dfe::teste::RespostaTeste atender(const dfe::teste::PedidoRecebido& pedido);

    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<dfe::teste::ServidorHttpsTeste> m_servidor;
};

} // namespace pellurix::teste
