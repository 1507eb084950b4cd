#pragma once

#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/tabelas/EventosDFe.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

// The NF-e settings of the component: model, layout version, the NFC-e security code, the folders of notes,
// voidings and events, and the services table by the name "DfxNFeServicos".
namespace pellurix::dfe::nfe {

class TGeralConfNFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;

    TdfxModeloDF ModeloDF() const { return m_modelo; }
    void SetModeloDF(TdfxModeloDF modelo) { m_modelo = modelo; }
    int ModeloDFCodigo() const { return m_modelo == TdfxModeloDF::moNFCe ? 65 : 55; }
    TdfxVersaoDF VersaoDF = TdfxVersaoDF::ve400;
    bool AtualizarXMLCancelado = false;
    const QString& IdCSC() const { return m_idCSC; }
    // The number in six digits; "000000" for a text that is none.
    void SetIdCSC(const QString& valor);
    // A secret: kept trimmed, written to the INI only through the secret store.
    const QString& CSC() const { return m_csc; }
    void SetCSC(const QString& valor);
    TdfxVersaoQrCode VersaoQRCode = TdfxVersaoQrCode::veqr200;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;

    void GravarIni(ArquivoIni& ini) const override;
    void LerIni(const ArquivoIni& ini) override;

private:
    TdfxModeloDF m_modelo = TdfxModeloDF::moNFe;
    QString m_idCSC;
    QString m_csc;
};

class TArquivosConfNFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe;
    QString PathInu;
    QString PathEvento;
    QString PathArquivoMunicipios;

    // The folder of a note: PathNFe split as the base's rules say, the model's name as literal and
    // model folder ("NFe" for 55, "NFCe" for 65, the component's for 0).
    QString GetPathNFe(const QDateTime& data, const QString& cnpj, const QString& ie, int modelo);
    QString GetPathInu(const QString& cnpj, const QString& ie);
    // With AdicionarLiteral, one more folder named after the event ("CCe", "Cancelamento").
    QString GetPathEvento(TdfxTpEvento tipo, const QString& cnpj, const QString& ie, const QDateTime& data);

    void GravarIni(ArquivoIni& ini) const override;
    void LerIni(const ArquivoIni& ini) override;
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TDfxDFe* owner);

    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }

protected:
    // The section "NFe" and the services table "DfxNFeServicos" (also the default file's name).
    void NomearRecursos() override;
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};

// The name of the services table, as resource and as the file beside the program that replaces it.
inline const QString kServicosNFe = QStringLiteral("DfxNFeServicos");

} // namespace pellurix::dfe::nfe
