/*
 * Registers a product or service from a short form whose remaining fields start with defaults and
 * stay hidden until asked for. While the user moves between boxes, eventFilter turns loss of focus
 * into checks for a barcode entered in the wrong place. Saving copies all boxes into one
 * ProdutoExpresso, has it validated and then written; a refusal or an error leaves the form open.
 * After a successful save an open product search is pointed at the new code, and the form closes
 * as accepted.
 */
#include "registry/products/forms/TF_Produto_Expresso.h"

#include "registry/products/ConsultaProdutosSql.h"
#include "registry/products/ProdutoExpresso.h"
#include "registry/products/forms/TF_Cons_Produtos_PC.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/forms/TComboBox.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/texto/Texto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// Starting CFOPs for sales inside and outside the state, also put back by C_CFOPExit. They are
// written with a point here and shown with a comma.
const Decimal kCfopDentro = Decimal::fromString(u"5.102");
const Decimal kCfopFora = Decimal::fromString(u"6.102");

// Gives the form in which a CFOP is shown, 5.102 as "5,102", which numero can read back.
QString textoCfop(const Decimal& cfop)
{
    return cfop.toString(3).replace(QLatin1Char('.'), QLatin1Char(','));
}

Decimal numero(const QString& texto)
{
    QString limpo = texto.trimmed();
    // Points count as thousands separators and are dropped: "1.234,56" is parsed as "1234,56". A
    // decimal point would be lost as well, "5.102" turning into 5102, so callers must supply a
    // decimal comma. Text that cannot be read gives a default Decimal, not an error.
    limpo.remove(QLatin1Char('.'));
    return lerNumero(limpo).value_or(Decimal());
}

QLineEdit* campo(QWidget* pai, int tamanho, bool maiusculo)
{
    auto* edit = new QLineEdit(pai);
    edit->setMaxLength(tamanho);
    // textEdited reports only the user's edits, so the setText inside does not call the handler
    // again. Texts set by the program are not turned to upper case.
    if (maiusculo)
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
            if (texto != texto.toUpper()) {
                // setText moves the cursor to the end; without putting it back, typing in the
                // middle of a word would jump.
                const int cursor = edit->cursorPosition();
                edit->setText(texto.toUpper());
                edit->setCursorPosition(cursor);
            }
        });
    return edit;
}

// Shared by both CFOP boxes: %1 is the direction, %2 the leading digit and %3 the code for tax
// substitution. With "5" and "405" the last example reads "5,405".
const char* const kDicaCfop
    = "CFOP padrão - para vendas %1 do estado:\r\n\r\nExemplos:\r\n\r\n%2,102 para produto normal a ser revendido,\r\n"
      "%2,101 para produto que você fabricou a ser vendido,\r\n%2,%3 para produto com substituição tributária a ser "
      "revendido.\r\n\r\n(IMPORTANTE: Consulte seu contador)";

} // namespace

