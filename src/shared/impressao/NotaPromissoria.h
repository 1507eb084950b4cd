#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Wording and figures of the promissory note and the payment booklet of a sale: the date and the amount
// in words, the protected amount, the booklet's late interest and its 48 bar-code digits.
namespace pellurix {

// The month's name in upper case ("MARÇO").
QString Nome_Mes_Maiusculo(const QDate& data);
// "Aos cinco dias do mes de março do ano de dois mil e vinte e quatro " ("Ao um dia ..." on the 1st).
QString Data_Por_Extenso_Promissoria(const QDate& data);
// ",##0.00" filled on the left with "*" to 14: 1234.5 -> "******1.234,50".
QString Valor_Protegido_Asteriscos(const Decimal& valor);
// The ten lines of a note (the company's name, CNPJ, city and state from the configuration). sData is
// the due date as typed ("dd/mm/yyyy").
QStringList Texto_Nota_Promissoria(const QString& sData, const QString& sEmitente, const QString& sCPF_CNPJ,
    const QString& sEndereco, const Decimal& dValor);

// Daily interest of a booklet instalment: Pedido-PercJurosCarne percent of its value, in cents.
Decimal Juros_Dia_Carne(const Decimal& valor);
// Daily interest times the whole days past the due date; 0 on or before it.
Decimal Juros_Atraso_Carne(const Decimal& dJurosDia, const QDate& dVencimento);
// "( 100,00  +  10,00  =  110,00 )"
QString Texto_Prestacao_Carne(const Decimal& valor, const Decimal& juros);
// Order, due date "DDMMYYYY", value and daily interest ("0.00"), each as its digits zero-filled to 12.
QString Codigo_Barras_Carne(int iOrdem, const QDate& dVencimento, const Decimal& dValor, const Decimal& dJurosDia);

// File name of an exported document ("NP_", "CN_" and a document number or client name): letters, digits,
// "-", "_" and "." only, so that no name can leave the export folder or break on Windows.
QString Nome_Arquivo_Seguro(const QString& nome);

} // namespace pellurix
