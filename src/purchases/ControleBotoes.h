#pragma once

#include "purchases/DocumentoCompra.h"

#include <optional>

// Which controls of the purchase screen each state enables (ControleBotoes), as data: the screen applies it,
// the tests read it as the table it is.
namespace pellurix::compras {

struct ControlesTela {
    bool prosseguir = false;
    bool cancelar = false;
    bool novoConsultar = false; // Novo, Consultar
    bool alterar = false;
    bool excluirEspelho = false; // Excluir, Espelho, Exp. PDF, Exp. Excel
    std::optional<bool> importar; // nothing: left as it is
    bool gravar = false;
    bool botoesItens = false; // item Novo, Alterar, Excluir, Pço, Custo and "="
    bool botoesPagamentos = false; // payables and cheque buttons
    bool gradesGravaveis = false; // payables and cheque grids writable
    bool limparCampos = false;
    bool camposHabilitados = false; // HABILITA / DESABILITA
};

ControlesTela ControleBotoes(EstadoTela estado);

} // namespace pellurix::compras
