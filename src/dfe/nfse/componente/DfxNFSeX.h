#pragma once

#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfse/componente/NotasFiscaisNFSe.h"
#include "dfe/nfse/provedor/ComponenteNFSe.h"
#include "dfe/nfse/webservice/WebServicesNFSe.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QIODevice;

// The NFS-e component: configured by the municipality code, it issues, consults and cancels service
// invoices through the municipality's provider, keeps the notes of the operation with their files, and
// prints or mails the DANFS-e through the printer linked to it.
namespace pellurix {
class ArquivoIni;
}

namespace pellurix::dfe::nfse {

class IDfxNFSeXProvider;
class TDfxNFSeXDANFSeBase;
struct TInfCancelamento;

class EDfxNFSeException : public EDfxDFeException {
public:
    using EDfxDFeException::EDfxDFeException;
};

class TDfxNFSeX : public TDfxDFe, public IComponenteNFSe {
public:
    TDfxNFSeX();
    ~TDfxNFSeX() override;

    // The NFS-e settings; the certificate, web-service and folder-rule settings of the base are
    // ConfiguracoesDFe().
    TConfiguracoesNFSe& Configuracoes() override { return m_conf; }
    TConfiguracoes& ConfiguracoesDFe() const { return TDfxDFe::Configuracoes(); }
    TDFeSSL& SSL() override { return TDfxDFe::SSL(); }
    TNotasFiscais& NotasFiscais() override { return m_notas; }
    TNotasFiscaisNFSe& Notas() { return m_notas; }
    TWebServices& WebServices() override { return m_webServices; }
    TWebServices& WebService() { return m_webServices; }

    // Reads the municipality's section of the services parameters and makes its provider; 0 only
    // stores the code. Raises for an unknown municipality or one without a provider.
    void SetCodigoMunicipio(int codigo);
    void SetTabServicosExt(bool externa);
    IDfxNFSeXProvider* Provider() const { return m_provider.get(); }

    int Status() const { return m_status; }
    void SetStatus(int status) override;
    std::function<void(int status)> OnStatusChange;

    TDfxNFSeXDANFSeBase* DANFSE() const { return m_danfse; }
    void SetDANFSE(TDfxNFSeXDANFSeBase* danfse);

    // The batch of the notes, then (with a DANFS-e linked and the flag on) the print of every note the
    // web service returned.
    void Emitir(const QString& numeroLote, TmodoEnvio modo = meAutomatico, bool imprimir = true);
    void ConsultarNFSeporRps(
        const QString& numeroRps, const QString& serie, const QString& tipo, const QString& codigoVerificacao = {});
    void CancelarNFSe(const TInfCancelamento& pedido);
    void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
        const QStringList& cc = {}, const QStringList& anexos = {}, const QByteArray* documento = nullptr,
        const QString& nomeDocumento = {}, const QStringList& replyTo = {}, const QStringList& bcc = {}) override;

    // The note's file identifier: 37 digits (state, YYMM, issuer CNPJ, "56", 15-digit number) with the
    // long name, else number and series. Raises without a note.
    QString GetNumID(const TNFSe* nfse) const;
    QString ChaveNota(const TNFSe& nfse) override { return GetNumID(&nfse); }

    // The folders of the issuer's files, created when missing, without a final separator.
    QString GetPathRPS(const QString& cnpj, const QString& ie, const QDateTime& data = {});
    QString GetPathNFSe(const QString& cnpj, const QString& ie, const QDateTime& data);
    QString GetPathCan(const QString& cnpj, const QString& ie, const QDateTime& data);
    QString GetPathEvento(const QString& cnpj, const QString& ie, const QDateTime& data);
    QString GetPathNFSe(const QString& cnpj, const QString& ie) override { return GetPathNFSe(cnpj, ie, {}); }
    QString GetPathCan(const QString& cnpj, const QString& ie) override { return GetPathCan(cnpj, ie, {}); }
    QString GetPathEvento(const QString& cnpj, const QString& ie) override { return GetPathEvento(cnpj, ie, {}); }

    using TDfxDFe::Gravar;
    void Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta, bool declaracao) override;

    // The NFS-e settings in section "NFSe", after the base groups'. Credentials are never written: a
    // platform that needs them gets them from the program, not from a file.
    void GravarIni(ArquivoIni& ini) const;
    void LerIni(const ArquivoIni& ini);

    QString GetNomeModeloDFe() const override { return QStringLiteral("NFSe"); }
    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

    // Raises "Nenhum provedor selecionado" without a provider.
    IDfxNFSeXProvider& ProvedorObrigatorio() const;

private:
    QString PastaDoTipo(
        const QString& pasta, const QString& literal, const QString& cnpj, const QString& ie, const QDateTime& data);

    TConfiguracoesNFSe m_conf;
    TNotasFiscaisNFSe m_notas;
    TWebServices m_webServices;
    std::shared_ptr<IDfxNFSeXProvider> m_provider;
    TDfxNFSeXDANFSeBase* m_danfse = nullptr; // not owned; unlinks itself when destroyed
    int m_status = stNFSeIdle;
};

// The reason as the platform takes it: line breaks as ";", accents removed, other non-printable
// characters as blanks.
QString LimparMotivoCancelamento(const QString& motivo);

} // namespace pellurix::dfe::nfse
