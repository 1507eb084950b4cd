#pragma once

#include "shared/caixa/DiaDeCaixa.h"
#include "shared/core/Decimal.h"
#include "shared/core/Erros.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// A receivable (one DUP_REC row, addressed by ORDEM) as the settlements read and write it: the row, the
// number of a balance document, the new open receivable for what is still owed, and the settlement of the
// row itself, taken only while it is still open.
namespace pellurix {

struct TDescTransacao;

struct DuplicataReceber {
    qint64 ordem = 0;
    QString numero; // NUMERO_DUPLIC
    int cliente = 0;
    QString nfOuPedido;
    QString parcela;
    QString historico;
    int formaPg = 0;
    int filial = 0;
    QString portador;
    Decimal valor;
    Decimal vrNf;
    QString situacao; // "A" open, "Q" settled
    qint64 chaveVenda = 0; // CHAVE_TABELA_VENDA, 0 when none
};

std::optional<DuplicataReceber> Le_Duplicata_Receber(qint64 ordem);

// The balance document's number derived from the settled receivable's: "P000123/01" with "/02" taken gives
// "DIF0123/03", "NP5-01/02" gives "NP5-01/03" (the last character counted up while the number is taken), an
// empty one "DIF" + `ordem`. Always holds a "/". `existe` says whether a receivable holds a number.
QString Numero_Documento_Diferenca(
    const QString& numero, qint64 ordem, const std::function<bool(const QString&)>& existe);
// True when a receivable holds the number.
bool Existe_Duplicata(const QString& numero);

// A new open receivable inside the caller's unit of work: ORDEM from the receivables' generator, the row's
// client, note, instalment, history, branch, bearer and NF value copied from `origem`, with its audit line
// ("LANCOU DUPL. A REC. REF. DIFERENCA. QUITACAO/ "). `numero` names it; when another workstation takes that
// number first, `proximo` gives the next one to try. The number written; its ORDEM in `ordemGerada` when given.
struct DocumentoDiferenca {
    Decimal valor;
    QDate vencimento; // null when invalid
    int formaPg = 1;
    qint64 chaveVenda = 0;
};
QString Insere_Documento_Diferenca(const DuplicataReceber& origem, const DocumentoDiferenca& documento,
    const std::function<QString(qint64 ordem)>& numero, TDescTransacao& transacao, qint64* ordemGerada = nullptr);

// The balance receivable of a partial settlement of `origem`: its number derived from the settled one's
// (Numero_Documento_Diferenca), its client, sale and the rest copied (Insere_Documento_Diferenca). What the
// settled receivable keeps of it: the start of its number (DIF_GERADA) and its ORDEM.
struct DiferencaDaBaixa {
    QString numero;
    QString difGerada;
    qint64 ordem = 0;
};
DiferencaDaBaixa Gera_Diferenca_Da_Baixa(
    const DuplicataReceber& origem, const Decimal& saldo, const QDate& vencimento, TDescTransacao& transacao);

// Raised when a receivable changed elsewhere since it was read: the whole unit is undone and the user told what
// changed.
class DuplicataMudou : public Erro {
public:
    using Erro::Erro;
};

// It was settled, merged or deleted.
class DuplicataJaBaixada : public DuplicataMudou {
public:
    explicit DuplicataJaBaixada(const QString& numero);
};

// It is still open, of another value (a return of its sale lowered it, or it was edited).
class DuplicataComOutroValor : public DuplicataMudou {
public:
    DuplicataComOutroValor(const QString& numero, const Decimal& lido, const Decimal& guardado);
};

// The settlement columns of an open receivable (SITUACAO "Q" and the others given, the register day's shift,
// department and operator among them), inside the caller's unit of work, only while the row is still open and of
// the value `duplicata` holds (what the settlement was worked out from); otherwise DuplicataJaBaixada or
// DuplicataComOutroValor.
struct QuitacaoDuplicata {
    QDate pagamento;
    int formaPg = 0;
    Decimal recebido;
    std::optional<Decimal> acrescimos;
    std::optional<Decimal> descontos;
    std::optional<QString> difGerada;
    std::optional<int> cliente; // also matched, when given
    std::optional<DiaDeCaixa> dia; // the register day the receipt was booked into
    std::optional<qint64> ordemDifGerada; // the balance receivable's ORDEM, with difGerada
    std::optional<qint64> lote; // LOTE_BAIXA: the batch settled together
    std::optional<qint64> movimento; // NUMERO_LCTO_BANC: the bank credit of the money received
};
void Quita_Duplicata(const DuplicataReceber& duplicata, const QuitacaoDuplicata& quitacao, TDescTransacao& transacao);

// The balance document of a partial settlement holds what that settlement left owed: split, deleted or joined into
// another, the settlement no longer adds up and its cancellation is refused. The refusal when `d` is one, as
// `inicio` + the settled receivable (found as the cancellation finds it) + "Cancele essa baixa antes de " + `acao`;
// empty otherwise. Read once, before the question: a balance document is born linked, in its settlement's own unit
// of work, so no settlement can name it later.
QString Recusa_Saldo_De_Baixa(const DuplicataReceber& d, const QString& inicio, const QString& acao);

// A bill ("TOT_", Gera_Boleto_Fatura) names the receivables it gathered (DUP_REC_PED), which keep it: it is never
// deleted, split or gathered into another bill.
class FaturaComDocumentos : public Erro {
public:
    explicit FaturaComDocumentos(const QString& numero);
};

// Deletes an open receivable inside the caller's unit of work, only while it is still open; otherwise
// DuplicataJaBaixada. A bill that gathered others raises FaturaComDocumentos.
void Exclui_Duplicata_Aberta(const DuplicataReceber& duplicata, TDescTransacao& transacao);

// The sale document of the receivable marked settled on the date, once none of its receivables is open
// (nothing for a key of 0).
void Quita_Venda_Da_Duplicata(qint64 chaveVenda, const QDate& pagamento, TDescTransacao& transacao);

} // namespace pellurix
