/*
 * Shows one invoice item beside the row that will enter the purchase and lets the user correct
 * quantity and unit price, from which the total is derived while typing. Leaving either amount
 * field checks it, and concluding checks all the amounts again before the dialog is accepted. The
 * name, NCM and unit stay locked until the user asks to change the register, which also changes
 * Operacao so that the caller can tell the two kinds of edit apart. Results stay in the public
 * fields for the caller to read after OK.
 */
#include "purchases/forms/TF_ImportXml_Edit.h"

#include "purchases/EdicaoItemImportado.h"
#include "shared/forms/TComboBox.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace pellurix::compras {

namespace {

const QString kTituloItem = QStringLiteral("CADASTRO DE ITEM");

} // namespace

TF_ImportXml_Edit::TF_ImportXml_Edit(QWidget* pai)
    : FormularioBase(QStringLiteral("F_ImportXml_Edit"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Editar dados do Item( F_ImportXml_Edit)"));
    auto* principal = new QVBoxLayout(this);
    const auto grupo = [&](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        principal->addWidget(g);
        return new QGridLayout(g);
    };
    // Each logical row takes two grid rows, the label above its field: linha 2 puts the label in
    // row 4 and the field in row 5. Fields are disabled unless the call says otherwise.
    const auto campo = [&](QGridLayout* grade, const QString& rotulo, const char* nome, int linha, int coluna,
                           bool habilitado = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEnabled(habilitado);
        grade->addWidget(new QLabel(rotulo, this), linha * 2, coluna);
        grade->addWidget(e, linha * 2 + 1, coluna);
        return e;
    };
    QGridLayout* nota = grupo(QStringLiteral("Informações da Nota Fiscal"));
    edtC_Cod_Forn = campo(nota, QStringLiteral("Fornecedor"), "edtC_Cod_Forn", 0, 0);
    edtC_NomeForn = campo(nota, QString(), "edtC_NomeForn", 0, 1);
    edtC_Chave_NF_e = campo(nota, QStringLiteral("Chave NF-e"), "edtC_Chave_NF_e", 0, 2);
    edtC_NumeroDoc = campo(nota, QStringLiteral("Número NF (Doc)"), "edtC_NumeroDoc", 1, 0);
    edtC_NumeroDoc->setToolTip(QStringLiteral("Digite o nr da NF (caso possua) ou Nr do Pedido de compra. Caso não "
                                              "possua ainda o Nr da NF pode deixar em branco "
                                              "pois vai ser gerado automáticamente o NÚMERO DA COMPRA."));
    edtC_NaturezaOp = campo(nota, QStringLiteral("Nat. Oper."), "edtC_NaturezaOp", 1, 1);

    QGridLayout* xml = grupo(QStringLiteral("Dados Originais importados do XML"));
    edtNomeProdutoNFE = campo(xml, QStringLiteral("Produto"), "edtNomeProdutoNFE", 0, 0);
    edtCBarraNFE = campo(xml, QStringLiteral("C. Barra"), "edtCBarraNFE", 0, 1);
    edtUndNFE = campo(xml, QStringLiteral("Und."), "edtUndNFE", 0, 2);
    edtItemNFE = campo(xml, QStringLiteral("Item"), "edtItemNFE", 1, 0);
    edtCodProNFE = campo(xml, QStringLiteral("C. Produto"), "edtCodProNFE", 1, 1);
    edtNCMNFE = campo(xml, QStringLiteral("NCM"), "edtNCMNFE", 1, 2);
    edtQtdNFE = campo(xml, QStringLiteral("Quantidade"), "edtQtdNFE", 2, 0);
    edtVrUnitNFE = campo(xml, QStringLiteral("X  Vr. Unitário"), "edtVrUnitNFE", 2, 1);
    edtVrTotNFE = campo(xml, QStringLiteral("=  Vr. Total"), "edtVrTotNFE", 2, 2);

    QGridLayout* item = grupo(QStringLiteral("Item da conciliação - Faça as alterações necessárias no item"));
    edtNomeProdutoConciliacao = campo(item, QStringLiteral("Produto"), "edtNomeProdutoConciliacao", 0, 0);
    edtNomeProdutoConciliacao->setMaxLength(44);
    edtCBarraConciliacao = campo(item, QStringLiteral("C. Barra"), "edtCBarraConciliacao", 0, 1);
    edtUndConciliacao = new TComboBox(this);
    edtUndConciliacao->setObjectName(QStringLiteral("edtUndConciliacao"));
    // The units are loaded here because the caller selects one with findText, which can only match
    // entries already in the list. The cast is needed since the member is declared as a plain
    // QComboBox.
    static_cast<TComboBox*>(edtUndConciliacao)->Carrega_Medidas();
    edtUndConciliacao->setEnabled(false);
    item->addWidget(new QLabel(QStringLiteral("Und."), this), 0, 2);
    item->addWidget(edtUndConciliacao, 1, 2);
    edtItemConciliacao = campo(item, QStringLiteral("Item"), "edtItemConciliacao", 1, 0);
    edtCOdProConciliacao = campo(item, QStringLiteral("C. Produto"), "edtCOdProConciliacao", 1, 1);
    edtNCMConciliacao = campo(item, QStringLiteral("NCM"), "edtNCMConciliacao", 1, 2);
    edtQtdConciliacao = campo(item, QStringLiteral("Quantidade"), "edtQtdConciliacao", 2, 0, true);
    edtVrUnitConciliacao = campo(item, QStringLiteral("X  Vr. Unitário"), "edtVrUnitConciliacao", 2, 1, true);
    edtVrTotConciliacao = campo(item, QStringLiteral("=  Vr. Total"), "edtVrTotConciliacao", 2, 2, true);
    // The total is derived from the other two amounts, so it can be neither typed in nor reached
    // with Tab, yet it stays enabled and is not greyed out.
    edtVrTotConciliacao->setReadOnly(true);
    edtVrTotConciliacao->setFocusPolicy(Qt::NoFocus);
    // Amounts: digits, the comma, the point (turned into the comma as it is typed).
    const auto* soValores = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), this);
    for (QLineEdit* e : { edtQtdConciliacao, edtVrUnitConciliacao, edtVrTotConciliacao }) {
        e->setMaxLength(15);
        e->setValidator(soValores);
        e->installEventFilter(this);
    }
    for (QLineEdit* e : { edtQtdConciliacao, edtVrUnitConciliacao })
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& texto) {
            // setText sends the cursor to the end, so its position is saved and put back; a point
            // typed in the middle of a number would otherwise throw the user to the end.
            // textEdited is not emitted by setText, so this does not call itself.
            if (texto.contains(QLatin1Char('.'))) {
                const int posicao = e->cursorPosition();
                e->setText(Virgula_Decimal(texto));
                e->setCursorPosition(posicao);
            }
            atualizaTotal();
        });

    auto* botoes = new QHBoxLayout;
    btnAlterarCadastro = new QPushButton(QStringLiteral("&Alterar Cadastro"), this);
    btnConcluir = new QPushButton(QStringLiteral("&Concluir F12"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar ESC"), this);
    for (QPushButton* b : { btnAlterarCadastro, btnConcluir, btnCancelar }) {
        // Enter must not press a button by accident while the amounts are being typed.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    principal->addLayout(botoes);
    connect(btnAlterarCadastro, &QPushButton::clicked, this, [this] { alterarCadastro(); });
    connect(btnConcluir, &QPushButton::clicked, this, [this] { concluir(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { cancelar(); });
}

// Esc is taken here so that it goes through the question in cancelar; QDialog's own handling would
// reject at once and lose the edit.
bool TF_ImportXml_Edit::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12) {
        concluir();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        cancelar();
        return true;
    }
    return false;
}

bool TF_ImportXml_Edit::eventFilter(QObject* objeto, QEvent* evento)
{
    // The amount fields' exit checks: a refused value keeps the focus in its field.
    if (evento->type() == QEvent::FocusOut) {
        // The focus is given back through a queued call because the change of focus is still under
        // way during FocusOut; set directly, it could be overtaken by the field that is receiving
        // it.
        if (objeto == edtQtdConciliacao && !saiQuantidade())
            QMetaObject::invokeMethod(edtQtdConciliacao, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        if (objeto == edtVrUnitConciliacao && !saiValorUnitario())
            QMetaObject::invokeMethod(edtVrUnitConciliacao, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    // Swallows the mouse wheel for the three amount fields this filter is installed on.
    if (evento->type() == QEvent::Wheel)
        return true;
    return FormularioBase::eventFilter(objeto, evento);
}

void TF_ImportXml_Edit::atualizaTotal()
{
    const QString total = Total_Item_Importado(edtQtdConciliacao->text(), edtVrUnitConciliacao->text());
    // A null result leaves the last total standing, so a half-typed amount does not wipe it. The
    // test is isNull and not isEmpty: an empty text that is not null is still shown.
    if (!total.isNull())
        edtVrTotConciliacao->setText(total);
}

// Returns whether the focus may leave the quantity. A shortened quantity is refused once even when
// valid, so that the user sees the new value selected; on the next exit nothing is left to cut and
// it passes.
bool TF_ImportXml_Edit::saiQuantidade()
{
    bool cortada = false;
    const QString quatro = Quantidade_Quatro_Casas(edtQtdConciliacao->text(), &cortada);
    if (cortada) {
        edtQtdConciliacao->setText(quatro);
        atualizaTotal();
        edtQtdConciliacao->selectAll();
        ExibeMsg(kMsgQuatroCasas, QStringLiteral("Validacao de Quantidade"), MsgInformacao, 16);
    }
    if (!Valor_Item_Importado_Valido(edtQtdConciliacao->text())) {
        ExibeMsg(kMsgQuantidadeInvalida, kTituloItem, MsgErro, 16);
        return false;
    }
    return !cortada;
}

bool TF_ImportXml_Edit::saiValorUnitario()
{
    bool cortado = false;
    // The text is written back on every exit, cut or not, unlike the quantity, which is replaced
    // only when shortened; the total is then worked out from what the field now shows.
    edtVrUnitConciliacao->setText(Valor_Unitario_Dez_Casas(edtVrUnitConciliacao->text(), &cortado));
    atualizaTotal();
    if (cortado) {
        edtVrUnitConciliacao->selectAll();
        ExibeMsg(kMsgDezCasas, QStringLiteral("Limite de casas decimais"), MsgInformacao, 16);
    }
    if (!Valor_Item_Importado_Valido(edtVrUnitConciliacao->text())) {
        ExibeMsg(kMsgValorUnitarioInvalido, kTituloItem, MsgErro, 16);
        return false;
    }
    return !cortado;
}

void TF_ImportXml_Edit::concluir()
{
    // F12 can be pressed while an amount field still has the focus, before its exit check has run,
    // so all three amounts are validated here too.
    const ErroItemImportado erro
        = Valida_Item_Importado(edtQtdConciliacao->text(), edtVrUnitConciliacao->text(), edtVrTotConciliacao->text());
    if (!erro.mensagem.isEmpty()) {
        ExibeMsg(erro.mensagem, kTituloItem, MsgErro, 16);
        // The validation names the offending field; a name other than these two sends the focus to
        // the total.
        QLineEdit* campo = erro.campo == QLatin1String("quantidade") ? edtQtdConciliacao
            : erro.campo == QLatin1String("valorUnitario")           ? edtVrUnitConciliacao
                                                                     : edtVrTotConciliacao;
        campo->setFocus();
        return;
    }
    accept();
}

void TF_ImportXml_Edit::cancelar()
{
    // Any answer but yes leaves the dialog open with the typed values intact.
    if (ExibeMsg(QStringLiteral("Deseja cancelar a edição do item: ") + edtNomeProdutoNFE->text(),
            QStringLiteral("Cancelar Edição"), MsgPergunta, 16)
        == RespSim)
        reject();
}

// Unlocks the fields that belong to the product register; the barcode and the product code stay
// locked. Nothing is saved here: the new Operacao only tells the caller to rewrite the register
// after OK.
void TF_ImportXml_Edit::alterarCadastro()
{
    for (QLineEdit* e : { edtNCMConciliacao, edtNomeProdutoConciliacao }) {
        e->setEnabled(true);
        e->setReadOnly(false);
    }
    edtUndConciliacao->setEnabled(true);
    Operacao = kOperacaoAlterarCadastro;
    edtNCMConciliacao->setFocus();
}

} // namespace pellurix::compras
