/*
 * Checks that the NF and NFC numbers in VEN_BASIC run without repeats or holes within each type,
 * branch and series. One query fills a map from series to numbers to the documents holding them,
 * and one pass over it writes the faults. The maps keep their keys sorted, which the gap test
 * relies on, since it compares a number with the one before it.
 */
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QSqlQuery>
#include <map>
#include <optional>
#include <tuple>

namespace pellurix::teste::mes {

namespace {

// One series of one type in one branch, as the numbering draws it.
struct SerieFiscal {
    QString tipo;
    int filial = 0;
    int serie = 0;
    bool operator<(const SerieFiscal& outra) const
    {
        return std::tie(tipo, filial, serie) < std::tie(outra.tipo, outra.filial, outra.serie);
    }
    QString texto() const
    {
        return QStringLiteral("%1 filial %2 série %3")
            .arg(tipo == QLatin1String("NFC") ? QStringLiteral("NFC-e") : QStringLiteral("NF-e"))
            .arg(filial)
            .arg(serie);
    }
};

// Gaps are told as ranges: a run that lost a thousand numbers says so once.
QString faixa(qint64 primeiro, qint64 ultimo)
{
    return primeiro == ultimo ? QString::number(primeiro) : QStringLiteral("%1 a %2").arg(primeiro).arg(ultimo);
}

} // namespace

Falhas conferirNumeracao()
{
    Falhas falhas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TIPO_DOC, FILIAL, SERIE_NF, NR_NF, NR_PED_ORC_OS FROM VEN_BASIC WHERE TIPO_DOC IN "
                       "('NF', 'NFC') AND NR_NF IS NOT NULL ORDER BY TIPO_DOC, FILIAL, SERIE_NF, NR_NF, CHAVE_TABELA"));
    // Rows sharing a number gather in one list, in CHAVE_TABELA order, so a repeat shows as a list
    // longer than one.
    std::map<SerieFiscal, std::map<qint64, QStringList>> series;
    while (q.next())
        series[{ textoDoCampo(q, 0).trimmed(), q.value(1).toInt(), q.value(2).toInt() }][q.value(3).toLongLong()]
            << textoDoCampo(q, 4).trimmed();
    for (const auto& [serie, numeros] : series) {
        // Starts empty for each series, so the lowest number held is the starting point and
        // nothing is said of those below it.
        std::optional<qint64> anterior;
        for (const auto& [numero, documentos] : numeros) {
            if (documentos.size() > 1)
                falhas << QStringLiteral("%1: número %2 em %3 documentos (%4)")
                              .arg(serie.texto())
                              .arg(numero)
                              .arg(documentos.size())
                              .arg(documentos.join(QStringLiteral(", ")));
            // With 5, 6 and 9 held, 9 is greater than 6 + 1 and the fault names 7 a 8.
            if (anterior && numero > *anterior + 1)
                falhas << QStringLiteral("%1: números %2 sem documento nem inutilização")
                              .arg(serie.texto(), faixa(*anterior + 1, numero - 1));
            anterior = numero;
        }
    }
    return falhas;
}

} // namespace pellurix::teste::mes
