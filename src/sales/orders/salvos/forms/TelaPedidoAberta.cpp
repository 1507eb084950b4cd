#include "sales/orders/salvos/forms/TelaPedidoAberta.h"

#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/forms/Formularios.h"

#include <QPointer>
#include <memory>

namespace pellurix {

namespace {

// The one order screen behind the seam.
class TelaPedidoAberta : public TelaPedidoSalvo {
public:
    explicit TelaPedidoAberta(TF_Ped010_Dados_Entra* tela)
        : m_tela(tela)
    {
    }
    DocumentoPedido& abrirTela() override { return m_tela->documentoParaCarga(); }
    RecuperacaoPedido* recuperacao() override { return &m_tela->recuperacao(); }
    void mostrarDocumento(AbaPedido aba) override { m_tela->MostraDocumento(aba); }
    void BtnProsseguirParaCliClick() override { m_tela->BtnProsseguirParaCliClick(); }
    void BtnVoltarClick() override { m_tela->BtnVoltarClick(); }
    bool ExibeEstadoPronto() override { return m_tela->ExibeEstadoPronto(); }

private:
    TF_Ped010_Dados_Entra* m_tela;
};

TelaPedidoSalvo* telaAberta(bool abrir)
{
    static QPointer<TF_Ped010_Dados_Entra> referencia;
    static std::unique_ptr<TelaPedidoAberta> tela;
    TF_Ped010_Dados_Entra* aberta = detalhe::formularioAberto<TF_Ped010_Dados_Entra>();
    if (!aberta && abrir) {
        Abre_Formulario(referencia, 1, false);
        aberta = referencia;
    } else if (aberta && abrir) {
        referencia = aberta;
        Abre_Formulario(referencia, 1, false); // brought to the front
    }
    if (!aberta)
        return nullptr;
    tela = std::make_unique<TelaPedidoAberta>(aberta);
    return tela.get();
}

} // namespace

void registrarTelaPedidoSalvo()
{
    definirTelaPedidoSalvo(&telaAberta);
}

} // namespace pellurix
