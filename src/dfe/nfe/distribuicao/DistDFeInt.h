#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/xml/Gerador.h"

#include <QString>

// The request to the national distribution service: documents from the last NSU received, one NSU or one
// access key.
namespace pellurix::dfe::nfe {

class TDistDFeInt {
public:
    TDistDFeInt(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg,
        const QString& tagConsChDFe, const QString& tagchDFe, bool gerarcUFAutor)
        : Versao(versao)
        , Namespace(nameSpace)
        , TagGrupoMsg(tagGrupoMsg)
        , TagConsChDFe(tagConsChDFe)
        , TagchDFe(tagchDFe)
        , GerarcUFAutor(gerarcUFAutor)
    {
    }
    TGerador Gerador;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taHomologacao;
    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chDFe;
    QString Versao;
    QString Namespace;
    QString TagGrupoMsg;
    QString TagConsChDFe;
    QString TagchDFe;
    bool GerarcUFAutor = true;

    // One NSU, else the key, else from the last NSU; true when no alert was recorded.
    bool GerarXML();
};

// An NSU as the service takes it: 15 digits; a text that is no number of 32 bits counts as 0.
QString FormatarNSU(const QString& nsu);

} // namespace pellurix::dfe::nfe
