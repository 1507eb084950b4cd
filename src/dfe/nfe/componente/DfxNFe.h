#pragma once

#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/nfe/configuracao/ConfiguracoesNFe.h"
#include "dfe/nfe/eventos/EnvEventoNFe.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <functional>
#include <memory>

// The NF-e component as far as the notes list, the messages and the services table need it: its
// configuration, notes, events, schema names and NFC-e addresses. The web services come with it later.
namespace pellurix::dfe::nfe {

class TNotasFiscais;
class TDfxDFeDANFeReport;

class TDfxNFe : public TDfxDFe {
public:
    // The NFC-e QR-code text (state code, environment, key, recipient id, emission, vNF, vICMS, digest,
    // layout version), which the component's QR routine gives.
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
    GeradorQRCode QRCode;

    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;
    QString GetNomeModeloDFe() const override;
    QString GetNameSpaceURI() const override { return kNameSpaceNFe; }
    QString NomeServicoToNomeSchema(const QString& servico) const override;

    static bool CstatConfirmada(int cStat);
    static bool CstatProcessado(int cStat);
    static bool CstatCancelada(int cStat);
    static bool EhAutorizacao(TdfxVersaoDF versao, TdfxModeloDF modelo, int cUF);
    QString GerarNomeArqSchema(TLayOut layout, double versao);
    static TdfxVersaoQrCode GetVersaoQRCode(TdfxVersaoQrCode configurada, TdfxVersaoDF versao);
    QString GetURLConsultaNFCe(int cUF, TdfxTipoAmbiente tpAmb, double versao);
    QString GetURLQRCode(int cUF, TdfxTipoAmbiente tpAmb, const QString& chave, const QString& destinatario,
        const QDateTime& emissao, const Decimal& vNF, const Decimal& vICMS, const QString& digestValue,
        double versao) const;

private:
    std::unique_ptr<TNotasFiscais> m_notas;
    std::unique_ptr<TEventoNFe> m_eventos;
    TDfxDFeDANFeReport* m_danfe = nullptr;
};

} // namespace pellurix::dfe::nfe
