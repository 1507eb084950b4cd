/*
 * Feeds a table view from a query read in packets. abrir runs the statement and reads the first
 * packet; fetchMore, called by the view, lerTudo or localizar, appends further ones until
 * lerPacote meets the end and releases the cursor. Rows keep both raw values and display texts in
 * query column order, and m_mapaVisiveis translates a shown column to that order.
 */
#include "shared/consultas/ModeloConsulta.h"

#include "shared/core/Decimal.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlRecord>

namespace pellurix {

QList<ColunaConsulta> colunasConsulta(std::initializer_list<std::pair<const char*, const char*>> lista)
{
    QList<ColunaConsulta> r;
    for (const auto& [campo, titulo] : lista)
        r << ColunaConsulta { QString::fromUtf8(campo), QString::fromUtf8(titulo) };
    return r;
}

ModeloConsulta::ModeloConsulta(QObject* pai)
    : QAbstractTableModel(pai)
{
}

ModeloConsulta::~ModeloConsulta() = default;

void ModeloConsulta::abrir(const QString& sql, const QVariantList& valores)
{
    beginResetModel();
    // m_campos was built on the query, so it goes before the query does, here and wherever both
    // are released.
    m_campos.reset();
    m_consulta.reset();
    m_linhas.clear();
    // Set before the statement runs: if it fails, the model is left empty and canFetchMore does
    // not ask for rows.
    m_fim = true;
    try {
        m_consulta = std::make_unique<QSqlQuery>(Executa_Select(sql, valores));
    } catch (...) {
        // The reset must be closed before the exception leaves, or attached views would stay in
        // the middle of a reset.
        endResetModel();
        throw;
    }
    m_campos = std::make_unique<CamposDaConsulta>(*m_consulta);
    const QSqlRecord registro = m_consulta->record();
    m_nomes.clear();
    // Names are kept in upper case, and lookups convert theirs too, so the case a caller uses does
    // not matter.
    for (int c = 0; c < registro.count(); ++c)
        m_nomes << registro.fieldName(c).toUpper();
    m_mapaVisiveis.clear();
    if (m_colunasVisiveis.isEmpty()) {
        for (int c = 0; c < m_nomes.size(); ++c)
            m_mapaVisiveis.push_back(c);
    } else {
        // A column the query does not return is mapped to -1; it keeps its place and title, and
        // its cells are empty.
        for (const ColunaConsulta& c : std::as_const(m_colunasVisiveis))
            m_mapaVisiveis.push_back(int(m_nomes.indexOf(c.campo.toUpper())));
    }
    m_fim = false;
    // Read directly and not by fetchMore, which would announce inserted rows inside the reset.
    m_linhas = lerPacote();
    endResetModel();
}

void ModeloConsulta::fechar()
{
    beginResetModel();
    m_campos.reset();
    m_consulta.reset();
    m_linhas.clear();
    m_fim = true;
    endResetModel();
}

std::vector<ModeloConsulta::Linha> ModeloConsulta::lerPacote()
{
    std::vector<Linha> pacote;
    if (m_fim || !m_consulta)
        return pacote;
    // The size is tested before next(); the other way round, a full packet would step over one row
    // and lose it.
    while (int(pacote.size()) < m_pacote && m_consulta->next()) {
        Linha linha;
        for (int c = 0; c < m_nomes.size(); ++c) {
            linha.valores << m_consulta->value(c);
            linha.textos << m_campos->texto(c);
        }
        pacote.push_back(std::move(linha));
    }
    // Only a short packet proves the end. With packets of 50 and exactly 100 rows, a third read
    // comes back empty and closes the cursor.
    if (int(pacote.size()) < m_pacote) {
        // Every row is read: the cursor is given back at once.
        m_fim = true;
        m_campos.reset();
        m_consulta.reset();
    }
    return pacote;
}

void ModeloConsulta::lerTudo()
{
    while (canFetchMore())
        fetchMore();
}

// Returns the row index, or -1. Each attempt starts again at the first row and reads further
// packets only as it needs them, so a miss loads the whole result; an unknown column skips its
// attempt.
int ModeloConsulta::localizar(const QList<Localizacao>& tentativas)
{
    for (const Localizacao& l : tentativas) {
        const int coluna = indiceColuna(l.coluna);
        if (coluna < 0)
            continue;
        for (size_t linha = 0;; ++linha) {
            if (linha >= m_linhas.size()) {
                if (!canFetchMore())
                    break;
                fetchMore();
                // The packet may have been empty, when the previous one ended exactly at the last
                // row.
                if (linha >= m_linhas.size())
                    break;
            }
            if (Confere_Localizacao(l, m_linhas[linha].textos.value(coluna)))
                return int(linha);
        }
    }
    return -1;
}

int ModeloConsulta::indiceColuna(const QString& coluna) const
{
    return int(m_nomes.indexOf(coluna.toUpper()));
}

QVariant ModeloConsulta::valor(int linha, const QString& coluna) const
{
    const int c = indiceColuna(coluna);
    // The row must already be read: one still waiting in the cursor gives an invalid value, like
    // an unknown column.
    if (linha < 0 || size_t(linha) >= m_linhas.size() || c < 0)
        return {};
    return m_linhas[size_t(linha)].valores.value(c);
}

QString ModeloConsulta::texto(int linha, const QString& coluna) const
{
    const int c = indiceColuna(coluna);
    if (linha < 0 || size_t(linha) >= m_linhas.size() || c < 0)
        return {};
    return m_linhas[size_t(linha)].textos.value(c);
}

int ModeloConsulta::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int ModeloConsulta::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(m_mapaVisiveis.size());
}

