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

void ModeloProdutosConsulta::redesenhar()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::BackgroundRole, Qt::ForegroundRole });
}

QVariant ModeloProdutosConsulta::valor(int linha, const QString& campo) const
{
    const int coluna = record().indexOf(campo);
    return coluna < 0 ? QVariant() : QSqlQueryModel::data(index(linha, coluna));
}

QVariant ModeloProdutosConsulta::data(const QModelIndex& indice, int papel) const
{
    if (papel == Qt::BackgroundRole) {
        if (!m_marcados.isEmpty() && marcado(valor(indice.row(), QStringLiteral("CODIGO")).toString()))
            return kCorMarcado;
    } else if (papel == Qt::ForegroundRole) {
        if (!m_campoEstoque.isEmpty() && indice.column() == record().indexOf(m_campoEstoque))
            return Decimal::parse(QSqlQueryModel::data(indice).toString()).value_or(Decimal()) > Decimal()
                ? QVariant()
                : QVariant(kCorSemEstoque);
        if (valor(indice.row(), QStringLiteral("DESATIVADO")).toString() == QLatin1String("S"))
            return kCorDesativado;
    }
    return QSqlQueryModel::data(indice, papel);
}

} // namespace pellurix
