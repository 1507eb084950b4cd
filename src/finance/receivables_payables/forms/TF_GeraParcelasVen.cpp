/*
 * Edits the instalment terms of a total, refreshing the value captions and the first due date as
 * the operator types, and yields one answer text. perguntar calls preencher first, because
 * m_total, used by recalculaParcelas and confirmar, is set only there. Changes to the down payment
 * or count lead to recalculaParcelas, changes to the interval to recalculaVencimento. confirmar
 * alone stores the answer, after Confere_Parcelas finds nothing to report. The DialogoEntrada side
 * presents the dialog as a text entry on the count field.
 */
#include "finance/receivables_payables/forms/TF_GeraParcelasVen.h"

#include "platform/Relogio.h"
#include "shared/datas/Datas.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_GeraParcelasVen::TF_GeraParcelasVen(QWidget* pai)
    : FormularioBase(QStringLiteral("F_GeraParcelasVen"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Gerar parcelas (F_GeraParcelasVen)"));
    auto* v = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    // confirmar looks fields up by object name to focus the one the check reports, so these names
    // must match those used there.
    const auto campo = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    lbValorTotal = new QLabel(this);
    lbValorTotal->setObjectName(QStringLiteral("lbValorTotal"));
    c_ValorEntrada = campo("c_ValorEntrada");
    codPlanoEntrada = campo("codPlanoEntrada");
    C_Plano = campo("C_Plano");
    C_Nro_parc = campo("C_Nro_parc");
    C_Vencer_dias = new QComboBox(this);
    C_Vencer_dias->setObjectName(QStringLiteral("C_Vencer_dias"));
    // The order is relied on: index 1, the day of the month rule, is tested by number throughout
    // this class.
    C_Vencer_dias->addItems({ QStringLiteral("Vencer a cada:"), QStringLiteral("Vencer todo dia:") });
    C_Vencer = campo("C_Vencer");
    C_Vencer->setText(QStringLiteral("30"));
    C_APartir = campo("C_APartir");
    Definir_Mascara(C_APartir, QStringLiteral("99/99/9999;_"));
    C_APartir->setText(plataforma::hoje().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    lbValorParcela = new QLabel(this);
    lbValorParcela->setObjectName(QStringLiteral("lbValorParcela"));
    lbPrimeira = new QLabel(this);
    lbPrimeira->setObjectName(QStringLiteral("lbPrimeira"));
    lbDias = new QLabel(QStringLiteral("dias,"), this);
    lbPrimeiraEm = new QLabel(QStringLiteral("primeira parcela em:"), this);
    campos->addRow(QStringLiteral("Valor total:"), lbValorTotal);
    campos->addRow(QStringLiteral("Valor de entrada:"), c_ValorEntrada);
    campos->addRow(QStringLiteral("Plano da entrada:"), codPlanoEntrada);
    campos->addRow(QStringLiteral("Plano das parcelas:"), C_Plano);
    campos->addRow(QStringLiteral("Nº de parcelas:"), C_Nro_parc);
    auto* vencimento = new QHBoxLayout;
    // The list type is written out because labels and line edits give the loop no common pointer
    // type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*> { C_Vencer, lbDias, lbPrimeiraEm, C_APartir })
        vencimento->addWidget(w);
    campos->addRow(C_Vencer_dias, vencimento);
    // The first instalment's label stands 5 pixels right of the instalment's.
    auto* valores = new QHBoxLayout;
    valores->setSpacing(5);
    valores->addWidget(lbValorParcela);
    valores->addWidget(lbPrimeira);
    valores->addStretch();
    campos->addRow(QStringLiteral("Valor da parcela:"), valores);
    v->addLayout(campos);
    auto* ok = new QPushButton(QStringLiteral("OK - F12"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar - Esc"), this);
    for (QPushButton* b : { ok, cancelar }) {
        // Keeps Enter in a field from pressing a button, since Enter is meant to move between
        // fields.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        v->addWidget(b);
    }
    connect(ok, &QPushButton::clicked, this, &TF_GeraParcelasVen::confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires on setText, so filling these fields from preencher refreshes the
    // captions too.
    for (QLineEdit* e : { c_ValorEntrada, C_Nro_parc })
        connect(e, &QLineEdit::textChanged, this, &TF_GeraParcelasVen::recalculaParcelas);
    // activated fires only when the operator picks an entry. Code that sets the index itself has
    // to call C_Vencer_diasChange as well.
    connect(C_Vencer_dias, &QComboBox::activated, this, &TF_GeraParcelasVen::C_Vencer_diasChange);
    // textEdited ignores setText, so recalculaVencimento can correct this field without calling
    // itself again. A field emptied while retyping is left alone until editing ends.
    connect(C_Vencer, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (!texto.trimmed().isEmpty())
            recalculaVencimento();
    });
    // A blank value becomes today's day of the month, "05" on the 5th, before the date is
    // calculated. The recalculation can replace a first date typed earlier by hand.
    connect(C_Vencer, &QLineEdit::editingFinished, this, [this] {
        if (C_Vencer->text().trimmed().isEmpty())
            C_Vencer->setText(plataforma::hoje().toString(QStringLiteral("dd")));
        recalculaVencimento();
    });
    connect(C_APartir, &QLineEdit::editingFinished, this, &TF_GeraParcelasVen::C_APartirExit);
    setTabOrder(c_ValorEntrada, codPlanoEntrada);
    setTabOrder(codPlanoEntrada, C_Plano);
    setTabOrder(C_Plano, C_Nro_parc);
    setTabOrder(C_Nro_parc, C_Vencer_dias);
    setTabOrder(C_Vencer_dias, C_Vencer);
    setTabOrder(C_Vencer, C_APartir);
}

void TF_GeraParcelasVen::preencher(const PreenchimentoParcelas& p)
{
    // Expects a comma as the decimal separator. Points are removed before the comma becomes one,
    // so "1.234,50" turns into "1234.50"; in the opposite order the decimal point would be lost. A
    // total written "1234.50" would be read as 123450, and one that does not parse becomes
    // Decimal().
    QString total = p.total;
    m_total = Decimal::parse(total.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')))
                  .value_or(Decimal());
    lbValorTotal->setText(formatarComMascara(m_total, QStringLiteral(",##0.00")));
    // A down payment of exactly "0,00" is shown as a blank field.
    if (!p.valorEntrada.isEmpty() && p.valorEntrada != QLatin1String("0,00"))
        c_ValorEntrada->setText(p.valorEntrada);
    codPlanoEntrada->setText(p.planoEntrada);
    C_Plano->setText(p.plano);
    // Without a start date the constructor's default, today plus 30 days, stays.
    if (!p.inicio.isEmpty())
        C_APartir->setText(p.inicio);
    C_Nro_parc->setText(p.quantidade.isEmpty() ? QStringLiteral("1") : p.quantidade);
    // Called directly because setText emits nothing when the count is already the same text.
    recalculaParcelas();
}

void TF_GeraParcelasVen::recalculaParcelas()
{
    QString entrada = c_ValorEntrada->text().trimmed();
    entrada.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const int n = C_Nro_parc->text().trimmed().toInt();
    // Cleared before the early returns, so the caption of an earlier calculation cannot stay
    // beside a new value.
    lbPrimeira->clear();
    // toInt() gives 0 for blank or non-numeric text, so a count still being typed blanks the
    // caption.
    if (n <= 0) {
        lbValorParcela->clear();
        return;
    }
    const ValorParcelas v = Calcula_Valor_Parcelas(
        m_total, Decimal::parse(entrada).value_or(Decimal()), n, Casas_Decimais_Moeda());
    const QString mascara = QStringLiteral("##,##0.00");
    if (!v.valida || v.parcela <= Decimal()) {
        lbValorParcela->setText(QStringLiteral("de R$ 0,00"));
        return;
    }
    lbValorParcela->setText(QStringLiteral("de R$ ") + formatarComMascara(v.parcela, mascara) + QLatin1Char(' '));
    // The first instalments that carry the rounding, as many as there are.
    const QString primeiras = v.primeiras == 1 ? QStringLiteral("1ª parcela")
        : v.primeiras == 2                     ? QStringLiteral("1ª e 2ª parcelas")
                                               : QStringLiteral("1ª a %1ª parcelas").arg(v.primeiras);
    if (v.primeiras > 0)
        lbPrimeira->setText(QLatin1Char('(') + primeiras + QStringLiteral(" de R$ ")
            + formatarComMascara(v.primeira, mascara) + QLatin1Char(')'));
}

void TF_GeraParcelasVen::recalculaVencimento()
{
    int vencer = C_Vencer->text().trimmed().toInt();
    const QDate data = Calcula_Primeiro_Vencimento(C_Vencer_dias->currentIndex() == 1, vencer, plataforma::hoje());
    // The calculation may have corrected vencer. Comparing numbers, not texts, leaves a typed "05"
    // as it is when the value is still 5.
    if (vencer != C_Vencer->text().trimmed().toInt())
        C_Vencer->setText(QString::number(vencer));
    C_APartir->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
}

void TF_GeraParcelasVen::C_Vencer_diasChange()
{
    const bool todoDia = C_Vencer_dias->currentIndex() == 1;
    C_Vencer->setText(todoDia ? plataforma::hoje().toString(QStringLiteral("dd")) : QStringLiteral("30"));
    lbDias->setText(todoDia ? QString() : QStringLiteral("dias,"));
    lbPrimeiraEm->setText(todoDia ? QStringLiteral("Primeira parcela em:") : QStringLiteral("primeira parcela em:"));
    // Needed because the setText above does not emit textEdited, so the date would otherwise still
    // follow the previous rule.
    recalculaVencimento();
}

void TF_GeraParcelasVen::C_APartirExit()
{
    // A date that cannot be read is left in the field, and confirmar passes it to the check as
    // typed.
    const std::optional<QDate> data = lerData(C_APartir->text());
    if (!data)
        return;
    if (*data < plataforma::hoje())
        C_APartir->setText(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    else if (C_Vencer_dias->currentIndex() == 1)
        C_Vencer->setText(QString::number(data->day()));
}

void TF_GeraParcelasVen::confirmar()
{
    RespostaParcelas r;
    r.total = m_total;
    r.todoDia = C_Vencer_dias->currentIndex() == 1;
    r.valorEntrada = c_ValorEntrada->text();
    r.planoEntrada = codPlanoEntrada->text();
    r.plano = C_Plano->text();
    r.quantidade = C_Nro_parc->text();
    r.vencer = C_Vencer->text();
    r.inicio = C_APartir->text();
    // Gets the fields as typed, apart from the total already parsed. An empty mensagem is what
    // lets the dialog close.
    const ConferenciaParcelas c = Confere_Parcelas(r);
    if (!c.mensagem.isEmpty()) {
        ExibeMsg(c.mensagem, QStringLiteral("GERAR PARCELAS"), c.aviso ? MsgAviso : MsgErro);
        if (auto* campo = findChild<QWidget*>(c.campo))
            campo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Pads the plan shown to six digits, "12" to "000012". This changes only the field, because
    // the answer was already built by the check.
    C_Plano->setText(QStringLiteral("%1").arg(C_Plano->text().trimmed().toInt(), 6, 10, QLatin1Char('0')));
    // Has to be stored before accept(), since perguntar reads it once the dialog has ended.
    m_respostaParcelas = c.respostaParcelas;
    accept();
}

bool TF_GeraParcelasVen::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { confirmar(); });
}

PedidoEntrada TF_GeraParcelasVen::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Texto;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = QStringLiteral("Nº de parcelas:");
    p.inicial = C_Nro_parc->text();
    return p;
}

QWidget* TF_GeraParcelasVen::campoDigitacao()
{
    C_Nro_parc->setFocus(Qt::OtherFocusReason);
    // Selecting the text makes the first key typed replace the count already there.
    C_Nro_parc->selectAll();
    return C_Nro_parc;
}

QString TF_GeraParcelasVen::perguntar(const PreenchimentoParcelas& preenchimento)
{
    TF_GeraParcelasVen dialogo;
    dialogo.preencher(preenchimento);
    // An empty text tells the caller that the dialog was not accepted.
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return {};
    return dialogo.respostaParcelas();
}

} // namespace pellurix
