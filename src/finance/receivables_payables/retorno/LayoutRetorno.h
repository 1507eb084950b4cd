#pragma once

#include "finance/receivables_payables/retorno/RegistrosRetorno.h"

// Where each bank puts the fields of its return records. Each bank reads its own positions; positions are
// 1-based as the banks' layouts give them, on lines of exactly 400 characters.
namespace pellurix::retorno {

// The company as the bank identifies it, for the report's page header.
struct CedenteRetorno {
    QString nome;
    QString agencia;
    QString conta;
    QString digito;
};

class LayoutRetorno {
public:
    virtual ~LayoutRetorno() = default;
    virtual QString banco() const = 0;
    // A transaction record ("1"); `ordem` and the file name are the caller's.
    virtual LinhaRetorno detalhe(const QString& linha) const = 0;
    virtual TotaisRetorno trailer(const QString& linha) const = 0;
    // Bank code and name as the header gives them ("237" + "BRADESCO       ").
    virtual QString nomeBanco(const QString& cabecalho) const = 0;
    // The company's name and account, from the header and the last transaction record.
    virtual CedenteRetorno cedente(const QString& cabecalho, const QString& detalhe) const = 0;
    // A receivable's number as the remittance writes it in the field the return record carries back, and that
    // field's width; both compared as fields filled with zeros on the left (Documento_Normalizado).
    virtual QString documentoComoRemessa(const QString& numero) const = 0;
    virtual int larguraDocumento() const = 0;
};

// A numeric field of a record: its name in messages, its 1-based position and size.
struct CampoNumerico {
    const char* nome;
    int posicao;
    int tamanho;
};

// A document number field compared as the zero-filled field it is: blanks after it dropped, zeros put before
// it up to the width ("NP4/01    " and "0000NP4/01" are one number).
QString Documento_Normalizado(const QString& campo, int largura);

// The layout of the bank; nullptr for a bank whose return files the system does not read.
const LayoutRetorno* Layout_Retorno_Banco(const QString& banco);

// The characters at a 1-based position (blanks past the end of the line).
QString campo(const QString& linha, int posicao, int tamanho);
// Two implied decimals.
Decimal valorCampo(const QString& linha, int posicao, int tamanho);
qint64 inteiroCampo(const QString& linha, int posicao, int tamanho);
// ddmmyy or ddmmyyyy; a null date for blanks, zeros or no valid date, without a box.
QDate dataCampo(const QString& linha, int posicao, int tamanho);

} // namespace pellurix::retorno
