/*
 * Asks for instalment terms with large touch controls and returns the text built by
 * Confere_Parcelas_Tablet. perguntar runs the dialog and reads m_respostaParcelas, which confirmar
 * sets just before accepting. The plan code can come from typing or from the look-up in
 * escolherPlano, and mostrarNomePlano keeps the name beside it in step. eventFilter handles Enter
 * in the plan field and turns focus away from the name field.
 */
#include "finance/receivables_payables/forms/TF_GeraParcelasVen_Tablet.h"

#include "finance/receivables_payables/DialogoParcelas.h"
#include "platform/Relogio.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// A button tall enough for a finger. Without focus, tapping it leaves the cursor in the field
// being edited, and without auto-default Enter does not press it.
QPushButton* botaoGrande(const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setMinimumHeight(56);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TF_GeraParcelasVen_Tablet::TF_GeraParcelasVen_Tablet(QWidget* pai)
    : FormularioBase(QStringLiteral("F_GeraParcelasVen_Tablet"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Gerar parcelas TABLET(F_GeraParcelasVen_Tablet)"));
    // There is no title bar to close the window with, so the buttons and keys have to provide the
    // way out.
    setWindowFlag(Qt::FramelessWindowHint);
    auto* v = new QVBoxLayout(this);
    auto* cabecalho = new QLabel(QStringLiteral("Gerar parcelas"), this);
    QFont f = cabecalho->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    cabecalho->setFont(f);
    v->addWidget(cabecalho);
    // Only digits (Backspace and Enter are keys, not text) in the count, the plan and the days.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    const auto campo = [this, digitos](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setValidator(digitos);
        e->setMinimumHeight(40);
        return e;
    };
    C_Nro_parc = campo("C_Nro_parc");
    C_Plano = campo("C_Plano");
    // The filter sees Enter before the field does; eventFilter relies on that.
    C_Plano->installEventFilter(this);
    connect(C_Plano, &QLineEdit::editingFinished, this, &TF_GeraParcelasVen_Tablet::mostrarNomePlano);
    C_NomePlano = new QLineEdit(this);
    C_NomePlano->setObjectName(QStringLiteral("C_NomePlano"));
    C_NomePlano->setReadOnly(true);
    C_NomePlano->installEventFilter(this);
    auto* consultaPlano = botaoGrande(QStringLiteral("..."), this);
    connect(consultaPlano, &QPushButton::clicked, this, &TF_GeraParcelasVen_Tablet::escolherPlano);
    C_ComEntrada = new QComboBox(this);
    C_ComEntrada->setObjectName(QStringLiteral("C_ComEntrada"));
    C_ComEntrada->addItems({ QStringLiteral("Sem entrada"), QStringLiteral("Com entrada") });
    C_Vencer_dias = new QComboBox(this);
    C_Vencer_dias->setObjectName(QStringLiteral("C_Vencer_dias"));
    C_Vencer_dias->addItems({ QStringLiteral("Vencer a cada:"), QStringLiteral("Vencer todo dia:") });
    C_Vencer = campo("C_Vencer");
    C_Vencer->setText(QStringLiteral("30"));
    lbDias = new QLabel(QStringLiteral("dias"), this);
    // Runs when the index really changes, also from code, and discards the value typed: on the 5th
    // the day of the month rule starts with "5", the other with "30".
    connect(C_Vencer_dias, &QComboBox::currentIndexChanged, this, [this](int i) {
        C_Vencer->setText(i == 1 ? QString::number(plataforma::hoje().day()) : QStringLiteral("30"));
        lbDias->setText(i == 1 ? QString() : QStringLiteral("dias"));
    });

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nro. de parcelas "), C_Nro_parc);
    auto* plano = new QHBoxLayout;
    plano->addWidget(C_Plano);
    plano->addWidget(consultaPlano);
    plano->addWidget(C_NomePlano, 2);
    campos->addRow(QStringLiteral("Plano de pagto "), plano);
    campos->addRow(QString(), C_ComEntrada);
    auto* vencer = new QHBoxLayout;
    vencer->addWidget(C_Vencer);
    vencer->addWidget(lbDias);
    campos->addRow(C_Vencer_dias, vencer);
    v->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    auto* ok = botaoGrande(QStringLiteral("OK"), this);
    auto* cancelar = botaoGrande(QStringLiteral("Cancelar"), this);
    connect(ok, &QPushButton::clicked, this, &TF_GeraParcelasVen_Tablet::confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
}

QString TF_GeraParcelasVen_Tablet::perguntar()
{
    TF_GeraParcelasVen_Tablet dialogo(QApplication::activeWindow());
    // Anything but acceptance gives an empty text.
    return dialogo.exec() == QDialog::Accepted ? dialogo.respostaParcelas() : QString();
}

void TF_GeraParcelasVen_Tablet::escolherPlano()
{
    const QString campo = QStringLiteral("TabPlanos_PgConsCODIGO_PLANO");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_PlanosDePagamentos"), {}, { campo } });
    // Leaving the look-up without a choice keeps the code and name as they were.
    if (r.resultado != ResultadoOK)
        return;
    C_Plano->setText(r.campos.value(campo).toString());
    // setText does not emit editingFinished, so the name has to be refreshed here.
    mostrarNomePlano();
}

// Shows the name registered for the code typed. Code "0" leaves the name field untouched, while an
// empty code, or one without a name in PLANOS_PG, shows "0" there.
void TF_GeraParcelasVen_Tablet::mostrarNomePlano()
{
    const QString codigo = C_Plano->text().trimmed();
    if (codigo == QLatin1String("0"))
        return;
    const QString nome = codigo.isEmpty()
        ? QString()
        : MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), codigo, QStringLiteral("NOME"));
    C_NomePlano->setText(nome.trimmed().isEmpty() ? QStringLiteral("0") : nome.trimmed());
}

