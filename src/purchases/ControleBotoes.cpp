/*
 * Turns the state of the purchase screen into a fresh set of flags, mostly by whether a purchase
 * is being inserted or edited.
 */
#include "purchases/ControleBotoes.h"

namespace pellurix::compras {

ControlesTela ControleBotoes(EstadoTela estado)
{
    ControlesTela c;
    const bool editando = estado == EstadoTela::Insercao || estado == EstadoTela::Edicao;
    c.prosseguir = estado != EstadoTela::Inativo;
    c.cancelar = editando;
    c.novoConsultar = !editando;
    c.alterar = estado == EstadoTela::Browser;
    c.excluirEspelho = estado == EstadoTela::Browser;
    // In the remaining states importar stays without a value, which the caller must not read as
    // false.
    if (estado == EstadoTela::Insercao || estado == EstadoTela::Browser)
        c.importar = true;
    else if (estado == EstadoTela::Edicao)
        c.importar = false;
    c.gravar = editando;
    c.botoesItens = editando;
    c.botoesPagamentos = editando;
    c.gradesGravaveis = editando;
    c.limparCampos = estado != EstadoTela::Edicao;
    c.camposHabilitados = editando;
    return c;
}

} // namespace pellurix::compras
