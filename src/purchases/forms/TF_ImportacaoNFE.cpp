/*
 * Lets the user pair the items of a supplier's NF-e with the products of the register and turns
 * the result into a purchase. The upper grid holds the invoice items and the lower one the
 * matches; both are redrawn from the shared import object by mostrarItens after a change. The
 * actions start from the current row of the upper grid, so code that acts on an item selects it
 * there first. On first show an assistant walks through the unmatched items, and concluding builds
 * the purchase, which the look-up class at the end hands to its caller.
 */
#include "purchases/forms/TF_ImportacaoNFE.h"

#include "purchases/CadastroProdutosImportados.h"
#include "purchases/ImportacaoXmlCompra.h"
#include "purchases/ProdutosCompra.h"
#include "purchases/forms/TF_CadastrarProdutosAutomatico.h"
#include "purchases/forms/TF_ConciliaProduto.h"
#include "purchases/forms/TF_ImportXml_Edit.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix::compras {

namespace {

const QString kTitulo = QStringLiteral("Importação de XML");
constexpr int kListaAteUmaLinha = 19; // up to this many unmatched items the caption sits on the list's line

// Quantities show without ",00" when whole (12, 12,50): the invoice's own places are kept otherwise.
QString textoQtde(const Decimal& qtde)
{
    const Decimal n = qtde.normalizado();
    // A single decimal place is widened to two, other scales stay: 12.500 is normalised to 12.5
    // and shown as 12,50, while 12.00 becomes 12 and 1.125 becomes 1,125.
    const QString t = (n.escala() == 1 ? n.comEscala(2) : n).toString();
    return QString(t).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString textoValorUnitario(const Decimal& valor)
{
    return FormatNumAuto(QStringLiteral("MONET"), valor);
}

QStringList colunas()
{
    // The order must match the list of values in preencheLinha, and novaGrade stretches column 3
    // as the product's name, so a column moved here has to move in those two places as well.
    return { QStringLiteral("Item"), QStringLiteral("Código Prod."), QStringLiteral("Cód. Barras"),
        QStringLiteral("Nome Produto"), QStringLiteral("Und"), QStringLiteral("Qtde"), QStringLiteral("Vr Unit."),
        QStringLiteral("%ICMS"), QStringLiteral("Vr Total"), QStringLiteral("NCM") };
}

QTableWidget* novaGrade(QWidget* pai, const QString& nome)
{
    auto* g = new QTableWidget(0, int(colunas().size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas());
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setColumnWidth(0, 45);
    g->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch); // the product's name takes the rest
    return g;
}

// The code comes as a separate argument because the upper grid shows the supplier's code and the
// lower one the code of the matched product.
void preencheLinha(QTableWidget* g, int linha, const ItemImportacao& i, const QString& codigo, bool destaque)
{
    const QStringList valores = { QString::number(i.item), codigo, i.codigoBarra, i.nomeProduto, i.unidade,
        textoQtde(i.qtde), textoValorUnitario(i.valorUnitario), Converte_Em_String(i.aliquotaIcms),
        Converte_Em_String(i.valorTotal), i.ncm };
    for (int c = 0; c < valores.size(); ++c) {
        auto* celula = new QTableWidgetItem(valores.at(c));
        if (destaque)
            celula->setForeground(Qt::red); // unmatched
        // The table takes ownership of the cell and deletes the one it replaces, so data kept in
        // the old cell is lost; mostrarItens therefore sets the UserRole key again after filling a
        // row.
        g->setItem(linha, c, celula);
    }
}

QLineEdit* somenteLeitura(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

} // namespace

TF_ImportacaoNFE::TF_ImportacaoNFE(ImportacaoNFe& importacao, int filialCompra, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ImportacaoNFE"), QStringLiteral("CADASTRO"), pai)
    , m_importacao(importacao)
    , m_filialCompra(filialCompra)
{
    setWindowTitle(QStringLiteral("Importar NFE"));
    resize(1004, 519);
    // The widgets come first: mostrarItens reads the order box and writes to both grids and the
    // total labels.
    montarCabecalho();
    mostrarItens();
    selecionaItem(0);
    m_carregado = true;
}

// Builds the whole screen and not just the header: invoice data, totals, both grids with their
// searches, buttons and connections.
void TF_ImportacaoNFE::montarCabecalho()
{
    auto* raiz = new QVBoxLayout(this);
    auto* cab = new QGridLayout;
    raiz->addLayout(cab);
    edtC_Cod_Forn = somenteLeitura(this, QStringLiteral("edtC_Cod_Forn"));
    edtC_NomeForn = somenteLeitura(this, QStringLiteral("edtC_NomeForn"));
    edtC_Chave_NF_e = somenteLeitura(this, QStringLiteral("edtC_Chave_NF_e"));
    edtC_NumeroDoc = somenteLeitura(this, QStringLiteral("edtC_NumeroDoc"));
    edtC_NaturezaOp = somenteLeitura(this, QStringLiteral("edtC_NaturezaOp"));
    edtC_Obs = somenteLeitura(this, QStringLiteral("edtC_Obs"));
    const std::pair<const char*, QLineEdit*> campos[]
        = { { "Fornecedor", edtC_Cod_Forn }, { "", edtC_NomeForn }, { "Chave NF-e", edtC_Chave_NF_e },
              { "Número NF (Doc)", edtC_NumeroDoc }, { "Nat. Oper.", edtC_NaturezaOp }, { "Obs", edtC_Obs } };
    int col = 0;
    for (const auto& [rotulo, campo] : campos) {
        cab->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, col);
        cab->addWidget(campo, 1, col++);
    }
    // Code and number are short; name, key and observation need the room.
    for (const auto& [coluna, peso] : { std::pair { 0, 1 }, { 1, 5 }, { 2, 6 }, { 3, 2 }, { 4, 4 }, { 5, 4 } })
        cab->setColumnStretch(coluna, peso);
    const NFeFornecedor& n = m_importacao.nota();
    edtC_Cod_Forn->setText(m_importacao.codigoFornecedor());
    edtC_NomeForn->setText(m_importacao.nomeFornecedor());
    edtC_Chave_NF_e->setText(n.chave);
    edtC_NumeroDoc->setText(n.nNF);
    // The nature of the operation is shown in capitals; the import keeps the invoice's own text.
    edtC_NaturezaOp->setText(n.natOp.toUpper());
    edtC_Obs->setText(n.infCpl);

    auto* totais = new QGridLayout;
    raiz->addLayout(totais);
    const TotaisNFe& t = n.totais;
    // These amounts are shown as the invoice states them; none is recalculated from the items.
    const std::pair<const char*, Decimal> valores[]
        = { { "Base Calc ICMS", t.vBC }, { "Valor ICMS", t.vICMS }, { "Base Calc ICMS Subst", t.vBCST },
              { "Frete (+)", t.vFrete }, { "Seguro  (+)", t.vSeg }, { "Desconto (-)", t.vDesc },
              { "Despesas acessórias (+)", t.vOutro }, { "Total Prod (+)", t.vProd }, { "Total NF (=)", t.vNF } };
    // The column counter starts over, since the totals have a grid layout of their own.
    col = 0;
    for (const auto& [rotulo, valor] : valores) {
        totais->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, col);
        auto* campo = somenteLeitura(this, QString());
        campo->setText(Converte_Em_String(valor));
        totais->addWidget(campo, 1, col++);
    }

    rgOrdenacao = new QComboBox(this);
    rgOrdenacao->setObjectName(QStringLiteral("rgOrdenacao"));
    rgOrdenacao->addItems({ QStringLiteral("Código do Produto (Fornecedor)"), QStringLiteral("Sequência do XML") });
    // XML order is the starting choice. It is set before the signal is connected, because the
    // handler, mostrarItens, uses grids that are created further down.
    rgOrdenacao->setCurrentIndex(1);
    auto* ordem = new QHBoxLayout;
    ordem->addWidget(new QLabel(QStringLiteral("Ordem dos Produtos"), this));
    ordem->addWidget(rgOrdenacao);
    ordem->addStretch();
    raiz->addLayout(ordem);
    connect(rgOrdenacao, &QComboBox::currentIndexChanged, this, [this] { mostrarItens(); });

    dbgrd = novaGrade(this, QStringLiteral("dbgrd"));
    pesquisaNFe.grade = dbgrd;
    raiz->addLayout(montarPesquisa(pesquisaNFe, QStringLiteral("Itens da NFE"),
        QStringLiteral("Pesquisar Produto na Nota de Origem"), QStringLiteral("NFE")));
    raiz->addWidget(dbgrd, 1);
    EditTotalItensNFe = new QLabel(this);
    LBItensNFE = new QLabel(this);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(LBItensNFE);
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Valor NF :"), this));
    rodape->addWidget(EditTotalItensNFe);
    raiz->addLayout(rodape);

    dbgrdC_Itens = novaGrade(this, QStringLiteral("dbgrdC_Itens"));
    pesquisaConciliados.grade = dbgrdC_Itens;
    raiz->addLayout(montarPesquisa(pesquisaConciliados, QStringLiteral("Produtos Relacionados"),
        QStringLiteral("Pesquisar Produto nos Itens Conciliados"), QStringLiteral("Conc")));
    pnSemConciliacao = new QLabel(QStringLiteral("O ITEM ATUAL IMPORTADO DO XML NÃO POSSUÍ CONCILIAÇÃO EM SEUS "
                                                 "PRODUTOS.\nCLIQUE EM INSERIR ITEM PARA PODER FAZER A CONCILIAÇÃO."),
        this);
    pnSemConciliacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    raiz->addWidget(pnSemConciliacao);
    raiz->addWidget(dbgrdC_Itens, 1);

    auto* botoes = new QHBoxLayout;
    // The button pointer is taken by reference so that the lambda fills the member itself, which
    // the connections below depend on.
    const auto botao = [&](QPushButton*& b, const char* texto, const char* nome) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        // Keeps Enter from pressing whichever button Qt would pick as the default.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    };
    botao(btnInserir, "&Inserir Item", "btnInserir");
    botao(btnExcluir, "&Excluir Item", "btnExcluir");
    botao(btnEditar, "&Editar Item", "btnEditar");
    botao(btnIgualar, "&Igualar Produto", "btnIgualar");
    botao(btnCadastrarItem, "&Cad Produto", "btnCadastrarItem");
    botao(btnVisualizarItem, "&Alterar Cadastro", "btnVisualizarItem");
    botao(btnAnteriorNaoConciliado, "&Anterior Não Conciliado", "btnAnteriorNaoConciliado");
    botao(btnProximoNaoConciliado, "&Próximo Não Conciliado", "btnProximoNaoConciliado");
    botao(btnCadTodos, "&Cad Todos", "btnCadTodos");
    botao(btnFinalizar, "&Concluir F12", "btnFinalizar");
    botao(btnCancelar, "&Cancelar ESC", "btnCancelar");
    raiz->addLayout(botoes);
    auto* naoConciliados = new QHBoxLayout;
    LBCaptionNaoConciliados = new QLabel(QStringLiteral("Itens para conciliar:"), this);
    LBItensNaoConciliados1 = new QLabel(this);
    LBItensNaoConciliados1->setObjectName(QStringLiteral("LBItensNaoConciliados1"));
    // The list of unmatched items grows with the invoice, so it wraps instead of widening the
    // window.
    LBItensNaoConciliados1->setWordWrap(true);
    LBItensImport = new QLabel(this);
    EditTotalItens = new QLabel(this);
    naoConciliados->addWidget(LBCaptionNaoConciliados);
    naoConciliados->addWidget(LBItensNaoConciliados1, 1);
    naoConciliados->addWidget(LBItensImport);
    naoConciliados->addWidget(new QLabel(QStringLiteral("Vr Consolidado :"), this));
    naoConciliados->addWidget(EditTotalItens);
    raiz->addLayout(naoConciliados);

    connect(btnInserir, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnInserirClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnExcluirClick);
    connect(btnEditar, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnEditarClick);
    connect(btnIgualar, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnIgualarClick);
    connect(dbgrdC_Itens, &QTableWidget::cellDoubleClicked, this, &TF_ImportacaoNFE::btnEditarClick);
    connect(btnCadTodos, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnCadTodosClick);
    connect(btnCadastrarItem, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnCadastrarItemClick);
    connect(btnVisualizarItem, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnVisualizarItemClick);
    connect(btnAnteriorNaoConciliado, &QPushButton::clicked, this, [this] { btnNaoConciliadoClick(-1); });
    connect(btnProximoNaoConciliado, &QPushButton::clicked, this, [this] { btnNaoConciliadoClick(1); });
    connect(btnFinalizar, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnFinalizarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TF_ImportacaoNFE::btnCancelarClick);
    // Only a mouse click offers the match; moving through the grid with the keys does not raise
    // the question.
    connect(dbgrd, &QTableWidget::cellClicked, this, &TF_ImportacaoNFE::Concilia_Item_Selecionado);
    // Runs last because both grids have to exist by now.
    ligarGrades();
}

// Returns positions in the import's item list in the order the grid shows them, leaving the list
// itself untouched. With three items whose supplier codes are B, A and C, the first option gives
// 1, 0, 2 and the second 0, 1, 2.
QList<int> TF_ImportacaoNFE::ordemItens() const
{
    QList<int> ordem;
    for (int i = 0; i < m_importacao.itens().size(); ++i)
        ordem << i;
    if (rgOrdenacao->currentIndex() == 0) {
        const auto& itens = m_importacao.itens();
        // The codes compare as text, so 10 comes before 9; the stable sort keeps equal codes in
        // XML order.
        std::stable_sort(ordem.begin(), ordem.end(),
            [&](int a, int b) { return itens.at(a).codigoFornecedor < itens.at(b).codigoFornecedor; });
    }
    return ordem;
}

void TF_ImportacaoNFE::mostrarItens()
{
    // The current item is read before the rows are rewritten, as afterwards the same row may hold
    // another item.
    const int atual = itemAtual();
    const QList<int> ordem = ordemItens();
    const auto& itens = m_importacao.itens();
    {
        // While the rows are being filled the grid must not report changes, since a handler could
        // read cells that are only half written.
        const QSignalBlocker bloqueio(dbgrd);
        dbgrd->setRowCount(int(ordem.size()));
        for (int linha = 0; linha < ordem.size(); ++linha) {
            const ItemImportacao& i = itens.at(ordem.at(linha));
            preencheLinha(dbgrd, linha, i, i.codigoFornecedor, !i.conciliado());
            // The upper grid keeps the item's position in the import's list, which itemAtual
            // returns; the row number would stop matching once the order changes.
            dbgrd->item(linha, 0)->setData(Qt::UserRole, ordem.at(linha));
        }
    }
    // A copy is sorted, so changing the order on screen does not reorder the matches in the
    // import.
    QList<ItemConciliado> conciliados = m_importacao.conciliados();
    if (rgOrdenacao->currentIndex() == 0)
        std::stable_sort(conciliados.begin(), conciliados.end(),
            [](const auto& a, const auto& b) { return a.dados.codigoFornecedor < b.dados.codigoFornecedor; });
    else
        std::stable_sort(conciliados.begin(), conciliados.end(),
            [](const auto& a, const auto& b) { return a.dados.item < b.dados.item; });
    {
        const QSignalBlocker bloqueio(dbgrdC_Itens);
        dbgrdC_Itens->setRowCount(int(conciliados.size()));
        for (int linha = 0; linha < conciliados.size(); ++linha) {
            const ItemImportacao& c = conciliados.at(linha).dados;
            preencheLinha(dbgrdC_Itens, linha, c, c.codigoProduto, false);
            // Here the key is the item number from the XML, not a list position as in the upper
            // grid; the two must not be mixed.
            dbgrdC_Itens->item(linha, 0)->setData(Qt::UserRole, c.item);
        }
    }
    // The rows have new contents, so both searches are applied again.
    aplicaFiltro(pesquisaNFe);
    aplicaFiltro(pesquisaConciliados);
    // Selection goes by item and not by row, so the user stays on the same item after a change of
    // order; with no current item the first of the XML is taken.
    selecionaItem(atual < 0 ? 0 : atual);
    Atualiza_Totais_Itens();
}

void TF_ImportacaoNFE::Atualiza_Totais_Itens()
{
    EditTotalItensNFe->setText(Converte_Em_String(m_importacao.totalItensNFe()));
    EditTotalItens->setText(Converte_Em_String(m_importacao.totalConciliados()));
    LBItensNFE->setText(QStringLiteral("Tot. Itens: ") + QString::number(m_importacao.itens().size()));
    LBItensImport->setText(QStringLiteral("Tot. Itens: ") + QString::number(m_importacao.conciliados().size()));
    const QString lista = m_importacao.Itens_Nao_Conciliados();
    LBCaptionNaoConciliados->setVisible(!lista.isEmpty());
    LBItensNaoConciliados1->setText(lista);
    LBCaptionNaoConciliados->setAlignment(
        m_importacao.quantidadeNaoConciliados() <= kListaAteUmaLinha ? Qt::AlignTop : Qt::AlignVCenter);
    // These buttons depend on there being some match at all, not on the current item having one,
    // so their handlers check that for themselves.
    btnExcluir->setEnabled(!m_importacao.conciliados().isEmpty());
    btnEditar->setEnabled(!m_importacao.conciliados().isEmpty());
    const int indice = itemAtual();
    // The index is tested first: without a current item it is -1 and the notice stays hidden.
    pnSemConciliacao->setVisible(indice >= 0 && !m_importacao.itens().at(indice).conciliado());
}

int TF_ImportacaoNFE::itemAtual() const
{
    // With no current row, currentRow() is -1 and item() returns null, which becomes -1 here;
    // callers have to test for it before indexing the import.
    const QTableWidgetItem* celula = dbgrd->item(dbgrd->currentRow(), 0);
    return celula ? celula->data(Qt::UserRole).toInt() : -1;
}

// Takes a position in the import's list and finds the row that carries it; when no row does, the
// selection stays as it was.
void TF_ImportacaoNFE::selecionaItem(int indice)
{
    for (int linha = 0; linha < dbgrd->rowCount(); ++linha) {
        if (dbgrd->item(linha, 0)->data(Qt::UserRole).toInt() == indice) {
            dbgrd->setCurrentCell(linha, 0);
            return;
        }
    }
}

void TF_ImportacaoNFE::btnNaoConciliadoClick(int passo)
{
    // The nearest unmatched item in the grid's order; none: the current item stays.
    const QList<int> ordem = ordemItens();
    // Without a current item this is -1, so a step forward starts at the first row and a step back
    // ends at once. The search does not wrap: from position 1 of 5, forward tries 2, 3 and 4.
    const qsizetype atual = ordem.indexOf(itemAtual());
    for (qsizetype p = atual + passo; p >= 0 && p < ordem.size(); p += passo) {
        if (!m_importacao.itens().at(ordem.at(p)).conciliado()) {
            selecionaItem(ordem.at(p));
            return;
        }
    }
}

void TF_ImportacaoNFE::btnInserirClick()
{
    Assistente_Conciliacao(true);
}

// Walks through the unmatched items in grid order, opening the choice dialog for each. With
// doItemAtual it starts at the current item, which must be unmatched, and goes on to the end;
// otherwise it starts at the top.
void TF_ImportacaoNFE::Assistente_Conciliacao(bool doItemAtual)
{
    // The total is taken once, so the counter keeps the same denominator while items get matched
    // along the way.
    const int total = m_importacao.quantidadeNaoConciliados();
    if (total == 0)
        return;
    const QList<int> ordem = ordemItens();
    qsizetype inicio = 0;
    int posicao = 1;
    if (doItemAtual) {
        const int atual = itemAtual();
        if (atual < 0 || m_importacao.itens().at(atual).conciliado())
            return;
        inicio = ordem.indexOf(atual);
        // Unmatched items before the current one count as passed: if two of five come earlier, the
        // counter starts at 3/5.
        for (qsizetype p = 0; p < inicio; ++p)
            posicao += m_importacao.itens().at(ordem.at(p)).conciliado() ? 0 : 1;
    }
    // restantes counts the items still unmatched and posicao the place in the walk; they part ways
    // when an item is skipped.
    int restantes = total;
    for (qsizetype p = inicio; p < ordem.size(); ++p) {
        const int indice = ordem.at(p);
        if (m_importacao.itens().at(indice).conciliado())
            continue;
        // A copy, because matching changes the import's item while these values are still needed
        // below.
        const ItemImportacao item = m_importacao.itens().at(indice);
        // Collected anew for each item, so that products matched earlier in this same walk are
        // included.
        QStringList lancados;
        for (const ItemConciliado& c : m_importacao.conciliados())
            lancados << c.dados.codigoProduto;
        TF_ConciliaProduto escolha(item, lancados, this);
        escolha.lbContador->setText(QStringLiteral("%1/%2").arg(posicao).arg(total));
        // Skipping makes no sense on the last place of the walk or when a single unmatched item is
        // left.
        escolha.btnPular->setEnabled(posicao != total && restantes != 1);
        escolha.exec();
        switch (escolha.escolha()) {
        case EscolhaConciliacao::Confirmar: {
            const ProdutoEncontrado& produto = escolha.escolhido();
            m_importacao.Concilia(indice, produto, item.codigoFornecedor);
            if (ItemConciliado* c = m_importacao.conciliadoDoItem(item.item))
                c->dados.codigoBarra = produto.codigoBarra.isEmpty() ? item.codigoBarra : produto.codigoBarra;
            mostrarItens();
            // The editor works on the current item, so the item just matched has to be selected
            // first. Cancelling the editor does not undo the match, and the walk goes on.
            selecionaItem(indice);
            Editar_Item_Conciliado(QStringLiteral("EDITAR"));
            ++posicao;
            --restantes;
            break;
        }
        case EscolhaConciliacao::OutroItem:
            // MoverItensProduto also takes its item from the grid's current row.
            selecionaItem(indice);
            MoverItensProduto();
            if (!m_importacao.itens().at(indice).conciliado()) {
                // Nothing was matched, by a cancelled look-up or a refused product. Stepping back
                // cancels the loop's increment; at p = 0 this passes through -1, which the signed
                // index allows.
                --p; // the same item again
                continue;
            }
            ++posicao;
            --restantes;
            break;
        case EscolhaConciliacao::Pular:
            // A skipped item moves the counter on but still counts as unmatched, so restantes
            // stays.
            ++posicao;
            break;
        case EscolhaConciliacao::Cancelar:
            // Ends the walk but keeps the matches already made.
            mostrarItens();
            return;
        }
    }
    if (!doItemAtual)
        selecionaItem(ordem.value(0, 0));
    mostrarItens();
}

// Offers a match for the clicked item without opening the choice dialog, looking by barcode first
// and by the supplier's code only when the barcode finds nothing. A no to the barcode question
// ends it; the supplier's code is not tried after that.
void TF_ImportacaoNFE::Concilia_Item_Selecionado()
{
    const int indice = itemAtual();
    if (indice < 0 || m_importacao.itens().at(indice).conciliado())
        return;
    const ItemImportacao item = m_importacao.itens().at(indice);
    const ProdutoEncontrado porBarras = Localiza_Produto_Por_Codigo_Barras(item.codigoBarra);
    bool conciliou = false;
    if (!porBarras.codigo.isEmpty()) {
        // The match is made only after a yes, since the right side of the && does not run
        // otherwise, and its own success decides whether the grids are redrawn.
        conciliou = ExibeMsg(QStringLiteral("Verificamos que o produto [ITEM]%1 [CODIGO DE BARRAS] %2 [NOME] %3 já se "
                                            "encontra cadastrado. Deseja conciliar este item?")
                                 .arg(item.item)
                                 .arg(item.codigoBarra, item.nomeProduto),
                        QStringLiteral("Importação de Itens das NF-e"), MsgPergunta)
                == RespSim
            && m_importacao.Concilia(indice, porBarras);
    } else if (const ProdutoEncontrado p = Localiza_Produto_Por_Pesquisa1(item.codigoFornecedor); !p.codigo.isEmpty()) {
        conciliou = ExibeMsg(QStringLiteral("Verificamos que este produto já se encontra cadastrado. Deseja conciliar "
                                            "este item?"),
                        QStringLiteral("Importação de Itens da NF-e"), MsgPergunta)
                == RespSim
            && m_importacao.Concilia(indice, p, p.pesquisa1);
    }
    if (!conciliou)
        return;
    mostrarItens();
    selecionaItem(indice);
}

// Matches the current item with a product the user picks in the product look-up. Each early return
// leaves the item unmatched, which is how the assistant knows that it has to offer it again.
void TF_ImportacaoNFE::MoverItensProduto()
{
    const int indice = itemAtual();
    if (indice < 0 || m_importacao.itens().at(indice).conciliado())
        return;
    const ItemImportacao item = m_importacao.itens().at(indice);
    // The look-up opens with the invoice's name for the product; an empty code means that none was
    // picked.
    const QString codigo = Consulta_Produto_Base(item.nomeProduto);
    if (codigo.isEmpty())
        return;
    const ProdutoEncontrado p = Localiza_Produto_Por_Codigo(codigo);
    if (p.codigo.isEmpty())
        return;
    for (const ItemConciliado& c : m_importacao.conciliados()) {
        // A product can be matched by this path to one invoice item only.
        if (c.dados.codigoProduto == p.codigo) {
            ExibeMsg(QStringLiteral("Este Produto já foi lançado nesta compra."), QStringLiteral("Importação de XML"),
                MsgInformacao);
            return;
        }
    }
    if (!Confirma_Codigo_Barras_Diferente(p, item))
        return;
    // The supplier's code is learned by hand only for an item without any barcode.
    const QString barras = p.codigoBarra.isEmpty() ? item.codigoBarra : p.codigoBarra;
    // With a barcode on either side an empty supplier code is passed: a product without one and an
    // item with 789 give 789, so nothing is learned.
    m_importacao.Concilia(indice, p, barras.isEmpty() ? item.codigoFornecedor : QString());
    if (ItemConciliado* c = m_importacao.conciliadoDoItem(item.item))
        c->dados.codigoBarra = barras;
    mostrarItens();
    // The selection must precede the editor, which reads the current item.
    selecionaItem(indice);
    Editar_Item_Conciliado(QStringLiteral("EDITAR"));
}

void TF_ImportacaoNFE::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // A window can be shown more than once, for instance after being hidden; the flag keeps the
    // assistant from starting again.
    if (m_assistenteIniciado)
        return;
    // The assistant starts over the shown screen, once.
    m_assistenteIniciado = true;
    // The zero timer waits for the event loop, so the modal dialogs do not open from inside the
    // show event.
    QTimer::singleShot(0, this, [this] { Assistente_Conciliacao(false); });
}

