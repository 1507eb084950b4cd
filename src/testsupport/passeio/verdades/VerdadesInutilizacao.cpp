/*
 * Checks that the voided invoice numbers SEFAZ holds, as the context carries them, and those the
 * database holds agree in both directions. One query groups the NF and NFC rows by a text key of
 * CNPJ, model, series and number. The check then walks the context's numbers against that map, and
 * the map against the context's numbers. Both sides meet only through that key, so its format here
 * must stay the same as the context's.
 */
#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/VerdadesNotasFiscais.h"

#include <QMap>
#include <QRegularExpression>

namespace pellurix::passeio::verdades {

namespace {

// The documents of the program that hold one number of an issuer's model and series.
struct DocumentosDoNumero {
    QStringList inutilizados; // voiding records, or documents stored voided
    QStringList vivos; // live notes
};

QString nomeDoModelo(int modelo)
{
    return modelo == 65 ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
}

// "NFC-e 7 da série 1 (CNPJ 11222333000181)" of the "<CNPJ>|<model>|<series>|<number>" form.
QString nomeDoNumero(const QString& numero)
{
    const QStringList partes = numero.split(QLatin1Char('|'));
    // A key without exactly four parts is shown as it came, so the failure still names it.
    if (partes.size() != 4)
        return numero;
    return QStringLiteral("%1 %2 da série %3 (CNPJ %4)")
        .arg(nomeDoModelo(partes.at(1).toInt()), partes.at(3), partes.at(2), partes.at(0));
}

} // namespace

QStringList conferirInutilizacoes(const ContextoVerdades& c)
{
    QMap<int, QString> cnpjs;
    // Only the digits stay: "11.222.333/0001-81" becomes "11222333000181". Branches with the same
    // CNPJ share their keys.
    for (const int filial : filiais())
        cnpjs.insert(filial,
            configuracao(QStringLiteral("EMPRESA-CGC"), filial).remove(QRegularExpression(QStringLiteral("\\D"))));
    QMap<QString, DocumentosDoNumero> banco;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT N.FILIAL, N.TIPO_DOC, N.SERIE_NF, N.NR_NF, N.NR_PED_ORC_OS, IIF(N.NR_PED_ORC_OS STARTING WITH "
             "'INUTILIZAR' OR COALESCE(TRIM(F.STATUS_NF), '') IN (%1), 'S', 'N'), IIF(%2, 'S', 'N') FROM VEN_BASIC N "
             "LEFT JOIN VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC IN ('NF', 'NFC') AND "
             "COALESCE(N.NR_NF, 0) > 0 ORDER BY N.CHAVE_TABELA")
                                     .arg(kStatusInutilizada, condicaoNotaViva()))) {
        // The series goes in as an integer, so "001" and "1" give the same key.
        const QString numero = QStringLiteral("%1|%2|%3|%4")
                                   .arg(cnpjs.value(l.at(0).toInt()))
                                   .arg(texto(l.at(1)) == QLatin1String("NFC") ? 65 : 55)
                                   .arg(l.at(2).toInt())
                                   .arg(l.at(3).toLongLong());
        DocumentosDoNumero& d = banco[numero];
        // Voided is tested first: a row that meets both conditions counts as voided, not live.
        if (texto(l.at(5)) == QLatin1String("S"))
            d.inutilizados << texto(l.at(4));
        else if (texto(l.at(6)) == QLatin1String("S"))
            d.vivos << texto(l.at(4));
    }
    QStringList falhas;
    for (const QString& numero : c.inutilizadosSefaz) {
        // A number absent from the database gives empty lists and fails as unrecorded; one held
        // just by a live note fails twice.
        const DocumentosDoNumero d = banco.value(numero);
        if (d.inutilizados.isEmpty())
            falhas << QStringLiteral("%1 inutilizada na SEFAZ e sem registro de inutilização no banco")
                          .arg(nomeDoNumero(numero));
        if (!d.vivos.isEmpty())
            falhas << QStringLiteral("%1 inutilizada na SEFAZ e com a nota %2 viva no banco")
                          .arg(nomeDoNumero(numero), d.vivos.join(QStringLiteral(", ")));
    }
    for (auto d = banco.cbegin(); d != banco.cend(); ++d) {
        if (!d->inutilizados.isEmpty() && !c.inutilizadosSefaz.contains(d.key()))
            falhas << QStringLiteral("%1 inutilizada no banco (%2) e não na SEFAZ")
                          .arg(nomeDoNumero(d.key()), d->inutilizados.join(QStringLiteral(", ")));
    }
    return falhas;
}

} // namespace pellurix::passeio::verdades
