/*
 * Lets the user put together rows of product labels, three label columns to a row, and generate,
 * print, open, export or e-mail them. The rows live in m_linhas and the grid is a view of them: a
 * typed or looked-up code is written to the row, completed with the product's data and then drawn
 * back. Generating turns the rows into a file whose path is kept in m_arquivoAtual, and printing,
 * opening and e-mailing work on that file, so generation has to come first. The export reads the
 * rows directly. Closing the window deletes the label files.
 */
#include "registry/products/forms/TF_Produtos_CodigoBarras.h"

#include "email/RelatorioEmail.h"
#include "email/forms/TF_DI_RelEmail.h"
#include "registry/products/ExportacaoEtiquetas.h"
#include "registry/products/forms/TF_Etiquetas.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// One function shared by all windows of this class, created empty on the first call. It is
// returned by reference so that the setter can replace it.
std::function<void(const email::PedidoEmailRelatorio&)>& aberturaEmail()
{
    static std::function<void(const email::PedidoEmailRelatorio&)> abrir;
    return abrir;
}

// Grid columns: code and name of each label column.
int colunaGradeCodigo(int colunaEtiqueta)
{
    // Label columns 0, 1 and 2 have their codes in grid columns 0, 2 and 4, and each name stands
    // one column to the right.
    return colunaEtiqueta * 2;
}

// Takes the two-character model code and gives a path relative to the system folder. Models 01 and
// 05 share a picture, and an unlisted or empty code gives an empty path.
QString imagemDoModelo(const QString& modelo)
{
    if (modelo == QLatin1String("01") || modelo == QLatin1String("05"))
        return QStringLiteral("Imagens/Etiq_C3_033mmLarg_X_050mmAlt_Dupla_Roupa.png");
    if (modelo == QLatin1String("02"))
        return QStringLiteral("Imagens/Etiq_C1_107mmLarg_X_034mmAlt_Gondolas.png");
    if (modelo == QLatin1String("03"))
        return QStringLiteral("Imagens/Etiq_C3_033mmLarg_X_022mmAlt_Simples.png");
    if (modelo == QLatin1String("04"))
        return QStringLiteral("Imagens/Etiq_C2_085mmLarg_X_010mmAlt_JoiasOculos.png");
    if (modelo == QLatin1String("06"))
        return QStringLiteral("Imagens/Etiq_C3_033mmLarg_X_050mmAlt_Dupla_Roupa_B.png");
    return {};
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica = {})
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    // In a dialog an auto-default button can be pressed by Enter typed in another control, and
    // Enter is used here to walk the grid.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Replaces the way the e-mail screen is opened, for all windows of this class. Passing an empty
// function goes back to Abre_Email_Relatorio.
void TF_Produtos_CodigoBarras::definirAberturaEmail(std::function<void(const email::PedidoEmailRelatorio&)> abrir)
{
    aberturaEmail() = std::move(abrir);
}

