#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

// What a bank's CNAB 400 return file says, as typed values: one row per transaction record (a slip the bank
// acted on), the totals of each trailer record, and the raw header and last transaction lines that the
// report's page header reads its fields from.
namespace pellurix::retorno {

inline const QString kBancoBradesco = QStringLiteral("237");
inline const QString kBancoSafra = QStringLiteral("422");
// The occurrence of a paid slip: the only one that settles a receivable.
inline const QString kOcorrenciaLiquidacao = QStringLiteral("06");
// The payment form (FORMA_PG_DUPREC) of a receivable settled by a bank return file.
inline constexpr int kFormaPagamentoRetorno = 5;

struct LinhaRetorno {
    int ordem = 0; // running number of the transaction records read, from 1
    int linhaArquivo = 0; // line of the file, for messages
    QDate dataCredito; // null when the file has none
    QString nomeArq;
    QString cnpjCpfSac;
    QString nossoNumero;
    QString numeroDocumento;
    QDate vencimento;
    Decimal valorDocumento;
    Decimal valorDespesas;
    Decimal valorJuros;
    Decimal valorMora;
    Decimal valorAbatimento;
    Decimal valorDescontos;
    Decimal valorPago;
    QString ocorrencia; // two digits
    QString motivoOcorrencia; // ten digits; the first reason is its first two
    QString contaCorrente; // the company's account at the bank, ten digits
    // The file and record that pay the slip: the bank, the file's date and bank notice (its header), the line. A
    // receivable it settles keeps it, so that the same file read again is told apart from the slip paid again in
    // another file.
    QString registroBaixa;
    // The document number field as the record carries it (what the remittance wrote there), for matching.
    QString documentoRemessa;
    // The first numeric field the settlement reads that is not all digits, described for the refusal (its name,
    // positions and text); empty when every one is. The occurrence is checked on every record, the other fields
    // on paid records only.
    QString campoNaoNumerico;
};

struct TotaisRetorno {
    qint64 nrAvisoBco = 0;
    qint64 qtdeCobranca = 0;
    Decimal valorCobranca;
    qint64 qtdeConfirmEntrada = 0;
    Decimal valorConfirmEntrada;
    qint64 qtdeLiquidacao = 0;
    Decimal valorLiquidacao;
    qint64 qtdeBaixadas = 0;
    Decimal valorBaixadas;
    qint64 qtdeAbatimCancelado = 0;
    Decimal valorAbatimCancelado;
    qint64 qtdeAbatimConcedido = 0;
    Decimal valorAbatimConcedido;
    qint64 qtdeConfirmProtesto = 0;
    Decimal valorConfirmProtesto;
    qint64 qtdeRateioCred = 0;
    Decimal valorRateioCred;
};

struct ArquivoRetorno {
    QString caminho;
    QString banco; // "237" or "422", from the header
    QString cabecalho; // the last header line ("0")
    QString ultimoDetalhe; // the last transaction line ("1"); empty when none
    QList<LinhaRetorno> linhas;
    QList<TotaisRetorno> totais;
};

} // namespace pellurix::retorno