void TF_ImportacaoNFE::btnExcluirClick()
{
    const int indice = itemAtual();
    if (indice < 0)
        return;
    const ItemImportacao item = m_importacao.itens().at(indice);
    // The match is found by the item number of the XML. The pointer is used only up to the removal
    // below, as the entry it refers to goes away there.
    const ItemConciliado* c = m_importacao.conciliadoDoItem(item.item);
    // The delete button is enabled when any item has a match, so the current one may well have
    // none.
    if (!item.conciliado() || !c) {
        ExibeMsg(QStringLiteral("Não há item relacionado ao produto: %1, Código de Barras: %2")
                     .arg(item.nomeProduto, item.codigoBarra),
            QStringLiteral("EXCLUIR ITEM"), MsgInformacao);
        return;
    }
    if (ExibeMsg(QStringLiteral("Deseja excluir o produto relacionado ao item numero: %1 Nome: %2")
                     .arg(c->dados.item)
                     .arg(c->dados.nomeProduto),
            QStringLiteral("CONFIRMAÇÃO DE EXCLUSÃO"), MsgPergunta)
        != RespSim)
        return;
    m_importacao.Remove_Conciliacao(indice);
    mostrarItens();
    selecionaItem(indice);
}

void TF_ImportacaoNFE::btnEditarClick()
{
    Editar_Item_Conciliado(QStringLiteral("EDITAR"));
}

