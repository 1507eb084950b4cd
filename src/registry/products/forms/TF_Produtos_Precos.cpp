// The product register's working sets: the price grid, the composition from sub-products and the
// linked-stock product.
#include "registry/products/ComposicaoProduto.h"
#include "registry/products/PrecosProduto.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/estoque/CalculoPreco.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace pellurix {

namespace {
// Column positions of DBGrid_SubProduto. They must keep the order of the header labels set in
// criarComposicao, since cells are written and read by these numbers.
enum ColunaSubProduto { ColSubCodigo, ColSubNome, ColSubQtde };
// Zero-based position of the Sub-Produtos tab, used to hide it and to notice when it is opened.
// The pages must be added in an order that leaves this one fourth.
constexpr int kAbaSubProdutos = 3;

// Two decimal places with a decimal comma, so 12.5 reads "12,50". Margins, prices and sub-product
// quantities all reach the grids through here.
QString naTela(const Decimal& valor)
{
    return valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A cell nobody has filled has no item at all, such as the group of a row just added by
// BtnIncluirGrupoClick; it reads as empty text instead of dereferencing null.
QString celula(const QTableWidget* grade, int linha, int coluna)
{
    const QTableWidgetItem* item = grade->item(linha, coluna);
    return item ? item->text() : QString();
}

// An empty result is what the linked-stock code field takes as "no such product".
QString nomeProduto(const QString& codigo)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = ?"), { codigo }).toString();
}

// Clears only the editable flag, so the cell can still be selected. The item has no owner until
// the caller hands it to a grid with setItem.
QTableWidgetItem* somenteLeitura(const QString& texto)
{
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}
} // namespace

// Grid and buttons are registered in m_controles and m_botoes under their object names, which is
// how other methods of the form reach them; renaming one means changing those look-ups too.
void TF_Produtos::criarGradePrecos(QWidget* pagina)
{
    grupoPrecos = new QGroupBox(QStringLiteral(" Preço de venda (F5) "), pagina);
    auto* caixa = new QVBoxLayout(grupoPrecos);
    GridPrecos = new QTableWidget(0, 6, grupoPrecos);
    GridPrecos->setObjectName(QStringLiteral("GridPrecos"));
    GridPrecos->setHorizontalHeaderLabels({ QString(), QStringLiteral("Filial do Preço"), QStringLiteral("Cód Grupo"),
        QStringLiteral("Nome grupo de preços"), QStringLiteral("%Lucrar"), QStringLiteral("Pço Venda") });
    // The hidden key column carries each loaded row's chave; added and cloned rows leave it empty.
    GridPrecos->setColumnHidden(ColChave, true);
    GridPrecos->setColumnWidth(ColFilial, 150);
    GridPrecos->setColumnWidth(ColGrupo, 70);
    GridPrecos->setColumnWidth(ColNomeGrupo, 200);
    GridPrecos->horizontalHeader()->setStretchLastSection(true);
    GridPrecos->verticalHeader()->hide();
    GridPrecos->setMinimumHeight(110);
    m_controles.insert(GridPrecos->objectName(), GridPrecos);
    caixa->addWidget(GridPrecos);
    auto* botoes = new QHBoxLayout;
    // One entry per button, with the method it runs. The captions hold accented text, hence
    // fromUtf8 below, while the object names are plain ASCII.
    const struct {
        const char* nome;
        const char* texto;
        const char* dica;
        void (TF_Produtos::*acao)();
    } comandos[] = {
        { "BtnIncluirGrupo", "+", "Inclui um novo preço de venda", &TF_Produtos::BtnIncluirGrupoClick },
        { "BtnExcluirGrupo", "-", "Exclui preço de venda", &TF_Produtos::BtnExcluirGrupoClick },
        { "BtnDuplicar", "Clonar", "Clona um preço de venda", &TF_Produtos::BtnDuplicarClick },
    };
    for (const auto& c : comandos) {
        auto* botao = new QToolButton(grupoPrecos);
        botao->setObjectName(QString::fromLatin1(c.nome));
        botao->setText(QString::fromUtf8(c.texto));
        botao->setToolTip(QString::fromUtf8(c.dica));
        connect(botao, &QToolButton::clicked, this, c.acao);
        m_botoes.insert(botao->objectName(), botao);
        botoes->addWidget(botao);
    }
    btMostrarPrecos = new QToolButton(grupoPrecos);
    btMostrarPrecos->setObjectName(QStringLiteral("btMostrarPrecos"));
    btMostrarPrecos->setText(QStringLiteral("Todas filiais"));
    btMostrarPrecos->setToolTip(QStringLiteral("Mostrar todos os preços"));
    btMostrarPrecos->setCheckable(true);
    // Bound to clicked and not to toggled: the handler calls setChecked itself, which emits
    // toggled but not clicked, so it does not call itself again.
    connect(btMostrarPrecos, &QToolButton::clicked, this, &TF_Produtos::btMostrarPrecosClick);
    botoes->addWidget(btMostrarPrecos);
    botoes->addStretch();
    caixa->addLayout(botoes);
    // The cast is unchecked: the page passed in must already have a QFormLayout.
    static_cast<QFormLayout*>(pagina->layout())->addRow(grupoPrecos);
    connect(GridPrecos, &QTableWidget::itemChanged, this, &TF_Produtos::aoEditarPreco);
}

