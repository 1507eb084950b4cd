// The product register's "Últimas Compras" tab: the product's purchases with their unit cost and average
// cost, by branch, and the expenses of the invoice of the purchase chosen.
#include "registry/products/ComprasProduto.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/forms/Componentes.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Builds the purchases tab once and refills its table each time the tab is shown or another branch
// is picked. Making a row current then loads that purchase's invoice number and expenses into the
// footer, using the purchase number kept in the row's second column. The index 4 ties the parts
// together: it decides which tab is hidden from users without access and which tab change triggers
// a load, so it must match the page's position in Paginas.
constexpr int kAbaCompras = 4;

QString quatroCasas(const Decimal& valor)
{
    return Formata_Valor_Decimal(valor.toString().replace(QLatin1Char('.'), QLatin1Char(',')), true);
}
} // namespace

void TF_Produtos::criarCompras()
{
    auto* pagina = new QWidget;
    auto* caixa = new QVBoxLayout(pagina);
    auto* topo = new QHBoxLayout;
    lbComprasProduto = new QLabel(pagina);
    lbComprasProduto->setObjectName(QStringLiteral("lbComprasProduto"));
    topo->addWidget(lbComprasProduto, 1);
    cbFiliais = new QComboBox(pagina);
    cbFiliais->setObjectName(QStringLiteral("cbFiliais"));
    topo->addWidget(cbFiliais);
    caixa->addLayout(topo);
    // The nine columns are filled by position in Carrega_Compras_Produto, so headings and cells
    // must be moved together. Columns 1 and 2 are also read back when a row becomes current.
    gridCompras = new QTableWidget(0, 9, pagina);
    gridCompras->setObjectName(QStringLiteral("gridCompras"));
    gridCompras->setHorizontalHeaderLabels({ QStringLiteral("Data"), QStringLiteral("Nr. Compra"),
        QStringLiteral("Nr. NF"), QStringLiteral("Filial"), QStringLiteral("Fornecedor"), QStringLiteral("Qtde"),
        QStringLiteral("Vlr. Unit."), QStringLiteral("Custo Unit."), QStringLiteral("Custo Médio") });
    gridCompras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridCompras->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridCompras->verticalHeader()->hide();
    gridCompras->setColumnWidth(4, 220);
    caixa->addWidget(gridCompras, 1);
    auto* rodape = new QHBoxLayout;
    auto* nf = new QLabel(pagina);
    nf->setObjectName(QStringLiteral("lbNF"));
    rodape->addWidget(nf);
    auto* despesas = new QGroupBox(QStringLiteral("Despesas Nota Fiscal"), pagina);
    auto* linha = new QHBoxLayout(despesas);
    // The first of each pair becomes the field's object name, by which the row handler below finds
    // it again. Renaming one here without the other leaves findChild returning null.
    for (const auto& [nome, rotulo] : { std::pair { "edICMS", "Valor ICMS ST" }, std::pair { "edIPI", "Valor IPI" },
             std::pair { "edFrete", "Valor Frete" }, std::pair { "edSeguro", "Valor Seguro" },
             std::pair { "edDespesas", "Valor Desp. Acess." } }) {
        linha->addWidget(new QLabel(QString::fromUtf8(rotulo), despesas));
        auto* valor = new QLineEdit(despesas);
        valor->setObjectName(QString::fromLatin1(nome));
        valor->setReadOnly(true);
        valor->setMaximumWidth(90);
        linha->addWidget(valor);
    }
    rodape->addWidget(despesas, 1);
    caixa->addLayout(rodape);
    Adiciona_Pagina_Rolavel(Paginas, pagina, QStringLiteral("Últimas Compras"));
    // Only for users who may see purchases; nobody is asked to authorise it.
    const bool pode = Verifica_Acesso(QStringLiteral("CMP_CONS"), false);
    // The page has to be in Paginas already, since the tab is hidden by its index.
    Paginas->setTabVisible(kAbaCompras, pode);
    if (pode) {
        // The item data is the branch number given to the search, with 0 standing for all
        // branches.
        cbFiliais->addItem(QStringLiteral("Todas Filiais"), 0);
        for (const auto& [codigo, descricao] : Filiais_Ativas())
            cbFiliais->addItem(descricao, codigo);
        cbFiliais->setCurrentIndex(0);
    }
    // Purchases are read when the tab is opened, not when a product is loaded, so moving through
    // products does not run this query until the tab is chosen.
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == kAbaCompras)
            Carrega_Compras_Produto();
    });
    connect(cbFiliais, &QComboBox::activated, this, [this] { Carrega_Compras_Produto(); });
    // Emptying the table leaves no current row, so the handler gets -1, finds no item and blanks
    // the footer. The label nf is captured directly, while the expense fields are found by name.
    connect(gridCompras, &QTableWidget::currentCellChanged, this, [this, nf](int atual) {
        const QTableWidgetItem* item = gridCompras->item(atual, 1);
        const DespesasCompra d = item ? Despesas_Compra(item->text().toInt()) : DespesasCompra {};
        nf->setText(atual >= 0 && gridCompras->item(atual, 2) ? gridCompras->item(atual, 2)->text() : QString());
        const std::pair<const char*, Decimal> valores[] = { { "edICMS", d.icmsSubstituicao }, { "edIPI", d.ipi },
            { "edFrete", d.frete }, { "edSeguro", d.seguro }, { "edDespesas", d.despesasAcessorias } };
        // Without a purchase the fields are left blank, so that an absent invoice is not taken for
        // one with zero expenses.
        for (const auto& [nome, v] : valores)
            findChild<QLineEdit*>(QString::fromLatin1(nome))->setText(item ? quatroCasas(v) : QString());
    });
}

void TF_Produtos::Carrega_Compras_Produto()
{
    const QString codigo = C_Cod->text().trimmed();
    // Emptied before any of the early returns, so that the previous product's purchases never stay
    // under the new product's caption.
    gridCompras->setRowCount(0);
    const auto semCompras = [this] {
        lbComprasProduto->setText(QStringLiteral("Não há compras para este produto."));
        findChild<QLabel*>(QStringLiteral("lbNF"))->clear();
    };
    // A product still being inserted is treated as having no purchases, and the database is not
    // asked.
    if (codigo.isEmpty() || texto("C_Nome").trimmed().isEmpty() || m_modo == kModoInsercao) {
        semCompras();
        return;
    }
    lbComprasProduto->setText(codigo + QStringLiteral(" - ") + texto("C_Nome"));
    const QList<CompraProduto> compras = Compras_Produto(codigo, cbFiliais->currentData().toInt());
    if (compras.isEmpty()) {
        semCompras();
        return;
    }
    for (const CompraProduto& c : compras) {
        const int r = gridCompras->rowCount();
        gridCompras->insertRow(r);
        // The cells follow the order of the headings. The quantity goes through the two-place
        // formatter, the unit value and both costs through quatroCasas.
        const QStringList celulas { c.data.toString(QStringLiteral("dd/MM/yyyy")), QString::number(c.chaveCompra),
            c.numeroDoc, c.filialDescricao, c.fornecedor, Formata_Valor_Duas_Casas(c.quantidade),
            quatroCasas(c.valorUnitario), quatroCasas(c.custoUnitario), quatroCasas(c.custoMedio) };
        for (int coluna = 0; coluna < celulas.size(); ++coluna)
            gridCompras->setItem(r, coluna, new QTableWidgetItem(celulas[coluna]));
    }
    // Choosing the first row fires the handler that loads its expenses. It must come after the
    // loop, because that handler reads the cells of the row.
    gridCompras->setCurrentCell(0, 0);
}

} // namespace pellurix
