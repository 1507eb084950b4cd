/*
 * Turns a list of cost rows, a margin and a factor into a sale price inside a modal dialog. A cell
 * written in the grid goes through the model's setData, which recomputes that row and emits
 * linhaGravada; the dialog answers by checking type, repetition and code, and then totals and
 * prices again. m_totais carries the sums from Totaliza_Custos to Calcula_Preco_Final, so the
 * first has to run before the second. The outcome rests in m_dados, which the function at the end
 * copies to its caller once the dialog closes.
 */
#include "shared/forms/TF_CalcPVe.h"

#include "shared/forms/ConsultasCadastros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/estoque/Estoque.h"
#include "shared/forms/Componentes.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/forms/TRealEdit.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// Indexed by ModeloCustoFinal::Coluna, so the order and the number of titles must follow that
// enum: "QTDE" is entry 3 because Qtde is 3.
const char* const kTitulos[] = { "S/C", "Código", "Nome", "QTDE", "Pç Compr.", "Frete%", "Dif.ICMS%", "ICMS Subs%",
    "IPI%", "Outr desp.%", "Pç Cus Unit", "Tot Custo" };

// Also indexed by column. The two Qtde literals have no comma between them and form one entry; a
// comma there would shift the later texts, and the IPI help would no longer sit at 8, the value of
// PercIpi.
const char* const kAjudas[] = {
    "Digite \"S\" para informar um [SUB-produto/matéria prima] ou \"C\" para informar uma [CONTA de despesa]",
    "Digite ZERO e enter para pesquisar um [SUB-produto/matéria prima] ou uma [CONTA de despesa]",
    "Nome do [SUB-produto/matéria prima] ou da [CONTA de despesa]",
    "Informe a Qtde de um [SUB-produto/matéria prima] ou de uma [Despesa], que foi utilizado para formar o PRODUTO "
    "FINAL em questão",
    "Valor do Preço de Compra",
    "Percentual de Frete",
    "",
    "Percentual de ICMS Substituição Tributária",
    "Percentual de IPI",
    "Percentual de Outras Despesas",
    "Valor do Custo unitário",
    "Valor do Custo Total",
};

// Maps a grid column to the field it edits, so that data and setData share one table. Tipo,
// Codigo, Nome and CustoTotal have no entry and give nullptr; callers must handle those columns
// themselves. The pointer is valid only as long as the item it points into.
Decimal* campoNumerico(ItemCusto& item, int coluna)
{
    switch (coluna) {
    case ModeloCustoFinal::Qtde:
        return &item.Qtde;
    case ModeloCustoFinal::PcoCompra:
        return &item.Pco_Compra;
    case ModeloCustoFinal::PercFrete:
        return &item.Perc_Frete;
    case ModeloCustoFinal::PercIcms:
        return &item.Perc_ICMS;
    case ModeloCustoFinal::PercIcmsSubst:
        return &item.Perc_ICMS_Subst;
    case ModeloCustoFinal::PercIpi:
        return &item.Perc_IPI;
    case ModeloCustoFinal::PercOutrasDesp:
        return &item.Perc_Outras_Desp;
    case ModeloCustoFinal::CustoUnitario:
        return &item.Custo_Unitario;
    default:
        return nullptr;
    }
}

// A number typed in the grid or a box: a point is the decimal separator as a comma is.
std::optional<Decimal> numeroDigitado(const QString& texto)
{
    // An empty or blank text is accepted as a default Decimal, so clearing a cell is not an error.
    // Other text that lerNumero cannot read comes back as an empty optional, which callers must
    // test before using the value.
    QString t = texto.trimmed();
    if (t.isEmpty())
        return Decimal();
    // Typing "12.5" hands "12,5" to lerNumero, the same text as typing the comma.
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return lerNumero(t);
}

// The box is created without a parent; the layout it is added to gives it one, and that parent
// then deletes it. Read-only stops typing only, so setValue from the code still fills the total
// boxes.
TRealEdit* caixa(bool editavel, const char* formato)
{
    auto* c = new TRealEdit;
    c->setDisplayFormat(QString::fromLatin1(formato));
    c->setReadOnly(!editavel);
    c->setAlignment(Qt::AlignRight);
    c->setMinimumWidth(130);
    return c;
}

} // namespace

