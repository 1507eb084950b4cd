/*
 * Lists products with their NCM, barcode and tax data in status colours, and lets the user open
 * one in the product form or mail the list as a file. Button1Click loads m_linhas with the two
 * check boxes as filter and draws one grid row per entry in the same order, so a grid row number
 * is also an index into m_linhas. The detail boxes, the opening of a product and both exports read
 * m_linhas rather than the grid texts, so an export carries what the last load brought. Sorting or
 * filtering the grid on its own would break that link.
 */
#include "registry/products/forms/TF_NCM_CodBarras.h"

#include "email/EnvioEmail.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/core/Sessao.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pellurix {

namespace {

// Read-only rather than disabled, so the user can still select and copy the value.
QLineEdit* caixaDetalhe(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    return e;
}

// Grid rows and the legend both take their colour from here, which keeps them in step. Correto has
// no case of its own and falls to black with whatever else is not listed.
QColor corDe(CorListagem cor)
{
    switch (cor) {
    case CorListagem::Invalido:
        return QColor(Qt::red);
    case CorListagem::Desativado:
        return QColor(Qt::magenta);
    default:
        return QColor(Qt::black);
    }
}

} // namespace

TF_NCM_CodBarras::TF_NCM_CodBarras(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NCM_CodBarras"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Listagem de NCM, Código de Barras e Tributações (F_NCM_CodBarras)"));
    DBGridConsultar = new QTableWidget(0, 5, this);
    DBGridConsultar->setHorizontalHeaderLabels({ QStringLiteral("Código"), QStringLiteral("Descrição Produto"),
        QStringLiteral("Código Barras"), QStringLiteral("NCM"), QStringLiteral("Aliq ICMS Interna") });
    DBGridConsultar->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridConsultar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridConsultar->verticalHeader()->hide();
    // The signal carries four cell numbers that the slot leaves out; mostrarDetalhes asks the grid
    // for the current row itself.
    connect(DBGridConsultar, &QTableWidget::currentCellChanged, this, &TF_NCM_CodBarras::mostrarDetalhes);
    connect(DBGridConsultar, &QTableWidget::cellDoubleClicked, this, &TF_NCM_CodBarras::BitBtn1Click);
    CheckValidos = new QCheckBox(QStringLiteral("Listar tambêm os produtos com NCM/Código de barras VÁLIDOS"), this);
    CheckDesativados = new QCheckBox(QStringLiteral("Listar Produtos Desativados"), this);
    // Either box reloads the list at once. Both start unchecked, so the first load asks for
    // neither valid nor deactivated products.
    for (QCheckBox* c : { CheckValidos, CheckDesativados })
        connect(c, &QCheckBox::toggled, this, &TF_NCM_CodBarras::Button1Click);
    L_Registros = new QLabel(this);
    C_Reducao = caixaDetalhe(this);
    C_Csosn = caixaDetalhe(this);
    C_Cst = caixaDetalhe(this);
    C_AliqIpi = caixaDetalhe(this);
    C_Custo = caixaDetalhe(this);
    C_Venda = caixaDetalhe(this);
    C_Estoque = caixaDetalhe(this);
    C_Filial = caixaDetalhe(this);
    // Decides once, when the form is built, which of the two tax code boxes is enabled.
    // mostrarDetalhes still fills both.
    const bool csosn = Listagem_Usa_CSOSN();
    C_Csosn->setEnabled(csosn);
    C_Cst->setEnabled(!csosn);
    auto* detalhes = new QFormLayout;
    detalhes->addRow(QStringLiteral("% Reduc. B.C. ICMS"), C_Reducao);
    detalhes->addRow(QStringLiteral("CSOSN"), C_Csosn);
    detalhes->addRow(QStringLiteral("CST"), C_Cst);
    detalhes->addRow(QStringLiteral("Aliq ICMS Interna"), C_AliqIpi);
    detalhes->addRow(QStringLiteral("Pço Custo"), C_Custo);
    detalhes->addRow(QStringLiteral("Pço Venda"), C_Venda);
    // The caption takes the session's branch when the form is built: branch 2 gives "Estoq
    // Filial_2".
    detalhes->addRow(QStringLiteral("Estoq Filial_") + QString::number(sessao().iCodigoFilial), C_Estoque);
    detalhes->addRow(QStringLiteral("Filial"), C_Filial);
    auto* legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel(QStringLiteral("Padão de Cores"), this));
    // The captions are plain char literals, so the accented one has to pass through fromUtf8
    // below.
    for (const auto& [texto, cor] : { std::pair { "Correto", CorListagem::Correto },
             std::pair { "Inválido", CorListagem::Invalido }, std::pair { "Desativado", CorListagem::Desativado } }) {
        auto* rotulo = new QLabel(QString::fromUtf8(texto), this);
        rotulo->setStyleSheet(QStringLiteral("color: ") + corDe(cor).name());
        legenda->addWidget(rotulo);
    }
    // Takes the slot as a member pointer, so each button is made, explained and connected in one
    // call.
    const auto botao = [this](const char* texto, const char* dica, void (TF_NCM_CodBarras::*acao)()) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setToolTip(QString::fromUtf8(dica));
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(botao("Atualizar", "Recarrega Informações", &TF_NCM_CodBarras::Button1Click));
    botoes->addWidget(botao("Alterar", "Alterar Produto", &TF_NCM_CodBarras::BitBtn1Click));
    // This button and the next share the caption "Exportar"; the tooltip is what tells the Excel
    // file from the text file.
    botoes->addWidget(
        botao("Exportar", "Gera arquivo do Excel para conferência de produtos e\nenvia arquivo para e-mail.",
            &TF_NCM_CodBarras::Button2Click));
    botoes->addWidget(botao("Exportar", "Gera arquivo Texto para conferência de produtos e\nenvia arquivo para e-mail.",
        &TF_NCM_CodBarras::Button3Click));
    auto* fechar = new QPushButton(QStringLiteral("Fechar ESC"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridConsultar);
    layout->addLayout(detalhes);
    layout->addWidget(L_Registros);
    layout->addWidget(CheckValidos);
    layout->addWidget(CheckDesativados);
    layout->addLayout(legenda);
    layout->addLayout(botoes);
    resize(1000, 600);
    // Has to stay last: the load writes to the grid, the counter and the detail boxes, and reads
    // both check boxes, so all of them must exist.
    Button1Click();
}

