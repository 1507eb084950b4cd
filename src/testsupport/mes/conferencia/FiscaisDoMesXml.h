#pragma once

#include "shared/core/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// What the month's fiscal XML files say, read on their own (no code of the program's): the notes the tax authority
// authorised in production with their totals, the cancellations it registered and the numbers it voided.
namespace pellurix::teste::mes {

struct NotaXml {
    QString chave;
    QString modelo, serie, numero;
    QDate emissao;
    Decimal vNF, vDesc, vProd, vBC, vICMS, vST, vIPI; // ICMSTot
};

struct InutilizacaoXml {
    QString modelo, serie;
    qint64 inicial = 0, final = 0;
    QDate recebimento;
};

struct FiscaisDoMes {
    QMap<QString, NotaXml> notas; // authorised in production, by key
    QSet<QString> canceladas; // keys with a cancellation registered (135, 155)
    QList<InutilizacaoXml> inutilizacoes; // voided in production
};

// Every XML file under the folders (their sub-folders included).
FiscaisDoMes lerFiscaisDoMes(const QStringList& pastas);

} // namespace pellurix::teste::mes
