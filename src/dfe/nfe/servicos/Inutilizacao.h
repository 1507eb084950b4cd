/*
 * Holds both sides of a voiding request: the caller sets the range and justification, runs the
 * service, and reads the outcome from the same object.
 */
#pragma once

#include "dfe/nfe/servicos/WebServiceNFe.h"

#include <QDateTime>

// The voiding of a range of numbers, with its signed request and the proof it stores.
namespace pellurix::dfe::nfe {

class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(TDfxNFe& owner);
    QString nomeClasse() const override { return QStringLiteral("TNFeInutilizacao"); }
    void Clear() override;

    QString CNPJ;
    int Modelo = 55;
    int Serie = 0;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    const QString& Justificativa() const { return m_justificativa; }
    // Stores the text trimmed; an empty one or one under 15 characters goes to GerarException.
    void SetJustificativa(const QString& texto);

    // From here on the fields are results. Clear empties them, except TpAmb, and leaves the
    // request fields above for another run.
    QString ID;
    QString versao;
    TdfxTipoAmbiente TpAmb = TdfxTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    QString Protocolo;
    QString NomeArquivo;
    QString XML_ProcInutNFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override;

private:
    QString m_justificativa;
};

} // namespace pellurix::dfe::nfe
