#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/core/xml/Leitor.h"
#include "dfe/core/xml/Signature.h"

#include <QDateTime>
#include <QString>

// The voiding of a range of numbers (inutNFe) and its answer (retInutNFe).
namespace pellurix::dfe::nfe {

class TRetInutNFe {
public:
    QString versao;
    QString Id;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    TLeitor Leitor;
    int cStat = 0;
    QString xMotivo;
    QString xJust;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int mod = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QDateTime dhRecbto;
    QString nProt;

    // False without retInutNFe or infInut, or on any error while reading.
    bool LerXml();
};

class TinutNFe {
public:
    TGerador Gerador;
    TLeitor Leitor;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taHomologacao;
    int cUF = 0;
    int ano = 0; // two or four digits; written with two
    QString CNPJ; // the issuer's CNPJ, or a CPF where the state allows it
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString ID; // built by GerarXML: 43 characters
    QString Versao;
    TRetInutNFe RetInutNFe;
    TSignature Signature;

    bool GerarXML();
};

} // namespace pellurix::dfe::nfe
