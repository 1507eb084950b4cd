/*
 * Runs the stock transfer screen: the operator picks origin and destination branches, builds a
 * list of items, and saves, cancels or prints the transfer. The list lives in m_itens; handlers
 * change it through gravaItem, the barcode loop or a removal, and mostraItens then redraws the
 * grid from it. The current mode is kept as text in the Operacao and OperacaoItem labels, while
 * aplicaEstado turns an Estado into enabled and disabled controls. A handler that changes state
 * therefore has to update both the controls and the label. Nothing typed reaches storage until
 * BtnGravarClick hands a copy of the screen to Grava_Transferencia.
 */
#include "stock/forms/TF_TransferenciaDeProdutos.h"

#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Espera.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "shared/seguranca/Acesso.h"
#include "stock/ComprovanteTransferencia.h"
#include "stock/ProdutosEstoque.h"
#include "stock/forms/LayoutsEstoque.h"
#include "stock/forms/TF_Cons_TransferenciaDeProdutos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

using namespace estoque;

namespace {

const QString kTituloTransf = QStringLiteral("TRANSF. ESTOQUE");
const QString kTituloFilial = QStringLiteral("ERRO FILIAL TRANSF. ESTOQUE");
const QColor kVerde(0, 174, 0);
const QColor kSemEstoque(255, 206, 206);

// The order here must match the header labels set in the constructor and the value list built in
// mostraItens, because cells are placed by position. Inserting a column means changing all three,
// plus the column count of 8 given to the table.
enum ColunaItem { ColCodigo, ColNome, ColVendido, ColQtde, ColAntOrigem, ColAtuOrigem, ColAntDestino, ColAtuDestino };

// Builds a line edit owned by its parent and findable by object name. A maximo of 0 means no limit
// is set, so Qt's own default length stays in force.
QLineEdit* campoTransferenciaDeProdutos(const char* nome, QWidget* pai, int maximo = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

QPushButton* botao(const char* nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Without focus, a mouse click on a button leaves the cursor in the field being typed, so that
    // field's editingFinished does not fire. Handlers that depend on a field's exit work, such as
    // BtnGravarClick, have to run it themselves.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString numero(const Decimal& v)
{
    return textoCurto(v);
}

// Edits a copy of the label's palette and sets it back, so just the text colour changes and the
// other roles stay as they were.
void pintaLabel(QLabel* rotulo, const QColor& cor)
{
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(p);
}

} // namespace

// Builds the widgets first, then connects them, and puts the form into its resting state last,
// since aplicaEstado and limpaCampos touch nearly every control and need them all to exist.
TF_TransferenciaDeProdutos::TF_TransferenciaDeProdutos(QWidget* pai)
    : FormularioBase(QStringLiteral("F_TransferenciaDeProdutos"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Transferência de Produtos"));
    auto* raiz = new QVBoxLayout(this);

    auto* cabecalho = new QGridLayout;
    C_Ordem = campoTransferenciaDeProdutos("C_Ordem", this);
    C_Ordem->setEnabled(false);
    C_Numero = campoTransferenciaDeProdutos("C_Numero", this, 10);
    C_Data = campoTransferenciaDeProdutos("C_Data", this);
    C_Data->setEnabled(false);
    C_Origem = campoTransferenciaDeProdutos("C_Origem", this, 2);
    C_NomeOrigem = campoTransferenciaDeProdutos("C_NomeOrigem", this);
    C_NomeOrigem->setReadOnly(true);
    C_Destino = campoTransferenciaDeProdutos("C_Destino", this, 2);
    C_NomeDestino = campoTransferenciaDeProdutos("C_NomeDestino", this);
    C_NomeDestino->setReadOnly(true);
    C_SolicitadoPor = campoTransferenciaDeProdutos("C_SolicitadoPor", this, 7);
    C_SolicitadoPor_NOME = campoTransferenciaDeProdutos("C_SolicitadoPor_NOME", this);
    C_SolicitadoPor_NOME->setReadOnly(true);
    C_ExecutadoPor = campoTransferenciaDeProdutos("C_ExecutadoPor", this);
    // The user code and name are held in hidden fields; what the operator sees about who executed
    // the transfer is the LExecutadoPor label.
    C_ExecutadoPor->setVisible(false);
    C_ExecutadoPor_NOME = campoTransferenciaDeProdutos("C_ExecutadoPor_NOME", this);
    C_ExecutadoPor_NOME->setVisible(false);
    C_OBS = campoTransferenciaDeProdutos("C_OBS", this, 60);
    // Branch codes take digits only.
    for (QLineEdit* digitos : { C_Origem, C_Destino })
        digitos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), digitos));
    const auto rotulo = [this](const QString& texto) { return new QLabel(texto, this); };
    cabecalho->addWidget(rotulo(QStringLiteral("Nr Transf.")), 0, 0);
    cabecalho->addWidget(C_Ordem, 0, 1);
    cabecalho->addWidget(rotulo(QStringLiteral("Número da nota fiscal")), 0, 2);
    cabecalho->addWidget(C_Numero, 0, 3);
    cabecalho->addWidget(rotulo(QStringLiteral("Data")), 0, 4);
    cabecalho->addWidget(C_Data, 0, 5);
    cabecalho->addWidget(rotulo(QStringLiteral("Filial origem")), 1, 0);
    cabecalho->addWidget(C_Origem, 1, 1);
    cabecalho->addWidget(C_NomeOrigem, 1, 2, 1, 2);
    cabecalho->addWidget(rotulo(QStringLiteral("Filial destino")), 2, 0);
    cabecalho->addWidget(C_Destino, 2, 1);
    cabecalho->addWidget(C_NomeDestino, 2, 2, 1, 2);
    cabecalho->addWidget(rotulo(QStringLiteral("Solicitado por")), 3, 0);
    cabecalho->addWidget(C_SolicitadoPor, 3, 1);
    cabecalho->addWidget(C_SolicitadoPor_NOME, 3, 2, 1, 2);
    cabecalho->addWidget(rotulo(QStringLiteral("OBS")), 4, 0);
    cabecalho->addWidget(C_OBS, 4, 1, 1, 3);
    LStatus = new QLabel(this);
    LStatus->setObjectName(QStringLiteral("LStatus"));
    LExecutadoPor = new QLabel(this);
    LExecutadoPor->setObjectName(QStringLiteral("LExecutadoPor"));
    cabecalho->addWidget(LStatus, 1, 4, 1, 2);
    cabecalho->addWidget(LExecutadoPor, 2, 4, 1, 2);
    // Shown when the loaded transfer carries an order number. The text of lbPedido doubles as the
    // test that blocks editing and cancelling a transfer tied to an order.
    pnPedido = new QWidget(this);
    pnPedido->setObjectName(QStringLiteral("pnPedido"));
    auto* linhaPedido = new QHBoxLayout(pnPedido);
    linhaPedido->addWidget(new QLabel(QStringLiteral("Pedido"), pnPedido));
    lbPedido = new QLabel(pnPedido);
    lbPedido->setObjectName(QStringLiteral("lbPedido"));
    linhaPedido->addWidget(lbPedido);
    cabecalho->addWidget(pnPedido, 3, 4, 1, 2);
    // This label is state as well as display: operacao() reads its text back, and the choice
    // between inserting and altering on save depends on the exact word ALTERANDO.
    Operacao = new QLabel(this);
    Operacao->setObjectName(QStringLiteral("Operacao"));
    cabecalho->addWidget(Operacao, 4, 4, 1, 2);
    raiz->addLayout(cabecalho);

