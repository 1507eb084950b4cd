/*
 * Declares the base class for fiscal-document components and the mail interface it sends through.
 * A derived class supplies its configuration, namespace and schema names through virtual methods,
 * while the base keeps the loaded service table and the schema list between calls. Callers
 * construct the object, run Inicializar(), and then use the accessors and lookups.
 */
#pragma once

#include "dfe/core/componente/IniMemoria.h"
#include "dfe/core/tabelas/Enumerados.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pellurix::dfe {

class TConfiguracoes;
class TDFeSSL;

// The mail component a fiscal-document component sends its documents with (not owned).
class TDfxMail {
public:
    // Virtual so that an implementation can be deleted through this interface.
    virtual ~TDfxMail() = default;
    virtual void Clear() = 0;
    virtual void AddAddress(const QString& endereco) = 0;
    virtual void AddCC(const QString& endereco) = 0;
    virtual void AddBCC(const QString& endereco) = 0;
    virtual void AddReplyTo(const QString& endereco) = 0;
    virtual void setSubject(const QString& assunto) = 0;
    // EnviarEmail passes the lines as given, plus the same text joined with line breaks and
    // without tags.
    virtual void setBody(const QStringList& linhas, const QString& textoAlternativo) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(const QByteArray& dados, const QString& nome) = 0;
    virtual void AddAttachmentFile(const QString& arquivo) = 0;
    virtual void Send() = 0;
};

// Base of the fiscal-document components: owns the configuration, the security facade and the table
// of web-service addresses; finds schemas; saves files; turns errors into log lines and exceptions.
// Two-phase: construct, then Inicializar() (the factories are virtual).
class TDfxDFe {
public:
    using EventoGerarLog = std::function<void(const QString& linha, bool& tratado)>;
    using EventoTransmit = std::function<void(const QByteArray& dados, const QString& url, const QString& soapAction,
        const QString& mimeType, QByteArray& resposta, int& httpResultCode, int& internalErrorCode)>;
    using EventoTransmitError = std::function<void(int httpError, int internalError, const QString& url,
        const QByteArray& dadosEnviados, const QString& soapAction, bool& retentar, bool& tratado)>;

    TDfxDFe();
    virtual ~TDfxDFe();
    // Not copyable: the configuration keeps a pointer back to its component, which a copy would
    // leave aimed at the original.
    TDfxDFe(const TDfxDFe&) = delete;
    TDfxDFe& operator=(const TDfxDFe&) = delete;

    void Inicializar();

    // Both references are valid only after Inicializar(), which creates the objects behind them.
    TConfiguracoes& Configuracoes() const { return *m_configuracoes; }
    TDFeSSL& SSL() const { return *m_ssl; }

    // Set by the user of the component and never deleted here; while it is null, EnviarEmail
    // throws.
    TDfxMail* MAIL = nullptr;
    // Setting tratado to true for an error line keeps GerarException from throwing.
    EventoGerarLog OnGerarLog;
    EventoTransmit OnTransmit;
    EventoTransmitError OnTransmitError;

    virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();
    void LerParamsIniServicos(bool apenasUmaVez = true);
    virtual QString NomeServicoToNomeSchema(const QString& servico) const;
    virtual QString VersaoArquivoSchema(const QString& arquivo) const;
    // Override this together with StrToVersaoDF: one writes the versions in keys and file names,
    // the other reads them back.
    virtual QString VersaoDFToStr(double versao) const;
    virtual double StrToVersaoDF(const QString& texto) const;
    // versao is in/out: the highest version accepted going in, the version of the file found
    // coming out.
    virtual QString LocalizarSchema(const QString& nomeBase, double& versao);
    virtual QString GetNomeModeloDFe() const { return {}; }
    virtual QString GetNameSpaceURI() const { return {}; }
    virtual void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
        const QStringList& cc = {}, const QStringList& anexos = {}, const QByteArray* documento = nullptr,
        const QString& nomeDocumento = {}, const QStringList& replyTo = {}, const QStringList& bcc = {});
    virtual double LerVersaoDeParams(
        const QString& modelo, const QString& uf, TdfxTipoAmbiente ambiente, const QString& servico, double versaoBase);
    virtual QString LerURLDeParams(
        const QString& modelo, const QString& uf, TdfxTipoAmbiente ambiente, const QString& servico, double versaoBase);

    // versao may come back lower than requested; url, wsdl and soapAction come from the section
    // where the search ended.
    void LerServicoDeParams(const QString& modelo, const QString& uf, TdfxTipoAmbiente ambiente, const QString& servico,
        double& versao, QString& url, QString* wsdl = nullptr, QString* soapAction = nullptr);
    bool Gravar(const QString& nomeArquivo, const QByteArray& conteudo, const QString& pasta = {}, bool utf8 = false);
    bool FazerLog(const QString& linha);
    void GerarException(const QString& mensagem, const std::exception* excecao = nullptr);

private:
    QString LerServicoSessao(const QString& secao, const QString& servico, double& versao);

    std::unique_ptr<TConfiguracoes> m_configuracoes;
    std::unique_ptr<TDFeSSL> m_ssl;
    TIniMemoria m_servicos;
    // Set after the first load, so later lookups reuse m_servicos even if Params has changed.
    bool m_servicosLidos = false;
    QStringList m_schemas;
    // The folder m_schemas was read from; a different configured folder discards the list.
    QString m_pastaSchemas;
    bool m_schemasListados = false; // m_schemas read from the folder by this component, not the kept listing
    QString m_separadorVersao = QStringLiteral("_v");
};

} // namespace pellurix::dfe
