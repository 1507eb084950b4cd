/*
 * Builds the picture, maximum discount and unit controls of the product form and answers the
 * events they raise. The creation methods add their groups to the page's form layout and record
 * named controls in the form's lookup tables, where the event filter later finds the FCP field.
 * The unit list is refilled whenever the form goes between browsing, a new product and a change,
 * and m_unidadesAtivas remembers which filling it holds. Each refill empties C_Unidade, loads it
 * through preencherMedidas and then selects a unit, in that order.
 */
#include "registry/products/CopiaImagemProduto.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

// The product picture and the maximum discount (both hidden on the form), the FCP notice and the unit
// list with its table of codes.
namespace pellurix {

namespace {
constexpr int kLarguraUnidade = 136;
constexpr int kLarguraUnidadeAberta = 385; // the list shows the units' names while open
const QSize kTamanhoImagem(160, 120);
} // namespace

// The page must already have a QFormLayout, since its layout is cast without a check.
void TF_Produtos::criarIlustracao(QWidget* pagina)
{
    grupoIlustracao = new QGroupBox(QStringLiteral(" Ilustração do produto "), pagina);
    grupoIlustracao->setObjectName(QStringLiteral("GroupBox_Ilustracao"));
    auto* linha = new QHBoxLayout(grupoIlustracao);
    ImagemProduto = new QLabel(grupoIlustracao);
    ImagemProduto->setObjectName(QStringLiteral("ImagemProduto"));
    ImagemProduto->setFixedSize(kTamanhoImagem);
    ImagemProduto->setAlignment(Qt::AlignCenter);
    ImagemProduto->setFrameShape(QFrame::StyledPanel);
    linha->addWidget(ImagemProduto);
    auto* botoes = new QVBoxLayout;
    const struct {
        const char* nome;
        const char* legenda;
        void (TF_Produtos::*acao)();
    } acoes[] = { { "Btn_BuscaImagemProduto", " Buscar   imagem ", &TF_Produtos::Btn_BuscaImagemProdutoClick },
        { "BtnLimparImagem", " Limpar   imagem ", &TF_Produtos::BtnLimparImagemClick } };
    for (const auto& a : acoes) {
        auto* botao = new QToolButton(grupoIlustracao);
        botao->setObjectName(QString::fromLatin1(a.nome));
        botao->setText(QString::fromUtf8(a.legenda));
        connect(botao, &QToolButton::clicked, this, a.acao);
        botoes->addWidget(botao);
        // The button is recorded under its object name, so that other methods can reach it through
        // m_botoes.
        m_botoes.insert(botao->objectName(), botao);
    }
    botoes->addStretch();
    linha->addLayout(botoes);
    linha->addStretch();
    static_cast<QFormLayout*>(pagina->layout())->addRow(grupoIlustracao);
    grupoIlustracao->hide();
}

// The name goes to the tooltip and the file serves for painting only, so the two may differ. A
// file that cannot be read as a picture gives a null pixmap, and the label is emptied while the
// name stays. The proportions are kept: 640 x 320 is shown as 160 x 80.
void TF_Produtos::mostrarImagem(const QString& nome, const QString& arquivo)
{
    ImagemProduto->setToolTip(nome);
    const QPixmap figura(arquivo);
    if (figura.isNull())
        ImagemProduto->clear();
    else
        ImagemProduto->setPixmap(figura.scaled(kTamanhoImagem, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TF_Produtos::Btn_BuscaImagemProdutoClick()
{
    // The folder is created first because the file dialog starts in it.
    QDir().mkpath(Pasta_Imagem_Produto());
    const QString arquivo = escolherImagem
        ? escolherImagem()
        : QFileDialog::getOpenFileName(this, QStringLiteral("Selecionar arquivo ilustração do produto"),
            Pasta_Imagem_Produto(), QStringLiteral("Imagens (*.bmp *.jpg *.jpeg *.png *.gif);;Todos (*)"));
    if (arquivo.isEmpty())
        return;
    // The name returned by the copy is what the form keeps, while the picture is painted from the
    // file that was chosen.
    mostrarImagem(Copia_Imagem_Produto(arquivo), arquivo);
}

void TF_Produtos::BtnLimparImagemClick()
{
    // An empty file name loads as a null pixmap, so name and picture are cleared together.
    mostrarImagem({}, {});
}

void TF_Produtos::criarDescontoMaximo(QWidget* pagina)
{
    GroupBox1 = new QGroupBox(QStringLiteral(" Desconto Máximo "), pagina);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* linha = new QHBoxLayout(GroupBox1);
    auto* desconto = new QLineEdit(QStringLiteral("0,00"), GroupBox1);
    desconto->setObjectName(QStringLiteral("C_DescontoMaximo"));
    desconto->setMaximumWidth(120);
    m_controles.insert(desconto->objectName(), desconto);
    linha->addWidget(desconto);
    linha->addWidget(new QLabel(QStringLiteral("%"), GroupBox1));
    linha->addStretch();
    static_cast<QFormLayout*>(pagina->layout())->addRow(GroupBox1);
    // Any click on the group or on what it holds.
    GroupBox1->installEventFilter(this);
    // findChildren sees only what exists by now, so the field and the label must be added to the
    // group before this loop.
    for (QWidget* filho : GroupBox1->findChildren<QWidget*>())
        filho->installEventFilter(this);
    GroupBox1->hide();
}

void TF_Produtos::GroupBox1Click()
{
    ExibeMsg(QStringLiteral("Recurso em Desenvolvimento.|Será disponibilizado em breve."),
        QStringLiteral("Em Desenvolvimento"), MsgInformacao);
}

void TF_Produtos::C_Aliq_FCPEnter()
{
    // An empty mode means browsing, when entering the field explains nothing.
    if (m_modo.isEmpty())
        return;
    ExibeMsg(QStringLiteral("Alíquota FCP específica para o produto. Caso não possua alíquota FCP específica, deixar "
                            "\"0,00\", pois o sistema irá utilizar a alíquota FCP referente ao estado (UF)"),
        QStringLiteral("Alíquota FCP"), MsgInformacao);
}

// Serves the discount group with its children and the FCP field. The press is consumed, but the
// focus event goes on to the base class, since the field must still receive its focus.
bool TF_Produtos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress && GroupBox1
        && (objeto == GroupBox1 || GroupBox1->isAncestorOf(qobject_cast<QWidget*>(objeto)))) {
        // Taken here, so that a click on a disabled field does not reach the group a second time.
        GroupBox1Click();
        return true;
    }
    // If the field is not in m_controles the lookup gives a null pointer, which matches no object.
    if (evento->type() == QEvent::FocusIn && objeto == m_controles.value(QStringLiteral("C_Aliq_FCP"))) {
        // Focus given back when a box or a list closes is no entering of the field.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            C_Aliq_FCPEnter();
    }
    return FormularioBase::eventFilter(objeto, evento);
}

QComboBox* TF_Produtos::criarUnidade(QWidget* pagina)
{
    C_Unidade = lista("C_Unidade", QStringLiteral("Unidade"), pagina, {});
    C_Unidade->setFixedWidth(kLarguraUnidade);
    C_Unidade->view()->setMinimumWidth(kLarguraUnidadeAberta);
    return C_Unidade;
}

// Appends each item together with its trimmed code, so that position i in the list and in
// m_tabelaUnidades mean the same unit. The table is cleared here but the list is not, so items
// left in the list would put the two out of step.
void TF_Produtos::preencherMedidas(bool somenteAtivas)
{
    QSqlQuery q = Executa_Select(somenteAtivas
            ? QStringLiteral("SELECT MEDIDA, NOME FROM MEDIDAS WHERE ATIVO = 'S' ORDER BY MEDIDA")
            : QStringLiteral("SELECT MEDIDA, NOME FROM MEDIDAS ORDER BY MEDIDA"));
    m_tabelaUnidades.clear();
    while (q.next()) {
        const QString medida = q.value(0).toString();
        // The code takes up the first six characters of the item, which is what lets the code be
        // cut back out of the displayed text with left(6).
        C_Unidade->addItem(Completa_Espacos_Direita(medida, 6) + QStringLiteral(" - ") + q.value(1).toString());
        m_tabelaUnidades << medida.trimmed();
    }
    C_Unidade->setCurrentIndex(-1); // the caller chooses
    m_unidadesAtivas = somenteAtivas;
}

void TF_Produtos::PreencheComboMedida()
{
    preencherMedidas(true);
}

void TF_Produtos::PreencheComboMedidaTodas()
{
    preencherMedidas(false);
}

// Accepts a bare code or the whole text of an item, because only the first six characters count:
// "KG" and "KG     - QUILO" both look for "KG". A code missing from the table gives -1, which
// leaves nothing selected.
void TF_Produtos::escolherUnidade(const QString& unidade)
{
    C_Unidade->setCurrentIndex(static_cast<int>(m_tabelaUnidades.indexOf(unidade.left(6).trimmed())));
}

void TF_Produtos::unidadesParaNovo()
{
    C_Unidade->clear();
    PreencheComboMedida();
    // A new product starts with the first active unit, or with none when the list is empty.
    C_Unidade->setCurrentIndex(C_Unidade->count() > 0 ? 0 : -1);
}

void TF_Produtos::unidadesParaEditar(bool manterInativa)
{
    // The text is read before the list is cleared, since clearing loses the selection.
    const QString atual = C_Unidade->currentText();
    const QString codigo = atual.left(6).trimmed();
    // Only a stored "N" counts as inactive. An empty selection skips the query, and a code with no
    // row is searched for in the active list like an active one.
    const bool inativa = !codigo.isEmpty()
        && Consulta_Valor_SQL(QStringLiteral("SELECT ATIVO FROM MEDIDAS WHERE MEDIDA = ?"), { codigo }).toString()
            == QLatin1String("N");
    C_Unidade->clear();
    PreencheComboMedida();
    if (!inativa) {
        escolherUnidade(codigo);
    } else if (manterInativa) {
        // A product of a unit no longer offered keeps it while it is changed; a clone must choose another.
        C_Unidade->addItem(atual);
        C_Unidade->setCurrentIndex(C_Unidade->count() - 1);
    }
}

void TF_Produtos::unidadesParaConsulta()
{
    // A list that already holds all units needs no refill and keeps its selection.
    if (!m_unidadesAtivas)
        return;
    const QString atual = C_Unidade->currentText();
    C_Unidade->clear();
    PreencheComboMedidaTodas();
    // The saved text is found again by its code, as its position may have moved now that inactive
    // units are listed too.
    escolherUnidade(atual);
}

} // namespace pellurix