    // The item panel.
    auto* painelItem = new QHBoxLayout;
    C_CodigoProd = campoTransferenciaDeProdutos("C_CodigoProd", this, 20);
    Lproduto = new QLabel(this);
    Lproduto->setObjectName(QStringLiteral("Lproduto"));
    C_Qtde = campoTransferenciaDeProdutos("C_Qtde", this, 15);
    C_Qtde->setAlignment(Qt::AlignRight);
    OperacaoItem = new QLabel(this);
    OperacaoItem->setObjectName(QStringLiteral("OperacaoItem"));
    // Hidden because it serves just as storage for the item mode that setOperacaoItem writes and
    // gravaItem reads.
    OperacaoItem->setVisible(false);
    auto* consultaProd = botao("BtnConsultarProd", QStringLiteral("..."), this);
    painelItem->addWidget(rotulo(QStringLiteral("Código Prod.:")));
    painelItem->addWidget(C_CodigoProd);
    painelItem->addWidget(consultaProd);
    painelItem->addWidget(rotulo(QStringLiteral("Produto:")));
    painelItem->addWidget(Lproduto, 1);
    painelItem->addWidget(rotulo(QStringLiteral("Qtde a Transferir")));
    painelItem->addWidget(C_Qtde);
    raiz->addLayout(painelItem);
    auto* botoesItem = new QHBoxLayout;
    // The order matters: the connections below reach these buttons by index 0 to 4, so moving an
    // entry would attach a caption to another button's action.
    const std::pair<const char*, QString> itensBotoes[]
        = { { "BtnGravaItem", QStringLiteral(" &Grava Item") }, { "BtnAlteraItem", QStringLiteral(" Altera Item") },
              { "BtnCancelaEdicaoItem", QStringLiteral(" Canc. Ediçã&o") },
              { "sExcluiItem", QStringLiteral(" Exclui Item") }, { "btnInserir", QStringLiteral("   &Inserir Item") } };
    for (const auto& [nome, legenda] : itensBotoes) {
        QPushButton* b = botao(nome, legenda, this);
        botoesItem->addWidget(b);
        m_botoesItem << b;
    }
    BtnCodBarras = botao("BtnCodBarras", QStringLiteral("F5"), this);
    botoesItem->addWidget(BtnCodBarras);
    raiz->addLayout(botoesItem);
    connect(m_botoesItem[0], &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnGravaItemClick);
    connect(m_botoesItem[1], &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnAlteraItemClick);
    connect(m_botoesItem[2], &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnCancelaEdicaoItemClick);
    connect(m_botoesItem[3], &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::sExcluiItemClick);
    connect(m_botoesItem[4], &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::btnInserirClick);
    connect(consultaProd, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnConsultarProdClick);
    connect(BtnCodBarras, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnCodBarrasClick);

    // The import of the destination's sales.
    auto* importacao = new QHBoxLayout;
    cbImportar = new QCheckBox(QStringLiteral("F2 - Gerar transferência para cobrir as vendas do período:"), this);
    cbImportar->setObjectName(QStringLiteral("cbImportar"));
    C_DataIni = campoTransferenciaDeProdutos("C_DataIni", this);
    C_DataFim = campoTransferenciaDeProdutos("C_DataFim", this);
    for (QLineEdit* d : { C_DataIni, C_DataFim })
        Definir_Mascara(d, QStringLiteral("99/99/9999;_"));
    rgTipo = new QComboBox(this);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    rgTipo->addItems({ QStringLiteral("Todos Pedidos"), QStringLiteral("Apenas Quitados") });
    btnImportar = botao("btnImportar", QStringLiteral("F9 - Importar"), this);
    const QString dica
        = QStringLiteral("Importa todos os itens dos pedidos feitos na FILIAL DESTINO,\ndentro do período informado.");
    // The casts give the braced list a single element type; the compiler cannot deduce one from a
    // mix of check box, line edit and button pointers.
    for (QWidget* w : { static_cast<QWidget*>(cbImportar), static_cast<QWidget*>(C_DataIni),
             static_cast<QWidget*>(C_DataFim), static_cast<QWidget*>(btnImportar) })
        w->setToolTip(dica);
    importacao->addWidget(cbImportar);
    importacao->addWidget(C_DataIni);
    importacao->addWidget(C_DataFim);
    importacao->addWidget(rgTipo);
    importacao->addWidget(btnImportar);
    raiz->addLayout(importacao);
    // The clicked signal fires for user clicks and not for setChecked, so code that ticks or
    // unticks the box has to call cbImportarClick itself, as aplicaEstado and the F2 key do.
    connect(cbImportar, &QCheckBox::clicked, this, &TF_TransferenciaDeProdutos::cbImportarClick);
    connect(btnImportar, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::btnImportarClick);

