/*
 * Builds a modal dialog that shows fixed terms and lets the caller go on only after the user
 * agrees. Ticking the box enables OK, and OK or Enter then ends the dialog with accept; Esc ends
 * it with reject. Aceita_Termos_Terceiros runs the whole exchange and turns the dialog result into
 * a bool. Nothing is kept between calls, so each call asks again with the box unticked.
 */
#include "registry/people_fiscal_finance/forms/TF_TermosTerceiros.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// One entry is one line of the memo and an empty string is a blank line. Some sentences run over
// two entries, so reordering or removing a single entry can cut a sentence in half.
const char* const kTermos[]
    = { "Prezado usuário,", "", "Os serviços de consulta de CNPJ e CEP são uma cortesia de nossa empresa e não ",
          "somos os provedores deste serviço.", "",
          "Os serviços destes terceiros estão sujeitos a falhas e indisponibilidade que fogem ", "ao nosso controle.",
          "", "Não nos responsabilizamos caso estes serviços venham a ficar indisponíveis.", "",
          "Caso isso aconteça, existem outros meios para se consultar os dados de um CNPJ ", "ou CEP.", "",
          "Para CNPJ, consulte o site do SINTEGRA e terá todas as informações disponíveis.",
          "Para o CEP, consulte o site dos Correios.", "",
          "Caso concorde com estes termos, declara estar ciente de que não somos ",
          "responsáveis pela manutenção e disponibilidade destes serviços.", "", "Concorda com os termos acima?" };
} // namespace

TF_TermosTerceiros::TF_TermosTerceiros(QWidget* pai)
    : FormularioBase(QStringLiteral("F_TermosTerceiros"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("F_TermosTerceiros"));
    // No title-bar buttons: the dialog is answered only by its button or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("Termos de Uso da Consulta de CNPJ e CEP"), this);
    titulo->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 14pt"));
    auto* codigo = new QLabel(QStringLiteral("MSG TERMOS_CNPJ_CEP"), this);
    codigo->setStyleSheet(QStringLiteral("font-size: 7pt"));
    topo->addWidget(titulo, 1);
    topo->addWidget(codigo, 0, Qt::AlignTop | Qt::AlignRight);
    layout->addLayout(topo);

    MemoTermos = new QPlainTextEdit(this);
    MemoTermos->setObjectName(QStringLiteral("MemoTermos"));
    MemoTermos->setReadOnly(true);
    // The literals are plain char strings with accented letters, so they are decoded as UTF-8
    // before being joined with line breaks.
    QStringList linhas;
    for (const char* linha : kTermos)
        linhas << QString::fromUtf8(linha);
    MemoTermos->setPlainText(linhas.join(QLatin1Char('\n')));
    MemoTermos->setMinimumSize(560, 330);
    layout->addWidget(MemoTermos);

    cbConcordo = new QCheckBox(QStringLiteral("&Concordo com os termos de uso acima"), this);
    cbConcordo->setObjectName(QStringLiteral("cbConcordo"));
    BtnOK = new QPushButton(QStringLiteral("OK - ENTER"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // A new check box starts unticked and toggled fires only on a change, so the button has to be
    // disabled by hand here to match it.
    BtnOK->setEnabled(false);
    auto* base = new QHBoxLayout;
    base->addWidget(cbConcordo, 1);
    base->addWidget(BtnOK);
    layout->addLayout(base);
    connect(cbConcordo, &QCheckBox::toggled, BtnOK, &QPushButton::setEnabled);
    connect(BtnOK, &QPushButton::clicked, this, &TF_TermosTerceiros::BtnOKClick);
    cbConcordo->setFocus();
}

void TF_TermosTerceiros::BtnOKClick()
{
    // Checks the box itself rather than the button state, because this method is public and can be
    // called without a click. An unticked box ends the dialog as a refusal.
    if (cbConcordo->isChecked())
        accept();
    else
        reject();
}

bool TF_TermosTerceiros::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the box unticked Enter does nothing and the dialog stays open, yet the key still
        // counts as handled.
        if (BtnOK->isEnabled())
            BtnOKClick();
        return true;
    default:
        return false;
    }
}

bool Aceita_Termos_Terceiros(QWidget* pai)
{
    // The dialog lives on the stack and is gone on return; only the result code outlives it.
    TF_TermosTerceiros termos(pai);
    return termos.exec() == QDialog::Accepted;
}

} // namespace pellurix
