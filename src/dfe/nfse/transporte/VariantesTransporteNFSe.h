#pragma once

#include "dfe/nfse/transporte/TransporteHttpNFSe.h"

// The request forms of the NFS-e services: SOAP 1.1 and 1.2 envelopes, the body alone, REST, REST with a
// JSON wrapper and two multipart forms. They differ only in the request text and the HTTP headers.
namespace pellurix::dfe::nfse {

class TDfxNFSeXWebserviceSoap11 : public TDfxNFSeXWebserviceHttp {
public:
    TDfxNFSeXWebserviceSoap11(IComponenteNFSe& componente, const TConfigGeral& geral, const QString& tipoConteudo,
        const QString& metodoHttp, const QString& url, TMetodo metodo);

protected:
    QString MontarEnvelope(const QString& corpo, const QString& acao, const QStringList& namespaces,
        const QString& cabecalhoSoap) override;
};

// The action goes in the content type, not in a header of its own.
class TDfxNFSeXWebserviceSoap12 : public TDfxNFSeXWebserviceHttp {
public:
    TDfxNFSeXWebserviceSoap12(IComponenteNFSe& componente, const TConfigGeral& geral, const QString& tipoConteudo,
        const QString& metodoHttp, const QString& url, TMetodo metodo);

protected:
    QString MontarEnvelope(const QString& corpo, const QString& acao, const QStringList& namespaces,
        const QString& cabecalhoSoap) override;

private:
    QString m_tipoConteudoBase;
};

// The body as it is, with the SOAP action header; the answer is taken whole.
class TDfxNFSeXWebserviceNoSoap : public TDfxNFSeXWebserviceHttp {
public:
    TDfxNFSeXWebserviceNoSoap(IComponenteNFSe& componente, const TConfigGeral& geral, const QString& tipoConteudo,
        const QString& metodoHttp, const QString& url, TMetodo metodo);

protected:
    QString MontarEnvelope(const QString& corpo, const QString& acao, const QStringList& namespaces,
        const QString& cabecalhoSoap) override;
    QString ExtrairCorpo(const QString& resposta) override { return resposta; }
};

class TDfxNFSeXWebserviceRest : public TDfxNFSeXWebserviceNoSoap {
public:
    using TDfxNFSeXWebserviceNoSoap::TDfxNFSeXWebserviceNoSoap;

protected:
    QString MontarEnvelope(const QString& corpo, const QString& acao, const QStringList& namespaces,
        const QString& cabecalhoSoap) override;
};

// {"xml": body, "usuario": user, "senha": password} on one line.
class TDfxNFSeXWebserviceRest2 : public TDfxNFSeXWebserviceNoSoap {
public:
    using TDfxNFSeXWebserviceNoSoap::TDfxNFSeXWebserviceNoSoap;

protected:
    QString MontarEnvelope(const QString& corpo, const QString& acao, const QStringList& namespaces,
        const QString& cabecalhoSoap) override;
};

// Form fields login, senha and the file f1 holding the body.
class TDfxNFSeXWebserviceMulti1 : public TDfxNFSeXWebserviceNoSoap {
public:
    TDfxNFSeXWebserviceMulti1(IComponenteNFSe& componente, const TConfigGeral& geral, const QString& tipoConteudo,
        const QString& metodoHttp, const QString& url, TMetodo metodo);
    const QString& Boundary() const { return m_boundary; }

protected:
    QString MontarEnvelope(const QString& corpo, const QString& acao, const QStringList& namespaces,
        const QString& cabecalhoSoap) override;

private:
    QString m_boundary;
};

// One form part holding the body as a file.
class TDfxNFSeXWebserviceMulti2 : public TDfxNFSeXWebserviceNoSoap {
public:
    TDfxNFSeXWebserviceMulti2(IComponenteNFSe& componente, const TConfigGeral& geral, const QString& tipoConteudo,
        const QString& metodoHttp, const QString& url, TMetodo metodo);
    const QString& Boundary() const { return m_boundary; }

protected:
    QString MontarEnvelope(const QString& corpo, const QString& acao, const QStringList& namespaces,
        const QString& cabecalhoSoap) override;

private:
    QString m_boundary;
};

} // namespace pellurix::dfe::nfse