void TF_NCM_CodBarras::Button1Click()
{
    // The list is replaced before the grid changes, because shrinking the grid can move the
    // current cell and so call mostrarDetalhes, which already has to find the new rows.
    m_linhas = Lista_NCM_CodBarras(CheckValidos->isChecked(), CheckDesativados->isChecked());
    DBGridConsultar->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaListagemNCM& l = m_linhas[i];
        const QStringList textos { l.codigo, l.nome, l.codBarra, l.ncm,
            formatarComMascara(l.aliqIcms, QStringLiteral(",0.00")) };
        const QColor cor = corDe(Cor_Linha_Listagem(l));
        for (int c = 0; c < textos.size(); ++c) {
            // The table owns the item and deletes the one it replaces, so repeated loads need no
            // clean-up here.
            auto* item = new QTableWidgetItem(textos[c]);
            item->setForeground(cor);
            DBGridConsultar->setItem(i, c, item);
        }
    }
    L_Registros->setText(QStringLiteral("Número de Registros: ") + QString::number(m_linhas.size()));
    if (!m_linhas.isEmpty())
        DBGridConsultar->setCurrentCell(0, 0);
    // Called directly because the signal stays silent when the current cell was already (0, 0),
    // and an empty list selects nothing. Without it the boxes could go on showing a product of the
    // previous load.
    mostrarDetalhes();
}

