#pragma once

#include "shared/core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The bank's side of the collection: it reads the shop's CNAB 400 remittance (Bradesco, 237) and answers with a
// CNAB 400 return file, record by record at the positions of the bank's layout.
namespace pellurix::mes {

// A slip as the remittance's transaction record sends it; the texts as they stand in the record.
struct TituloRemessa {
    int linha = 0; // of the remittance file
    QString tipoInscricao; // the payer's, 219-220
    QString inscricao; // 221-234
    QString identificacaoEmpresa; // wallet, agency, account and digit, 21-37
    QString controleParticipante; // the shop's number of the slip, 38-62
    QString nossoNumero; // 71-81
    QString digitoNossoNumero; // 82
    QString numeroDocumento; // 111-120
    QString vencimento; // ddMMyy, 121-126
    Decimal valor; // 127-139, two implied places
};

struct CabecalhoRemessa {
    QString codigoEmpresa; // 27-46
    QString nomeEmpresa; // 47-76
};

struct RemessaLida {
    CabecalhoRemessa cabecalho;
    QList<TituloRemessa> titulos;
    QString erro; // why the file could not be read; empty when read
};

RemessaLida Le_Remessa_Bradesco(const QString& caminho);

// What the bank answers for one slip: paid (occurrence 06, the value paid on the credit date) or its entry
// confirmed (02).
struct OcorrenciaTitulo {
    TituloRemessa titulo;
    bool pago = false;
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

} // namespace pellurix::mes