// The grid and the detail boxes must exist before mostrarLinhas is called at the end, because it
// fills both.
TF_Produtos_CodigoBarras::TF_Produtos_CodigoBarras(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Produtos_CodigoBarras"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("F_Produtos_CodigoBarras"));
    // The object deletes itself once a close is accepted, so it has to be created with new and not
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* principal = new QVBoxLayout(this);

    auto* escolhas = new QGridLayout;
    CB_ModeloEtiqueta = new QComboBox(this);
    CB_ModeloEtiqueta->setObjectName(QStringLiteral("CB_ModeloEtiqueta"));
    CB_ModeloEtiqueta->addItems(Modelos_Etiqueta_Lista());
    // No model is chosen beforehand; until the user picks one, the model text and code in the
    // request are empty. The printer model starts the same way.
    CB_ModeloEtiqueta->setCurrentIndex(-1);
    CB_ModeloImpressora = new QComboBox(this);
    CB_ModeloImpressora->setObjectName(QStringLiteral("CB_ModeloImpressora"));
    CB_ModeloImpressora->addItems(Impressoras_Etiqueta_Lista());
    CB_ModeloImpressora->setCurrentIndex(-1);
    CK_ImprimirPreco = new QCheckBox(QStringLiteral("Imprimir preço"), this);
    CK_ImprimirPreco->setObjectName(QStringLiteral("CK_ImprimirPreco"));
    CK_ImprimirPreco->setChecked(true);
    ED_Qtde = new QSpinBox(this);
    ED_Qtde->setObjectName(QStringLiteral("ED_Qtde"));
    ED_Qtde->setRange(0, 999);
    ED_Qtde->setValue(1);
    ED_CaminhoImpressora = new QLineEdit(Caminho_Impressora_Etiqueta_Padrao(), this);
    ED_CaminhoImpressora->setObjectName(QStringLiteral("ED_CaminhoImpressora"));
    ED_CaminhoImpressora->setToolTip(QStringLiteral("Fila de impressão da impressora de etiquetas (ex: etiqueta), "
                                                    "porta (ex: /dev/usb/lp0) ou impressora de rede (ex: 192.168.0.50:9100)"));
    escolhas->addWidget(new QLabel(QStringLiteral("Modelo Etiqueta:"), this), 0, 0);
    escolhas->addWidget(CB_ModeloEtiqueta, 0, 1, 1, 3);
    escolhas->addWidget(new QLabel(QStringLiteral("Modelo Impressora:"), this), 1, 0);
    escolhas->addWidget(CB_ModeloImpressora, 1, 1);
    escolhas->addWidget(CK_ImprimirPreco, 1, 2);
    auto* qtde = new QHBoxLayout;
    qtde->addWidget(new QLabel(QStringLiteral("Qtde"), this));
    qtde->addWidget(ED_Qtde);
    escolhas->addLayout(qtde, 1, 3);
    escolhas->addWidget(new QLabel(QStringLiteral("Caminho Impressora:"), this), 2, 0);
    escolhas->addWidget(ED_CaminhoImpressora, 2, 1, 1, 3);
    escolhas->setColumnStretch(1, 1);
    principal->addLayout(escolhas);

    criarGrade(this);
    principal->addWidget(Grid, 1);

    auto* detalhes = new QHBoxLayout;
    // Arrays count from 0 and the names on screen from 1: C_Barra[0] is the box named C_Barra_C1
    // in the group "Carreira 1".
    for (int c = 0; c < 3; ++c) {
        auto* grupo = new QGroupBox(QStringLiteral("Carreira %1").arg(c + 1), this);
        auto* form = new QFormLayout(grupo);
        C_Barra[c] = new QLineEdit(grupo);
        C_Nome[c] = new QLineEdit(grupo);
        C_Preco[c] = new QLineEdit(grupo);
        for (QLineEdit* e : { C_Barra[c], C_Nome[c], C_Preco[c] }) {
            e->setReadOnly(true);
            // The boxes only display the current row, so Tab passes them by.
            e->setFocusPolicy(Qt::ClickFocus);
            e->installEventFilter(this); // a click on a box gives the focus back to the grid
        }
        C_Barra[c]->setObjectName(QStringLiteral("C_Barra_C%1").arg(c + 1));
        C_Nome[c]->setObjectName(QStringLiteral("C_Nome_C%1").arg(c + 1));
        C_Preco[c]->setObjectName(QStringLiteral("C_Preco_C%1").arg(c + 1));
        form->addRow(QStringLiteral("Código Barra:"), C_Barra[c]);
        form->addRow(C_Nome[c]);
        form->addRow(QStringLiteral("Pço Venda R$:"), C_Preco[c]);
        detalhes->addWidget(grupo);
    }
    principal->addLayout(detalhes);

    PainelImagem = new QLabel(this);
    PainelImagem->setObjectName(QStringLiteral("PainelImagem"));
    PainelImagem->setAlignment(Qt::AlignCenter);
    PainelImagem->setFrameShape(QFrame::StyledPanel);
    PainelImagem->setMinimumHeight(120);
    PainelImagem->hide();
    principal->addWidget(PainelImagem);

    auto* botoes1 = new QHBoxLayout;
    auto* botoes2 = new QHBoxLayout;
    // Each entry ties a button to its method and to one of the two button rows; a further button
    // needs only a further entry.
    const struct {
        const char* nome;
        const char* texto;
        const char* dica;
        void (TF_Produtos_CodigoBarras::*acao)();
        QHBoxLayout* linha;
    } definicoes[] = {
        { "BtnNovoItem", "&Novo Ítem", "", &TF_Produtos_CodigoBarras::BtnNovoItemClick, botoes1 },
        { "BtnExcluiItem", "E&xclui Ítem", "", &TF_Produtos_CodigoBarras::BtnExcluiItemClick, botoes1 },
        { "BtnConsultarProduto", "&Consultar Produto F8", "", &TF_Produtos_CodigoBarras::BtnConsultarProdutoClick,
            botoes1 },
        { "BtnMostrarImagem", "Mostrar Imagem", "", &TF_Produtos_CodigoBarras::BtnMostrarImagemClick, botoes1 },
        { "BtnConfigEtiqueta", "Config. Etiqueta", "", &TF_Produtos_CodigoBarras::BtnConfigEtiquetaClick, botoes1 },
        { "BtnGerarEtiquetas", "Gerar Etiquet.", "Gerar Etiquetas F12", &TF_Produtos_CodigoBarras::BtnGerarEtiquetasClick,
            botoes2 },
        { "BtnImprimir", "Imprimir", "Imprimir Etiquetas", &TF_Produtos_CodigoBarras::BtnImprimirClick, botoes2 },
        { "Btn_Abrir_ArqTexto", "Abrir Arquivo", "Abrir arquivo Texto", &TF_Produtos_CodigoBarras::Btn_Abrir_ArqTextoClick,
            botoes2 },
        { "BtnExportExcel", "Export. Excel", "Exportar Excel", &TF_Produtos_CodigoBarras::BtnExportExcelClick, botoes2 },
        { "btnEnviarEmail", "Enviar Email", "", &TF_Produtos_CodigoBarras::btnEnviarEmailClick, botoes2 },
    };
    for (const auto& d : definicoes) {
        QPushButton* b = botao(this, d.nome, QString::fromUtf8(d.texto), QString::fromUtf8(d.dica));
        connect(b, &QPushButton::clicked, this, d.acao);
        d.linha->addWidget(b);
        // This button is kept in a member because its caption changes when the picture is shown or
        // hidden.
        if (QLatin1String(d.nome) == QLatin1String("BtnMostrarImagem"))
            BtnMostrarImagem = b;
    }
    QPushButton* cancelar = botao(this, "BtnCancelar", QStringLiteral("Cancelar ESC"));
    // Cancelling goes through close(), so the question in closeEvent is asked here too.
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    botoes2->addWidget(cancelar);
    principal->addLayout(botoes1);
    principal->addLayout(botoes2);

    // The screen opens with one empty row, ready for the first code.
    m_linhas << LinhaEtiqueta();
    mostrarLinhas();
    resize(900, 560);
}

