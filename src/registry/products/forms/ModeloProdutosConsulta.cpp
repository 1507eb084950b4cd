/*
 * Adds row marks and colours to a query model without changing its data. The column positions are
 * looked up when the statement changes and then read by data() for each cell drawn. Marks are kept
 * by product code and not by row, so they survive a new sort or statement until they are removed.
 */
#include "registry/products/forms/ModeloProdutosConsulta.h"

#include "shared/core/Decimal.h"

#include <QColor>
#include <QSqlRecord>

namespace pellurix {

namespace {
const QColor kCorMarcado(255, 228, 160);
const QColor kCorSemEstoque(Qt::red);
const QColor kCorDesativado(Qt::red);
} // namespace

void ModeloProdutosConsulta::definirCampoEstoque(const QString& campo)
{
    m_campoEstoque = campo;
    // The field may be named after the statement was set, when queryChange has already run, so the
    // position is looked up here as well.
    m_colunaEstoque = record().indexOf(campo);
}

void ModeloProdutosConsulta::queryChange()
{
    const QSqlRecord campos = record();
    m_colunaCodigo = campos.indexOf(QStringLiteral("CODIGO"));
    m_colunaDesativado = campos.indexOf(QStringLiteral("DESATIVADO"));
    m_colunaEstoque = m_campoEstoque.isEmpty() ? -1 : campos.indexOf(m_campoEstoque);
}

void ModeloProdutosConsulta::marcar(const QString& codigo)
{
    m_marcados.insert(codigo.trimmed());
    redesenhar();
}

void ModeloProdutosConsulta::desmarcar(const QString& codigo)
{
    m_marcados.remove(codigo.trimmed());
    redesenhar();
}

void ModeloProdutosConsulta::limparMarcas()
{
    m_marcados.clear();
    redesenhar();
}

bool ModeloProdutosConsulta::marcado(const QString& codigo) const
{
    return m_marcados.contains(codigo.trimmed());
}

int ModeloProdutosConsulta::linhaDoCodigo(const QString& codigo)
{
    if (m_colunaCodigo < 0)
        return -1;
    for (int linha = 0;; ++linha) {
        // The base model may load a result in blocks, so the next block is fetched before the row
        // is judged to be past the end.
        if (linha >= rowCount() && canFetchMore())
            fetchMore();
        if (linha >= rowCount())
            return -1;
        if (QSqlQueryModel::data(index(linha, m_colunaCodigo)).toString() == codigo)
            return linha;
    }
}

void ModeloProdutosConsulta::redesenhar()
{
    // An empty model has no valid corner cells to announce.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::BackgroundRole, Qt::ForegroundRole });
}

QVariant ModeloProdutosConsulta::data(const QModelIndex& indice, int papel) const
{
    if (papel == Qt::BackgroundRole) {
        if (!m_marcados.isEmpty() && m_colunaCodigo >= 0
            && marcado(QSqlQueryModel::data(index(indice.row(), m_colunaCodigo)).toString()))
            return kCorMarcado;
    } else if (papel == Qt::ForegroundRole) {
        // The stock cell is decided here for good: a deactivated product with stock keeps the
        // normal colour in this column.
        if (indice.column() == m_colunaEstoque)
            return Decimal::parse(QSqlQueryModel::data(indice).toString()).value_or(Decimal()) > Decimal()
                ? QVariant()
                : QVariant(kCorSemEstoque);
        if (m_colunaDesativado >= 0
            && QSqlQueryModel::data(index(indice.row(), m_colunaDesativado)).toString() == QLatin1String("S"))
            return kCorDesativado;
    }
    return QSqlQueryModel::data(indice, papel);
}

} // namespace pellurix
