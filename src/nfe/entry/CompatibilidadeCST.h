#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <functional>

// The items' CST or CSOSN judged against their CFOP's nature of operation and against the recipient: four
// rules, one message per broken rule with the table of the offending items, and the corrections on offer.
namespace pellurix::nfe {

// The computed columns of a code of the choice grid for the CFOP's lists.
struct ColunasCodigo {
    QString sugerido;
    QString compativel;
    QString destinatario;
};
ColunasCodigo Colunas_Codigo_Operacao(const QString& tipo, const QString& codigo, const QString& cfop);

enum class ModoValidacaoCST { Item, Dataset };

// The text of a rule's message or detail from MENSAGENS, its placeholders filled.
struct ValoresMensagemCST {
    QString tipo; // "CST" / "CSOSN"
    QString informado;
    QString compativeis;
    QString cfop;
    QString tabela;
    QString aliquotaInformada;
    QString aliquotaSugerida;
    QString sequencia;
    QString nomeItem;
    QString pessoa;
};
void Monta_Mensagem_Validacao(
    ModoValidacaoCST modo, int regra, const ValoresMensagemCST& valores, QString& detalhe, QString& mensagem);

// Checks the item in the editor ("ITEM") or every item ("DATASET", once until the items change). True when
// the caller may go on; "Voltar" raises AbortoSilencioso, after `abrirEditor` in mode "ITEM" (rules 1 to 3).
bool Valida_CST_CSOSN_Pela_NatOper(
    NotaEntrada& nota, ModoValidacaoCST modo, const std::function<void()>& abrirEditor = {});

} // namespace pellurix::nfe
