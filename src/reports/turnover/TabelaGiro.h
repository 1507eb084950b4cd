#pragma once

#include "shared/core/Decimal.h"
#include "shared/data/ValoresSql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>

class QSqlQuery;

// The plain rows a turnover kind gives its report: named columns, numbers as exact decimals at their
// columns' scales.
namespace pellurix {

class TabelaGiro {
public:
    TabelaGiro() = default;
    explicit TabelaGiro(QStringList colunas);
    // Every row of an open query, under its column names (upper case).
    static TabelaGiro daConsulta(QSqlQuery& consulta);

    const QStringList& colunas() const { return m_colunas; }
    int linhas() const { return int(m_linhas.size()); }
    bool vazia() const { return m_linhas.isEmpty(); }

    QVariant valor(int linha, const QString& coluna) const;
    Decimal decimal(int linha, const QString& coluna) const;
    QString texto(int linha, const QString& coluna) const;
    // Σ of a column over every row.
    Decimal soma(const QString& coluna) const;

    // By column index, for the loops over every row.
    Decimal decimal(int linha, int coluna) const { return decimalDoValor(m_linhas.at(linha).at(coluna)); }
    void definir(int linha, int coluna, const Decimal& valor) { m_linhas[linha][coluna] = QVariant::fromValue(valor); }
    void definir(int linha, const QString& coluna, const QVariant& valor);
    void definir(int linha, const QString& coluna, const Decimal& valor);
    // A column added with the value for every row.
    void acrescentarColuna(const QString& coluna, const QVariant& valor = {});
    void removerLinha(int linha);
    void acrescentarLinha(QVariantList valores);
    // Rows in ascending order of whole-number columns (keys, codes; none may be NULL); ties keep their order.
    void ordenarPorInteiros(const QStringList& colunas);
    void removerColuna(const QString& coluna);
    template <typename Menor> void ordenar(Menor menor) { std::stable_sort(m_linhas.begin(), m_linhas.end(), menor); }
    int indice(const QString& coluna) const; // raises std::logic_error for an unknown column

private:
    QStringList m_colunas;
    QList<QVariantList> m_linhas;
};

} // namespace pellurix
