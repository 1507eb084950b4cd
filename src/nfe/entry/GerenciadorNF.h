#pragma once

#include "nfe/entry/NotaEntrada.h"

// What the form does with the NF the manager hands back: send, cancel, change, mirror or copy it.
namespace pellurix::nfe {

class ServicosEntradaNF;
struct EnvioNF;

struct RespostaGerenciador {
    qint64 chave = 0;
    QString operacao;
};
// "|CHAVE_TAB=<key>=CHAVE_TAB| |OPERACAO=<operation>=OPERACAO|"; a blank key counts as 0.
RespostaGerenciador Le_Resposta_Gerenciador(const QString& resposta);

// An NF of a Federal District branch with a service item (CFOP 5,933 / 6,933): that model is forbidden
// there for services; true only on an explicit "Sim" (or when the question does not apply).
bool Confirma_Servico_No_DF(qint64 chave);

// Carries out the manager's operation; false when the form was left as it was (nothing chosen, an
// unknown operation, a declined question, an NF already authorised or denied).
bool Executa_Operacao_Gerenciador(
    NotaEntrada& nota, EnvioNF& envio, ServicosEntradaNF& servicos, const RespostaGerenciador& resposta);

} // namespace pellurix::nfe
