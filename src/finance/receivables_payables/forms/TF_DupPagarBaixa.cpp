/*
 * Asks for the details of settling one payable and keeps asking until the settlement is accepted
 * or the user gives up. The constructor reads the payable and proposes today's date and cash
 * account 1; additions and discounts feed the amount to pay, and the grid holds the payment forms.
 * OK gathers everything into a PedidoBaixaPagar for Baixa_Duplicata_Pagar, whose answer either
 * carries the result or tells which input to return to. BaixarDuplicataPagar wraps the dialog for
 * callers that need just the outcome.
 */
#include "finance/receivables_payables/forms/TF_DupPagarBaixa.h"

#include "finance/receivables_payables/DupPagar.h"
#include "finance/receivables_payables/forms/CamposBaixa.h"
#include "finance/receivables_payables/forms/GradeFormasPagar.h"
#include "platform/Relogio.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/MascaraCampo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_DupPagarBaixa::TF_DupPagarBaixa(qint64 chave, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DupPagarBaixa"), QStringLiteral("CADASTRO"), pai)
    , m_chave(chave)
{
    setWindowTitle(QStringLiteral("Baixar documento"));
    const std::optional<DuplicataPagar> dup = Le_Duplicata_Pagar(chave);
    C_Data = Campo_Baixa("C_Data", this);
    Definir_Mascara(C_Data, QStringLiteral("99/99/9999"));
    // Written after the mask is set and in the same day, month, year layout, so the text fits its
    // positions.
    C_Data->setText(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    C_ValorDocumento = Campo_Baixa("C_ValorDocumento", this, true);
    C_ValorDocumento->setAlignment(Qt::AlignRight);
    // If the payable can't be read, a default Decimal is shown and the dialog still opens.
    C_ValorDocumento->setText(Texto_Valor_Pagar(dup ? dup->valor : Decimal()));
    C_Acrescimos = Campo_Valor_Pagar("C_Acrescimos", this);
    C_Descontos = Campo_Valor_Pagar("C_Descontos", this);
    C_Valor = Campo_Baixa("C_Valor", this, true);
    C_Valor->setAlignment(Qt::AlignRight);
    C_CtaCx = Campo_Baixa("C_CtaCx", this);
    // Limits the account to whole numbers of up to seven digits, with a sign allowed. The field is
    // also the validator's parent and deletes it.
    C_CtaCx->setValidator(new QIntValidator(-9999999, 9999999, C_CtaCx));
    C_CtaCx->setText(QStringLiteral("1"));
    C_DescrCtaCx = Campo_Baixa("C_DescrCtaCx", this, true);
    auto* sbConta = new QPushButton(QStringLiteral("..."), this);
    sbConta->setObjectName(QStringLiteral("SB_ContaCaixa"));
    connect(sbConta, &QPushButton::clicked, this, [this] {
        // An answer of 0 means that no account was chosen, and the typed code stays.
        const int conta = Consulta_Conta_Caixa(2);
        if (conta != 0)
            C_CtaCx->setText(QString::number(conta));
        mostrarNomeConta();
    });
    connect(C_CtaCx, &QLineEdit::editingFinished, this, &TF_DupPagarBaixa::mostrarNomeConta);
    // Enter opens the look-up only when the typed code yields no name. The name is resolved again
    // afterwards because setText doesn't emit editingFinished.
    aoEnterNoCampo(C_CtaCx, [this] {
        mostrarNomeConta();
        if (!C_DescrCtaCx->text().isEmpty())
            return;
        const int conta = Consulta_Conta_Caixa(0);
        if (conta != 0)
            C_CtaCx->setText(QString::number(conta));
        mostrarNomeConta();
    });
    // Recalculating when editing ends, not at each keystroke, lets the fields be reformatted
    // without disturbing typing. Their setText calls don't emit this signal, so there is no loop.
    for (QLineEdit* e : { C_Acrescimos, C_Descontos })
        connect(e, &QLineEdit::editingFinished, this, &TF_DupPagarBaixa::Calcula_Valor_Pagamento);

    Formas = new GradeFormasPagar(Formas_Baixa_Pagar(), true, this);
    b_ok = new QPushButton(QStringLiteral("OK F12"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    connect(b_ok, &QPushButton::clicked, this, &TF_DupPagarBaixa::BtnOkClick);
    b_cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    b_cancelar->setObjectName(QStringLiteral("b_cancelar"));
    connect(b_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Data pagamento"), C_Data);
    campos->addRow(QStringLiteral("Valor documento (=)"), C_ValorDocumento);
    campos->addRow(QStringLiteral("Valor Acréscimos (+)"), C_Acrescimos);
    campos->addRow(QStringLiteral("Valor Descontos (-)"), C_Descontos);
    campos->addRow(QStringLiteral("Valor do pagamento (=)"), C_Valor);
    auto* conta = new QHBoxLayout;
    conta->addWidget(C_CtaCx);
    conta->addWidget(sbConta);
    conta->addWidget(C_DescrCtaCx, 1);
    campos->addRow(QStringLiteral("Conta Caixa"), conta);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(b_ok);
    botoes->addWidget(b_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(Formas, 1);
    layout->addLayout(botoes);
    resize(620, 560);
    // Both calls read widgets created above, so they come after all of them exist. They show the
    // proposed account's name and the first amount to pay.
    mostrarNomeConta();
    Calcula_Valor_Pagamento();
    C_Data->setFocus();
}

void TF_DupPagarBaixa::mostrarNomeConta()
{
    C_DescrCtaCx->setText(Nome_Da_Conta_Caixa(C_CtaCx->text()));
}

// Rewrites both typed amounts in the standard format before deriving the payment. By the signs in
// the captions, a document of 1.000,00 with 50,00 added and 20,00 discounted gives 1.030,00.
void TF_DupPagarBaixa::Calcula_Valor_Pagamento()
{
    C_Acrescimos->setText(Texto_Valor_Pagar(Valor_Do_Campo(C_Acrescimos)));
    C_Descontos->setText(Texto_Valor_Pagar(Valor_Do_Campo(C_Descontos)));
    // The namespace is required: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function.
    C_Valor->setText(Texto_Valor_Pagar(pellurix::Calcula_Valor_Pagamento(
        Valor_Do_Campo(C_ValorDocumento), Valor_Do_Campo(C_Acrescimos), Valor_Do_Campo(C_Descontos))));
}

void TF_DupPagarBaixa::BtnOkClick()
{
    // The F12 key can arrive while the cursor is still in an amount field, before editingFinished,
    // so the total is brought up to date first.
    Calcula_Valor_Pagamento();
    PedidoBaixaPagar p;
    p.chave = m_chave;
    p.data = C_Data->text();
    p.acrescimos = Valor_Do_Campo(C_Acrescimos);
    p.descontos = Valor_Do_Campo(C_Descontos);
    p.contaCaixa = C_CtaCx->text();
    p.filialBancaria = Formas->filialBancaria();
    p.formas = Formas->formas();
    const RespostaBaixaPagar r = Baixa_Duplicata_Pagar(p);
    // The result is stored before accept() ends exec(), since the caller reads it right
    // afterwards. Without a result the dialog stays open with all inputs kept.
    if (r.dados) {
        m_resultado = r.dados;
        accept();
        return;
    }
    // One focus code covers two problems of the grid, told apart by whether any payment form was
    // entered at all.
    if (r.foco == QLatin1String("GRADE"))
        Formas->mostrarStatus(p.formas.isEmpty() ? QStringLiteral("Formas de Pagamento não informadas.")
                                                 : QStringLiteral("Total não BATE"));
    // The named fields come first. The grid takes the focus for "GRADE" or when the answer points
    // to one of its lines, 0 or above; any other answer leaves the focus where it is.
    if (r.foco == QLatin1String("DATA"))
        C_Data->setFocus();
    else if (r.foco == QLatin1String("CONTA_CAIXA"))
        C_CtaCx->setFocus();
    else if (r.foco == QLatin1String("DESCONTO"))
        C_Descontos->setFocus();
    else if (r.foco == QLatin1String("ACRESCIMO"))
        C_Acrescimos->setFocus();
    else if (r.foco == QLatin1String("GRADE") || r.forma.linha >= 0)
        Formas->focar(r.forma);
}

bool TF_DupPagarBaixa::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { BtnOkClick(); });
}

// Runs the dialog modally and gives an empty result when it is cancelled, which tells the caller
// that there is nothing to reread. The dialog lives only during this call.
std::optional<TDadosBaixaCtaPagar> BaixarDuplicataPagar(qint64 chave)
{
    TF_DupPagarBaixa dialogo(chave);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.resultado();
}

} // namespace pellurix
