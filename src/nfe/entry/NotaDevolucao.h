#pragma once

#include "nfe/entry/NotaEntrada.h"

// The return NF's panel: the kind of return, the referenced key typed, found among the purchases or read
// from the supplier's NF-e XML, and the recipient taken from that XML or from the purchase's supplier.
// Nothing is written to the database here.
namespace pellurix::nfe {

class ServicosEntradaNF;

// A purchase returned (an exit NF) or a sale returned (an entry NF): by the wizard's buttons, or, started by
// CFOP, by the CFOP's direction and its return nature.
bool NF_E_Devolucao_Compra(const NotaEntrada& nota);
bool NF_E_Devolucao_Venda(const NotaEntrada& nota);

void Exibe_Painel_Devolucao(NotaEntrada& nota, bool mostrar);
// edDevChaveChange; the options (and "Indisponível") show only with 44 characters.
void Chave_Devolucao_Alterada(NotaEntrada& nota, const QString& chave);
bool Opcoes_Devolucao_Visiveis(const NotaEntrada& nota);

// btnDevSelecionarClick: the purchase look-up (TF_Cons_Compras) for a purchase return.
void Seleciona_Compra_Devolucao(NotaEntrada& nota);
// btnDevChaveXMLClick with a chosen file: only a 44-digit key of infProt/chNFe is taken.
void Chave_Devolucao_Do_Arquivo(NotaEntrada& nota, const QString& arquivo);

// The recipient from the dest group of an NF-e XML text (read with no DTD and no external entity); true when
// name and address came.
bool Importa_Destinatario_XML(NotaEntrada& nota, const QString& xml);
// The recipient from a supplier (code above 1) or a CNPJ: a client with that CNPJ is loaded by it.
bool Importa_Destinatario_Fornecedor(NotaEntrada& nota, int fornecedor, const QString& cnpj);

// btnDev2Click "Importar Compra" and btnDev3Click "Selecionar o XML" (with the file already chosen).
// True when the panel's OK is to follow.
bool Importa_Compra_Devolucao(NotaEntrada& nota);
bool Importa_XML_Devolucao(NotaEntrada& nota, const QString& arquivo);

// btnDevOKClick: false (with the message) without a 44-character key; clicked, resale and presence 1 are
// chosen and the CFOP suggestion is to run.
bool Confirma_Devolucao(NotaEntrada& nota, ServicosEntradaNF& servicos, bool clicado);
// btnDevCancelarClick.
void Volta_Devolucao(NotaEntrada& nota);

} // namespace pellurix::nfe
