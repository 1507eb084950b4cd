/*
 * Builds a modal choice between the registered products that share an invoice item's supplier
 * code, and records how the user settled the item. The constructor runs the lookup once and fills
 * the grid in the same order as the list it keeps, so a grid row number is also an index into that
 * list. Buttons and keys all end in one closing method, which stores the choice before the dialog
 * closes. Confirming a product first passes the checks for repeated products and differing
 * barcodes; after closing, the caller reads the choice and, for a confirmation, the product.
 */
#include "purchases/forms/TF_ConciliaProduto.h"

#include "shared/mensagens/ExibeMsg.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pellurix::compras {

// The item and the list of matched codes are copied into members because the confirmation step
// needs them long after the constructor's arguments may be gone.
TF_ConciliaProduto::TF_ConciliaProduto(const ItemImportacao& item, const QStringList& jaLancados, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ConciliaProduto"), QStringLiteral("CADASTRO"), pai)
    , m_item(item)
    , m_jaLancados(jaLancados)
{
    setWindowTitle(QStringLiteral("Os seguintes produtos relacionados foram encontrados"));
    resize(720, 350);
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Caso o produto correto esteja abaixo, selecione e clique em Confirmar "
                                               "Seleção."),
                         this),
        0, 0, 1, 4);
    grade->addWidget(new QLabel(QStringLiteral("Produto Original (Nota Fiscal)"), this), 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Código do Produto"), this), 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Código de Barras"), this), 1, 2);
    const QString valores[] = { item.nomeProduto, item.codigoFornecedor, item.codigoBarra };
    for (int c = 0; c < 3; ++c) {
        auto* e = new QLineEdit(valores[c], this);
        e->setReadOnly(true);
        grade->addWidget(e, 2, c);
    }
    lbContador = new QLabel(this);
    // The item number is padded to two digits: 7 shows as "Item 07", while 12 and 123 keep their
    // own digits.
    lbItem = new QLabel(QStringLiteral("Item %1").arg(item.item, 2, 10, QLatin1Char('0')), this);
    grade->addWidget(lbContador, 1, 3);
    grade->addWidget(lbItem, 2, 3);
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        { QStringLiteral("Produto"), QStringLiteral("Código do Produto"), QStringLiteral("Código de Barras"),
            QStringLiteral("Código Fábrica"), QStringLiteral("Código Outros Distribuidores") });
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    grade->addWidget(DBGrid1, 3, 0, 1, 4);
    pnSemRelacionados = new QLabel(QStringLiteral("Nenhum produto relacionado.\nPressione ENTER para conciliar um "
                                                  "produto.\nPressione F9 para o pular item"),
        this);
    grade->addWidget(pnSemRelacionados, 4, 0, 1, 4);
    // Auto-default is turned off so that Enter does not press whichever button has the focus;
    // teclasProprias gives Enter its own meaning here.
    const auto botao = [&](QPushButton*& b, const char* texto, const char* dica, int coluna) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setToolTip(QString::fromUtf8(dica));
        b->setAutoDefault(false);
        grade->addWidget(b, 5, coluna);
    };
    botao(btnOutroItem, "&Conciliar Outro Item", "Conciliar outro produto que não esteja relacionado acima", 0);
    botao(btnFinalizar, "&Confirmar Seleção", "Confirmar produto selecionado acima", 1);
    botao(btnPular, "&Pular", "Pular para conciliar depois", 2);
    botao(btnCancelar, "&Cancelar", "Pular todas as conciliações", 3);
    connect(btnOutroItem, &QPushButton::clicked, this, [this] { terminar(EscolhaConciliacao::OutroItem); });
    connect(btnFinalizar, &QPushButton::clicked, this, &TF_ConciliaProduto::btnFinalizarClick);
    connect(btnPular, &QPushButton::clicked, this, [this] { terminar(EscolhaConciliacao::Pular); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { terminar(EscolhaConciliacao::Cancelar); });

    // Rows are added in list order and must stay that way: btnFinalizarClick takes the product
    // from m_relacionados by the current row, so sorting the grid alone would confirm the wrong
    // one.
    m_relacionados = Produtos_Relacionados(item.codigoFornecedor);
    DBGrid1->setRowCount(int(m_relacionados.size()));
    for (int linha = 0; linha < m_relacionados.size(); ++linha) {
        const ProdutoEncontrado& p = m_relacionados.at(linha);
        const QString colunas[] = { p.nome, p.codigo, p.codigoBarra, p.codigoFabricante, p.codOutrosDistribuidores };
        for (int c = 0; c < 5; ++c)
            DBGrid1->setItem(linha, c, new QTableWidgetItem(colunas[c]));
    }
    // With no related product there is nothing to confirm, so the hint appears and the confirm
    // button is disabled. Otherwise the first row is made current, which lets F12 confirm without
    // a click in the grid.
    const bool nenhum = m_relacionados.isEmpty();
    if (nenhum)
        setWindowTitle(QStringLiteral("Nenhum produto relacionado."));
    pnSemRelacionados->setVisible(nenhum);
    btnFinalizar->setEnabled(!nenhum);
    if (!nenhum)
        DBGrid1->setCurrentCell(0, 0);
}

// Only Cancelar rejects the dialog. The other three choices all accept it, so the caller must read
// escolha() to tell them apart. The choice is stored first because it is read once the dialog has
// closed.
void TF_ConciliaProduto::terminar(EscolhaConciliacao escolha)
{
    m_escolha = escolha;
    escolha == EscolhaConciliacao::Cancelar ? reject() : accept();
}

void TF_ConciliaProduto::btnFinalizarClick()
{
    // F12 calls this method directly, past the button, so the enabled state is tested again along
    // with the row range.
    const int linha = DBGrid1->currentRow();
    if (!btnFinalizar->isEnabled() || linha < 0 || linha >= m_relacionados.size())
        return;
    const ProdutoEncontrado& p = m_relacionados.at(linha);
    for (const QString& lancado : m_jaLancados) {
        if (lancado.startsWith(p.codigo)) {
            ExibeMsg(QStringLiteral("Este Produto já foi lançado nesta compra."), QStringLiteral("Importação de XML"),
                MsgInformacao);
            return;
        }
    }
    // Declining here returns with the dialog still open, so another row can be picked.
    if (!Confirma_Codigo_Barras_Diferente(p, m_item))
        return;
    // Set only after every check has passed, and before terminar, so escolhido() never holds a
    // product that was refused.
    m_escolhido = p;
    terminar(EscolhaConciliacao::Confirmar);
}

// Enter does not confirm the highlighted row: it asks for another product, as the hint under the
// grid says. F12 is the key that confirms.
bool TF_ConciliaProduto::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        terminar(EscolhaConciliacao::OutroItem);
        return true;
    case Qt::Key_F12:
        btnFinalizarClick();
        return true;
    case Qt::Key_F9:
        // F9 follows the enabled state of the skip button, and the key counts as handled even when
        // skipping is turned off.
        if (btnPular->isEnabled())
            terminar(EscolhaConciliacao::Pular);
        return true;
    case Qt::Key_Escape:
        terminar(EscolhaConciliacao::Cancelar);
        return true;
    default:
        return false;
    }
}

} // namespace pellurix::compras