    C_Itens = new QTableWidget(0, 8, this);
    C_Itens->setObjectName(QStringLiteral("C_Itens"));
    C_Itens->setHorizontalHeaderLabels({ QStringLiteral("Cód. Prod."), QStringLiteral("Nome Produto"),
        QStringLiteral("Vendido"), QStringLiteral("Qt. Transf."), QStringLiteral("ORIGEM\nEstoque Antes"),
        QStringLiteral("ORIGEM\nEstoque Final"), QStringLiteral("DESTINO\nEstoque Antes"),
        QStringLiteral("DESTINO\nEstoque Final") });
    // Cells are display only. Items change through the panel fields, which keeps the grid a pure
    // projection of m_itens, with row i showing element i.
    C_Itens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    C_Itens->setSelectionBehavior(QAbstractItemView::SelectRows);
    C_Itens->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    raiz->addWidget(C_Itens, 1);
    // A double click reaches the handler without passing through its button, which is why
    // BtnAlteraItemClick tests for edit mode itself.
    connect(C_Itens, &QTableWidget::cellDoubleClicked, this, [this] { BtnAlteraItemClick(); });
    // The current row is -1 when nothing is current, and it can also move while the grid is being
    // resized, so the index is checked against the list before the name is read.
    connect(C_Itens, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0 && linha < m_itens.size())
            Lproduto->setText(m_itens[linha].nome);
    });
    LTotalVolumes = new QLabel(this);
    LTotalVolumes->setObjectName(QStringLiteral("LTotalVolumes"));
    raiz->addWidget(LTotalVolumes);
    raiz->addWidget(
        new QLabel(QStringLiteral("* Itens em vermelho não possuem estoque disponível para transferência"), this));

    auto* botoes = new QHBoxLayout;
    BtnNovo = botao("BtnNovo", QStringLiteral("&Novo-F4"), this);
    BtnEditar = botao("BtnEditar", QStringLiteral("&Alterar-F6"), this);
    BtnGravar = botao("BtnGravar", QStringLiteral("Gravar - F12"), this);
    BtnCancelar = botao("BtnCancelar", QStringLiteral("Cancelar - F7"), this);
    BtnExcluir = botao("BtnExcluir", QStringLiteral("C&ancel Doc"), this);
    BtnConsultar = botao("BtnConsultar", QStringLiteral("&Consultar-F8"), this);
    // The object name differs from the member name: searches by name find this button as
    // Office97Button1.
    BtnImprimir = botao("Office97Button1", QStringLiteral("Imprimir"), this);
    btnGiro = botao("btnGiro", QStringLiteral("Giro de Vendas"), this);
    BtnFechar = botao("BtnFechar", QStringLiteral("&Fechar-Esc"), this);
    for (QPushButton* b :
        { BtnNovo, BtnEditar, BtnGravar, BtnCancelar, BtnExcluir, BtnConsultar, BtnImprimir, btnGiro, BtnFechar })
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    connect(BtnNovo, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnNovoClick);
    connect(BtnEditar, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnEditarClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnCancelarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnExcluirClick);
    connect(BtnConsultar, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::BtnConsultarClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::Office97Button1Click);
    connect(btnGiro, &QPushButton::clicked, this, &TF_TransferenciaDeProdutos::btnGiroClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);

    // Look-ups and exits of the header fields.
    aoEnterNoCampo(C_Origem, [this] { consultaFilial(C_Origem, C_NomeOrigem); });
    aoEnterNoCampo(C_Destino, [this] { consultaFilial(C_Destino, C_NomeDestino); });
    aoEnterNoCampo(C_SolicitadoPor, [this] { consultaSolicitante(); });
    connect(C_Origem, &QLineEdit::editingFinished, this, [this] { filialAoSair(C_Origem, C_NomeOrigem); });
    connect(C_Destino, &QLineEdit::editingFinished, this, [this] { filialAoSair(C_Destino, C_NomeDestino); });
    // The name is refreshed on leaving the field, so a code that yields no name leaves the name
    // box empty rather than showing the previous person.
    connect(C_SolicitadoPor, &QLineEdit::editingFinished, this, [this] {
        C_SolicitadoPor_NOME->setText(MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
            C_SolicitadoPor->text().trimmed(), QStringLiteral("NOME")));
    });
    // Enter on a known product moves on to the quantity; an unknown or blank code opens the
    // product search instead.
    aoEnterNoCampo(C_CodigoProd, [this] {
        if (Produto_Cadastrado(C_CodigoProd->text())) {
            Lproduto->setText(Nome_Produto(C_CodigoProd->text()));
            C_Qtde->setFocus();
        } else {
            BtnConsultarProdClick();
        }
    });
    connect(C_CodigoProd, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // The name look-up waits for at least four characters after trimming: "123 " counts as
        // three and is skipped, while "1234" is looked up. Below that, the last name shown stays
        // in place.
        if (texto.trimmed().size() > 3)
            Lproduto->setText(Nome_Produto(texto));
    });
    aoEnterNoCampo(C_Qtde, [this] { BtnGravaItemClick(); });
    connect(C_Qtde, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Guards against a scanner firing while the cursor is in the quantity. An empty result
        // means the text is an ordinary quantity and is left alone.
        const QString barras = Texto_Codigo_Barras_No_Campo(texto);
        if (barras.isEmpty())
            return;
        ExibeMsg(QStringLiteral("Você informou") + barras
                + QStringLiteral("no campo Quantidade.|Por favor, informe a quantidade novamente."),
            QStringLiteral("Validação de Quantidade"), MsgInformacao);
        // Puts 1 in place of the scanned digits and selects it so the next key replaces it.
        // setText does not emit textEdited, so this handler is not entered again.
        C_Qtde->setText(QStringLiteral("1"));
        C_Qtde->selectAll();
    });

    aplicaEstado(Estado::Vazio);
    limpaCampos();
    C_ExecutadoPor->setText(QString::number(sessao().iCodigoUsuario));
    C_ExecutadoPor_NOME->setText(MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
        QString::number(sessao().iCodigoUsuario), QStringLiteral("NOME")));
    // limpaCampos leaves the date and the executing user alone, so they are filled separately
    // here.
    C_Data->setText(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    // The chooser is held in a replaceable function, so the search and print buttons share it and
    // another can be put in its place. An empty optional means the dialog was dismissed or nothing
    // was picked.
    escolherTransferencia = [this]() -> std::optional<qint64> {
        TF_Cons_TransferenciaDeProdutos consulta(this);
        if (consulta.exec() != QDialog::Accepted || !consulta.escolhida())
            return std::nullopt;
        return consulta.escolhida()->chave;
    };
}

QString TF_TransferenciaDeProdutos::operacao() const
{
    return Operacao->text();
}
QString TF_TransferenciaDeProdutos::operacaoItem() const
{
    return OperacaoItem->text();
}

// Sets the mode of the item panel. While altering, the product code is locked so that only the
// quantity can change and the record still points at the item taken from the grid.
void TF_TransferenciaDeProdutos::setOperacaoItem(ModoItem modo)
{
    OperacaoItem->setText(
        modo == ModoItem::Inserindo ? QStringLiteral("INSERINDO_ITEM") : QStringLiteral("ALTERANDO_ITEM"));
    C_CodigoProd->setEnabled(modo == ModoItem::Inserindo);
}

