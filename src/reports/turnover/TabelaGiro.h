#pragma once

#include "reports/turnover/ColunaGiro.h"
#include "shared/core/Decimal.h"
#include "shared/data/ValoresSql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

class QSqlQuery;

// The plain rows a turnover kind gives its report: named columns, numbers as exact decimals at their
// columns' scales. Stored by column (ColunaGiro.h): a cell reads back as the variant the query gave.
namespace pellurix {

class TabelaGiro {
public:
    TabelaGiro() = default;
    explicit TabelaGiro(QStringList colunas);
    // Every row of an open query, under its column names (upper case).
    static TabelaGiro daConsulta(QSqlQuery& consulta);

    const QStringList& colunas() const { return m_colunas; }
    int linhas() const { return m_linhas; }
    bool vazia() const { return m_linhas == 0; }

    QVariant valor(int linha, const QString& coluna) const;
    Decimal decimal(int linha, const QString& coluna) const;
    QString texto(int linha, const QString& coluna) const;
    // Σ of a column over every row.
    Decimal soma(const QString& coluna) const;
    // A whole row, in the order of the columns.
    QVariantList valoresDaLinha(int linha) const;

    // By column index, for the loops over every row.
    Decimal decimal(int linha, int coluna) const { return m_valores[size_t(coluna)].decimal(guardada(linha)); }
    bool nulo(int linha, int coluna) const { return m_valores[size_t(coluna)].nulo(guardada(linha)); }
    QVariant valor(int linha, int coluna) const { return m_valores[size_t(coluna)].valor(guardada(linha)); }
    qint64 inteiro(int linha, int coluna) const { return m_valores[size_t(coluna)].inteiro(guardada(linha)); }
    void definir(int linha, int coluna, const QVariant& valor)
    {
        m_valores[size_t(coluna)].definir(guardada(linha), valor);
    }
    void definir(int linha, int coluna, const Decimal& valor)
    {
        m_valores[size_t(coluna)].definir(guardada(linha), valor);
    }
    void definir(int linha, const QString& coluna, const QVariant& valor);
    void definir(int linha, const QString& coluna, const Decimal& valor);
    // A column added with the value for every row.
    void acrescentarColuna(const QString& coluna, const QVariant& valor = {});
    // A column added as a copy of another one.
    void acrescentarCopia(const QString& origem, const QString& coluna);
    // The column moved to just before another one.
    void moverColuna(const QString& coluna, const QString& antesDe);
    void removerLinha(int linha);
    // Drops the rows marked (one flag per row) in one pass.
    void removerLinhas(const std::vector<bool>& marcadas);
    void acrescentarLinha(QVariantList valores);
    // Rows in ascending order of whole-number columns (keys, codes; none may be NULL); ties keep their order.
    void ordenarPorInteiros(const QStringList& colunas);
    void removerColuna(const QString& coluna);
    template <typename Menor> void ordenar(Menor menor)
    {
        std::vector<QVariantList> copias;
        copias.reserve(size_t(m_linhas));
        for (int i = 0; i < m_linhas; ++i)
            copias.push_back(valoresDaLinha(i));
        std::vector<qsizetype> ordem(copias.size());
        std::iota(ordem.begin(), ordem.end(), qsizetype(0));
        std::stable_sort(ordem.begin(), ordem.end(),
            [&](qsizetype a, qsizetype b) { return menor(copias[size_t(a)], copias[size_t(b)]); });
        reordenar(ordem);
    }
    int indice(const QString& coluna) const; // raises std::logic_error for an unknown column

private:
    // Where row `linha` (in the table's order) is stored.
    qsizetype guardada(int linha) const { return m_ordem.empty() ? linha : m_ordem[size_t(linha)]; }
    void reordenar(const std::vector<qsizetype>& ordem);

    QStringList m_colunas;
    // One per name of m_colunas, rows as fetched. A deque: a column added never moves the others, which a
    // growing vector copied whole (a column's move may throw, so the vector copies).
    std::deque<ColunaGiro> m_valores;
    // A sort only records the order of the stored rows (empty: as stored): moving every cell of a year of
    // wide rows cost more than the sort itself.
    std::vector<qsizetype> m_ordem;
    int m_linhas = 0;
};

} // namespace pellurix