ModeloCustoFinal::ModeloCustoFinal(QObject* pai)
    : QAbstractTableModel(pai)
{
}

void ModeloCustoFinal::definirLinhas(QList<LinhaCustoFinal> linhas)
{
    // A reset makes the view drop its current cell, which is why the constructor calls irPara
    // after loading the list.
    beginResetModel();
    m_linhas = std::move(linhas);
    endResetModel();
}

void ModeloCustoFinal::acrescentar(const LinhaCustoFinal& linha)
{
    // First and last are both the old size: with 3 rows the new one is announced as row 3. The
    // announcement has to come before the list changes.
    beginInsertRows({}, int(m_linhas.size()), int(m_linhas.size()));
    m_linhas << linha;
    endInsertRows();
}

void ModeloCustoFinal::remover(int linha)
{
    // An index outside the list, such as the -1 of a grid without a current cell, is ignored;
    // announcing such a removal would corrupt the view's state.
    if (linha < 0 || linha >= m_linhas.size())
        return;
    beginRemoveRows({}, linha, linha);
    m_linhas.removeAt(linha);
    endRemoveRows();
}

// Writes a code and name that the dialog has already resolved. It emits dataChanged but not
// linhaGravada, so filling in the code does not start the row check again from inside itself. The
// row must exist, because it is not checked here.
void ModeloCustoFinal::definirCodigo(int linha, const QString& codigo, const QString& nome)
{
    m_linhas[linha].item.Codigo_Custo = codigo;
    m_linhas[linha].nome = nome;
    emit dataChanged(index(linha, Codigo), index(linha, Nome));
}

int ModeloCustoFinal::rowCount(const QModelIndex& pai) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int ModeloCustoFinal::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : Colunas;
}

QVariant ModeloCustoFinal::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole && papel != Qt::TextAlignmentRole))
        return {};
    const int coluna = indice.column();
    // Text columns keep the default alignment; from Qtde onwards the columns hold numbers and go
    // to the right.
    if (papel == Qt::TextAlignmentRole)
        return coluna >= Qtde ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    const LinhaCustoFinal& l = m_linhas.at(indice.row());
    switch (coluna) {
    case Tipo:
        return l.item.TipoCusto;
    case Codigo:
        return l.item.Codigo_Custo;
    case Nome:
        return l.nome;
    case CustoTotal:
        return formatarComMascara(l.custoTotal, QStringLiteral(",0.0000"));
    default: {
        // campoNumerico needs a non-const item while this method is const, hence the local copy.
        // The pointer cannot be null here: the cases above took the columns without a numeric
        // field, and the branch is left with Qtde to CustoUnitario.
        ItemCusto item = l.item;
        const Decimal* valor = campoNumerico(item, coluna);
        // The editor gets the short text with a decimal comma, the form the user types, while the
        // cell shows the number through the fixed mask.
        return papel == Qt::EditRole ? textoCurto(*valor).replace(QLatin1Char('.'), QLatin1Char(','))
                                     : formatarComMascara(*valor, QStringLiteral(",0.0000"));
    }
    }
}

QVariant ModeloCustoFinal::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // The range check guards the title array; vertical headers and other roles go to the base
    // class, which numbers the rows.
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < Colunas)
        return QString::fromUtf8(kTitulos[secao]);
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

Qt::ItemFlags ModeloCustoFinal::flags(const QModelIndex& indice) const
{
    const Qt::ItemFlags base = QAbstractTableModel::flags(indice);
    const int c = indice.column();
    // Nome comes from the chosen code and the two cost columns from the row's calculation, so the
    // user cannot open an editor on them.
    return c == Nome || c == CustoUnitario || c == CustoTotal ? base : base | Qt::ItemIsEditable;
}

