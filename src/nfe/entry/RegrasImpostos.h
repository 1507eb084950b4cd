#pragma once

#include "nfe/entry/NotaEntrada.h"

// The consistency rules of the items' tax codes: each returns true when the line may go on, and tells a
// refusal in the shared message box with the item's code or name.
namespace pellurix::nfe {

// CRT of the configuration other than "1": first digit 0..8, then a situation code of the accepted set.
bool Valida_CST_a_Inserir_no_CDS(const QString& nomeProduto, const QString& cst);
// CRT of the configuration "1" (any CRT with `semPortaoCRT`): the first three characters form an accepted
// CSOSN (whole codes only).
bool Valida_CSOSN_a_Inserir_no_CDS(const QString& nomeProduto, const QString& csosn, bool semPortaoCRT = false);
bool Valida_ReducaoBC_Com_IcmsZero(const QString& codigo, const Decimal& aliquotaICMS, const Decimal& reducao);
// Every row: a reduction only with CSOSN 900.
bool Valida_CSOSN_com_ReducaoBC(const NotaEntrada& nota);
bool Valida_CFOP7_com_Venda_Para_EXTERIOR(const NotaEntrada& nota, const ItemNF& item);
// Warns only: always true.
bool Valida_CFOP5_com_Venda_Para_Dentro_do_Estado(const NotaEntrada& nota, const ItemNF& item, const QString& operacao);
bool Valida_CFOP1_com_Entrada_de_Dentro_do_Estado(const NotaEntrada& nota, const ItemNF& item, const QString& operacao);
// True when some item carries the substitution tax (Codigo_Com_ST_NF by the form's regime): the NF's ST
// base and value are shared among those items, the others keep their own codes. Shows nothing itself.
bool Valida_CST_CSOSN_Compativel_Com_IcmsSubst(const NotaEntrada& nota);
// An item whose ICMS group carries the substitution values: CST 10, 30, 70 or 90 (normal regime; `cst`
// with its origin digit), CSOSN 201, 202, 203 or 900 (Simples Nacional).
bool Codigo_Com_ST_NF(bool simples, const QString& cst, const QString& csosn);
// Always true: informs while the rates are freed; otherwise, under the policy that asks it, sets to 0 the
// ICMS rate of every item off CSOSN 900.
bool Valida_Sugere_AliqICMS_Zerada_Para_CRT1(NotaEntrada& nota);
// The message the closing shows when the substitution values have no substitution code on the items.
QString Mensagem_Erro_IcmsSubst();

// The NF's ICMS: each line's as the NF-e carries it (on its whole operation, NFE_ARRED_TRUNC_ICMS), summed.
Decimal CalculaImpostosNF(NotaEntrada& nota);

} // namespace pellurix::nfe
