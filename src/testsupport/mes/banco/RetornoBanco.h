#pragma once

#include "shared/core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The bank's side of the collection: it reads the shop's CNAB 400 remittance (Bradesco, 237; Safra, 422) and answers
// with a CNAB 400 return file, record by record at the positions of the bank's layout.
namespace pellurix::mes {

// A slip as the remittance's transaction record sends it; the texts as they stand in the record.
struct TituloRemessa {
    int linha = 0; // of the remittance file
    QString tipoInscricao; // the payer's, 219-220
    QString inscricao; // 221-234
    QString identificacaoEmpresa; // 237: wallet, agency, account and digit, 21-37; 422: agency, account, digit, 18-31
    QString controleParticipante; // the shop's number of the slip, 38-62
    QString nossoNumero; // 237: 71-81; 422: 63-70
    QString digitoNossoNumero; // 237: 82; 422: 71
    QString numeroDocumento; // 111-120
    QString tipoInscricaoEmpresa; // 422: the company's, 2-3
    QString inscricaoEmpresa; // 422: 4-17
    QString vencimento; // ddMMyy, 121-126
    Decimal valor; // 127-139, two implied places
};

struct CabecalhoRemessa {
    QString codigoEmpresa; // 237: 27-46; 422: 27-40
    QString nomeEmpresa; // 47-76
};

struct RemessaLida {
    CabecalhoRemessa cabecalho;
    QList<TituloRemessa> titulos;
    QString erro; // why the file could not be read; empty when read
};

RemessaLida Le_Remessa_Bradesco(const QString& caminho);
RemessaLida Le_Remessa_Safra(const QString& caminho);
// The remittance of the bank ("237" or "422").
RemessaLida Le_Remessa_Do_Banco(const QString& banco, const QString& caminho);

// What the bank answers for one slip: paid (occurrence 06, on the credit date) or its entry confirmed (02). The
// payer pays the slip's value, or what `valorPago` says (less or more than it).
struct OcorrenciaTitulo {
    TituloRemessa titulo;
    bool pago = false;
    std::optional<Decimal> valorPago;
    Decimal pagoNoBanco() const { return valorPago.value_or(titulo.valor); }
};

struct PedidoRetorno {
    CabecalhoRemessa cabecalho;
    QList<OcorrenciaTitulo> ocorrencias;
    QDate gravacao; // the file's date
    QDate credito; // the paid slips' credit date
    int avisoBancario = 1;
};

// The whole file: header, one transaction record per slip, trailer; lines of 400 characters ended by CR LF.
QByteArray Monta_Retorno_Bradesco(const PedidoRetorno& pedido);
QByteArray Monta_Retorno_Safra(const PedidoRetorno& pedido);
// The return file of the bank ("237" or "422").
QByteArray Monta_Retorno_Do_Banco(const QString& banco, const PedidoRetorno& pedido);

// The bank's file written whole where the office picks it up (its folder made when missing). False when it could not.
bool Grava_Arquivo_Banco(const QString& caminho, const QByteArray& bytes);

} // namespace pellurix::mes