// Replaces the whole grid with the given rows, whether loaded from the product or the single
// group-1 row of a new one. Nothing typed before is kept.
void TF_Produtos::mostrarPrecos(const std::vector<LinhaPrecoProduto>& precos)
{
    // setItem emits itemChanged. Without this flag aoEditarPreco would treat every filled cell as
    // typed, recalculating margins and perhaps opening the look-up.
    m_preenchendo = true;
    GridPrecos->setRowCount(0);
    for (const LinhaPrecoProduto& l : precos) {
        const int r = GridPrecos->rowCount();
        GridPrecos->insertRow(r);
        GridPrecos->setItem(r, ColChave, somenteLeitura(l.chave));
        QTableWidgetItem* filial = somenteLeitura(l.filialDescricao);
        // The cell shows the description while the branch itself travels in UserRole; an invalid
        // QVariant marks a price with no branch.
        filial->setData(Qt::UserRole, l.filial ? QVariant(*l.filial) : QVariant());
        GridPrecos->setItem(r, ColFilial, filial);
        GridPrecos->setItem(r, ColGrupo, new QTableWidgetItem(l.grupo));
        // The group name is looked up only when the row brings a group without a name.
        GridPrecos->setItem(r, ColNomeGrupo,
            somenteLeitura(l.nomeGrupo.isEmpty() && !l.grupo.isEmpty() ? Nome_Grupo_Preco(l.grupo) : l.nomeGrupo));
        // A zero margin is shown as a blank cell, but a zero price as "0,00".
        GridPrecos->setItem(r, ColMargem, new QTableWidgetItem(l.margem.isZero() ? QString() : naTela(l.margem)));
        GridPrecos->setItem(r, ColVenda, new QTableWidgetItem(naTela(l.preco)));
    }
    m_preenchendo = false;
}