TF_Produtos_CodigoBarras::~TF_Produtos_CodigoBarras() = default;

void TF_Produtos_CodigoBarras::criarGrade(QWidget* pai)
{
    Grid = new QTableWidget(0, 6, pai);
    Grid->setObjectName(QStringLiteral("Grid"));
    QStringList titulos;
    for (int c = 1; c <= 3; ++c)
        titulos << QStringLiteral("Carreira %1\nCódigo").arg(c) << QStringLiteral("Carreira %1\nDescrição").arg(c);
    Grid->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < 3; ++c) {
        Grid->setColumnWidth(colunaGradeCodigo(c), 90);
        Grid->horizontalHeader()->setSectionResizeMode(colunaGradeCodigo(c) + 1, QHeaderView::Stretch);
    }
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->installEventFilter(this);
    // Even grid columns hold codes, so only a change there is treated as typing. While m_mostrando
    // is set the change comes from the drawing code and is ignored; otherwise redrawing a row
    // would start the product lookup again.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_mostrando && item->column() % 2 == 0)
            codigoDigitado(item->row(), item->column());
    });
    // The detail boxes follow the current cell, whether it moves by key, mouse or code.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { AtualizaMaskEdits(); });
}

// Draws one row of m_linhas into the grid row of the same number, which must already exist.
void TF_Produtos_CodigoBarras::mostrarLinha(int linha)
{
    // The earlier value is put back at the end, so that a call from within mostrarLinhas does not
    // lift the guard before the remaining rows are drawn.
    const bool antes = m_mostrando;
    m_mostrando = true;
    const LinhaEtiqueta& l = m_linhas[linha];
    // The cells' items are kept (one of them may be the item whose change is being handled).
    const auto texto = [this, linha](int coluna, const QString& valor, bool editavel) {
        QTableWidgetItem* item = Grid->item(linha, coluna);
        if (!item) {
            item = new QTableWidgetItem;
            // Names come from the product and are not typed, so their cells are made read-only
            // when they are created.
            if (!editavel)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            Grid->setItem(linha, coluna, item);
        }
        if (item->text() != valor)
            item->setText(valor);
    };
    for (int c = 0; c < 3; ++c) {
        texto(colunaGradeCodigo(c), l.codigo[c], true);
        texto(colunaGradeCodigo(c) + 1, l.nome[c], false);
    }
    m_mostrando = antes;
}

