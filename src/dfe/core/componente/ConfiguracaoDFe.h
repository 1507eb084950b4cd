#pragma once

#include "dfe/core/seguranca/TiposSSL.h"
#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/texto/FusoHorario.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace pellurix {
class ArquivoIni;
}

namespace pellurix::dfe {

class TConfiguracoes;
class TDfxDFe;
class TDFeSSL;

enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum class TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

// A group of settings; it reaches the component's facade through its configuration.
class TGrupoConf {
public:
    explicit TGrupoConf(TConfiguracoes& configuracoes)
        : m_configuracoes(configuracoes)
    {
    }
    virtual ~TGrupoConf() = default;
    TGrupoConf(const TGrupoConf&) = delete;
    TGrupoConf& operator=(const TGrupoConf&) = delete;

    virtual void GravarIni(ArquivoIni& ini) const = 0;
    virtual void LerIni(const ArquivoIni& ini) = 0;

protected:
    TConfiguracoes& configuracoes() const { return m_configuracoes; }
    TDFeSSL* ssl() const;
    // The component's own section; empty means its keys are neither written nor read.
    QString sessao() const;

private:
    TConfiguracoes& m_configuracoes;
};

class TGeralConf : public TGrupoConf {
public:
    using TGrupoConf::TGrupoConf;
    static QString formatoAlertaPadrao();

    TSSLLib SSLLib() const { return m_sslLib; }
    void setSSLLib(TSSLLib lib);
    TSSLCryptLib SSLCryptLib() const { return m_cryptLib; }
    void setSSLCryptLib(TSSLCryptLib lib);
    TSSLHttpLib SSLHttpLib() const { return m_httpLib; }
    void setSSLHttpLib(TSSLHttpLib lib);
    TSSLXmlSignLib SSLXmlSignLib() const { return m_xmlSignLib; }
    void setSSLXmlSignLib(TSSLXmlSignLib lib);

    TdfxTipoEmissao FormaEmissao = TdfxTipoEmissao::teNormal;
    int FormaEmissaoCodigo() const { return int(FormaEmissao) + 1; }
    bool Salvar = true;
    bool ExibirErroSchema = true;
    // Read back as the default template when it names none of the placeholders.
    QString FormatoAlerta() const;
    void setFormatoAlerta(const QString& formato) { m_formatoAlerta = formato; }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    virtual void Assign(const TGeralConf& outra);
    void GravarIni(ArquivoIni& ini) const override;
    void LerIni(const ArquivoIni& ini) override;

private:
    void recalcularSSLLib();

    TSSLLib m_sslLib = TSSLLib::libNone;
    TSSLCryptLib m_cryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib m_httpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib m_xmlSignLib = TSSLXmlSignLib::xsNone;
    bool m_suspenso = false;
    QString m_formatoAlerta = formatoAlertaPadrao();
};

class TWebServicesConf : public TGrupoConf {
public:
    using TGrupoConf::TGrupoConf;

    const QString& UF() const { return m_uf; }
    // An abbreviation that is not one of the 27 states (exactly as written) is ignored.
    void setUF(const QString& uf);
    int UFCodigo() const { return m_ufCodigo; }
    TdfxTipoAmbiente Ambiente = TdfxTipoAmbiente::taHomologacao;
    int AmbienteCodigo() const;
    bool Visualizar = false;
    const QString& ProxyHost() const { return m_proxyHost; }
    void setProxyHost(const QString& valor);
    const QString& ProxyPort() const { return m_proxyPort; }
    void setProxyPort(const QString& valor);
    const QString& ProxyUser() const { return m_proxyUser; }
    void setProxyUser(const QString& valor);
    const QString& ProxyPass() const { return m_proxyPass; }
    void setProxyPass(const QString& valor);
    unsigned AguardarConsultaRet = 0;
    int Tentativas() const { return m_tentativas; }
    void setTentativas(int valor) { m_tentativas = valor <= 0 ? 5 : valor; }
    unsigned IntervaloTentativas() const { return m_intervalo; }
    void setIntervaloTentativas(unsigned valor) { m_intervalo = valor < 1000 ? 1000 : valor; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    QString Params;
    int TimeOut() const { return m_timeOut; }
    void setTimeOut(int valor);
    bool TimeOutPorThread() const { return m_timeOutPorThread; }
    void setTimeOutPorThread(bool valor);
    QString QuebradeLinha = QStringLiteral("|");
    TTimeZoneConf TimeZoneConf;
    TSSLType SSLType() const { return m_sslType; }
    void setSSLType(TSSLType valor);
    QString ResourceName = QStringLiteral("DfxServicos");

    // The services INI text: the external file when it exists and is not empty, else the embedded one.
    void LoadParams();
    virtual void Assign(const TWebServicesConf& outra);
    void GravarIni(ArquivoIni& ini) const override;
    void LerIni(const ArquivoIni& ini) override;

private:
    QString m_uf = QStringLiteral("SP");
    int m_ufCodigo = 35;
    QString m_proxyHost, m_proxyPort, m_proxyUser, m_proxyPass;
    int m_tentativas = 5;
    unsigned m_intervalo = 1000;
    int m_timeOut = 5000;
    bool m_timeOutPorThread = false;
    TSSLType m_sslType = TSSLType::LT_TLSv1_2;
};

// Unlike the facade, the configuration keeps all four certificate sources as they were set.
class TCertificadosConf : public TGrupoConf {
public:
    using TGrupoConf::TGrupoConf;

