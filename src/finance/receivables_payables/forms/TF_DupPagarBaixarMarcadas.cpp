/*
 * Runs the dialog that settles a batch of marked payables with one set of choices. The constructor
 * keeps the keys and the marked total, builds the fields and wires them. Each edit of a surcharge
 * or discount field recomputes the displayed total from m_marcado, never from the previous result.
 * Confirming packs the typed values into one request for Baixa_Duplicatas_Pagar_Marcadas, which
 * decides whether the batch is settled. On success the dialog accepts; otherwise it stays open
 * with the values kept and moves the focus to the input named by the reply.
 */
#include "finance/receivables_payables/forms/TF_DupPagarBaixarMarcadas.h"

#include "finance/receivables_payables/BaixaPagarMarcadas.h"
#include "finance/receivables_payables/forms/CamposBaixa.h"
#include "finance/receivables_payables/forms/GradeFormasPagar.h"
#include "platform/Relogio.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/forms/MascaraCampo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// Lays out an amount and a percentage in one titled box. The edits are created by the caller as
// children of the form; adding them to this layout makes the box their Qt parent, while the form's
// pointers stay valid.
QGroupBox* grupoDe(const QString& titulo, QLineEdit* valor, QLineEdit* percentual, QWidget* pai)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* f = new QFormLayout(g);
    f->addRow(QStringLiteral("Valor"), valor);
    f->addRow(QStringLiteral("%"), percentual);
    return g;
}

} // namespace