void TF_ImportacaoNFE::btnIgualarClick()
{
    Editar_Item_Conciliado(QStringLiteral("IGUALAR"));
}

namespace {

// A code chosen in a register's look-up; empty when cancelled.
QString escolhaNaConsulta(const QString& formulario, const QString& campo)
{
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { formulario, {}, { campo } });
    return r.resultado == ResultadoOK ? r.campos.value(campo).toString().trimmed() : QString();
}

Decimal numeroDoCampo(const QLineEdit* e)
{
    // Points are dropped as thousands separators and the comma becomes the decimal point: 1.234,50
    // turns into 1234.50. Text that cannot be parsed gives a default Decimal; the editor has
    // validated the amounts before OK.
    return Decimal::parse(QString(e->text()).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')))
        .value_or(Decimal());
}

} // namespace

// Edits the match of the current item. EDITAR changes the row of this purchase and, if asked for
// in the editor, the product register; IGUALAR starts from the invoice's data and does rewrite the
// register. A refusal or an error after OK puts the row back as it was.
void TF_ImportacaoNFE::Editar_Item_Conciliado(const QString& modo)
{
    const bool igualar = modo == QLatin1String("IGUALAR");
    // Equalising is certain to change the register, so the right is checked before the editor
    // opens; a plain edit is checked later, only if it turns into a register change.
    if (igualar && !Verifica_Acesso(QStringLiteral("PRO_EDIT"), true))
        return;
    const int indice = itemAtual();
    if (indice < 0)
        return;
    const ItemImportacao item = m_importacao.itens().at(indice);
    // Points at the matched row held by the import, so matches must not be added or removed until
    // this method has finished with it.
    ItemConciliado* c = m_importacao.conciliadoDoItem(item.item);
    if (!c) {
        ExibeMsg(igualar ? QStringLiteral("Este item não possui um item correspondente para igualar.")
                         : QStringLiteral("Este item não possui um item correspondente para que possa ser editado."),
            QStringLiteral("Editar item"), MsgInformacao);
        return;
    }
    TF_ImportXml_Edit editor(this);
    // The editor may replace this value when the user unlocks the register fields, so it is read
    // again after OK, while igualar keeps the mode asked for.
    editor.Operacao = modo;
    editor.edtC_Cod_Forn->setText(edtC_Cod_Forn->text());
    editor.edtC_NomeForn->setText(edtC_NomeForn->text());
    editor.edtC_NaturezaOp->setText(edtC_NaturezaOp->text());
    editor.edtC_Chave_NF_e->setText(edtC_Chave_NF_e->text());
    editor.edtC_NumeroDoc->setText(edtC_NumeroDoc->text());
    // One filler serves both sides of the editor so that they show the numbers in the same format.
    // The unit is left out, being a text field on one side and a list on the other.
    const auto preenche = [](QLineEdit* numero, QLineEdit* codigo, QLineEdit* ncm, QLineEdit* nome, QLineEdit* barras,
                              QLineEdit* qtde, QLineEdit* unitario, QLineEdit* total, const ItemImportacao& i) {
        numero->setText(QString::number(i.item));
        codigo->setText(i.codigoProduto);
        ncm->setText(i.ncm);
        nome->setText(i.nomeProduto);
        barras->setText(i.codigoBarra);
        qtde->setText(textoQtde(i.qtde));
        unitario->setText(textoValorUnitario(i.valorUnitario));
        total->setText(Converte_Em_String(i.valorTotal));
    };
    preenche(editor.edtItemNFE, editor.edtCodProNFE, editor.edtNCMNFE, editor.edtNomeProdutoNFE, editor.edtCBarraNFE,
        editor.edtQtdNFE, editor.edtVrUnitNFE, editor.edtVrTotNFE, item);
    editor.edtUndNFE->setText(item.unidade);
    // Equalising starts from the invoice's item itself; editing from the matched row.
    const ItemImportacao& lado = igualar ? item : c->dados;
    preenche(editor.edtItemConciliacao, editor.edtCOdProConciliacao, editor.edtNCMConciliacao,
        editor.edtNomeProdutoConciliacao, editor.edtCBarraConciliacao, editor.edtQtdConciliacao,
        editor.edtVrUnitConciliacao, editor.edtVrTotConciliacao, lado);
    // A unit that is not in the list gives -1 and leaves the box without a choice, which is common
    // for the invoice's own abbreviations.
    editor.edtUndConciliacao->setCurrentIndex(editor.edtUndConciliacao->findText(lado.unidade));
    if (editor.exec() != QDialog::Accepted) {
        Atualiza_Totais_Itens();
        return;
    }
    // The row is changed in place from here on, so this copy is what the later refusals restore.
    const ItemConciliado antes = *c;
    ItemImportacao& linha = c->dados;
    linha.qtde = numeroDoCampo(editor.edtQtdConciliacao);
    linha.valorUnitario = numeroDoCampo(editor.edtVrUnitConciliacao);
    linha.valorTotal = numeroDoCampo(editor.edtVrTotConciliacao);
    // Stays empty for an edit that touches only this purchase, and the register is then left
    // alone.
    std::optional<ProdutoEditadoImportacao> produto;
    const QString nome = editor.edtNomeProdutoConciliacao->text().trimmed();
    const QString barras = editor.edtCBarraConciliacao->text().trimmed();
    QString ncm = editor.edtNCMConciliacao->text().trimmed();
    if (igualar) {
        linha.codigoBarra = barras;
        linha.nomeProduto = nome;
        // The product code comes from the matched row, because the editor was filled from the
        // invoice's item. No unit is passed in this mode.
        produto = ProdutoEditadoImportacao { linha.codigoProduto, barras, nome, ncm, std::nullopt };
    } else if (editor.Operacao == QLatin1String("ALTERAR_CADASTRO")) {
        // Rewriting the register needs the same right as equalising.
        if (!Verifica_Acesso(QStringLiteral("PRO_EDIT"), true)) {
            *c = antes;
            return;
        }
        QString medida = editor.edtUndConciliacao->currentText().trimmed();
        if (!Medida_Cadastrada(medida)) {
            ExibeMsg(QStringLiteral("A unidade de medida original do item da NF-e não está cadastrada no sistema, ou "
                                    "está cadastrada com outra sigla.  Por favor, selecione a Unidade de Medida "
                                    "correspondente."),
                QStringLiteral("Unidade de Medida"), MsgInformacao);
            // The user replaces the unknown unit with a registered one; cancelling leaves it
            // empty.
            medida = escolhaNaConsulta(QStringLiteral("TF_Cons_Medidas"), QStringLiteral("TabMedidasConsMEDIDA"));
        }
        // Once the unit look-up was cancelled the edit is lost anyway, so the NCM is not asked
        // for.
        if (!medida.isEmpty() && !NCM_Cadastrado(ncm)) {
            ExibeMsg(QStringLiteral("O NCM original do item da NF-e não está cadastrada no sistema.  Por favor, "
                                    "selecione o NCM correspondente."),
                QStringLiteral("Código Mercosul - NCM"), MsgInformacao);
            ncm = escolhaNaConsulta(QStringLiteral("TF_Cons_NCM"), QStringLiteral("COD_NCM"));
        }
        if (medida.isEmpty() || ncm.isEmpty()) {
            *c = antes; // a cancelled look-up drops the whole edit
            return;
        }
        // The row takes the register data only now that the unit and the NCM are both settled.
        linha.nomeProduto = nome;
        linha.ncm = ncm;
        linha.unidade = medida;
        linha.codigoBarra = barras;
        produto = ProdutoEditadoImportacao { linha.codigoProduto, barras, nome, ncm, medida };
    }
    if (produto) {
        try {
            // The row was changed before this call; if the register refuses, the handler restores
            // it, so the purchase does not show data that the register lacks.
            Altera_Produto_Pela_Importacao(*produto);
        } catch (const std::exception& erro) {
            *c = antes;
            // The application's own errors carry a message for the user; other exceptions fall
            // back to what().
            const auto* nosso = dynamic_cast<const Erro*>(&erro);
            ExibeMsg(QStringLiteral("O cadastro do produto não foi alterado:|")
                    + (nosso ? nosso->mensagem() : QString::fromUtf8(erro.what())),
                QStringLiteral("Alterar Produto"), MsgErro);
        }
    }
    // Redraws both grids and, through them, the totals, after a register error as well.
    mostrarItens();
}

