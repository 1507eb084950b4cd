#pragma once

// The floor of the save benches: each statement prepared once and run with its values, the least the
// database must be asked.
#include "TamanhoBench.h"
#include "shared/data/SqlGenerico.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <utility>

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

// Saves taken in turns, each given the running number: one warm-up save each (statements prepared, pages in
// the cache), then rounds of n saves of each in turn, the best of each kept, so the machine's other load weighs
// on all alike. Returns the ms per document of each, in the order given.
template <std::size_t N>
std::array<double, N> melhoresPorDocumento(int n, const std::array<std::function<void(int)>, N>& gravacoes)
{
    const int kRodadas = tamanho(5, 1);
    for (const auto& gravar : gravacoes)
        gravar(0);
    std::array<double, N> melhores;
    melhores.fill(std::numeric_limits<double>::max());
    for (int rodada = 1; rodada <= kRodadas; ++rodada)
        for (std::size_t i = 0; i < N; ++i)
            melhores[i] = std::min(melhores[i], msPorDocumento(n, rodada, gravacoes[i]));
    return melhores;
}

// The bare save against ours: {bare, ours} in ms per document.
template <typename Nu, typename Nosso> std::pair<double, double> melhoresPorDocumento(int n, Nu&& nu, Nosso&& nosso)
{
    const auto [melhorNu, melhorNosso] = melhoresPorDocumento<2>(n, { nu, nosso });
    return { melhorNu, melhorNosso };
}

} // namespace pellurix::bench