// Maps a state to controls. Novo and Alterando enable saving, cancelling and the item buttons, and
// block new, search, print and close. Carregado and Gravado add edit and cancel-document to the
// resting set; Vazio and Cancelado leave just the resting set. It does not write the Operacao
// label, so callers do that.
void TF_TransferenciaDeProdutos::aplicaEstado(Estado estado)
{
    const bool editando = estado == Estado::Novo || estado == Estado::Alterando;
    BtnGravar->setEnabled(editando);
    BtnCancelar->setEnabled(editando);
    BtnNovo->setEnabled(!editando);
    BtnConsultar->setEnabled(!editando);
    BtnFechar->setEnabled(!editando);
    BtnImprimir->setEnabled(!editando);
    BtnCodBarras->setEnabled(editando);
    const bool documento = estado == Estado::Carregado || estado == Estado::Gravado;
    BtnEditar->setEnabled(documento);
    BtnExcluir->setEnabled(documento);
    for (QPushButton* b : m_botoesItem)
        b->setEnabled(editando);
    // Branches can be chosen for a new transfer alone. Once it is stored they are fixed, since the
    // stock figures of its items belong to that pair of branches.
    C_Origem->setEnabled(estado == Estado::Novo);
    C_Destino->setEnabled(estado == Estado::Novo);
    // Novo and Alterar untick the import and enable it; the other states untick and disable it.
    cbImportar->setChecked(false);
    cbImportar->setEnabled(editando);
    // setChecked does not emit clicked, so the handler is called directly to clear the dates and
    // disable the import controls.
    cbImportarClick();
    habilitaEdicao(editando);
}

// Makes the fields read only rather than disabled, so their text can still be selected and copied.
// The branch fields are also governed by aplicaEstado, and the product code by setOperacaoItem, so
// both settings must allow typing.
void TF_TransferenciaDeProdutos::habilitaEdicao(bool habilitar)
{
    for (QLineEdit* e : { C_Numero, C_Origem, C_Destino, C_SolicitadoPor, C_OBS, C_CodigoProd, C_Qtde })
        e->setReadOnly(!habilitar);
    C_Itens->setEnabled(habilitar);
}

// Empties the document, its items and its status. The date, the executing user and the Operacao
// label keep their old values, so a caller that needs them changed sets them itself.
void TF_TransferenciaDeProdutos::limpaCampos()
{
    for (QLineEdit* e : { C_Ordem, C_Numero, C_Origem, C_NomeOrigem, C_Destino, C_NomeDestino, C_SolicitadoPor,
             C_SolicitadoPor_NOME, C_OBS, C_CodigoProd, C_Qtde })
        e->clear();
    LStatus->clear();
    LExecutadoPor->clear();
    lbPedido->clear();
    pnPedido->setVisible(false);
    Lproduto->clear();
    m_itens.clear();
    // Reset before the redraw, because mostraItens reads it to decide whether the sold column is
    // hidden.
    m_vendidoVisivel = false;
    mostraItens();
}

// Rebuilds the whole grid and the total from m_itens, so it has to be called after each change to
// the list. Two items with quantities 2 and 3 give a total of 5; an empty list gives no rows and a
// zero total.
void TF_TransferenciaDeProdutos::mostraItens()
{
    C_Itens->setColumnHidden(ColVendido, !m_vendidoVisivel);
    C_Itens->setRowCount(int(m_itens.size()));
    Decimal total;
    for (int i = 0; i < m_itens.size(); ++i) {
        const ItemTransferencia& item = m_itens[i];
        const QStringList valores { item.codigo, item.nome, numero(item.vendido), numero(item.qtde),
            numero(item.estoqAntOrigem), numero(item.estoqAtuOrigem), numero(item.estoqAntDestino),
            numero(item.estoqAtuDestino) };
        for (int c = 0; c < valores.size(); ++c) {
            auto* celula = new QTableWidgetItem(valores[c]);
            // Columns from ColVendido onwards hold numbers and are aligned right; the code and
            // name before it stay on the left.
            if (c >= ColVendido)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A tag of 1 marks an item without stock available to transfer, the case the note
            // under the grid explains. The mark is set outside this method, which just paints it.
            if (item.tag == 1)
                celula->setBackground(kSemEstoque);
            celula->setForeground(Qt::black);
            // The table takes ownership of the new cell and deletes the one it replaces, so
            // repeated redraws do not pile up cells.
            C_Itens->setItem(i, c, celula);
        }
        total += item.qtde;
    }
    LTotalVolumes->setText(QStringLiteral("Total Volumes: ") + numero(total));
}

void TF_TransferenciaDeProdutos::mostraFilial(QLineEdit* codigo, QLineEdit* nome)
{
    const int filial = Filial_Digitada(codigo->text());
    nome->setText(filial > 0 ? Apelido_Filial(filial) : QString());
}

// Normalises a branch field on exit. A result above zero is written back as a plain number, so one
// read as 2 is shown as "2"; zero or less blanks the field. The name is looked up last, because
// mostraFilial reads the rewritten text.
void TF_TransferenciaDeProdutos::filialAoSair(QLineEdit* codigo, QLineEdit* nome)
{
    if (codigo->text().trimmed().isEmpty()) {
        nome->clear();
        return;
    }
    const int filial = Filial_Digitada(codigo->text());
    codigo->setText(filial > 0 ? QString::number(filial) : QString());
    mostraFilial(codigo, nome);
}

// Enter on a registered branch just normalises it. Anything else opens the search, and a positive
// result is normalised the same way; if the search is dismissed, the name is cleared only when the
// code is blank too.
void TF_TransferenciaDeProdutos::consultaFilial(QLineEdit* codigo, QLineEdit* nome)
{
    const int filial = Filial_Digitada(codigo->text());
    if (filial > 0 && Filial_Cadastrada(filial)) {
        filialAoSair(codigo, nome);
        return;
    }
    if (Consulta_Filial(codigo, nome) > 0)
        filialAoSair(codigo, nome);
    else if (codigo->text().trimmed().isEmpty())
        nome->clear();
}

// A code that finds a name is accepted as typed. A blank or unknown code opens the employee
// search, which receives both fields to fill in.
void TF_TransferenciaDeProdutos::consultaSolicitante()
{
    const QString nome = MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
        C_SolicitadoPor->text().trimmed(), QStringLiteral("NOME"));
    if (!C_SolicitadoPor->text().trimmed().isEmpty() && !nome.isEmpty())
        C_SolicitadoPor_NOME->setText(nome);
    else
        Consulta_Funcionario(C_SolicitadoPor, C_SolicitadoPor_NOME);
}

