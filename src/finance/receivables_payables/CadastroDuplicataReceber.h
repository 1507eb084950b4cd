#pragma once

#include <QString>
#include <optional>

// The register of one receivable (the form "Contas a receber"): the record as typed, the checks of Gravar in
// their order, the save (a new row, or the change of one that is still open), the deletion and the mark of
// every receivable as printed. Each write is one unit of work with its audit line; messages go through the
// shared box.
namespace pellurix {

// The form's fields as typed: amounts "1.234,56", dates "dd/mm/yyyy", codes as digits.
struct RegistroDuplicataReceber {
    QString numero;
    QString valor;
    QString cliente;
    QString valorNf;
    QString emissao;
    QString vencimento;
    QString nfOuPedido;
    QString parcela;
    QString historico;
    int meioPgto = -1; // the payment plan chosen (first two characters of the list item); -1 none
    bool impresso = false;
    bool faturado = false;
    QString portador;
    QString filial;
};

// The record of a stored receivable, and what the form shows beside it.
struct DuplicataCadastrada {
    RegistroDuplicataReceber registro;
    qint64 ordem = 0;
    QString nossoNumero;
    QString situacao; // "A" or "Q"
    QString pagamento; // "dd/mm/yyyy", empty while open
    QString valorRecebido; // "0,00" style
    QString nomeForma; // FORMA_PG_DUPREC.NOME
    qint64 chaveVenda = 0;
};
std::optional<DuplicataCadastrada> Le_Duplicata_Cadastrada(qint64 ordem);

// The order a receivable is tied to (VEN_BASIC.NR_PED_ORC_OS of its sale, when not empty nor "0"); empty when
// it is not tied. A tied receivable is never deleted, and only its Nr NF / Pedido, history, printed and
// invoiced flags and bearer change.
QString Pedido_Vinculado_Duplicata(qint64 chaveVenda);

// Gravar: the checks in their order (the message shown, the failing field's control name in `campo`), then
// the unit of work. `ordem` 0 inserts (ORDEM drawn from the generator), above 0 changes that open row.
struct GravacaoDuplicata {
    qint64 ordem = 0; // the row saved, 0 when nothing was saved
    QString campo; // the control to focus after a refusal
};
GravacaoDuplicata Grava_Duplicata_Receber(const RegistroDuplicataReceber& registro, qint64 ordem);

// Excluir: a settled or order-tied receivable refused, the question, then the unit of work. True when deleted.
bool Exclui_Duplicata_Receber(qint64 ordem);

// Marcar: the question, then IMPRESSO = "S" on every receivable. True when done.
bool Marca_Duplicatas_Impressas();

// The number the form proposes for a new receivable: the receivables' key generator's next value, or the first after it
// no receivable holds.
QString Proximo_Numero_Duplicata();

} // namespace pellurix
