/*
 * Shows one receivable's amounts, recomputes them as the user edits, and sends the settlement as
 * one request when OK is pressed. The constructor reads the document value by ORDEM; from then on
 * the fields hold the working state, valores() reads them into a ValoresBaixa and mostrar() writes
 * the result back. Changing the payment form decides which extra groups are visible and clears the
 * supplier answer kept in m_favorecer. BtnOkClick closes the dialog after a settlement; otherwise
 * the focus name in the reply leads the user to the field concerned, and the next OK sends the
 * kept answer again.
 */
#include "finance/receivables_payables/forms/TF_DupRecebBaixar.h"

#include "finance/cash/ConsultaChequesPre.h"
#include "finance/cash/forms/TF_Cons_CheqPre.h"
#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "finance/receivables_payables/forms/CamposBaixa.h"
#include "finance/receivables_payables/forms/GrupoLancamentoBancario.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

namespace {

QString textoValorDupRecebBaixar(const Decimal& v)
{
    return Formata_Valor_Duas_Casas(v);
}

} // namespace

TF_DupRecebBaixar::TF_DupRecebBaixar(qint64 ordem, const QString& valorProposto, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DupRecebBaixar"), QStringLiteral("CADASTRO"), pai)
    , m_ordem(ordem)
{
    setWindowTitle(QStringLiteral("Baixar duplicata receber"));
    const QString hoje = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    // The stored value is read as text and parsed; text that does not read as a number counts as
    // zero.
    const Decimal documento = lerNumero(
        Consulta_Valor_SQL(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE ORDEM = ?"), { ordem }).toString())
                                  .value_or(Decimal());
    C_DataBaixa = Campo_Baixa("C_DataBaixa", this);
    Definir_Mascara(C_DataBaixa, QStringLiteral("99/99/9999"));
    C_DataBaixa->setText(hoje);
    C_Documento = Campo_Baixa("C_Documento", this, true);
    C_Documento->setText(textoValorDupRecebBaixar(documento));
    C_Acrescimos = Campo_Valor_Sem_Sinal("C_Acrescimos", this);
    C_Desconto = Campo_Valor_Sem_Sinal("C_Desconto", this);
    C_SubTotalDoc = Campo_Baixa("C_SubTotalDoc", this, true);
    C_ValorPago = Campo_Valor_Sem_Sinal("C_ValorPago", this);
    // The proposed text goes in as given. The mostrar call at the end of the constructor works
    // from this field and rewrites it, so it must be filled before that call.
    C_ValorPago->setText(valorProposto);
    C_SaldoDevedor = Campo_Baixa("C_SaldoDevedor", this, true);
    CB_FormaPG = new QComboBox(this);
    CB_FormaPG->setObjectName(QStringLiteral("CB_FormaPG"));
    // Filled and selected before the signal is connected below, so CB_FormaPGExit does not run
    // while the groups it touches are still null.
    CB_FormaPG->addItems(Formas_Pagamento_DupRec());
    CB_FormaPG->setCurrentIndex(0);

    GB_SaldoDevedor = new QGroupBox(QStringLiteral("Saldo Devedor"), this);
    C_VentoSDDevedor = Campo_Baixa("C_VentoSDDevedor", GB_SaldoDevedor);
    Definir_Mascara(C_VentoSDDevedor, QStringLiteral("99/99/9999"));
    C_VentoSDDevedor->setText(hoje);
    (new QFormLayout(GB_SaldoDevedor))->addRow(QStringLiteral("Vencimento"), C_VentoSDDevedor);

    GB_Favorecido = new QGroupBox(QStringLiteral("Fornecedor Favorecido"), this);
    C_ChequePre = Campo_Baixa("C_ChequePre", GB_Favorecido, true);
    C_NomeEmitente = Campo_Baixa("C_NomeEmitente", GB_Favorecido, true);
    C_Fornec = Campo_Baixa("C_Fornec", GB_Favorecido);
    C_NomeFornec = Campo_Baixa("C_NomeFornec", GB_Favorecido, true);
    auto* favorecido = new QFormLayout(GB_Favorecido);
    auto* linhaCheque = new QHBoxLayout;
    auto* sbCheque = new QPushButton(QStringLiteral("..."), GB_Favorecido);
    sbCheque->setObjectName(QStringLiteral("SB_ChequePre"));
    connect(sbCheque, &QPushButton::clicked, this, &TF_DupRecebBaixar::SB_ChequePreClick);
    linhaCheque->addWidget(C_ChequePre);
    linhaCheque->addWidget(sbCheque);
    linhaCheque->addWidget(C_NomeEmitente);
    favorecido->addRow(QStringLiteral("Cheque pré-datado"), linhaCheque);
    auto* linhaFornec = new QHBoxLayout;
    auto* sbFornec = new QPushButton(QStringLiteral("..."), GB_Favorecido);
    sbFornec->setObjectName(QStringLiteral("SB_Fornec"));
    connect(sbFornec, &QPushButton::clicked, this, &TF_DupRecebBaixar::SB_FornecClick);
    linhaFornec->addWidget(C_Fornec);
    linhaFornec->addWidget(sbFornec);
    linhaFornec->addWidget(C_NomeFornec);
    favorecido->addRow(QStringLiteral("Fornecedor"), linhaFornec);

    GB_LactoBancario = new GrupoLancamentoBancario(this);
    // These six pointers are shortcuts to the group's own widgets, not further fields, so they are
    // valid only once the group is built and for as long as it lives.
    C_Conta_Banc = GB_LactoBancario->C_Conta_Banc;
    cbFilial = GB_LactoBancario->cbFilial;
    C_NrDocBanc = GB_LactoBancario->C_NrDocBanc;
    C_Conta_Caixa = GB_LactoBancario->C_Conta_Caixa;
    C_NomeConta = GB_LactoBancario->C_NomeConta;
    C_Historico = GB_LactoBancario->C_Historico;

    b_ok = new QPushButton(QStringLiteral("OK F12"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    connect(b_ok, &QPushButton::clicked, this, &TF_DupRecebBaixar::BtnOkClick);
    b_cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    b_cancelar->setObjectName(QStringLiteral("b_cancelar"));
    connect(b_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Data da baixa"), C_DataBaixa);
    campos->addRow(QStringLiteral("Vr. Documento"), C_Documento);
    campos->addRow(QStringLiteral("Vr. Acréscimos ( + )"), C_Acrescimos);
    campos->addRow(QStringLiteral("Vr. Descontos (  - )"), C_Desconto);
    campos->addRow(QStringLiteral("Sub Total"), C_SubTotalDoc);
    campos->addRow(QStringLiteral("Vr. Recebido"), C_ValorPago);
    campos->addRow(QStringLiteral("Saldo Devedor"), C_SaldoDevedor);
    campos->addRow(QStringLiteral("Forma de pagamento"), CB_FormaPG);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(b_ok);
    botoes->addWidget(b_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(GB_SaldoDevedor);
    layout->addWidget(GB_Favorecido);
    layout->addWidget(GB_LactoBancario);
    layout->addLayout(botoes);
    // All three groups start hidden; the payment form, the cheque search or the reply to OK brings
    // them up later.
    GB_SaldoDevedor->hide();
    GB_Favorecido->hide();
    GB_LactoBancario->hide();

    // editingFinished comes from the user's Enter or loss of focus and not from setText, so
    // mostrar can rewrite these same fields without starting another calculation.
    for (QLineEdit* e : { C_Acrescimos, C_Desconto })
        connect(e, &QLineEdit::editingFinished, this, &TF_DupRecebBaixar::CalculaSubTotal);
    connect(C_ValorPago, &QLineEdit::editingFinished, this, &TF_DupRecebBaixar::C_SaldoDevedorExit);
    connect(CB_FormaPG, &QComboBox::currentIndexChanged, this, &TF_DupRecebBaixar::CB_FormaPGExit);
    aoEnterNoCampo(C_Conta_Caixa, [this] { GB_LactoBancario->C_Conta_CaixaEnter(); });
    // Nothing is added or discounted at opening. The balance is then written directly as document
    // minus received: 100,00 with 40,00 proposed shows 60,00.
    mostrar(Calcula_SubTotal(documento, {}, {}, Valor_Do_Campo(C_ValorPago)));
    C_SaldoDevedor->setText(textoValorDupRecebBaixar(documento - Valor_Do_Campo(C_ValorPago)));
}

// Reads the four amounts afresh from the fields on each call, so no stored total can fall behind
// what was typed.
ValoresBaixa TF_DupRecebBaixar::valores() const
{
    return Calcula_SubTotal(Valor_Do_Campo(C_Documento), Valor_Do_Campo(C_Acrescimos), Valor_Do_Campo(C_Desconto),
        Valor_Do_Campo(C_ValorPago));
}

void TF_DupRecebBaixar::mostrar(const ValoresBaixa& v)
{
    C_Acrescimos->setText(textoValorDupRecebBaixar(v.acrescimos));
    C_Desconto->setText(textoValorDupRecebBaixar(v.descontos));
    C_SubTotalDoc->setText(textoValorDupRecebBaixar(v.subTotal));
    C_ValorPago->setText(textoValorDupRecebBaixar(v.recebido));
    C_SaldoDevedor->setText(textoValorDupRecebBaixar(v.saldo));
    // A balance above zero only enables the group here; whether it is visible is decided in
    // CB_FormaPGExit.
    GB_SaldoDevedor->setEnabled(v.saldo > Decimal());
}

void TF_DupRecebBaixar::CalculaSubTotal()
{
    mostrar(valores());
}

// Unlike CalculaSubTotal, this passes the values through Confere_Valor_Recebido first, so whatever
// that check leaves in v is what reaches the fields.
void TF_DupRecebBaixar::C_SaldoDevedorExit()
{
    ValoresBaixa v = valores();
    Confere_Valor_Recebido(v);
    mostrar(v);
}

void TF_DupRecebBaixar::CB_FormaPGExit()
{
    // An answer given under the previous payment form must not go out with the new one, so the
    // next request starts with none.
    m_favorecer.reset();
    GB_Favorecido->hide();
    // A label without a code becomes 0 and hides the bank group. Codes 4, 5 and 6 show it; 3 and 7
    // do not.
    const int codigo = Codigo_Forma_Pagamento(CB_FormaPG->currentText()).value_or(0);
    GB_LactoBancario->setVisible(codigo >= 4 && codigo <= 6);
    // The comparison is strict: 60,00 left shows the due date of the remainder, 0,00 hides it.
    GB_SaldoDevedor->setVisible(valores().saldo > Decimal());
}

// Key, number and client name are taken together from the chosen row. If the search is cancelled
// or yields no row, all three stay as they were; the group is shown and focused either way.
void TF_DupRecebBaixar::SB_ChequePreClick()
{
    TF_Cons_CheqPre consulta(this);
    if (consulta.exec() == QDialog::Accepted) {
        if (const std::optional<LinhaChequePre> c = consulta.escolhido()) {
            m_chequeFavorecido = c->chave;
            C_ChequePre->setText(c->numero);
            C_NomeEmitente->setText(c->nomeCliente);
        }
    }
    GB_Favorecido->show();
    C_ChequePre->setFocus();
}

void TF_DupRecebBaixar::SB_FornecClick()
{
    const int codigo = Consulta_Fornecedor();
    // A negative code leaves both supplier fields untouched; zero and above counts as a choice,
    // and the name is looked up by it.
    if (codigo < 0)
        return;
    C_Fornec->setText(QString::number(codigo));
    C_NomeFornec->setText(MostraCampo_Txt(
        QStringLiteral("FORNECE"), QStringLiteral("CODIGO"), QString::number(codigo), QStringLiteral("NOME")));
}

void TF_DupRecebBaixar::C_Conta_CaixaExit()
{
    GB_LactoBancario->C_Conta_CaixaExit();
}

void TF_DupRecebBaixar::BtnOkClick()
{
    PedidoBaixaDuplicata p;
    p.ordem = m_ordem;
    p.dataBaixa = C_DataBaixa->text();
    p.documento = Valor_Do_Campo(C_Documento);
    p.acrescimos = Valor_Do_Campo(C_Acrescimos);
    p.descontos = Valor_Do_Campo(C_Desconto);
    // The received value travels as typed text, unlike the document, surcharge and discount, which
    // are parsed here; the reply can hand back a text to replace it.
    p.valorRecebido = C_ValorPago->text();
    p.forma = CB_FormaPG->currentText();
    p.vencimentoSaldo = C_VentoSDDevedor->text();
    p.favorecerFornecedor = m_favorecer;
    p.chequeFavorecido = m_chequeFavorecido;
    p.fornecedor = C_Fornec->text();
    const LancamentoBancarioBaixa banco = GB_LactoBancario->lancamento();
    p.contaBancaria = banco.conta;
    p.filialBancaria = banco.filial;
    p.documentoBancario = banco.documento;
    p.contaCaixa = banco.contaCaixa;
    p.historicoBancario = banco.historico;
    const RespostaBaixaDuplicata r = Baixa_Duplicata_Receber(p);
    // Kept before the outcome is examined, so the next OK sends it back. No answer counts as no
    // when deciding whether the supplier group is visible.
    m_favorecer = r.favorecerFornecedor;
    GB_Favorecido->setVisible(m_favorecer.value_or(false));
    if (r.baixada) {
        accept();
        return;
    }
    if (r.foco == QLatin1String("VALOR")) {
        // The reply's text goes in first, the balance is then recalculated from it, and focus
        // comes last so the user lands on settled figures.
        C_ValorPago->setText(r.valorRecebido);
        C_SaldoDevedorExit();
        C_ValorPago->setFocus();
    } else if (r.foco == QLatin1String("ACRESCIMO")) {
        C_Acrescimos->setFocus();
    } else if (r.foco == QLatin1String("DESCONTO")) {
        C_Desconto->setFocus();
    } else if (r.foco == QLatin1String("DATA")) {
        C_DataBaixa->setFocus();
    } else if (r.foco == QLatin1String("FORMA")) {
        CB_FormaPG->setFocus();
    } else if (r.foco == QLatin1String("FORNECEDOR")) {
        GB_Favorecido->show();
        C_ChequePre->setFocus();
    } else if (r.foco == QLatin1String("BANCO")) {
        // The group may be hidden under the selected payment form, and a hidden or disabled field
        // cannot take typing, so both states are lifted before the focus moves.
        GB_LactoBancario->show();
        GB_LactoBancario->setEnabled(true);
        C_Conta_Banc->setFocus();
    }
}

bool TF_DupRecebBaixar::teclasProprias(QKeyEvent* evento)
{
    // Confirming by keyboard runs the same BtnOkClick as the button, so both routes build the same
    // request.
    return teclasDeDialogo(evento, [this] { BtnOkClick(); });
}

} // namespace pellurix
