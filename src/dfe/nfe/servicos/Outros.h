/*
 * Declares four service calls built on TNFeWebService. Public fields carry the parameters and
 * results of a call, and the protected overrides are the steps that TNFeWebService and its base
 * define: address, service and action, message body, then the reading of the answer. A step that a
 * class leaves alone runs as TNFeWebService wrote it. Three of the classes own a parsed answer
 * through a unique_ptr, so their message headers are included here instead of forward declared:
 * the implicit destructors need the complete types.
 */
#pragma once

#include "dfe/nfe/distribuicao/AdmCSCNFCe.h"
#include "dfe/nfe/distribuicao/RetDistDFeInt.h"
#include "dfe/nfe/mensagens/Cadastro.h"
#include "dfe/nfe/servicos/WebServiceNFe.h"

#include <QStringList>
#include <memory>

// The taxpayer registry consultation, the NFC-e security-code administration, the distribution of documents
// of interest, and a free call of a ready message.
namespace pellurix::dfe::nfe {

class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TDfxNFe& owner);
    QString nomeClasse() const override { return QStringLiteral("TNFeConsultaCadastro"); }
    void Clear() override;

    QString UF, IE, CNPJ, CPF;
    QString versao, verAplic, xMotivo;
    int cStat = 0;
    int cUF = 0;
    QDateTime dhCons;
    // Owned by this object: a pointer taken from it is dead once the object goes or the answer is
    // replaced.
    std::unique_ptr<TRetConsCad> RetConsCad;

protected:
    // This and FinalizarServico override the pair in TNFeWebService that saves and restores the
    // SSL type and the header element and sets and resets the component's status. An override must
    // still call the base version to keep that pairing.
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarUFSoap() const override;
    QString GerarMsgLog() const override;

private:
    QString m_corpoSalvo;
};

// DefinirURL is not overridden, so the address, service, action and version come from the services
// table by layout alone.
class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TDfxNFe& owner);
    QString nomeClasse() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
    void Clear() override;

    QString RaizCNPJ;
    TdfxIndOp indOP = TdfxIndOp::ioConsultaCSC;
    int idCsc = 0;
    QString codigoCsc;
    std::unique_ptr<TRetAdmCSCNFCe> retAdmCSCNFCe;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& e) const override;
};

class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TDfxNFe& owner);
    QString nomeClasse() const override { return QStringLiteral("TDistribuicaoDFe"); }
    void Clear() override;

    int cUFAutor = 0;
    QString CNPJCPF, ultNSU, NSU, chNFe;
    std::unique_ptr<TRetDistDFeInt> retDistDFeInt;
    QStringList ListaArqs;
    QString NomeArq;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& e) const override;
};

class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(TDfxNFe& owner);
    QString nomeClasse() const override { return QStringLiteral("TNFeEnvioWebService"); }
    void Clear() override;

    QString XMLEnvio, URLEnvio, SoapActionEnvio, Versao;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    // Replaces the base version, which takes an empty VersaoServico from the services table by
    // layout.
    QString GerarVersaoDadosSoap() override;
    QString GerarMsgErro(const std::exception& e) const override;
};

} // namespace pellurix::dfe::nfe
