#pragma once

#include <QSet>
#include <QSqlQueryModel>

// The product look-up's list as the grid draws it: the products already taken into the order in progress
// marked (SELECIONADO, kept in the window only), deactivated products written in red, the branch's stock
// in the no-stock colour at zero or less.
namespace pellurix {

class ModeloProdutosConsulta : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;

    void definirCampoEstoque(const QString& campo);

    void marcar(const QString& codigo);
    void desmarcar(const QString& codigo);
    void limparMarcas();
    bool marcado(const QString& codigo) const;
    // Row of the product, fetching further rows as needed; -1 when the list does not hold it.
    int linhaDoCodigo(const QString& codigo);

    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

protected:
    void queryChange() override;

private:
    void redesenhar();

    QSet<QString> m_marcados; // trimmed codes
    QString m_campoEstoque;
    // Columns the drawing reads, found once per statement (-1: not in it).
    int m_colunaCodigo = -1;
    int m_colunaDesativado = -1;
    int m_colunaEstoque = -1;
};

} // namespace pellurix
