#pragma once

#include "dfe/nfe/mensagens/Situacao.h"
#include "dfe/nfe/servicos/WebServiceNFe.h"

// The situation of one access key: completes a loaded note with its authorisation or cancellation, writes
// the document-with-events file and can store the document's events.
namespace pellurix::dfe::nfe {

class TNotasFiscais;

class TNFeConsulta : public TNFeWebService {
public:
    TNFeConsulta(TDfxNFe& owner, TNotasFiscais& notas);
    QString nomeClasse() const override { return QStringLiteral("TNFeConsulta"); }
    void Clear() override;

    const QString& NFeChave() const { return m_chave; }
    void SetNFeChave(const QString& chave);
    bool ExtrairEventos = false;

    QString versao;
    TdfxTipoAmbiente TpAmb = TdfxTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString Protocolo;
    QDateTime DhRecbto;
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;
    QString XML_NFeDFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarUFSoap() const override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override;

private:
    void guardarEventos(QString eventos);

    TNotasFiscais& m_notas;
    QString m_chave;
};

} // namespace pellurix::dfe::nfe
