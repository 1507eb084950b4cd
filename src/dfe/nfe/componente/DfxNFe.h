#pragma once

#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/nfe/configuracao/ConfiguracoesNFe.h"
#include "dfe/nfe/eventos/EnvEventoNFe.h"
#include "dfe/nfe/servicos/Espera.h"
#include "dfe/nfe/servicos/WebServiceNFe.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <functional>
#include <memory>

// The one object through which the system issues, consults, cancels and voids NF-e and NFC-e: it owns the
// configuration, the notes, the event batch and the web services, and knows the NF-e rules (status codes,
// layouts, schemas, the NFC-e QR code and the contingency key).
namespace pellurix::dfe::nfe {

class TNotasFiscais;
class TDfxDFeDANFeReport;
class TWebServices;
class TNFe;

class TDfxNFe : public TDfxDFe {
public:
    // Makes the NFC-e QR-code text (state code, environment, key, recipient id, emission, vNF, vICMS,
    // digest, layout version).
    using GeradorQRCode = std::function<QString(int cUF, TdfxTipoAmbiente tpAmb, const QString& chave,
        const QString& destinatario, const QDateTime& emissao, const Decimal& vNF, const Decimal& vICMS,
        const QString& digestValue, double versao)>;

    TDfxNFe();
    ~TDfxNFe() override;

    // Creates the configuration and the lists; call once after construction.
    void InicializarNFe();

    TConfiguracoesNFe& Configuracoes() const { return static_cast<TConfiguracoesNFe&>(TDfxDFe::Configuracoes()); }
    TNotasFiscais& NotasFiscais() const { return *m_notas; }
    TEventoNFe& EventoNFe() const { return *m_eventos; }
    TDfxDFeDANFeReport* DANFE() const { return m_danfe; }
    void SetDANFE(TDfxDFeDANFeReport* danfe);
    // Links a DANFE the component keeps and frees with itself (null unlinks and frees the one it kept).
    void AssumirDANFE(std::unique_ptr<TDfxDFeDANFeReport> danfe);
    TWebServices& WebServices() const { return *m_webServices; }
    TEsperaNFe& Espera() { return m_espera; }
    // Empty: the component's own routine. Only the printing tests put a fixed text maker here.
    GeradorQRCode QRCode;

    TStatusNFe Status() const { return m_status; }
    void SetStatus(TStatusNFe status);
    std::function<void(TDfxNFe&)> OnStatusChange;

    // Offers "ERRO: " + the text to the log and raises whatever the handler answers: for the checks that
    // must stop an operation (batch size, event count, unknown key).
    [[noreturn]] void Recusar(const QString& mensagem);

    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;
    QString GetNomeModeloDFe() const override;
    QString GetNameSpaceURI() const override { return kNameSpaceNFe; }
    QString NomeServicoToNomeSchema(const QString& servico) const override;

    static bool CstatConfirmada(int cStat);
    static bool CstatProcessado(int cStat);
    static bool CstatCancelada(int cStat);
    static bool EhAutorizacao(TdfxVersaoDF versao, TdfxModeloDF modelo, int cUF);
    QString GerarNomeArqSchema(TLayOut layout, double versao);
    // The schema a note of this version, model and state is validated against.
    QString ArquivoSchemaNota(double versao, TdfxModeloDF modelo, int cUF);
    QString GerarNomeArqSchemaEvento(TSchemaNFe schema, double versao) const;
    using TDfxDFe::LerServicoDeParams;
    using TDfxDFe::LerVersaoDeParams;
    // Address, service and action of the layout for the configured model, state (or contingency
    // section) and environment.
    void LerServicoDeParams(TLayOut layout, double& versao, QString& url, QString& servico, QString& acao);
    QString LerVersaoDeParams(TLayOut layout);
    static TdfxVersaoQrCode GetVersaoQRCode(TdfxVersaoQrCode configurada, TdfxVersaoDF versao);
    QString GetURLConsultaNFCe(int cUF, TdfxTipoAmbiente tpAmb, double versao);
    // Raises when the branch has no CSC: no QR code is made with a stand-in token.
    QString GetURLQRCode(int cUF, TdfxTipoAmbiente tpAmb, const QString& chave, const QString& destinatario,
        const QDateTime& emissao, const Decimal& vNF, const Decimal& vICMS, const QString& digestValue, double versao);
    static QString GerarChaveContingencia(const TNFe& nfe);

    bool Enviar(qint64 lote, bool imprimir = true, bool sincrono = false, bool zipado = false);
    bool EnviarLote(const QString& lote, bool imprimir = true, bool sincrono = false, bool zipado = false);
    bool Consultar(const QString& chave = {}, bool extrairEventos = false);
    bool EnviarEvento(qint64 lote);
    bool DistribuicaoDFe(int cUFAutor, const QString& cnpjCpf, const QString& ultNSU, const QString& nsu,
        const QString& chave = {});
    bool DistribuicaoDFePorChaveNFe(int cUFAutor, const QString& cnpjCpf, const QString& chave);
    void ImprimirEventoPDF();
    QByteArray GravarStreamEvento();
    void EnviarEmailEvento(const QString& para, const QString& assunto, const QStringList& mensagem,
        const QStringList& cc = {}, const QStringList& anexos = {}, const QStringList& replyTo = {});
    void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
        const QStringList& cc = {}, const QStringList& anexos = {}, const QByteArray* documento = nullptr,
        const QString& nomeDocumento = {}, const QStringList& replyTo = {}, const QStringList& bcc = {}) override;

private:
    std::unique_ptr<TNotasFiscais> m_notas;
    std::unique_ptr<TEventoNFe> m_eventos;
    std::unique_ptr<TWebServices> m_webServices;
    TDfxDFeDANFeReport* m_danfe = nullptr;
    std::unique_ptr<TDfxDFeDANFeReport> m_danfeProprio;
    TStatusNFe m_status = TStatusNFe::stIdle;
    TEsperaNFe m_espera;
};

} // namespace pellurix::dfe::nfe
