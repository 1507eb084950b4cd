/*
 * Adjusts one product's stock in one branch from a small dialog, with optional changes to its
 * price and registration data. The constructor reads the product for the logged branch, and
 * leFilial reads stock and price again for the branch in the combo. The combo stays locked until
 * HabilitarFilial opens it for one choice, which FilialEscolhida accepts or puts back. BtnOkClick
 * packs the fields with pedido, then checks, asks, tests the user's rights and saves, in that
 * order. Abre_Ajuste_Rapido hands m_resultado to the caller when m_retorno is "OK".
 */
#include "stock/forms/TF_AjusEstQuick.h"

#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/forms/Controles.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"
#include "stock/Transferencia.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

using namespace estoque;

namespace {

QLineEdit* campo(const char* nome, QWidget* pai, int maximo = 0, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // A maximum of 0 leaves QLineEdit's own limit in place.
    if (maximo > 0)
        e->setMaxLength(maximo);
    e->setReadOnly(somenteLeitura);
    return e;
}

// The exception texts the database objects raise name the field between "|".
QString mensagemDoErro(const QString& texto)
{
    // Takes the piece between the first and second "|": "ERRO_BANCO_VALOR_INVALIDO|PRECO|" gives
    // "PRECO". The codes are looked for anywhere in the text, and a text with neither code is
    // shown as it came, plus the notice about the transaction.
    const QString campo = texto.section(QLatin1Char('|'), 1, 1);
    if (texto.contains(QStringLiteral("ERRO_BANCO_CODIGO_BARRAS")))
        return QStringLiteral("Você informou um código de barras no campo ") + campo
            + QStringLiteral(". Por favor, informe novamente.||A Transação será cancelada.");
    if (texto.contains(QStringLiteral("ERRO_BANCO_VALOR_INVALIDO")))
        return QStringLiteral("Valor inválido para o campo ") + campo
            + QStringLiteral(". Por favor, informe novamente.||A Transação será cancelada.");
    return texto + QStringLiteral("|A Transação será cancelada.");
}

} // namespace

