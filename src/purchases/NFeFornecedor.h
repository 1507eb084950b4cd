#pragma once

#include "shared/core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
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
    QString chave; // the 44 characters of infNFe/@Id (an alphanumeric CNPJ keeps its letters)
    QDateTime dhEmi; // ide/dhEmi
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
    // Read, but something was not checked: the signer's chain, where the installation names no file of the ICP-Brasil
    // authorities. Told to the user with the import.
    QString aviso;
};

// Reads the file's bytes with the size limit; an unreadable file gives the reason in `erro`.
std::optional<QByteArray> Le_Arquivo_XML_Fornecedor(const QString& arquivo, QString& erro);

// The NF-e of the bytes of a supplier's file: its infNFe signature verified (a document holding a second or
// moved copy, or a second NF-e, is refused), its signer checked, then read from the verified element. The signer's
// certificate must carry the emitter's CNPJ (or its root, the first 8 characters) or CPF and have been valid on the
// day of the emission; its chain must lead to the authorities of `arquivoCAs` (the installation's
// FISCAL_ARQUIVO_CAS), a check the reading says it skipped when none is named. Refused with a reason: an empty or
// malformed file, a DOCTYPE, another document than an NF-e of model 55, an invoice without items, a value that is
// not a number, a signer who is not the emitter. A file that carries the authority's protocol (nfeProc/protNFe) is
// refused, saying why, unless that protocol is this note's (its key), authorises it (100, 150) and is signed, the
// signature verified and its signer's chain checked as the note's is.
LeituraNFeFornecedor Le_NFe_Fornecedor(const QByteArray& xml);
LeituraNFeFornecedor Le_NFe_Fornecedor(const QByteArray& xml, const QString& arquivoCAs);

// The reasons a signer does not stand for the note (empty: it does): `documentoSignatario` is the CNPJ or CPF its
// certificate carries, `emitente` the note's.
QString Recusa_Signatario_NFe(const QString& documentoSignatario, const QString& emitente, const QDateTime& validoDesde,
    const QDateTime& validoAte, const QDateTime& emissao);

// An XML decimal ("1234.5678"): point as separator in any locale; empty gives 0, anything else not a number
// gives nothing.
std::optional<Decimal> Decimal_Do_Xml(const QString& texto);

} // namespace pellurix::compras
