#pragma once

#include "sales/consultation/ConsultaVendas.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

// The rows of the order consultation for its grid: the listed documents in the order of the search
// (by date and hour, or by client, date and hour), each drawn in the colour of its state.
namespace pellurix {

class ModeloConsultaVendas : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's columns, by field name, in their order.
    static const QStringList& campos();

    explicit ModeloConsultaVendas(QObject* pai = nullptr);

    void definirLinhas(std::vector<LinhaConsultaVenda> linhas);
    // Rows by client name first (the name search) or by date and hour.
    void ordenarPorCliente(bool porCliente);
    bool porCliente() const { return m_porCliente; }
    // Whether a key is marked, asked when a row is drawn.
    void definirMarcacao(std::function<bool(int chave)> marcada) { m_marcada = std::move(marcada); }
    void definirFilialLogada(int filial) { m_filial = filial; }
    void definirTituloMesa(const QString& titulo) { m_tituloMesa = titulo; }
    // Repaints a row after its mark changed.
    void linhaMudou(int linha);

    const LinhaConsultaVenda& linha(int indice) const { return m_linhas[size_t(m_ordem[size_t(indice)])]; }
    int quantidade() const { return int(m_ordem.size()); }
    // The first row (in the shown order) whose number begins with the text; -1 when none.
    int localizarNumero(const QString& inicio) const;
    // The first row whose sequence (the number after its "PED01-") begins with the digits; -1 when none.
    int localizarSequencia(const QString& inicio) const;
    // The first row whose client name begins with the text, letter case aside; -1 when none.
    int localizarCliente(const QString& inicio) const;
    // Sum of the values of the rows that are not cancelled.
    Decimal totalNaoCancelado() const;
    // A field of a row by its list name (CHAVE_TABELA, NR_PED_ORC_OS, VINCULO_DOC ...).
    QVariant campo(int indice, const QString& nome) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    void reordenar();

    std::vector<LinhaConsultaVenda> m_linhas;
    std::vector<int> m_ordem;
    bool m_porCliente = false;
    std::function<bool(int)> m_marcada;
    int m_filial = 1;
    QString m_tituloMesa = QStringLiteral("____");
    QString m_mascara;
};

} // namespace pellurix
