#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// The rules that check or derive the tax situation of a fiscal document's item and look up its rates.
// CRT: "1" Simples Nacional (items carry a CSOSN), "2" and "3" (items carry a CST).
namespace pellurix {

// The CFOP as NAT_OPER keeps it ("5.102") from "5102", "5,102" or "5.102"; empty when it is no CFOP.
QString Cfop_Armazenado(const QString& cfop);

// Whether the item's CST (the origin digit may lead) or CSOSN suits the CFOP. Mode "COM_MSG" asks the user
// about an incompatible code (Prosseguir answers true and sets the mode to "JA_EXIBIU"); "SEM_MSG" answers
// false and leaves the readable list of the allowed codes in the mode.
bool CST_CSOSN_Compativel_CFOP(QString& modo, const QString& crt, const QString& cst, const QString& csosn,
    const QString& cfop, const QString& codigoProduto);
bool Valida_CST_Item(const QString& cst, bool exibir);
bool Valida_CFOP_CST_Aliq_ICMS(const QString& operacao, const QString& documento, const QString& item,
    const QString& cfop, const QString& cst, const Decimal& aliquota, const QString& modo);
void CFOP_NFCe_Por_Tributacao(const QString& crt, const QString& cst, const QString& csosn, QString& cfop);
bool Incide_FCP(const QString& natureza, const QString& codigoProduto, const QString& cstOuCsosn);

// The destination's internal rate (its row to itself, 0 when the shop has not recorded it: a state's law, not
// fixed nationally) and the interstate rate of the pair (its row, or the law's when the pair has none).
void Busca_Aliquotas_ICMS_Interestaduais(
    const QString& ufOrigem, const QString& ufDestino, Decimal& aliquotaInterna, Decimal& aliquotaInterestadual);
// The interstate ICMS rate the Senate fixed (Resolution 22/1989) for goods of national origin: 7 % from the South
// and Southeast but Espírito Santo to the North, Northeast, Centre-West and Espírito Santo, 12 % between any other
// two states; 0 within one state or abroad.
Decimal aliquotaInterestadualPorLei(const QString& ufOrigem, const QString& ufDestino);
// Imported goods (origins 1, 2, 3 and 8) leave any state at 4 % (Senate Resolution 13/2012).
bool origemImportada(const QString& origem);
Decimal aliquotaInterestadualImportados();
Decimal Aliquota_Tributo(const QString& codigoTributo);
Decimal Aliquota_ICMS_Contribuinte(int filial, const QString& codigoTributo);
void Codigo_Tributo_Produto(bool contribuinte, const QString& codigoProduto, int filial, QString& codigoTributo);
void CST_Produto_Por_Reducao_BC(const QString& codigoProduto, QString& cst);

// Tests on the first digit of a CFOP; false when it holds no digit.
bool CFOP_E_Entrada(const QString& cfop);
bool CFOP_E_Saida(const QString& cfop);
bool CFOP_Dentro_Estado(const QString& cfop);
bool CFOP_Fora_Estado(const QString& cfop);
bool CFOP_Exterior(const QString& cfop);

// "Venda - Saída em Goiás", "... fora de Minas Gerais", "... para o Exterior" for the company's UF.
void Descricao_Complementar_CFOP(const QString& cfop, const QString& descricao, QString& texto);

// The payment form (tPag) of the NF-e and NFC-e layout for a payment plan's nature, any letter case: "01" cash,
// "02" cheques, "03" credit card, "04" debit card, "05" store credit (booklet, promissory note, store account),
// "11" meal voucher, "15" bank slip, "17" PIX; "99" (others, named in xPag) for any other nature.
QString Forma_Pagamento_Natureza(const QString& natureza);

// True when a CFOP of the items (commas ignored) is 5929 or 6929: items a fiscal-printer coupon covers.
bool Possui_Item_CFOP_Cupom_Fiscal(const QStringList& cfopsDosItens);

} // namespace pellurix
