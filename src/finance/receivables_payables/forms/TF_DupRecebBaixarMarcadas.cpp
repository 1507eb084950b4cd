/*
 * Settles a list of marked receivables together, or merges them into one bill, after adjusting
 * their total. The constructor loads and sums the values and, unless several clients are involved,
 * proposes late interest as surcharge. CalculaCampo turns the total and the adjustments into
 * m_aReceber, which confereRecebido uses as the ceiling for the value received. Settlement takes
 * two steps: botAtivarBaixaClick unlocks date, payment form and confirmation, then
 * botBxMarcAutomClick sends the request built by pedido(). The merge takes one step, and both
 * close the form only on success.
 */
#include "finance/receivables_payables/forms/TF_DupRecebBaixarMarcadas.h"

#include "finance/receivables_payables/FormasPagamentoDupRec.h"
#include "finance/receivables_payables/forms/CamposBaixa.h"
#include "finance/receivables_payables/forms/GrupoLancamentoBancario.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

namespace {

QLineEdit* edit(const char* nome, QWidget* pai, const QString& texto = {})
{
    auto* e = new QLineEdit(texto, pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QLabel* rotulo(const char* nome, QWidget* pai)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Money formatting is removed before parsing, and text that does not parse counts as zero.
Decimal valorDe(const QLineEdit* e)
{
    return lerNumero(Limpa_Valor_Monetario(e->text())).value_or(Decimal());
}

QPushButton* botao(const char* nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Counts calendar days from today: 0 gives today, and 10 on the 25th of a 31-day month gives the
// 4th of the next.
QString diaMais(int dias)
{
    return plataforma::hoje().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TF_DupRecebBaixarMarcadas::TF_DupRecebBaixarMarcadas(QList<qint64> ordens, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DupRecebBaixarMarcadas"), QStringLiteral("CADASTRO"), pai)
    , m_ordens(std::move(ordens))
{
    setWindowTitle(QStringLiteral("Baixar Duplicatas Marcadas"));
    // Reads the member, because the constructor's parameter has been moved from and may be empty
    // by now.
    m_varios = Varios_Clientes_Marcados(m_ordens);
    // m_valores gets one entry per ORDEM in the same order, zero when the value does not parse, so
    // the two lists sent by pedido() stay aligned. Values of 100,00 and 50,00 make m_total 150,00.
    for (const qint64 ordem : m_ordens) {
        m_valores << lerNumero(
            Consulta_Valor_SQL(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE ORDEM = ?"), { ordem }).toString())
                         .value_or(Decimal());
        m_total += m_valores.last();
    }
    rValorDesc = Campo_Valor_Sem_Sinal("rValorDesc", this, QStringLiteral("0,00"));
    rPercDesc = Campo_Valor_Sem_Sinal("rPercDesc", this, QStringLiteral("0,0000"));
    rValorAcresc = Campo_Valor_Sem_Sinal("rValorAcresc", this, QStringLiteral("0,00"));
    rPercAcresc = Campo_Valor_Sem_Sinal("rPercAcresc", this, QStringLiteral("0,0000"));
    C_DiasDeAtraso = edit("C_DiasDeAtraso", this, QStringLiteral("0"));
    C_JurosMoraDiarios = edit("C_JurosMoraDiarios", this, QStringLiteral("0"));
    C_JurosMoraDiarios->setReadOnly(true);
    RE_ValorRecebido = Campo_Valor_Sem_Sinal("RE_ValorRecebido", this);
    C_DataVencDev = edit("C_DataVencDev", this, diaMais(0));
    MaskDataVenc = edit("MaskDataVenc", this, diaMais(10));
    eDataPago = edit("eDataPago", this, diaMais(0));
    CB_FormaPagto = new QComboBox(this);
    CB_FormaPagto->setObjectName(QStringLiteral("CB_FormaPagto"));
    CB_FormaPagto->addItems(Formas_Pagamento_DupRec());
    GB_LactoBancario = new GrupoLancamentoBancario(this);
    GB_LactoBancario->hide();
    aoEnterNoCampo(GB_LactoBancario->C_Conta_Caixa, [this] { GB_LactoBancario->C_Conta_CaixaEnter(); });
    // Connected after the list is filled, so filling it does not run the handler. Codes 4 to 6
    // show the bank group; a label without a code counts as 0 and hides it.
    connect(CB_FormaPagto, &QComboBox::currentIndexChanged, this, [this] {
        const int codigo = Codigo_Forma_Pagamento(CB_FormaPagto->currentText()).value_or(0);
        GB_LactoBancario->setVisible(codigo >= 4 && codigo <= 6);
    });
    vMarcarTotal = rotulo("vMarcarTotal", this);
    vMarcarTotal->setText(Formata_Valor_Duas_Casas(m_total));
    vTotalReceber = rotulo("vTotalReceber", this);
    L_SaldoDevedor = rotulo("L_SaldoDevedor", this);
    botGeraBoleto = botao("botGeraBoleto", QStringLiteral("&F5 - Gerar Boleto/Fatura"), this);
    botAtivarBaixa = botao("botAtivarBaixa", QStringLiteral("F6 - &Baixar Marcadas"), this);
    botBxMarcAutom = botao("botBxMarcAutom", QStringLiteral("F7 - &Confirmar Baixa"), this);
    b_voltar = botao("b_voltar", QStringLiteral("Voltar - ESC"), this);
    connect(botGeraBoleto, &QPushButton::clicked, this, &TF_DupRecebBaixarMarcadas::botGeraBoletoClick);
    connect(botAtivarBaixa, &QPushButton::clicked, this, &TF_DupRecebBaixarMarcadas::botAtivarBaixaClick);
    connect(botBxMarcAutom, &QPushButton::clicked, this, &TF_DupRecebBaixarMarcadas::botBxMarcAutomClick);
    connect(b_voltar, &QPushButton::clicked, this, &QDialog::reject);
    // Finishing an edit here runs CalculaCampo, which puts the full amount back into the received
    // value, so a partial amount has to be typed after the adjustments.
    for (QLineEdit* e : { rValorDesc, rPercDesc, rValorAcresc, rPercAcresc, C_DiasDeAtraso })
        connect(e, &QLineEdit::editingFinished, this, &TF_DupRecebBaixarMarcadas::CalculaCampo);
    connect(RE_ValorRecebido, &QLineEdit::editingFinished, this, &TF_DupRecebBaixarMarcadas::RE_ValorRecebidoExit);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Total Marcado"), vMarcarTotal);
    campos->addRow(QStringLiteral("Desconto (valor)"), rValorDesc);
    campos->addRow(QStringLiteral("Desconto (%)"), rPercDesc);
    campos->addRow(QStringLiteral("Acréscimo (valor)"), rValorAcresc);
    campos->addRow(QStringLiteral("Acréscimo (%)"), rPercAcresc);
    campos->addRow(QStringLiteral("Dias de atraso"), C_DiasDeAtraso);
    campos->addRow(QStringLiteral("Juros de mora diários (%)"), C_JurosMoraDiarios);
    campos->addRow(QStringLiteral("Total a Receber"), vTotalReceber);
    campos->addRow(QStringLiteral("Valor recebido"), RE_ValorRecebido);
    campos->addRow(QStringLiteral("Saldo Devedor"), L_SaldoDevedor);
    campos->addRow(QStringLiteral("Vencimento do saldo"), C_DataVencDev);
    campos->addRow(QStringLiteral("Vencimento do boleto/fatura"), MaskDataVenc);
    campos->addRow(QStringLiteral("Data do pagamento"), eDataPago);
    campos->addRow(QStringLiteral("Forma de pagamento"), CB_FormaPagto);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : { botGeraBoleto, botAtivarBaixa, botBxMarcAutom, b_voltar })
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(GB_LactoBancario);
    layout->addLayout(botoes);

    // Locked until botAtivarBaixaClick, so the settlement cannot be confirmed before its date and
    // payment form are open for input.
    eDataPago->setEnabled(false);
    CB_FormaPagto->setEnabled(false);
    botBxMarcAutom->setEnabled(false);
    if (m_varios) {
        // The list mixes line edits with a button, so the element type is spelled out; the
        // compiler could not deduce a common one. The settlement button is left out because
        // several clients can still be settled together.
        for (QWidget* w : std::initializer_list<QWidget*> { rValorDesc, rPercDesc, rValorAcresc, rPercAcresc,
                 RE_ValorRecebido, C_DataVencDev, MaskDataVenc, botGeraBoleto })
            w->setEnabled(false);
    } else {
        // The late interest proposed as surcharge.
        const Decimal taxa
            = lerNumero(Le_Config(QStringLiteral("NUM"), QStringLiteral("GERAL-JUROSMORADIARIOS_CONTASRECEB")))
                  .value_or(Decimal());
        // The whole list shares one rate and one moment in time. The resulting interest lands in
        // the surcharge field, so it enters the total through ajuste() like a typed surcharge.
        const JurosAtraso juros = Calcula_Juros_Atraso(m_ordens, taxa, plataforma::agora());
        C_JurosMoraDiarios->setText(textoCurto(taxa));
        C_DiasDeAtraso->setText(QString::number(juros.dias));
        rValorAcresc->setText(Formata_Valor_Duas_Casas(juros.juros));
    }
    // Runs last because it reads the surcharge just proposed, and setText does not emit
    // editingFinished, so nothing else here would fill the totals.
    CalculaCampo();
}

AjusteMarcadas TF_DupRecebBaixarMarcadas::ajuste() const
{
    return { valorDe(rValorDesc), valorDe(rPercDesc), valorDe(rValorAcresc), valorDe(rPercAcresc) };
}

// A snapshot of the fields at the moment of the call. Values match the struct's members by
// position, so a change of order there needs the same change here.
PedidoBaixaMarcadas TF_DupRecebBaixarMarcadas::pedido() const
{
    return { m_ordens, ajuste(), RE_ValorRecebido->text(), eDataPago->text(), CB_FormaPagto->currentText(),
        C_DataVencDev->text(), GB_LactoBancario->lancamento(), m_valores };
}

// Starts the received value over as the full amount: with 150,00 to receive, the field shows
// 150,00 and the balance zero.
void TF_DupRecebBaixarMarcadas::CalculaCampo()
{
    m_aReceber = Total_A_Receber(m_total, ajuste());
    vTotalReceber->setText(formatarComMascara(m_aReceber, QStringLiteral("0.00")));
    RE_ValorRecebido->setText(Formata_Valor_Duas_Casas(m_aReceber));
    L_SaldoDevedor->setText(formatarComMascara(Decimal(), QStringLiteral(",##0.00")));
}

// The exact amount is accepted. With 150,00 to receive, 100,00 leaves a balance of 50,00 and
// returns true, while 150,01 is put back to 150,00 with a message and returns false.
bool TF_DupRecebBaixarMarcadas::confereRecebido()
{
    // Ties round to the even cent before the comparison: 10,005 becomes 10,00 and 10,015 becomes
    // 10,02.
    const Decimal recebido = valorDe(RE_ValorRecebido).arredondado(2, Arredondamento::MeioParaPar);
    if (recebido > m_aReceber) {
        RE_ValorRecebido->setText(Formata_Valor_Duas_Casas(m_aReceber));
        ExibeMsg(QStringLiteral("O valor da baixa não pode ser maior que o somatório das duplicatas marcadas."),
            QStringLiteral("Baixar Duplicatas"), MsgInformacao);
        return false;
    }
    L_SaldoDevedor->setText(formatarComMascara(m_aReceber - recebido, QStringLiteral(",##0.00")));
    return true;
}

void TF_DupRecebBaixarMarcadas::RE_ValorRecebidoExit()
{
    confereRecebido();
}

void TF_DupRecebBaixarMarcadas::botAtivarBaixaClick()
{
    if (!confereRecebido())
        return;
    // The disabled date field marks the first press, so the instructions appear once and later
    // presses just return to the date.
    if (!eDataPago->isEnabled())
        ExibeMsg(QStringLiteral("Digite a Data e a Forma de pagamento abaixo |para que a baixa dos documentos marcados "
                                "seja concluido."),
            QStringLiteral("ATENÇÃO"), MsgInformacao);
    eDataPago->setEnabled(true);
    CB_FormaPagto->setEnabled(true);
    botBxMarcAutom->setEnabled(true);
    eDataPago->setFocus();
}

void TF_DupRecebBaixarMarcadas::botBxMarcAutomClick()
{
    // F7 calls this directly, past the disabled button, so the enabled state is checked here too.
    // A false result leaves the form open with its entries.
    if (botBxMarcAutom->isEnabled() && Baixa_Duplicatas_Marcadas(pedido()))
        accept();
}

void TF_DupRecebBaixarMarcadas::botGeraBoletoClick()
{
    // The same guard serves F5 and keeps the merge off for several clients. The bill's due date
    // travels beside the request, which carries the balance's due date inside.
    if (botGeraBoleto->isEnabled() && Gera_Boleto_Fatura(pedido(), MaskDataVenc->text()))
        accept();
}

bool TF_DupRecebBaixarMarcadas::teclasProprias(QKeyEvent* evento)
{
    // Function keys in the captions are plain text to Qt, whose ampersand shortcuts work with Alt,
    // so they are bound here. A handled key returns true even when its action was refused.
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F5:
        botGeraBoletoClick();
        return true;
    case Qt::Key_F6:
        botAtivarBaixaClick();
        return true;
    case Qt::Key_F7:
        botBxMarcAutomClick();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
