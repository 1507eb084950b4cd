#pragma once

#include "purchases/DocumentoCompra.h"

#include <QAbstractTableModel>
#include <QSet>
#include <functional>
#include <vector>

// The grids of the purchase screen over the document's own lists: the lines, the payables and the cheques.
// One model serves the three: each column says its field name, its title, how it reads a row and, when it can
// be typed into, how it writes one.
namespace pellurix::compras {

template <class Linha> struct ColunaGrade {
    QString campo; // field name (the column help and the tests find a column by it)
    QString titulo;
    std::function<QString(const Linha&)> ler;
    std::function<void(Linha&, const QString&)> escrever; // empty: read-only
};

class ModeloGradeBase : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void definirGravavel(bool gravavel);
    bool gravavel() const { return m_gravavel; }
    // The rows changed under the model (the document's list was rebuilt): the same number of rows is only
    // repainted, so a cell being typed into keeps its editor.
    void recarregar();
    // A column that stays read-only whatever its kind (the tax columns without Sintegra).
    void bloquearColuna(int coluna, bool bloquear);
    virtual int colunaDoCampo(const QString& campo) const = 0;

signals:
    // A cell was typed into (after the row took the text).
    void celulaAlterada(int linha, int coluna);

protected:
    int m_linhasMostradas = 0;
    bool m_gravavel = false;
    QSet<int> m_bloqueadas;
};

template <class Linha> class ModeloGrade : public ModeloGradeBase {
public:
    ModeloGrade(QList<Linha>& linhas, std::vector<ColunaGrade<Linha>> colunas, QObject* pai = nullptr)
        : ModeloGradeBase(pai)
        , m_linhas(linhas)
        , m_colunas(std::move(colunas))
    {
    }

    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(m_colunas.size()); }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
            return {};
        return m_colunas[size_t(i.column())].ler(m_linhas[i.row()]);
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (i.isValid() && m_gravavel && m_colunas[size_t(i.column())].escrever && !m_bloqueadas.contains(i.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& valor, int papel) override
    {
        if (!i.isValid() || papel != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable))
            return false;
        m_colunas[size_t(i.column())].escrever(m_linhas[i.row()], valor.toString());
        emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
        emit celulaAlterada(i.row(), i.column());
        return true;
    }
    int colunaDoCampo(const QString& campo) const override
    {
        for (size_t c = 0; c < m_colunas.size(); ++c) {
            if (m_colunas[c].campo == campo)
                return int(c);
        }
        return -1;
    }

private:
    QList<Linha>& m_linhas;
    std::vector<ColunaGrade<Linha>> m_colunas;
};

template <class Linha> QVariant ModeloGrade<Linha>::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || secao < 0 || secao >= columnCount())
        return QAbstractTableModel::headerData(secao, o, papel);
    if (papel == Qt::DisplayRole)
        return m_colunas[size_t(secao)].titulo;
    if (papel == Qt::UserRole + 100) // PapelNomeCampo of the shared grid routines
        return m_colunas[size_t(secao)].campo;
    return {};
}

// The three grids' columns, with the money mask of the screen.
std::vector<ColunaGrade<ItemCompra>> Colunas_Itens(const QString& mascaraMoeda);
std::vector<ColunaGrade<DuplicataCompra>> Colunas_Duplicatas(const QString& mascaraMoeda);
std::vector<ColunaGrade<ChequeCompra>> Colunas_Cheques(const QString& mascaraMoeda);

// An amount as the grids and the panel show it (two places at least, up to the places it has) and a typed
// amount read back (thousands points and a decimal comma; 0 when it is no number).
QString Texto_Valor(const Decimal& valor);
Decimal Valor_Digitado(const QString& texto);
QString Texto_Qtde(const Decimal& qtde);

} // namespace pellurix::compras
