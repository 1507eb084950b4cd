/*
 * Connects the saved-order routines to the real order window. Registration installs a function
 * that finds the open window, or opens one on request, and points a single adapter at it; the
 * adapter then forwards each call to that window.
 */
#include "sales/orders/salvos/forms/TelaPedidoAberta.h"

#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/forms/Formularios.h"

#include <QPointer>

namespace pellurix {

namespace {

// The one order screen behind the seam (one object for the program: the pointer handed out stays valid).
class TelaPedidoAberta : public TelaPedidoSalvo {
public:
    void definir(TF_Ped010_Dados_Entra* tela) { m_tela = tela; }
    DocumentoPedido& abrirTela() override { return m_tela->documentoParaCarga(); }
    RecuperacaoPedido* recuperacao() override { return &m_tela->recuperacao(); }
    void mostrarDocumento(AbaPedido aba) override { m_tela->MostraDocumento(aba); }
    void BtnProsseguirParaCliClick() override { m_tela->BtnProsseguirParaCliClick(); }
    void BtnVoltarClick() override { m_tela->BtnVoltarClick(); }
    bool ExibeEstadoPronto() override { return m_tela->ExibeEstadoPronto(); }

private:
    // QPointer turns null when the window is destroyed, and the methods above do not test it, so
    // the screen must be requested through telaAberta before use.
    QPointer<TF_Ped010_Dados_Entra> m_tela;
};

TelaPedidoSalvo* telaAberta(bool abrir)
{
    static QPointer<TF_Ped010_Dados_Entra> referencia;
    static TelaPedidoAberta tela;
    TF_Ped010_Dados_Entra* aberta = detalhe::formularioAberto<TF_Ped010_Dados_Entra>();
    if (abrir) {
        // A window already open is put in the reference first, so that it is reused rather than
        // joined by a second one.
        if (aberta)
            referencia = aberta;
        Abre_Formulario(referencia, 1, false); // opened, or brought to the front
        aberta = referencia;
    }
    if (!aberta)
        return nullptr;
    tela.definir(aberta);
    return &tela;
}

} // namespace

void registrarTelaPedidoSalvo()
{
    definirTelaPedidoSalvo(&telaAberta);
}

} // namespace pellurix