TF_DupPagarBaixarMarcadas::TF_DupPagarBaixarMarcadas(QList<qint64> chaves, const Decimal& totalMarcado, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DupPagarBaixarMarcadas"), QStringLiteral("CADASTRO"), pai)
    , m_chaves(std::move(chaves))
    , m_marcado(totalMarcado)
{
    setWindowTitle(QStringLiteral("Baixa de documentos marcados"));
    C_Acres_Valor = Campo_Valor_Pagar("C_Acres_Valor", this);
    C_Acres_Percent = Campo_Valor_Pagar("C_Acres_Percent", this);
    C_Desc_Valor = Campo_Valor_Pagar("C_Desc_Valor", this);
    C_Desc_Percent = Campo_Valor_Pagar("C_Desc_Percent", this);
    // editingFinished fires when a field is left or Enter is pressed, so the total is not
    // recomputed on each keystroke. All four fields share one slot because the total depends on
    // them together.
    for (QLineEdit* e : { C_Acres_Valor, C_Acres_Percent, C_Desc_Valor, C_Desc_Percent })
        connect(e, &QLineEdit::editingFinished, this, &TF_DupPagarBaixarMarcadas::Calcula_Total_Pagar);
    // Both labels start at the marked total, as no adjustment is typed yet. L_MarcarTotal stays as
    // it is; L_TotalPagar is rewritten by Calcula_Total_Pagar.
    L_MarcarTotal = Rotulo_Nomeado(QStringLiteral("L_MarcarTotal"), Texto_Valor_Pagar(totalMarcado), this);
    L_TotalPagar = Rotulo_Nomeado(QStringLiteral("L_TotalPagar"), Texto_Valor_Pagar(totalMarcado), this);
    auto* totalMarcadoGrupo = new QGroupBox(QStringLiteral("Total Marcado "), this);
    (new QHBoxLayout(totalMarcadoGrupo))->addWidget(L_MarcarTotal);
    auto* totalPagarGrupo = new QGroupBox(QStringLiteral(" Total a pagar "), this);
    (new QHBoxLayout(totalPagarGrupo))->addWidget(L_TotalPagar);

    C_Data_Pago = Campo_Baixa("C_Data_Pago", this);
    Definir_Mascara(C_Data_Pago, QStringLiteral("99/99/9999"));
    C_Data_Pago->setText(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    C_Conta_Caixa = Campo_Baixa("C_Conta_Caixa", this);
    C_Conta_Caixa->setValidator(new QIntValidator(-9999999, 9999999, C_Conta_Caixa));
    C_NomeConta = Campo_Baixa("C_NomeConta", this, true);
    auto* sbConta = new QPushButton(QStringLiteral("..."), this);
    sbConta->setObjectName(QStringLiteral("SB_ContaCaixa"));
    // A zero from the lookup means no account was chosen, so the typed code is kept. The name is
    // refreshed by hand in both cases, because setText does not emit editingFinished.
    const auto escolherConta = [this] {
        const int conta = Consulta_Conta_Caixa(0);
        if (conta != 0)
            C_Conta_Caixa->setText(QString::number(conta));
        mostrarNomeConta();
    };
    connect(sbConta, &QPushButton::clicked, this, escolherConta);
    connect(C_Conta_Caixa, &QLineEdit::editingFinished, this, &TF_DupPagarBaixarMarcadas::mostrarNomeConta);
    // The name is resolved first, and the lookup opens just when it comes back empty, so a known
    // account code does not bring up the list.
    aoEnterNoCampo(C_Conta_Caixa, [this, escolherConta] {
        mostrarNomeConta();
        if (C_NomeConta->text().isEmpty())
            escolherConta();
    });

    Formas = new GradeFormasPagar(Formas_Baixa_Pagar_Marcadas(), false, this);
    Btn_Confirmar = new QPushButton(QStringLiteral("Confirmar F12"), this);
    Btn_Confirmar->setObjectName(QStringLiteral("Btn_Confirmar"));
    connect(Btn_Confirmar, &QPushButton::clicked, this, &TF_DupPagarBaixarMarcadas::Btn_ConfirmarClick);
    Btn_Fechar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    Btn_Fechar->setObjectName(QStringLiteral("Btn_Fechar"));
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* ajustes = new QHBoxLayout;
    ajustes->addWidget(grupoDe(QStringLiteral(" Acrescimos "), C_Acres_Valor, C_Acres_Percent, this));
    ajustes->addWidget(grupoDe(QStringLiteral(" Descontos "), C_Desc_Valor, C_Desc_Percent, this));
    ajustes->addWidget(totalMarcadoGrupo);
    ajustes->addWidget(totalPagarGrupo);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Data pagamento"), C_Data_Pago);
    auto* conta = new QHBoxLayout;
    conta->addWidget(C_Conta_Caixa);
    conta->addWidget(sbConta);
    conta->addWidget(C_NomeConta, 1);
    campos->addRow(QStringLiteral("Conta Caixa"), conta);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Btn_Confirmar);
    botoes->addWidget(Btn_Fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ajustes);
    layout->addLayout(campos);
    layout->addWidget(Formas, 1);
    layout->addLayout(botoes);
    resize(720, 600);
    C_Data_Pago->setFocus();
}

// The name field is derived from the code and must be refreshed after each change of it. An empty
// name is also what the account field's enter handler takes as a code still to be chosen.
void TF_DupPagarBaixarMarcadas::mostrarNomeConta()
{
    C_NomeConta->setText(Nome_Da_Conta_Caixa(C_Conta_Caixa->text()));
}

void TF_DupPagarBaixarMarcadas::Calcula_Total_Pagar()
{
    // The members are filled by position: surcharge amount, surcharge percentage, discount amount,
    // discount percentage. Btn_ConfirmarClick uses the same order, and swapping two of them would
    // still compile.
    const AjustePagarMarcadas a { Valor_Do_Campo(C_Acres_Valor), Valor_Do_Campo(C_Acres_Percent),
        Valor_Do_Campo(C_Desc_Valor), Valor_Do_Campo(C_Desc_Percent) };
    L_TotalPagar->setText(Texto_Valor_Pagar(Total_A_Pagar(m_marcado, a)));
}

void TF_DupPagarBaixarMarcadas::Btn_ConfirmarClick()
{
    // F12 can confirm while an adjustment field still has the focus and has not emitted
    // editingFinished, so the displayed total is brought up to date first.
    Calcula_Total_Pagar();
    PedidoBaixaPagarMarcadas p;
    p.chaves = m_chaves;
    p.ajuste = { Valor_Do_Campo(C_Acres_Valor), Valor_Do_Campo(C_Acres_Percent), Valor_Do_Campo(C_Desc_Valor),
        Valor_Do_Campo(C_Desc_Percent) };
    // The date and the account go as typed text; a rejected one comes back through the reply's
    // foco.
    p.data = C_Data_Pago->text();
    p.contaCaixa = C_Conta_Caixa->text();
    p.filialBancaria = Formas->filialBancaria();
    p.formas = Formas->formas();
    const RespostaBaixaPagarMarcadas r = Baixa_Duplicatas_Pagar_Marcadas(p);
    if (r.baixadas) {
        accept();
        return;
    }
    // The reply names the input to correct. A reply with another foco value still leads to the
    // grid when its forma carries a row index of 0 or more; with neither, the focus stays where it
    // was.
    if (r.foco == QLatin1String("DATA"))
        C_Data_Pago->setFocus();
    else if (r.foco == QLatin1String("CONTA_CAIXA")) {
        // The panel that belongs to the payment grid is hidden before the focus goes to the cash
        // account.
        Formas->Panel_CompFormasPg->hide();
        C_Conta_Caixa->setFocus();
    } else if (r.foco == QLatin1String("DESCONTO"))
        C_Desc_Valor->setFocus();
    else if (r.foco == QLatin1String("ACRESCIMO"))
        C_Acres_Valor->setFocus();
    else if (r.foco == QLatin1String("GRADE") || r.forma.linha >= 0)
        Formas->focar(r.forma);
}

// The shared dialog key handler receives the confirm action as a callback, so the keyboard runs
// the same steps as the Confirmar button.
bool TF_DupPagarBaixarMarcadas::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { Btn_ConfirmarClick(); });
}

} // namespace pellurix
