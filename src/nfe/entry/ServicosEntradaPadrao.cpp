/*
 * Each override hands the form's call to the free function or field that answers it; calls not
 * overridden here stay with ServicosIndisponiveis.
 */
#include "nfe/entry/ServicosEntradaPadrao.h"

#include "nfe/entry/AssistenteInicio.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ValidacaoDestinatarioNF.h"
#include "nfe/entry/ValidacaoItensNF.h"

namespace pellurix::nfe {

void ServicosEntradaPadrao::concluirAssistente(NotaEntrada& nota)
{
    Conclui_Assistente(nota, *this);
}

QString ServicosEntradaPadrao::sugestaoConsumo(const NotaEntrada& nota)
{
    return Motivo_Mais_Usado(nota.cab.filialEmitente);
}

QString ServicosEntradaPadrao::codigoOperacao(const NotaEntrada& nota)
{
    return nota.paineis.csosnEscolhido;
}

bool ServicosEntradaPadrao::validarDestinatario(NotaEntrada& nota)
{
    return Valida_Cliente(nota);
}

bool ServicosEntradaPadrao::gravarItem(NotaEntrada& nota)
{
    return Grava_Item(nota);
}

bool ServicosEntradaPadrao::validarItens(NotaEntrada& nota)
{
    // A refused taxation stops the && before Valida_Itens runs. Of its results only Totais lets
    // the form go on to the totals.
    return Valida_Tributacao_Itens(nota) && Valida_Itens(nota) == ResultadoValidaItens::Totais;
}

} // namespace pellurix::nfe
