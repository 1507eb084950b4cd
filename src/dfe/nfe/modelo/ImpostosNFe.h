/*
 * Holds the taxes of one item side by side as plain values, without any code that picks between
 * them. The tax situation codes tell which amounts matter, but setting a code neither clears nor
 * fills the other fields. Values are rounded as they are stored, so a rate of 1.23455 is kept as
 * 1.2346 and later sums start from that.
 */
#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/nfe/modelo/DecimalFixo.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <QString>

// The taxes of one item. Every amount, rate and quantity has four places.
namespace pellurix::dfe::nfe {

// Whether the relieved ICMS is deducted from the item's value; not informed writes nothing.
enum class TdfxIndDeduzDeson : uint8_t { iddSim, iddNaoInformado };

// One flat struct for all ICMS situations, under either CST or CSOSN. CST starts at a real code
// while CSOSN starts empty; changing either leaves amounts from an earlier situation in place.
struct TICMS {
    TdfxOrig orig = TdfxOrig::orig0;
    TdfxCSTICMS CST = TdfxCSTICMS::cst00;
    TdfxCSOSN CSOSN = TdfxCSOSN::csosnVazio;
    TdfxModBC modBC = TdfxModBC::modBC0;
    TdfxModBCST modBCST = TdfxModBCST::modBCST0;
    // Both reasons start at a real value, so this field alone cannot tell whether a reason was
    // given.
    TdfxMotDesICMS motDesICMS = TdfxMotDesICMS::mot1;
    TdfxMotDesICMS motDesICMSST = TdfxMotDesICMS::mot1;
    TdfxMotRedAdRem motRedAdRem = TdfxMotRedAdRem::motTranspColetivo;
    TdfxIndDeduzDeson indDeduzDeson = TdfxIndDeduzDeson::iddNaoInformado;
    QString UFST;
    QString cBenefRBC;
    TDec4 pRedBC, vBC, pICMS, vICMS, vICMSOp, pDif, vICMSDif, vBCFCP, pFCP, vFCP, pFCPDif, vFCPDif, vFCPEfet;
    TDec4 pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST, pBCOp;
    TDec4 vBCSTRet, pST, vICMSSubstituto, vICMSSTRet, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, vBCSTDest, vICMSSTDest;
    TDec4 pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet, vICMSDeson, vICMSSTDeson, pCredSN, vCredICMSSN;
    TDec4 qBCMono, adRemICMS, vICMSMono, vICMSMonoOp, vICMSMonoDif, qBCMonoReten, adRemICMSReten, vICMSMonoReten;
    TDec4 pRedAdRem, qBCMonoRet, adRemICMSRet, vICMSMonoRet;
};

struct TIPI {
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    TdfxCSTIPI CST = TdfxCSTIPI::ipi00;
    TDec4 vBC, qUnid, vUnid, pIPI, vIPI;
};

struct TII {
    TDec4 vBC, vDespAdu, vII, vIOF;
};

// Room for both ways of charging: a base with a percentage (vBC, pPIS) and a quantity with an
// amount per unit (qBCProd, vAliqProd).
struct TPIS {
    TdfxCSTPIS CST = TdfxCSTPIS::pis01;
    TDec4 vBC, pPIS, vPIS, qBCProd, vAliqProd;
};

// Has no CST, unlike TPIS; indSomaPISST starts at its "none" value.
struct TPISST {
    TDec4 vBC, pPIS, qBCProd, vAliqProd, vPIS;
    TdfxIndSomaPISST indSomaPISST = TdfxIndSomaPISST::ispNenhum;
};

struct TCOFINS {
    TdfxCSTCOFINS CST = TdfxCSTCOFINS::cof01;
    TDec4 vBC, pCOFINS, vCOFINS, qBCProd, vAliqProd;
};

struct TCOFINSST {
    TDec4 vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
    TdfxIndSomaCOFINSST indSomaCOFINSST = TdfxIndSomaCOFINSST::iscNenhum;
};

// Only cSitTrib starts empty. The indicators indISS and indIncentivo start at real answers, so set
// them on purpose when the group is used.
struct TISSQN {
    TDec4 vBC, vAliq, vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TdfxCSitTrib cSitTrib = TdfxCSitTrib::istVazio;
    TDec4 vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    TdfxIndISS indISS = TdfxIndISS::iiExigivel;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TdfxIndIncentivo indIncentivo = TdfxIndIncentivo::iiSim;
};

struct TICMSUFDest {
    TDec4 vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest,
        vICMSUFRemet;
};

// Every item carries all these groups by value, so goods also have an ISSQN and services an ICMS,
// each with its defaults; that a group exists proves nothing about the item.
struct TImposto {
    TDec4 vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

} // namespace pellurix::dfe::nfe
