#pragma once

#include "shared/cadastro/Cadastro.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Card administrators (AD_CART) and the batches of card sales they owe the store (LOTE_CART): the fee and the
// days to deposit of an administrator, the net value and deposit dates of a batch's instalments, their save
// (the instalments of one sale whole or not at all), change, delete, settlement and its cancellation.
namespace pellurix {

// The administrators' register: name, short name, fee (above 0) and days to deposit (not 0); codes from
// GEN_AD_CART_CODIGO.
DefinicaoCadastro Cadastro_Administradoras_Cartao();
// The days field keeps its digits alone ("0" when there are none).
QString Somente_Digitos_Dias(const QString& texto);

struct AdministradoraCartao {
    int codigo = 0;
    QString nome;
    Decimal taxa; // percent
    QString dias; // DIAS_PARA_REPASSE as stored (empty when none)
};
std::optional<AdministradoraCartao> Le_Administradora_Cartao(int codigo);

// What leaving the administrator's code allows: nothing when the administrator can feed a batch, otherwise
// the box that stops the entry (no fee, no days to deposit).
std::optional<Aviso> Valida_Administradora_Lote(const QString& codigo);

// value - value x fee / 100, rounded to cents (half up).
Decimal Calcula_VrLiquido(const Decimal& taxa, const Decimal& valor);

struct ParcelaLote {
    QString numeroLote; // "44_PARC3"
    Decimal valor;
    QDate deposito;
    Decimal liquido;
    int parcela = 0; // k of a generated instalment, 0 for a row typed otherwise
};
// The batch number the next row is expected to take: past the table's highest ORDEM and its generator's.
qint64 Proximo_Numero_Lote();
// "Gerar Parcelas": n instalments of the value each, deposited k x days after the sale, labelled from the
// batch number the next row would take; the save labels them again by the keys they take.
QList<ParcelaLote> Gera_Parcelas_Lote(
    const AdministradoraCartao& administradora, int n, const Decimal& valor, const QDate& venda);

struct LoteCartao {
    qint64 ordem = 0; // 0: new instalments
    QString administradora; // code as typed
    QString numeroLote;
    QDate venda;
    QString valor; // as typed
    QString cliente;
    QString cartao;
    // Read back only.
    QDate deposito;
    Decimal taxa;
    Decimal liquido;
    QString situacao;
    QDate baixa;
    QString nomeAdministradora;
    int parcela = 0; // k of a generated instalment, 0 when the row has none
};
std::optional<LoteCartao> Le_Lote_Cartao(qint64 ordem);
// Rows of the sale-date period, every branch, in ORDEM order.
QList<LoteCartao> Consulta_Lotes_Cartao(const QDate& de, const QDate& ate);

// Save: the checks in the screen's order (each told), then the instalments in one unit of work (a failure on
// any leaves none; their keys drawn first, a generated label names its row's own key) or, with no
// instalments, the change of the row on display (only while it is open; fee and net value from the
// administrator as it stands; the stored deposit date kept unless the sale date or the administrator changed,
// then the sale date plus the row's own k periods). The ORDEM to show (the last instalment written, the
// changed row); 0 when refused or failed.
qint64 Grava_Lote_Cartao(const LoteCartao& cabecalho, const QList<ParcelaLote>& parcelas);

// Delete, settle and cancel the settlement: refused for the row's situation, the register day of the sale
// (settlement) date, the question; the row is taken only in its expected situation.
bool Exclui_Lote_Cartao(qint64 ordem);
bool Baixa_Lote_Cartao(qint64 ordem, const QString& data);
bool Cancela_Baixa_Lote_Cartao(qint64 ordem);

} // namespace pellurix