void TF_GeraParcelasVen_Tablet::confirmar()
{
    RespostaParcelasTablet r;
    r.todoDia = C_Vencer_dias->currentIndex() == 1;
    r.comEntrada = C_ComEntrada->currentIndex() == 1;
    r.quantidade = C_Nro_parc->text();
    r.plano = C_Plano->text();
    r.vencer = C_Vencer->text();
    const ConferenciaParcelas c = Confere_Parcelas_Tablet(r);
    // A message keeps the dialog open and moves the focus to the field the check names, found by
    // its object name.
    if (!c.mensagem.isEmpty()) {
        ExibeMsg(c.mensagem, QStringLiteral("GERAR PARCELAS"), c.aviso ? MsgAviso : MsgErro);
        if (auto* campo = findChild<QWidget*>(c.campo))
            campo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Shows the plan as the check wrote it: the text after the second "|", up to the first "+".
    // From "x|y|12+z" the first section() leaves "12+z" and the second "12".
    C_Plano->setText(c.respostaParcelas.section(QLatin1Char('|'), 2).section(QLatin1Char('+'), 0, 0));
    m_respostaParcelas = c.respostaParcelas;
    accept();
}

// Handles its own keys instead of using teclasDeDialogo, which leaves room for F3, the plan
// look-up. Enter is not among them and gets false.
bool TF_GeraParcelasVen_Tablet::teclasProprias(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F12:
        confirmar();
        return true;
    case Qt::Key_F3:
        escolherPlano();
        return true;
    default:
        return false;
    }
}

bool TF_GeraParcelasVen_Tablet::eventFilter(QObject* alvo, QEvent* evento)
{
    // The name is display only, so focus goes on to the code. Returning false lets the event
    // itself continue.
    if (alvo == C_NomePlano && evento->type() == QEvent::FocusIn) {
        C_Plano->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (alvo == C_Plano && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter in the plan: "0" is no plan; a code not registered opens the look-up.
            const QString codigo = C_Plano->text().trimmed();
            // codigo keeps the "0" after the field is cleared, so the next test still sees it and
            // opens the look-up.
            if (codigo == QLatin1String("0"))
                C_Plano->clear();
            // The tests run left to right, so the table is queried only for a code that is neither
            // "0" nor empty.
            if (codigo == QLatin1String("0") || codigo.isEmpty()
                || MostraCampo_Txt(
                    QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), codigo, QStringLiteral("NOME"))
                       .trimmed()
                       .isEmpty())
                escolherPlano();
            // The field never receives this Enter and cannot emit editingFinished for it, so the
            // name is refreshed here. If the look-up was cancelled, an empty or unknown code shows
            // "0".
            mostrarNomePlano();
            return true; // the Enter itself is dropped
        }
    }
    return FormularioBase::eventFilter(alvo, evento);
}

} // namespace pellurix
