#include "finance/receivables_payables/Rateio.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace pellurix {

namespace {

using Centavos = __int128;

Centavos emCentavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima).comEscala(2).mantissa();
}

Decimal deCentavos(Centavos c)
{
    return Decimal::fromUnidades(c, 2);
}

// a / b rounded toward minus infinity, b above 0.
Centavos piso(Centavos a, Centavos b)
{
    const Centavos q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Centavos soma(const std::vector<Centavos>& valores)
{
    return std::accumulate(valores.begin(), valores.end(), Centavos(0));
}

std::vector<Centavos> emCentavos(const QList<Decimal>& valores)
{
    std::vector<Centavos> c;
    c.reserve(valores.size());
    for (const Decimal& v : valores)
        c.push_back(emCentavos(v));
    return c;
}

// The bipartite placement of the cents the rounded-down grid still misses: row i needs falta[i] more, column j
// takes sobra[j] more, and a cell may take one more cent only when its exact value has a fraction. The largest
// fractions are served first; augmenting paths (breadth first) then reach the full placement, which the rounding
// theorem guarantees to exist.
class Colocacao {
public:
    // `fracao`: the fraction of each cell's exact value (over the common total), 0 for an exact cell.
    Colocacao(
        std::vector<Centavos> falta, std::vector<Centavos> sobra, const std::vector<std::vector<Centavos>>& fracao)
        : m_falta(std::move(falta))
        , m_sobra(std::move(sobra))
        , m_fracao(fracao.size(), std::vector<bool>(m_sobra.size(), false))
        , m_mais(m_falta.size(), std::vector<bool>(m_sobra.size(), false))
    {
        // The cells closest to their next cent first, as far as rows and columns take them; the paths below
        // place only what this leaves.
        std::vector<std::pair<size_t, size_t>> celulas;
        for (size_t i = 0; i < fracao.size(); ++i) {
            for (size_t j = 0; j < m_sobra.size(); ++j) {
                m_fracao[i][j] = fracao[i][j] != 0;
                if (m_fracao[i][j])
                    celulas.emplace_back(i, j);
            }
        }
        std::stable_sort(celulas.begin(), celulas.end(),
            [&](const auto& a, const auto& b) { return fracao[a.first][a.second] > fracao[b.first][b.second]; });
        for (const auto& [i, j] : celulas) {
            if (m_falta[i] > 0 && m_sobra[j] > 0) {
                m_mais[i][j] = true;
                --m_falta[i];
                --m_sobra[j];
            }
        }
    }
    // The cells given one more cent; raises when the cents cannot all be placed.
    const std::vector<std::vector<bool>>& resolver()
    {
        for (size_t i = 0; i < m_falta.size(); ++i) {
            for (; m_falta[i] > 0; --m_falta[i]) {
                if (!aumentar(i))
                    throw std::logic_error("Divide_Em_Grade: centavos sem lugar");
            }
        }
        return m_mais;
    }

private:
    static constexpr size_t kNenhum = size_t(-1);

    // One more cent for row `origem`: a path row -> column (a fractional cell without its cent) -> row (one that
    // holds a cent in that column and gives it up) ... ending at a column that still takes cents.
    bool aumentar(size_t origem)
    {
        const size_t linhas = m_falta.size();
        const size_t colunas = m_sobra.size();
        std::vector<size_t> linhaDaColuna(colunas, kNenhum); // the row a column was reached from
        std::vector<size_t> colunaDaLinha(linhas, kNenhum); // the column a row was reached through
        std::vector<bool> linhaVista(linhas, false);
        std::deque<size_t> fila { origem };
        linhaVista[origem] = true;
        while (!fila.empty()) {
            const size_t i = fila.front();
            fila.pop_front();
            for (size_t j = 0; j < colunas; ++j) {
                if (!m_fracao[i][j] || m_mais[i][j] || linhaDaColuna[j] != kNenhum)
                    continue;
                linhaDaColuna[j] = i;
                if (m_sobra[j] > 0) {
                    --m_sobra[j];
                    for (size_t coluna = j;;) {
                        const size_t linha = linhaDaColuna[coluna];
                        m_mais[linha][coluna] = true;
                        if (linha == origem)
                            return true;
                        coluna = colunaDaLinha[linha];
                        m_mais[linha][coluna] = false;
                    }
                }
                for (size_t k = 0; k < linhas; ++k) {
                    if (m_mais[k][j] && !linhaVista[k]) {
                        linhaVista[k] = true;
                        colunaDaLinha[k] = j;
                        fila.push_back(k);
                    }
                }
            }
        }
        return false;
    }

    std::vector<Centavos> m_falta;
    std::vector<Centavos> m_sobra;
    std::vector<std::vector<bool>> m_fracao;
    std::vector<std::vector<bool>> m_mais;
};

} // namespace

QList<Decimal> Divide_Proporcional(const Decimal& montante, const QList<Decimal>& valores)
{
    QList<Decimal> partes;
    if (valores.isEmpty())
        return partes;
    const Centavos m = emCentavos(montante);
    const std::vector<Centavos> v = emCentavos(valores);
    const Centavos total = soma(v);
    if (total <= 0) {
        for (qsizetype i = 0; i + 1 < valores.size(); ++i)
            partes << Decimal().comEscala(2);
        partes << deCentavos(m);
        return partes;
    }
    std::vector<Centavos> parte(v.size());
    std::vector<Centavos> resto(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        parte[i] = piso(m * v[i], total);
        resto[i] = m * v[i] - parte[i] * total;
    }
    std::vector<size_t> ordem(v.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return resto[a] > resto[b]; });
    const Centavos faltam = m - soma(parte);
    for (Centavos k = 0; k < faltam; ++k)
        ++parte[ordem[size_t(k)]];
    for (const Centavos p : parte)
        partes << deCentavos(p);
    return partes;
}

QList<QList<Decimal>> Divide_Em_Grade(const QList<Decimal>& linhas, const QList<Decimal>& colunas)
{
    const std::vector<Centavos> r = emCentavos(linhas);
    const std::vector<Centavos> c = emCentavos(colunas);
    const Centavos total = soma(r);
    if (total != soma(c))
        throw std::logic_error("Divide_Em_Grade: linhas e colunas com totais diferentes");
    QList<QList<Decimal>> grade;
    if (total == 0) {
        for (size_t i = 0; i < r.size(); ++i)
            grade << QList<Decimal>(qsizetype(c.size()), Decimal().comEscala(2));
        return grade;
    }
    std::vector<std::vector<Centavos>> piso_(r.size(), std::vector<Centavos>(c.size()));
    std::vector<std::vector<Centavos>> fracao(r.size(), std::vector<Centavos>(c.size()));
    std::vector<Centavos> falta(r);
    std::vector<Centavos> sobra(c);
    for (size_t i = 0; i < r.size(); ++i) {
        for (size_t j = 0; j < c.size(); ++j) {
            // The exact cell r x c / T: its floor, and whether it has a fraction the rounding may take up.
            const Centavos produto = r[i] * c[j];
            piso_[i][j] = piso(produto, total);
            fracao[i][j] = produto - piso_[i][j] * total;
            falta[i] -= piso_[i][j];
            sobra[j] -= piso_[i][j];
        }
    }
    const std::vector<std::vector<bool>> mais = Colocacao(falta, sobra, fracao).resolver();
    for (size_t i = 0; i < r.size(); ++i) {
        QList<Decimal> linha;
        for (size_t j = 0; j < c.size(); ++j)
            linha << deCentavos(piso_[i][j] + (mais[i][j] ? 1 : 0));
        grade << linha;
    }
    return grade;
}

} // namespace pellurix