// Typing in the grid: the group shows its name (or opens the price-group look-up), a margin gives the
// price over the cost and a price the margin.
void TF_Produtos::aoEditarPreco(QTableWidgetItem* item)
{
    // Skips the changes made by the program itself; only the user's typing goes on.
    if (m_preenchendo || !item)
        return;
    const int linha = item->row();
    // The cost comes from the field on screen, so one typed but not yet saved already counts.
    const Decimal custo = Valor_Texto_Para_Float(texto("C_Custo"));
    // Writes a cell without re-entering this handler. setItem deletes the item it replaces, so
    // once the edited column is rewritten "item" is dangling; each case reads what it needs from
    // it beforehand.
    const auto escrever = [&](int coluna, const QString& valor) {
        m_preenchendo = true;
        GridPrecos->setItem(
            linha, coluna, coluna == ColNomeGrupo ? somenteLeitura(valor) : new QTableWidgetItem(valor));
        m_preenchendo = false;
    };
    switch (item->column()) {
    case ColGrupo: {
        // An unknown code opens the look-up, a blank one does not. If the look-up is closed
        // without a choice, the typed code stays and the name is cleared.
        QString nome = Nome_Grupo_Preco(item->text());
        if (nome.isEmpty() && !item->text().trimmed().isEmpty()) {
            const QString campoCodigo = QStringLiteral("TabGr_PcoConsCODIGO");
            const QString campoNome = QStringLiteral("TabGr_PcoConsNOME");
            const RespostaConsulta r = Abre_Consulta(
                PedidoConsulta { QStringLiteral("TF_Cons_GruposDePreco"), {}, { campoCodigo, campoNome } });
            if (r.resultado == ResultadoOK) {
                escrever(ColGrupo, r.campos.value(campoCodigo).toString().trimmed());
                nome = r.campos.value(campoNome).toString();
            }
        }
        escrever(ColNomeGrupo, nome);
        break;
    }
    case ColMargem: {
        const Decimal margem = Valor_Texto_Para_Float(item->text());
        // Without a cost above zero there is nothing to apply the margin to, so the price stays as
        // it was.
        if (custo > Decimal())
            if (const auto preco = Preco_Pela_Margem(custo, margem))
                escrever(ColVenda, naTela(*preco));
        break;
    }
    case ColVenda: {
        // A scanned barcode or a price beyond the column is refused while the product is typed.
        const QString digitado = item->text().trimmed();
        // Tested before the upper limit because a 13-digit barcode read as a number is also above
        // 999999.99 and would get the less helpful message. Both checks apply only while m_modo is
        // set.
        if (!m_modo.isEmpty() && !Texto_Codigo_Barras_No_Campo(digitado).isEmpty()) {
            escrever(ColVenda, QString());
            ExibeMsg(QStringLiteral("Você informou um Código de Barras no campo Preço de Venda.|Por favor, informe o "
                                    "Preço novamente."),
                QStringLiteral("Validação do Preço"), MsgInformacao);
            break;
        }
        const Decimal preco = Valor_Texto_Para_Float(digitado);
        // The limit itself passes: 999999.99 is accepted and 1000000.00 is emptied with the
        // message. The margin cell is left untouched.
        if (!m_modo.isEmpty() && preco > Decimal::fromString(u"999999.99")) {
            escrever(ColVenda, QString());
            ExibeMsg(QStringLiteral("Valor inválido para Preço de Venda.|Por favor, informe o Preço novamente."),
                QStringLiteral("Validação do Preço"), MsgInformacao);
            break;
        }
        // When no margin can be worked out from this cost and price, the helper returns nothing
        // and the margin cell keeps its text.
        if (const auto margem = Margem_Pelo_Preco(custo, preco))
            escrever(ColMargem, naTela(*margem));
        break;
    }
    default:
        break;
    }
}

// Leaves the all-branches view if it is on. This reloads the grid, so row numbers taken before the
// call no longer hold.
void TF_Produtos::mostrarVisaoDaFilial()
{
    if (!m_todasFiliais)
        return;
    btMostrarPrecosClick();
}

// Adds a blank row for the current branch and puts the cursor on its group. Group, margin and
// price get no item here; Qt creates one when the user types, and that fires aoEditarPreco.
void TF_Produtos::BtnIncluirGrupoClick()
{
    // Must come before rowCount is read, because it may refill the grid with a different number of
    // rows.
    mostrarVisaoDaFilial();
    const LinhaPrecoProduto nova = Nova_Linha_Preco();
    const int r = GridPrecos->rowCount();
    m_preenchendo = true;
    GridPrecos->insertRow(r);
    GridPrecos->setItem(r, ColChave, somenteLeitura({}));
    QTableWidgetItem* filial = somenteLeitura(nova.filialDescricao);
    filial->setData(Qt::UserRole, nova.filial ? QVariant(*nova.filial) : QVariant());
    GridPrecos->setItem(r, ColFilial, filial);
    // A cell without an item is editable by default, so the name needs an explicit read-only one
    // even though it is empty.
    GridPrecos->setItem(r, ColNomeGrupo, somenteLeitura({}));
    m_preenchendo = false;
    GridPrecos->setFocus();
    GridPrecos->setCurrentCell(r, ColGrupo);
}

