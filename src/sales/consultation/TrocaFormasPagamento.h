#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The change of a sale's payment rows while its fiscal coupon is issued, after a card payment failed
// part-way: the rows already printed on the coupon stay as they are (locked); the others may be changed,
// added or deleted as long as the plans add up to the sale's net total and only the last plan to be printed
// goes beyond it. The confirmation rewrites the sale's money in one unit of work. Questions and refusals
// go through the message box; the dialog only shows the rows and moves the focus.
namespace pellurix {

struct TDescTransacao;

struct PlanoSelecionado {
    int codigo = 0;
    QString nome;
    QDate vencimento; // null: none
    Decimal valor;
    bool desabilitado = false; // printed on the coupon
};

struct TotaisTrocaFormas {
    Decimal jaImpresso; // "Valor total já impresso"
    Decimal aSerImpresso; // net total less the printed rows
    Decimal totalPlanos; // every row
    Decimal totalLiquido; // the sale's VR_TOTAL_LIQUIDO
};

class TrocaFormasPagamento {
public:
    // The sale's rows in plan-code order; those before `primeiroPlanoNaoImpresso` (1-based) locked and
    // listed in planosImpressos(). When a row is locked the user is told why grey rows cannot change.
    // False when the sale does not exist.
    bool carregar(int chaveVenda, int primeiroPlanoNaoImpresso);

    int chaveVenda() const { return chave_; }
    const std::vector<PlanoSelecionado>& planos() const { return planos_; }
    // "plan code|value|" per locked row, what the coupon already has.
    const QStringList& planosImpressos() const { return impressos_; }
    TotaisTrocaFormas totais() const;

    // Atualiza_Totais with the check: the net total and the plans' total equal in cents, else the error.
    bool Atualiza_Totais() const;
    void Remove_Planos_Zerados();
    // Inclui_Plano: a new empty row at the end; its index.
    int Inclui_Plano();
    // Exclui_Plano: an unlocked row removed after the question; a locked one refused.
    bool Exclui_Plano(int linha);
    // Ajusta_Coluna_Vencimento: only a term plan's unlocked row takes a due date.
    bool vencimentoEditavel(int linha) const;
    // A plan chosen for an unlocked row (code and name); a card, cheque or cash plan loses its due date.
    // False when PLANOS_PG has no such code or the row is locked.
    bool definirPlano(int linha, int codigo);
    // The due date and the value typed in a row (locked rows keep theirs).
    bool definirVencimento(int linha, const QDate& vencimento);
    bool definirValor(int linha, const Decimal& valor);
    // True when the plan of the row is a term plan (neither card/cheque nor cash): the due date comes next.
    bool planoAPrazo(int linha) const;

    bool Valida_Ultimo_Plano_Excedente() const;
    // The rows rewritten as the sale's VEN_PLANO in one unit, each with the network's name. A concluded sale's money
    // changes with them in that unit: its receivables made again from the new rows, and, its shift closed, the
    // difference in its drawer money booked in the register day open now. A coupon document's sale is the order it
    // was made from: the order's rows, receivables and register change with the coupon's. Refused in words while a receivable of the
    // sale is received; on a failure everything is rolled back and the error shown.
    bool Grava_Planos_Venda(const QString& nomeAdministradora);
    // F12: zero rows removed, the checks, the save. False leaves the rows as they are.
    bool confirmar(const QString& nomeAdministradora);
    // Esc: "Deseja realmente cancelar essa venda ?".
    static bool confirmarCancelamento();

    // Valor_Liquido_Sem_Frete: the value's share without the sale's freight, 0 for a zero net total.
    static Decimal Valor_Liquido_Sem_Frete(const Decimal& valor, const Decimal& frete, const Decimal& totalLiquido);

private:
    bool editavel(int linha) const;
    void gravarPlanos(int chave, const Decimal& frete, const Decimal& liquido, const QString& nomeAdministradora,
        TDescTransacao& transacao) const;

    int chave_ = 0;
    Decimal totalLiquido_;
    std::vector<PlanoSelecionado> planos_;
    QStringList impressos_;
};

} // namespace pellurix