int ModeloConsulta::colunaDaVisivel(int visivel) const
{
    return visivel >= 0 && size_t(visivel) < m_mapaVisiveis.size() ? m_mapaVisiveis[size_t(visivel)] : -1;
}

QVariant ModeloConsulta::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || size_t(indice.row()) >= m_linhas.size())
        return {};
    const int c = colunaDaVisivel(indice.column());
    if (c < 0)
        return {};
    const Linha& linha = m_linhas[size_t(indice.row())];
    if (papel == Qt::DisplayRole) {
        // Places belong to the shown column, while the value is found by query column. Without a
        // column list there are no places and the stored text is shown.
        const int casas = indice.column() < m_colunasVisiveis.size() ? m_colunasVisiveis[indice.column()].casas : -1;
        const QVariant valor = linha.valores.value(c);
        if (casas < 0 || valor.isNull())
            return linha.textos.value(c);
        // Shown like the stored text, with the decimal comma, at the column's places.
        const auto numero = Decimal::parse(linha.textos.value(c).replace(QLatin1Char(','), QLatin1Char('.')));
        // "12,5" is parsed as "12.5" and gets its comma back after formatting; text that is not a
        // number is shown unchanged.
        return numero ? numero->toString(casas).replace(QLatin1Char('.'), QLatin1Char(',')) : linha.textos.value(c);
    }
    if (papel == Qt::UserRole)
        return linha.valores.value(c);
    return {};
}

QVariant ModeloConsulta::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    if (!m_colunasVisiveis.isEmpty())
        return secao < m_colunasVisiveis.size() ? m_colunasVisiveis[secao].titulo : QString();
    const int c = colunaDaVisivel(secao);
    return c >= 0 ? m_nomes.value(c) : QString();
}

bool ModeloConsulta::canFetchMore(const QModelIndex& pai) const
{
    return !pai.isValid() && !m_fim;
}

void ModeloConsulta::fetchMore(const QModelIndex& pai)
{
    if (pai.isValid() || m_fim)
        return;
    // The packet is read before the insertion is announced, because the view must be told the
    // exact range: 50 rows held and 20 read announce rows 50 to 69. An empty packet announces
    // nothing.
    std::vector<Linha> pacote = lerPacote();
    if (pacote.empty())
        return;
    const int antes = int(m_linhas.size());
    beginInsertRows({}, antes, antes + int(pacote.size()) - 1);
    for (Linha& linha : pacote)
        m_linhas.push_back(std::move(linha));
    endInsertRows();
}

} // namespace pellurix
