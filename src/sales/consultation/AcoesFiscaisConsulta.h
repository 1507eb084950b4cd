#pragma once

#include "sales/consultation/ConsultaVendas.h"

#include <QStringList>
#include <functional>

// The fiscal actions of the order consultation on its current row: issue the order's NFC-e, start an
// NF-e from the marked orders, cancel the NFC-e or NF-e made from the order, void a number, consult a
// document at the tax authority. The fiscal subsystems install them at start; an action that is not
// installed tells the user it is not available and changes nothing. Each action appends its progress
// lines to `andamento` (the consultation's progress memo) and answers whether the list should be read
// again.
namespace pellurix {

struct AcoesFiscaisConsulta {
    using Acao = std::function<bool(const LinhaConsultaVenda& linha, QStringList& andamento)>;
    Acao validarNFCe;
    Acao validarNFe;
    Acao cancelarNF;
    Acao inutilizar;
    Acao consultarChave;
    // The NFC-e of an order that "&Cancelar Ped." has just cancelled.
    Acao cancelarNFCeDoPedido;
    // The NF-e voiding screen, for a row whose document is an NF-e (the voiding action hands it over).
    Acao inutilizarNFe;
};
void definirAcoesFiscaisConsulta(AcoesFiscaisConsulta acoes);

enum class AcaoFiscal {
    ValidarNFCe,
    ValidarNFe,
    CancelarNF,
    Inutilizar,
    ConsultarChave,
    CancelarNFCeDoPedido,
    InutilizarNFe
};
// Installs one action, leaving the others as they are (each fiscal subsystem installs its own).
void definirAcaoFiscal(AcaoFiscal acao, AcoesFiscaisConsulta::Acao funcao);
// Runs the installed action; without one, tells the user and answers false.
bool Executa_Acao_Fiscal(AcaoFiscal acao, const LinhaConsultaVenda& linha, QStringList& andamento);

} // namespace pellurix
