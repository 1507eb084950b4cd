#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// The 40-column roll of an order ("comanda"): the kitchen or counter ticket. One content serves the text
// roll (a dot-matrix or thermal printer taking ESC/P) and the graphic roll (one Courier line per row).
namespace pellurix {

class RelatorioTexto;
struct PedidoImpressao;

// One roll line: a text at column 1 and, on the two-column lines, a second text at column 22 (joined with
// blanks to fill 40 characters on the graphic roll).
struct LinhaComanda {
    QString texto;
    QString direita;
    bool temDireita = false;
    QString unida() const; // the graphic roll's line
};

struct PagamentoComanda {
    QString abreviatura;
    Decimal valor;
    bool temPlano = true;
};

struct DadosComanda {
    QString produtoServico = QStringLiteral("NENHUM"); // PEDIDO-COD_PROD_REF_SERVICO_GARCON
    bool pizzaria = false;
    QString nomeFilial, telefoneFilial; // of the order's branch: a bill names the branch that serves it
    QString nomeEntregador;
    QString mascaraMoeda = QStringLiteral(",##0.00");
    QList<PagamentoComanda> pagamentos; // VEN_PLANO rows of the sale
    bool assinatura = false; // an instalment of a boleto, promissory note, booklet or running account
    QStringList rodape; // the ten PEDIDO-RODAPEnn_PEDBOBINA texts
};

struct ConteudoComanda {
    QList<LinhaComanda> linhas;
    // Products, the waiter service, the charge checked (the service, or the delivery fee without one),
    // discounts and the amount to pay, for the total check.
    Decimal produtos, servico, encargo, descontos, total;
    // The difference the check found (0 when the total matches within 0.02).
    Decimal diferenca;
};

ConteudoComanda Compoe_Comanda(const PedidoImpressao& pedido, const DadosComanda& dados);

// "Você terá que alterar(editar) este documento..." when the total does not match; false when the user
// answers Não (nothing is printed or marked).
bool Confere_Total_Comanda(const ConteudoComanda& conteudo);

// The last blank within the first `limite` characters (1-based), 0 when none.
int Posicao_Ultimo_Espaco(const QString& texto, int limite);
// Blanks that make two texts fill 40 characters.
QString Espacos_Entre(int esquerda, int direita);

// The text roll: one page as long as the ticket, 40 columns at 10 cpi and 8 lpi; with `linhasApos` above 0
// the paper is fed that many lines and one more, where a single "." is printed (before the cut).
RelatorioTexto Relatorio_Comanda_Texto(const ConteudoComanda& conteudo, int linhasApos, int copias);

// The print form's text roll: load, guard re-prints, compose, check the total, output by the current
// action (preview or printer), mark the order as printed.
void Imprime_Comanda_ModoTexto(int chave, int copias);

// Common start of both rolls: loaded, re-print right checked, preview warned. Empty when nothing is printed.
// `previaSemImpressao` (when given) tells that a preview must not offer printing: the user lacks the
// re-print right.
std::optional<PedidoImpressao> Prepara_Comanda(int chave, bool* previaSemImpressao = nullptr);
DadosComanda Dados_Comanda(const PedidoImpressao& pedido);
// IMPRESSO = 'S' in a transaction of its own; an error is rolled back silently.
void Marca_Pedido_Impresso(int chave);

} // namespace pellurix