// Takes the current row out of the grid only; no database command runs here. Group 1 is refused
// because it is the base price row, the one linhaPrecoGrupo1 gives a new product.
void TF_Produtos::BtnExcluirGrupoClick()
{
    const int linha = GridPrecos->currentRow();
    if (GridPrecos->rowCount() == 0 || linha < 0)
        return;
    if (celula(GridPrecos, linha, ColGrupo).trimmed() == QLatin1String("1")) {
        ExibeMsg(QStringLiteral("O grupo de precos de código \"1\" não pode ser excluido."), QStringLiteral("ATENÇÃO"),
            MsgErro);
        return;
    }
    GridPrecos->removeRow(linha);
}

// The copy takes the row's branch, group name and margin; its group is typed afterwards (a row with no
// group is not saved).
void TF_Produtos::BtnDuplicarClick()
{
    const int linha = GridPrecos->currentRow();
    if (linha < 0)
        return;
    const int r = GridPrecos->rowCount();
    m_preenchendo = true;
    GridPrecos->insertRow(r);
    // An empty key keeps the copy from carrying the identity of the row it came from.
    GridPrecos->setItem(r, ColChave, somenteLeitura({}));
    QTableWidgetItem* filial = somenteLeitura(celula(GridPrecos, linha, ColFilial));
    // celula gives only the visible text, so the branch in UserRole is copied apart. The item can
    // be read directly because the methods here that add price rows all set one in this column.
    filial->setData(Qt::UserRole, GridPrecos->item(linha, ColFilial)->data(Qt::UserRole));
    GridPrecos->setItem(r, ColFilial, filial);
    GridPrecos->setItem(r, ColNomeGrupo, somenteLeitura(celula(GridPrecos, linha, ColNomeGrupo)));
    GridPrecos->setItem(r, ColMargem, new QTableWidgetItem(celula(GridPrecos, linha, ColMargem)));
    // The price is copied as shown, not recalculated from the margin, since the handler is
    // switched off here.
    GridPrecos->setItem(r, ColVenda, new QTableWidgetItem(celula(GridPrecos, linha, ColVenda)));
    m_preenchendo = false;
    GridPrecos->setCurrentCell(r, ColGrupo);
}

// A toggle, not a setter: each call flips the view. Callers that want the branch view, such as
// BtnNovoClick and mostrarVisaoDaFilial, therefore test m_todasFiliais first.
void TF_Produtos::btMostrarPrecosClick()
{
    m_todasFiliais = !m_todasFiliais;
    // The button follows the flag and not the reverse, so it also stays right when the method is
    // called from code instead of by a click.
    btMostrarPrecos->setChecked(m_todasFiliais);
    btMostrarPrecos->setToolTip(m_todasFiliais ? QStringLiteral("Mostrar os preços apenas dessa filial")
                                               : QStringLiteral("Mostrar todos os preços"));
    grupoPrecos->setTitle(m_todasFiliais ? QStringLiteral(" Preço de venda (F5) - Todas Filiais ")
                                         : QStringLiteral(" Preço de venda (F5) - Desta Filial "));
    // Loads with the flag already flipped and with the code and cost now on screen.
    mostrarPrecos(
        Carrega_Precos_Produto(C_Cod->text().trimmed(), Valor_Texto_Para_Float(texto("C_Custo")), m_todasFiliais));
    // Refilling the grid loses the current cell; setting it again gives the delete and clone
    // buttons a row to act on.
    if (GridPrecos->rowCount() > 0)
        GridPrecos->setCurrentCell(0, ColGrupo);
}