TF_Produto_Expresso::TF_Produto_Expresso(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Produto_Expresso"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("F_Produto_Expresso"));
    auto* layout = new QVBoxLayout(this);
    auto* banner = new QLabel(
        QStringLiteral("Cadastramento expresso de produto - Importante ser editado e complementado"), this);
    banner->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    layout->addWidget(banner);

    auto* rgTipo = new QGroupBox(QStringLiteral("O que você deseja cadastrar ?"), this);
    auto* tipos = new QHBoxLayout(rgTipo);
    rbProduto = new QRadioButton(QStringLiteral("Produto"), rgTipo);
    rbServico = new QRadioButton(QStringLiteral("Serviço"), rgTipo);
    rbProduto->setChecked(true);
    tipos->addWidget(rbProduto);
    tipos->addWidget(rbServico);
    tipos->addStretch();
    layout->addWidget(rgTipo);

    auto* principais = new QFormLayout;
    C_Nome = campo(this, 60, true);
    C_CodBarra = campo(this, 14, true);
    // Holds the sale price despite its name: the row is labelled so, and produto() copies it to
    // precoVenda.
    C_Custo = campo(this, 15, false);
    C_Custo->setAlignment(Qt::AlignRight);
    principais->addRow(QStringLiteral("Nome:"), C_Nome);
    principais->addRow(QStringLiteral("Cód. de Barras:"), C_CodBarra);
    principais->addRow(QStringLiteral("Preço de Venda:"), C_Custo);
    layout->addLayout(principais);

    btnMaisCampos = new QPushButton(QStringLiteral("Mostrar mais campos"), this);
    layout->addWidget(btnMaisCampos, 0, Qt::AlignLeft);

    gbMaisCampos = new QGroupBox(this);
    auto* mais = new QFormLayout(gbMaisCampos);
    C_Cod = campo(gbMaisCampos, 12, true);
    C_Unidade = new TComboBox(gbMaisCampos);
    C_Unidade->setMinimumWidth(250);
    C_CodigoMercosul = new QLineEdit(gbMaisCampos);
    C_CodigoMercosul->setInputMask(QStringLiteral("99999999"));
    C_CodigoMercosul->setToolTip(QStringLiteral("Nomenclatura Comum Do Mercosul (NCM) referente este produto"));
    C_CFOP_Para_Dentro = campo(gbMaisCampos, 10, false);
    C_CFOP_Para_Fora = campo(gbMaisCampos, 10, false);
    // Builds a CFOP box with its search button. The captures by reference serve only during
    // construction; the click handler runs later and therefore copies the edit pointer.
    const auto linhaCfop = [&](QLineEdit* edit, const QString& dica) {
        auto* linha = new QHBoxLayout;
        auto* botao = new QToolButton(gbMaisCampos);
        botao->setText(QStringLiteral("..."));
        botao->setToolTip(dica);
        edit->setToolTip(dica);
        linha->addWidget(edit);
        linha->addWidget(botao);
        connect(botao, &QToolButton::clicked, this, [this, edit] {
            // One name for both the requested field and the key of the answer, so the two cannot
            // differ.
            const QString campo = QStringLiteral("TabNat_OperConsCODIGO_NATUREZA");
            const RespostaConsulta r
                = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NatOper"), {}, { campo } });
            // A cancelled search leaves the box alone. The point is swapped for a comma first
            // because numero drops points: "6.102" would otherwise be read as 6102.
            if (r.resultado != ResultadoCancelar)
                edit->setText(
                    textoCfop(numero(r.campos.value(campo).toString().replace(QLatin1Char('.'), QLatin1Char(',')))));
        });
        return linha;
    };
    CB_CST_PARA_DENTRO = new TComboBox(gbMaisCampos);
    CB_CSOSN_PARA_DENTRO = new TComboBox(gbMaisCampos);
    mais->addRow(QStringLiteral("Código:"), C_Cod);
    mais->addRow(QStringLiteral("Unidade:"), C_Unidade);
    mais->addRow(QStringLiteral("NCM:"), C_CodigoMercosul);
    mais->addRow(QStringLiteral("CFOP para seu estado:"),
        linhaCfop(C_CFOP_Para_Dentro,
            QString::fromUtf8(kDicaCfop).arg(QStringLiteral("DENTRO"), QStringLiteral("5"), QStringLiteral("405"))));
    mais->addRow(QStringLiteral("CFOP para outros estados:"),
        linhaCfop(C_CFOP_Para_Fora,
            QString::fromUtf8(kDicaCfop).arg(QStringLiteral("FORA"), QStringLiteral("6"), QStringLiteral("404"))));
    mais->addRow(QStringLiteral("CST (Código de Situação Tributária) :"), CB_CST_PARA_DENTRO);
    mais->addRow(QStringLiteral("CSOSN (Código de Situação da Operação no Simples Nacional):"), CB_CSOSN_PARA_DENTRO);
    layout->addWidget(gbMaisCampos);
    gbMaisCampos->hide();

    auto* botoes = new QHBoxLayout;
    auto* gravar = new QPushButton(QStringLiteral("&Gravar-F12"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cance&lar-F7"), this);
    botoes->addStretch();
    botoes->addWidget(gravar);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);

    connect(gravar, &QPushButton::clicked, this, &TF_Produto_Expresso::BtnGravarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnMaisCampos, &QPushButton::clicked, this, &TF_Produto_Expresso::btnMaisCamposClick);
    // Uses clicked and not toggled, so the question comes only from a user's click and not also
    // from the button being switched off. Clicking the choice already active asks again.
    connect(rbProduto, &QRadioButton::clicked, this, [this] { rgTipoClick(false); });
    connect(rbServico, &QRadioButton::clicked, this, [this] { rgTipoClick(true); });
    // These five boxes are checked on leaving. C_CodBarra is not among them, since a barcode
    // belongs there.
    for (QLineEdit* e : { C_Custo, C_CFOP_Para_Dentro, C_CFOP_Para_Fora, C_Nome, C_Cod })
        e->installEventFilter(this);

    // Opening: a new code, the units, the tax lists, the defaults and the NCM last used by the branch.
    C_Cod->setText(Proximo_Codigo_Produto());
    // The lists must be loaded before the defaults are chosen, as escolher finds nothing in an
    // empty list.
    C_Unidade->Carrega_Medidas_Nome();
    CB_CSOSN_PARA_DENTRO->Carrega_CSOSN();
    CB_CST_PARA_DENTRO->Carrega_CST();
    escolher(C_Unidade, QStringLiteral("UN"));
    escolher(CB_CSOSN_PARA_DENTRO, QStringLiteral("102"));
    escolher(CB_CST_PARA_DENTRO, QStringLiteral("000"));
    C_CFOP_Para_Dentro->setText(textoCfop(kCfopDentro));
    C_CFOP_Para_Fora->setText(textoCfop(kCfopFora));
    C_CodigoMercosul->setText(Busca_Ultimo_NCM(sessao().iCodigoFilial));
    // One tax list is shown, according to the branch's regime. The hidden one keeps its default
    // and still goes into produto().
    const bool simples = Filial_Simples_Nacional();
    mais->setRowVisible(CB_CSOSN_PARA_DENTRO, simples);
    mais->setRowVisible(CB_CST_PARA_DENTRO, !simples);
}

// Selects the first item that contains the text, with case respected. If none does, the current
// selection stays and the caller is not told.
void TF_Produto_Expresso::escolher(TComboBox* lista, const QString& contendo)
{
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->itemText(i).contains(contendo)) {
            lista->setCurrentIndex(i);
            return;
        }
    }
}