// Stores one typed cell, recomputes the row and reports it. A false return means nothing was
// stored and no signal went out, as happens with a number that cannot be read.
bool ModeloCustoFinal::setData(const QModelIndex& indice, const QVariant& valor, int papel)
{
    if (!indice.isValid() || papel != Qt::EditRole)
        return false;
    LinhaCustoFinal& l = m_linhas[indice.row()];
    const int coluna = indice.column();
    if (coluna == Tipo) {
        // Trimmed and upper-cased before it is stored, so " s " becomes "S", the form in which the
        // later checks receive it.
        l.item.TipoCusto = valor.toString().trimmed().toUpper();
    } else if (coluna == Codigo) {
        l.item.Codigo_Custo = valor.toString().trimmed().toUpper();
    } else if (Decimal* campo = campoNumerico(l.item, coluna)) {
        const auto numero = numeroDigitado(valor.toString());
        if (!numero)
            return false;
        *campo = *numero;
    } else {
        return false;
    }
    // The costs are recomputed before the signals, so the view and the dialog read the row in its
    // new state.
    Atualiza_Custos_Linha(l);
    // The whole row is announced because one typed value can change the unit and total cost
    // columns as well.
    emit dataChanged(index(indice.row(), 0), index(indice.row(), Colunas - 1));
    // The connected slot runs at once and may remove this very row. The reference l can dangle
    // after this call, so nothing below may use it.
    emit linhaGravada(indice.row(), coluna);
    return true;
}

