/*
 * Asks whether an NF-e goes out in normal mode or in contingency. Both buttons end in a handler
 * that stores the mode text in m_modo and accepts the dialog, and the opener reads it with modo().
 * Normal mode is taken at once, by button or key, while contingency must first be confirmed in a
 * message box.
 */
#include "nfe/emission/forms/TF_NF999_ModoOperacaoEnvio.h"

#include "shared/mensagens/ExibeMsg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_NF999_ModoOperacaoEnvio::TF_NF999_ModoOperacaoEnvio(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF999_ModoOperacaoEnvio"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Modo Operação do envio (F_NF999_ModoOperacaoEnvio)"));
    auto* raiz = new QVBoxLayout(this);
    auto* faixa = new QLabel(QStringLiteral("Pressione ENTER ou clique no Botão NORMAL para continuar"), this);
    faixa->setStyleSheet(QStringLiteral("QLabel { background: #0000C0; color: white; padding: 6px; }"));
    raiz->addWidget(faixa);
    Btn_EnviarModoNormal = new QPushButton(QStringLiteral("Enviar NFe no modo NORMAL ENTER / F12"), this);
    Btn_EnviarModoNormal->setObjectName(QStringLiteral("Btn_EnviarModoNormal"));
    Btn_EnviarModoNormal->setToolTip(QStringLiteral("Enviar NFe para SEFAZ no modo de operação NORMAL - ENTER / F12"));
    Btn_EnviarModoNormal->setMinimumHeight(60);
    Btn_EnviarModoConting = new QPushButton(QStringLiteral("Enviar NFe no modo Contingência SCAN"), this);
    Btn_EnviarModoConting->setObjectName(QStringLiteral("Btn_EnviarModoConting"));
    Btn_EnviarModoConting->setToolTip(
        QStringLiteral("Enviar NFe para SEFAZ no modo de operação CONTINGÊNCIA, use esta opção "
                       "quando a SEFAZ do seu estado estiver fora do AR."));
    Btn_EnviarModoConting->setMinimumHeight(60);
    raiz->addWidget(Btn_EnviarModoNormal);
    raiz->addWidget(Btn_EnviarModoConting);
    connect(Btn_EnviarModoNormal, &QPushButton::clicked, this, &TF_NF999_ModoOperacaoEnvio::Btn_EnviarModoNormalClick);
    connect(
        Btn_EnviarModoConting, &QPushButton::clicked, this, &TF_NF999_ModoOperacaoEnvio::Btn_EnviarModoContingClick);
}

void TF_NF999_ModoOperacaoEnvio::Btn_EnviarModoNormalClick()
{
    // Stored before accept(), so the mode is already there when exec() returns to the opener.
    m_modo = QStringLiteral("NORMAL");
    accept();
}

void TF_NF999_ModoOperacaoEnvio::Btn_EnviarModoContingClick()
{
    // An answer other than RespSim leaves the dialog open and m_modo untouched, so the user can
    // still pick normal mode or close it.
    if (ExibeMsg(QStringLiteral("Enviar NF em modo de Contingência só dará certo se a SEFAZ do seu estado estiver "
                                "OFF-LINE.||Confirma enviar a NF em modo de Contingência ?"),
            QStringLiteral("ENVIAR NF EM CONTINGÊNCIA"), MsgPergunta)
        != RespSim)
        return;
    m_modo = QStringLiteral("CONTINGENCIA_SCAN");
    accept();
}

bool TF_NF999_ModoOperacaoEnvio::teclasProprias(QKeyEvent* evento)
{
    // Key_Return is the main key and Key_Enter the keypad's. They call the button's own handler,
    // so key and click give the same result; contingency has no key here, and the remaining keys
    // go to the base form.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_F12) {
        Btn_EnviarModoNormalClick();
        return true;
    }
    return FormularioBase::teclasProprias(evento);
}

} // namespace pellurix
