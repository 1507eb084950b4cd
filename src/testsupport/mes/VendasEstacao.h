#pragma once

#include "sales/orders/gravacao/PedidoParaGravar.h"
#include "shared/core/Decimal.h"
#include "testsupport/mes/MedidaEstrada.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <random>

// The sales road of one workstation: orders typed as the clerk types them (products, quantities, a client
// and a payment form drawn from the seeded generator), saved, and each issued as an NFC-e on conclusion.
namespace pellurix::mes {

enum class FormaPagamento { Dinheiro, Cartao, Boleto, ChequePre };
inline constexpr int kFormasPagamento = 4;
QString nomeForma(FormaPagamento forma);

struct VendaFeita {
    int pedido = 0; // VEN_BASIC key of the order
    int nfc = 0; // VEN_BASIC key of its NFC document (the last one, after a renumbering or contingency); 0: none
    FormaPagamento forma = FormaPagamento::Dinheiro;
    Decimal total;
    bool emitida = false; // the emission said the note was issued (authorised or in contingency)
};

struct ResultadoVendas {
    QList<VendaFeita> vendas;
    int impressoes = 0; // DANFC-e printed
    QStringList falhas; // what went wrong, in Portuguese
    // The time this workstation spent saving its orders and issuing their notes, one after the other.
    MedidaEstrada gravacao;
    MedidaEstrada emissao;
};

// Clients and opening stock the sales draw on, registered on day 0 through the client register and the
// stock's quick adjustment. The failures; empty when registered.
QStringList cadastrarClientesEEstoque(int clientes, int estoqueInicial);

// `quantas` sales of the day on this workstation, the clock moved from sale to sale; `inicioMinuto` spreads the
// workstations' clocks apart. Needs the NFC-e emission installed (see prepararEstacaoNFCe).
ResultadoVendas venderNoDia(const QDate& dia, std::mt19937& sorteio, int quantas, int inicioMinuto);
// The moment of a workstation's sale: the morning's sales follow each other seconds apart, so the tax authority's
// clock (the scenario's, held at horaDasVendas) finds every NFC-e issued within its tolerance of a few minutes.
QDateTime momentoDaVenda(const QDate& dia, int inicioMinuto, int venda);
QDateTime horaDasVendas(const QDate& dia);

// An order typed as the counter's clerk types it: one to three of the goods stocked at least `estoqueMinimo` in
// branch 1, for one of the shop's clients, paid in `forma`; nothing when the shop has no such goods or clients.
std::optional<PedidoParaGravar> pedidoDoBalcao(
    const QDate& dia, std::mt19937& sorteio, FormaPagamento forma, int estoqueMinimo = 1);

// One line per sale, so a workstation process can hand its result to the scenario.
QByteArray serializarVendas(const ResultadoVendas& r);
ResultadoVendas lerVendas(const QByteArray& texto);

} // namespace pellurix::mes