// Shows a refusal and takes the operator to its cause: the field named by campo gets the focus,
// and a linha of 0 or more selects that grid row. A negative linha means the failure belongs to no
// row.
void TF_TransferenciaDeProdutos::mostraFalha(const FalhaTransferencia& falha)
{
    ExibeMsg(falha.texto, falha.titulo, MsgErro);
    switch (falha.campo) {
    case CampoTransferencia::Origem:
        C_Origem->setFocus();
        break;
    case CampoTransferencia::Destino:
        C_Destino->setFocus();
        break;
    case CampoTransferencia::Solicitante:
        C_SolicitadoPor->setFocus();
        break;
    case CampoTransferencia::Quantidade:
        C_Qtde->setFocus();
        break;
    case CampoTransferencia::Codigo:
        C_CodigoProd->setFocus();
        C_CodigoProd->selectAll();
        break;
    default:
        break;
    }
    if (falha.linha >= 0)
        C_Itens->selectRow(falha.linha);
}

// Decides from the status text, so it relies on mostraStatus writing the word CANCELADA there.
// Rewording that caption would stop this check from working. It returns true after telling the
// operator, and the caller should then stop.
bool TF_TransferenciaDeProdutos::avisaSeCancelada() const
{
    if (!LStatus->text().contains(QStringLiteral("CANCELADA")))
        return false;
    ExibeMsg(QStringLiteral("Não é possível realizar nenhum tipo de alteração em uma transferência cancelada."),
        QStringLiteral("TRANSFERÊNCIA DE PRODUTOS"), MsgInformacao);
    return true;
}

ContextoItens TF_TransferenciaDeProdutos::contextoItens() const
{
    // The document key is passed just when a stored transfer is being altered; a new one passes 0,
    // whatever else is on screen. The item checks thus know whether there is a saved transfer to
    // take into account.
    return { Filial_Digitada(C_Origem->text()), Filial_Digitada(C_Destino->text()),
        operacao() == QLatin1String("ALTERANDO") ? C_Ordem->text().toLongLong() : 0, C_NomeOrigem->text() };
}

// Reads the header from the fields. Blank or non-numeric text converts to 0, so a new transfer has
// key 0, and a date that does not fit dd/MM/yyyy becomes an invalid QDate. Judging these values is
// left to the verification calls.
CabecalhoTransferencia TF_TransferenciaDeProdutos::cabecalhoDaTela() const
{
    CabecalhoTransferencia cab;
    cab.chave = C_Ordem->text().toLongLong();
    cab.numeroNF = C_Numero->text();
    cab.data = QDate::fromString(C_Data->text(), QStringLiteral("dd/MM/yyyy"));
    cab.origem = Filial_Digitada(C_Origem->text());
    cab.destino = Filial_Digitada(C_Destino->text());
    cab.solicitadoPor = C_SolicitadoPor->text().trimmed().toInt();
    cab.obs = C_OBS->text();
    return cab;
}

