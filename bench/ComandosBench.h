#pragma once

// The floor of the save benches: each statement prepared once and run with its values, the least the
// database must be asked.
#include "shared/data/SqlGenerico.h"

#include <QHash>
#include <QSqlQuery>
#include <chrono>

namespace pellurix::bench {

class Comandos {
public:
    void operator()(const QString& sql, TDescTransacao&, const QVariantList& valores = {})
    {
        auto it = m_preparados.find(sql);
        if (it == m_preparados.end())
            it = m_preparados.insert(sql, Cria_Query(sql));
        executar(*it, valores);
    }

private:
    QHash<QString, QSqlQuery> m_preparados;
};

// The mean time of n saves of a round; each save gets its own running number.
template <typename F> double msPorDocumento(int n, int rodada, F&& gravar)
{
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 1; i <= n; ++i)
        gravar(rodada * n + i);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count() / n;
}

} // namespace pellurix::bench