// Builds the controls, connects them and then loads the list, in that order: loading fills boxes
// that must already exist, and the first move of the cursor should already show its column help.
TF_CalcPVe::TF_CalcPVe(PedidoCalculoPreco pedido, QWidget* pai)
    : FormularioBase(QStringLiteral("F_CalcPVe"), QStringLiteral("CADASTRO"), pai)
    , m_pedido(std::move(pedido))
{
    setWindowTitle(QStringLiteral("Calcular preço de venda  (F_CalcPVe)"));
    auto* layout = new QVBoxLayout(this);

    C_NomeProduto = new QLineEdit(m_pedido.nomeProduto);
    C_NomeProduto->setReadOnly(true);
    C_NomeProduto->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(C_NomeProduto);

    DBGrid_CustoFinal = new TGrade3D;
    // The view does not take ownership; the model is a member of the dialog.
    DBGrid_CustoFinal->setModel(&m_modelo);
    DBGrid_CustoFinal->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    DBGrid_CustoFinal->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid_CustoFinal->setMinimumSize(900, 180);
    DBGrid_CustoFinal->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid_CustoFinal->horizontalHeader()->setSectionResizeMode(ModeloCustoFinal::Nome, QHeaderView::Stretch);
    layout->addWidget(DBGrid_CustoFinal);

    LB_Ajuda = new QLabel(QStringLiteral("Ajuda ..."));
    LB_Ajuda->setStyleSheet(QStringLiteral("color: green;"));
    layout->addWidget(LB_Ajuda);

    auto* itens = new QHBoxLayout;
    auto* novo = new QPushButton(QStringLiteral(" &Novo Ítem"));
    auto* excluir = new QPushButton(QStringLiteral(" &Excluir Ítem"));
    itens->addWidget(novo);
    itens->addWidget(excluir);
    itens->addStretch();
    layout->addLayout(itens);

    auto* paineis = new QHBoxLayout;
    auto* encargos = new QGroupBox(QStringLiteral("Totais dos encargos"));
    auto* gEncargos = new QGridLayout(encargos);
    C_PcoCompra = caixa(false, "10.2");
    C_Frete = caixa(false, "10.2");
    C_Icms = caixa(false, "10.2");
    C_ICMSSub = caixa(false, "10.2");
    C_IPI = caixa(false, "10.2");
    C_OutrasDesp = caixa(false, "10.2");
    const std::pair<const char*, TRealEdit*> amounts[] = { { "Vr. Total Preço de compra (*)", C_PcoCompra },
        { "Vr. Total Frete", C_Frete }, { "Vr. Total Dif. ICMS", C_Icms }, { "Vr. Total ICMS Subst.", C_ICMSSub },
        { "Vr. Total IPI", C_IPI }, { "Vr. Total Outras despesas", C_OutrasDesp } };
    int linha = 0;
    // Pairs each label with its box and counts the grid rows in linha. These totals take no focus,
    // so Tab passes over them.
    for (const auto& [rotulo, edit] : amounts) {
        gEncargos->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, 0);
        gEncargos->addWidget(edit, linha++, 1);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    paineis->addWidget(encargos);

    auto* preco = new QGroupBox(QStringLiteral("Preço de venda (F7)"));
    auto* gPreco = new QGridLayout(preco);
    // This box is read-only but, unlike the other results, keeps its focus policy, because F7 puts
    // the cursor here as the entry to the price group.
    C_TotalCusto = caixa(false, "10.4");
    C_Alucrar1 = caixa(true, "10.4");
    C_Resultado1 = caixa(false, "10.4");
    C_Fator = caixa(true, "10.4");
    C_PcoFinal1 = caixa(false, "10.4");
    C_Resultado1->setFocusPolicy(Qt::NoFocus);
    C_PcoFinal1->setFocusPolicy(Qt::NoFocus);
    const std::pair<const char*, TRealEdit*> precos[] = { { "Custo unitário total  (=)", C_TotalCusto },
        { "A lucrar (%)", C_Alucrar1 }, { "Resultado (=)", C_Resultado1 }, { "Cotação dolar (*)", C_Fator },
        { "Preço de venda final (=)", C_PcoFinal1 } };
    linha = 0;
    for (const auto& [rotulo, edit] : precos) {
        gPreco->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, 0);
        gPreco->addWidget(edit, linha++, 1);
    }
    paineis->addWidget(preco);
    layout->addLayout(paineis);

    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK Enter"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"));
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);

    connect(novo, &QPushButton::clicked, this, &TF_CalcPVe::BtnNovoItemClick);
    connect(excluir, &QPushButton::clicked, this, &TF_CalcPVe::BtnExcluirItemClick);
    connect(ok, &QPushButton::clicked, this, &TF_CalcPVe::BtnOKClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The price is recalculated when an edit is finished, not at each keystroke, so a half-typed
    // number raises no message.
    connect(C_Alucrar1, &QLineEdit::editingFinished, this, &TF_CalcPVe::Calcula_Preco_Final);
    connect(C_Fator, &QLineEdit::editingFinished, this, &TF_CalcPVe::Calcula_Preco_Final);
    connect(&m_modelo, &ModeloCustoFinal::linhaGravada, this, &TF_CalcPVe::aoGravarLinha);
    // The selection model exists only once setModel has run, and another setModel call would
    // replace it and lose this connection.
    connect(DBGrid_CustoFinal->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TF_CalcPVe::Mostra_Ajuda_Coluna);
    // The dialog sees the grid's key presses first, which lets Enter and Tab follow the column
    // order of Enter_Na_Grade.
    DBGrid_CustoFinal->installEventFilter(this);

    // Show: the margin of the price row, the product of that row when none was given, the cost list.
    C_Alucrar1->setValue(Margem_Preco_Produto(m_pedido.chavePcoProd));
    // Calcula_Preco_Final reads the margin and factor back from their boxes, so both have to be
    // filled before it is called below.
    C_Fator->setValue(m_pedido.fator);
    if (m_pedido.chavePcoProd.trimmed().isEmpty())
        m_pedido.chavePcoProd = QStringLiteral("0");
    // Needs the price row key, so it comes after the key's blank case has been settled; the
    // product code found here then selects the cost list.
    if (m_pedido.codigoProduto.trimmed().isEmpty())
        m_pedido.codigoProduto = Produto_Do_Preco(m_pedido.chavePcoProd);
    m_modelo.definirLinhas(Carrega_Custos_Produto(m_pedido.codigoProduto, Ultimo_Pco_Compra_Calculo()));
    Totaliza_Custos();
    // Besides filling the boxes this sets m_dados, so an opener whose user cancels straight away
    // still gets calculated figures.
    Calcula_Preco_Final();
    DBGrid_CustoFinal->setFocus();
    irPara(0, ModeloCustoFinal::Tipo);
}

