/*
 * Lets other screens load a saved order into the order screen without depending on its window
 * class. A function installed at start supplies the screen; each routine asks for it, loads into
 * its document, then has it redrawn, and gives up with false when there is no screen.
 */
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/RecuperacaoPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"

namespace pellurix {

namespace {
std::function<TelaPedidoSalvo*(bool)>& tela()
{
    // A local static is built on first use, so installing the function does not depend on the
    // initialization order of other files.
    static std::function<TelaPedidoSalvo*(bool)> funcao;
    return funcao;
}
} // namespace

void definirTelaPedidoSalvo(std::function<TelaPedidoSalvo*(bool abrir)> funcao)
{
    tela() = std::move(funcao);
}

TelaPedidoSalvo* telaPedidoSalvo(bool abrir)
{
    return tela() ? tela()(abrir) : nullptr;
}

bool AlterarFromCaixa_NaTela(int chave, const QString& numero)
{
    TelaPedidoSalvo* t = telaPedidoSalvo(true);
    if (!t)
        return false;
    const bool carregado = AlterarFromCaixa(t->abrirTela(), chave, numero, false, t->recuperacao());
    // Shown even after a refusal, since the load may have left a blank document.
    t->mostrarDocumento(AbaPedido::Itens);
    return carregado;
}

bool AlterarFromMesa_NaTela(int chave, const QString& numero)
{
    TelaPedidoSalvo* t = telaPedidoSalvo(true);
    if (!t)
        return false;
    const bool carregado = AlterarFromMesa(t->abrirTela(), chave, numero);
    t->mostrarDocumento(AbaPedido::Itens);
    if (carregado)
        t->BtnProsseguirParaCliClick();
    return carregado;
}

bool Importar_NaTela(int chave)
{
    TelaPedidoSalvo* t = telaPedidoSalvo(true);
    if (!t)
        return false;
    DocumentoPedido& documento = t->abrirTela();
    RecuperacaoPedido* recuperacao = t->recuperacao();
    // The journal is told a load is running while the copy fills the document, and released before
    // the outcome is examined.
    if (recuperacao)
        recuperacao->definirCarregando(true);
    const bool copiado = Importar(documento, chave);
    if (recuperacao)
        recuperacao->definirCarregando(false);
    t->mostrarDocumento(AbaPedido::Itens);
    if (!copiado)
        return false;
    // The client step runs on the copy as for an alteration, then the copy is a new document again.
    documento.Operacao = OperacaoDocumento::Alterando;
    t->BtnProsseguirParaCliClick();
    documento.Operacao = OperacaoDocumento::Incluindo;
    t->BtnVoltarClick();
    if (recuperacao && recuperacao->habilitada())
        recuperacao->Registra_Recuperacao_Documento(
            Campos_Recuperacao_Cliente(documento.cliente, QString::number(documento.iFilialEstoque)));
    // Cleared again after the client step, which ran with the operation set to Alterando, so that
    // the copy holds no saved identity.
    documento.ChaveTab_EM_EDICAO.clear();
    documento.NrDocEmEdicao.clear();
    documento.versaoEmEdicao.reset();
    documento.operacaoItem = OperacaoItem::Incluindo;
    t->mostrarDocumento(AbaPedido::Itens);
    return true;
}

} // namespace pellurix
