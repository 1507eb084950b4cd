#pragma once

#include "dfe/nfe/modelo/NFe.h"
#include "nfce/DocumentoNFCe.h"
#include "nfce/RegrasItemNFCe.h"
#include "nfce/TotaisNFCe.h"
#include "nfce/TributosAproximadosNFCe.h"

#include <QString>

// The det groups of an NFC-e from the stored document's product and service lines, with the item rules,
// the ICMS strategies, PIS/COFINS, CEST and fuel groups; the discount residue, the addition and the freight
// spread over the items; the last item's base corrected against the base total.
namespace pellurix {

// What the items read of the issuing branch (and, where the system reads it, of the logged one).
struct ConfiguracaoItensNFCe {
    ContextoItemNFCe item; // CRT, EMPRESA-UF, the waiter's service product
    int codigoMunicipio = 0; // EMPRESA-CIDADE-CODIGO
    QString ramoServico; // OS-RAMO_SERVICO of the issuing branch
    bool pisBaseZerada = false; // NFE_SIMPLES_PIS_BC_ZERADA "S" (logged branch)
    bool usarCestNao = false; // the marker file "USAR_CEST.NAO" beside the program
    QString cnpjEmpresa, nomeEmpresa; // of the issuing branch, for the partner split text
    QDate competencia; // ISSQNtot dCompet
    AliquotasAproximadas aliquotasTributos; // the approximate taxes' rates of the issuing branch
};

ConfiguracaoItensNFCe Le_Configuracao_Itens_NFCe(const QString& filial);

// The running values the totals read after the items.
struct SomasItensNFCe {
    Decimal vICMS, vICMSDeson;
};

// DadosDoItemDFX: one det per product line. Raises Erro "Erro ao gerar os dados do NFCe(DadosDoItemDFX). ..."
SomasItensNFCe DadosDoItemDFX(const DocumentoNFCe& doc, const ConfiguracaoItensNFCe& cfg, dfe::nfe::TNFe& nfe);
// DadosDoItemServicoDFX: one det per service line, after the products.
void DadosDoItemServicoDFX(const DocumentoNFCe& doc, const ConfiguracaoItensNFCe& cfg, dfe::nfe::TNFe& nfe);

// The partner's commission split of a service line: the issuer's share and the text for infAdProd; nothing
// when the technician is not a partner or has no commission.
struct DivisaoParceiro {
    bool aplica = false;
    Decimal parteEmissor;
    QString texto;
};
DivisaoParceiro Divide_Comissao_Parceiro(int tecnico, const Decimal& valor, const ConfiguracaoItensNFCe& cfg);

LinhaItemNFCe LinhaItem(const LinhaProdutoNFCe& p);
// The product lines as the totals read them, each with the discount its item carries: the items and the totals
// take their discounts and bases from this one list.
QList<LinhaTotalNFCe> LinhasTotalNFCe(const DocumentoNFCe& doc, const ContextoItemNFCe& c);

} // namespace pellurix