void TF_ImportacaoNFE::btnCadTodosClick()
{
    // The batch registration receives the same import object, so the grids are redrawn from it
    // whatever was done there.
    Abre_Cadastro_Produtos_Automatico(m_importacao, this);
    mostrarItens();
}

void TF_ImportacaoNFE::btnFinalizarClick()
{
    if (cadastroEmDigitacao())
        return;
    // Puts the grids in supplier code order before the question; they stay that way if the user
    // answers no.
    rgOrdenacao->setCurrentIndex(0);
    QString texto;
    // Differing totals and unmatched items are warnings placed before the question; they do not
    // prevent the import.
    if (m_importacao.totalConciliados() != m_importacao.totalItensNFe())
        texto += QStringLiteral("Valores Diferem da Nota Fiscal.|");
    if (!m_importacao.Todos_Itens_Conciliados())
        texto += QStringLiteral("Existe Itens Não Conciliados.|");
    texto += QStringLiteral("Confirma a importação dos itens?");
    if (ExibeMsg(texto, QStringLiteral("CONFIRMAÇÃO"), MsgPergunta) != RespSim)
        return;
    try {
        // m_compra is set only if the purchase could be built; on an error the screen stays open
        // with the matches kept.
        m_compra = Monta_Compra_Importada(m_importacao, m_filialCompra);
    } catch (const Erro& erro) {
        ExibeMsg(QStringLiteral("A importação não foi concluída e a compra ficou como estava:|") + erro.mensagem(),
            kTitulo, MsgErro);
        return;
    }
    // Set before accept() so that confirmaSaida has nothing to ask if the closing passes through
    // it.
    m_concluida = true;
    accept();
}

