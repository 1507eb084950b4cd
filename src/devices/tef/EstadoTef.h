#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>

// What the TEF module keeps between calls: one exchange at a time, so one record of the last answer, the
// three request blocks, the transaction numbers of the sale and its per-sale table of TEF lines.
namespace pellurix::tef {

// Card networks by index, as exchanged in field 010-000.
enum Rede { RedeAmex = 0, RedeRedecard = 1, RedeVisanet = 2, RedeTecban = 3, RedeHcard = 4, RedeGetnet = 5 };

struct ParcelaTef {
    QDate data;
    Decimal valor; // as the manager sent it (not divided)
    qint64 nsu = 0;
};

// The answer fields of the last exchange (TRegGeralTEF).
struct RegGeralTef {
    QString header;
    qint64 identificacao = 0;
    QString documento;
    Decimal valor;
    int moeda = 0;
    QString cmc7;
    int tipoPessoa = 1;
    QString documentoPessoa;
    QDate dataCheque;
    QString status;
    int rede = RedeRedecard;
    qint64 tipoTransacao = 0;
    QString nsu;
    qint64 autorizacao = 0;
    qint64 lote = 0;
    QString horaHost;
    QString horaLocal;
    int financiamento = 0;
    int quantidadeParcelas = 0;
    QDate dataTransacao;
    QTime horaTransacao;
    QDate dataPreDatado;
    QString nsuCancelada;
    QDate dataCancelada;
    QTime horaCancelada;
    QString finalizacao;
    int linhasComprovante = 0;
    QString mensagem;
    QString mensagem2;
    QString banco;
    QString agencia;
    int digitoAgencia = 0;
    QString conta;
    int digitoConta = 0;
    QString numeroCheque;
    int digitoCheque = 0;
    qint64 fim = 0;
    std::array<ParcelaTef, 99> parcelas {};
};

struct PedidoCartao {
    QString documento; // at most 12
    Decimal valor;
    int moeda = 0;
};

struct PedidoCheque {
    QString documento;
    Decimal valor;
    QString cmc7;
    int tipoPessoa = 1; // 0 legal, 1 natural
    QString documentoPessoa;
    QDate dataCheque;
    QString banco;
    QString agencia;
    int digitoAgencia = 0;
    QString conta;
    int digitoConta = 0;
    QString numeroCheque;
    int digitoCheque = 0;
};

struct PedidoCancelamento {
    Decimal valor;
    int rede = RedeRedecard;
    QString nsu = QStringLiteral("0");
    QDate data;
    QTime hora;
};

// One entry of the per-sale table (TRegParcela_Imp_TEF): the sale's non-TEF lines first, its TEF lines
// after them in the order of their transactions.
struct ParcelaImpTef {
    int chaveVenda = 0;
    int linha = 0;
    QString nomePlano; // as the fiscal printer knows it, 16 characters
    QString indiceEcf;
    QDate vencimento;
    Decimal valor;
};

// The manager serving the current network: folders and window title.
struct GerenciadorSelecionado {
    int tipo = 0;
    QString pasta; // the manager's folder, with a final separator
    QString pastaEspelho; // the local mirror; empty before the first selection
    QString tituloJanela = QStringLiteral("Tef_dial");
};

struct EstadoTef {
    int iTransacaoTEF = 0;
    int iLinhaTEFAtual = 0;
    int iQtdeFormasTEF = 0;
    qint64 tipoTransacao = 0; // 70 cheque consultation, 11 card (set by the sale flows)
    RegGeralTef reg;
    PedidoCartao cartao;
    PedidoCheque cheque;
    PedidoCancelamento cancelamento;
    std::array<ParcelaImpTef, 99> parcelasImp {};
    GerenciadorSelecionado gerenciador;
    bool gerenciadorSelecionado = false;
    // The data origin of the sale being paid ("LOCAL" or "REMOTO").
    QString origemVenda = QStringLiteral("LOCAL");
};

EstadoTef& estadoTef();

// Transaction number n as the files spell it: 0 counts as 1, three digits.
int transacaoValida(int n);
QString numeroArquivo(int n);

} // namespace pellurix::tef