// Makes a cell current, pulling the row into range. After deleting row 4 of 5 rows, a request for
// row 4 lands on 3, and a request for -1 lands on 0.
void TF_CalcPVe::irPara(int linha, int coluna)
{
    // std::clamp needs a lower bound no greater than the upper one; with no rows the upper bound
    // would be -1.
    if (m_modelo.rowCount() == 0)
        return;
    DBGrid_CustoFinal->setCurrentIndex(m_modelo.index(std::clamp(linha, 0, m_modelo.rowCount() - 1), coluna));
}

void TF_CalcPVe::Totaliza_Custos()
{
    // The qualified name reaches the free function; inside the class the plain name would find
    // this method. The result is kept in m_totais because the price calculation and OK read it
    // from there.
    m_totais = pellurix::Totaliza_Custos(m_modelo.linhas());
    C_PcoCompra->setValue(m_totais.pcoCompra);
    C_Frete->setValue(m_totais.frete);
    C_Icms->setValue(m_totais.icms);
    C_ICMSSub->setValue(m_totais.icmsSubst);
    C_IPI->setValue(m_totais.ipi);
    C_OutrasDesp->setValue(m_totais.outrasDesp);
    C_TotalCusto->setValue(m_totais.custoTotal);
}

void TF_CalcPVe::Calcula_Preco_Final()
{
    const auto margem = numeroDigitado(Limpa_Valor_Monetario(C_Alucrar1->text()));
    const auto fator = numeroDigitado(Limpa_Valor_Monetario(C_Fator->text()));
    // A text that is no number leaves the boxes and the figures as they were.
    if (!margem || !fator) {
        // When both texts are bad, the message quotes the margin first.
        const QString texto = !margem ? C_Alucrar1->text() : C_Fator->text();
        ExibeMsg(QLatin1Char('\'') + texto + QStringLiteral("' não é um valor numérico válido"), QStringLiteral("ERRO"),
            MsgErro);
        return;
    }
    const PrecoCalculado p = pellurix::Calcula_Preco_Final(m_totais, *margem, *fator);
    // The margin and factor are written back as the calculation returned them, so the boxes agree
    // with the price shown.
    C_Alucrar1->setValue(p.margem);
    C_Fator->setValue(p.fator);
    C_Resultado1->setValue(p.resultado);
    C_PcoFinal1->setValue(p.precoFinal);
    // Reached only with two readable numbers, so dados() keeps the last successful calculation
    // after a typing error.
    m_dados = p.dados;
}

// Checks a row just written in the grid, in the order type, repetition, code. A bad type stops
// before totals are redone; an empty type is tolerated while another column is filled in, so a new
// row can be completed in a different order.
void TF_CalcPVe::aoGravarLinha(int linha, int coluna)
{
    // A copy, not a reference: the repetition branch still names the type and code after the row
    // is gone.
    const QString tipo = m_modelo.linhas().at(linha).item.TipoCusto;
    if (!Tipo_Custo_Valido(tipo)) {
        // The type is asked again before anything else of the row.
        if (coluna == ModeloCustoFinal::Tipo || !tipo.isEmpty()) {
            ExibeMsg(Mensagem_Tipo_Custo_Invalido(), Titulo_Tipo_Custo_Invalido(), MsgErro);
            irPara(linha, ModeloCustoFinal::Tipo);
            return;
        }
    }
    const QString codigo = m_modelo.linhas().at(linha).item.Codigo_Custo.trimmed();
    // The list already contains the row just written, so a count of 1 is the row itself and 2
    // means another row has the same type and code. The check follows writes in other columns too,
    // not only in the code.
    if (!codigo.isEmpty() && Conta_Custo_Repetido(m_modelo.linhas(), tipo, codigo) >= 2) {
        // The row just written goes and the earlier entry stays. The cursor then lands on the row
        // that moved up into its place or, if it was the last, on the new last row.
        m_modelo.remover(linha);
        ExibeMsg(Mensagem_Custo_Repetido(tipo, codigo), Titulo_Custo_Repetido(), MsgErro);
        irPara(linha, ModeloCustoFinal::Codigo);
        Totaliza_Custos();
        Calcula_Preco_Final();
        return;
    }
    // A failed code check only moves the cursor; the totals below still run, because the typed
    // values are already in the model.
    if (coluna == ModeloCustoFinal::Codigo && !Valida_Codigo_Custo(linha))
        irPara(linha, ModeloCustoFinal::Codigo);
    Totaliza_Custos();
    Calcula_Preco_Final();
}

