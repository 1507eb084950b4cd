#include "reports/turnover/TabelaGiro.h"

#include "shared/firebird/LinhaFirebird.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <stdexcept>

namespace pellurix {

TabelaGiro::TabelaGiro(QStringList colunas)
    : m_colunas(std::move(colunas))
    , m_valores(size_t(m_colunas.size()))
{
}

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
    const auto direto = [&linha](ColunaGiro& coluna, Leitura leitura, int i) {
        if (leitura == Leitura::Variante)
            return false;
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
    while (consulta.next()) {
        for (int i = 0; i < largura; ++i) {
            ColunaGiro& coluna = tabela.m_valores[size_t(i)];
            if (!direto(coluna, leituras[size_t(i)], i))
                coluna.acrescentar(consulta.value(i));
        }
        ++tabela.m_linhas;
    }
    return tabela;
}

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
    return m_valores[size_t(indice(coluna))].valor(linha);
}

Decimal TabelaGiro::decimal(int linha, const QString& coluna) const
{
    return m_valores[size_t(indice(coluna))].decimal(linha);
}

QString TabelaGiro::texto(int linha, const QString& coluna) const
{
    return m_valores[size_t(indice(coluna))].texto(linha);
}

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
        valores << coluna.valor(linha);
    return valores;
}

void TabelaGiro::definir(int linha, const QString& coluna, const QVariant& valor)
{
    m_valores[size_t(indice(coluna))].definir(linha, valor);
}

void TabelaGiro::definir(int linha, const QString& coluna, const Decimal& valor)
{
    m_valores[size_t(indice(coluna))].definir(linha, valor);
}

void TabelaGiro::acrescentarColuna(const QString& coluna, const QVariant& valor)
{
    ColunaGiro nova(valor.metaType());
    for (int i = 0; i < m_linhas; ++i)
        nova.acrescentar(valor);
    m_colunas << coluna.toUpper();
    m_valores.push_back(std::move(nova));
}

void TabelaGiro::removerLinha(int linha)
{
    for (ColunaGiro& coluna : m_valores)
        coluna.remover(linha);
    --m_linhas;
}

void TabelaGiro::removerLinhas(const std::vector<bool>& marcadas)
{
    for (ColunaGiro& coluna : m_valores)
        coluna.removerMarcadas(marcadas);
    m_linhas -= int(std::count(marcadas.begin(), marcadas.end(), true));
}

void TabelaGiro::reordenar(const std::vector<qsizetype>& ordem)
{
    for (ColunaGiro& coluna : m_valores)
        coluna.reordenar(ordem);
}

void TabelaGiro::ordenarPorInteiros(const QStringList& colunas)
{
    // The keys are read once into a flat array and only row positions are sorted: cheaper than a database
    // sort that carries every column of a wide row.
    std::vector<const ColunaGiro*> chavesDe;
    for (const QString& coluna : colunas)
        chavesDe.push_back(&m_valores[size_t(indice(coluna))]);
    const size_t largura = chavesDe.size();
    const size_t n = size_t(m_linhas);
    std::vector<qint64> chaves(n * largura);
    for (size_t j = 0; j < largura; ++j)
        for (size_t i = 0; i < n; ++i)
            chaves[i * largura + j] = chavesDe[j]->inteiro(qsizetype(i));
    std::vector<qsizetype> ordem(n);
    std::iota(ordem.begin(), ordem.end(), qsizetype(0));
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        const qint64* ka = &chaves[size_t(a) * largura];
        const qint64* kb = &chaves[size_t(b) * largura];
        return std::lexicographical_compare(ka, ka + largura, kb, kb + largura);
    });
    // Rows often come from the database already in this order: then nothing moves.
    if (!std::is_sorted(ordem.begin(), ordem.end()))
        reordenar(ordem);
}

void TabelaGiro::removerColuna(const QString& coluna)
{
    const int i = indice(coluna);
    m_colunas.removeAt(i);
    m_valores.erase(m_valores.begin() + i);
}

void TabelaGiro::acrescentarLinha(QVariantList valores)
{
    for (size_t j = 0; j < m_valores.size(); ++j)
        m_valores[j].acrescentar(valores.value(qsizetype(j)));
    ++m_linhas;
}

} // namespace pellurix