// Builds the composition page and adds it to Paginas. The call has to come when three pages are
// already there, so that this one lands on kAbaSubProdutos.
void TF_Produtos::criarComposicao()
{
    auto* pagina = new QWidget;
    auto* caixa = new QVBoxLayout(pagina);
    auto* titulo = new QLabel(pagina);
    titulo->setObjectName(QStringLiteral("L_NomeProduto_guiaSP"));
    caixa->addWidget(titulo);
    DBGrid_SubProduto = new QTableWidget(0, 3, pagina);
    DBGrid_SubProduto->setObjectName(QStringLiteral("DBGrid_SubProduto"));
    DBGrid_SubProduto->setHorizontalHeaderLabels(
        { QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Qtde utilizada") });
    DBGrid_SubProduto->setColumnWidth(ColSubCodigo, 110);
    DBGrid_SubProduto->setColumnWidth(ColSubNome, 380);
    DBGrid_SubProduto->horizontalHeader()->setStretchLastSection(true);
    DBGrid_SubProduto->verticalHeader()->hide();
    m_controles.insert(DBGrid_SubProduto->objectName(), DBGrid_SubProduto);
    caixa->addWidget(DBGrid_SubProduto, 1);
    auto* botoes = new QHBoxLayout;
    const struct {
        const char* nome;
        const char* texto;
        void (TF_Produtos::*acao)();
    } comandos[] = {
        { "Btn_IncluirSubProduto", " &Novo sub-produto", &TF_Produtos::Btn_IncluirSubProdutoClick },
        { "Btn_ExcluirSubProduto", " &Excluir sub-produto", &TF_Produtos::Btn_ExcluirSubProdutoClick },
    };
    for (const auto& c : comandos) {
        auto* botao = new QToolButton(pagina);
        botao->setObjectName(QString::fromLatin1(c.nome));
        botao->setText(QString::fromUtf8(c.texto));
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(botao, &QToolButton::clicked, this, c.acao);
        m_botoes.insert(botao->objectName(), botao);
        botoes->addWidget(botao);
    }
    botoes->addStretch();
    caixa->addLayout(botoes);
    Adiciona_Pagina_Rolavel(Paginas, pagina, QStringLiteral("Sub-Produtos"));
    // Starts hidden. A hidden tab keeps its index, so the numbers of the other pages do not change
    // with its visibility.
    Paginas->setTabVisible(kAbaSubProdutos, false);
    // The heading is rewritten each time the tab is opened, because the code and name may have
    // been edited on another page meanwhile.
    connect(Paginas, &QTabWidget::currentChanged, this, [this, titulo](int aba) {
        if (aba == kAbaSubProdutos)
            titulo->setText(C_Cod->text() + QStringLiteral(" - ") + texto("C_Nome"));
    });
    connect(DBGrid_SubProduto, &QTableWidget::itemChanged, this, &TF_Produtos::aoEditarSubProduto);
}

void TF_Produtos::mostrarComposicao(const std::vector<LinhaSubProduto>& composicao)
{
    // Keeps aoEditarSubProduto from looking up each code and checking it for repeats while the
    // rows are being filled.
    m_preenchendo = true;
    DBGrid_SubProduto->setRowCount(0);
    for (const LinhaSubProduto& l : composicao) {
        const int r = DBGrid_SubProduto->rowCount();
        DBGrid_SubProduto->insertRow(r);
        DBGrid_SubProduto->setItem(r, ColSubCodigo, new QTableWidgetItem(l.codigo));
        DBGrid_SubProduto->setItem(r, ColSubNome, somenteLeitura(l.nome));
        DBGrid_SubProduto->setItem(r, ColSubQtde, new QTableWidgetItem(naTela(l.quantidade)));
    }
    m_preenchendo = false;
}

// A code typed: upper case; one that is no sub-product opens the look-up; one already in the grid is
// taken out again with the message.
void TF_Produtos::aoEditarSubProduto(QTableWidgetItem* item)
{
    // Only the code column is handled; a changed quantity or name passes without any action here.
    if (m_preenchendo || !item || item->column() != ColSubCodigo)
        return;
    const int linha = item->row();
    QString codigo = item->text().trimmed().toUpper();
    // The look-up's answer replaces the unknown code. An empty answer leaves the row in place with
    // code and name blank.
    if (!codigo.isEmpty() && Nome_SubProduto(codigo).isEmpty())
        codigo = Consulta_SubProduto();
    m_preenchendo = true;
    // This deletes the edited item, so from here on only the copies in linha and codigo are used.
    DBGrid_SubProduto->setItem(linha, ColSubCodigo, new QTableWidgetItem(codigo));
    DBGrid_SubProduto->setItem(
        linha, ColSubNome, somenteLeitura(codigo.isEmpty() ? QString() : Nome_SubProduto(codigo)));
    // A new row starts with "0,00"; changing the code of a row that already has a quantity keeps
    // that quantity.
    if (!DBGrid_SubProduto->item(linha, ColSubQtde))
        DBGrid_SubProduto->setItem(linha, ColSubQtde, new QTableWidgetItem(naTela(Decimal())));
    m_preenchendo = false;
    // Blank codes are not compared, so several unfinished rows may stand together.
    for (int outra = 0; !codigo.isEmpty() && outra < DBGrid_SubProduto->rowCount(); ++outra) {
        if (outra == linha || celula(DBGrid_SubProduto, outra, ColSubCodigo).trimmed() != codigo)
            continue;
        DBGrid_SubProduto->removeRow(linha);
        // Moves to the row that already had the code. Removing the typed row shifts those below it
        // up by one: with the repeat typed in row 2, an original in row 4 is now row 3, while one
        // in row 1 stays there.
        DBGrid_SubProduto->setCurrentCell(outra < linha ? outra : outra - 1, ColSubCodigo);
        ExibeMsg(Mensagem_SubProduto_Repetido(codigo), QStringLiteral("ERRO SUB-PRODUTO"), MsgErro);
        return;
    }
    // With the code accepted, the cursor goes on to the quantity.
    DBGrid_SubProduto->setCurrentCell(linha, ColSubQtde);
}

// Adds a row with only its read-only name cell. aoEditarSubProduto completes the name and the
// starting quantity once a code is typed.
void TF_Produtos::Btn_IncluirSubProdutoClick()
{
    const int r = DBGrid_SubProduto->rowCount();
    m_preenchendo = true;
    DBGrid_SubProduto->insertRow(r);
    DBGrid_SubProduto->setItem(r, ColSubNome, somenteLeitura({}));
    m_preenchendo = false;
    DBGrid_SubProduto->setFocus();
    DBGrid_SubProduto->setCurrentCell(r, ColSubCodigo);
}

// With no row selected currentRow is -1 and nothing happens. Only the grid changes here.
void TF_Produtos::Btn_ExcluirSubProdutoClick()
{
    if (DBGrid_SubProduto->rowCount() == 0 || DBGrid_SubProduto->currentRow() < 0)
        return;
    DBGrid_SubProduto->removeRow(DBGrid_SubProduto->currentRow());
    DBGrid_SubProduto->setFocus();
}

// Goes through the sub-products of the given composition that SubProdutos_Sem_Uso reports and asks
// about each one. Any answer but yes keeps that sub-product and moves to the next; the first
// failed deletion shows its error and ends the round, leaving the rest unasked.
void TF_Produtos::Exclui_SubProdutos_Sem_Uso(const std::vector<LinhaSubProduto>& antiga)
{
    for (const SubProdutoSemUso& sub : SubProdutos_Sem_Uso(antiga)) {
        if (ExibeMsg(Pergunta_Exclui_SubProduto(sub), QStringLiteral("EXCLUIR SUB-PRODUTO"), MsgPergunta) != RespSim)
            continue;
        if (const auto erro = Exclui_SubProduto_Sem_Uso(sub)) {
            ExibeMsg(erro->mensagem, erro->titulo, MsgErro);
            return;
        }
    }
}

// Builds the linked-stock box at the end of the page, which must already have a QFormLayout.
void TF_Produtos::criarVinculo(QWidget* pagina)
{
    grupoVinculo = new QGroupBox(QStringLiteral("Controle Estoque de produto com vinculo"), pagina);
    grupoVinculo->setObjectName(QStringLiteral("grupoVinculo"));
    auto* campos = new QFormLayout(grupoVinculo);
    // Creates a field and registers it under its object name, which is how the two look-up buttons
    // find the code field again.
    const auto edit = [&](const char* nome, bool leitura) {
        auto* e = new QLineEdit(grupoVinculo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(leitura);
        m_controles.insert(e->objectName(), e);
        return e;
    };
    QLineEdit* codigo = edit("C_CodigoProdBaixa", false);
    codigo->setMaxLength(12);
    auto* linha = new QHBoxLayout;
    linha->addWidget(codigo);
    // Both methods must keep the same signature, since the braced list needs tuples of a single
    // type. Inside the loop texto is the button's caption and hides the form's texto method.
    for (const auto& [nome, texto, acao] :
        { std::tuple { "BtnProduto", "Informar um Produto", &TF_Produtos::BtnProdutoClick },
            std::tuple { "BtnSubProduto", "Informar um Sub-produto", &TF_Produtos::BtnSubProdutoClick } }) {
        auto* botao = new QToolButton(grupoVinculo);
        botao->setObjectName(QString::fromLatin1(nome));
        botao->setText(QString::fromUtf8(texto));
        connect(botao, &QToolButton::clicked, this, acao);
        m_botoes.insert(botao->objectName(), botao);
        linha->addWidget(botao);
    }
    campos->addRow(QStringLiteral("Código"), linha);
    campos->addRow(QStringLiteral("Produto"), edit("C_NomeProdBaixa", true));
    campos->addRow(QStringLiteral("Sub-produto"), edit("C_NomeSubProdBaixa", true));
    campos->addRow(QStringLiteral("Baixar Qtde"), edit("C_QtdeBaixa", false));
    static_cast<QFormLayout*>(pagina->layout())->addRow(grupoVinculo);
    // Hidden and disabled, as the register has always had it.
    grupoVinculo->setVisible(false);
    // In Qt a child of a disabled widget stays disabled even if enabled on its own, so opening the
    // fields one by one does not open this box.
    grupoVinculo->setEnabled(false);
    // Enter on a registered product code fills in its name, an unknown code opens the product
    // look-up, and an empty field does nothing.
    aoEnterNoCampo(codigo, [this, codigo] {
        const QString digitado = codigo->text().trimmed();
        if (digitado.isEmpty())
            return;
        const QString nome = nomeProduto(digitado);
        if (!nome.isEmpty()) {
            definirTexto("C_NomeProdBaixa", nome);
            return;
        }
        BtnProdutoClick();
    });
}

// Consulta_Produto returns the choice through its argument; if that is still empty the fields keep
// their contents. Page and focus go back to the code field either way.
void TF_Produtos::BtnProdutoClick()
{
    QString codigo;
    Consulta_Produto(codigo);
    if (!codigo.trimmed().isEmpty()) {
        // Product and sub-product share one code field, so choosing one kind clears the name of
        // the other.
        definirTexto("C_NomeSubProdBaixa", QString());
        definirTexto("C_CodigoProdBaixa", codigo.trimmed());
        definirTexto("C_NomeProdBaixa", nomeProduto(codigo.trimmed()));
    }
    Paginas->setCurrentIndex(1);
    m_controles.value(QStringLiteral("C_CodigoProdBaixa"))->setFocus();
}

// Counterpart of BtnProdutoClick for sub-products: it writes to the same code field but clears the
// product name and fills the sub-product's.
void TF_Produtos::BtnSubProdutoClick()
{
    const QString codigo = Consulta_SubProduto();
    if (!codigo.isEmpty()) {
        definirTexto("C_NomeProdBaixa", QString());
        definirTexto("C_CodigoProdBaixa", codigo);
        definirTexto("C_NomeSubProdBaixa", Nome_SubProduto(codigo));
    }
    Paginas->setCurrentIndex(1);
    m_controles.value(QStringLiteral("C_CodigoProdBaixa"))->setFocus();
}

} // namespace pellurix
