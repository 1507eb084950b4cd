#pragma once

#include "sales/orders/DocumentoPedido.h"

#include <QString>
#include <optional>

// "Prosseguir" of the order screen without its window: the gate between the items and the rest of the
// document. It writes a line still being typed, settles the document type, rebuilds the waiter's service
// row, enforces the item limit, names the salesperson, checks rights, overdue receivables and price
// authorisations, and answers where the screen goes next (and which field gets the focus).
namespace pellurix {

class EntradaItens;
class PassoCliente;
class RecuperacaoPedido;

// The tabs of the order screen by page.
enum class AbaPedido { Itens = 0, Cliente = 1, Extras = 2, Fechamento = 3 };

struct ResultadoProsseguir {
    bool avancou = false; // false: the step ended (a refusal or a question answered "Não")
    AbaPedido aba = AbaPedido::Itens;
    QString foco; // control to focus ("C_CodigoItem", "C_CPF_CGC", "C_CodigoVen" ...); empty: as it was
    bool dataPedidoHabilitada = true; // C_Data_Ped
};

// What the step asks of the screen besides the shared message box, rights and dialogs.
class InteracaoProsseguir {
public:
    virtual ~InteracaoProsseguir() = default;
    // The document-type dialog (TF_VenOrcaConfirma), its first focus on the current type; nothing on Esc.
    virtual std::optional<TipoDocumento> confirmarTipoDocumento(TipoDocumento atual);
};

// The service row of a restaurant: the product of PEDIDO-COD_PROD_REF_SERVICO_GARCON ("NENHUM": none).
QString Produto_Servico_Garcom();
// Appends the service row: 10 % of the base `b` of the `n` rows counted (both computed again, and old
// service rows removed, when b is 0). False, with nothing added, when no row bears the charge: a row of 0,00 would go
// out as an item of the note.
bool Insere_Gorjeta(DocumentoPedido& documento, int n, Decimal b, RecuperacaoPedido* recuperacao = nullptr);

// The client data checked on the way to the closing, in their order; the first failure is shown and its
// field named. Nothing when all pass. A blocked client is let through only by the right to sell to him.
std::optional<QString> Valida_Dados_Cliente(DocumentoPedido& documento);

class ProsseguirCliente {
public:
    ProsseguirCliente(DocumentoPedido& documento, EntradaItens& itens, PassoCliente& cliente,
        InteracaoProsseguir& interacao, RecuperacaoPedido* recuperacao = nullptr);

    // BtnProsseguirParaCliClick.
    ResultadoProsseguir BtnProsseguirParaCliClick();

private:
    bool descarregaLinha();
    bool confirmaSemItens();
    std::optional<QString> verificaFracoesEServico(int& n, Decimal& b);
    bool identificaVendedor();
    void gravaRecuperacao();

    DocumentoPedido& m_doc;
    EntradaItens& m_itens;
    PassoCliente& m_cliente;
    InteracaoProsseguir& m_ui;
    RecuperacaoPedido* m_recuperacao;
};

} // namespace pellurix
