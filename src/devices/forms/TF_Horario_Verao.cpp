/*
 * Builds a dialog with two large buttons, each ending it with its own result code.
 * Pergunta_Horario_Verao runs it modally and hands the code on, turning any other ending into 0.
 */
#include "devices/forms/TF_Horario_Verao.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_Horario_Verao::TF_Horario_Verao(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Horario_Verao"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Configuração de Horário (F_Horario_Verao)"));
    Label1 = new QLabel(QStringLiteral("Clique em uma das opções abaixo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont grande = Label1->font();
    grande.setPointSize(16);
    grande.setBold(true);
    Label1->setFont(grande);
    SpeedButton7 = new QPushButton(QStringLiteral("Estamos no horário de verão"), this);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton1 = new QPushButton(QStringLiteral("Não estamos no horário de verão"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    for (QPushButton* b : { SpeedButton7, SpeedButton1 }) {
        b->setFont(grande);
        b->setMinimumHeight(80);
        // Push buttons in a dialog are auto-default, so QDialog would let a stray Enter press one
        // of them and answer the question.
        b->setAutoDefault(false);
    }
    Label3 = new QLabel(QStringLiteral("Estou perguntando pois não foi possível detectar automaticamete na nossa "
                                       "configuração em nuvem ou por que você deve estar sem internet."),
        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    // done closes the dialog and makes exec return the given code. ComHorarioVerao has the same
    // value as QDialog::Accepted, so a call to accept() on this dialog would also count as "in
    // force".
    connect(SpeedButton7, &QPushButton::clicked, this, [this] { done(ComHorarioVerao); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { done(SemHorarioVerao); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SpeedButton7);
    botoes->addWidget(SpeedButton1);
    layout->addLayout(botoes);
    layout->addWidget(Label3);
}

int Pergunta_Horario_Verao()
{
    TF_Horario_Verao dialogo;
    const int resposta = dialogo.exec();
    // Rejecting the dialog already gives 0; the test also turns an unexpected code, such as 2,
    // into 0, so callers have three values to handle.
    return resposta == TF_Horario_Verao::ComHorarioVerao || resposta == TF_Horario_Verao::SemHorarioVerao ? resposta
                                                                                                          : 0;
}

} // namespace pellurix
