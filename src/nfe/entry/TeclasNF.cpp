/*
 * Translates a key press on the NF-e entry screen into the action the active page gives it. The
 * decision depends only on the arguments, changes nothing in the note and leaves carrying out the
 * action to the caller. The busy flag is tested first, then the page selects its own key table,
 * because the same key means different things from page to page.
 */
#include "nfe/entry/TeclasNF.h"

namespace pellurix::nfe {

AcaoTecla Acao_Da_Tecla(const NotaEntrada& nota, int tecla, Qt::KeyboardModifiers modificadores, bool okEnvioHabilitado)
{
    // While the form is busy each key is swallowed, so no second action starts on top of the
    // running one.
    if (nota.bOcupado)
        return AcaoTecla::Ignorada;
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool f12 = tecla == Qt::Key_F12;
    const bool ctrl = modificadores.testFlag(Qt::ControlModifier);
    switch (nota.pagina) {
    case PaginaPasso1:
        if (enter || f12)
            return AcaoTecla::AvancarAssistente;
        if (tecla == Qt::Key_F9 || tecla == Qt::Key_Escape)
            return AcaoTecla::Fechar;
        return AcaoTecla::Nenhuma;
    case PaginaPasso2:
    case PaginaPasso3:
    case PaginaPasso4:
    case PaginaPasso5:
        // Enter advances only on the wizard pages; from the header page on, only F12 does.
        if (enter || f12)
            return AcaoTecla::AvancarAssistente;
        if (tecla == Qt::Key_Escape)
            return AcaoTecla::VoltarAssistente;
        if (tecla == Qt::Key_F9)
            return AcaoTecla::Fechar;
        if (ctrl && tecla == Qt::Key_Home)
            return AcaoTecla::InicioAssistente;
        return AcaoTecla::Nenhuma;
    case PaginaCabecalho:
        if (f12)
            return AcaoTecla::ProsseguirItens;
        if (tecla == Qt::Key_Escape)
            return AcaoTecla::VoltarParaAssistente;
        if (tecla == Qt::Key_F9)
            return AcaoTecla::Fechar;
        return AcaoTecla::Nenhuma;
    case PaginaItens:
        if (tecla == Qt::Key_F7)
            return AcaoTecla::AlterarItem;
        // F9 closes the form on earlier pages but deletes here.
        if (tecla == Qt::Key_F9 || (ctrl && tecla == Qt::Key_Delete))
            return AcaoTecla::ExcluirItem;
        if (f12)
            return AcaoTecla::ProsseguirTotal;
        if (tecla == Qt::Key_Escape)
            return AcaoTecla::VoltarCliente;
        return AcaoTecla::Nenhuma;
    case PaginaFechamento:
        if (f12)
            return AcaoTecla::Gravar;
        if (tecla == Qt::Key_Escape)
            return AcaoTecla::VoltarItens;
        if (tecla == Qt::Key_F3)
            return AcaoTecla::PesquisaPlano;
        if (tecla == Qt::Key_F4)
            return AcaoTecla::GerarParcelas;
        if (tecla == Qt::Key_F9)
            return AcaoTecla::ExcluirPlano;
        if (tecla == Qt::Key_F7)
            return AcaoTecla::AlterarPlano;
        return AcaoTecla::Nenhuma;
    case PaginaEnvio:
        // With the button disabled the key is still consumed, so Esc cannot reach the screen's
        // shared handling.
        if (tecla == Qt::Key_Escape || f12)
            return okEnvioHabilitado ? AcaoTecla::FecharEnvio : AcaoTecla::Ignorada;
        return AcaoTecla::Nenhuma;
    default:
        return AcaoTecla::Nenhuma;
    }
}

} // namespace pellurix::nfe
