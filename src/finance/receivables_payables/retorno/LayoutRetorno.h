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
};

// The layout of the bank; nullptr for a bank whose return files the system does not read.
const LayoutRetorno* Layout_Retorno_Banco(const QString& banco);

// The characters at a 1-based position (blanks past the end of the line).
QString campo(const QString& linha, int posicao, int tamanho);
// Two implied decimals.
Decimal valorCampo(const QString& linha, int posicao, int tamanho);
qint64 inteiroCampo(const QString& linha, int posicao, int tamanho);
QDate dataCampo(const QString& linha, int posicao, int tamanho);

} // namespace pellurix::retorno
