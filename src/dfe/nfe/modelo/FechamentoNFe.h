/*
 * Holds plain values with no code of their own: a group is filled field by field and carries no
 * mark of whether it was informed. Amounts are rounded as they are stored, dates start as null
 * QDate values, and groups that can repeat are lists. Nothing here keeps totals in step with the
 * items or with each other, so whoever changes one value must also set those that depend on it.
 */
#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/nfe/modelo/DecimalFixo.h"
#include "dfe/nfe/modelo/ListaDfx.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <QDate>
#include <QString>

// The groups after the items: totals, transport, billing, payment and the closing groups.
namespace pellurix::dfe::nfe {

// NotaFiscal takes vNF and vICMS from here for the QR code of an NFC-e, so they must be final
// before the note is signed.
struct TICMSTot {
    TDec4 vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet;
    TDec4 qBCMono, vICMSMono, qBCMonoReten, vICMSMonoReten, qBCMonoRet, vICMSMonoRet;
    TDec4 vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib;
};

struct TISSQNtot {
    TDec4 vServ, vBC, vISS, vPIS, vCOFINS;
    QDate dCompet;
    TDec4 vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    TdfxCRegTrib cRegTrib = TdfxCRegTrib::rtMicroempresaMunicipal;
};

struct TretTrib {
    TDec4 vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};

struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

struct TTransporta {
    QString CNPJCPF, xNome, IE, xEnder, xMun, UF;
};

struct TretTransp {
    TDec4 vServ, vBCRet, pICMSRet, vICMSRet;
    QString CFOP;
    int cMunFG = 0;
};

// One type serves both the vehicle and each trailer in Reboque, so a field added here appears in
// both.
struct TveicTransp {
    QString placa, UF, RNTC;
};
using TreboqueCollectionItem = TveicTransp;
using TreboqueCollection = TDfxObjectList<TreboqueCollectionItem>;

struct TLacresCollectionItem {
    QString nLacre;
};
using TLacresCollection = TDfxObjectList<TLacresCollectionItem>;

// Each volume owns its own list of seals. The weights are rounded to four places, while qVol holds
// whole numbers only.
struct TVolCollectionItem {
    int qVol = 0;
    QString esp, marca, nVol;
    TDec4 pesoL, pesoB;
    TLacresCollection Lacres;
};
using TVolCollection = TDfxObjectList<TVolCollectionItem>;

struct TTransp {
    // Starts at a real choice and not at an empty one, so an untouched group already states who
    // bears the freight.
    TdfxModalidadeFrete modFrete = TdfxModalidadeFrete::mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    QString vagao;
    QString balsa;
};

struct TFat {
    QString nFat;
    TDec4 vOrig, vDesc, vLiq;
};

struct TDupCollectionItem {
    QString nDup;
    QDate dVenc;
    TDec4 vDup;
};
using TDupCollection = TDfxObjectList<TDupCollectionItem>;

struct TCobr {
    TFat Fat;
    TDupCollection Dup;
};

// An untouched payment is cash with no integration, card brand or payment indicator: those three
// start at their "none" values, while tPag has a real one.
struct TpagCollectionItem {
    TdfxTPag tPag = TdfxTPag::fpDinheiro;
    QString xPag;
    TDec4 vPag;
    TdfxTpIntegra tpIntegra = TdfxTpIntegra::tiNaoInformado;
    QString CNPJ;
    TdfxTBand tBand = TdfxTBand::bcNenhuma;
    QString cAut;
    TdfxIndPag indPag = TdfxIndPag::ipNenhum;
    QDate dPag;
    QString CNPJPag, UFPag, CNPJReceb, idTermPag;
};

class TpagCollection : public TDfxObjectList<TpagCollectionItem> {
public:
    // One value for the whole list, not for an item. Clear belongs to the base list and does not
    // know this field, so it outlives the items unless it is set too.
    TDec4 vTroco;
};

struct TinfIntermed {
    QString CNPJ;
    QString idCadIntTran;
};

// Shared by the notes of the taxpayer and those of the tax office; the alias below is the same
// type, not a copy.
struct TobsContCollectionItem {
    QString xCampo;
    QString xTexto;
};
using TobsContCollection = TDfxObjectList<TobsContCollectionItem>;
using TobsFiscoCollectionItem = TobsContCollectionItem;
using TobsFiscoCollection = TDfxObjectList<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem {
    QString nProc;
    TdfxIndProc indProc = TdfxIndProc::ipSEFAZ;
    TdfxTipoAto tpAto = TdfxTipoAto::taNenhum;
};
using TprocRefCollection = TDfxObjectList<TprocRefCollectionItem>;

struct TInfAdic {
    QString infAdFisco;
    QString infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

struct TExporta {
    QString UFEmbarq, xLocEmbarq, UFSaidaPais, xLocExporta, xLocDespacho;
};

struct TCompra {
    QString xNEmp, xPed, xCont;
};

struct TForDiaCollectionItem {
    int dia = 0;
    TDec4 qtde;
};
using TForDiaCollection = TDfxObjectList<TForDiaCollectionItem>;

struct TDeducCollectionItem {
    QString xDed;
    TDec4 vDed;
};
using TDeducCollection = TDfxObjectList<TDeducCollectionItem>;

// The quantity totals keep ten places but the daily quantities only four: 1.23456 stays whole in
// qTotMes and becomes 1.2346 in qtde. A sum of the stored days can therefore differ from a total
// computed before rounding.
struct TCana {
    QString safra;
    QString ref;
    TForDiaCollection forDia;
    TDec10 qTotMes, qTotAnt, qTotGer;
    TDeducCollection deduc;
    TDec4 vFor, vTotDed, vLiqFor;
};

// The idCSRT here is not the one NotaFiscal gives the writer: that one comes from the
// configuration, together with the CSRT, before each generation.
struct TinfRespTec {
    QString CNPJ, xContato, email, fone;
    int idCSRT = 0;
    QString hashCSRT;
};

} // namespace pellurix::dfe::nfe
