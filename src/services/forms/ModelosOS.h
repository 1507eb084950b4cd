#pragma once

#include "services/DocumentoOS.h"

#include <QAbstractTableModel>

// The two grids of the service-order screen over the document's own lists: the item grid ("P/S",
// "Código", description, "Qtde", "Vr Unit", "Vr Total") and the payment grid ("Cód", plan name,
// "Vencimento", "Valor"). The document stays the one copy of the data; the models only show and edit it.
namespace pellurix {

class ModeloItensOS : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { TipoItem, Codigo, Descricao, Qtde, ValorUnitario, ValorTotal, Colunas };

    explicit ModeloItensOS(DocumentoOS& documento, QObject* pai = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;

    // The list changed under the model (a reset, a step that dropped lines).
    void recarregar();
    int acrescentarLinha();
    void inserirLinha(int linha); // an empty line before `linha`
    void alterarLinha(int linha, const ItemOS& item);
    void removerLinha(int linha);

private:
    DocumentoOS& m_documento;
};

class ModeloPlanosOS : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Codigo, Nome, Vencimento, Valor, Colunas };

    explicit ModeloPlanosOS(DocumentoOS& documento, QObject* pai = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;

    void recarregar();
    void removerLinha(int linha);

private:
    DocumentoOS& m_documento;
};

} // namespace pellurix
