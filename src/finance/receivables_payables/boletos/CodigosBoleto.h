#pragma once

#include "finance/receivables_payables/boletos/ConfiguracaoBoleto.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>

// The identity and machine-readable codes of an own bank slip: nosso número with its check digit, the
// 44-digit bar code and the typed line. Plain functions over the bank's settings; the only boxes are the
// ones the routines name (Safra range, bad bar code). A value that cannot be written without cutting it
// raises Erro with the text for the user.
namespace pellurix {

// Text longer than n: its first n characters; else its digits ("0" when none) left-padded with "0" to n.
QString Ajusta_Numero(const QString& texto, int n);
// The character after the first hyphen; the first character when there is none.
QString Digito_Apos_Hifen(const QString& texto);
// The trimmed text as an integer; 0 when it is none.
qint64 Inteiro_Ou_Zero(const QString& texto);

QString Carteira_Do_Banco(const ConfiguracaoBoleto& config);

// The amount without decimal comma, with the decimals the bank and kind give (001 and 237: "I" 5, "P" 3,
// otherwise 2; 422: "P" as "00.00", otherwise 2); empty for no bank. Rounded half up.
QString Formata_Valor_Remessa(const QString& banco, const QString& tipo, const Decimal& valor);

// Days from 07/10/1997 to the due date (issue date + 15 for due kinds 2 to 4), on the FEBRABAN cycle:
// 1000 again after 9999 (22/02/2025), every 9000 days; 0000 before the base date.
QString Fator_Vencimento(int tipoVencimento, const QDate& emissao, const QDate& vencimento);
// The amount in cents, ten digits; an amount that does not fit raises Erro.
QString Valor_Codigo_Barras(const Decimal& valor);
// Modulus-10 check digit (weights 2, 1 from the right, digits of each product added).
QString Digito_Modulo10(const QString& digitos);
// Modulus-11 general digit of the first 43 digits; empty when they are not 43 digits.
QString Digito_Geral(const QString& codigo43);
// As Digito_Geral, showing the "ERRO CÓDIGO DE BARRAS" box when the code is invalid.
QString Digito_Geral_Codigo_Barras(const QString& codigo43);

// True when the number lies in the Safra range (limits inclusive).
bool Nosso_Numero_Safra_Na_Faixa(const ConfiguracaoBoleto& config, qint64 numero);
// The nosso número with its check digit (12 characters; 9 for Safra; Banco do Brasil under a 7-digit convênio:
// convênio and 10 digits of the title, 17, no check digit). Safra outside its range: the box and "000000000". A
// Banco do Brasil number that does not fit its digits, or a setting that does not fit its positions, raises Erro.
QString Gera_Nosso_Numero(const ConfiguracaoBoleto& config, qint64 numero);
// Gera_Nosso_Numero with the separator before its check digit ("N": none).
QString Nosso_Numero_Com_Digito(const ConfiguracaoBoleto& config, qint64 numero, QChar separador);

QString Gera_Codigo_Barras(const ConfiguracaoBoleto& config, int tipoVencimento, const QString& nossoNumero,
    const QDate& emissao, const QDate& vencimento, const Decimal& valor);
// "99999.9999D  99999.99999D  99999.99999D  D  99999999999999" of a 44-digit bar code.
QString Gera_Linha_Digitavel(const QString& codigoBarras);
// The bar code back from a typed line, every check digit verified; empty when one does not match.
QString Codigo_Barras_Da_Linha(const QString& linhaDigitavel);

// What the slip form fills for one slip, in its calling order.
struct CodigosBoleto {
    QString nossoNumero; // shown on the slip without its check digit
    QString nossoNumeroComDigito; // with "-" before the check digit (none when the number has no check digit)
    QString dacNossoNumero;
    QString nossoNumeroArquivo; // as the remittance writes it, with its check digit
    QString nossoNumeroCodigoBarras; // as the bar code carries it
    QString codigoBarras;
    QString linhaDigitavel;
};
// The slip's nosso número in its forms, without the bar code (what a remittance needs).
CodigosBoleto Nosso_Numero_Do_Boleto(const ConfiguracaoBoleto& config, qint64 ordem, int posicao);
// Codes of a slip: its ORDEM for 001 and 237; for 422 the number is the counter plus the slip's position
// in the list (from 1).
CodigosBoleto Prepara_Codigos_Boleto(const ConfiguracaoBoleto& config, qint64 ordem, int posicao, const QDate& emissao,
    const QDate& vencimento, const Decimal& valor);
// The number a slip gets: ORDEM, or the Safra counter plus the position.
qint64 Numero_Do_Boleto(const ConfiguracaoBoleto& config, qint64 ordem, int posicao);

} // namespace pellurix
