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

    void definirCampoEstoque(const QString& campo) { m_campoEstoque = campo; }

    void marcar(const QString& codigo);
    void desmarcar(const QString& codigo);
    void limparMarcas();
    bool marcado(const QString& codigo) const;

    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

private:
    QVariant valor(int linha, const QString& campo) const;
    void redesenhar();

    QSet<QString> m_marcados; // trimmed codes
    QString m_campoEstoque;
};

} // namespace pellurix
