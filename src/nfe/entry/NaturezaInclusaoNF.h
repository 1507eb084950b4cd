#pragma once

#include "nfe/entry/NotaEntrada.h"

// The nature of operation on the entry form: the purpose text of the wizard and its inverse, the
// confirmation asked before the totals, and a new nature created on the spot.
namespace pellurix::nfe {

// The purpose text of the wizard's answers; "TODAS" when no purpose applies.
QString Finalidade_Do_Assistente(const NotaEntrada& nota);
// "VENDA" 1, the three returns 4, both "OUTRAS_" 10 ...; 0 for any other text.
int Codigo_Da_Finalidade(const QString& finalidade);
// The CFOP's nature (NAT_OPER) has this purpose.
bool CFOP_Compativel_Finalidade(const QString& cfop, const QString& finalidade);

// btnConfirmaNaturezaClick: the chosen line of the natures combo; false (with its message) when none.
bool Confirma_Natureza(NotaEntrada& nota, int indice);

// The purposes the creation panel offers for a CFOP: its nature's when it has one, else every purpose in use.
QStringList Finalidades_Nova_Natureza(const QString& cfop);

// What the creation panel holds.
struct PedidoNovaNatureza {
    QString finalidade; // cbFinalidade
    QString descricao; // edNovaNaturezaDesc
    QString cfop; // edNatCFOP
};
// What the creation ended in; `campo` names the field that keeps the focus after a refusal.
struct ResultadoNovaNatureza {
    QString codigo; // "801" .. "999"; empty when nothing was created
    QString campo; // "cbFinalidade", "edNovaNaturezaDesc", "edNatCFOP"; empty when created or closed
    bool fecharPainel = false;
};
// Checks, asks and creates the nature (code 801 to 999, drawn inside the save: a code another workstation
// took meanwhile moves this one to the next free code), adds it to the CFOP's compatible natures in the
// same unit of work, audits it and selects it in the header's combo.
ResultadoNovaNatureza Inclui_Natureza_Operacao(NotaEntrada& nota, const PedidoNovaNatureza& pedido);

} // namespace pellurix::nfe
