/*
 * Holds a report's rows in memory column by column, with the names in m_colunas and the values in
 * m_valores at the same index. Callers count rows in the table's order, and guardada() turns such
 * a row into its place in the columns. Sorting changes only m_ordem, where empty means the stored
 * order, so the columns stay put until rows are removed. Whatever changes the table must keep
 * three things in step: names with columns, the length of each column with m_linhas, and m_ordem
 * with the stored rows.
 */
#include "reports/turnover/TabelaGiro.h"

#include "shared/firebird/LinhaFirebird.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <stdexcept>

namespace pellurix {

// Starts with no rows. Names are kept as given, unlike those of a query, so a name with lower-case
// letters is found only by its exact spelling.
TabelaGiro::TabelaGiro(QStringList colunas)
    : m_colunas(std::move(colunas))
    , m_valores(size_t(m_colunas.size()))
{
}

// Reads from the row after the query's current one, so a caller that has already called next()
// loses that row. How each column is read is settled once, before the loop.
TabelaGiro TabelaGiro::daConsulta(QSqlQuery& consulta)
{
    const QSqlRecord registro = consulta.record();
    TabelaGiro tabela;
    for (int i = 0; i < registro.count(); ++i) {
        tabela.m_colunas << registro.fieldName(i).toUpper();
        tabela.m_valores.emplace_back(registro.field(i).metaType());
    }
    const int largura = int(tabela.m_valores.size());
    // Numbers and texts straight from the fetched row where the driver allows it: the same values as
    // value() gives, without a variant for each.
    firebird::LinhaFirebird linha(consulta);
    enum class Leitura { Variante, Numero, Texto, Data, Hora };
    std::vector<Leitura> leituras(size_t(largura), Leitura::Variante);
    if (linha.direta())
        for (int i = 0; i < largura; ++i)
            leituras[size_t(i)] = linha.numerico(i) ? Leitura::Numero
                : linha.textual(i)                  ? Leitura::Texto
                : linha.deData(i)                   ? Leitura::Data
                : linha.deHora(i)                   ? Leitura::Hora
                                                    : Leitura::Variante;
    // Returns false when the value was not stored, and the caller then appends the variant. A
    // false answer must therefore leave the column as it was, or the row would get two values
    // there.
    const auto direto = [&linha](ColunaGiro& coluna, Leitura leitura, int i) {
        if (leitura == Leitura::Variante)
            return false;
        // Null is tested before the typed reads, so none of them has to stand for it.
        if (linha.nulo(i))
            return coluna.acrescentarNulo();
        switch (leitura) {
        case Leitura::Numero:
            return coluna.acrescentarNumero(linha.unidades(i), linha.casas(i));
        case Leitura::Texto:
            return coluna.acrescentarTexto(linha.texto(i));
        case Leitura::Data:
            return coluna.acrescentarData(linha.data(i));
        case Leitura::Hora:
            return coluna.acrescentarHora(linha.hora(i));
        case Leitura::Variante:
            break;
        }
        return false;
    };
    // Taken only after the last column was added: a later emplace_back could move the columns and
    // leave these pointers dangling.
    std::vector<ColunaGiro*> colunas;
    for (ColunaGiro& coluna : tabela.m_valores)
        colunas.push_back(&coluna);
    while (consulta.next()) {
        for (int i = 0; i < largura; ++i) {
            ColunaGiro& coluna = *colunas[size_t(i)];
            if (!direto(coluna, leituras[size_t(i)], i))
                coluna.acrescentar(consulta.value(i));
        }
        ++tabela.m_linhas;
    }
    return tabela;
}

// The accessors go through here, so an unknown name throws instead of reading another column. With
// a repeated name the first column wins.
int TabelaGiro::indice(const QString& coluna) const
{
    // The loaders name columns as they are stored: the upper-case copy only for other callers.
    int i = int(m_colunas.indexOf(coluna));
    if (i < 0)
        i = int(m_colunas.indexOf(coluna.toUpper()));
    if (i < 0)
        throw std::logic_error("coluna desconhecida: " + coluna.toStdString());
    return i;
}

QVariant TabelaGiro::valor(int linha, const QString& coluna) const
{
    return m_valores[size_t(indice(coluna))].valor(guardada(linha));
}

Decimal TabelaGiro::decimal(int linha, const QString& coluna) const
{
    return m_valores[size_t(indice(coluna))].decimal(guardada(linha));
}

QString TabelaGiro::texto(int linha, const QString& coluna) const
{
    return m_valores[size_t(indice(coluna))].texto(guardada(linha));
}

// Walks the stored rows directly, since a sum does not depend on the order shown.
Decimal TabelaGiro::soma(const QString& coluna) const
{
    const ColunaGiro& valores = m_valores[size_t(indice(coluna))];
    Decimal total;
    for (int i = 0; i < m_linhas; ++i)
        total += valores.decimal(i);
    return total;
}

QVariantList TabelaGiro::valoresDaLinha(int linha) const
{
    QVariantList valores;
    valores.reserve(qsizetype(m_valores.size()));
    for (const ColunaGiro& coluna : m_valores)
        valores << coluna.valor(guardada(linha));
    return valores;
}

void TabelaGiro::definir(int linha, const QString& coluna, const QVariant& valor)
{
    m_valores[size_t(indice(coluna))].definir(guardada(linha), valor);
}

void TabelaGiro::definir(int linha, const QString& coluna, const Decimal& valor)
{
    m_valores[size_t(indice(coluna))].definir(guardada(linha), valor);
}

// The column takes its type from the value given, and each row starts with that value, so m_ordem
// needs no attention.
void TabelaGiro::acrescentarColuna(const QString& coluna, const QVariant& valor)
{
    ColunaGiro nova(valor.metaType());
    for (int i = 0; i < m_linhas; ++i)
        nova.acrescentar(valor);
    m_colunas << coluna.toUpper();
    m_valores.push_back(std::move(nova));
}

// The copy keeps the stored order, so the same m_ordem serves both columns.
void TabelaGiro::acrescentarCopia(const QString& origem, const QString& coluna)
{
    ColunaGiro copia = m_valores[size_t(indice(origem))];
    m_colunas << coluna.toUpper();
    m_valores.push_back(std::move(copia));
}

// Both names are looked up before anything moves, so an unknown one leaves the table unchanged.
void TabelaGiro::moverColuna(const QString& coluna, const QString& antesDe)
{
    const int de = indice(coluna);
    const int antes = indice(antesDe);
    // Taking the column out shifts those after it one place left. In A B C D, moving A before D
    // gives de 0, antes 3 and para 2, hence B C A D.
    const int para = de < antes ? antes - 1 : antes;
    m_colunas.move(de, para);
    // The rotation repeats on the columns the move just made on the names; a different result
    // would put values under the wrong name.
    const auto origem = m_valores.begin() + de;
    if (de < para)
        std::rotate(origem, origem + 1, m_valores.begin() + para + 1);
    else
        std::rotate(m_valores.begin() + para, origem, origem + 1);
}

// The row must exist, as the index is not checked. Each call passes over the whole table, so
// several rows are cheaper to remove with one call to removerLinhas.
void TabelaGiro::removerLinha(int linha)
{
    std::vector<bool> marcadas(size_t(m_linhas), false);
    marcadas[size_t(linha)] = true;
    removerLinhas(marcadas);
}

// Needs one mark for each row, in the order shown.
void TabelaGiro::removerLinhas(const std::vector<bool>& marcadas)
{
    // The marks follow the table's order; the columns drop the stored rows they name, and the order left
    // names each kept row by its new place.
    std::vector<bool> guardadasMarcadas(size_t(m_linhas), false);
    for (int i = 0; i < m_linhas; ++i)
        guardadasMarcadas[size_t(guardada(i))] = marcadas[size_t(i)];
    for (ColunaGiro& coluna : m_valores)
        coluna.removerMarcadas(guardadasMarcadas);
    if (!m_ordem.empty()) {
        // With m_ordem 2, 0, 3, 1 and the second row marked, stored row 0 goes. The new places are
        // 0, 0, 1, 2, and the order left is 1, 2, 0.
        std::vector<qsizetype> novaPosicao(guardadasMarcadas.size());
        qsizetype mantidas = 0;
        for (size_t i = 0; i < guardadasMarcadas.size(); ++i) {
            novaPosicao[i] = mantidas;
            mantidas += guardadasMarcadas[i] ? 0 : 1;
        }
        std::vector<qsizetype> ordem;
        ordem.reserve(size_t(mantidas));
        for (const qsizetype origem : m_ordem)
            if (!guardadasMarcadas[size_t(origem)])
                ordem.push_back(novaPosicao[size_t(origem)]);
        m_ordem = std::move(ordem);
    }
    // Comes last because the steps above still size and walk by the old count.
    m_linhas -= int(std::count(marcadas.begin(), marcadas.end(), true));
}

// Takes each row of the table once, by its current place, and translates it to the stored place
// before m_ordem is replaced. With m_ordem 2, 0, 1 and the argument 1, 2, 0 the result is 0, 1, 2,
// which is the stored order.
void TabelaGiro::reordenar(const std::vector<qsizetype>& ordem)
{
    std::vector<qsizetype> guardadas(ordem.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        guardadas[i] = guardada(int(ordem[i]));
    if (std::is_sorted(guardadas.begin(), guardadas.end()))
        m_ordem.clear(); // back to the stored order
    else
        m_ordem = std::move(guardadas);
}

// The first column named weighs most, and later ones only decide ties.
void TabelaGiro::ordenarPorInteiros(const QStringList& colunas)
{
    // The keys are read once into a flat array and only row positions are sorted: cheaper than a database
    // sort that carries every column of a wide row.
    std::vector<const ColunaGiro*> chavesDe;
    for (const QString& coluna : colunas)
        chavesDe.push_back(&m_valores[size_t(indice(coluna))]);
    const size_t largura = chavesDe.size();
    const size_t n = size_t(m_linhas);
    // The keys of one row lie side by side: with two columns, row 3 has places 6 and 7.
    std::vector<qint64> chaves(n * largura);
    for (size_t j = 0; j < largura; ++j)
        for (size_t i = 0; i < n; ++i)
            chaves[i * largura + j] = chavesDe[j]->inteiro(guardada(int(i)));
    std::vector<qsizetype> ordem(n);
    std::iota(ordem.begin(), ordem.end(), qsizetype(0));
    // Stable, so rows with equal keys keep the order they had before the call.
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        const qint64* ka = &chaves[size_t(a) * largura];
        const qint64* kb = &chaves[size_t(b) * largura];
        return std::lexicographical_compare(ka, ka + largura, kb, kb + largura);
    });
    reordenar(ordem);
}

// Name and column leave from the same index, which keeps the two lists parallel.
void TabelaGiro::removerColuna(const QString& coluna)
{
    const int i = indice(coluna);
    m_colunas.removeAt(i);
    m_valores.erase(m_valores.begin() + i);
}

// Values go by column position. Missing ones are passed as an invalid QVariant, and extra ones are
// ignored.
void TabelaGiro::acrescentarLinha(QVariantList valores)
{
    for (size_t j = 0; j < m_valores.size(); ++j)
        m_valores[j].acrescentar(valores.value(qsizetype(j)));
    // The new row is stored last, at the old count, so this must come before the increment. An
    // empty m_ordem already covers it.
    if (!m_ordem.empty())
        m_ordem.push_back(m_linhas);
    ++m_linhas;
}

} // namespace pellurix
