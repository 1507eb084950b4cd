#pragma once

#include "shared/core/Decimal.h"
#include "shared/core/Erros.h"

#include <QDate>
#include <QString>
#include <optional>

// The payables to suppliers (DUP_PAG): one row per document owed, open ("A") or settled ("Q"). The payables
// form's operations without its window: save with its checks, the proposed number, delete, and the
// cancellation of a settlement; each write one unit of work that takes the payable only in the state it
// must be in, so a stale screen or another workstation changes nothing twice.
namespace pellurix {

struct TDescTransacao;

struct DuplicataPagar {
    qint64 chave = 0;
    QString numero;
    QString tipoDoc; // "D" duplicata, "C" cheque
    int fornecedor = 0;
    int filial = 0;
    QString nrNfPedido;
    qint64 numeroCompra = 0;
    QString historico;
    QString historicoDetalhado;
    QDate emissao;
    QDate vencimento;
    Decimal valor;
    int contaPlano = 0;
    int ccusto = 0;
    QString banco;
    QString despesa; // "S" / "N"
    QString situacao; // "A" / "Q"
    QDate pagamento;
    Decimal acrescimos;
    Decimal descontos;
    std::optional<Decimal> valorPago;
};

std::optional<DuplicataPagar> Le_Duplicata_Pagar(qint64 chave);
// The key of the payable holding the number (0 when none).
qint64 Chave_Duplicata_Pagar_Do_Numero(const QString& numero);

// Raised inside a unit of work when the payable is no longer in the state the operation needs (settled,
// reopened or deleted elsewhere): the unit is undone and the text told.
class DuplicataPagarMudou : public Erro {
public:
    using Erro::Erro;
};

// Inside a settlement's unit of work, before its write: the payable locked as it stands. Raises DuplicataPagarMudou,
// in words, when it is gone (its purchase altered or deleted on another workstation since it was read: the purchase
// is named), was settled meanwhile or holds another value than `lida` (what the payment was worked out from). A
// purchase being saved elsewhere is waited for.
void Trava_Duplicata_Pagar_Aberta(TDescTransacao& transacao, const DuplicataPagar& lida);

// The payable's account of the plan of accounts while it is open.
inline constexpr int kContaPlanoDuplicataAberta = -13;

// The form's fields as typed.
struct DupPagarDigitada {
    qint64 chave = 0; // 0: a new payable
    QString tipoDoc; // "Duplicata" / "Cheque"
    QString numero;
    QString emissao; // "dd/mm/yyyy"
    QString vencimento;
    QString valor; // "1.234,56"
    QString fornecedor;
    QString historico;
    QString nrNfPedido;
    QString ccusto;
    QString filial;
    QString banco;
    QString historicoDetalhado;
    bool despesa = false;
};

// Gravar: the checks in the form's order, each told (`campo` names the field to focus: "NUMERO", "VALOR",
// "EMISSAO", "VENCIMENTO", "FORNECEDOR", "CCUSTO", "FILIAL", "BANCO"), then one unit of work: a new payable
// with a key from the generator, open, CONTA_PLANO -13; or the stored one updated while it is still open.
// The key saved; nothing when refused or failed (told).
struct ResultadoDupPagar {
    std::optional<qint64> chave;
    QString campo;
};
ResultadoDupPagar Grava_Duplicata_Pagar(const DupPagarDigitada& duplicata);

// The number proposed for a new payable: the highest key plus 1, then the next numbers until one that no other
// payable than `chaveNaTela` holds.
QString Propoe_Numero_Duplicata_Pagar(qint64 chaveNaTela);

// Alterar: refused (told) for a settled payable; then the right DPP_EDIT.
bool Pode_Alterar_Duplicata_Pagar(qint64 chave);

// Excluir: right DPP_EXC, a settled payable refused, a payable of a purchase that stands refused (naming it: it goes
// with its purchase), the question, then one unit that removes the payable, its payment forms and their movements.
// True when deleted.
bool Exclui_Duplicata_Pagar(qint64 chave);

// Cancel Baixa: right DPP_CAN_BX, an open payable refused, the register of a cash payment, a compensated movement
// refused, the question (naming the payables paid together with it by one cheque or bank movement: they are
// cancelled with it); then one unit: the payables reopened (only while settled), their movements out of the
// ledger whole, their customer cheques back with the business, their forms deleted. True when cancelled.
bool Cancela_Baixa_Duplicata_Pagar(qint64 chave);

} // namespace pellurix