// Brings the grid to the same number of rows as m_linhas before drawing them. The detail boxes are
// refreshed last, from the rows as they now stand.
void TF_Produtos_CodigoBarras::mostrarLinhas()
{
    m_mostrando = true;
    Grid->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i)
        mostrarLinha(i);
    m_mostrando = false;
    AtualizaMaskEdits();
}

// With no current row the codes and names are blanked and the price is shown as zero. The row
// number is checked against m_linhas because the boxes are read from there and not from the grid.
void TF_Produtos_CodigoBarras::AtualizaMaskEdits()
{
    const int linha = Grid->currentRow();
    for (int c = 0; c < 3; ++c) {
        const bool temLinha = linha >= 0 && linha < m_linhas.size();
        C_Barra[c]->setText(temLinha ? m_linhas[linha].barras[c] : QString());
        C_Nome[c]->setText(temLinha ? m_linhas[linha].nome[c] : QString());
        // The price is filled with spaces on the left up to 16 characters.
        C_Preco[c]->setText(Completa_Esquerda(QStringLiteral(" "),
            formatarComMascara(temLinha ? m_linhas[linha].preco[c] : Decimal(), QStringLiteral(",##0.00")), 16));
    }
}

// Takes a typed code into its row. Grid column 4 gives c = 2, the third label column, which
// Atualiza_Nome_Produto receives as 3 because it counts from 1. The row is redrawn after the
// lookup, and the code is checked last, as it then stands in the row.
void TF_Produtos_CodigoBarras::codigoDigitado(int linha, int colunaGrade)
{
    const int c = colunaGrade / 2;
    m_linhas[linha].codigo[c] = Grid->item(linha, colunaGrade)->text().trimmed();
    Atualiza_Nome_Produto(m_linhas[linha], c + 1);
    mostrarLinha(linha);
    AtualizaMaskEdits();
    Valida_Codigo_Barras(m_linhas[linha].codigo[c]);
}

// Code and name cells belong to the same label column: grid columns 4 and 5 both give 2. Without a
// current cell the first label column is used.
int TF_Produtos_CodigoBarras::colunaEtiquetaAtual() const
{
    const int coluna = Grid->currentColumn();
    return coluna < 0 ? 0 : coluna / 2;
}

// Collects the choices on the screen at the moment of the call. The two-character codes are cut
// from the start of the listed texts, so the lists must keep the code in front.
PedidoEtiquetas TF_Produtos_CodigoBarras::pedido() const
{
    PedidoEtiquetas p;
    p.textoModelo = CB_ModeloEtiqueta->currentText();
    p.textoImpressora = CB_ModeloImpressora->currentText();
    p.modelo = p.textoModelo.left(2);
    p.codigoImpressora = p.textoImpressora.left(2);
    p.imprimePreco = CK_ImprimirPreco->isChecked();
    p.quantidade = ED_Qtde->value();
    return p;
}

void TF_Produtos_CodigoBarras::BtnNovoItemClick()
{
    ExibeMsg(QStringLiteral("Para inserir novo item de etiqueta, |basta clicar no ultimo item informado e |pressionar "
                            "SETINHA PARA BAIXO.|Verá que uma nova linha em branco será criada |para você informar mais "
                            "itens de etiqueta."),
        QStringLiteral("NOVO ITEM"), MsgInformacao);
    // The focus goes back to the grid because the down arrow just explained is handled there.
    Grid->setFocus();
}