void TF_ImportacaoNFE::btnCancelarClick()
{
    if (confirmaSaida())
        reject();
}

bool TF_ImportacaoNFE::cadastroEmDigitacao()
{
    // The register opened from here goes with this screen: a product being typed in it is saved or cancelled first.
    if (!m_cadastro || m_cadastro->sModoEdicao().isEmpty())
        return false;
    ExibeMsg(QStringLiteral("Grave ou cancele o produto que está sendo digitado no cadastro de produtos antes de "
                            "sair da importação."),
        kTitulo, MsgInformacao);
    m_cadastro->raise();
    return true;
}

bool TF_ImportacaoNFE::confirmaSaida()
{
    // Comes before the question and applies even when leaving was already confirmed, since closing
    // would take the unfinished product along.
    if (cadastroEmDigitacao())
        return false;
    if (!m_concluida && !m_saindo
        && ExibeMsg(QStringLiteral("Os dados não serão salvos, deseja sair mesmo assim?"), kTitulo, MsgPergunta)
            != RespSim)
        return false;
    // Remembers the yes, so that another pass through here during the same exit, such as a close
    // event, does not ask again.
    m_saindo = true;
    return true;
}

// Esc asks before leaving, like the button, and F12 concludes. Returning true marks the key as
// handled, so QDialog does not reject on Esc by itself.
bool TF_ImportacaoNFE::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12) {
        btnFinalizarClick();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        btnCancelarClick();
        return true;
    }
    // Ctrl+Delete removes the current match in the matched grid and does nothing in the item grid.
    if (evento->key() == Qt::Key_Delete && (evento->modifiers() & Qt::ControlModifier)
        && (dbgrd->hasFocus() || dbgrdC_Itens->hasFocus())) {
        if (dbgrdC_Itens->hasFocus() && dbgrdC_Itens->currentRow() >= 0) {
            // The delete handler acts on the current item of the upper grid, so that grid is first
            // moved to the item of the matched row.
            localizaItemDoConciliado();
            btnExcluirClick();
        }
        return true;
    }
    return false;
}

