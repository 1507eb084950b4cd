/*
 * Reads the live notes of all sales in one query, groups them by sale number, then judges each
 * sale in two passes: the first gathers its coupon NF-e and checks what they bill, the second
 * holds its other notes against the earliest of these. Each breach adds a message, so an empty
 * list means the rules hold.
 */
#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/VerdadesNotasFiscais.h"

#include <QMap>

namespace pellurix::passeio::verdades {

namespace {

struct NotaDaVenda {
    qint64 chave = 0;
    QString tipo;
    QString numero; // NR_PED_ORC_OS
    bool deCupom = false;
    // Summed from DUP_REC by the note's own key; zero when it has no row there.
    Decimal aReceber; // receivables of its own
};

} // namespace

QStringList conferirNotasDeCupom()
{
    // The live notes of every sale, in the order they were made.
    QMap<QString, QList<NotaDaVenda>> porVenda;
    // Ordering by key within a sale is what makes the first coupon NF-e met below the one with the
    // lowest key.
    for (const Linha& l :
        linhas(QStringLiteral("SELECT S.NR_PED_ORC_OS, N.CHAVE_TABELA, N.TIPO_DOC, N.NR_PED_ORC_OS, "
                              "IIF(%3, 'S', 'N'), (SELECT COALESCE(SUM(D.VALOR), 0) FROM DUP_REC D "
                              "WHERE D.CHAVE_TABELA_VENDA = N.CHAVE_TABELA) FROM %1 WHERE (%2) ORDER BY "
                              "P.VENDA, N.CHAVE_TABELA")
                   .arg(notasEVendas(), condicaoNotaViva(), condicaoNotaDeCupom())))
        porVenda[texto(l.at(0))] << NotaDaVenda { l.at(1).toLongLong(), texto(l.at(2)), texto(l.at(3)),
            texto(l.at(4)) == QLatin1String("S"), decimal(l.at(5)) };
    QStringList falhas;
    for (auto v = porVenda.cbegin(); v != porVenda.cend(); ++v) {
        QStringList deCupom;
        // Points into the map's list, which must stay unchanged while this is in use.
        const NotaDaVenda* primeira = nullptr;
        for (const NotaDaVenda& n : *v) {
            if (!n.deCupom)
                continue;
            deCupom << n.numero;
            if (!primeira)
                primeira = &n;
            if (n.aReceber > Decimal())
                falhas << QStringLiteral("NF-e de cupom %1 da venda %2 com contas a receber de %3")
                              .arg(n.numero, v.key(), reais(n.aReceber));
        }
        if (!primeira)
            continue;
        if (deCupom.size() > 1)
            falhas << QStringLiteral("venda %1 com %2 NF-e de cupom vivas: %3")
                          .arg(v.key())
                          .arg(deCupom.size())
                          .arg(deCupom.join(QStringLiteral(", ")));
        for (const NotaDaVenda& n : *v) {
            if (n.deCupom)
                continue;
            // An NF-e of the goods fails whatever its key, other types only with a higher one:
            // beside a coupon NF-e of key 20, an NFC-e of key 10 passes and one of key 30 is
            // reported.
            if (n.tipo == QLatin1String("NF"))
                falhas << QStringLiteral("venda %1 com a NF-e %2 e a NF-e de cupom %3")
                              .arg(v.key(), n.numero, primeira->numero);
            else if (n.chave > primeira->chave)
                falhas << QStringLiteral("venda %1 com a nota %2 emitida depois da NF-e de cupom %3")
                              .arg(v.key(), n.numero, primeira->numero);
        }
    }
    return falhas;
}

} // namespace pellurix::passeio::verdades
