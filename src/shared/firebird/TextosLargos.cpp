/*
 * Finds text parameters whose value is longer than the statement describes and rewrites the
 * statement so that those markers are cast to a wider text. The map built by parametrosCurtos is
 * keyed by parameter position, and sqlComParametrosLargos counts markers from zero in the same
 * order, so both must be given the same statement.
 */
#include "shared/firebird/TextosLargos.h"

#include "shared/core/Win1252.h"

#include <algorithm>
#include <ibase.h>

namespace pellurix::firebird {

namespace {
constexpr unsigned kConjuntoOctets = 1;

bool textoDoBanco(const CampoMensagem& c)
{
    return (c.tipo == SQL_TEXT || c.tipo == SQL_VARYING) && c.conjunto != kConjuntoOctets;
}

// Widths grow in steps, so that few variants of a statement are prepared.
unsigned larguraPara(qsizetype bytes)
{
    // Rounds up to a multiple of 64: 64 bytes stay 64 and 65 become 128. From 32705 bytes on, the
    // step would reach 32768, so the cap gives 32765.
    return unsigned(std::min<qsizetype>((bytes + 63) / 64 * 64, kTextoMaisLargo));
}
} // namespace

std::map<size_t, unsigned> parametrosCurtos(const std::vector<CampoMensagem>& destinos, const QVariantList& valores)
{
    std::map<size_t, unsigned> largos;
    for (size_t i = 0; i < destinos.size() && qsizetype(i) < valores.size(); ++i) {
        const QVariant& valor = valores[qsizetype(i)];
        if (!textoDoBanco(destinos[i]) || valor.isNull() || valor.metaType() != QMetaType::fromType<QString>())
            continue;
        // The length is measured after conversion because the field's size is in bytes of the
        // database's character set.
        const qsizetype bytes = paraWin1252(valor.toString()).size();
        if (bytes > qsizetype(destinos[i].tamanho))
            largos[i] = larguraPara(bytes);
    }
    return largos;
}

QString sqlComParametrosLargos(const QString& sql, const std::map<size_t, unsigned>& largos, size_t parametros)
{
    QString saida;
    saida.reserve(sql.size() + int(largos.size()) * 32);
    size_t marcador = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const QChar proximo = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype fim = i; // last character of a piece copied as it is
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or a quoted name; a doubled quote stays inside.
            fim = i + 1;
            // In 'it''s' the doubled quote is stepped over as a pair, so the scan stops only at
            // the last quote.
            while (fim < n && !(sql[fim] == c && !(fim + 1 < n && sql[fim + 1] == c)))
                fim += sql[fim] == c ? 2 : 1;
        } else if (c == QLatin1Char('-') && proximo == QLatin1Char('-')) {
            fim = sql.indexOf(QLatin1Char('\n'), i);
            if (fim < 0)
                fim = n - 1;
        } else if (c == QLatin1Char('/') && proximo == QLatin1Char('*')) {
            fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            fim = fim < 0 ? n - 1 : fim + 1;
        } else if (c == QLatin1Char('?')) {
            // Counts each marker, cast or not, so that the number stays equal to the parameter's
            // position.
            const auto largo = largos.find(marcador++);
            if (largo != largos.end()) {
                saida += QStringLiteral("CAST(? AS VARCHAR(%1))").arg(largo->second);
                continue;
            }
        }
        // An unclosed literal leaves fim at n; the limit keeps the copied piece inside the text.
        fim = std::min(fim, n - 1);
        saida += QStringView(sql).mid(i, fim - i + 1);
        i = fim;
    }
    // A different count means the markers cannot be matched to the parameters, so no rewritten
    // statement is given.
    return marcador == parametros ? saida : QString();
}

} // namespace pellurix::firebird
