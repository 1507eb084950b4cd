/*
 * Builds a whole registry look-up from a DefinicaoConsultaCadastro: options, search edit, grid and
 * buttons. A change of the text becomes a PassoBusca, which executarPasso carries out by locating
 * a row, running a new query or filtering the loaded list. Rows pass from m_modelo through
 * m_filtro to the grid, so a grid row and a model row may differ and have to be mapped. The caller
 * reads the chosen row with campo.
 */
#include "shared/forms/TF_ConsultaCadastro.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/texto/Acentos.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>
#include <limits>

namespace pellurix {

namespace {
// The list filtered by a typed text ignores accents and case: "BRASILIA" finds "BRASÍLIA".
class FiltroSemAcentos : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Folds the typed text once and keeps it; each row then folds only its own value for the
    // comparison.
    void filtrar(const QString& texto)
    {
        m_texto = Substitui_Acentos(texto).toUpper();
        invalidateFilter();
    }

protected:
    // Accepts a row whose key column contains the text at any position; an empty text lets the
    // whole list through. The key column must be set before filtrar is called.
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override
    {
        if (m_texto.isEmpty())
            return true;
        const QString valor = sourceModel()->index(linha, filterKeyColumn(), pai).data().toString();
        return Substitui_Acentos(valor).toUpper().contains(m_texto);
    }

private:
    QString m_texto;
};
} // namespace

