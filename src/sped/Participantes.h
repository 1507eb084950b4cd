#pragma once

#include "sped/PeriodoSped.h"

#include <QList>
#include <QString>

// The 0150 working table: the clients of the period's sales NF and the suppliers of its purchases.
namespace pellurix::sped {

enum class TipoParticipante { Cliente, Fornecedor };

struct Participante {
    TipoParticipante tipo = TipoParticipante::Cliente;
    int codigoCadastro = 0; // CODIGO_CLIENTE or FORNECE.CODIGO
    QString codigo; // COD_PART, the same text the documents carry
    QString nome;
    QString codigoPais = QStringLiteral("1058");
    QString cnpj; // digits
    QString cpf; // digits
    QString inscricaoEstadual; // digits
    QString codigoCidade;
    QString suframa;
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
};

// The clients of the branch's sales NF of the period (or of the test NF), by code. A client without a city code
// or with a CNPJ/CPF of neither 14 nor 11 digits is shown to the user and listed all the same.
QList<Participante> SpedFisc_CriaTab_R0150_Particip_Clien(const PeriodoSped& periodo);

// The suppliers of the branch's purchases of the period (or of the test purchase), by code; supplier 1 never
// takes part. Checked as the clients are.
QList<Participante> SpedFisc_CriaTab_R0150_Particip_Forn(const PeriodoSped& periodo);

// The table as the file lists it: suppliers in descending code, then clients in ascending code.
QList<Participante> participantesDoPeriodo(const PeriodoSped& periodo);

} // namespace pellurix::sped
