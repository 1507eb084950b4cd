/*
 * Fills a grid with the rows of one SELECT and lets the user narrow them by typing, choose one and
 * have its fields read by name. The constructor builds the controls and ends with carregar, which
 * copies the result into m_linhas; the grid shows that model through the proxy m_filtro. Each cell
 * holds both its display text and its raw value, and each header its field name, so campo can
 * return the value that came from the database. Row numbers taken from the grid belong to the
 * proxy, not to m_linhas. Registra_Consulta_Padrao stores a factory that builds a new form from a
 * copied definition.
 */
#include "shared/forms/TF_ConsultaPadrao.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/Controles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace pellurix {

// The SELECT runs during construction. carregar has to stay the last call, since it writes to the
// models and the grid created above it.
TF_ConsultaPadrao::TF_ConsultaPadrao(const DefinicaoConsulta& definicao, QWidget* pai)
    : TF_ConsultaBase(definicao.nome, true, pai)
    , m_definicao(definicao)
{
    setWindowTitle(definicao.titulo);
    resize(640, 420);
    Edit_Consultar_Grid = new QLineEdit(this);
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    // This class has no eventFilter of its own, so the keys typed in the edit go to the one it
    // inherits.
    Edit_Consultar_Grid->installEventFilter(this);
    DBGridConsultar = new TGrade3D(this);
    DBGridConsultar->setObjectName(QStringLiteral("DBGridConsultar"));
    Desenha_Celula_Grid(DBGridConsultar);
    m_linhas = new QStandardItemModel(this);
    m_filtro = new QSortFilterProxyModel(this);
    m_filtro->setSourceModel(m_linhas);
    m_filtro->setFilterCaseSensitivity(Qt::CaseInsensitive);
    DBGridConsultar->setModel(m_filtro);
    DBGridConsultar->horizontalHeader()->setStretchLastSection(true);
    connect(DBGridConsultar, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(Edit_Consultar_Grid, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // A fixed string matches anywhere in the searched column, without regard to case: "sul"
        // finds "Filial Sul". The first remaining row becomes current because the filter may have
        // removed the one that was.
        m_filtro->setFilterFixedString(texto);
        if (m_filtro->rowCount() > 0)
            DBGridConsultar->setCurrentIndex(m_filtro->index(0, 0));
    });

    B_Ok = new QPushButton(QStringLiteral("OK Ctrl+Enter"), this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    // Without autoDefault the dialog does not press a button on a plain Enter.
    B_Ok->setAutoDefault(false);
    B_Cancelar->setAutoDefault(false);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancelar, &QPushButton::clicked, this, &TF_ConsultaPadrao::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit_Consultar_Grid);
    layout->addWidget(DBGridConsultar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(B_Ok);
    botoes->addWidget(B_Cancelar);
    layout->addLayout(botoes);
    carregar();
}

void TF_ConsultaPadrao::carregar()
{
    QSqlQuery q = Executa_Select(m_definicao.sql, m_definicao.valores);
    // The column names come from the record and not from a row, so an empty result still gets its
    // headers.
    const QSqlRecord registro = q.record();
    QStringList titulos;
    for (int c = 0; c < registro.count(); ++c)
        titulos << registro.fieldName(c);
    // clear() drops the headers along with the rows, so the column count, titles and field names
    // are set again after it.
    m_linhas->clear();
    m_linhas->setColumnCount(int(titulos.size()));
    m_linhas->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < titulos.size(); ++c)
        m_linhas->setHeaderData(c, Qt::Horizontal, titulos[c], PapelNomeCampo);
    const CamposDaConsulta campos(q);
    while (q.next()) {
        QList<QStandardItem*> linha;
        for (int c = 0; c < registro.count(); ++c) {
            auto* item = new QStandardItem(campos.texto(c));
            // The text is for display and filtering; the untouched value goes under Qt::UserRole,
            // where campo reads it.
            item->setData(q.value(c), Qt::UserRole);
            linha << item;
        }
        m_linhas->appendRow(linha);
    }
    // The name is upper-cased and compared exactly with the field names: with CODIGO and NOME,
    // "Nome" gives 1. If it is not found, column 0 is searched, because a key column of -1 would
    // make the proxy search all columns.
    const int busca = int(titulos.indexOf(m_definicao.colunaBusca.toUpper()));
    m_filtro->setFilterKeyColumn(busca >= 0 ? busca : 0);
    // Codes and short columns take their width; the searched column (the name) takes the rest.
    DBGridConsultar->resizeColumnsToContents();
    auto* cabecalho = DBGridConsultar->horizontalHeader();
    cabecalho->setStretchLastSection(busca < 0);
    if (busca >= 0)
        cabecalho->setSectionResizeMode(busca, QHeaderView::Stretch);
    if (m_filtro->rowCount() > 0)
        DBGridConsultar->setCurrentIndex(m_filtro->index(0, 0));
}

// Takes the prefix off and looks for the rest among the header field names, case included:
// "TabFiliaisConsNOME" reads NOME. Another prefix, no current row or an unknown column gives an
// invalid QVariant.
QVariant TF_ConsultaPadrao::campo(const QString& nome) const
{
    if (!nome.startsWith(m_definicao.prefixoCampos))
        return {};
    const QString coluna = nome.mid(m_definicao.prefixoCampos.size());
    const QModelIndex atual = DBGridConsultar->currentIndex();
    if (!atual.isValid())
        return {};
    for (int c = 0; c < m_linhas->columnCount(); ++c) {
        // The row comes from the grid, so the cell is read through the proxy; the same row number
        // in m_linhas may be another record once a filter is active.
        if (m_linhas->headerData(c, Qt::Horizontal, PapelNomeCampo).toString() == coluna)
            return m_filtro->index(atual.row(), c).data(Qt::UserRole);
    }
    return {};
}

bool TF_ConsultaPadrao::teclasProprias(QKeyEvent* evento)
{
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        && modificadores(evento) == Qt::ControlModifier) {
        B_Ok->click();
        return true;
    }
    return TF_ConsultaBase::teclasProprias(evento);
}

void TF_ConsultaPadrao::showEvent(QShowEvent* evento)
{
    TF_ConsultaBase::showEvent(evento);
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
}

void Registra_Consulta_Padrao(const QString& formulario, const DefinicaoConsulta& definicao)
{
    // The lambda keeps its own copy of the definition, so the caller's may be a temporary. The
    // bound values are thus fixed at registration, while the rows are read again for each form
    // built.
    registrarFormularioConsulta(formulario, [definicao] { return std::make_unique<TF_ConsultaPadrao>(definicao); });
}

} // namespace pellurix