void TF_TransferenciaDeProdutos::BtnNovoClick()
{
    if (!BtnNovo->isEnabled() || !Verifica_Acesso(QStringLiteral("TRF_NOVO"), true))
        return;
    limpaCampos();
    aplicaEstado(Estado::Novo);
    // The date of a previously loaded transfer would otherwise remain, since limpaCampos does not
    // touch it.
    C_Data->setText(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    setOperacaoItem(ModoItem::Inserindo);
    Operacao->setText(QStringLiteral("INCLUINDO"));
    C_Numero->setFocus();
}

void TF_TransferenciaDeProdutos::BtnEditarClick()
{
    if (!BtnEditar->isEnabled())
        return;
    C_ExecutadoPor->setText(QString::number(sessao().iCodigoUsuario));
    if (!Verifica_Acesso(QStringLiteral("TRF_EDIT"), true))
        return;
    // A transfer tied to an order cannot be edited here, so the check comes before any control is
    // unlocked.
    if (!lbPedido->text().isEmpty()) {
        ExibeMsg(QStringLiteral("Não é possível alterar esta transferência,|pois está vinculada ao PEDIDO ")
                + lbPedido->text() + QLatin1Char('.'),
            QStringLiteral("ALTERAR TRANSFERÊNCIA"), MsgErro);
        return;
    }
    aplicaEstado(Estado::Alterando);
    // Editing the document still starts with the item panel in insert mode; an existing item is
    // altered after it is picked in the grid.
    setOperacaoItem(ModoItem::Inserindo);
    Operacao->setText(QStringLiteral("ALTERANDO"));
    C_Numero->setFocus();
    C_Numero->setCursorPosition(0);
}

// Saves in stages: branches are checked before the question is asked, the full transfer after it,
// then the write. Any refusal or error returns early with the form still in edit mode and m_itens
// untouched, so the operator can correct and retry.
void TF_TransferenciaDeProdutos::BtnGravarClick()
{
    if (!BtnGravar->isEnabled())
        return;
    C_ExecutadoPor->setText(QString::number(sessao().iCodigoUsuario));
    // F12 or a click leaves the focus where it was, so a branch just typed may not have gone
    // through its exit handler. Running it here makes the header use normalised codes.
    filialAoSair(C_Origem, C_NomeOrigem);
    filialAoSair(C_Destino, C_NomeDestino);
    Transferencia t;
    t.cab = cabecalhoDaTela();
    // Works on a copy, so a save that fails halfway cannot leave changed figures in the list on
    // screen.
    t.itens = m_itens;
    if (const auto falha = Verifica_Filiais_Transferencia(t.cab)) {
        mostraFalha(*falha);
        return;
    }
    if (ExibeMsg(QStringLiteral("Deseja realmente gravar a transferência?"), kTituloTransf, MsgPergunta) != RespSim)
        return;
    if (const auto falha = Verifica_Transferencia(t)) {
        mostraFalha(*falha);
        return;
    }
    const ModoGravacao modo
        = operacao() == QLatin1String("ALTERANDO") ? ModoGravacao::Alteracao : ModoGravacao::Inclusao;
    QStringList log;
    try {
        // Declared inside the try block so that stack unwinding destroys it before a handler opens
        // its message.
        CursorOcupado ocupado;
        log = Grava_Transferencia(t, modo);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR TRANSF. ESTOQUE"), MsgErro);
        return;
    }
    // Takes the items back from the saved transfer because the write fills in values such as the
    // stocks of items read by barcode, which had none on screen. The key comes back the same way
    // and turns a new document into a stored one.
    m_itens = t.itens;
    C_Ordem->setText(QString::number(t.cab.chave));
    Operacao->clear();
    mostraItens();
    // The log copy is written after the transfer is saved. A failure here is reported but does not
    // undo the save or stop the steps that follow.
    const QString erroEspelho = Grava_Espelho_Log(t.cab.chave, log);
    if (!erroEspelho.isEmpty())
        ExibeMsg(erroEspelho, QStringLiteral("GRAVANDO ESPELHO LOG"), MsgErro);
    // The form leaves edit mode before the print question, so declining to print or a problem
    // while printing does not leave it looking unsaved.
    aplicaEstado(Estado::Gravado);
    Lproduto->clear();
    LStatus->setText(QStringLiteral("ATIVO"));
    pintaLabel(LStatus, kVerde);
    if (ExibeMsg(QStringLiteral("Deseja imprimir o comprovante da transferência?"), kTituloTransf, MsgPergunta)
        == RespSim)
        Imprime_Transferencia(t.cab.chave);
}

// Drops the current edits. A document with a key is read again from storage, which restores its
// saved items; a new one has a blank key, which converts to 0, so the form is emptied.
void TF_TransferenciaDeProdutos::BtnCancelarClick()
{
    if (!BtnCancelar->isEnabled())
        return;
    const qint64 chave = C_Ordem->text().toLongLong();
    if (chave > 0) {
        Carrega_Transferencia_Tela(chave);
    } else {
        limpaCampos();
        aplicaEstado(Estado::Vazio);
        Operacao->setText(QStringLiteral("CONSULTANDO"));
    }
    Lproduto->clear();
}

// Cancels the loaded document rather than erasing its record from the screen alone: stock is
// updated too, as the question warns. An order-linked transfer is refused, since it follows the
// cancelling of its order. On error the document stays loaded.
void TF_TransferenciaDeProdutos::BtnExcluirClick()
{
    if (!BtnExcluir->isEnabled() || !Verifica_Acesso(QStringLiteral("TRF_EXC"), true))
        return;
    const QString pedido = lbPedido->text();
    if (!pedido.isEmpty()) {
        ExibeMsg(QStringLiteral("Não é possível cancelar esta transferência,|pois está vinculada ao PEDIDO ") + pedido
                + QStringLiteral(".||Será cancelada automaticamente ao cancelar o PEDIDO ") + pedido,
            QStringLiteral("CANCELAMENTO DE TRANSFERÊNCIA"), MsgErro);
        return;
    }
    if (ExibeMsg(QStringLiteral("Ao cancelar a transferência o estoque será atualizado.|Número da Nota Fiscal [")
                + C_Numero->text() + QStringLiteral("]||Deseja realmente cancelar a transferência atual?"),
            QStringLiteral("CANCELAR TRANSF. ESTOQUE"), MsgPergunta)
        != RespSim)
        return;
    try {
        CursorOcupado ocupado;
        Cancela_Transferencia_Tela(C_Ordem->text().toLongLong());
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO CANCELAR TRANSF. ESTOQUE"), MsgErro);
        return;
    }
    limpaCampos();
    aplicaEstado(Estado::Cancelado);
}

void TF_TransferenciaDeProdutos::Carrega_Transferencia_Tela(qint64 chave)
{
    // Read before the screen is cleared, so an exception thrown by the load leaves the current
    // contents in place. A returned key of 0 means nothing was found, and the form goes to its
    // empty state.
    const Transferencia t = Carrega_Transferencia(chave);
    limpaCampos();
    if (t.cab.chave == 0) {
        aplicaEstado(Estado::Vazio);
        return;
    }
    C_Ordem->setText(QString::number(t.cab.chave));
    C_Numero->setText(t.cab.numeroNF);
    C_Data->setText(t.cab.data.toString(QStringLiteral("dd/MM/yyyy")));
    C_Origem->setText(QString::number(t.cab.origem));
    C_NomeOrigem->setText(t.cab.apelidoOrigem);
    C_Destino->setText(QString::number(t.cab.destino));
    C_NomeDestino->setText(t.cab.apelidoDestino);
    C_SolicitadoPor->setText(QString::number(t.cab.solicitadoPor));
    C_SolicitadoPor_NOME->setText(MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
        QString::number(t.cab.solicitadoPor), QStringLiteral("NOME")));
    C_ExecutadoPor->setText(QString::number(t.cab.executadoPor));
    C_OBS->setText(t.cab.obs);
    m_itens = t.itens;
    mostraItens();
    lbPedido->setText(t.cab.pedido);
    pnPedido->setVisible(!t.cab.pedido.isEmpty());
    // Must come before mostraStatus: this enables edit and cancel for a loaded document, and
    // mostraStatus then disables them again if it was cancelled. In the opposite order a cancelled
    // transfer could be edited.
    aplicaEstado(Estado::Carregado);
    mostraStatus(t.cab);
    Operacao->setText(QStringLiteral("CONSULTANDO"));
}

// Writes the status line and its person, in red for a cancelled transfer and green for an active
// one. The text it sets is what avisaSeCancelada looks for later.
void TF_TransferenciaDeProdutos::mostraStatus(const CabecalhoTransferencia& cab)
{
    const auto nome = [](int codigo) {
        return MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(codigo), QStringLiteral("NOME"));
    };
    if (cab.cancelada()) {
        LStatus->setText(
            QStringLiteral("CANCELADA EM: ") + cab.dataCancelamento.toString(QStringLiteral("dd/MM/yyyy")));
        LExecutadoPor->setText(QStringLiteral("Por: ") + nome(cab.canceladaPor));
        pintaLabel(LStatus, Qt::red);
        pintaLabel(LExecutadoPor, Qt::red);
        BtnEditar->setEnabled(false);
        BtnExcluir->setEnabled(false);
    } else {
        LStatus->setText(QStringLiteral("ATIVO"));
        LExecutadoPor->setText(QStringLiteral("Executado Por: ") + nome(cab.executadoPor));
        pintaLabel(LStatus, kVerde);
        pintaLabel(LExecutadoPor, kVerde);
    }
}

void TF_TransferenciaDeProdutos::BtnConsultarClick()
{
    if (!BtnConsultar->isEnabled() || !escolherTransferencia)
        return;
    if (const std::optional<qint64> chave = escolherTransferencia())
        Carrega_Transferencia_Tela(*chave);
}

// Asks which transfer to print instead of using the one on screen; the loaded document is neither
// printed by default nor replaced by the choice.
void TF_TransferenciaDeProdutos::Office97Button1Click()
{
    if (!BtnImprimir->isEnabled() || !escolherTransferencia)
        return;
    if (const std::optional<qint64> chave = escolherTransferencia())
        Imprime_Transferencia(*chave);
}

