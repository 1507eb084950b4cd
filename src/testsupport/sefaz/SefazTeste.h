#pragma once

#include "dfe/core/tests/ServidorHttpsTeste.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// A test double of the tax authority's NF-e and NFC-e web services, on 127.0.0.1 over HTTPS with a server
// certificate of the test CA and the client's certificate required. Every request must be a SOAP 1.2
// envelope with the service's namespace and action, its message (unpacked when zipped) valid against the
// official schemas of both series and its signatures verified; what fails is recorded in erros() and
// answered with a SOAP fault. The authority's published validation rules are applied to the notes, batches,
// events and voidings it receives (testsupport/sefaz/regras), each refusal with its code and text. The answers
// follow a script and what was authorised is remembered, so a consultation or a duplicate agrees with the
// authorisation.
namespace pellurix::teste {

class SefazTeste {
public:
    // Certificate and key of the server, the CA the client certificates must come from, and the folder
    // holding the schema series (PL_009_V4, PL_010); the port, or any free one for 0 (a double started again on
    // the port of its services table is found where the table says).
    SefazTeste(const QString& certificado, const QString& chave, const QString& ca, const QString& pastaEsquemas,
        int porta = 0);
    ~SefazTeste();
    SefazTeste(const SefazTeste&) = delete;
    SefazTeste& operator=(const SefazTeste&) = delete;

    // The address of a service ("NFeAutorizacao4" ...), all on the same port.
    QString url(const QString& servico) const;
    int porta() const;
    // False when the port asked for could not be taken.
    bool escutando() const;
    // A services table for the state and environment ("SP", "H") of both models, with the national environment and
    // the NF-e's two virtual contingency authorities, pointing every service here.
    QByteArray tabelaServicos(
        const QString& uf = QStringLiteral("SP"), const QString& ambiente = QStringLiteral("H")) const;

    // ProcessarSemResponder: the request is carried out (a note authorised) and the connection closed unanswered.
    // FalhaSoap: a SOAP fault about the request's action, as an overloaded service answers.
    enum class Falha { Nenhuma, Recusar, Travar, Erro500, Vazio, ProcessarSemResponder, FalhaSoap };
    struct Roteiro {
        // Per note authorised, in order; empty: 100. A duplicity (204) names a key the authority holds: scripted,
        // the key is held from then on as authorised by an earlier send whose answer never arrived.
        std::deque<int> cStatNotas;
        // Per batch sent: an answer about the request itself (656, 999 ...) in place of processing it; the notes
        // of that batch stay unknown.
        std::deque<int> cStatLotes;
        QString xMotivoNotas; // the reason of a scripted status other than the usual text
        std::deque<int> cStatRecibos; // per receipt query before the final 104 (105 ...)
        std::deque<int> cStatEventos; // per event; empty: 135
        int cStatInutilizacao = 102;
        // Consultation answers (cStat, xMotivo) given before what the double remembers of the key.
        std::deque<std::pair<int, QString>> consultas;
        int tpAmbResposta = 0; // 0: the request's
        QString digValResposta; // a digest other than the note's
        bool eventosInvertidos = false;
        QString idRespostaEvento; // an Id of the event answers other than the usual
        Falha falha = Falha::Nenhuma;
        // How many requests the failure hits before the double answers again (0: every one). Recusar refuses
        // connections until the next script whatever this says.
        int vezesFalha = 0;
        int atrasoTravarMs = 3000;
        // Documents of the distribution answer: (schema, document text), packed by the double.
        QList<std::pair<QString, QByteArray>> documentosDistribuicao;
        // A refusal of the distribution request (217, 593, 640 ...) with its reason, in place of the documents.
        int cStatDistribuicao = 0;
        QString xMotivoDistribuicao;
    };
    void roteirizar(const Roteiro& roteiro);
    // Requests the double found faulty; empty when all were sound.
    QStringList erros() const;
    // The same, forgetting them (for a test that sends a faulty request on purpose).
    QStringList tomarErros();
    // The services called, in order; those of another authority than the state's own prefixed with it ("AN:",
    // "SVC-AN:", "SVC-RS:").
    QStringList chamadas() const;
    // The messages of those calls (the body element's content) as received, in order.
    QList<QByteArray> mensagens() const;
    // Checks of schema and signature; off only where the cost of the double itself is measured.
    void setVerificar(bool verificar) { m_verificar = verificar; }
    // The authorisation status the double holds for a key (0: unknown).
    int situacao(const QString& chave) const;
    // Every key the double holds, with its status.
    QMap<QString, int> situacoes() const;
    // The double's clock, against which the dates of what it receives are checked: by default the program's
    // clock of this process (a test that moves it moves the authority's time with it).
    void definirRelogio(std::function<QDateTime()> relogio);
    // A company's CSC as the authority issued it, which the hash of an NFC-e's QR code is checked with. The double
    // starts knowing the test CSC below.
    void definirCSC(int identificador, const QString& csc);
    static constexpr const char* kIdCSCTeste = "000001";
    static constexpr const char* kCSCTeste = "0123456789ABCDEF0123456789ABCDEF";
    // Whether that number of that issuer, model and series was voided here.
    bool inutilizado(const QString& cnpj, int modelo, int serie, int numero) const;
    // Every number voided here, as "<CNPJ>|<model>|<series>|<number>" ("11222333000181|65|1|7").
    QSet<QString> inutilizados() const;

private:
    struct Impl;
    dfe::teste::RespostaTeste atender(const dfe::teste::PedidoRecebido& pedido);

    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<dfe::teste::ServidorHttpsTeste> m_servidor;
    bool m_verificar = true;
};

} // namespace pellurix::teste
