/*
 * Holds the messages of asynchronous batch sending: the request by receipt, its answer with the
 * protocols, and the first answer that gives the receipt. Each reader owns its Leitor, whose
 * Arquivo must hold the answer before LerXml, and the request leaves its text in its Gerador.
 */
#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/core/xml/Leitor.h"
#include "dfe/nfe/modelo/ListaDfx.h"

#include <QDateTime>
#include <QString>

// The result of a batch by its receipt (consReciNFe / retConsReciNFe) and the immediate answer to a batch
// (retEnviNFe).
namespace pellurix::dfe::nfe {

class TConsReciDFe {
public:
    TConsReciDFe(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg)
        : Versao(versao)
        , Namespace(nameSpace)
        , TagGrupoMsg(tagGrupoMsg)
    {
    }
    TGerador Gerador;
    // The request starts in the test environment, so production has to be set explicitly.
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taHomologacao;
    QString nRec;
    QString Versao;
    QString Namespace;
    QString TagGrupoMsg;

    bool GerarXML();
};

struct TProtDFeCollectionItem {
    QString Id;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    QString chDFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    // The text of the whole protocol group, kept beside the fields read from it.
    QString XMLprotDFe;
    int cMsg = 0;
    QString xMsg;
};
using TProtDFeCollection = TDfxObjectList<TProtDFeCollectionItem>;

class TRetConsReciDFe {
public:
    // The tag must match the one used in the request, or LerXml does not find the root and returns
    // false.
    explicit TRetConsReciDFe(const QString& tagGrupoMsg)
        : TagGrupoMsg(tagGrupoMsg)
    {
    }
    TLeitor Leitor;
    QString versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    QString nRec;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    int cMsg = 0;
    QString xMsg;
    TProtDFeCollection ProtDFe; // added to on every read
    QString TagGrupoMsg;

    bool LerXml();
};

// The receipt of an accepted batch, filled by TretEnvNFe::LerXml.
struct TInfREC {
    QString nRec;
    QDateTime dhRecbto;
    int tMed = 0;
};

class TretEnvNFe {
public:
    QString versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    int cStat = 0;
    TLeitor Leitor;
    int cUF = 0;
    QString verAplic;
    QString xMotivo;
    TInfREC infRec;

    bool LerXml();
};

} // namespace pellurix::dfe::nfe
