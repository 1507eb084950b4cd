#pragma once

#include "shared/firebird/ComandoPreparado.h"

#include <QDate>
#include <QMetaType>
#include <QTime>
#include <QVariant>
#include <firebird/Interface.h>

namespace pellurix::firebird {

// Scaled NUMERIC and DECIMAL read as the project's exact Decimal (a double only when asked).
enum class LeituraNumerica { Exata, Double };

// The type a column reads as.
QMetaType tipoQt(const CampoMensagem& campo, LeituraNumerica numerica);

bool campoNulo(const CampoMensagem& campo, const unsigned char* mensagem);

// A DATE or TIME field (not NULL) as lerCampo reads it, without a variant.
QDate dataDoCampo(const CampoMensagem& campo, const unsigned char* mensagem);
QTime horaDoCampo(const CampoMensagem& campo, const unsigned char* mensagem);

// The field of a fetched row. BLOBs are read through the transaction that fetched the row.
QVariant lerCampo(const CampoMensagem& campo, const unsigned char* mensagem, LeituraNumerica numerica,
    Firebird::IAttachment* anexo, Firebird::ITransaction* transacao);

// How a bound value travels to a parameter the statement describes as `destino`: exact numbers as
// scaled integers (as text when they exceed 64 bits, which the server converts exactly), texts in the
// connection's WIN1252, dates and times as such, NULL in the parameter's own type.
CampoMensagem formatoDoValor(const QVariant& valor, const CampoMensagem& destino);

// Writes the value into its field of an input message laid out by formatoDoValor.
void escreverCampo(const QVariant& valor, const CampoMensagem& campo, unsigned char* mensagem,
    Firebird::IAttachment* anexo, Firebird::ITransaction* transacao);

// Lets a Decimal in a QVariant read as a text without needless zeros ("2.5") or a number (toDouble,
// toLongLong).
void registrarConversoesDecimal();

} // namespace pellurix::firebird