void TF_ImportacaoNFE::closeEvent(QCloseEvent* evento)
{
    if (!confirmaSaida()) {
        // An ignored close event keeps the window open, so the title bar's close button is held to
        // the same rules as Cancelar.
        evento->ignore();
        return;
    }
    FormularioBase::closeEvent(evento);
}

namespace {

// The screen as the look-up registry opens it: the file read and verified first, a refusal told and nothing
// opened; the purchase handed back as the field "Compra".
class ConsultaImportacaoNFe : public FormularioConsulta {
public:
    // Must run before executar, which works from these values; a setting not given becomes an
    // empty text or branch 0.
    void ajustar(const QVariantMap& ajustes) override
    {
        m_arquivo = ajustes.value(QStringLiteral("ArquivoXML")).toString();
        m_texto = ajustes.value(QStringLiteral("TextoXML")).toByteArray();
        m_chave = ajustes.value(QStringLiteral("ChaveNFe")).toString();
        m_filial = ajustes.value(QStringLiteral("FilialCompra")).toInt();
    }
    // Reads the invoice, matches what can be matched without the user, then runs the screen
    // modally. It gives OK only when a purchase was built.
    int executar() override
    {
        QString erro;
        // Text handed over directly has priority; the file is read only when there is none.
        if (m_texto.isEmpty() && !m_arquivo.isEmpty()) {
            if (std::optional<QByteArray> lido = Le_Arquivo_XML_Fornecedor(m_arquivo, erro))
                m_texto = *lido;
        }
        const LeituraNFeFornecedor leitura
            = erro.isEmpty() ? Le_NFe_Fornecedor(m_texto) : LeituraNFeFornecedor { {}, erro, {} };
        if (!leitura.nfe) {
            ExibeMsg(leitura.erro, kTitulo, MsgErro);
            return ResultadoCancelar;
        }
        // What the reading could not check (the signer's chain, without the authorities' file) is said, not passed
        // over.
        if (!leitura.aviso.isEmpty())
            ExibeMsg(leitura.aviso, kTitulo, MsgAviso);
        // The key is the signed one; a different key found by the purchase screen is only told.
        const QString chave = m_chave.trimmed();
        // The comparison is made only for a key of full length, 44 characters, that is not the
        // marker for an undetected one; an empty or partial key raises no warning.
        if (chave.size() == 44 && chave != kChaveNaoDetectada && chave != leitura.nfe->chave)
            ExibeMsg(QStringLiteral("A chave informada (%1) difere da chave assinada na NF-e (%2); será usada a chave "
                                    "da NF-e.")
                         .arg(chave, leitura.nfe->chave),
                kTitulo, MsgAviso);
        ImportacaoNFe importacao(*leitura.nfe);
        // The automatic matching and the supplier data come before the screen, whose constructor
        // already shows both; the assistant is then left with the items that are still unmatched.
        importacao.Concilia_Itens_Automaticamente();
        importacao.Preenche_Fornecedor();
        TF_ImportacaoNFE tela(importacao, m_filial);
        if (tela.exec() != QDialog::Accepted || !tela.compra())
            return ResultadoCancelar;
        // Copied out because the screen and the import are local and end with this call, while
        // campo is asked afterwards.
        m_compra = *tela.compra();
        return ResultadoOK;
    }
    QVariant campo(const QString& nome) const override
    {
        // Until a purchase has been accepted, and for any other name, the answer is an invalid
        // QVariant.
        if (nome == QLatin1String("Compra") && m_compra)
            return QVariant::fromValue(*m_compra);
        return {};
    }

private:
    QString m_arquivo, m_chave;
    QByteArray m_texto;
    int m_filial = 0;
    std::optional<CompraImportada> m_compra;
};

} // namespace

void registrarTelaImportacaoNFe()
{
    // The factory creates a new object for each opening, so a purchase from an earlier import is
    // not carried over. The registration has to happen before the screen is first asked for by its
    // name.
    registrarFormularioConsulta(kTelaImportacaoNFe, [] { return std::make_unique<ConsultaImportacaoNFe>(); });
}

} // namespace pellurix::compras
