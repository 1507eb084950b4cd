#pragma once

#include "dfe/nfe/modelo/NFe.h"
#include "nfce/TributosAproximadosNFCe.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// The totals of an NFC-e, computed again from the stored document's rows (not summed from the model), each
// rounded to cents where it is computed.
namespace pellurix {

// An item row of the document (VEN_ITENS) as the totals read it.
struct LinhaTotalNFCe {
    Decimal valorTotal; // VALOR_TOTAL
    Decimal valorComDesconto; // VALOR_TOTAL_COM_DESCONTO
    Decimal reducaoBase; // REDUCAO_BASE_CALC_ICMS, percent
    Decimal aliquotaIcms; // ALIQUOTA_ICMS as stored (the ISS rate of a service row)
    QString situacaoTrib; // SITUACAO_TRIB
    QString csosn; // CSOSN, a blank one already replaced by the product's
    QString cfopItens; // CFOP_ITENS as stored: "5,933" or "5.933" marks a service row
    QString cfopItem; // the item's CFOP as the item rule gives it
    // The item goes on the note as a service (ISSQN instead of ICMS), by the item rule: the waiter's charge, or
    // a row whose CFOP is 5933. Its value is then a service's in the totals too, whatever CFOP it was stored with.
    bool servico = false;
    Decimal desconto; // the vDesc its item carries, the header's rounding cent included
};

// A service row (VEN_SERV).
struct ServicoTotalNFCe {
    Decimal parte; // the issuer's share of VALOR_TOTAL (all of it unless split with a partner)
    Decimal aliquotaIss; // SERVICOS.ALIQ_ISSQN, 0 when blank
};

bool LinhaServicoNFCe(const LinhaTotalNFCe& linha);

// The ICMS base of one item: what it sells for on the note (its vProd less the vDesc it carries), less the base
// reduction, in cents. The note's base adds up its items' (Base_ICMS_Total), so no item takes another's cent.
Decimal BaseIcmsLinhaNFCe(const Decimal& valorTotal, const Decimal& desconto, const Decimal& reducao);
Decimal Base_ICMS_Total(const QList<LinhaTotalNFCe>& itens, const QString& crt);
Decimal Valor_Produtos_Total(const QList<LinhaTotalNFCe>& itens);
Decimal Valor_Servicos_Total(const QList<LinhaTotalNFCe>& itens, const QList<ServicoTotalNFCe>& servicos);
Decimal Desconto_Total(const QList<LinhaTotalNFCe>& itens);
// The approximate taxes of the note by sphere: each line's amounts (the items' vTotTrib) added up.
TributosAproximados Tributos_Aproximados_Total(
    const QList<LinhaTotalNFCe>& itens, const QList<ServicoTotalNFCe>& servicos, const AliquotasAproximadas& aliquotas);
Decimal Base_ISSQN_Total(const QList<LinhaTotalNFCe>& itens, const QList<ServicoTotalNFCe>& servicos);
Decimal Valor_ISSQN_Total(const QList<LinhaTotalNFCe>& itens, const QList<ServicoTotalNFCe>& servicos);
// Products + services + freight + addition - discount, moved by one cent towards the payments when they
// differ from it by exactly one cent.
Decimal Valor_Total_NFCe(const Decimal& produtos, const Decimal& servicos, const Decimal& frete,
    const Decimal& acrescimo, const Decimal& desconto, const Decimal& pagamentos);

struct DocumentoTotalNFCe {
    QList<LinhaTotalNFCe> itens;
    QList<ServicoTotalNFCe> servicos;
    Decimal frete; // VEN_BASIC.FRETE
    Decimal acrescimo; // VEN_BASIC.ACRESC_W15
    Decimal descontoTotal; // VEN_BASIC.DESCONTO_TOTAL_VR
    Decimal pagamentos; // sum of VEN_PLANO.VALOR
    Decimal somaIcms; // the items' vICMS
    Decimal somaIcmsDeson; // the items' relief
    QString crt;
    QString cnpjEmpresa; // EMPRESA-CGC of the branch
    AliquotasAproximadas aliquotasTributos;
};

// The total group, the transport group (the issuer carries when there is freight) and, with services,
// the ISSQN totals of the note.
void PreencheTotaisNFCe(const DocumentoTotalNFCe& documento, dfe::nfe::TNFe& nfe);

} // namespace pellurix
