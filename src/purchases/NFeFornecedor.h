#pragma once

#include "shared/core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A supplier's NF-e as the purchase import reads it: the file's signature verified, then every value taken by
// name from the element the signature covers, never from text around it.
namespace pellurix::compras {

// Files above this are refused before anything is parsed; the largest authorised NF-e is far smaller.
inline constexpr qint64 kTamanhoMaximoXmlFornecedor = 20 * 1024 * 1024;

struct ItemNFeFornecedor {
    int nItem = 0;
    QString cProd, cEAN, xProd, NCM, CFOP, uCom;
    Decimal qCom, vUnCom, vProd;
    std::optional<Decimal> vFrete; // absent when the item carries no freight tag
    Decimal vDesc, vOutro;
    // ICMS: the rate and value of group ICMS10 when present, else of ICMS00, else 0.
    Decimal pICMS, vICMS;
    Decimal vBCST, pICMSST, vICMSST;
    Decimal pIPI, vIPI;
};

struct DuplicataNFeFornecedor {
    QString nDup;
    QDate dVenc; // invalid when the file gives none or "0000-00-00"
    Decimal vDup;
};

struct EmitenteNFe {
    QString cnpj, cpf; // digits as in the file; one of them is given
    QString xNome, xLgr, xBairro, xMun, cMun, UF, CEP, fone, IE;
    QString CRT;
};

struct TotaisNFe {
    Decimal vBC, vICMS, vBCST, vST, vProd, vFrete, vSeg, vDesc, vIPI, vOutro, vNF;
};

struct NFeFornecedor {
    QString chave; // the 44 digits of infNFe/@Id
    QString nNF, serie, mod, natOp;
    QString modFrete;
    QString infCpl;
    EmitenteNFe emitente;
    TotaisNFe totais;
    QList<ItemNFeFornecedor> itens;
    QList<DuplicataNFeFornecedor> duplicatas;
};

struct LeituraNFeFornecedor {
    std::optional<NFeFornecedor> nfe;
    QString erro; // why the file was refused, for the user
};

// Reads the file's bytes with the size limit; an unreadable file gives the reason in `erro`.
std::optional<QByteArray> Le_Arquivo_XML_Fornecedor(const QString& arquivo, QString& erro);

// The NF-e of the bytes of a supplier's file: its infNFe signature verified (a document holding a second or
// moved copy is refused), then read from the verified element. Refused with a reason: an empty or malformed
// file, a DOCTYPE, another document than an NF-e of model 55, an invoice without items, a value that is not
// a number.
LeituraNFeFornecedor Le_NFe_Fornecedor(const QByteArray& xml);

// An XML decimal ("1234.5678"): point as separator in any locale; empty gives 0, anything else not a number
// gives nothing.
std::optional<Decimal> Decimal_Do_Xml(const QString& texto);

} // namespace pellurix::compras
