#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <Qt>

// The keyboard map of the NF-e entry screen: which action a key asks for on the active page.
namespace pellurix::nfe {

enum class AcaoTecla {
    Nenhuma, // not a key of the page: the screen's shared handling goes on
    Ignorada, // consumed without effect (the form is busy, or the button is disabled)
    AvancarAssistente, // Enter/F12 on the wizard steps
    VoltarAssistente, // Esc on steps 2-5: one step back
    InicioAssistente, // Ctrl+Home on steps 2-5
    Fechar, // F9 (Esc on step 1)
    ProsseguirItens, // F12 on the recipient page
    VoltarParaAssistente, // Esc on the recipient page
    AlterarItem, // F7 on the items page
    ExcluirItem, // F9 or Ctrl+Delete on the items page
    ProsseguirTotal, // F12 on the items page
    VoltarCliente, // Esc on the items page
    Gravar, // F12 on the closing page
    VoltarItens, // Esc on the closing page
    PesquisaPlano, // F3
    GerarParcelas, // F4
    ExcluirPlano, // F9 on the closing page
    AlterarPlano, // F7 on the closing page
    FecharEnvio, // Esc/F12 on the send page once the chain ended
};

// `okEnvioHabilitado`: the send page's OK button may be used (no chain running).
AcaoTecla Acao_Da_Tecla(
    const NotaEntrada& nota, int tecla, Qt::KeyboardModifiers modificadores, bool okEnvioHabilitado);

} // namespace pellurix::nfe