// Makes sure the row has a usable code and fills in its name. A code that is not recognised opens
// the look-up for the row's type; leaving that without a choice returns false and keeps the row as
// it was.
bool TF_CalcPVe::Valida_Codigo_Custo(int linha)
{
    const ItemCusto& item = m_modelo.linhas().at(linha).item;
    const auto tipo = Tipo_Custo_Valido(item.TipoCusto);
    if (!tipo) {
        irPara(linha, ModeloCustoFinal::Tipo);
        return false;
    }
    if (*tipo == QLatin1String("C")) {
        // A recognised account is kept, trimmed; an empty text stands for "ask the user".
        QString conta = Valida_Item_Custo(*tipo, item.Codigo_Custo) ? item.Codigo_Custo.trimmed() : QString();
        if (conta.isEmpty()) {
            // Zero or less means no account was chosen.
            const int escolhida = Consulta_Conta_Caixa(2); // accounts of type "S"
            if (escolhida <= 0)
                return false;
            conta = QString::number(escolhida);
        }
        m_modelo.definirCodigo(linha, conta,
            MostraCampo_Txt(QStringLiteral("CONTAS"), QStringLiteral("CONTA"), conta, QStringLiteral("NOME")));
    } else {
        // The code returned by the search, not the typed one, is what gets stored; an empty result
        // leads to the look-up.
        QString codigo = Busca_Codigo_SubProduto(item.Codigo_Custo.trimmed());
        if (codigo.isEmpty()) {
            codigo = Consulta_SubProduto().toUpper();
            if (codigo.isEmpty())
                return false;
        }
        m_modelo.definirCodigo(linha, codigo,
            MostraCampo_Txt(QStringLiteral("SUB_PRODUTO"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME")));
    }
    return true;
}

void TF_CalcPVe::Mostra_Ajuda_Coluna()
{
    const QModelIndex atual = DBGrid_CustoFinal->currentIndex();
    if (!atual.isValid())
        return;
    // The top box follows the cursor: once a row is current it shows that row's item name in place
    // of the product name set at opening.
    C_NomeProduto->setText(m_modelo.linhas().at(atual.row()).nome);
    LB_Ajuda->setStyleSheet(QStringLiteral("color: green;"));
    LB_Ajuda->setText(QString::fromUtf8(kAjudas[atual.column()]));
}

void TF_CalcPVe::BtnNovoItemClick()
{
    LinhaCustoFinal linha;
    // Puts the costs of the blank row in agreement with its fields before the grid shows them.
    Atualiza_Custos_Linha(linha);
    m_modelo.acrescentar(linha);
    DBGrid_CustoFinal->setFocus();
    irPara(m_modelo.rowCount() - 1, ModeloCustoFinal::Tipo);
}

void TF_CalcPVe::BtnExcluirItemClick()
{
    // Read before the removal, since the view moves its current cell when the row goes. Without a
    // current cell it is -1, which skips the removal.
    const int atual = DBGrid_CustoFinal->currentIndex().row();
    if (m_modelo.rowCount() > 0 && atual >= 0) {
        m_modelo.remover(atual);
        Totaliza_Custos();
        Calcula_Preco_Final();
    }
    DBGrid_CustoFinal->setFocus();
    irPara(atual, ModeloCustoFinal::Tipo);
}

// Checks the rows again before closing, because a row can be left with a code that was never
// accepted. Rows with a blank code are passed over; the first refused code gets the cursor and the
// dialog stays open.
void TF_CalcPVe::BtnOKClick()
{
    const QList<LinhaCustoFinal>& linhas = m_modelo.linhas();
    for (int i = 0; i < linhas.size(); ++i) {
        const ItemCusto& item = linhas.at(i).item;
        if (!item.Codigo_Custo.trimmed().isEmpty() && !Valida_Item_Custo(item.TipoCusto, item.Codigo_Custo)) {
            DBGrid_CustoFinal->setFocus();
            irPara(i, ModeloCustoFinal::Codigo);
            return;
        }
    }
    Totaliza_Custos();
    Calcula_Preco_Final();
    // Stored only on OK and after the totals were refreshed; the constructor reads it back when a
    // calculator next loads a cost list.
    Define_Ultimo_Pco_Compra_Calculo(m_totais.pcoCompra);
    accept();
}

// Chooses the next cell from the current column. Type and code hold the cursor until they are
// valid, a valid code jumps over the name to the quantity, and the remaining columns advance by
// one, for example from PcoCompra (4) to PercFrete (5).
void TF_CalcPVe::Enter_Na_Grade()
{
    const QModelIndex atual = DBGrid_CustoFinal->currentIndex();
    if (!atual.isValid())
        return;
    const int linha = atual.row();
    const ItemCusto& item = m_modelo.linhas().at(linha).item;
    switch (atual.column()) {
    case ModeloCustoFinal::Tipo:
        irPara(linha, Tipo_Custo_Valido(item.TipoCusto) ? ModeloCustoFinal::Codigo : ModeloCustoFinal::Tipo);
        return;
    case ModeloCustoFinal::Codigo:
        // The check may open a look-up and wait for the user before the cursor moves.
        irPara(linha, Valida_Codigo_Custo(linha) ? ModeloCustoFinal::Qtde : ModeloCustoFinal::Codigo);
        return;
    case ModeloCustoFinal::Nome:
        irPara(linha, ModeloCustoFinal::Qtde);
        return;
    case ModeloCustoFinal::CustoTotal:
        // The last column goes on to the next row, a new one at the end.
        if (linha == m_modelo.rowCount() - 1)
            BtnNovoItemClick();
        else
            irPara(linha + 1, ModeloCustoFinal::Tipo);
        return;
    default:
        irPara(linha, atual.column() + 1);
        return;
    }
}

bool TF_CalcPVe::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == DBGrid_CustoFinal && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Qt reports Shift+Tab as Key_Backtab, so going backwards is left to the view.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab) {
            Enter_Na_Grade();
            // Consumes the key; otherwise the view would act on it as well and move a second time.
            return true;
        }
    }
    return FormularioBase::eventFilter(alvo, evento);
}

