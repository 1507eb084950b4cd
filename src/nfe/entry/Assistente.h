#pragma once

#include "nfe/entry/NotaEntrada.h"

// The start wizard: moving between its steps, its default answers, the resale check, showing a loaded
// NF's answers and writing the answers into the header and the items.
namespace pellurix::nfe {

class ServicosEntradaNF;

// The answers of the step buttons into the wizard record.
void Registra_Respostas_Assistente(NotaEntrada& nota);
void Avanca_Passo_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos);
void Volta_Passo_Assistente(NotaEntrada& nota);
void Inicio_Assistente(NotaEntrada& nota);
// Page 5's "Voltar": back to the step the Tag of the pages holds for a sale, else step 2.
void Volta_Para_Assistente(NotaEntrada& nota);

void Aplica_Respostas_Padrao_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos, bool manterOperacao);
// False when the user keeps consumption after the question about the branch's history (the current
// action stops).
bool Confirma_Revenda(NotaEntrada& nota);
// Page 5's consumer-or-resale question answered.
bool Prosseguir_Motivo(NotaEntrada& nota, ServicosEntradaNF& servicos, bool consumo);
void Sincroniza_Assistente_Com_NF(NotaEntrada& nota);
void Aplica_Assistente_NaNF(NotaEntrada& nota, ServicosEntradaNF& servicos, bool revisarCSOSN);

// Whether the recipient is in the company's state for the product defaults.
bool Destino_Interno_Produto(const NotaEntrada& nota);
QString CFOP_Padrao_Produto(const NotaEntrada& nota, const QString& codigoProduto);
QString CST_Padrao_Produto(const NotaEntrada& nota, const QString& codigoProduto);

// The purpose text of the wizard ("VENDA", "DEVOLUCAO_DE_VENDA" ...).
QString Finalidade_Assistente(const NotaEntrada& nota);

} // namespace pellurix::nfe
