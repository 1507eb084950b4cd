#pragma once

#include "shared/consultas/BuscaConsulta.h"

#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// The rows of a look-up: one SELECT read in packets as the grid needs them (a large registry opens at
// once and a search reads only as far as its row), the row's values for the caller and their texts as
// the system shows them. Column titles come from the look-up's declaration; columns it does not name
// are read but not shown.
namespace pellurix {

class CamposDaConsulta;

struct ColunaConsulta {
    QString campo; // "CODIGO"
    QString titulo; // "Código"
    int casas = -1; // a number shown with exactly these places ("0.00": 2); -1 as stored
    int largura = 0; // characters kept in view (a name's first 30), whatever the rows read so far; 0: its contents
};

// A look-up's columns in one line of its declaration: { { "CODIGO", "Código" }, { "NOME", "Nome" } }.
QList<ColunaConsulta> colunasConsulta(std::initializer_list<std::pair<const char*, const char*>> lista);

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject* pai = nullptr);
    ~ModeloConsulta() override;

    // The columns the grid shows; empty: every column of the SELECT, titled by its name.
    void definirColunas(const QList<ColunaConsulta>& colunas) { m_colunasVisiveis = colunas; }
    void definirPacote(int linhas) { m_pacote = linhas; }
    // Runs the SELECT (its values bound) and reads the first packet. Raises ErroBanco.
    void abrir(const QString& sql, const QVariantList& valores = {});
    // Empties the list (the statement is forgotten).
    void fechar();
    // Reads every remaining row.
    void lerTudo();

    // The row of the first attempt that finds one, reading further packets as needed; -1 when none.
    int localizar(const QList<Localizacao>& tentativas);
    // A value of a read row by column name (invalid when unknown); its text as shown.
    QVariant valor(int linha, const QString& coluna) const;
    QString texto(int linha, const QString& coluna) const;
    int indiceColuna(const QString& coluna) const;
    // Every column of the SELECT, in its order.
    const QStringList& nomesColunas() const { return m_nomes; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& pai = {}) const override;
    void fetchMore(const QModelIndex& pai = {}) override;

private:
    struct Linha {
        QVariantList valores;
        QStringList textos;
    };
    std::vector<Linha> lerPacote();
    int colunaDaVisivel(int visivel) const;

    QList<ColunaConsulta> m_colunasVisiveis;
    QStringList m_nomes;
    std::vector<Linha> m_linhas;
    std::unique_ptr<QSqlQuery> m_consulta;
    std::unique_ptr<CamposDaConsulta> m_campos;
    std::vector<int> m_mapaVisiveis;
    int m_pacote = 50;
    bool m_fim = true;
};

} // namespace pellurix
