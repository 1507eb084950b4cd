/*
 * Adds columns read from one row per document to a report table already in memory. The distinct
 * keys of the table's rows decide how the origin is queried, and a hash from key to position then
 * brings each value back to its row. Every query selects the key first, so column 0 of a table
 * read is the key and the wanted columns start at 1. Values are written by row and column index,
 * so rows are dropped and columns moved only after all the writing is done.
 */
#include "reports/turnover/DocumentoGiro.h"

#include "reports/turnover/TabelaGiro.h"
#include "shared/data/SqlGenerico.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace pellurix {

namespace {

// Keys bound per statement when the documents are read by their keys: a short IN list the engine walks
// through the primary key.
constexpr qsizetype kChavesPorLoteGiro = 500;

// The origin's rows whose key meets the condition ("BETWEEN ? AND ?").
TabelaGiro lerDocumentosGiro(const OrigemDadosGiro& origem, const QStringList& colunas, const QString& condicaoDaChave,
    const QVariantList& valores)
{
    // The names become part of the SQL text while the bounds or keys are bound as values. The
    // multi-argument arg() replaces all the markers in one pass, so a "%" inside a column
    // expression is not taken for a marker.
    const QString chave = QString::fromLatin1(origem.chave);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 %4")
            .arg(chave, colunas.join(QStringLiteral(", ")), QString::fromLatin1(origem.tabela), condicaoDaChave),
        valores);
    return TabelaGiro::daConsulta(q);
}

// The origin's rows for those keys (sorted, distinct), in one or more tables.
std::vector<TabelaGiro> documentosDasChavesGiro(
    const OrigemDadosGiro& origem, const std::vector<qint64>& chaves, const QStringList& colunas)
{
    std::vector<TabelaGiro> lidos;
    // front() and back() below need at least one key. The query is still run, because the caller
    // takes the new column names from the first table returned.
    if (chaves.empty()) {
        // A primary key is never NULL: no row, only the columns.
        lidos.push_back(lerDocumentosGiro(origem, colunas, QStringLiteral("IS NULL"), {}));
        return lidos;
    }
    // Both ends count: keys 100, 103 and 110 span 11. With 8 per document the limit is 3 * 8 = 24,
    // so one BETWEEN is used; keys 100 and 1000 span 901 against 16 and go to the IN lists. The
    // surplus rows of a range do no harm, since only wanted keys are looked up.
    const qint64 faixa = chaves.back() - chaves.front() + 1;
    if (origem.faixaPorDocumento == 0 || faixa <= qint64(chaves.size()) * origem.faixaPorDocumento) {
        lidos.push_back(
            lerDocumentosGiro(origem, colunas, QStringLiteral("BETWEEN ? AND ?"), { chaves.front(), chaves.back() }));
        return lidos;
    }
    // 1200 keys make three statements, of 500, 500 and 200 keys.
    for (size_t inicio = 0; inicio < chaves.size(); inicio += size_t(kChavesPorLoteGiro)) {
        const size_t fim = std::min(chaves.size(), inicio + size_t(kChavesPorLoteGiro));
        QVariantList valores;
        valores.reserve(qsizetype(fim - inicio));
        for (size_t i = inicio; i < fim; ++i)
            valores << chaves[i];
        QStringList marcas(valores.size(), QStringLiteral("?"));
        lidos.push_back(lerDocumentosGiro(
            origem, colunas, QStringLiteral("IN (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'), valores));
    }
    return lidos;
}

} // namespace

void juntarDadosDoDocumento(TabelaGiro& tabela, const QString& colunaChave, const QStringList& colunas,
    const QString& antesDe, const OrigemDadosGiro& origem)
{
    const int chave = tabela.indice(colunaChave);
    std::vector<qint64> chaves;
    chaves.reserve(size_t(tabela.linhas()));
    for (int i = 0; i < tabela.linhas(); ++i)
        chaves.push_back(tabela.inteiro(i, chave));
    std::sort(chaves.begin(), chaves.end());
    chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());

    const std::vector<TabelaGiro> lidos = documentosDasChavesGiro(origem, chaves, colunas);
    struct Onde {
        int lote;
        int linha;
    };
    QHash<qint64, Onde> ondeEsta;
    ondeEsta.reserve(qsizetype(chaves.size()));
    for (int lote = 0; lote < int(lidos.size()); ++lote)
        for (int linha = 0; linha < lidos[size_t(lote)].linhas(); ++linha)
            ondeEsta.insert(lidos[size_t(lote)].inteiro(linha, 0), { lote, linha });

    const QStringList nomes = lidos.front().colunas().mid(1);
    // Taken before the columns are added, so it is the index of the first new one.
    const int primeira = int(tabela.colunas().size());
    for (const QString& nome : nomes)
        tabela.acrescentarColuna(nome, QVariant(QMetaType::fromType<QString>()));

    // Rows are only marked here; removing them inside the loop would shift the indexes still to be
    // visited.
    std::vector<bool> semDocumento(size_t(tabela.linhas()), false);
    bool algumSem = false;
    for (int i = 0; i < tabela.linhas(); ++i) {
        const auto achado = ondeEsta.constFind(tabela.inteiro(i, chave));
        if (achado == ondeEsta.cend()) {
            semDocumento[size_t(i)] = true;
            algumSem = true;
            continue;
        }
        const TabelaGiro& origem = lidos[size_t(achado->lote)];
        for (int c = 0; c < int(nomes.size()); ++c)
            tabela.definir(i, primeira + c, origem.valor(achado->linha, c + 1));
    }
    if (algumSem)
        tabela.removerLinhas(semDocumento);
    for (const QString& nome : nomes)
        tabela.moverColuna(nome, antesDe);
}

} // namespace pellurix