// Takes a snapshot of the boxes, hidden ones included. Name, barcode and code go in untrimmed;
// unreadable numbers arrive as a default Decimal through numero.
ProdutoExpresso TF_Produto_Expresso::produto() const
{
    ProdutoExpresso p;
    p.servico = rbServico->isChecked();
    p.nome = C_Nome->text();
    p.codigoBarra = C_CodBarra->text();
    p.precoVenda = numero(C_Custo->text());
    p.codigo = C_Cod->text();
    p.unidade = C_Unidade->currentText();
    p.ncm = C_CodigoMercosul->text().trimmed();
    p.cfopDentro = numero(C_CFOP_Para_Dentro->text());
    p.cfopFora = numero(C_CFOP_Para_Fora->text());
    p.cst = CB_CST_PARA_DENTRO->currentText();
    p.csosn = CB_CSOSN_PARA_DENTRO->currentText();
    return p;
}

void TF_Produto_Expresso::btnMaisCamposClick()
{
    gbMaisCampos->setVisible(!gbMaisCampos->isVisible());
    // Lets the window grow or shrink with the group just shown or hidden.
    adjustSize();
}

// Offers the default taxes for the new type. Any answer but yes keeps the tax fields as they are,
// while the chosen type itself stands either way.
void TF_Produto_Expresso::rgTipoClick(bool servico)
{
    if (ExibeMsg(Pergunta_Tributacao_Expresso(servico, Filial_Simples_Nacional()), kTituloExpresso, MsgPergunta)
        != RespSim)
        return;
    const TributacaoExpresso t = Tributacao_Padrao_Expresso(servico);
    // Both lists are set whatever the regime, so the hidden one also matches the type.
    escolher(CB_CST_PARA_DENTRO, t.cst);
    escolher(CB_CSOSN_PARA_DENTRO, t.csosn);
    C_CFOP_Para_Dentro->setText(textoCfop(t.cfopDentro));
    C_CFOP_Para_Fora->setText(textoCfop(t.cfopFora));
}

void TF_Produto_Expresso::C_CustoExit()
{
    // An empty result means no barcode was recognised and the price stays.
    const QString codigo = Texto_Codigo_Barras_No_Campo(C_Custo->text());
    if (codigo.isEmpty())
        return;
    ExibeMsg(QStringLiteral("Você informou") + codigo
            + QStringLiteral("no campo Preço de Venda.|Por favor, informe "
                             "novamente."),
        QStringLiteral("Valor Inválido"), MsgInformacao);
    // The box is emptied and focused again, so the code does not remain there as a price.
    C_Custo->clear();
    C_Custo->setFocus();
}

void TF_Produto_Expresso::C_CFOPExit(QLineEdit* campo)
{
    const QString codigo = Texto_Codigo_Barras_No_Campo(campo->text());
    if (codigo.isEmpty())
        return;
    ExibeMsg(QStringLiteral("Você informou") + codigo + QStringLiteral("no campo CFOP.|Por favor, informe novamente."),
        QStringLiteral("Valor Inválido"), MsgInformacao);
    // Each box gets its own default back, 5,102 or 6,102, and it is selected so that typing
    // replaces it.
    campo->setText(textoCfop(campo == C_CFOP_Para_Dentro ? kCfopDentro : kCfopFora));
    campo->setFocus();
    campo->selectAll();
}