// Builds the receipt from the key, not from the fields, so callers need a stored transfer. Key 15
// gives the document name "Transferencia_15".
void TF_TransferenciaDeProdutos::Imprime_Transferencia(qint64 chave)
{
    Saida_Documento_Grafico(Comprovante_Transferencia(Carrega_Dados_Impressao(chave)), QStringLiteral("TELA"),
        QStringLiteral("Transferencia_%1").arg(chave));
}

void TF_TransferenciaDeProdutos::btnGiroClick()
{
    if (!Verifica_Acesso(QStringLiteral("RL_GV_PRO"), true))
        return;
    QString tipo;
    Exibe_Giro_De_Vendas(QStringLiteral("Giro de vendas - Resumida por produto"), 0, tipo);
}

// Common route for an item typed in the panel and one brought by the import. Grava_Item checks and
// records it in m_itens; a failure is shown and returns false without a redraw, and success
// redraws the grid.
bool TF_TransferenciaDeProdutos::gravaItem(const QString& codigo, const QString& qtde, const Decimal& vendido)
{
    const ModoItem modo = operacaoItem() == QLatin1String("ALTERANDO_ITEM") ? ModoItem::Alterando : ModoItem::Inserindo;
    if (const auto falha = Grava_Item(m_itens, codigo, qtde, modo, contextoItens(), vendido)) {
        mostraFalha(*falha);
        return false;
    }
    mostraItens();
    return true;
}

void TF_TransferenciaDeProdutos::BtnGravaItemClick()
{
    // BtnGravar being enabled stands for "the document is being edited". The test is needed
    // because Enter in the quantity field also lands here.
    if (!BtnGravar->isEnabled())
        return;
    if (avisaSeCancelada())
        return;
    if (!gravaItem(C_CodigoProd->text(), C_Qtde->text(), {}))
        return;
    // The panel is emptied and put back in insert mode only after success, so a refused item stays
    // in the fields to be corrected.
    C_CodigoProd->clear();
    C_Qtde->clear();
    setOperacaoItem(ModoItem::Inserindo);
    C_CodigoProd->setFocus();
}

void TF_TransferenciaDeProdutos::BtnAlteraItemClick()
{
    if (!BtnGravar->isEnabled())
        return;
    if (avisaSeCancelada())
        return;
    const int linha = C_Itens->currentRow();
    // Having no current row gives -1, which is handled like an out-of-range row: a message, then a
    // panel ready for a new item.
    if (linha < 0 || linha >= m_itens.size() || m_itens[linha].codigo.isEmpty()) {
        ExibeMsg(QStringLiteral("Ítem em branco não pode ser alterado"), QStringLiteral("ALTERAÇÃO DE ÍTEM"), MsgErro);
        C_CodigoProd->clear();
        C_Qtde->setText(QStringLiteral("0"));
        setOperacaoItem(ModoItem::Inserindo);
        C_CodigoProd->setFocus();
        return;
    }
    C_CodigoProd->setText(m_itens[linha].codigo);
    C_Qtde->setText(numero(m_itens[linha].qtde));
    // From here gravaItem treats the panel as a change to the item with this code, until the item
    // is recorded or the edit is cancelled.
    setOperacaoItem(ModoItem::Alterando);
    C_Qtde->setFocus();
}

void TF_TransferenciaDeProdutos::BtnCancelaEdicaoItemClick()
{
    setOperacaoItem(ModoItem::Inserindo);
    C_CodigoProd->clear();
    C_Qtde->clear();
    Lproduto->clear();
    C_CodigoProd->setFocus();
}

void TF_TransferenciaDeProdutos::sExcluiItemClick()
{
    if (!BtnGravar->isEnabled())
        return;
    if (avisaSeCancelada())
        return;
    const int linha = C_Itens->currentRow();
    if (linha >= 0 && linha < m_itens.size()) {
        // Removes the item from the list in memory; storage changes when the document is saved, so
        // cancelling the edit brings back an item that was already stored.
        m_itens.removeAt(linha);
        mostraItens();
    }
    // The removed item may be the one that was being altered, so the panel leaves alteration mode.
    setOperacaoItem(ModoItem::Inserindo);
}

void TF_TransferenciaDeProdutos::btnInserirClick()
{
    C_CodigoProd->clear();
    C_Qtde->setText(QStringLiteral("0"));
    setOperacaoItem(ModoItem::Inserindo);
    Lproduto->clear();
    C_CodigoProd->setFocus();
    // The product search opens at once. A choice moves the focus to the quantity, and dismissing
    // it leaves the cursor in the code field.
    BtnConsultarProdClick();
}

// The search returns the chosen code through its argument; an empty code means no choice, and what
// was typed is kept and selected.
void TF_TransferenciaDeProdutos::BtnConsultarProdClick()
{
    QString codigo;
    Consulta_Produto(codigo);
    if (codigo.isEmpty()) {
        C_CodigoProd->setFocus();
        C_CodigoProd->selectAll();
        return;
    }
    C_CodigoProd->setText(codigo);
    Lproduto->setText(Nome_Produto(codigo));
    C_Qtde->setFocus();
}

// Reads barcodes in a loop and appends each product found to the list, without using the item
// panel. An empty reading or a duplicate ends the loop, while a code that finds no product shows
// an error and reads again.
void TF_TransferenciaDeProdutos::BtnCodBarrasClick()
{
    if (!BtnCodBarras->isEnabled())
        return;
    QWidget* principal = QApplication::activeWindow();
    // The offsets are half of what remains after taking 520 and 326 from the active window: 1000
    // by 726 gives 240 and 200. Without an active window both are 0.
    const int esquerda = principal ? (principal->width() - 520) / 2 : 0;
    const int topo = principal ? (principal->height() - 326) / 2 : 0;
    for (;;) {
        const QString lido = Le_Codigo_Barras(QStringLiteral("Consultar"), true, esquerda, topo);
        // The barcode is what follows the first bar and the part before it goes along to the
        // look-up: "2|789" gives "789" and "2". Text with no bar gives an empty barcode and ends
        // the loop.
        const QString barras = lido.section(QLatin1Char('|'), 1).trimmed();
        if (barras.isEmpty())
            break;
        FalhaTransferencia falha;
        const auto produto = Produto_Do_Codigo_Barras(
            barras, lido.section(QLatin1Char('|'), 0, 0), falha, QStringLiteral("ERRO CONSULTAR PRODUTO"));
        if (!produto) {
            ExibeMsg(falha.texto, falha.titulo, MsgErro);
            continue;
        }
        // This path appends directly and so skips the checks in Grava_Item; the duplicate test has
        // to be made here to avoid a second row for the same product.
        if (Verifica_Produto_Duplicado(m_itens, produto->codigo, ModoItem::Inserindo)) {
            mostraFalha(Falha_Produto_Duplicado(produto->codigo));
            break;
        }
        // Items read this way get no preview: the save reads their stocks.
        ItemTransferencia item;
        item.codigo = produto->codigo;
        item.nome = Nome_Produto(produto->codigo);
        item.qtde = produto->qtde;
        m_itens.append(item);
        mostraItens();
    }
    C_CodigoProd->setFocus();
}

