/*
 * Describes one line of the document as nested values: TDetCollectionItem joins the product, its
 * taxes and its notes. The groups for vehicles and fuel are part of every product and merely keep
 * their defaults elsewhere, while medicines, weapons and batches are lists that can stay empty.
 * Unit prices have ten places and most amounts four, so the type of a field decides where rounding
 * happens.
 */
#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/nfe/modelo/DecimalFixo.h"
#include "dfe/nfe/modelo/ImpostosNFe.h"
#include "dfe/nfe/modelo/ListaDfx.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <QDate>
#include <QString>

// One item (det) of the document: the product group with its specific groups, the taxes and the notes.
namespace pellurix::dfe::nfe {

// Both the rate and the amount keep ten places here, unlike the four of the taxes.
struct TCredPresumidoCollectionItem {
    QString cCredPresumido;
    TDec10 pCredPresumido;
    TDec10 vCredPresumido;
};
using TCredPresumidoCollection = TDfxObjectList<TCredPresumidoCollectionItem>;

struct TNVECollectionItem {
    QString NVE;
};
using TNVECollection = TDfxObjectList<TNVECollectionItem>;

struct TAdiCollectionItem {
    int nAdicao = 0;
    int nSeqAdic = 0;
    QString cFabricante;
    TDec4 vDescDI;
    QString nDraw;
};
using TAdiCollection = TDfxObjectList<TAdiCollectionItem>;

// One import declaration owns its additions in adi, so removing the declaration removes them as
// well. Both dates start null.
struct TDICollectionItem {
    QString nDI;
    QDate dDI;
    QString xLocDesemb;
    QString UFDesemb;
    QDate dDesemb;
    TdfxTpViaTransp tpViaTransp = TdfxTpViaTransp::tvMaritima;
    TDec4 vAFRMM;
    TdfxTpIntermedio tpIntermedio = TdfxTpIntermedio::tiContaPropria;
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    TAdiCollection adi;
};
using TDICollection = TDfxObjectList<TDICollectionItem>;

struct TdetExportCollectionItem {
    QString nDraw;
    QString nRE;
    QString chNFe;
    TDec4 qExport;
};
using TdetExportCollection = TDfxObjectList<TdetExportCollectionItem>;

struct TRastroCollectionItem {
    QString nLote;
    TDec4 qLote;
    QDate dFab;
    QDate dVal;
    QString cAgreg;
};
using TRastroCollection = TDfxObjectList<TRastroCollectionItem>;

struct TveicProd {
    TdfxTipoOperacaoVeic tpOp = TdfxTipoOperacaoVeic::toVendaConcessionaria;
    // The weights, power and similar data are text, kept as given: no rounding or number format is
    // applied to them, unlike pesoL and pesoB of a volume.
    QString chassi, cCor, xCor, pot, cilin, pesoL, pesoB, nSerie, tpComb, nMotor, CMT, dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TdfxCondicaoVeiculo condVeic = TdfxCondicaoVeiculo::cvAcabado;
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
};

// The batch and its dates here are separate from the product's rastro list, and nothing copies one
// to the other.
struct TmedCollectionItem {
    QString cProdANVISA;
    QString xMotivoIsencao;
    QString nLote;
    TDec4 qLote;
    QDate dFab;
    QDate dVal;
    TDec4 vPMC;
};
using TmedCollection = TDfxObjectList<TmedCollectionItem>;

struct TarmaCollectionItem {
    TdfxTipoArma tpArma = TdfxTipoArma::taUsoPermitido;
    QString nSerie;
    QString nCano;
    QString descr;
};
using TarmaCollection = TDfxObjectList<TarmaCollectionItem>;

struct TCIDE {
    TDec4 qBCProd, vAliqProd, vCIDE;
};
// The three groups below belong to layouts before 2.00.
struct TICMSComb {
    TDec4 vBCICMS, vICMS, vBCICMSST, vICMSST;
};
struct TICMSInter {
    TDec4 vBCICMSSTDest, vICMSSTDest;
};
struct TICMSCons {
    TDec4 vBCICMSSTCons, vICMSSTCons;
    QString UFCons;
};
// The pump numbers start at zero and the two meter readings are stored apart; their difference is
// not checked against the quantity sold.
struct Tencerrante {
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    TDec4 vEncIni, vEncFin;
};
struct TorigCombCollectionItem {
    TdfxIndImport indImport = TdfxIndImport::iiNacional;
    int cUFOrig = 0;
    TDec4 pOrig;
};
using TorigCombCollection = TDfxObjectList<TorigCombCollectionItem>;

// Present in every product, with cProdANP at zero until it is set. The nested groups are values as
// well; only origComb can hold several entries.
struct TComb {
    int cProdANP = 0;
    TDec4 pMixGN;
    QString descANP;
    TDec4 pGLP, pGNn, pGNi, vPart;
    QString CODIF;
    TDec4 qTemp;
    QString UFCons;
    TCIDE CIDE;
    TICMSComb ICMSComb;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    TDec4 pBio;
    TorigCombCollection origComb;
};

struct TProd {
    QString cProd;
    int nItem = 0; // attribute nItem of det
    QString cEAN;
    QString xProd;
    QString NCM;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    TDec4 qCom;
    // Ten places against four in vProd: 3 units at 0.3333333333 make 0.9999999999, which vProd
    // stores as 1.0000. Recomputing the price from the stored total would not give the first value
    // back.
    TDec10 vUnCom;
    TDec4 vProd;
    QString cEANTrib;
    QString uTrib;
    TDec4 qTrib;
    // The taxable unit has its own code, quantity and price; changing the commercial ones does not
    // change these.
    TDec10 vUnTrib;
    TDec4 vFrete, vSeg, vDesc, vOutro;
    // By default the item counts towards the total of the note.
    TdfxIndTot indTot = TdfxIndTot::itSomaTotalNFe;
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    TNVECollection NVE;
    QString CEST;
    TdfxIndicadorEscala indEscala = TdfxIndicadorEscala::ieNenhum;
    QString CNPJFab;
    QString cBenef;
    QString cBarra;
    QString cBarraTrib;
    TCredPresumidoCollection CredPresumido;
};

// One note of each kind per item, held by value, where the document's own notes are lists.
struct TobsItem {
    QString xCampo;
    QString xTexto;
};

struct TDetCollectionItem {
    TProd Prod;
    TImposto Imposto;
    TDec4 pDevol;
    // Kept beside the taxes and not inside TIPI; the sum over the items has its own field in
    // TICMSTot.
    TDec4 vIPIDevol;
    QString infAdProd;
    TobsItem obsCont;
    TobsItem obsFisco;
};
using TDetCollection = TDfxObjectList<TDetCollectionItem>;

} // namespace pellurix::dfe::nfe
