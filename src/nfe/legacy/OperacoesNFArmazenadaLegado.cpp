#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/entry/CargaNFArmazenada.h"
#include "nfe/entry/RecuperacaoCupomNF.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"

#include <utility>

// The previous screen's later operations run on the same cores as the current screen's; what differs
// comes from the previous family's policy.
namespace pellurix::nfe {

bool ServicosEntradaLegado::editarClonarNF(NotaEntrada& nota, const QString& modo, qint64 chave)
{
    return Editar_Clonar_NFe(nota, *this, modo, chave);
}

qint64 ServicosEntradaLegado::recuperarPedido(NotaEntrada& nota)
{
    return Recuperar_Pedido(nota, *this);
}

void ServicosEntradaLegado::recuperarCupom(NotaEntrada& nota)
{
    // This screen has no wizard: the coupon's NF stays on the items tab the reset would leave.
    const bool recuperando = std::exchange(nota.bRecuperandoPedido, true);
    Recuperar_Cupom_Fiscal(nota, *this);
    nota.bRecuperandoPedido = recuperando;
}

bool ServicosEntradaLegado::cancelarNF(NotaEntrada& nota, qint64 chave)
{
    return Cancela_NF(nota, m_envio, chave);
}

void ServicosEntradaLegado::avisoCartaCorrecao()
{
    if (!Abre_Aviso_CCe(politica()))
        ServicosIndisponiveis::avisoCartaCorrecao();
}

} // namespace pellurix::nfe