// Works on the label column of the current cell. The row stays in m_linhas, and the other two
// label columns keep their products.
void TF_Produtos_CodigoBarras::BtnExcluiItemClick()
{
    const int linha = Grid->currentRow();
    if (linha < 0 || linha >= m_linhas.size())
        return;
    const int c = colunaEtiquetaAtual();
    m_linhas[linha].codigo[c].clear();
    m_linhas[linha].nome[c].clear();
    mostrarLinha(linha);
    AtualizaMaskEdits();
}

void TF_Produtos_CodigoBarras::BtnGerarEtiquetasClick()
{
    salvarLinhaEditada();
    // The earlier path is dropped before generating, and an empty result leaves no file for
    // printing, opening or e-mailing.
    m_arquivoAtual.clear();
    m_arquivoAtual = Gera_Etiquetas(m_linhas, pedido());
    mostrarLinhas();
    // When no file results, the focus stays where it is.
    if (!m_arquivoAtual.isEmpty())
        Grid->setFocus();
}

void TF_Produtos_CodigoBarras::salvarLinhaEditada()
{
    // A cell being typed is written into the row when its editor loses the focus.
    QWidget* foco = QApplication::focusWidget();
    // Moving the focus to the grid closes the cell editor, which stores the text and leads through
    // itemChanged to codigoDigitado. A shortcut such as F12 does not move the focus by itself, so
    // without this step the code still being typed would be left out.
    if (foco && foco != Grid && Grid->isAncestorOf(foco))
        Grid->setFocus();
}

// Prints the file of the last generation; codes changed since then are not in it until the labels
// are generated again.
void TF_Produtos_CodigoBarras::BtnImprimirClick()
{
    salvarLinhaEditada();
    Imprime_Etiquetas(m_arquivoAtual, ED_CaminhoImpressora->text(), pedido());
}

void TF_Produtos_CodigoBarras::Btn_Abrir_ArqTextoClick()
{
    salvarLinhaEditada();
    Abre_Arquivo_Etiquetas(m_arquivoAtual, pedido());
}

void TF_Produtos_CodigoBarras::abrirEmail(const QString& arquivo, const QString& assunto, const QString& corpo)
{
    email::PedidoEmailRelatorio p;
    p.arquivo = arquivo;
    p.descricao = QStringLiteral("Etiquetas");
    p.assunto = assunto;
    p.corpo = corpo;
    // The opener set through definirAberturaEmail takes precedence over the normal e-mail screen.
    if (aberturaEmail())
        aberturaEmail()(p);
    else
        Abre_Email_Relatorio(p);
}

void TF_Produtos_CodigoBarras::btnEnviarEmailClick()
{
    salvarLinhaEditada();
    // The check is told the name of the action it is made for, and a refusal ends the sending
    // before any e-mail screen opens.
    if (!Verifica_Arquivo_Etiquetas(m_arquivoAtual, QStringLiteral("Enviar E-Mail")))
        return;
    abrirEmail(m_arquivoAtual,
        QStringLiteral("Envio de Etiquetas - ") + Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME")),
        QStringLiteral("Segue em anexo o arquivo para impressão de etiquetas."));
}

void TF_Produtos_CodigoBarras::BtnExportExcelClick()
{
    salvarLinhaEditada();
    // The sheet is made from the rows themselves, so no label file has to be generated beforehand.
    // An empty path means there is nothing to send.
    const QString arquivo = Exporta_Etiquetas_Excel(m_linhas);
    if (!arquivo.isEmpty())
        abrirEmail(arquivo, {}, {});
}

void TF_Produtos_CodigoBarras::BtnConsultarProdutoClick()
{
    int linha = Grid->currentRow();
    // With no current cell the product goes to the first row, which exists because the window
    // starts with one and rows are only added. The cell is set before the label column is read
    // from it.
    if (linha < 0) {
        linha = 0;
        Grid->setCurrentCell(0, 0);
    }
    const int c = colunaEtiquetaAtual();
    QString codigo;
    Consulta_Produto(codigo);
    // Leaving the lookup without a product keeps the label as it was.
    if (!codigo.isEmpty()) {
        m_linhas[linha].codigo[c] = codigo;
        Atualiza_Nome_Produto(m_linhas[linha], c + 1);
        mostrarLinha(linha);
        AtualizaMaskEdits();
    }
    // The check runs after a cancelled lookup too, on the code the label already had.
    Valida_Codigo_Barras(m_linhas[linha].codigo[c]);
    Grid->setFocus();
}

