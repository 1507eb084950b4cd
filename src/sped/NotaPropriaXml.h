#pragma once

#include "shared/core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What the branch's own NF-e and NFC-e say in their authorised XML: the file takes their values from there, as
// the tax authority holds them, and not from how the emission computed them.
namespace pellurix::sped {

struct ItemNotaPropria {
    QString codigoProduto; // cProd
    QString cfop;
    QString cst; // origin + CST ("060"), or the CSOSN ("102") of the SIMPLES NACIONAL
    Decimal vProd, vDesc, vFrete, vSeg, vOutro;
    Decimal vBC, pICMS, vICMS;
    Decimal vBCST, vICMSST, vFCPST;
    Decimal vIPI, vII, vIPIDevol;
};

struct NotaPropria {
    QString chave;
    QString modelo; // "55" or "65"
    QString serie;
    QString numero;
    QDate emissao;
    QString tipo; // tpNF: "0" entry, "1" exit
    QString modalidadeFrete; // modFrete
    QString ambienteProtocolo; // tpAmb of the protocol
    QString statusProtocolo; // cStat of the protocol
    // ICMSTot
    Decimal vProd, vDesc, vFrete, vSeg, vOutro, vNF, vPIS, vCOFINS;
    QList<ItemNotaPropria> itens;

    // Its protocol authorises it (100, or 150 out of time) in production.
    bool autorizadaEmProducao() const;
};

// The note of an XML text (a processed note "nfeProc" or the signed "NFe" with its protocol beside it);
// nothing when the text is no NF-e.
std::optional<NotaPropria> Le_Nota_Propria(const QByteArray& xml);
// The same from a file in the system's path form; nothing when it cannot be read.
std::optional<NotaPropria> Le_Nota_Propria_Arquivo(const QString& caminho);

} // namespace pellurix::sped