// Returns true for the keys it has handled. F5 goes to the cost list, F7 to the price group and
// F12 does the same as the OK button.
bool TF_CalcPVe::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F5:
        DBGrid_CustoFinal->setFocus();
        return true;
    case Qt::Key_F7:
        C_TotalCusto->setFocus();
        return true;
    case Qt::Key_F12:
        BtnOKClick();
        return true;
    default:
        return false;
    }
}

// An open cell editor is a descendant of the grid and holds the focus itself, so hasFocus alone
// would miss it.
void TF_CalcPVe::teclasPadrao(int& tecla, Qt::KeyboardModifiers shift)
{
    // In the grid Enter and the arrows keep their meaning; elsewhere Enter goes on as Tab.
    if (DBGrid_CustoFinal->hasFocus() || DBGrid_CustoFinal->isAncestorOf(focusWidget()))
        return;
    FormularioBase::teclasPadrao(tecla, shift);
}

bool Calcula_Preco_Venda(const PedidoCalculoPreco& pedido, Dados_Calculo_Preco& dados, QList<LinhaCustoFinal>* linhas)
{
    // The dialog lives on the stack, so the figures and the list are copied out before it is
    // destroyed. After Cancel the caller's list is left untouched.
    TF_CalcPVe calculadora(pedido);
    const bool ok = calculadora.exec() == QDialog::Accepted;
    dados = calculadora.dados();
    if (ok && linhas)
        *linhas = calculadora.modelo().linhas();
    return ok;
}

} // namespace pellurix
