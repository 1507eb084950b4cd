#pragma once

#include "dfe/nfe/modelo/ListaDfx.h"

#include <QDateTime>
#include <QString>

// The taxpayer registry consultation (ConsCad) and its answer.
namespace pellurix::dfe::nfe {

class TConsCad {
public:
    QString UF, IE, CNPJ, CPF, Versao;

    // The request by IE, else CNPJ, else CPF; values escaped for XML.
    bool GerarXML(QString& xml) const;
};

struct TInfCadCollectionItem {
    QString IE, CNPJ, CPF, UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    QString xNome, xFant, xRegApur;
    int CNAE = 0;
    QDateTime dIniAtiv, dUltSit, dBaixa;
    QString IEUnica, IEAtual;
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
};
using TInfCadCollection = TDfxObjectList<TInfCadCollectionItem>;

class TRetConsCad {
public:
    QString versao, verAplic;
    int cStat = 0;
    QString xMotivo, UF, IE, CNPJ, CPF;
    QDateTime dhCons;
    int cUF = 0;
    TInfCadCollection InfCad;
    QString XML;

    // True once the text parses.
    bool LerXml();
};

} // namespace pellurix::dfe::nfe
