#include "reports/turnover/TabelaGiro.h"

#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace pellurix {

TabelaGiro::TabelaGiro(QStringList colunas)
    : m_colunas(std::move(colunas))
{
}

TabelaGiro TabelaGiro::daConsulta(QSqlQuery& consulta)
{
    const QSqlRecord registro = consulta.record();
    QStringList colunas;
    for (int i = 0; i < registro.count(); ++i)
        colunas << registro.fieldName(i).toUpper();
    TabelaGiro tabela(colunas);
    while (consulta.next()) {
        QVariantList linha;
        linha.reserve(colunas.size());
        for (int i = 0; i < colunas.size(); ++i)
            linha << consulta.value(i);
        tabela.m_linhas << std::move(linha);
    }
    return tabela;
}

int TabelaGiro::indice(const QString& coluna) const
{
    const int i = int(m_colunas.indexOf(coluna.toUpper()));
    if (i < 0)
        throw std::logic_error("coluna desconhecida: " + coluna.toStdString());
    return i;
}

QVariant TabelaGiro::valor(int linha, const QString& coluna) const
{
    return m_linhas.at(linha).at(indice(coluna));
}

Decimal TabelaGiro::decimal(int linha, const QString& coluna) const
{
    return decimalDoValor(valor(linha, coluna));
}

QString TabelaGiro::texto(int linha, const QString& coluna) const
{
    const QVariant v = valor(linha, coluna);
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

Decimal TabelaGiro::soma(const QString& coluna) const
{
    const int i = indice(coluna);
    Decimal total;
    for (const QVariantList& linha : m_linhas)
        total += decimalDoValor(linha.at(i));
    return total;
}

void TabelaGiro::definir(int linha, const QString& coluna, const QVariant& valor)
{
    m_linhas[linha][indice(coluna)] = valor;
}

void TabelaGiro::definir(int linha, const QString& coluna, const Decimal& valor)
{
    definir(linha, coluna, QVariant::fromValue(valor));
}

void TabelaGiro::acrescentarColuna(const QString& coluna, const QVariant& valor)
{
    m_colunas << coluna.toUpper();
    for (QVariantList& linha : m_linhas)
        linha << valor;
}

void TabelaGiro::removerLinha(int linha)
{
    m_linhas.removeAt(linha);
}

void TabelaGiro::ordenarPorInteiros(const QStringList& colunas)
{
    // The keys are read once into a flat array and only row positions are sorted: far cheaper than comparing
    // variants, and cheaper than a database sort that carries every column of a wide row.
    QList<int> indices;
    for (const QString& coluna : colunas)
        indices << indice(coluna);
    const size_t largura = size_t(indices.size());
    const size_t n = size_t(m_linhas.size());
    std::vector<qint64> chaves(n * largura);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < largura; ++j)
            chaves[i * largura + j] = m_linhas.at(qsizetype(i)).at(indices.at(qsizetype(j))).toLongLong();
    std::vector<qsizetype> ordem(n);
    std::iota(ordem.begin(), ordem.end(), qsizetype(0));
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        const qint64* ka = &chaves[size_t(a) * largura];
        const qint64* kb = &chaves[size_t(b) * largura];
        return std::lexicographical_compare(ka, ka + largura, kb, kb + largura);
    });
    QList<QVariantList> ordenadas;
    ordenadas.reserve(qsizetype(n));
    for (qsizetype i : ordem)
        ordenadas << std::move(m_linhas[i]);
    m_linhas = std::move(ordenadas);
}

void TabelaGiro::removerColuna(const QString& coluna)
{
    const int i = indice(coluna);
    m_colunas.removeAt(i);
    for (QVariantList& linha : m_linhas)
        linha.removeAt(i);
}

void TabelaGiro::acrescentarLinha(QVariantList valores)
{
    m_linhas << std::move(valores);
}

} // namespace pellurix
