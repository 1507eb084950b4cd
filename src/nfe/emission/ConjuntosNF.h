#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>

// The six row sets of one stored NF (QueryNF_VEN_BASIC ... QueryNF_VEN_PLANO) through which the emission
// and the loading steps read it, and the apportioning the entry form does over them.
namespace pellurix::nfe {

// One row, its columns by upper-case name (the rows of one statement share the names' index).
class LinhaNF {
public:
    using Indices = QHash<QString, int>;
    LinhaNF() = default;
    LinhaNF(std::shared_ptr<const Indices> indices, QList<QVariant> valores)
        : m_indices(std::move(indices))
        , m_valores(std::move(valores))
    {
    }
    bool vazia() const { return m_valores.isEmpty(); }
    // `coluna` as the statement names it, in capitals.
    // A null value for an unknown column; by reference, since the filling reads thousands of them.
    const QVariant& valor(const QString& coluna) const
    {
        static const QVariant nulo;
        if (!m_indices)
            return nulo;
        const auto i = m_indices->constFind(coluna);
        return i == m_indices->cend() ? nulo : m_valores.at(*i);
    }
    // Text of the column; numbers in their shortest form with a decimal point; empty for NULL.
    QString txt(const QString& coluna) const;
    Decimal dec(const QString& coluna) const;
    QDate data(const QString& coluna) const { return valor(coluna).toDate(); }
    QTime hora(const QString& coluna) const { return valor(coluna).toTime(); }

private:
    std::shared_ptr<const Indices> m_indices;
    QList<QVariant> m_valores;
};

struct ConjuntosNF {
    LinhaNF venBasic;
    LinhaNF venOrca;
    LinhaNF venNF;
    QList<LinhaNF> itens; // database order
    QList<LinhaNF> servicos; // ORDEM_ITEM
    QList<LinhaNF> planos; // VENCIMENTO, with the plan's PLANOS_PG columns

};

// The rows of one statement with its values bound.
QList<LinhaNF> Linhas_Consulta(const QString& sql, const QVariantList& valores);

// Opens the six sets of the document of that key (VEN_BASIC of the NF's branch), each announced before and
// after on the send log (the caller passes the writer).
ConjuntosNF Abre_Conjuntos_NF(qint64 chave, int filial, const std::function<void(const QString&)>& log);

} // namespace pellurix::nfe
