#include "reports/turnover/DocumentoGiro.h"

#include "reports/turnover/TabelaGiro.h"
#include "shared/data/SqlGenerico.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace pellurix {

namespace {

// Past this many keys of the range per document wanted, the documents are read by their keys: a filter that
// keeps a few documents over a year (one client, one seller) would otherwise read the year's rows.
constexpr qint64 kFaixaPorDocumentoGiro = 8;
// Keys bound per statement in that case: a short IN list the engine walks through the primary key.
constexpr qsizetype kChavesPorLoteGiro = 500;

TabelaGiro lerDocumentosGiro(const QStringList& colunas, const QString& condicao, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CHAVE_TABELA, %1 FROM VEN_ORCA WHERE %2").arg(colunas.join(QStringLiteral(", ")), condicao),
        valores);
    return TabelaGiro::daConsulta(q);
}

// VEN_ORCA's rows for those keys (sorted, distinct), in one or more tables.
std::vector<TabelaGiro> documentosDasChavesGiro(const std::vector<qint64>& chaves, const QStringList& colunas)
{
    std::vector<TabelaGiro> lidos;
    if (chaves.empty()) {
        lidos.push_back(lerDocumentosGiro(colunas, QStringLiteral("1 = 0"), {}));
        return lidos;
    }
    const qint64 faixa = chaves.back() - chaves.front() + 1;
    if (faixa <= qint64(chaves.size()) * kFaixaPorDocumentoGiro) {
        lidos.push_back(lerDocumentosGiro(
            colunas, QStringLiteral("CHAVE_TABELA BETWEEN ? AND ?"), { chaves.front(), chaves.back() }));
        return lidos;
    }
    for (size_t inicio = 0; inicio < chaves.size(); inicio += size_t(kChavesPorLoteGiro)) {
        const size_t fim = std::min(chaves.size(), inicio + size_t(kChavesPorLoteGiro));
        QVariantList valores;
        valores.reserve(qsizetype(fim - inicio));
        for (size_t i = inicio; i < fim; ++i)
            valores << chaves[i];
        QStringList marcas(valores.size(), QStringLiteral("?"));
        lidos.push_back(lerDocumentosGiro(
            colunas, QStringLiteral("CHAVE_TABELA IN (%1)").arg(marcas.join(QLatin1Char(','))), valores));
    }
    return lidos;
}

} // namespace

void juntarDadosDoDocumento(
    TabelaGiro& tabela, const QString& colunaChave, const QStringList& colunas, const QString& antesDe)
{
    const int chave = tabela.indice(colunaChave);
    std::vector<qint64> chaves;
    chaves.reserve(size_t(tabela.linhas()));
    for (int i = 0; i < tabela.linhas(); ++i)
        chaves.push_back(tabela.inteiro(i, chave));
    std::sort(chaves.begin(), chaves.end());
    chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());

    const std::vector<TabelaGiro> lidos = documentosDasChavesGiro(chaves, colunas);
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
    const int primeira = int(tabela.colunas().size());
    for (const QString& nome : nomes)
        tabela.acrescentarColuna(nome, QVariant(QMetaType::fromType<QString>()));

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
