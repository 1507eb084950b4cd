#pragma once

#include "shared/caixa/DiaDeCaixa.h"
#include "shared/core/Erros.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// Booking into a register day (a cash movement, a settlement, a voucher, a card batch, a cheque): the day is
// chosen while the booking is prepared and taken inside the booking's own unit of work, its AB_CAIX row
// locked while it is still open. A closing on another workstation updates that row too, so the two
// serialise: the closing waits for the booking and counts it, or closes first and the booking is refused with
// nothing written.
namespace pellurix {

struct TDescTransacao;

// Raised inside a booking's unit of work when its register day is no longer open; the unit rolls back.
class CaixaFechado : public Erro {
public:
    explicit CaixaFechado(const QDate& data);
};

// The open register day a booking of that date goes into: of the register branch (the operator's when one is
// given; where registers run per operator, the logged user's own, never another's), "LOJA" before "TESOURARIA",
// the latest shift first; of a branch's register when one is given (0: the logged branch's). Nothing when none is open.
std::optional<DiaDeCaixa> Dia_Caixa_Aberto_Da_Data(const QDate& data, const QString& operador = {}, int filial = 0);
// The same narrowed to a shift and to a department, when given, and of a branch's register (0: the logged branch's).
std::optional<DiaDeCaixa> Dia_Caixa_Aberto_Do_Turno(const QDate& data, const QString& turno,
    const QString& operador = {}, const QString& departamento = {}, int filial = 0);

// Inside the caller's unit of work: the day's row (of the register branch; of its operator when it has one)
// changed to `situacao` only while it is still open, waiting for another workstation that holds it. True when
// it was open; the row stays locked until the unit ends. ("A" takes it for a booking, "F" closes it.)
bool Toma_Dia_Caixa_Aberto(const DiaDeCaixa& dia, const QString& situacao, TDescTransacao& transacao);
// The same for a day in situation `de` ("F": a closed day taken to be opened again, or held while the next one
// opens with its closing): changed to `para` only while it is still in `de`.
bool Toma_Dia_Caixa(const DiaDeCaixa& dia, const QString& de, const QString& para, TDescTransacao& transacao);

class LancamentoNoCaixa {
public:
    // A booking of the date, its register day found now (while the caller checks the register). `exigido`:
    // the money is the till's, so the day must still be open when the booking is written (unless
    // Geral-Data_Caixa is "N", where no register is checked). `filial`: the branch whose register the money counts
    // in (a settlement's document's; 0: the logged branch's).
    explicit LancamentoNoCaixa(const QDate& data, bool exigido = true, const QString& operador = {}, int filial = 0);
    // A booking into a known register day (the cash-movement screen's, the one a settlement was booked into).
    explicit LancamentoNoCaixa(const DiaDeCaixa& dia, bool exigido = true);

    // Inside the booking's unit of work: the day taken until the unit ends; CaixaFechado when it is needed and
    // no longer open. The day the booking belongs to, nothing when there is none.
    std::optional<DiaDeCaixa> tomar(TDescTransacao& transacao) const;

private:
    QDate m_data;
    std::optional<DiaDeCaixa> m_dia;
    bool m_exigido = true;
};

// The register day a saved sale counts in: its date (a service order's closing date, a service invoice's RPS date), the
// shift stamped on it ("01" when none was), the shop floor, its seller where registers run per operator, of its own
// branch's register (as the cash statement counts it; branch 1's under a single register). Nothing for a document that
// is no sale.
std::optional<DiaDeCaixa> Dia_Em_Que_A_Venda_Conta(qint64 chave);
// The same where a register is checked: nothing under Geral-Data_Caixa "N".
std::optional<DiaDeCaixa> Dia_Caixa_Da_Venda(qint64 chave);
// The branch whose register holds the day: its own, else the logged branch's (branch 1's under a single register).
int Filial_Do_Dia_Caixa(const DiaDeCaixa& dia);
// The shift a document is stamped with: the one of the register day its unit took (`LancamentoNoCaixa::tomar`'s
// answer). A unit takes none only where no register is checked and none was open: the first, as the statement counts
// a document of no shift.
QString Turno_Do_Dia_Tomado(const std::optional<DiaDeCaixa>& dia);
// The register day exists and is closed.
bool Dia_Caixa_Fechado(const DiaDeCaixa& dia);
// "Caixa para dd/mm/aaaa, turno nn já foi fechado." ("Caixa da filial 2 para ..." for another branch's register)
QString Texto_Turno_Fechado(const DiaDeCaixa& dia);

// The register day a settlement (a receipt, a payment) keeps, written with it: "TURNO_CAIXA = ?",
// "DEPARTAMENTO_CAIXA = ?" and "OPERADOR_CAIXA = ?" added to the assignments, their values to the values; nothing
// when it went into no day.
void Colunas_Dia_Caixa(const std::optional<DiaDeCaixa>& dia, QStringList& atribuicoes, QVariantList& valores);

// The register day a settlement was booked into, from its date and the day it kept (TURNO_CAIXA,
// DEPARTAMENTO_CAIXA, OPERADOR_CAIXA as read), in the register of its own branch (the document's FILIAL, as the cash
// statement counts it; 0: the logged branch's); one stored before settlements kept their day counts in the LOJA
// day of shift 01 of its date.
DiaDeCaixa Dia_Caixa_Da_Baixa(
    const QDate& data, const QVariant& turno, const QVariant& departamento, const QVariant& operador, int filial = 0);

// A settlement counts in the register of its document's branch (as the cash statement counts it), whatever branch the
// workstation is logged into; a batch of settlements goes into one register day, so its documents must all be of one
// register (under a single register every branch's are). The branch of that register (0 when there are none);
// nothing, after the warning naming the branches, when they are of several.
std::optional<int> Filial_Unica_Das_Baixas(const QList<int>& filiais, const QString& titulo);

// Before a settlement's cancellation asks its question: the register day the settlement was booked into, which gets
// its money back, is still open. Otherwise false after the warning naming it ("A baixa foi lançada no turno 01 de
// 07/03/2024, já fechado."). When no register is checked only a closed day refuses.
bool Confere_Dia_Da_Baixa(const DiaDeCaixa& dia, const QString& titulo);

} // namespace pellurix
