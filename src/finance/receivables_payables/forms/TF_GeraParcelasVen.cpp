#include "finance/receivables_payables/forms/TF_GeraParcelasVen.h"

#include "shared/financeiro/Parcelamento.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QComboBox>
#include <QFormLayout>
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
    C_Vencer_dias->addItems({ QStringLiteral("Vencer a cada:"), QStringLiteral("Vencer todo dia:") });
    C_Vencer = campo("C_Vencer");
    C_Vencer->setText(QStringLiteral("30"));
    C_APartir = campo("C_APartir");
    C_APartir->setInputMask(QStringLiteral("99/99/9999;_"));
    lbValorParcela = new QLabel(this);
    lbValorParcela->setObjectName(QStringLiteral("lbValorParcela"));
    campos->addRow(QStringLiteral("Valor total:"), lbValorTotal);
    campos->addRow(QStringLiteral("Valor de entrada:"), c_ValorEntrada);
    campos->addRow(QStringLiteral("Plano da entrada:"), codPlanoEntrada);
    campos->addRow(QStringLiteral("Plano das parcelas:"), C_Plano);
    campos->addRow(QStringLiteral("Nº de parcelas:"), C_Nro_parc);
    campos->addRow(C_Vencer_dias, C_Vencer);
    campos->addRow(QStringLiteral("A partir de:"), C_APartir);
    campos->addRow(QStringLiteral("Valor da parcela:"), lbValorParcela);
    v->addLayout(campos);
    auto* ok = new QPushButton(QStringLiteral("OK - F12"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar - Esc"), this);
    for (QPushButton* b : { ok, cancelar }) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        v->addWidget(b);
    }
    connect(ok, &QPushButton::clicked, this, &TF_GeraParcelasVen::confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : { c_ValorEntrada, C_Nro_parc })
        connect(e, &QLineEdit::textChanged, this, &TF_GeraParcelasVen::recalculaParcelas);
    setTabOrder(c_ValorEntrada, codPlanoEntrada);
    setTabOrder(codPlanoEntrada, C_Plano);
    setTabOrder(C_Plano, C_Nro_parc);
    setTabOrder(C_Nro_parc, C_Vencer_dias);
    setTabOrder(C_Vencer_dias, C_Vencer);
    setTabOrder(C_Vencer, C_APartir);
}

void TF_GeraParcelasVen::preencher(const PreenchimentoParcelas& p)
{
    QString total = p.total;
    m_total = Decimal::parse(total.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')))
                  .value_or(Decimal());
    lbValorTotal->setText(formatarComMascara(m_total, QStringLiteral(",##0.00")));
    if (!p.valorEntrada.isEmpty() && p.valorEntrada != QLatin1String("0,00"))
        c_ValorEntrada->setText(p.valorEntrada);
    codPlanoEntrada->setText(p.planoEntrada);
    C_Plano->setText(p.plano);
    C_APartir->setText(p.inicio);
    C_Nro_parc->setText(p.quantidade.isEmpty() ? QStringLiteral("1") : p.quantidade);
    recalculaParcelas();
}

void TF_GeraParcelasVen::recalculaParcelas()
{
    QString entrada = c_ValorEntrada->text().trimmed();
    entrada.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const int n = C_Nro_parc->text().trimmed().toInt();
    if (n <= 0) {
        lbValorParcela->clear();
        return;
    }
    // The parts the screens will generate: the remainder a cent at a time from the first one.
    const QList<Decimal> partes = DivideEmParcelas(m_total - Decimal::parse(entrada).value_or(Decimal()), n, 2);
    if (partes.isEmpty()) {
        lbValorParcela->clear();
        return;
    }
    const QString primeira = formatarComMascara(partes.first(), QStringLiteral(",##0.00"));
    const QString ultima = formatarComMascara(partes.last(), QStringLiteral(",##0.00"));
    lbValorParcela->setText(primeira == ultima ? primeira : primeira + QStringLiteral(" ... ") + ultima);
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
    const ConferenciaParcelas c = Confere_Parcelas(r);
    if (!c.mensagem.isEmpty()) {
        ExibeMsg(c.mensagem, QStringLiteral("GERAR PARCELAS"), MsgErro);
        if (auto* campo = findChild<QWidget*>(c.campo))
            campo->setFocus(Qt::OtherFocusReason);
        return;
    }
    C_Plano->setText(QStringLiteral("%1").arg(C_Plano->text().trimmed().toInt(), 6, 10, QLatin1Char('0')));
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
    C_Nro_parc->selectAll();
    return C_Nro_parc;
}

QString TF_GeraParcelasVen::perguntar(const PreenchimentoParcelas& preenchimento)
{
    TF_GeraParcelasVen dialogo;
    dialogo.preencher(preenchimento);
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return {};
    return dialogo.respostaParcelas();
}

} // namespace pellurix