// The base class is initialised first, while definicao is still whole; after the move only
// m_definicao may be read.
TF_ConsultaCadastro::TF_ConsultaCadastro(DefinicaoConsultaCadastro definicao, QWidget* pai)
    : TF_ConsultaBase(definicao.nome, !definicao.semCtrlF, pai)
    , m_definicao(std::move(definicao))
{
    setWindowTitle(m_definicao.titulo);
    resize(720, 460);
    auto* layout = new QVBoxLayout(this);

    if (!m_definicao.opcoes.isEmpty()) {
        auto* caixa = new QGroupBox(m_definicao.rotuloOpcoes, this);
        caixa->setObjectName(QStringLiteral("C_Opcoes"));
        auto* linha = new QHBoxLayout(caixa);
        Opcoes = new QButtonGroup(this);
        for (int i = 0; i < m_definicao.opcoes.size(); ++i) {
            auto* opcao = new QRadioButton(m_definicao.opcoes[i].titulo, caixa);
            opcao->setChecked(i == 0);
            // The button's id is its index in opcoes, which is how campoEscolhido gets back from
            // the checked button to the field.
            Opcoes->addButton(opcao, i);
            linha->addWidget(opcao);
        }
        linha->addStretch();
        layout->addWidget(caixa);
        // idClicked answers to the user's clicks only, so checking the first option above starts
        // no search.
        connect(Opcoes, &QButtonGroup::idClicked, this, [this] {
            // D runs at once with the text as it is; C sorts the list by the field and searches at the
            // next change of the text.
            if (m_definicao.busca.regra == RegraBusca::CampoEscolhidoNoBanco)
                buscar(true);
            else if (m_definicao.busca.regra == RegraBusca::CampoEscolhido)
                m_modelo->abrir(m_definicao.busca.sqlBase + QStringLiteral(" Order By ") + campoEscolhido());
            Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
        });
    }

    auto* rotulo = m_definicao.rotuloBusca.isEmpty() ? nullptr : new QLabel(m_definicao.rotuloBusca, this);
    if (rotulo)
        layout->addWidget(rotulo);
    auto* edit = new TEditRegras(this);
    if (rotulo)
        rotulo->setBuddy(edit); // its "&" letter reaches the search edit
    edit->definirCaixa(CaixaEdit::Maiusculas);
    Edit_Consultar_Grid = edit;
    Edit_Consultar_Grid->setObjectName(QStringLiteral("Edit_Consultar_Grid"));
    // This one filter serves the navigation keys of the base class and the Ctrl+End case here.
    Edit_Consultar_Grid->installEventFilter(this);
    layout->addWidget(Edit_Consultar_Grid);

    m_modelo = new ModeloConsulta(this);
    m_modelo->definirColunas(m_definicao.colunas);
    // A batch size of zero or less means no limit: the list is read in one go.
    m_modelo->definirPacote(m_definicao.pacote > 0 ? m_definicao.pacote : std::numeric_limits<int>::max());
    m_filtro = new FiltroSemAcentos(this);
    m_filtro->setSourceModel(m_modelo);
    m_filtro->setFilterCaseSensitivity(Qt::CaseSensitive);
    DBGridConsultar = new TGrade3D(this);
    DBGridConsultar->setObjectName(QStringLiteral("DBGridConsultar"));
    Desenha_Celula_Grid(DBGridConsultar);
    DBGridConsultar->setModel(m_filtro);
    DBGridConsultar->horizontalHeader()->setStretchLastSection(true);
    if (m_definicao.alturaLinha > 0)
        DBGridConsultar->verticalHeader()->setDefaultSectionSize(m_definicao.alturaLinha);
    layout->addWidget(DBGridConsultar, 1);
    // Must follow setModel, which creates the selection model being connected.
    connect(
        DBGridConsultar->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { aoMoverLinha(); });
    connect(DBGridConsultar, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    m_corpo = new QVBoxLayout;
    layout->addLayout(m_corpo);

    B_Ok = new QPushButton(m_definicao.legendaOk, this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    for (QPushButton* b : { B_Ok, B_Cancelar }) {
        // Keeps Enter in the search edit from pressing a button on its own; teclasProprias decides
        // which Enter confirms. Without focus on the buttons, a click leaves the cursor in the
        // edit.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    // Goes through the overridden reject, so the rule about a disabled Cancel also holds here.
    connect(B_Cancelar, &QPushButton::clicked, this, &TF_ConsultaCadastro::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(B_Ok);
    botoes->addWidget(B_Cancelar);
    layout->addLayout(botoes);

    connect(Edit_Consultar_Grid, &QLineEdit::textChanged, this, [this] { buscar(false); });
    // With abreAoMostrar the query waits for showEvent, which leaves the caller time to pass its
    // set-up keys first.
    if (!m_definicao.abreAoMostrar)
        abrirLista();
}

// Runs the opening query, sizes the columns and selects the first row. Under PalavrasNoBanco the
// query is built from the current text plus the account type condition, so this method also serves
// as that rule's search; the other rules use the definition's fixed SQL.
void TF_ConsultaCadastro::abrirLista()
{
    const PassoBusca inicial = m_definicao.busca.regra == RegraBusca::PalavrasNoBanco ? Passo_Busca(
                                   [this] {
                                       // A copy, so the condition added for this run does not stay
                                       // in the definition.
                                       ParametrosBusca p = m_definicao.busca;
                                       p.sufixo = m_filtroTipoConta == 1 ? QStringLiteral(" AND TIPO = 'E' ")
                                           : m_filtroTipoConta == 2      ? QStringLiteral(" AND TIPO = 'S' ")
                                                                         : QString();
                                       return p;
                                   }(),
                                   Edit_Consultar_Grid->text())
                                                                                      : PassoBusca {};
    if (inicial.tipo == PassoBusca::Consultar)
        m_modelo->abrir(inicial.sql, inicial.valores);
    else
        m_modelo->abrir(m_definicao.sql, m_definicao.valores ? m_definicao.valores() : QVariantList());
    // Tells showEvent not to query again when the dialog is shown.
    m_aberta = true;
    DBGridConsultar->resizeColumnsToContents();
    // A list that opens empty would size its columns to their headings ("JOA...", "111.44...").
    const QFontMetrics medida(DBGridConsultar->font());
    // A column with largura 10 becomes as wide as ten letters N plus 12 pixels; columns without a
    // width keep the size fitted to their contents.
    for (int c = 0; c < m_definicao.colunas.size(); ++c)
        if (const int largura = m_definicao.colunas.at(c).largura; largura > 0)
            DBGridConsultar->setColumnWidth(c, medida.horizontalAdvance(QString(largura, QLatin1Char('N'))) + 12);
    if (m_filtro->rowCount() > 0)
        irParaLinha(0);
}

// Empty without options; an id that matches no option also gives an empty field, since value()
// falls back to a default entry.
QString TF_ConsultaCadastro::campoEscolhido() const
{
    if (!Opcoes)
        return {};
    return m_definicao.opcoes.value(Opcoes->checkedId()).campo;
}

void TF_ConsultaCadastro::buscar(bool forcar)
{
    ParametrosBusca p = m_definicao.busca;
    // Sent through abrirLista because the account type condition is added there.
    if (p.regra == RegraBusca::PalavrasNoBanco) {
        abrirLista();
        return;
    }
    executarPasso(Passo_Busca(p, Edit_Consultar_Grid->text(), campoEscolhido(), forcar));
}

void TF_ConsultaCadastro::executarPasso(const PassoBusca& passo)
{
    switch (passo.tipo) {
    case PassoBusca::Nada:
        return;
    case PassoBusca::Localizar: {
        // localizar answers with a model row, or a negative number when nothing matches, and then
        // the cursor stays put. A row the filter hides maps to -1, which irParaLinha ignores.
        const int linha = m_modelo->localizar(passo.tentativas);
        if (linha >= 0)
            irParaLinha(m_filtro->mapFromSource(m_modelo->index(linha, 0)).row());
        return;
    }
    case PassoBusca::Consultar:
        m_modelo->abrir(passo.sql, passo.valores);
        if (m_filtro->rowCount() > 0)
            irParaLinha(0);
        return;
    case PassoBusca::Filtrar: {
        // The list is read whole; the filter keeps the rows whose column contains the text.
        m_modelo->lerTudo();
        // The column is found by field name regardless of case; a name that is not in the list
        // falls back to the first column.
        int coluna = -1;
        for (int c = 0; c < m_modelo->columnCount(); ++c) {
            if (m_definicao.colunas.value(c).campo.compare(passo.coluna, Qt::CaseInsensitive) == 0)
                coluna = c;
        }
        m_filtro->setFilterKeyColumn(coluna < 0 ? 0 : coluna);
        // The cast holds because the constructor creates m_filtro as a FiltroSemAcentos.
        static_cast<FiltroSemAcentos*>(m_filtro)->filtrar(passo.valor);
        if (m_filtro->rowCount() > 0)
            irParaLinha(0);
        return;
    }
    }
}

// Takes a row of the filtered list, not of the model.
void TF_ConsultaCadastro::irParaLinha(int linha)
{
    if (linha < 0 || linha >= m_filtro->rowCount())
        return;
    const QModelIndex indice = m_filtro->index(linha, 0);
    DBGridConsultar->setCurrentIndex(indice);
    DBGridConsultar->scrollTo(indice);
}

// Gives the model row behind the current grid row, or -1 when there is none.
int TF_ConsultaCadastro::linhaAtual() const
{
    const QModelIndex atual = DBGridConsultar->currentIndex();
    if (!atual.isValid())
        return -1;
    return m_filtro->mapToSource(atual).row();
}

bool TF_ConsultaCadastro::ajusteProprio(const QString& chave, const QVariant& valor)
{
    if (chave != QLatin1String("Modo") && chave != QLatin1String("iFiltroTipoConta"))
        return false;
    // Both keys set the same number. It is used when abrirLista next runs; a list already on
    // screen is not read again here.
    m_filtroTipoConta = valor.toInt();
    return true;
}

// A name without the definition's prefix gives an invalid QVariant. Otherwise the prefix is cut
// off: with prefix "X_", "X_NOME" reads the column NOME of the current row.
QVariant TF_ConsultaCadastro::campo(const QString& nome) const
{
    if (!nome.startsWith(m_definicao.prefixo, Qt::CaseInsensitive))
        return {};
    const int linha = linhaAtual();
    // Confirmed on an empty list: the caller reads empty values.
    if (linha < 0)
        return QString();
    return m_modelo->valor(linha, nome.mid(m_definicao.prefixo.size()));
}

bool TF_ConsultaCadastro::teclasProprias(QKeyEvent* evento)
{
    const Qt::KeyboardModifiers mods = modificadores(evento);
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // Ctrl+Enter confirms in each of these look-ups, plain Enter only where the definition allows
    // it. Other combinations go on to the base class.
    if (enter && (mods == Qt::ControlModifier || (m_definicao.enterSimples && mods == Qt::NoModifier))) {
        accept();
        return true;
    }
    return TF_ConsultaBase::teclasProprias(evento);
}

bool TF_ConsultaCadastro::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == Edit_Consultar_Grid && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // The last row is the last of the whole list, not of the rows read so far.
        if (tecla->key() == Qt::Key_End && (tecla->modifiers() & Qt::ControlModifier))
            m_modelo->lerTudo();
    }
    return TF_ConsultaBase::eventFilter(alvo, evento);
}

void TF_ConsultaCadastro::showEvent(QShowEvent* evento)
{
    TF_ConsultaBase::showEvent(evento);
    // Only the first show opens the list; later ones keep the rows and just return the focus to
    // the edit.
    if (m_definicao.abreAoMostrar && !m_aberta)
        abrirLista();
    Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
}

void Registra_Consulta_Cadastro(const QString& classe, const DefinicaoConsultaCadastro& definicao)
{
    // The lambda keeps its own copy of the definition, since it outlives this call, and builds a
    // new dialog each time it runs.
    registrarFormularioConsulta(classe, [definicao] { return std::make_unique<TF_ConsultaCadastro>(definicao); });
}

} // namespace pellurix
