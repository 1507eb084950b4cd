#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/xml/Signature.h"
#include "dfe/nfe/modelo/DecimalFixo.h"
#include "dfe/nfe/modelo/FechamentoNFe.h"
#include "dfe/nfe/modelo/ItemNFe.h"
#include "dfe/nfe/modelo/ListaDfx.h"
#include "dfe/nfe/protocolo/ProcNFe.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// One NF-e (model 55) or NFC-e (model 65) of layout 4.00 in memory: one class per XML group, one field per
// element. The model checks and computes nothing; the writer fills in the access key (infNFe.ID, cNF,
// cDV) and "SEM GTIN". A date-time that is not valid is "not informed".
namespace pellurix::dfe::nfe {

struct TInfNFe {
    QString ID; // "NFe" + the 44-digit access key
    double Versao = 0; // 0: not informed

    // The stored version, 2.00 when not informed.
    double GetVersao() const { return Versao > 0 ? Versao : 2; }
    // versao="4.00"
    QString GetVersaoStr() const;
};

struct TRefNF {
    int cUF = 0;
    QString AAMM;
    QString CNPJ;
    int mod = 0;
    int serie = 0;
    int nNF = 0;
};

struct TRefNFP {
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString mod;
    int serie = 0;
    int nNF = 0;
};

struct TRefECF {
    TdfxModRefECF mod = TdfxModRefECF::ecfVazio;
    QString nECF;
    QString nCOO;
};

struct TNFrefCollectionItem {
    QString refNFe;
    QString refNFeSig;
    QString refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;
};
using TNFrefCollection = TDfxObjectList<TNFrefCollectionItem>;

struct TIde {
    int cUF = 0;
    int cNF = 0;
    QString natOp;
    TdfxIndPag indPag = TdfxIndPag::ipVista;
    int mod = 0;
    int serie = 0;
    int nNF = 0;
    QDateTime dEmi;
    QDateTime dSaiEnt;
    QDateTime hSaiEnt; // before 3.10
    TdfxTpNF tpNF = TdfxTpNF::tnEntrada;
    TdfxIdDest idDest = TdfxIdDest::doInterna;
    int cMunFG = 0;
    TNFrefCollection NFref;
    TdfxTipoImpressao tpImp = TdfxTipoImpressao::tiSemGeracao;
    TdfxTipoEmissao tpEmis = TdfxTipoEmissao::teNormal;
    int cDV = 0;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    TdfxFinalidadeNFe finNFe = TdfxFinalidadeNFe::fnNormal;
    TdfxIndFinal indFinal = TdfxIndFinal::cfNao;
    TdfxIndPres indPres = TdfxIndPres::pcNao;
    TdfxIndIntermed indIntermed = TdfxIndIntermed::iiSemOperacao;
    TdfxProcEmi procEmi = TdfxProcEmi::peAplicativoContribuinte;
    QString verProc;
    QDateTime dhCont;
    QString xJust;
};

// The address of the issuer and of the recipient; Brazil unless said otherwise.
struct TEndereco {
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun, UF;
    int CEP = 0;
    int cPais = 1058;
    QString xPais = QStringLiteral("BRASIL");
    QString fone;
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

struct TEmit {
    QString CNPJCPF; // CNPJ or CPF by its length
    QString xNome, xFant;
    TenderEmit EnderEmit;
    QString IE, IEST, IM, CNAE;
    TdfxCRT CRT = TdfxCRT::crtRegimeNormal;
};

struct TAvulsa {
    QString CNPJ, xOrgao, matr, xAgente, fone, UF, nDAR;
    QDate dEmi;
    TDec4 vDAR;
    QString repEmi;
    QDate dPag;
};

struct TDest {
    QString CNPJCPF;
    QString idEstrangeiro;
    QString xNome;
    TenderDest EnderDest;
    TdfxIndIEDest indIEDest = TdfxIndIEDest::inContribuinte;
    QString IE, ISUF, IM, email;
};

// A place of pickup or delivery (no defaults: cPais starts at 0).
struct TLocal {
    QString CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun, UF;
    int CEP = 0;
    int cPais = 0;
    QString xPais, fone, email, IE;
};
using TRetirada = TLocal;
using TEntrega = TLocal;

struct TautXMLCollectionItem {
    QString CNPJCPF;
};
using TautXMLCollection = TDfxObjectList<TautXMLCollectionItem>;

struct TinfNFeSupl {
    QString qrCode;
    QString urlChave;
};

class TNFe {
public:
    TNFe() = default;
    TNFe(const TNFe&) = delete;
    TNFe& operator=(const TNFe&) = delete;

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TSignature signature;
    TProcNFe procNFe;
    TautXMLCollection autXML;
    TinfNFeSupl infNFeSupl;
    TinfRespTec infRespTec;
};

} // namespace pellurix::dfe::nfe