void TF_Produtos_CodigoBarras::BtnMostrarImagemClick()
{
    if (PainelImagem->isVisible()) {
        PainelImagem->hide();
        BtnMostrarImagem->setText(QStringLiteral("Mostrar Imagem"));
        return;
    }
    // The picture is chosen when the panel opens, from the model selected at that moment. A model
    // without a picture opens an empty panel.
    const QString imagem = imagemDoModelo(CB_ModeloEtiqueta->currentText().left(2));
    PainelImagem->setPixmap(imagem.isEmpty() ? QPixmap() : QPixmap(QDir(sessao().sPastaSistema).filePath(imagem)));
    PainelImagem->show();
    BtnMostrarImagem->setText(QStringLiteral("Ocultar Imagem"));
}

void TF_Produtos_CodigoBarras::BtnConfigEtiquetaClick()
{
    TF_Etiquetas modelos(this);
    modelos.exec();
}

// Returning true marks the key as handled.
bool TF_Produtos_CodigoBarras::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        BtnGerarEtiquetasClick();
        return true;
    case Qt::Key_Escape:
        // Escape is sent through close() so that closeEvent can ask about the labels still on the
        // screen.
        close();
        return true;
    case Qt::Key_F8:
        BtnConsultarProdutoClick();
        return true;
    default:
        return false;
    }
}

bool TF_Produtos_CodigoBarras::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grid && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Moving down from the last row adds an empty one.
        if (tecla->key() == Qt::Key_Down && Grid->currentRow() == Grid->rowCount() - 1) {
            m_linhas << LinhaEtiqueta();
            // The new row must be in the grid before it can be made current.
            mostrarLinhas();
            // The cursor stays in its column; with no current column it goes to the first one.
            Grid->setCurrentCell(int(m_linhas.size()) - 1, Grid->currentColumn() < 0 ? 0 : Grid->currentColumn());
            return true;
        }
        // In the grid Enter moves to the next cell, as Tab does.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            const int coluna = Grid->currentColumn();
            const int linha = Grid->currentRow();
            // Enter goes from code to code and skips the names: columns 0 and 1 both lead to 2,
            // and column 3 leads to 4. From 4 or 5 the sum reaches the six columns of the grid, so
            // it moves to the first code of the next row.
            if (coluna + 2 < Grid->columnCount())
                Grid->setCurrentCell(linha, coluna + 2 - (coluna % 2));
            else if (linha + 1 < Grid->rowCount())
                Grid->setCurrentCell(linha + 1, 0);
            // The key is consumed on the last row as well, where the cursor simply stays.
            return true;
        }
    }
    // Presses on the detail boxes arrive here because they share this filter. Consuming them keeps
    // the boxes from taking the focus away from the grid.
    if (evento->type() == QEvent::MouseButtonPress && objeto != Grid) {
        Grid->setFocus();
        return true;
    }
    return FormularioBase::eventFilter(objeto, evento);
}

// A single label with a code is enough to make the window ask, while empty rows close without a
// question. Any answer but yes refuses the close and leaves the rows untouched.
void TF_Produtos_CodigoBarras::closeEvent(QCloseEvent* evento)
{
    bool temItens = false;
    for (const LinhaEtiqueta& l : m_linhas)
        temItens = temItens || !l.semCodigos();
    if (temItens
        && ExibeMsg(QStringLiteral("Existe itens na tela, deseja realmente fechar esta janela ?"),
               QStringLiteral("CÓDIGO DE BARRAS"), MsgPergunta)
            != RespSim) {
        evento->ignore();
        return;
    }
    // The label files go with the window, so printing or e-mailing them has to happen before it
    // closes. The path is cleared because it would name a deleted file.
    Apaga_Arquivos_Etiquetas();
    m_arquivoAtual.clear();
    evento->accept();
}

} // namespace pellurix
