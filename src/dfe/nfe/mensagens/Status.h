#pragma once

#include "dfe/core/tabelas/Enumerados.h"

#include <QDateTime>
#include <QString>

// The service status request (consStatServ) and its answer.
namespace pellurix::dfe::nfe {

class TConsStatServ {
public:
    TConsStatServ(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg, bool gerarcUF)
        : Versao(versao)
        , Namespace(nameSpace)
        , TagGrupoMsg(tagGrupoMsg)
        , GerarcUF(gerarcUF)
    {
    }
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taHomologacao;
    int cUF = 0;
    QString Versao;
    QString Namespace; // the whole attribute: xmlns="..."
    QString TagGrupoMsg;
    bool GerarcUF = true;

    // One line, no declaration; nothing checked.
    bool GerarXML(QString& xml) const;
};

class TRetConsStatServ {
public:
    QString versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QDateTime dhRecbto;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString verAplic;
    int tMed = 0;
    QDateTime dhRetorno;
    QString xObs;
    QString XML;

    // True once the text parses; false when it does not or the environment is neither 1 nor 2 (a SOAP
    // fault has none).
    bool LerXml();
};

} // namespace pellurix::dfe::nfe
