/*
 * Walks folders of fiscal XML and sorts what it finds into authorised notes, cancelled keys and
 * voided ranges. Each file is first flattened by folhas into a map from "parent/name" to text, and
 * the root element's name then picks the branch that reads it. A file that cannot be opened, is
 * not well formed or has another root adds nothing and raises no complaint. Notes are keyed by
 * access key and cancellations form a set, so copies of one file collapse; voided ranges are
 * appended once per file.
 */
#include "testsupport/mes/conferencia/FiscaisDoMesXml.h"

#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>

namespace pellurix::teste::mes {

namespace {

// The leaves of one XML by their parent and name ("ide/nNF", "ICMSTot/vNF", "infProt/cStat"), the first of
// each; the item's values (under det) are left out.
QMap<QString, QString> folhas(const QByteArray& xml, QString& raiz)
{
    // The reader keeps only the path of open elements, never a tree, so a leaf's key comes from
    // the last two names on that path.
    QMap<QString, QString> valores;
    QXmlStreamReader leitor(xml);
    QStringList caminho;
    while (!leitor.atEnd()) {
        const QXmlStreamReader::TokenType token = leitor.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (caminho.isEmpty())
                raiz = leitor.name().toString();
            if (leitor.name() == QLatin1String("infNFe"))
                valores.insert(QStringLiteral("infNFe/@Id"), leitor.attributes().value(QLatin1String("Id")).toString());
            caminho << leitor.name().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            caminho.removeLast();
        } else if (token == QXmlStreamReader::Characters && !leitor.isWhitespace() && caminho.size() >= 2
            && !caminho.contains(QLatin1String("det"))) {
            const QString chave = caminho.at(caminho.size() - 2) + QLatin1Char('/') + caminho.last();
            // The first value wins. In a voiding, request and answer both have an infInut, so a
            // name present in both, such as tpAmb, is taken from whichever stands first in the
            // file.
            if (!valores.contains(chave))
                valores.insert(chave, leitor.text().toString().trimmed());
        }
    }
    // A parse error drops the leaves already read, so a truncated file cannot yield a note with
    // half its totals. The root may still be set, but the status tests then see empty text and
    // skip the file.
    return leitor.hasError() ? QMap<QString, QString>() : valores;
}

Decimal numero(const QMap<QString, QString>& v, const char* chave)
{
    return Decimal::fromString(v.value(QLatin1String(chave)));
}

QDate dia(const QString& texto)
{
    // Keeps the date as written, without shifting time zones: "2031-03-20T23:30:00-03:00" gives 20
    // March. Missing text gives an invalid date.
    return QDate::fromString(texto.left(10), Qt::ISODate);
}

} // namespace

FiscaisDoMes lerFiscaisDoMes(const QStringList& pastas)
{
    FiscaisDoMes f;
    for (const QString& pasta : pastas) {
        QDirIterator it(pasta, { QStringLiteral("*.xml"), QStringLiteral("*.XML") }, QDir::Files,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            QFile arquivo(it.next());
            if (!arquivo.open(QIODevice::ReadOnly))
                continue;
            QString raiz;
            const QMap<QString, QString> v = folhas(arquivo.readAll(), raiz);
            if (raiz == QLatin1String("nfeProc")) {
                // The protocol decides, not the note itself: tpAmb 1 is production, and 100 or 150
                // means authorised in or out of time.
                const QString status = v.value(QStringLiteral("infProt/cStat"));
                if (v.value(QStringLiteral("infProt/tpAmb")) != QLatin1String("1")
                    || (status != QLatin1String("100") && status != QLatin1String("150")))
                    continue;
                NotaXml n;
                n.chave = v.value(QStringLiteral("infProt/chNFe"));
                n.modelo = v.value(QStringLiteral("ide/mod"));
                n.serie = v.value(QStringLiteral("ide/serie"));
                n.numero = v.value(QStringLiteral("ide/nNF"));
                n.emissao = dia(v.value(QStringLiteral("ide/dhEmi")));
                n.vNF = numero(v, "ICMSTot/vNF");
                n.vDesc = numero(v, "ICMSTot/vDesc");
                n.vProd = numero(v, "ICMSTot/vProd");
                n.vBC = numero(v, "ICMSTot/vBC");
                n.vICMS = numero(v, "ICMSTot/vICMS");
                n.vST = numero(v, "ICMSTot/vST");
                n.vIPI = numero(v, "ICMSTot/vIPI");
                // A second file with the same key replaces the first.
                f.notas.insert(n.chave, n);
            } else if (raiz == QLatin1String("procEventoNFe")) {
                const QString status = v.value(QStringLiteral("infEvento/cStat"));
                // Event type 110111 is the cancellation; other events, such as a correction
                // letter, leave the note as it was.
                if (v.value(QStringLiteral("infEvento/tpEvento")) == QLatin1String("110111")
                    && (status == QLatin1String("135") || status == QLatin1String("155")))
                    f.canceladas.insert(v.value(QStringLiteral("infEvento/chNFe")));
            } else if (raiz.compare(QLatin1String("procInutNFe"), Qt::CaseInsensitive) == 0) {
                // The request's range; the answer's status, environment and receipt.
                if (v.value(QStringLiteral("infInut/cStat")) != QLatin1String("102")
                    || v.value(QStringLiteral("infInut/tpAmb")) != QLatin1String("1"))
                    continue;
                InutilizacaoXml i;
                i.modelo = v.value(QStringLiteral("infInut/mod"));
                i.serie = v.value(QStringLiteral("infInut/serie"));
                // A range keeps both ends, so a single voided number has the two equal.
                i.inicial = v.value(QStringLiteral("infInut/nNFIni")).toLongLong();
                i.final = v.value(QStringLiteral("infInut/nNFFin")).toLongLong();
                i.recebimento = dia(v.value(QStringLiteral("infInut/dhRecbto")));
                f.inutilizacoes << i;
            }
        }
    }
    return f;
}

} // namespace pellurix::teste::mes