void TF_NCM_CodBarras::mostrarDetalhes()
{
    const int i = DBGridConsultar->currentRow();
    // With no current row (-1), or a row outside the list, a default entry is shown in place of
    // the last product.
    const LinhaListagemNCM l = i >= 0 && i < m_linhas.size() ? m_linhas[i] : LinhaListagemNCM {};
    const auto dinheiro = [](const Decimal& v) { return formatarComMascara(v, QStringLiteral(",0.00")); };
    C_Reducao->setText(dinheiro(l.reducaoBc));
    C_Csosn->setText(l.csosn);
    C_Cst->setText(l.cst);
    C_AliqIpi->setText(dinheiro(l.aliqIpi));
    C_Custo->setText(dinheiro(l.custo));
    C_Venda->setText(dinheiro(l.venda));
    C_Estoque->setText(textoCurto(l.estoque));
    // A zero branch is shown as an empty box, branch 3 as "3".
    C_Filial->setText(l.filial ? QString::number(l.filial) : QString());
}

// Serves the Alterar button and a double click on a row. The row is checked before the access
// right, so with nothing selected Verifica_Acesso is not called.
void TF_NCM_CodBarras::BitBtn1Click()
{
    const int i = DBGridConsultar->currentRow();
    if (i < 0 || i >= m_linhas.size() || !Verifica_Acesso(QStringLiteral("PRO_CONS"), true))
        return;
    // A product form that is already open is reused. A new one has no parent and nothing here
    // keeps its pointer, so it deletes itself when closed.
    TF_Produtos* produtos = detalhe::formularioAberto<TF_Produtos>();
    if (!produtos) {
        produtos = new TF_Produtos();
        produtos->setAttribute(Qt::WA_DeleteOnClose);
    }
    produtos->show();
    produtos->raise();
    // The product is loaded before editing starts, so that the edit applies to the chosen row and
    // not to what a reused form showed before.
    produtos->carregar(m_linhas[i].codigo);
    produtos->BtnEditarClick();
}

// Writes the file, asks for the address, then sends. An empty path or an empty address ends the
// export without a further message from here; in the second case the file has already been
// written.
void TF_NCM_CodBarras::exportar(bool csv)
{
    const bool comCsosn = Listagem_Usa_CSOSN();
    const int filial = sessao().iCodigoFilial;
    // Both formats are built from the same rows, tax regime and branch, so they differ in layout
    // and file name only.
    const QString caminho = Grava_Arquivo_Listagem(csv ? kArquivoCsvListagem : kArquivoTxtListagem,
        csv ? Linhas_CSV_Listagem(m_linhas, comCsosn, filial) : Linhas_TXT_Listagem(m_linhas, comCsosn, filial));
    if (caminho.isEmpty())
        return;
    const QString endereco = Pede_Email_Listagem(caminho, csv);
    if (endereco.isEmpty())
        return;
    if (!email::Envia_Email(endereco, Corpo_Email_Listagem(), kAssuntoListagem, caminho, {}, QStringLiteral("N"),
            QStringLiteral("S"))) {
        ExibeMsg(
            QStringLiteral("Não foi possível enviar arquivo para destinatário, talvez seja problema com a conta de "
                           "|email do destinatário, tente enviar para SUA conta para fazer um teste. Pode ainda ser "
                           "algum problema |na conta de email de envio cadastrada no config deste sistema (No menu "
                           "Ferramentas/Configurar Sistema/Guia Empresa)."),
            QStringLiteral("ENVIO DO E-MAIL"), MsgErro);
        return;
    }
    ExibeMsg(QStringLiteral("E-Mail enviado para \"") + endereco + QStringLiteral("\" com sucesso!!!"),
        QStringLiteral("ENVIO DO E-MAIL"), MsgAviso);
}

void TF_NCM_CodBarras::Button2Click()
{
    exportar(true);
}

void TF_NCM_CodBarras::Button3Click()
{
    exportar(false);
}

bool TF_NCM_CodBarras::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() != Qt::Key_Escape)
        return false;
    // Returning true reports the key as handled; other keys are reported as not handled.
    reject();
    return true;
}

} // namespace pellurix
