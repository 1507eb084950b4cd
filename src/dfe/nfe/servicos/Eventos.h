#pragma once

#include "dfe/nfe/eventos/RetEnvEventoNFe.h"
#include "dfe/nfe/servicos/WebServiceNFe.h"

#include <memory>

// The event batch: each event signed and checked by the schemas, the batch sent, each registered event
// stored with its answer as a procEventoNFe file.
namespace pellurix::dfe::nfe {

class TEventoNFe;

class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(TDfxNFe& owner, TEventoNFe& eventos);
    QString nomeClasse() const override { return QStringLiteral("TNFeEnvEvento"); }
    void Clear() override;

    qint64 idLote = 0;
    int cStat = 0;
    QString xMotivo;
    TdfxTipoAmbiente TpAmb = TdfxTipoAmbiente::taHomologacao;
    QString CNPJ;
    QString IE;
    std::unique_ptr<TRetEventoNFe> EventoRetorno;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override;

private:
    TEventoNFe& m_eventos;
    TSchemaNFe m_schema = TSchemaNFe::schErro;
};

// The schema of an event type's detail; schErro for a type without one.
TSchemaNFe SchemaDoEvento(const QString& tipoEvento);

} // namespace pellurix::dfe::nfe
