#pragma once

#include "dfe/nfe/servicos/WebServiceNFe.h"

#include <QDateTime>

namespace pellurix::dfe::nfe {

// Is the authority's service running (107)?
class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(TDfxNFe& owner);
    QString nomeClasse() const override { return QStringLiteral("TNFeStatusServico"); }
    void Clear() override;

    QString versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    int TMed = 0;
    QDateTime dhRetorno;
    QString xObs;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& e) const override;

private:
    QDateTime corrigirHoraSVRS(const QDateTime& recebido) const;
};

// The host of the RS virtual authority, whose status answers get the clock correction.
inline const QString kHostSVRS = QStringLiteral("svrs.rs.gov.br");

// "DD/MM/YYYY hh:nn:ss", empty for a date-time not informed.
QString DataHoraLog(const QDateTime& momento);

} // namespace pellurix::dfe::nfe