TF_AjusEstQuick::TF_AjusEstQuick(const QString& codigoProduto, QWidget* pai)
    : FormularioBase(QStringLiteral("F_AjusEstQuick"), QStringLiteral("CADASTRO"), pai)
    , m_codigo(codigoProduto.trimmed())
{
    setWindowTitle(QStringLiteral("Quick Ajuste de Estoque"));
    auto* grade = new QGridLayout(this);
    LNome = new QLabel(this);
    LNome->setObjectName(QStringLiteral("LNome"));
    LCodigo = new QLabel(m_codigo, this);
    LCodigo->setObjectName(QStringLiteral("LCodigo"));
    LFilialLogada = new QLabel(this);
    LFilialLogada->setObjectName(QStringLiteral("LFilialLogada"));
    C_Filial = new QComboBox(this);
    C_Filial->setObjectName(QStringLiteral("C_Filial"));
    Preenche_Combo_Filiais(sessao().iCodigoFilial, C_Filial, false);
    C_Filial->setEnabled(false);
    // Remembers the last accepted branch, so that a refused choice can be undone.
    m_indiceFilial = C_Filial->currentIndex();
    auto* habilitar = new QPushButton(QStringLiteral("<--Habilitar"), this);
    habilitar->setToolTip(
        QStringLiteral("Clique aqui para habilitar o campo a esquerda, assim você poderá alterá-lo."));
    C_Tipo = new QComboBox(this);
    C_Tipo->setObjectName(QStringLiteral("C_Tipo"));
    C_Tipo->addItems({ QStringLiteral("ENTRADA"), QStringLiteral("SAIDA") });
    C_EstoqueAnterior = campo("C_EstoqueAnterior", this, 0, true);
    C_Quantidade = campo("C_Quantidade", this);
    C_EstoqueAtualizado = campo("C_EstoqueAtualizado", this, 0, true);
    C_Preco = campo("C_Preco", this);
    C_NCM = campo("C_NCM", this, 10);
    C_NCM->setToolTip(QStringLiteral("Nomenclatura Comum Do Mercosul (NCM) referente este produto"));
    auto* consultaNCM = new QPushButton(QStringLiteral("..."), this);
    C_Nome = campo("C_Nome", this, 120);
    C_CodigoBarras = campo("C_CodigoBarras", this, 14);
    int linha = 0;
    grade->addWidget(LNome, linha++, 0, 1, 4);
    grade->addWidget(new QLabel(QStringLiteral("Código:"), this), linha, 0);
    grade->addWidget(LCodigo, linha, 1);
    grade->addWidget(new QLabel(QStringLiteral("Filial Logada:"), this), linha, 2);
    grade->addWidget(LFilialLogada, linha++, 3);
    grade->addWidget(new QLabel(QStringLiteral("Filial do Estoque e Preço"), this), linha, 0);
    grade->addWidget(C_Filial, linha, 1, 1, 2);
    grade->addWidget(habilitar, linha++, 3);
    grade->addWidget(new QLabel(QStringLiteral("Tipo de Ajuste"), this), linha, 0);
    grade->addWidget(C_Tipo, linha++, 1);
    grade->addWidget(new QLabel(QStringLiteral("Estoque Anterior"), this), linha, 0);
    grade->addWidget(C_EstoqueAnterior, linha++, 1);
    grade->addWidget(new QLabel(QStringLiteral("Quantidade:"), this), linha, 0);
    grade->addWidget(C_Quantidade, linha++, 1);
    grade->addWidget(new QLabel(QStringLiteral("Estoque Atualizado:"), this), linha, 0);
    grade->addWidget(C_EstoqueAtualizado, linha++, 1);
    grade->addWidget(new QLabel(QStringLiteral("Opcionalmente, altere o preço 1 do produto"), this), linha, 0);
    grade->addWidget(C_Preco, linha++, 1);
    grade->addWidget(new QLabel(QStringLiteral("NCM"), this), linha, 0);
    grade->addWidget(C_NCM, linha, 1);
    grade->addWidget(consultaNCM, linha++, 2);
    grade->addWidget(new QLabel(QStringLiteral("Opcionalmente, altere a descriçao do produto"), this), linha, 0);
    grade->addWidget(C_Nome, linha++, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Código de Barras"), this), linha, 0);
    grade->addWidget(C_CodigoBarras, linha++, 1);
    auto* ok = new QPushButton(QStringLiteral("OK Enter"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    grade->addWidget(ok, linha, 2);
    grade->addWidget(cancelar, linha, 3);
    connect(ok, &QPushButton::clicked, this, &TF_AjusEstQuick::BtnOkClick);
    connect(cancelar, &QPushButton::clicked, this, &TF_AjusEstQuick::BtnCancelarClick);
    connect(habilitar, &QPushButton::clicked, this, &TF_AjusEstQuick::HabilitarFilial);
    // activated comes from the user's choice and not from setCurrentIndex, so putting the old
    // branch back does not call FilialEscolhida again.
    connect(C_Filial, &QComboBox::activated, this, &TF_AjusEstQuick::FilialEscolhida);
    connect(C_Quantidade, &QLineEdit::textEdited, this, &TF_AjusEstQuick::RecalculaEstoque);
    for (QLineEdit* e : { C_NCM, C_Nome, C_CodigoBarras })
        Maiusculas_Ao_Digitar(e);
    // Shows the length notice once per window, at the first edit that leaves more than 60
    // characters. Products whose m_cfopDentro is "5,933" do not get it. The constructor's own
    // setText does not trigger it, because textEdited reports the user's typing alone.
    connect(C_Nome, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (m_avisoNome && texto.size() > 60 && m_cfopDentro.trimmed() != QLatin1String("5,933")) {
            // Cleared before the message opens, so later edits of the name stay quiet.
            m_avisoNome = false;
            ExibeMsg(QStringLiteral("Você está informando mais que 60 caracteres para o nome do produto.||A SEFAZ e o "
                                    "sistema aceitam até 120 caracteres, mas é recomendável|manter no máximo 60 para "
                                    "melhor visualização em telas e relatórios."),
                QStringLiteral("Nome do Produto/Serviço"), MsgInformacao);
        }
    });
    connect(consultaNCM, &QPushButton::clicked, this, [this] {
        // The same key names the field asked of the look-up and the one read from its answer.
        const QString chave = QStringLiteral("TabNCM_CodigosCOD_NCM");
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NCM"), {}, { chave } });
        if (r.resultado == ResultadoOK)
            C_NCM->setText(r.campos.value(chave).toString().trimmed());
        // The focus returns to the field whether or not a code was chosen.
        C_NCM->setFocus();
    });
    // Runs when either field is left or Enter is pressed in it. The pointer is captured by value
    // because the loop variable is gone by the time the signal arrives.
    for (QLineEdit* valor : { C_Quantidade, C_Preco })
        connect(valor, &QLineEdit::editingFinished, this, [valor] {
            // A barcode read into an amount field is no amount.
            if (Valor_Texto_Para_Float(valor->text()).parteInteira() > 99999999999LL)
                valor->setText(QStringLiteral("0"));
        });
    // Name, NCM, barcode and m_cfopDentro come from this reading for the logged branch; stock and
    // price are left to leFilial, which goes by the combo.
    const ProdutoAjusteRapido p = Le_Produto_Ajuste_Rapido(m_codigo, sessao().iCodigoFilial);
    LNome->setText(p.nome);
    C_Nome->setText(p.nome);
    C_NCM->setText(p.ncm.trimmed());
    C_CodigoBarras->setText(p.codigoBarras.trimmed());
    m_cfopDentro = p.cfopDentro;
    leFilial();
    LFilialLogada->clear();
}

// The branch is the number in the first three characters of the combo's text, so "007" at the
// start gives 7. Text that does not start with a number, or an empty combo, gives 0.
int TF_AjusEstQuick::filialEscolhida() const
{
    return C_Filial->currentText().left(3).trimmed().toInt();
}

// Overwrites the price field as well, so a price typed before changing the branch is replaced by
// the new branch's price.
void TF_AjusEstQuick::leFilial()
{
    const ProdutoAjusteRapido p = Le_Produto_Ajuste_Rapido(m_codigo, filialEscolhida());
    C_EstoqueAnterior->setText(textoCurto(p.estoque));
    C_Preco->setText(textoCurto(p.preco));
}

void TF_AjusEstQuick::HabilitarFilial()
{
    // The combo stays open for one choice; FilialEscolhida locks it again.
    C_Filial->setEnabled(true);
    C_Filial->setFocus();
}

// Accepts or undoes the branch the user picked. Recusa_Filial_Preco compares it with the logged
// branch and answers a text when the choice is refused.
void TF_AjusEstQuick::FilialEscolhida()
{
    if (const auto recusa = Recusa_Filial_Preco(sessao().iCodigoFilial, filialEscolhida())) {
        ExibeMsg(*recusa, QStringLiteral("Filial de Preço Personalizado"), MsgInformacao);
        // The method goes on after the refusal, so the lock, the label and the values below are
        // all set from the restored branch.
        C_Filial->setCurrentIndex(m_indiceFilial);
    }
    m_indiceFilial = C_Filial->currentIndex();
    C_Filial->setEnabled(false);
    LFilialLogada->setText(Apelido_Filial(filialEscolhida()));
    leFilial();
}

void TF_AjusEstQuick::RecalculaEstoque()
{
    // The previous stock is read back from its field, so the text textoCurto writes there has to
    // stay readable by Valor_Texto_Para_Float.
    const Decimal anterior = Valor_Texto_Para_Float(C_EstoqueAnterior->text());
    // Index 0 of C_Tipo is "ENTRADA"; the order of the two items decides the direction here and in
    // pedido.
    C_EstoqueAtualizado->setText(
        textoCurto(Estoque_Atualizado(anterior, C_Quantidade->text(), C_Tipo->currentIndex() == 0)));
}

// The values are given by position and must follow the field order of PedidoAjusteRapido. Quantity
// and price travel as typed text. Spaces inside NCM and barcode are removed, so "6109 10 00"
// becomes "61091000".
PedidoAjusteRapido TF_AjusEstQuick::pedido() const
{
    return { m_codigo, filialEscolhida(), C_Tipo->currentIndex() == 0, C_Quantidade->text(), C_Preco->text(),
        C_NCM->text().remove(QLatin1Char(' ')), C_Nome->text(), C_CodigoBarras->text().remove(QLatin1Char(' ')) };
}

void TF_AjusEstQuick::BtnOkClick()
{
    // Moving the focus makes an amount field still being edited emit editingFinished, so its
    // barcode check runs before pedido reads the text. With F12 the focus may still be in that
    // field.
    C_Nome->setFocus();
    const PedidoAjusteRapido p = pedido();
    if (const auto falha = Verifica_Ajuste_Rapido(p)) {
        ExibeMsg(falha->texto, falha->titulo, MsgErro);
        // Sends the user to the field at fault; for the remaining cases the focus stays on the
        // name, where it was put above.
        switch (falha->campo) {
        case CampoAjusteRapido::Quantidade:
            C_Quantidade->setFocus();
            break;
        case CampoAjusteRapido::Preco:
            C_Preco->setFocus();
            break;
        case CampoAjusteRapido::NCM:
            C_NCM->setFocus();
            break;
        case CampoAjusteRapido::CodigoBarras:
            C_CodigoBarras->setFocus();
            break;
        default:
            break;
        }
        return;
    }
    if (ExibeMsg(QStringLiteral("Confirma gravar dados ?"), QStringLiteral("CONFIRMAÇÃO GRAVAR DADOS"), MsgPergunta)
        != RespSim)
        return;
    // Forgets any earlier outcome, so an attempt that is refused or fails below leaves neither a
    // result nor "OK" behind.
    m_resultado.reset();
    m_retorno.clear();
    // The rights needed depend on what the request changes. One refusal ends the attempt before
    // anything is written.
    for (const QString& direito : Direitos_Ajuste_Rapido(p))
        if (!Verifica_Acesso(direito, true))
            return;
    try {
        const auto r = Grava_Ajuste_Rapido(p);
        // A save can fail in two ways: by answering a FalhaAjusteRapido, handled here, or by
        // throwing, handled below. Either way the dialog stays open with its fields.
        if (const auto* falha = std::get_if<FalhaAjusteRapido>(&r)) {
            ExibeMsg(falha->texto, falha->titulo, MsgErro);
            C_Quantidade->setFocus();
            return;
        }
        m_resultado = std::get<ResultadoAjusteRapido>(r);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(mensagemDoErro(textoDoErro(erro)), QStringLiteral("ERRO QUICK AJUSTE"), MsgErro);
        return;
    }
    // Set before accept, because the caller looks at this text and not at the dialog's result
    // code.
    m_retorno = QStringLiteral("OK");
    accept();
}

void TF_AjusEstQuick::BtnCancelarClick()
{
    m_retorno = QStringLiteral("CANCEL");
    reject();
}

bool TF_AjusEstQuick::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12) {
        BtnOkClick();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        // Goes through the cancel method because a plain reject would leave m_retorno empty
        // instead of "CANCEL".
        BtnCancelarClick();
        return true;
    }
    return false;
}

std::optional<ResultadoAjusteRapido> Abre_Ajuste_Rapido(const QString& codigoProduto)
{
    TF_AjusEstQuick tela(codigoProduto, QApplication::activeWindow());
    tela.exec();
    // The dialog is a local object, so the result is copied out before it is destroyed. Cancelling
    // and closing the window both give nothing.
    return tela.retorno() == QLatin1String("OK") ? tela.resultado() : std::nullopt;
}

} // namespace pellurix
