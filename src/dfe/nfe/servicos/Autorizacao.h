#pragma once

#include "dfe/nfe/mensagens/Recibo.h"
#include "dfe/nfe/mensagens/Situacao.h"
#include "dfe/nfe/servicos/WebServiceNFe.h"

#include <memory>

// Sending a batch of notes for authorisation, the receipt query that completes them with their protocols,
// and the free receipt query.
namespace pellurix::dfe::nfe {

class NotaFiscal;
class TNotasFiscais;

// The protocol of a batch or situation answer into the note: digest check, procNFe fields, nfeProc text
// (authorised or denied only), saved where the configuration says.
struct ProtocoloRecebido {
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic, chNFe, nProt, digVal, xMotivo, xMsg;
    QDateTime dhRecbto;
    int cStat = 0;
    int cMsg = 0;
    QString xml; // the protNFe element
};
void IncorporarProtocolo(TDfxNFe& componente, NotaFiscal& nota, const ProtocoloRecebido& protocolo,
    const QString& versao, const dfe::TGeradorOpcoes& opcoes);
// Rewrites the note under NomeArq when that file exists, and under its default name when that differs.
void SalvarNotaProcessada(TDfxNFe& componente, NotaFiscal& nota);

class TNFeRecepcao : public TNFeWebService {
public:
    TNFeRecepcao(TDfxNFe& owner, TNotasFiscais& notas);
    QString nomeClasse() const override { return QStringLiteral("TNFeRecepcao"); }
    void Clear() override;

    QString Lote;
    bool Sincrono = false;
    bool Zipado = false;
    QString Recibo;
    QString versao;
    TdfxTipoAmbiente TpAmb = TdfxTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    int cUF = 0;
    QString xMotivo;
    QDateTime dhRecbto;
    int TMed = 0;
    QString Protocolo;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override;

private:
    TNotasFiscais& m_notas;
    double m_versaoDF = 4.0;
    TdfxModeloDF m_modelo = TdfxModeloDF::moNFe;
    QString m_chave;
};

// Queries a receipt until the batch leaves "in processing" (105), then completes the notes.
// What the batch return and the free receipt query share: the request by receipt number and the answer's
// header fields.
class TNFeConsultaRecibo : public TNFeWebService {
public:
    using TNFeWebService::TNFeWebService;
    void Clear() override;

    QString Recibo;
    QString versao;
    TdfxTipoAmbiente TpAmb = TdfxTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    int cUF = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
    std::unique_ptr<TRetConsReciDFe> NFeRetorno;

protected:
    void DefinirDadosMsg() override;
    // Reads the answer into NFeRetorno and the header fields above.
    void lerRetornoRecibo();
};

class TNFeRetRecepcao : public TNFeConsultaRecibo {
public:
    TNFeRetRecepcao(TDfxNFe& owner, TNotasFiscais& notas);
    QString nomeClasse() const override { return QStringLiteral("TNFeRetRecepcao"); }
    void Clear() override;
    bool Executar();

    QString Protocolo;
    QString ChaveNFe;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override;

private:
    bool tratamentoFinal();

    TNotasFiscais& m_notas;
};

// One receipt query, no waits and no notes touched.
class TNFeRecibo : public TNFeConsultaRecibo {
public:
    explicit TNFeRecibo(TDfxNFe& owner);
    QString nomeClasse() const override { return QStringLiteral("TNFeRecibo"); }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
};

} // namespace pellurix::dfe::nfe