    const QString& URLPFX() const { return m_urlPFX; }
    void setURLPFX(const QString& valor);
    const QString& ArquivoPFX() const { return m_arquivoPFX; }
    void setArquivoPFX(const QString& valor);
    const QByteArray& DadosPFX() const { return m_dadosPFX; }
    void setDadosPFX(const QByteArray& valor);
    const QString& NumeroSerie() const { return m_numeroSerie; }
    void setNumeroSerie(const QString& valor);
    const QString& Senha() const { return m_senha; }
    void setSenha(const QString& valor);
    // PEM bundle of the ICP-Brasil authorities trusted beside the system's own.
    const QString& ArquivoCAs() const { return m_arquivoCAs; }
    void setArquivoCAs(const QString& valor);
    bool VerificarValidade = true;

    virtual void Assign(const TCertificadosConf& outra);
    void GravarIni(ArquivoIni& ini) const override;
    void LerIni(const ArquivoIni& ini) override;

private:
    QString m_urlPFX, m_arquivoPFX, m_numeroSerie, m_senha, m_arquivoCAs;
    QByteArray m_dadosPFX;
};

struct TDownloadConf {
    QString PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConf : public TGrupoConf {
public:
    using TGrupoConf::TGrupoConf;

    // Trimmed, with a final separator; the default is stored on the first read of an empty value.
    QString PathSalvar() const;
    void setPathSalvar(const QString& valor) { m_pathSalvar = valor; }
    QString PathSchemas() const;
    void setPathSchemas(const QString& valor) { m_pathSchemas = valor; }
    QString IniServicos() const;
    void setIniServicos(const QString& valor) { m_iniServicos = valor; }
    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return m_porMes; }
    void setSepararPorMes(bool valor);
    bool SepararPorDia() const { return m_porDia; }
    void setSepararPorDia(bool valor);
    QList<TTagOrdenacaoPath> OrdenacaoPath;
    TDownloadConf DownloadDFe;

    // The folder of a document, created when missing.
    QString GetPath(const QString& pasta, const QString& literal = {}, const QString& cnpj = {}, const QString& ie = {},
        const QDateTime& data = {}, const QString& modelo = {});
    QString GetPathDownload(
        const QString& nome, const QString& cnpj = {}, const QString& ie = {}, const QDateTime& data = {});

    virtual void Assign(const TArquivosConf& outra);
    void GravarIni(ArquivoIni& ini) const override;
    void LerIni(const ArquivoIni& ini) override;

private:
    mutable QString m_pathSalvar, m_pathSchemas, m_iniServicos;
    bool m_porMes = false;
    bool m_porDia = false;
};

class TRespTecConf : public TGrupoConf {
public:
    using TGrupoConf::TGrupoConf;
    int IdCSRT = 0;
    QString CSRT;

    virtual void Assign(const TRespTecConf& outra);
    void GravarIni(ArquivoIni& ini) const override;
    void LerIni(const ArquivoIni& ini) override;
};

// The settings of a fiscal-document component. Values that the facade uses are passed on to it the
// moment they are set. Secrets go to the INI through the installation's secret store.
class TConfiguracoes {
public:
    // owner may be null (a configuration used alone).
    explicit TConfiguracoes(TDfxDFe* owner);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    // Creates the groups through the factories (a derived configuration gives its own groups), then lets the
    // derived configuration name its section and services table (NomearRecursos).
    void Inicializar();

    TGeralConf& Geral() const { return *m_geral; }
    TWebServicesConf& WebServices() const { return *m_webServices; }
    TCertificadosConf& Certificados() const { return *m_certificados; }
    TArquivosConf& Arquivos() const { return *m_arquivos; }
    TRespTecConf& RespTec() const { return *m_respTec; }
    TDfxDFe* owner() const { return m_owner; }

    QString SessaoIni;
    // Key with which files of older versions scrambled their passwords; read only to take those back.
    QString ChaveCryptINI;

    virtual void Assign(const TConfiguracoes& outra);
    virtual void GravarIni(ArquivoIni& ini) const;
    virtual void LerIni(const ArquivoIni& ini);

protected:
    // Runs once the groups exist and before the component reads any of them: the services file's default
    // name is taken from ResourceName at its first read, so the name must be set here, not later.
    virtual void NomearRecursos() { }
    virtual std::unique_ptr<TGeralConf> CreateGeralConf();
    virtual std::unique_ptr<TWebServicesConf> CreateWebServicesConf();
    virtual std::unique_ptr<TCertificadosConf> CreateCertificadosConf();
    virtual std::unique_ptr<TArquivosConf> CreateArquivosConf();
    virtual std::unique_ptr<TRespTecConf> CreateRespTecConf();

private:
    TDfxDFe* m_owner;
    std::unique_ptr<TGeralConf> m_geral;
    std::unique_ptr<TWebServicesConf> m_webServices;
    std::unique_ptr<TCertificadosConf> m_certificados;
    std::unique_ptr<TArquivosConf> m_arquivos;
    std::unique_ptr<TRespTecConf> m_respTec;
};

// Secrets in the INI: written through the secret store; values of older versions (Base64 of the text
// scrambled with a key) are still read.
QString segredoParaIni(const QString& senha);
QString segredoDoIni(const QString& armazenado, const QString& chaveAntiga);

} // namespace pellurix::dfe
