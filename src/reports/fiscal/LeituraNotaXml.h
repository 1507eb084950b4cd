#pragma once

#include "shared/core/Decimal.h"

#include <QByteArrayView>
#include <QString>

// The few values the issued-documents report takes from a signed NF-e or NFC-e file, each between its plain
// markers inside the first block of its outer markers (letter case aside). No parser: nothing in the file
// (a DTD, an entity) is ever resolved or fetched.
namespace pellurix::relatorios {

struct NotaLida {
    QString cnpjEmitente;
    QString statusProtocolo; // cStat of infProt, upper case and trimmed; empty: no protocol yet
    QString chaveProtocolo; // chNFe of infProt, upper case, without blanks
    QString emissao; // dhEmi
    QString modelo;
    QString numero;
    QString serie;
    QString tipoOperacao;
    QString cpfDestinatario;
    QString cnpjDestinatario;
    QString nomeDestinatario;
    QString cfop; // of the first item
    Decimal frete;
    Decimal desconto;
    Decimal st;
    Decimal total;
    Decimal pis;
    Decimal cofins;
    Decimal icms;
};

NotaLida Le_Nota_XML(const QString& texto);
// The same from the file's bytes (UTF-8): the markers are sought in the bytes and only the values decoded; a
// file whose blocks are not in their usual letter case is read as text.
NotaLida Le_Nota_XML(QByteArrayView bytes);

// The text ends with the closing tag of its root element: a file cut short while it was written does not.
bool XML_Completo(QByteArrayView texto);

// A money value as written ("1234.56"); 0 when missing or not a number.
Decimal Valor_Da_Nota(const QString& texto);

// Upper case of the letters a to z only, as the report always showed names.
QString Maiusculas_Basicas(const QString& texto);

// The 44 characters after 'Id="NFe' (the key of a document not yet authorised); empty when absent.
QString Chave_Do_Id(const QString& texto);

// An access key: 44 digits. Only such a key may become part of a file path.
bool Chave_De_Acesso_Valida(const QString& chave);

} // namespace pellurix::relatorios