void TF_Produto_Expresso::C_NomeExit()
{
    const int inicio = C_Nome->text().indexOf(QStringLiteral("789"));
    // Looks at 13 characters from the first "789" and warns only if all are digits. "CAFE
    // 7891234567895" starts at 5 and has 13 digits, so it warns; "OLEO 789 ML" yields 3 and
    // passes. The name is left unchanged.
    if (inicio < 0 || Somente_Digitos(C_Nome->text().mid(inicio, 13)).size() <= 12)
        return;
    ExibeMsg(QStringLiteral("Você informou um Código de Barras no Nome do Produto.|Por favor, verifique."),
        QStringLiteral("Erro Código de Barras"), MsgInformacao);
    C_Nome->setFocus();
}

void TF_Produto_Expresso::C_CodExit()
{
    const int inicio = C_Cod->text().indexOf(QStringLiteral("789"));
    // Works on 12 characters, the most the code box accepts, and all must be digits. A code
    // therefore counts as a barcode only when "789" opens it and it fills the box.
    if (inicio < 0 || Somente_Digitos(C_Cod->text().mid(inicio, 12)).size() <= 11)
        return;
    if (ExibeMsg(QStringLiteral("É possível que você tenha informado um Código de Barras no Código do Produto.|Deseja "
                                "manter esse código?"),
            QStringLiteral("Erro Código de Barras"), MsgPergunta)
        == RespSim)
        return;
    // Asked only after the user declined to keep the code. Whether or not a new one is generated,
    // the focus returns to the box with its text selected.
    if (ExibeMsg(QStringLiteral("Deseja gerar um novo código de produto?"), kTituloExpressoInvertido, MsgPergunta)
        == RespSim)
        novoCodigo();
    C_Cod->setFocus();
    C_Cod->selectAll();
}

void TF_Produto_Expresso::novoCodigo()
{
    C_Cod->setText(Proximo_Codigo_Produto());
}

// Validates, writes and announces in that order, each step running only if the one before
// succeeded.
void TF_Produto_Expresso::BtnGravarClick()
{
    const ProdutoExpresso p = produto();
    if (const auto recusa = Valida_Produto_Expresso(p)) {
        // The one refusal that offers a way out: yes puts a fresh code in the box, no selects the
        // present one for editing. Both end without saving, since p still holds the old code; the
        // user has to save again.
        if (recusa->recusa == RecusaExpresso::CodigoExistente) {
            if (ExibeMsg(recusa->aviso.texto, recusa->aviso.titulo, MsgPergunta) == RespSim) {
                novoCodigo();
            } else {
                C_Cod->setFocus();
                C_Cod->selectAll();
            }
        } else {
            ExibeMsg(recusa->aviso.texto, recusa->aviso.titulo, MsgInformacao);
        }
        return;
    }
    // The result is an error text, and an empty one means the product was written.
    const QString erro = Grava_Produto_Expresso(p);
    if (!erro.isEmpty()) {
        ExibeMsg(erro, kTituloErroExpresso, MsgErro);
        return;
    }
    ExibeMsg(Mensagem_Produto_Expresso_Gravado(p.nome.trimmed().toUpper()), kTituloExpresso, MsgInformacao);
    // Done after the write so that the search can find the new product.
    atualizarConsultaDeProdutos(p.codigo.trimmed());
    accept();
}

// Updates the first product search window found and stops there; with none open nothing happens.
// The search option and the text are set before the filter runs, so that it works by the new code.
void TF_Produto_Expresso::atualizarConsultaDeProdutos(const QString& codigo)
{
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (auto* consulta = qobject_cast<TF_Cons_Produtos_PC*>(janela)) {
            consulta->definirOpcao(OpcaoConsultaProduto::Codigo);
            consulta->Edit_Consultar_Grid->setText(codigo);
            consulta->Filtra_Produtos(true);
            return;
        }
    }
}

bool TF_Produto_Expresso::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        BtnGravarClick();
        return true;
    case Qt::Key_F7:
    // F7 is the key shown on the cancel button; Esc does the same.
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

bool TF_Produto_Expresso::eventFilter(QObject* alvo, QEvent* evento)
{
    // Runs the check that belongs to the box being left; the two CFOP boxes share one, which
    // receives the box concerned.
    if (evento->type() == QEvent::FocusOut) {
        if (alvo == C_Custo)
            C_CustoExit();
        else if (alvo == C_CFOP_Para_Dentro || alvo == C_CFOP_Para_Fora)
            C_CFOPExit(static_cast<QLineEdit*>(alvo));
        else if (alvo == C_Nome)
            C_NomeExit();
        else if (alvo == C_Cod)
            C_CodExit();
    }
    // The event is still passed on after a check. Swallowing it would keep the edit from handling
    // its own loss of focus.
    return FormularioBase::eventFilter(alvo, evento);
}

} // namespace pellurix