// Follows the tick box: ticking enables the period and sets both dates to today, unticking blanks
// and disables them. Calling it again while ticked resets any dates already typed.
void TF_TransferenciaDeProdutos::cbImportarClick()
{
    const bool marcado = cbImportar->isChecked();
    for (QLineEdit* d : { C_DataIni, C_DataFim }) {
        d->setEnabled(marcado);
        d->setText(marcado ? plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")) : QString());
    }
    btnImportar->setEnabled(marcado);
    rgTipo->setEnabled(marcado);
    if (marcado) {
        C_DataIni->setFocus();
        C_DataIni->selectAll();
    }
}

void TF_TransferenciaDeProdutos::btnImportarClick()
{
    if (!btnImportar->isEnabled())
        return;
    if (avisaSeCancelada())
        return;
    // The branches are checked first because the sales are searched by the destination branch and
    // each imported item needs both branches for its stock.
    if (const auto falha = Verifica_Filiais_Transferencia(cabecalhoDaTela())) {
        mostraFalha(*falha);
        return;
    }
    const QDate inicio = QDate::fromString(C_DataIni->text(), QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(C_DataFim->text(), QStringLiteral("dd/MM/yyyy"));
    if (!inicio.isValid()) {
        ExibeMsg(QStringLiteral("Informe a data inicial!"), kTituloFilial, MsgErro);
        C_DataIni->setFocus();
        return;
    }
    if (!fim.isValid()) {
        ExibeMsg(QStringLiteral("Informe a data final!"), kTituloFilial, MsgErro);
        C_DataFim->setFocus();
        return;
    }
    // The question is asked only for periods that call for it; for the others the second test is
    // not evaluated and the import goes ahead.
    if (Periodo_Pede_Confirmacao(inicio, fim)
        && ExibeMsg(QStringLiteral("Deseja importar todos os itens dos pedidos no período:||") + C_DataIni->text()
                   + QStringLiteral(" a ") + C_DataFim->text() + QStringLiteral("||para a transferência atual?"),
               kTituloTransf, MsgPergunta)
            != RespSim)
        return;
    // Index 1 of rgTipo is "Apenas Quitados", so the flag is true for paid orders alone and false
    // for all of them. Changing the order of the combo entries would change this meaning.
    const QList<ItemVendido> vendidos
        = Itens_Vendidos_Periodo(Filial_Digitada(C_Destino->text()), inicio, fim, rgTipo->currentIndex() == 1);
    if (vendidos.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhum pedido foi encontrado nesse período."), QStringLiteral("IMPORTAR PEDIDOS"),
            MsgInformacao);
        return;
    }
    // gravaItem reads the mode from the label on each call, so an alteration left open in the
    // panel must be closed first, or the imported products would be treated as changes.
    setOperacaoItem(ModoItem::Inserindo);
    m_vendidoVisivel = true;
    // Each product is recorded as the panel records it; one refused only loses its own row.
    Mostra_TEFAguarde(QStringLiteral("Aguarde, importando itens..."));
    for (const ItemVendido& v : vendidos)
        gravaItem(v.codigo, textoCurto(v.qtde), v.qtde);
    Fecha_TEFAguarde();
    // gravaItem redraws after a success only, so this call makes the sold column appear even when
    // all the products were refused.
    mostraItens();
    C_CodigoProd->clear();
    C_Qtde->clear();
}

// Maps the function keys to the same handlers as the buttons and returns true for the keys it
// takes. Keys combined with Ctrl are passed on, apart from Ctrl+Delete, which removes the current
// item when the list has any.
bool TF_TransferenciaDeProdutos::teclasProprias(QKeyEvent* evento)
{
    // Returns true even when the button is disabled, so the key is consumed with no effect instead
    // of going on to other handling.
    const auto se = [](QPushButton* b, const std::function<void()>& acao) {
        if (b->isEnabled())
            acao();
        return true;
    };
    if (evento->modifiers() & Qt::ControlModifier) {
        if (evento->key() == Qt::Key_Delete && !m_itens.isEmpty()) {
            sExcluiItemClick();
            return true;
        }
        return false;
    }
    switch (evento->key()) {
    case Qt::Key_F4:
        return se(BtnNovo, [this] { BtnNovoClick(); });
    case Qt::Key_F6:
        return se(BtnEditar, [this] { BtnEditarClick(); });
    case Qt::Key_F12:
        return se(BtnGravar, [this] { BtnGravarClick(); });
    case Qt::Key_F7:
        return se(BtnCancelar, [this] { BtnCancelarClick(); });
    case Qt::Key_F3:
        return se(BtnExcluir, [this] { BtnExcluirClick(); });
    case Qt::Key_F8:
        return se(BtnConsultar, [this] { BtnConsultarClick(); });
    case Qt::Key_F5:
        return se(BtnCodBarras, [this] { BtnCodBarrasClick(); });
    case Qt::Key_F9:
        return se(btnImportar, [this] { btnImportarClick(); });
    case Qt::Key_F2:
        // F2 ticks the box but does not untick it; pressing it again sets the dates back to today
        // and returns to the first one.
        if (cbImportar->isEnabled()) {
            cbImportar->setChecked(true);
            cbImportarClick();
        }
        return true;
    case Qt::Key_Escape:
        // Escape is taken in edit mode too, where it does nothing, so pressing it does not close
        // the form over unsaved data.
        if (BtnFechar->isEnabled())
            close();
        return true;
    default:
        return false;
    }
}

void TF_TransferenciaDeProdutos::closeEvent(QCloseEvent* evento)
{
    // aplicaEstado disables BtnNovo exactly while a document is being edited, so its state tells
    // whether there is unsaved work. The test sits in the close event because the window can also
    // be closed from its frame, where no button check applies.
    if (!BtnNovo->isEnabled()) {
        ExibeMsg(
            QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela"),
            QStringLiteral("ATENÇÃO"), MsgErro);
        evento->ignore();
        return;
    }
    FormularioBase::closeEvent(evento);
}

} // namespace pellurix
