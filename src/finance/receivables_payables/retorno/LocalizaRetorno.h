#pragma once

#include "finance/receivables_payables/retorno/RegistrosRetorno.h"

#include <QList>
#include <optional>

// How a paid record of a bank return file finds its receivable, and why a paid record settles nothing. Only the
// receivables billed to the file's bank (their bearer) answer; the record is matched first by the nosso número its
// slip was issued with (the one the remittance or the print stored on the receivable), then by the document number
// as the remittance wrote it in the field the record carries back: upper case, cut to the field, zeros before it as
// the field is filled. Read in whatever transaction is current (the settlement's own unit, or none for the report).
namespace pellurix::retorno {

// The receivable as the settlement and the report need it.
struct DuplicataRetorno {
    qint64 ordem = 0;
    QString numero;
    int cliente = 0;
    Decimal valor;
    QString situacao; // "A" open, "Q" settled
    QDate pagamento;
    QDate vencimento;
    Decimal recebido;
    int formaPg = 0;
    qint64 chaveVenda = 0;
    bool vendaCancelada = false; // the sale it belongs to was cancelled
    QString portador;
    QString registroBaixa; // a settled one: the return record that settled it (LinhaRetorno::registroBaixa)
};

struct LocalizacaoRetorno {
    std::optional<DuplicataRetorno> duplicata;
    bool ambigua = false; // more than one receivable answers to the record
    // None of the bank's answers, but a receivable billed to another bearer does: the one the record names.
    std::optional<DuplicataRetorno> deOutroPortador;
};

// One per record, in the list's order. Records of another occurrence are looked up all the same.
QList<LocalizacaoRetorno> Localiza_Duplicatas_Retorno(const QString& banco, const QList<LinhaRetorno>& linhas);

// Why a paid record settles nothing: the receivable it names is not found (or more than one answers to it), is
// billed to another bearer than the file's bank, is already settled, belongs to a cancelled sale; or the record's
// credit date is not a date; or it is a liquidation of another occurrence than 06, which a user settles by hand.
enum class MotivoNaoBaixado {
    NaoEncontrado,
    Ambiguo,
    OutroPortador,
    JaQuitado,
    Cancelado,
    DataInvalida,
    OutraLiquidacao
};

struct PagoNaoBaixado {
    LinhaRetorno linha;
    MotivoNaoBaixado motivo = MotivoNaoBaixado::NaoEncontrado;
    QDate quitadaEm; // JaQuitado, OutraLiquidacao: the settlement date found
    QString documento; // the receivable found, when one was
    QString banco; // OutraLiquidacao: whose occurrence it is
    QString portador; // OutroPortador: the bearer the receivable names
};

// What stops a paid record from settling its receivable, if anything (an open receivable of a sale not
// cancelled, under a valid credit date, settles).
std::optional<PagoNaoBaixado> Motivo_Pago_Nao_Baixado(const LinhaRetorno& linha, const LocalizacaoRetorno& local);

// Whether the settled receivable was settled by this very record: a return settlement of its credit date and
// amount.
bool Baixada_Pelo_Registro(const LinhaRetorno& linha, const DuplicataRetorno& duplicata);

// The liquidation records of another occurrence than 06 (Ocorrencia_Liquidacao), in the lines' order, each with
// the receivable it would settle when one is found: the bank credited them, the settlement does not act on them.
QList<PagoNaoBaixado> Liquidacoes_Sem_Baixa(const QString& banco, const QList<LinhaRetorno>& linhas);

// Why, in words: "documento não encontrado", "documento P000101/01 já quitado em 07/03/2024" ...
QString Motivo_Em_Texto(const PagoNaoBaixado& pago);
// "Linha 5: P000999/01, nosso nº 00000000999-9, R$ 77,00 - documento não encontrado".
QString Descreve_Pago_Nao_Baixado(const PagoNaoBaixado& pago);

// The paid records of the lines that settled no receivable (for one of the reasons above, and not the settlement
// of its own receivable found settled by this very record) and the other liquidations, in the lines' order: what the
// return report lists. A record refused for a field that is not a number is not among them.
QList<PagoNaoBaixado> Pagos_Nao_Baixados(const QString& banco, const QList<LinhaRetorno>& linhas);

} // namespace pellurix::retorno
